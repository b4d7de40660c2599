/*
 * Keeps the panel's rows as maps and serves their values under role numbers worked out from the
 * order of keys(). roleNames() and data() both read that list, so a name and its value stay
 * together when the order changes. assign() replaces the rows.
 */
#include "lanes/view/PanelRowModel.h"

namespace lanes {

const QStringList& PanelRowModel::keys() {
    static const QStringList names = {
        QStringLiteral("kind"),          QStringLiteral("rowId"),
        QStringLiteral("role"),          QStringLiteral("name"),
        QStringLiteral("label"),         QStringLiteral("gainDb"),
        QStringLiteral("defaultDb"),     QStringLiteral("gainText"),
        QStringLiteral("mute"),          QStringLiteral("solo"),
        QStringLiteral("active"),        QStringLiteral("enabled"),
        QStringLiteral("laneColor"),     QStringLiteral("audible"),
        QStringLiteral("inactive"),      QStringLiteral("isTarget"),
        QStringLiteral("pending"),       QStringLiteral("pendingWant"),
        QStringLiteral("pendingRemove"), QStringLiteral("debugHold"),
        QStringLiteral("showKey"),       QStringLiteral("keyText"),
        QStringLiteral("keyName"),       QStringLiteral("keyHelp"),
        QStringLiteral("keyFits"),       QStringLiteral("stretched"),
        QStringLiteral("stretchHelp"),   QStringLiteral("bars"),
        QStringLiteral("atmos"),         QStringLiteral("faderHelp"),
        QStringLiteral("muteHelp"),      QStringLiteral("soloHelp"),
        QStringLiteral("toggleHelp"),    QStringLiteral("toggleWord"),
        QStringLiteral("placeholder")};
    return names;
}

bool PanelRowModel::assign(const QList<QVariantMap>& next) {
    // A record without a rowId gets the empty text as its key, so records need distinct ids to be
    // told apart.
    return syncRowsByKey(rows_, next, [](const QVariantMap& record) {
        return record.value(QStringLiteral("rowId")).toString();
    });
}

int PanelRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant PanelRowModel::data(const QModelIndex& index, int role) const {
    // Reverses the numbering in roleNames(): "role" stands at place 2, is announced as
    // Qt::UserRole + 3 and comes back here as 2. Built-in roles such as Qt::DisplayRole turn
    // negative and are refused below.
    const int key = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= rows_.size() || key < 0 || key >= keys().size()) {
        return {};
    }
    // A name the record lacks gives an invalid variant.
    return rows_.at(index.row()).value(keys().at(key));
}

QHash<int, QByteArray> PanelRowModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (qsizetype i = 0; i < keys().size(); ++i) {
        names.insert(Qt::UserRole + 1 + static_cast<int>(i), keys().at(i).toUtf8());
    }
    return names;
}

} // namespace lanes
