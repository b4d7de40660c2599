#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace summon {

// The small symbols of the SUMMON panel, drawn in one colour in the item's
// square: "xmark", "chevron.down", "play.fill", "stop.fill", "music.note",
// "waveform", "sparkles", "arrow.uturn.backward", "star",
// "text.badge.xmark", "checkmark", "square.grid.2x2", "face.smiling",
// "metronome", "ruler", "waveform.path.ecg", "waveform.badge.mic",
// "paintpalette" and "hand.tap", and the palette's lanes: "cylinder",
// "guitars", "square.grid.3x3", "water.waves", "pencil.tip", "music.mic" and
// "circle". An unknown name draws nothing.
class SummonGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    // Stroke weight relative to the regular weight.
    Q_PROPERTY(double weight READ weight WRITE setWeight NOTIFY lookChanged)

public:
    explicit SummonGlyph(QQuickItem* parent = nullptr);

    const QString& name() const { return name_; }
    void setName(const QString& name);
    const QColor& color() const { return color_; }
    void setColor(const QColor& color);
    double weight() const { return weight_; }
    void setWeight(double weight);

    // Whether a name has a drawing.
    static bool known(const QString& name);

    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    QString name_;
    QColor color_ = Qt::white;
    double weight_ = 1.0;
};

} // namespace summon
