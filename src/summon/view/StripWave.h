#pragma once

// The transcript strip's level wave: one bar per level, right-aligned when
// there are fewer than 40, with a soft aqua glow (stronger while the levels
// are live); a flat line when there are none.

#include <QList>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace summon {

class StripWave : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> values READ values WRITE setValues NOTIFY lookChanged)
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY lookChanged)

public:
    explicit StripWave(QQuickItem* parent = nullptr);

    const QList<double>& values() const { return values_; }
    void setValues(const QList<double>& values);
    bool live() const { return live_; }
    void setLive(bool live);

    struct Bar {
        QRectF rect;
        double opacity = 0;
    };
    // The bars for `values` in a w × h canvas.
    static QList<Bar> bars(const QList<double>& values, double w, double h);

    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    QList<double> values_;
    bool live_ = false;
};

} // namespace summon
