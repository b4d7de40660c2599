/*
 * Paints the overview strip and the marker over it as two separate items, so a moving playhead
 * repaints the marker without redrawing the strip. Each item keeps its own copy of the model,
 * reduces it to what its picture depends on, and asks for a repaint only when that has changed.
 * The marker also follows an engine client: a ticker reads the playhead while the clock runs, and
 * the client's signals start and stop that ticker. The painting itself is in free functions that
 * need only a painter and the data.
 */
#include "songmap/view/OverviewStripItems.h"

#include "songmap/view/MapFonts.h"
#include "songmap/view/MapPalette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace songmap {

namespace {

QPen linePen(const QColor& color, double width) {
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

// Compares exactly, without a tolerance, so the smallest change in the marker's geometry counts as
// a new picture.
bool sameMarker(const OverviewMarkerGeometry& a, const OverviewMarkerGeometry& b) {
    return a.first == b.first && a.window == b.window && a.playheadX == b.playheadX &&
           a.dotCentre == b.dotCentre && a.playheadLine == b.playheadLine &&
           a.lineWidth == b.lineWidth && a.reviewing == b.reviewing &&
           a.frontierLine == b.frontierLine && a.chipAt == b.chipAt;
}

} // namespace

// Collects what the strip is judged stale by. If the picture comes to depend on another part of
// the model, that part must be added here, or OverviewStripCanvas::refresh will skip the repaint
// it needs.
OverviewStripInputs overviewStripInputs(const engine::SongMapModel& model, const QSizeF& size) {
    OverviewStripInputs in;
    in.songBars = model.songBars;
    for (const engine::PlanSection& section : model.plan) {
        // Only the starts are kept, so a change to anything else in a section does not repaint the
        // strip.
        in.sectionStarts.append(section.start);
    }
    in.loop = model.loop;
    in.energy = model.energy;
    in.playedLimit = overviewPlayedLimit(model);
    in.size = size;
    return in;
}

void drawOverviewStrip(QPainter& painter, const engine::SongMapModel& model, const QSizeF& size) {
    const OverviewStripPicture picture = overviewStripPicture(model, size.width(), size.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(linePen(mapRgbColor(ui::rgb::lavender, 0.16), 1));
    painter.drawLines(picture.sectionLines);
    painter.setPen(linePen(mapRgbColor(ui::rgb::lavender, 0.08), 1));
    painter.drawLines(picture.barLines);
    if (picture.loop) {
        painter.setPen(linePen(mapRgbColor(ui::rgb::aqua, 0.75), 1));
        painter.setBrush(mapRgbColor(ui::rgb::aqua, 0.16));
        painter.drawRoundedRect(*picture.loop, 3, 3);
    }
    // Without this, the outline of the unplayed path would be stroked with the pen left from the
    // loop or the bar lines. The fillRect calls use no pen.
    painter.setPen(Qt::NoPen);
    for (const StripEnergyBar& bar : picture.played) {
        painter.fillRect(bar.rect, bar.color);
    }
    if (!picture.unplayed.isEmpty()) {
        painter.setBrush(mapRgbColor(ui::rgb::lavender, 0.13));
        painter.drawPath(picture.unplayed);
    }
    painter.restore();
}

void drawOverviewMarker(QPainter& painter, const OverviewMarkerGeometry& marker,
                        const MapFonts& fonts) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The part of the song the map shows.
    painter.setPen(linePen(mapRgbColor(ui::rgb::cyan, 0.34), 1));
    painter.setBrush(mapRgbColor(ui::rgb::cyan, 0.06));
    painter.drawRoundedRect(marker.window, 6, 6);

    // The playhead: a soft dot and a line.
    const quint32 rgb = marker.reviewing ? ui::rgb::teal : ui::rgb::cyan;
    QRadialGradient dot(marker.dotCentre, 6);
    dot.setColorAt(0, mapRgbColor(rgb, 0.55));
    // Fades to the same colour at zero opacity, so the dot's rim keeps its hue.
    dot.setColorAt(1, mapRgbColor(rgb, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(marker.dotCentre, 6, 6);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(linePen(mapRgbColor(rgb, 0.95), marker.lineWidth));
    painter.drawLine(marker.playheadLine);

    // The frontier while listening back.
    if (marker.frontierLine) {
        QPen dashed = linePen(mapRgbColor(frontierCream, 0.7), 1);
        // Dash lengths are in units of the pen's width, which is 1 here: two on, two off.
        dashed.setDashPattern({2, 2});
        painter.setPen(dashed);
        painter.drawLine(*marker.frontierLine);
    }

    // The "Current" chip just inside the window's left edge.
    const QString chip = QStringLiteral("Current");
    painter.setFont(fonts.font(9.5, QFont::DemiBold, 0.6, painter.device()));
    const QFontMetricsF metrics(painter.font(), painter.device());
    // Six units of padding on each side of the text: an advance of 41.3 is rounded up to 42 and
    // gives a capsule 54 wide.
    const QRectF capsule(marker.chipAt,
                         QSizeF(std::ceil(metrics.horizontalAdvance(chip)) + 12, 16));
    painter.setPen(linePen(mapRgbColor(ui::rgb::cyan, 0.3), 1));
    painter.setBrush(mapRgbColor(ui::rgb::mapPanel, 0.88));
    // The half-unit inset keeps the one-unit outline inside the capsule. It leaves a height of 15,
    // so a radius of 7.5 makes the ends fully round.
    painter.drawRoundedRect(capsule.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    painter.setPen(mapRgbColor(ui::rgb::cyan));
    drawMapText(painter, chip, QPointF(capsule.left() + 6, capsule.center().y()));
    painter.restore();
}

// ---- OverviewStripCanvas ----------------------------------------------------

OverviewStripCanvas::OverviewStripCanvas(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setOpaquePainting(false);
    setAntialiasing(true);
}

void OverviewStripCanvas::setModel(const engine::SongMapModel& model) {
    if (model == model_) {
        return;
    }
    model_ = model;
    emit modelChanged();
    refresh();
}

void OverviewStripCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    refresh();
}

// Compares with the inputs of the last requested repaint, so a model change that does not touch
// the strip still emits modelChanged but costs no painting.
void OverviewStripCanvas::refresh() {
    const OverviewStripInputs inputs = overviewStripInputs(model_, size());
    if (inputs == drawn_) {
        return;
    }
    drawn_ = inputs;
    update();
}

void OverviewStripCanvas::paint(QPainter* painter) {
    drawOverviewStrip(*painter, model_, size());
    ++paints_;
    // Qt Quick may call paint on its render thread; the queued call emits the signal later, from
    // the event loop of the thread this item lives in.
    QMetaObject::invokeMethod(
        this, [this] { emit painted(); }, Qt::QueuedConnection);
}

// ---- OverviewMarker ------------------------------------------------------------

OverviewMarker::OverviewMarker(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , ticker_([this] { follow(); })
    , fonts_(&MapFonts::bundled()) {
    setOpaquePainting(false);
    setAntialiasing(true);
    // Integer division gives 33 ms, about thirty updates a second.
    ticker_.setInterval(1000 / 30);
}

void OverviewMarker::setClient(engine::EngineClient* client) {
    if (client_ != client) {
        if (client_ != nullptr) {
            // Drops every connection from the old client to this item, so its signals can no
            // longer move the marker or start the ticker.
            disconnect(client_, nullptr, this, nullptr);
        }
        client_ = client;
        if (client_ != nullptr) {
            // The marker moves only while the clock runs, which starts and
            // stops with the transport.
            const auto restart = [this] {
                // Following first places the marker even when the clock has just stopped and no
                // tick will come.
                follow();
                updateTicking();
            };
            connect(client_, &engine::EngineClient::transportChanged, this, restart);
            connect(client_, &engine::EngineClient::runningChanged, this, restart);
            connect(client_, &engine::EngineClient::mapChanged, this, restart);
        }
        updateTicking();
        emit followChanged();
    }
}

// Turning motion off stops the ticker only; the marker still moves when the client signals a
// change.
void OverviewMarker::setMotion(bool motion) {
    if (motion_ != motion) {
        motion_ = motion;
        updateTicking();
        emit followChanged();
    }
}

void OverviewMarker::follow() {
    if (client_ != nullptr) {
        setPosition(client_->playheadBarAt(client_->now()));
        // The position is taken before this test, so the marker reaches its final place before the
        // ticker is stopped.
        if (!client_->clock().running) {
            updateTicking();
        }
    }
}

void OverviewMarker::updateTicking() {
    // window() here is the visible part of the song; the item's own window is
    // QQuickItem's.
    QQuickWindow* const shownIn = QQuickItem::window();
    ticker_.setWindow(shownIn);
    // All five conditions must hold, so a change in any of them has to lead to a call of this
    // method; visibility and scene changes arrive through itemChange.
    const bool run = client_ != nullptr && client_->clock().running && motion_ && isVisible() &&
                     shownIn != nullptr;
    // Acts only on a change of state, so repeated calls neither restart a running ticker nor emit
    // again.
    if (run != ticker_.isActive()) {
        if (run) {
            ticker_.start();
        } else {
            ticker_.stop();
        }
        emit followChanged();
    }
}

void OverviewMarker::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange) {
        updateTicking();
    }
}

void OverviewMarker::setModel(const engine::SongMapModel& model) {
    if (model == model_) {
        return;
    }
    model_ = model;
    emit modelChanged();
    refresh();
}

void OverviewMarker::setPosition(double position) {
    // Besides being undrawable, a NaN never equals itself, so once stored it would defeat the
    // comparison below and signal a change on every call.
    const double value = std::isfinite(position) ? position : 0.0;
    if (value == position_) {
        return;
    }
    position_ = value;
    emit positionChanged();
    refresh();
}

void OverviewMarker::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    refresh();
}

void OverviewMarker::refresh() {
    const OverviewMarkerGeometry geometry = overviewMarker(model_, position_, width(), height());
    // hasGeometry_ lets the first geometry through even if it equals the default one, so the
    // marker gets its first repaint.
    if (hasGeometry_ && sameMarker(geometry, geometry_)) {
        return;
    }
    geometry_ = geometry;
    hasGeometry_ = true;
    emit geometryUpdated();
    update();
}

void OverviewMarker::paint(QPainter* painter) {
    // Draws the geometry stored by refresh, not the model, so what is painted matches the last
    // geometryUpdated.
    drawOverviewMarker(*painter, geometry_, *fonts_);
    ++paints_;
    QMetaObject::invokeMethod(
        this, [this] { emit painted(); }, Qt::QueuedConnection);
}

} // namespace songmap
