#pragma once

#include "ui/ShownPaintedItem.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace library {

// The scan pill's progress ring: a faint circle stroked 2 pt wide and, unless
// the scan's end is not known yet, an arc over it from the top, clockwise, as
// far as `fraction` (0 to 1), with round caps.
class ScanRing : public ui::ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double fraction READ fraction WRITE setFraction NOTIFY fractionChanged)
    Q_PROPERTY(
        bool indeterminate READ indeterminate WRITE setIndeterminate NOTIFY indeterminateChanged)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY lookChanged)
    Q_PROPERTY(QColor arcColor READ arcColor WRITE setArcColor NOTIFY lookChanged)

public:
    explicit ScanRing(QQuickItem* parent = nullptr);

    double fraction() const { return fraction_; }
    void setFraction(double fraction);
    bool indeterminate() const { return indeterminate_; }
    void setIndeterminate(bool indeterminate);
    const QColor& trackColor() const { return trackColor_; }
    void setTrackColor(const QColor& color);
    const QColor& arcColor() const { return arcColor_; }
    void setArcColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void fractionChanged();
    void indeterminateChanged();
    void lookChanged();

private:
    double fraction_ = 0;
    bool indeterminate_ = false;
    QColor trackColor_ = QColor(255, 255, 255, 31);
    QColor arcColor_ = Qt::white;
};

} // namespace library
