#pragma once

#include "play/view/ControlItem.h"
#include "play/view/ControlPaint.h"

#include <QVariant>
#include <optional>

namespace play {

// One song knob: a 270° dial 88 pt across with its value arc, pointer and
// glass cap showing the value, and the title under it, in a frame 132 pt
// tall. A press on the dial is the first change of a drag (it snaps an
// off-grid value at once); dragging up raises the value by the whole range
// over 220 pt, 900 pt with Alt or Meta held; a double click resets to the
// default. Every new value goes out through `valueRequested`; the value
// shown is always the client's.
class KnobItem : public play::ControlItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY lookChanged)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY lookChanged)
    Q_PROPERTY(double lower READ lower WRITE setLower NOTIFY lookChanged)
    Q_PROPERTY(double upper READ upper WRITE setUpper NOTIFY lookChanged)
    Q_PROPERTY(double defaultValue READ defaultValue WRITE setDefaultValue NOTIFY lookChanged)
    // The grid a dragged value snaps to; undefined for a continuous knob.
    Q_PROPERTY(QVariant step READ stepValue WRITE setStep NOTIFY lookChanged)
    // 0 percent, 1 bars, 2 octave.
    Q_PROPERTY(int format READ format WRITE setFormat NOTIFY lookChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(QString valueText READ valueText NOTIFY lookChanged)
    // The dial's centre in the item (where a press starts a drag).
    Q_PROPERTY(QPointF dialCentre READ dialCentre NOTIFY lookChanged)

public:
    explicit KnobItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    double value() const { return value_; }
    void setValue(double value);
    double lower() const { return lower_; }
    void setLower(double lower);
    double upper() const { return upper_; }
    void setUpper(double upper);
    double defaultValue() const { return defaultValue_; }
    void setDefaultValue(double value);
    QVariant stepValue() const;
    void setStep(const QVariant& step);
    int format() const { return format_; }
    void setFormat(int format);
    bool active() const { return dragStart_.has_value(); }
    QString valueText() const;

    // The dial's centre and the drag handlers (item coordinates).
    QPointF dialCentre() const;
    void dragChanged(double dy, bool fine);
    void dragEnded();
    void resetToDefault();

signals:
    void valueRequested(double value);
    void lookChanged();
    void activeChanged();

protected:
    bool responding(double t) const override;
    bool hits(const QPointF& point) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    // 1 while dragging, fading to 0 over 0.3 s after.
    double activity(double t) const;

    QString title_;
    double value_ = 0;
    double lower_ = 0;
    double upper_ = 1;
    double defaultValue_ = 0;
    std::optional<double> step_;
    int format_ = 0;
    std::optional<double> dragStart_;
    std::optional<double> pressY_;
    std::optional<double> endedAt_;
    // The value's font, fitted again only when its text changes.
    paint::FittedLine valueLine_;
};

} // namespace play
