#include "songmap/view/LiveMapOverlay.h"

#include "engine/model/EngineClient.h"
#include "songmap/model/MapDrafts.h"
#include "songmap/model/Review.h"
#include "songmap/view/LiveMapPainter.h"
#include "songmap/view/MapGestureArea.h"
#include "songmap/view/OverlayPace.h"
#include "songmap/view/StaticMapLayer.h"
#include "ui/Theme.h"

#include <QPainter>

namespace songmap {

namespace {

FlashResult flashResultOf(BranchFlash::Result result) {
    switch (result) {
    case BranchFlash::Result::Sent:
        return FlashResult::sent;
    case BranchFlash::Result::Ok:
        return FlashResult::ok;
    case BranchFlash::Result::NotFound:
        return FlashResult::notFound;
    case BranchFlash::Result::Unsupported:
        return FlashResult::unsupported;
    }
    return FlashResult::sent;
}

} // namespace

LiveMapOverlay::LiveMapOverlay(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , ticker_([this] { advance(); })
    , breathing_([this] { advance(); }) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setOpaquePainting(false);
    setAntialiasing(true);
    connect(this, &LiveMapOverlay::animatingChanged, this, &LiveMapOverlay::updateTicking);
}

LiveMapOverlay::~LiveMapOverlay() = default;

bool LiveMapOverlay::animating() const {
    return motion_ || (gestures_ != nullptr && gestures_->dragging());
}

void LiveMapOverlay::updateTicking() {
    ticker_.setWindow(window());
    const OverlayPace pace = overlayPace(frame_, gestures_ != nullptr && gestures_->dragging());
    const bool shown = animating() && isVisible() && window() != nullptr && client_ != nullptr &&
                       layer_ != nullptr;
    const bool run = shown && pace == OverlayPace::every;
    // The breathing caption alone takes a few frames a second from a timer:
    // on the frame tick the window would draw every frame meanwhile.
    if (shown && pace == OverlayPace::breathing) {
        if (!breathing_.isActive()) {
            breathing_.setInterval(overlayPaceIntervalMs(pace));
            breathing_.start();
        }
    } else {
        breathing_.stop();
    }
    if (run != ticker_.isActive()) {
        if (run) {
            ticker_.start();
        } else {
            ticker_.stop();
        }
        emit tickingChanged();
    }
}

void LiveMapOverlay::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange) {
        updateTicking();
    }
}

void LiveMapOverlay::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        // Gathered at the next polish, once the map layer beside it has its
        // new size too (both follow the same parent).
        polish();
    }
}

void LiveMapOverlay::updatePolish() {
    advance();
}

void LiveMapOverlay::setClient(engine::EngineClient* client) {
    if (client_ != client) {
        client_ = client;
        reconnect();
    }
}

void LiveMapOverlay::setReview(Review* review) {
    if (review_ != review) {
        review_ = review;
        reconnect();
    }
}

void LiveMapOverlay::setDrafts(MapDrafts* drafts) {
    if (drafts_ != drafts) {
        drafts_ = drafts;
        reconnect();
    }
}

void LiveMapOverlay::setGestures(MapGestureArea* gestures) {
    if (gestures_ != gestures) {
        gestures_ = gestures;
        reconnect();
        emit animatingChanged();
    }
}

void LiveMapOverlay::setMapLayer(StaticMapLayer* layer) {
    if (layer_ != layer) {
        layer_ = layer;
        reconnect();
    }
}

void LiveMapOverlay::setMotion(bool motion) {
    if (motion_ != motion) {
        motion_ = motion;
        emit animatingChanged();
        advance();
    }
}

void LiveMapOverlay::reconnect() {
    for (const QMetaObject::Connection& connection : connections_) {
        disconnect(connection);
    }
    connections_.clear();
    // At rest the overlay redraws only when something it shows changes.
    if (client_ != nullptr) {
        connections_ << connect(client_, &engine::EngineClient::mapChanged, this,
                                &LiveMapOverlay::advance);
    }
    if (layer_ != nullptr) {
        // A layout the map layer rebuilt by itself (a new size, a new type
        // preset) is drawn over at once, also at rest.
        connections_ << connect(layer_, &StaticMapLayer::layoutChanged, this, [this] {
            if (!gathering_) {
                polish();
            }
        });
    }
    if (review_ != nullptr) {
        connections_ << connect(review_, &Review::reviewChanged, this, &LiveMapOverlay::advance);
        connections_ << connect(review_->branchCard(), &BranchCard::mapConfirmChanged, this,
                                &LiveMapOverlay::advance);
    }
    if (drafts_ != nullptr) {
        connections_ << connect(drafts_, &MapDrafts::loopDraftChanged, this,
                                &LiveMapOverlay::advance);
        connections_ << connect(drafts_, &MapDrafts::branchFlashChanged, this,
                                &LiveMapOverlay::advance);
    }
    if (gestures_ != nullptr) {
        connections_ << connect(gestures_, &MapGestureArea::hoverChanged, this,
                                &LiveMapOverlay::advance);
        connections_ << connect(gestures_, &MapGestureArea::dragChanged, this,
                                &LiveMapOverlay::advance);
        connections_ << connect(gestures_, &MapGestureArea::dragChanged, this,
                                &LiveMapOverlay::animatingChanged);
    }
    if (client_ != nullptr) {
        // The clock starts and stops with the transport.
        connections_ << connect(client_, &engine::EngineClient::transportChanged, this,
                                &LiveMapOverlay::advance);
        connections_ << connect(client_, &engine::EngineClient::runningChanged, this,
                                &LiveMapOverlay::advance);
        // What the engine can do decides the captions and the listenable
        // limit drawn under a resting pointer.
        connections_ << connect(client_, &engine::EngineClient::engineHasTransportChanged, this,
                                &LiveMapOverlay::advance);
        connections_ << connect(client_, &engine::EngineClient::engineHasReviewChanged, this,
                                &LiveMapOverlay::advance);
        connections_ << connect(client_, &engine::EngineClient::songCompleteChanged, this,
                                &LiveMapOverlay::advance);
    }
    emit inputsChanged();
    advance();
}

