#pragma once

// The moving layer of the song map, one painted item over the static
// slices: every frame is drawn from the client's clock and map, the map's
// drafts and the gesture area's hover and scrub. It is advanced by the map
// window's shared frame tick while the surface animates or a drag is under
// way (and the map is shown), and otherwise only when something it shows
// changes; it takes no input.

#include "engine/model/EngineClient.h"
#include "songmap/model/MapDrafts.h"
#include "songmap/model/Review.h"
#include "songmap/view/LiveMapFrame.h"
#include "songmap/view/MapGestureArea.h"
#include "songmap/view/StaticMapLayer.h"
#include "ui/FrameClock.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace songmap {

class LiveMapPainter;

class LiveMapOverlay : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(engine::EngineClient* client READ client WRITE setClient NOTIFY inputsChanged)
    Q_PROPERTY(songmap::Review* review READ review WRITE setReview NOTIFY inputsChanged)
    Q_PROPERTY(songmap::MapDrafts* drafts READ drafts WRITE setDrafts NOTIFY inputsChanged)
    Q_PROPERTY(
        songmap::MapGestureArea* gestures READ gestures WRITE setGestures NOTIFY inputsChanged)
    Q_PROPERTY(
        songmap::StaticMapLayer* mapLayer READ mapLayer WRITE setMapLayer NOTIFY inputsChanged)
    // The surface animates (the client's motion switch).
    Q_PROPERTY(bool motion READ motion WRITE setMotion NOTIFY animatingChanged)
    // Frames are drawn on every tick: motion on, or a drag under way.
    Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)
    // The overlay is on the window's frame tick now.
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)
    // Frames painted since creation, and particles in the last one.
    Q_PROPERTY(int frames READ frames NOTIFY painted)
    Q_PROPERTY(int particles READ particles NOTIFY painted)

public:
    explicit LiveMapOverlay(QQuickItem* parent = nullptr);
    ~LiveMapOverlay() override;

    engine::EngineClient* client() const { return client_; }
    Review* review() const { return review_; }
    MapDrafts* drafts() const { return drafts_; }
    MapGestureArea* gestures() const { return gestures_; }
    StaticMapLayer* mapLayer() const { return layer_; }
    bool motion() const { return motion_; }
    bool animating() const;
    bool ticking() const { return ticker_.isActive(); }
    int frames() const { return frames_; }
    int particles() const { return particles_; }

    void setClient(engine::EngineClient* client);
    void setReview(Review* review);
    void setDrafts(MapDrafts* drafts);
    void setGestures(MapGestureArea* gestures);
    void setMapLayer(StaticMapLayer* layer);
    void setMotion(bool motion);

    // Moves the map to the playhead at the client's time and asks for a frame.
    Q_INVOKABLE void advance();

    // What a frame drawn now would show (at the client's time).
    LiveMapFrame currentFrame() const;
    // The info pill of the current frame, if any (text, for tests).
    Q_INVOKABLE QString infoPillText() const;
    // The captions, pills and flag the last painted frame drew (view coordinates).
    QList<DrawnCaption> drawnCaptions() const;

    void paint(QPainter* painter) override;

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    // A new size needs a frame of its own, also while the surface rests: the
    // layout, scroll and play x all follow the width and height.
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

signals:
    void inputsChanged();
    void animatingChanged();
    void painted();
    void tickingChanged();

private:
    void updateTicking();
    void reconnect();
    LiveMapPainter& livePainter() const;

    QPointer<engine::EngineClient> client_;
    QPointer<Review> review_;
    QPointer<MapDrafts> drafts_;
    QPointer<MapGestureArea> gestures_;
    QPointer<StaticMapLayer> layer_;
    bool motion_ = true;
    mutable std::unique_ptr<LiveMapPainter> painter_; // made on first use
    QList<QMetaObject::Connection> connections_;
    LiveMapFrame frame_; // the frame the next paint draws
    ui::FrameTicker ticker_;
    ui::FrameTicker breathing_; // on a timer of its own: no window
    int frames_ = 0;
    int particles_ = 0;
    bool gathering_ = false; // a frame is being gathered (it syncs the map layer)
};

} // namespace songmap
