#pragma once

#include "summon/view/DraftItem.h"
#include "ui/GlowPictures.h"

namespace summon {

// The length card's ruler: a mark every 8 bars from 16 to 256, lit up to the
// draft's length, and a thumb at the length. A press or drag sets the length
// under the pointer, snapped to a multiple of 8; moving within one step
// writes nothing. The pointer answers in the rectangle the card offers, not
// in the room below it for the numbers.
class LengthRuler : public summon::DraftItem {
    Q_OBJECT
    QML_ELEMENT
    // The height the card offers the ruler, which places its line; the item
    // may be taller so that the numbers under the marks are not cut off.
    // Its own height when not set.
    Q_PROPERTY(
        double offeredHeight READ offeredHeight WRITE setOfferedHeight NOTIFY offeredHeightChanged)

public:
    explicit LengthRuler(QQuickItem* parent = nullptr);

    double offeredHeight() const { return offeredHeight_ > 0 ? offeredHeight_ : height(); }
    void setOfferedHeight(double height);

    void paint(QPainter* painter) override;
    // The offered rectangle: presses, hover, the cursor and the tooltip.
    bool contains(const QPointF& point) const override;

signals:
    void offeredHeightChanged();

protected:
    void intentChanged() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    void setFrom(double x);

    qint64 shownBars_ = -1;
    double offeredHeight_ = 0;
    ui::GlowPictures glows_;
};

} // namespace summon
