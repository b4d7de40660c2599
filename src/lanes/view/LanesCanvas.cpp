/*
 * Keeps the lanes' painted layers in step with the panel and repaints them from a frame ticker
 * only while their picture moves. The base layer listens to the panel and its client, and
 * refreshTicking starts or stops the ticker from visibility, motion and the virtual moving(). The
 * waveform canvas keeps the rows of its section in a WaveFrame between paints, while the meters
 * read roles and mix afresh on each paint. Nothing is drawn until the panel has a client.
 */
#include "lanes/view/LanesCanvas.h"

#include <QPainter>
#include <QQuickWindow>

namespace lanes {

LanesLayer::LanesLayer(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , ticker_([this] {
        update();
        // The frame just asked for is the last one while nothing moves.
        refreshTicking();
    }) {
    ticker_.setInterval(33); // at most 30 frames a second
    // An item's visibility also follows its parents, so hiding the surrounding panel stops the
    // ticker too.
    connect(this, &QQuickItem::visibleChanged, this, &LanesLayer::refreshTicking);
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void LanesLayer::setPanel(LanesPanel* panel) {
    if (panel_ == panel) {
        return;
    }
    if (panel_ != nullptr) {
        disconnect(panel_, nullptr, this, nullptr);
    }
    panel_ = panel;
    // Returns early if the new panel has the same client, which is why the ticker is refreshed
    // again further down.
    watchClient();
    if (panel_ != nullptr) {
        connect(panel_, &LanesPanel::entriesChanged, this, [this] {
            panelRowsChanged();
            update();
        });
        connect(panel_, &LanesPanel::layoutChanged, this, [this] { update(); });
        connect(panel_, &LanesPanel::recChanged, this, [this] {
            refreshTicking();
            update();
        });
        // The panel sends this for its mixer, recorder and devices as well; watchClient ignores it
        // unless the client itself changed.
        connect(panel_, &LanesPanel::inputsChanged, this, &LanesLayer::watchClient);
    }
    panelRowsChanged();
    refreshTicking();
    update();
    emit panelChanged();
}

void LanesLayer::watchClient() {
    engine::EngineClient* const client = panel_ != nullptr ? panel_->client() : nullptr;
    if (client == client_) {
        return;
    }
    if (client_ != nullptr) {
        disconnect(client_, nullptr, this, nullptr);
    }
    client_ = client;
    if (client_ != nullptr) {
        // The song starts and stops with the transport.
        const auto restart = [this] {
            refreshTicking();
            update();
        };
        connect(client_, &engine::EngineClient::transportChanged, this, restart);
        connect(client_, &engine::EngineClient::runningChanged, this, restart);
    }
    refreshTicking();
}

// Only the ticker depends on this. With motion off the layer keeps its last frame but still
// repaints when the panel or the transport reports a change.
void LanesLayer::setMotion(bool motion) {
    if (motion_ == motion) {
        return;
    }
    motion_ = motion;
    refreshTicking();
    emit motionChanged();
}

void LanesLayer::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    // Sent when the item enters or leaves a window, and the ticker has to be given the new one.
    if (change == ItemSceneChange) {
        refreshTicking();
    }
}

bool LanesLayer::moving() const {
    return panel_ != nullptr && panel_->client() != nullptr && panel_->client()->clock().running;
}

// Safe to call after any change, as it acts only when the wanted state differs from the ticker's.
// The window is set before that comparison, so a move to another window is followed even while the
// ticker keeps running.
void LanesLayer::refreshTicking() {
    ticker_.setWindow(window());
    const bool run = isVisible() && panel_ != nullptr && motion_ && moving();
    if (run == ticker_.isActive()) {
        return;
    }
    if (run) {
        ticker_.start();
    } else {
        ticker_.stop();
    }
    emit tickingChanged();
}

// Called at the end of a paint. The signal also notifies the waveform canvas's path and tile
// counts, which are read from its caches.
void LanesLayer::countFrame() {
    ++frames_;
    emit framesChanged();
}

double LanesLayer::now() const {
    return panel_ != nullptr && panel_->client() != nullptr ? panel_->client()->now() : 0;
}

WaveformCanvas::WaveformCanvas(QQuickItem* parent)
    : LanesLayer(parent) {}

void WaveformCanvas::setSection(int section) {
    if (section_ == section) {
        return;
    }
    section_ = section;
    panelRowsChanged();
    update();
    emit sectionChanged();
}

void WaveformCanvas::setBackdrop(bool backdrop) {
    if (backdrop_ == backdrop) {
        return;
    }
    backdrop_ = backdrop;
    refreshTicking();
    update();
    emit sectionChanged();
}

// A take in progress keeps the canvas moving even when the song's clock is stopped. The backdrop
// is tested first, as it stays still in both cases.
bool WaveformCanvas::moving() const {
    if (backdrop_) {
        return false;
    }
    return LanesLayer::moving() ||
           (panel() != nullptr && panel()->recState() != QLatin1String("idle"));
}

// A section other than 1 or 2 shows all rows. Without a panel the frame is emptied, so no rows of
// the old panel remain.
void WaveformCanvas::panelRowsChanged() {
    if (panel() == nullptr) {
        frame_.setRows({});
        return;
    }
    frame_.setRows(section_ == 1   ? panel()->upperEntries()
                   : section_ == 2 ? panel()->recEntries()
                                   : panel()->allEntries());
}

void WaveformCanvas::paint(QPainter* painter) {
    LanesPanel* p = panel();
    if (p == nullptr || p->client() == nullptr) {
        return;
    }
    // Clock, mix and live take go in as pointers to the client's and recorder's own data, so the
    // input is meant for this one call. Without a recorder the live take is null.
    WaveFrameInput in;
    in.width = width();
    in.rowH = p->rowH();
    in.gap = p->gap();
    in.scale = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0;
    in.t = now();
    in.recState = p->recState();
    in.clock = &p->client()->clock();
    in.mix = &p->client()->mix();
    in.live = p->recorder() != nullptr ? &p->recorder()->live() : nullptr;
    if (backdrop_) {
        frame_.paintBackdrop(*painter, in);
    } else {
        frame_.paint(*painter, in);
    }
    countFrame();
}

LaneMeters::LaneMeters(QQuickItem* parent)
    : LanesLayer(parent) {}

bool LaneMeters::moving() const {
    if (LanesLayer::moving()) {
        return true;
    }
    // After the song stops, the meters fall to rest.
    const LanesPanel* p = panel();
    // No signal is connected for the moment the meters come to rest. The check after each tick
    // finds it here and stops the ticker.
    return p != nullptr && p->client() != nullptr &&
           lanesMetersFalling(p->meterRoles(), p->client()->mix(), now());
}

void LaneMeters::paint(QPainter* painter) {
    LanesPanel* p = panel();
    if (p == nullptr || p->client() == nullptr) {
        return;
    }
    paintLaneMeters(*painter, p->meterRoles(), p->client()->mix(), p->rowH(), p->gap(), 0, now());
    countFrame();
}

} // namespace lanes
