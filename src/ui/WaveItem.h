#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace ui {

// A small level wave: one rounded bar per value, vertically centred, in
// `color` with a soft glow around all bars; a flat line in `lineColor` when
// there are no values. What tells one wave from another is its Look; the
// owning view sets it once.
class WaveItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QList<double> values READ values WRITE setValues NOTIFY lookChanged)

public:
    struct Look {
        // At least this many places across, the bars right-aligned (0: a
        // place for each value).
        int places = 0;
        double barShare = 0.6; // of its place a bar fills
        double shortest = 1;   // the least height of a bar
        // A bar's opacity: min(value × gain, 1) × span + floor.
        double gain = 1.6;
        double span = 0.65;
        double floor = 0.35;
        double radius = 0.6;        // of a bar's corners
        QSizeF glowReach{1.2, 1.5}; // how far the glow reaches beyond the bars
        double glowOpacity = 0.12;
        // Each bar drawn with a glow of its own (rounded by `glowRadius`),
        // the glows adding up where they overlap; otherwise one glow around
        // all bars and the bars in a few fills.
        bool glowPerBar = false;
        double glowRadius = 2;
        QColor lineColor = Qt::white;
    };

    struct Bar {
        QRectF rect;
        double opacity = 0;
    };
    // The bars for `values` in a w × h canvas.
    static QList<Bar> bars(const QList<double>& values, double w, double h, const Look& look);

    explicit WaveItem(const Look& look, QQuickItem* parent = nullptr);

    const QList<double>& values() const { return values_; }
    void setValues(const QList<double>& values);

    void paint(QPainter* painter) override;

signals:
    void lookChanged();

protected:
    void setColor(const QColor& color);
    void setGlowOpacity(double opacity);

private:
    void paintHalo(QPainter* painter, const QList<Bar>& all, double dx, double dy) const;

    Look look_;
    QList<double> values_;
    QColor color_;
};

} // namespace ui