void LiveMapOverlay::advance() {
    // Gathered here, on the thread the items live on: painting may run on
    // the scene graph's thread and only reads the gathered frame.
    gathering_ = true;
    frame_ = currentFrame();
    gathering_ = false;
    if (gestures_ != nullptr) {
        // The options a hover reveals answer the pointer where they are drawn.
        gestures_->setShownPills(livePainter().shownPills(frame_));
    }
    update();
    // The frame just gathered says whether the next one will differ.
    updateTicking();
}

LiveMapFrame LiveMapOverlay::currentFrame() const {
    LiveMapFrame frame;
    frame.viewWidth = width();
    frame.height = height();
    if (client_ == nullptr || layer_ == nullptr) {
        return frame;
    }
    frame.t = client_->now();
    frame.clock = client_->clock();
    frame.pos = client_->playheadBarAt(frame.t);
    layer_->setPosition(frame.pos);
    layer_->sync();
    frame.model = layer_->model();
    frame.layout = layer_->layout();
    frame.scroll = layer_->scroll();
    frame.fullWidth = layer_->fullWidth();
    frame.canSeek = client_->engineHasTransport();
    if (gestures_ != nullptr) {
        // While the branch card asks, it is the caption: the hover's captions
        // and pill would lie under it.
        const bool asking = review_ != nullptr && review_->branchCard()->mapConfirm().has_value();
        frame.hover = asking ? std::nullopt : gestures_->overlayHover();
        frame.scrubBar = gestures_->scrubBar();
        // Only the hover's and the scrub's captions read the Alt key: the
        // keyboard is asked of the display server only while one shows.
        frame.optionDown = (frame.hover || frame.scrubBar) && gestures_->optionDown();
    }
    if (review_ != nullptr) {
        frame.frontierBar = review_->listenableLimit();
        frame.canReview = review_->available();
    } else {
        frame.frontierBar = frame.model.songBars;
    }
    if (drafts_ != nullptr) {
        if (const auto& draft = drafts_->loopDraft()) {
            const QPointF shown = draft->shownSpan(frame.t);
            frame.loopDraft =
                OverlayLoopDraft{shown.x(),        shown.y(),   draft->span.start,
                                 draft->span.bars, draft->live, draft->morphAt.has_value()};
        }
        if (const auto& flash = drafts_->branchFlash()) {
            frame.flash = OverlayFlash{flash->stepIndex, flash->labelIndex, flash->label, flash->at,
                                       flashResultOf(flash->result)};
        }
    }
    return frame;
}

LiveMapPainter& LiveMapOverlay::livePainter() const {
    if (painter_ == nullptr) {
        painter_ = std::make_unique<LiveMapPainter>(
            std::shared_ptr<const MapFonts>(&MapFonts::bundled(), [](const MapFonts*) {}),
            ui::Theme::glowSprite().toLocalFile());
    }
    return *painter_;
}

QString LiveMapOverlay::infoPillText() const {
    const std::optional<InfoPill> pill = livePainter().infoPill(currentFrame());
    return pill ? pill->text : QString();
}

QList<DrawnCaption> LiveMapOverlay::drawnCaptions() const {
    return painter_ != nullptr ? painter_->lastCaptions() : QList<DrawnCaption>{};
}

void LiveMapOverlay::paint(QPainter* painter) {
    if (client_ == nullptr || layer_ == nullptr) {
        return;
    }
    livePainter().paint(*painter, frame_);
    ++frames_;
    particles_ = painter_->lastParticles();
    if (engine::TimingProbes* probes = client_ != nullptr ? client_->probes() : nullptr) {
        probes->logFrameRate();
        probes->bumpFrameCounter(QStringLiteral("particle frames"),
                                 QString::number(particles_) + QStringLiteral(" on screen"));
    }
    emit painted();
}

} // namespace songmap
