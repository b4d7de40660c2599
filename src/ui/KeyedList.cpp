/*
 * Normalises whatever QML assigns into a plain list and hands it to syncRowsByKey with a key
 * function, emitting valuesChanged only when that call returns true. A key is a string whose first
 * letter tells the kind of value, built from the entry itself or from its keyField_ value. Views
 * read the entries back through a single role.
 */
#include "KeyedList.h"

#include <QJSValue>
#include <QJsonDocument>
#include <QJsonValue>
#include <QVariantMap>

namespace ui {

namespace {

constexpr int entryRole = Qt::UserRole + 1;

// A value written so that values of different kinds never read alike
// (null, absent, true, 1 and "1" are five keys).
QString valueKey(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("u");
    case QMetaType::Nullptr:
        return QStringLiteral("n");
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("b1") : QStringLiteral("b0");
    case QMetaType::QString:
        return QLatin1Char('s') + value.toString();
    // Integers and floating-point numbers share one prefix, so 1 and 1.0 both give "d1" and an
    // entry keeps its key whichever numeric type it arrives as.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return QLatin1Char('d') + QString::number(value.toDouble(), 'g', 17);
    default:
        break;
    }
    // Wrapped in a list because the root of a JSON document must be an array or an object.
    return QLatin1Char('j') +
           QString::fromUtf8(
               QJsonDocument::fromVariant(QVariantList{value}).toJson(QJsonDocument::Compact));
}

} // namespace

void KeyedList::setValues(const QVariant& values) {
    // A QJSValue has to be unwrapped to a variant before it can be read as a list.
    const QVariantList next = values.metaType() == QMetaType::fromType<QJSValue>()
                                  ? values.value<QJSValue>().toVariant().toList()
                                  : values.toList();
    const auto keyed = [this](const QVariant& entry) { return keyOf(entry); };
    if (syncRowsByKey(values_, next, keyed)) {
        emit valuesChanged();
    }
}

void KeyedList::setKeyField(const QString& field) {
    if (keyField_ == field) {
        return;
    }
    // Entries matched one way are not matched another: the views start over.
    beginResetModel();
    keyField_ = field;
    endResetModel();
    emit keyFieldChanged();
}

QString KeyedList::keyOf(const QVariant& entry) const {
    if (keyField_.isEmpty()) {
        return valueKey(entry);
    }
    if (entry.typeId() != QMetaType::QVariantMap) {
        // The extra prefix keeps a bare "a" ("vsa") apart from an object whose field holds "a"
        // ("sa").
        return QLatin1Char('v') + valueKey(entry);
    }
    const QVariantMap map = entry.toMap();
    const auto field = map.constFind(keyField_);
    // No key from valueKey starts with "-", so an object without the field differs from one whose
    // field is null ("n").
    return field == map.cend() ? QStringLiteral("-") : valueKey(*field);
}

int KeyedList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(values_.size());
}

QVariant KeyedList::data(const QModelIndex& index, int role) const {
    if (role != entryRole || !index.isValid() || index.row() >= values_.size()) {
        return {};
    }
    return values_.at(index.row());
}

QHash<int, QByteArray> KeyedList::roleNames() const {
    return {{entryRole, "modelData"}};
}

} // namespace ui
