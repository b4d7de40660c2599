#pragma once

#include "summon/view/DraftItem.h"
#include "ui/GlowPictures.h"

namespace summon {

// One of the feel card's sliders, for the draft's groove (`swing`) or its
// reactivity (`loose`): a track, a lit fill up to the knob, and the knob. A
// press or drag sets the value under the pointer in hundredths; a value the
// draft already holds writes nothing. The fill glows and the knob casts a
// shadow, past the slider's rectangle.
class FeelSlider : public summon::DraftItem {
    Q_OBJECT
    QML_ELEMENT
    // "swing" or "loose".
    Q_PROPERTY(QString field READ field WRITE setField NOTIFY fieldChanged)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)

public:
    explicit FeelSlider(QQuickItem* parent = nullptr);

    const QString& field() const { return field_; }
    void setField(const QString& field);
    double value() const;

    void paint(QPainter* painter) override;

signals:
    void fieldChanged();
    void valueChanged();

protected:
    void intentChanged() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    void setFrom(double x);

    QString field_ = QStringLiteral("swing");
    double shown_ = -1;
    ui::GlowPictures glows_;
};

} // namespace summon
