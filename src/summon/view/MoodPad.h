#pragma once

#include "summon/view/DraftItem.h"
#include "ui/GlowPictures.h"

#include <QImage>
#include <QPointF>

namespace summon {

// The mood card's pad: a nebula of dark-to-bright and calm-to-intense with a
// glowing dot at the draft's mood. A press or drag anywhere puts the mood
// under the pointer (up brighter, right more intense, in hundredths) and
// marks the mood as the user's. The nebula is painted once per size and
// kept; a move of the dot repaints only the guides, the glow and the dot
// over it.
class MoodPad : public summon::DraftItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)

public:
    explicit MoodPad(QQuickItem* parent = nullptr);

    bool dragging() const { return dragging_; }

    void paint(QPainter* painter) override;
    // The pad answers the pointer (presses, hover, the crosshair, its
    // tooltip) on its rounded rectangle only.
    bool contains(const QPointF& point) const override;

    // The layers under the guides for a pad of `size` (the nebula), without
    // the cache.
    static void paintNebula(QPainter& painter, QSizeF size);

signals:
    void draggingChanged();

protected:
    void intentChanged() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    void dragTo(QPointF point);
    void setDragging(bool dragging);
    QPointF dotCentre() const;
    const QImage& nebula(double dpr);

    bool dragging_ = false;
    QPointF shownDot_{-1, -1};
    QImage nebula_;
    ui::GlowPictures glows_;
};

} // namespace summon
