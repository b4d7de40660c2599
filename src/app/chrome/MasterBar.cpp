/*
 * Paints the master level as a thin horizontal bar with a glow and a hold tick. A timeline polls
 * the client's meter, but a repaint is requested only when the rounded picture differs from the
 * one last painted. The timeline's callback and the paint step share that last picture as a small
 * key of integers. Changes of client, motion, visibility or scene all go through one method that
 * starts or stops the timeline, so nothing ticks while the bar cannot be seen.
 */
#include "app/chrome/MasterBar.h"

#include "ui/Colors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace app {

namespace {

// Integer division gives 33 ms, about 30 checks a second.
constexpr int frameMilliseconds = 1000 / 30;
constexpr double thickness = 3.0;
constexpr double corner = 1.5;

QPainterPath roundedBar(double x, double y, double w, double h) {
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), corner, corner);
    return path;
}

} // namespace

MasterBar::MasterBar(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , m_timeline([this] {
        if (shownKey() != m_shown) {
            update();
        }
    }) {
    setAntialiasing(true);
    setOpaquePainting(false);
    m_timeline.setInterval(frameMilliseconds);
}

// Reduces the current frame to what can be told apart on screen. Positions are rounded to quarter
// units: a fill of 0.5 on a width of 100 gives 200, and so does 0.501. A hidden part is -1, which
// keeps it distinct from one drawn at 0.
std::array<int, 5> MasterBar::shownKey() const {
    MeterFrame frame;
    if (!m_client.isNull()) {
        const engine::LiveMix::Meter& master = m_client->mix().master;
        frame = meterFrame(master.v, master.hold, master.t, m_client->now());
    }
    const auto quarters = [this](double fraction) {
        return static_cast<int>(std::lround(fraction * width() * 4));
    };
    return {frame.showFill ? quarters(frame.fill) : -1, frame.showTick ? quarters(frame.tick) : -1,
            frame.tickHot ? 1 : 0, static_cast<int>(height()), static_cast<int>(width())};
}

void MasterBar::setClient(engine::EngineClient* client) {
    if (m_client == client) {
        return;
    }
    m_client = client;
    emit clientChanged();
    updateTimeline();
    // Needed because the timeline may be stopped, and then nothing else would replace the old
    // client's level.
    update();
}

void MasterBar::setMotion(bool motion) {
    if (m_motion == motion) {
        return;
    }
    m_motion = motion;
    emit motionChanged();
    updateTimeline();
}

void MasterBar::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange) {
        updateTimeline();
    }
}

void MasterBar::updateTimeline() {
    m_timeline.setWindow(window());
    // All four conditions must hold to tick. The isActive check below avoids restarting a timeline
    // that already runs.
    const bool tick = m_motion && !m_client.isNull() && isVisible() && window() != nullptr;
    if (tick && !m_timeline.isActive()) {
        m_timeline.start();
    } else if (!tick) {
        m_timeline.stop();
    }
}

void MasterBar::paint(QPainter* painter) {
    // Recorded on each paint, whatever caused it, so the next tick compares with what is really on
    // screen.
    m_shown = shownKey();
    MeterFrame frame;
    if (!m_client.isNull()) {
        const engine::LiveMix::Meter& master = m_client->mix().master;
        frame = meterFrame(master.v, master.hold, master.t, m_client->now());
    }
    paintFrame(painter, width(), height(), frame);
}

void MasterBar::paintFrame(QPainter* painter, double w, double h, const MeterFrame& frame) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const double y = (h - thickness) / 2;

    painter->fillPath(roundedBar(0, y, w, thickness), ui::whiteOpacity(0.08));

    if (frame.showFill) {
        // The gradient spans the full width, not the fill, so a colour stays at its place while
        // the level moves and violet is reached only near the top.
        QLinearGradient gradient(0, 0, w, 0);
        gradient.setColorAt(0, ui::color24(ui::rgb::cyan));
        gradient.setColorAt(1, ui::color24(ui::rgb::violet));
        const double fw = frame.fill * w;
        // The glow: the bar grown by half a point above and below, blurred
        // by a few widening passes at falling opacity.
        painter->save();
        // {growth, opacity}: together about a 2.5 pt blur at 0.7.
        constexpr double passes[][2] = {{0.0, 0.35}, {0.8, 0.2}, {1.6, 0.12}, {2.5, 0.06}};
        for (const auto& pass : passes) {
            const double grow = pass[0];
            painter->setOpacity(pass[1]);
            // Each pass grows on all sides. The last, at 2.5, is 9 units tall and starts 3 above
            // the track.
            painter->fillPath(
                roundedBar(-grow, y - 0.5 - grow, fw + 2 * grow, thickness + 1 + 2 * grow),
                gradient);
        }
        // Brings back full opacity, without which the solid fill would be as faint as the last
        // glow pass.
        painter->restore();
        painter->fillPath(roundedBar(0, y, fw, thickness), gradient);
    }

    if (frame.showTick) {
        // Drawn last to stay on top, and 6 tall so it stands out 1.5 above and below the 3-unit
        // bar.
        painter->fillRect(QRectF(frame.tick * w - 1, y - 1.5, 1.5, 6),
                          frame.tickHot ? ui::color24(ui::rgb::pink) : ui::whiteOpacity(0.8));
    }
}

} // namespace app
