/*
 * Exposes the key row's layout functions to QML as a stateless singleton: each call passes its
 * arguments straight to the shared model code and keeps nothing between calls.
 */
#pragma once

#include "play/model/KeyRowGeometry.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace play {

// The key row's sizes for its views (see KeyRowGeometry.h).
class KeyGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static double cellWidth(double rowWidth) { return keyCellWidth(rowWidth); }
    // Width and height are two halves of one keySize() result, so a view must pass both the same
    // cell width and height limit to get a matching pair.
    Q_INVOKABLE static double keyWidth(double cellWidth, double maxHeight) {
        return keySize(cellWidth, maxHeight).width;
    }
    Q_INVOKABLE static double keyHeight(double cellWidth, double maxHeight) {
        return keySize(cellWidth, maxHeight).height;
    }
    Q_INVOKABLE static double columnScale(double contentHeight, double labelHeight,
                                          double reasonHeight, double diagramHeight) {
        return keyColumnScale(contentHeight, labelHeight, reasonHeight, diagramHeight);
    }
    // {labelY, reasonY, diagramY} of a key's content column.
    Q_INVOKABLE static QVariantMap column(double contentHeight, double labelHeight,
                                          double reasonHeight, double diagramHeight) {
        const KeyColumn c = keyColumn(contentHeight, labelHeight, reasonHeight, diagramHeight);
        // QML finds these entries by name; a renamed key would read as undefined there instead of
        // failing to compile.
        return {{QStringLiteral("labelY"), c.labelY},
                {QStringLiteral("reasonY"), c.reasonY},
                {QStringLiteral("diagramY"), c.diagramY}};
    }
};

} // namespace play
