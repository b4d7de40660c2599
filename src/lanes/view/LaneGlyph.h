#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lanes {

// The small symbols of the lanes panel and its popovers, drawn in one colour
// in a square box: "mic.fill", "plus", "chevron.up", "chevron.down", "xmark",
// "speaker.slash.fill", "speaker.wave.2.fill", "headphones", "waveform",
// "square.stack.3d.down.right", "waveform.and.mic", "arrow.left.and.right",
// "circle", "largecircle.fill.circle", "exclamationmark.triangle.fill",
// "stop.fill", "play.fill". An unknown name draws nothing.
class LaneGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    // Stroke weight relative to regular (semibold 1.3, bold 1.5).
    Q_PROPERTY(double weight READ weight WRITE setWeight NOTIFY lookChanged)

public:
    explicit LaneGlyph(QQuickItem* parent = nullptr);

    QString name() const { return name_; }
    QColor color() const { return color_; }
    double weight() const { return weight_; }
    void setName(const QString& name);
    void setColor(const QColor& color);
    void setWeight(double weight);

    void paint(QPainter* painter) override;

    // Draws `name` filling `box`.
    static void draw(QPainter& painter, const QString& name, const QRectF& box, const QColor& color,
                     double weight = 1.0);

signals:
    void lookChanged();

private:
    QString name_;
    QColor color_ = Qt::white;
    double weight_ = 1.0;
};

} // namespace lanes
