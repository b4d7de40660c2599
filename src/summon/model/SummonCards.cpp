/*
 * Names the panel's cards and ties other data to them. The id list is the one source for which ids
 * are valid and in what order they are shown; the field lookup maps a reading's several spellings
 * onto those ids, and the caption builder joins the key's origin with the reader's own words.
 */
#include "summon/model/SummonCards.h"

#include <QHash>

namespace summon {

const QStringList& summonCardIds() {
    // The order matters: SummonDraft lists its touched and unsure cards by walking this list.
    static const QStringList ids{
        QStringLiteral("genre"),   QStringLiteral("mood"),   QStringLiteral("key"),
        QStringLiteral("tempo"),   QStringLiteral("length"), QStringLiteral("arc"),
        QStringLiteral("palette"), QStringLiteral("feel"),   QStringLiteral("seed")};
    return ids;
}

bool isSummonCard(const QString& id) {
    return summonCardIds().contains(id);
}

std::optional<QString> summonCardForField(const QString& field) {
    // This test sees the whole field and comes first, so a name such as "feel.half_time" goes to
    // tempo and not to feel. It also catches "halfTime", which the table lacks.
    if (field.contains(QLatin1String("half"))) {
        return QStringLiteral("tempo");
    }
    static const QHash<QString, QString> cards{
        {QStringLiteral("genre"), QStringLiteral("genre")},
        {QStringLiteral("profile"), QStringLiteral("genre")},
        {QStringLiteral("mood"), QStringLiteral("mood")},
        {QStringLiteral("key"), QStringLiteral("key")},
        {QStringLiteral("tonic"), QStringLiteral("key")},
        {QStringLiteral("minor"), QStringLiteral("key")},
        {QStringLiteral("bpm"), QStringLiteral("tempo")},
        {QStringLiteral("tempo"), QStringLiteral("tempo")},
        {QStringLiteral("half_time"), QStringLiteral("tempo")},
        {QStringLiteral("halftime"), QStringLiteral("tempo")},
        {QStringLiteral("length_bars"), QStringLiteral("length")},
        {QStringLiteral("length"), QStringLiteral("length")},
        {QStringLiteral("lengthBars"), QStringLiteral("length")},
        {QStringLiteral("energy_arc"), QStringLiteral("arc")},
        {QStringLiteral("energyArc"), QStringLiteral("arc")},
        {QStringLiteral("arc"), QStringLiteral("arc")},
        {QStringLiteral("palette"), QStringLiteral("palette")},
        {QStringLiteral("feel"), QStringLiteral("feel")},
        {QStringLiteral("swing"), QStringLiteral("feel")},
        {QStringLiteral("loose"), QStringLiteral("feel")},
        {QStringLiteral("seed"), QStringLiteral("seed")},
    };
    const qsizetype dot = field.indexOf(QLatin1Char('.'));
    // Only the part before the first dot is looked up, so "swing.amount" is found as "swing". The
    // match is case-sensitive.
    const auto found = cards.constFind(dot < 0 ? field : field.left(dot));
    if (found == cards.cend()) {
        return std::nullopt;
    }
    return *found;
}

std::optional<QString> keyCaptionText(const std::optional<QString>& keySource,
                                      const std::optional<QString>& caption) {
    // An empty caption says nothing, like a missing one.
    std::optional<QString> cleaned;
    if (caption && !caption->isEmpty()) {
        QString text = *caption;
        // Long dashes become the middle dot, the same separator that is used below to join the
        // genre remark.
        text.replace(QStringLiteral(" \u2014 "), QStringLiteral(" \u00B7 "));
        text.replace(QChar(0x2014), QChar(0x00B7));
        cleaned = text;
    }
    QString out;
    // A missing source compares unequal to the text, so no separate check is needed.
    if (keySource == QLatin1String("genre_default")) {
        if (!cleaned) {
            // A caption that already mentions the genre is left alone so that the remark is not
            // made twice; "A minor" becomes "A minor · the genre's usual key".
            out = QStringLiteral("the genre's usual key");
        } else if (cleaned->toLower().contains(QLatin1String("genre"))) {
            out = *cleaned;
        } else {
            out = *cleaned + QStringLiteral(" \u00B7 the genre's usual key");
        }
    } else if (!cleaned) {
        // The seed is named only when the reader gave no caption of its own.
        if (keySource == QLatin1String("seed")) {
            out = QStringLiteral("from your seed");
        }
    } else {
        out = *cleaned;
    }
    if (out.isEmpty()) {
        return std::nullopt;
    }
    return out;
}

} // namespace summon
