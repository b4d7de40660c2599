#pragma once

#include "engine/model/EngineClient.h"
#include "ui/FrameClock.h"
#include "ui/HitShape.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace play {

// The base of the play controls drawn in C++: the client whose clock gives
// the frame time, the surface's motion flag, a timeline that redraws at a
// set rate on the window's frame clock while the control moves and it is visible, hover with
// the pointing-hand cursor, and a margin around the control's face (`bleed`) so glows and
// shadows are not cut off. The face is the item's rectangle inset by the bleed; QML places the
// item with that margin.
//
// Two kinds of movement: the control's own idle motion (a pulse, a running arc) stops while the
// surface rests (`motion` off); its answer to a person (a press's dip, a hit's flash, a hold's
// ring) always plays out.
//
// The item is the one hover path of the control: `hovered` follows the pointer over the hit
// shape (the look and the cursor), and `faceHovered` over the whole face, which is where the
// control's tooltip shows (a knob's dial and title, CLEAR's button and label). The pointer
// passes through the margin: the item contains only its face and hit shape, so a glow that
// reaches over a neighbour never takes the neighbour's hover or presses.
class ControlItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(engine::EngineClient* client READ engineClient WRITE setClient NOTIFY clientChanged)
    Q_PROPERTY(bool motion READ motion WRITE setMotion NOTIFY motionChanged)
    Q_PROPERTY(double bleed READ bleed WRITE setBleed NOTIFY bleedChanged)
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool faceHovered READ faceHovered NOTIFY faceHoveredChanged)
    // The timeline runs (for tests and the benchmark).
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)

public:
    explicit ControlItem(QQuickItem* parent = nullptr);

    engine::EngineClient* engineClient() const { return client_; }
    void setClient(engine::EngineClient* client);
    bool motion() const { return motion_; }
    void setMotion(bool motion);
    double bleed() const { return bleed_; }
    void setBleed(double bleed);
    bool hovered() const { return hovered_; }
    bool faceHovered() const { return faceHovered_; }
    bool ticking() const { return ticker_.isActive(); }

    // Seconds since 2001 on the client's time base (the wall clock without
    // a client).
    double now() const;
    // The control's face: the item's rectangle inset by the bleed.
    QRectF face() const;
    // The face and the hit shape (item coordinates): where the control is drawn.
    bool contains(const QPointF& point) const override;

signals:
    void clientChanged();
    void motionChanged();
    void bleedChanged();
    void hoveredChanged();
    void faceHoveredChanged();
    void tickingChanged();

protected:
    // The control's idle motion moves at frame time `t` (its timeline runs while motion is on).
    virtual bool animating(double t) const {
        Q_UNUSED(t);
        return false;
    }
    // The control still answers a person at frame time `t` (its timeline runs whatever motion
    // says).
    virtual bool responding(double t) const {
        Q_UNUSED(t);
        return false;
    }
    // The point (item coordinates) is on the control's hit shape.
    virtual bool hits(const QPointF& point) const;
    // The point lies on `form` drawn in `rect` (a rounded rectangle's corners of `radius`).
    static bool onShape(ui::HitForm form, const QRectF& rect, const QPointF& point,
                        double radius = 0);
    virtual void clientAttached() {}
    // Redraw and start or stop the timeline; call after any change.
    void refresh();
    // Frames per second while moving (60 or 30).
    void setFrameRate(int fps);

    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void setHovered(bool hovered);
    void setFaceHovered(bool hovered);
    void followPointer(const QPointF& point);
    void updateTimeline();

    QPointer<engine::EngineClient> client_;
    bool motion_ = true;
    double bleed_ = 0;
    bool hovered_ = false;
    bool faceHovered_ = false;
    ui::FrameTicker ticker_;
};

} // namespace play
