#pragma once

// A list a Repeater, ListView or Instantiator repeats, made from a
// JavaScript array (or a string list) and matched entry by entry by what
// each entry shows: its `keyField` (a folder's value, a device's name), or
// the entry itself when no field is named. A new array moves, inserts and
// removes delegates and updates those whose entry changed, so a delegate
// (and the hover, press or hold in it) stays with its entry when others
// come, go or move around it; an equal array touches nothing. Delegates
// read their entry as `modelData`, as they would from the array itself.

#include "engine/model/RowListModel.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ui {

// Not final: QML makes it through a type derived from it.
class KeyedList : public engine::RowListModel {
    Q_OBJECT
    QML_ELEMENT
    // A JavaScript array, a list or a string list.
    Q_PROPERTY(QVariant values READ valuesValue WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(QString keyField READ keyField WRITE setKeyField NOTIFY keyFieldChanged)

public:
    using engine::RowListModel::RowListModel;

    const QVariantList& values() const { return values_; }
    QVariant valuesValue() const { return values_; }
    void setValues(const QVariant& values);
    const QString& keyField() const { return keyField_; }
    void setKeyField(const QString& field);

    // The identity of an entry: the named field of an object (an object
    // without it is known as one without), or the entry itself.
    QString keyOf(const QVariant& entry) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void valuesChanged();
    void keyFieldChanged();

private:
    QVariantList values_;
    QString keyField_;
};

} // namespace ui
