/*
 * Paints the take toggle's countdown ring, the remove button and the input level meter. Setters
 * emit lookChanged when a value really changes, and that signal asks for a repaint; in the rings
 * it also starts or stops the timer and emits frameChanged for the values QML reads. Timers only
 * prompt a new look: positions are worked out from the current time on each call, so a late tick
 * shifts nothing. Both rings draw their arcs with ringArc, whose glow passes the item's edge and
 * is carried by overhang_.
 */
#include "lanes/view/TakeControls.h"

#include "lanes/model/LaneTexts.h"
#include "lanes/model/TakeFaces.h"
#include "lanes/view/LaneGlyphs.h"
#include "lanes/view/WaveFrame.h"
#include "ui/Colors.h"
#include "ui/HitShape.h"
#include "ui/Theme.h"
#include "ui/ThemeFont.h"

#include <QCursor>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <cmath>

namespace lanes {

namespace {

// The blur of the arcs' glows.
constexpr double arcGlowBlur = 3;
// The arcs' glows are kept for this many steps round the circle: a moving
// arc soon draws only kept pictures (a step is 1/40 of the circle, under
// half a point on these rings).
constexpr int arcGlowSteps = 40;

// An arc from the top, clockwise over `fraction` of the circle, glowing in
// its colour at `glow`.
void ringArc(QPainter& p, ui::GlowPictures& glows, const QRectF& box, double fraction,
             const QColor& c, double glow) {
    if (fraction <= 0) {
        return;
    }
    // The glow's length is rounded to whole steps while the arc itself is drawn exactly. A
    // fraction of 0.3 gives 12 steps, or 108 degrees; 0.01 gives 0 steps, so a very short arc has
    // no glow yet.
    const int steps = static_cast<int>(std::lround(std::min(fraction, 1.0) * arcGlowSteps));
    if (steps > 0) {
        QPainterPath shown;
        shown.arcMoveTo(box, 90);
        shown.arcTo(box, 90, -360.0 * steps / arcGlowSteps);
        // The glow is made from a filled shape, so the arc is turned into an outline as wide and
        // as round at its ends as the pen below.
        QPainterPathStroker line;
        line.setWidth(2);
        line.setCapStyle(Qt::RoundCap);
        // The key holds the step count and the box size, so an arc of another length or a resized
        // ring asks for a picture of its own.
        glows.path(&p,
                   QStringLiteral("arc %1 %2 %3")
                       .arg(steps)
                       .arg(box.width(), 0, 'f', 2)
                       .arg(box.height(), 0, 'f', 2),
                   line.createStroke(shown), ui::withAlpha(c, glow), arcGlowBlur);
    }
    // Qt counts arcs in sixteenths of a degree, with 0 at three o'clock and negative spans running
    // clockwise. A quarter gives -1440, started from the top at 90 * 16.
    const int span = -static_cast<int>(std::round(std::min(fraction, 1.0) * 360 * 16));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(box, 90 * 16, span);
}

} // namespace

// ---- TakeRing --------------------------------------------------------------

TakeRing::TakeRing(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , overhang_(new ui::Overhang(this, ui::GlowPictures::reach(arcGlowBlur))) {
    setAntialiasing(true);
    timer_.setInterval(16); // at most 60 frames a second, only while pending
    connect(&timer_, &QTimer::timeout, this, [this] {
        update();
        emit frameChanged();
    });
    connect(this, &TakeRing::lookChanged, this, [this] {
        // The timer is settled before frameChanged goes out, because ticking is announced by that
        // signal and would otherwise be read too early.
        refresh();
        update();
        emit frameChanged();
    });
}

void TakeRing::setClient(engine::EngineClient* client) {
    if (client_ != client) {
        client_ = client;
        emit lookChanged();
    }
}

void TakeRing::setPending(bool pending) {
    if (pending_ != pending) {
        pending_ = pending;
        emit lookChanged();
    }
}

void TakeRing::setActive(bool active) {
    if (active_ != active) {
        active_ = active;
        emit lookChanged();
    }
}

void TakeRing::refresh() {
    if (pending_ && isVisible()) {
        timer_.start();
    } else {
        timer_.stop();
    }
}

namespace {

ToggleFace faceOf(const engine::EngineClient* client, bool pending) {
    // Without a client the face is that of a stopped clock at beat 0, so callers need no null
    // check of their own.
    if (client == nullptr) {
        return toggleFace(pending, false, 0);
    }
    return toggleFace(pending, client->clock().running, client->clock().beats(client->now()));
}

} // namespace

int TakeRing::beatsLeft() const {
    // Gives 0 in the same case in which paint() shows the play symbol instead of a number.
    if (client_ == nullptr || !client_->clock().running) {
        return 0;
    }
    return faceOf(client_, pending_).left;
}

double TakeRing::arc() const {
    return faceOf(client_, pending_).arc;
}

double TakeRing::pulse() const {
    return faceOf(client_, pending_).pulse;
}

QSGNode* TakeRing::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    return overhang_->passOn(old);
}

void TakeRing::paint(QPainter* p) {
    const double s = std::min(width(), height());
    // The box is drawn in by 1 because half of the 2 wide pen falls outside it. In an item of 30
    // by 20, s is 20 and the box starts at 6, 1 and is 18 wide.
    const QRectF box((width() - s) / 2 + 1, (height() - s) / 2 + 1, s - 2, s - 2);
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(ui::whiteOpacity(0.14), 2));
    p->setBrush(Qt::NoBrush);
    p->drawEllipse(box);
    if (!pending_) {
        // The symbol follows the ring's size but stays legible on small ones: 8.4 at a size of 20,
        // while 14 would give 5.88 and gets 6.5.
        const double g = std::max(0.42 * s, 6.5);
        LaneGlyphs::table().draw(
            *p, active_ ? QStringLiteral("stop.fill") : QStringLiteral("play.fill"),
            QRectF(box.center().x() - g / 2, box.center().y() - g / 2, g, g),
            active_ ? ui::Theme::pink() : ui::whiteOpacity(0.8));
        return;
    }
    const ToggleFace face = faceOf(client_, pending_);
    ringArc(*p, glows_, box, face.arc, ui::Theme::cyan(), 0.9);
    ui::FontRequest req;
    req.textFace = false;
    req.fixedDigits = true;
    req.size = std::max(0.5 * s, 7.5);
    req.weight = ui::FontWeight::bold;
    p->setFont(ui::themeFont(req));
    p->setPen(Qt::white);
    const bool running = client_ != nullptr && client_->clock().running;
    p->drawText(box, Qt::AlignCenter,
                running ? QString::number(face.left) : QStringLiteral("\u25B6"));
}

// ---- RemoveTakeRing ----------------------------------------------------------

RemoveTakeRing::RemoveTakeRing(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , overhang_(new ui::Overhang(this, ui::GlowPictures::reach(arcGlowBlur))) {
    setAntialiasing(true);
    // Qt Quick items take neither mouse buttons nor hover by default; without these two calls the
    // handlers below would not run.
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Checked on the tick as well, so that the timer also stops once the button is hidden
        // during a hold or a hint.
        refresh();
        update();
        emit frameChanged();
    });
    connect(this, &RemoveTakeRing::lookChanged, this, [this] {
        refresh();
        update();
        emit frameChanged();
    });
}

void RemoveTakeRing::setClient(engine::EngineClient* client) {
    if (client_ != client) {
        client_ = client;
        emit lookChanged();
    }
}

void RemoveTakeRing::setPending(bool pending) {
    if (pending_ != pending) {
        pending_ = pending;
        emit lookChanged();
    }
}

QVariant RemoveTakeRing::debugHold() const {
    return debugHold_ ? QVariant(*debugHold_) : QVariant();
}

void RemoveTakeRing::setDebugHold(const QVariant& hold) {
    // Null and undefined clear the value, which is different from a hold of 0.
    std::optional<double> next;
    if (hold.isValid() && !hold.isNull()) {
        next = hold.toDouble();
    }
    if (debugHold_ != next) {
        debugHold_ = next;
        emit lookChanged();
    }
}

double RemoveTakeRing::now() const {
    // pressStart_ and hintUntil_ are times on this scale. The fallback lets holds and hints work
    // without a client.
    return client_ != nullptr ? client_->now() : engine::secondsSinceReferenceDate();
}

double RemoveTakeRing::progress() const {
    return removeProgress(pending_, debugHold_, pressStart_, now());
}

QString RemoveTakeRing::label() const {
    const double x = progress();
    // After a short press the progress is back at 0 and the hint alone brings up "HOLD". During a
    // hold the progress is above 0 and gives "REMOVE". A pending removal replaces both words.
    const bool hint = hintUntil_ && now() < *hintUntil_;
    if (!hint && x <= 0) {
        return {};
    }
    if (pending_) {
        return QStringLiteral("OUT ON THE BAR");
    }
    return x > 0 ? QStringLiteral("REMOVE") : QStringLiteral("HOLD");
}

QColor RemoveTakeRing::labelColor() const {
    return progress() > 0 ? ui::Theme::pink() : ui::Theme::cyan();
}

void RemoveTakeRing::refresh() {
    const bool run = isVisible() && (pressStart_ || debugHold_ || hintUntil_);
    // A running timer is left alone, since start() would begin its interval again and put off the
    // next tick.
    if (run && !timer_.isActive()) {
        timer_.start();
    } else if (!run && timer_.isActive()) {
        timer_.stop();
    }
}

bool RemoveTakeRing::contains(const QPointF& point) const {
    return ui::hitShapeContains(ui::HitForm::Circle, size(), 0, point);
}

void RemoveTakeRing::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // The start time also serves as the press's identity. The callback below keeps a copy and does
    // nothing if the button was released, ungrabbed or pressed anew: after presses at 10.0 and
    // 10.2, the first callback finds 10.2 and leaves the second press its full hold.
    const double start = now();
    pressStart_ = start;
    fired_ = false;
    hintUntil_.reset();
    const auto fire = [this, start] {
        if (pressStart_ == start && !fired_) {
            fired_ = true;
            emit removeRequested();
        }
        // pressStart_ stays set after firing, so the hold still counts as pressed until the
        // release.
        emit frameChanged();
    };
    if (client_ != nullptr) {
        client_->timeBase().schedule(removeHoldSeconds, *this, fire);
    } else {
        QTimer::singleShot(static_cast<int>(removeHoldSeconds * 1000), this, fire);
    }
    emit lookChanged();
}

void RemoveTakeRing::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A press that already removed the take gets no hint.
    if (!fired_) {
        hintUntil_ = now() + removeHintSeconds;
        const auto clear = [this] {
            // label() compares the time with hintUntil_, but refresh() only looks whether it is
            // set; emptying it is what lets the timer stop.
            hintUntil_.reset();
            emit lookChanged();
        };
        if (client_ != nullptr) {
            client_->timeBase().schedule(1.25, *this, clear);
        } else {
            QTimer::singleShot(1250, this, clear);
        }
    }
    // This also cancels the hold, as the scheduled callback no longer finds its start time.
    pressStart_.reset();
    emit lookChanged();
}

void RemoveTakeRing::mouseUngrabEvent() {
    // After an ordinary release the start is already empty and nothing happens. A press taken away
    // passes here instead, and no hint is set.
    if (pressStart_) {
        pressStart_.reset();
        emit lookChanged();
    }
}

void RemoveTakeRing::hoverEnterEvent(QHoverEvent* event) {
    hovered_ = true;
    setCursor(Qt::PointingHandCursor);
    emit lookChanged();
    event->accept();
}

void RemoveTakeRing::hoverLeaveEvent(QHoverEvent* event) {
    hovered_ = false;
    unsetCursor();
    emit lookChanged();
    event->accept();
}

QSGNode* RemoveTakeRing::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    return overhang_->passOn(old);
}

void RemoveTakeRing::paint(QPainter* p) {
    const double s = std::min(width(), height());
    const QRectF box((width() - s) / 2, (height() - s) / 2, s, s);
    // Read once, so that the arc and the cross's colour agree within a picture.
    const double x = progress();
    p->setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, box.top(), 0, box.bottom());
    fill.setColorAt(0, ui::withAlpha(ui::Theme::glassTop(), 0.8));
    fill.setColorAt(1, ui::withAlpha(ui::Theme::glassBottom(), 0.9));
    p->setPen(Qt::NoPen);
    p->setBrush(fill);
    p->drawEllipse(box);
    p->setPen(QPen(ui::whiteOpacity(hovered_ ? 0.35 : 0.16), 0.8));
    p->setBrush(Qt::NoBrush);
    // Drawn in by half the pen's width, which keeps the rim inside the filled circle.
    p->drawEllipse(box.adjusted(0.4, 0.4, -0.4, -0.4));
    ringArc(*p, glows_, box.adjusted(1, 1, -1, -1), x, ui::Theme::pink(), 0.8);
    const double g = 0.4 * s;
    LaneGlyphs::table().draw(*p, QStringLiteral("xmark"),
                             QRectF(box.center().x() - g / 2, box.center().y() - g / 2, g, g),
                             x > 0 ? ui::Theme::pink() : ui::whiteOpacity(hovered_ ? 0.85 : 0.45),
                             1.3);
}

// ---- LevelMeter ----------------------------------------------------------------

LevelMeter::LevelMeter(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    timer_.setInterval(33);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (levelPixels() != shown_) {
            update();
        }
    });
    connect(this, &QQuickItem::visibleChanged, this, &LevelMeter::refreshTicking);
    connect(this, &LevelMeter::lookChanged, this, [this] { update(); });
    refreshTicking();
}

void LevelMeter::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    // Joining or leaving a window need not change the item's own visibility, so it is caught here
    // too.
    if (change == ItemSceneChange) {
        refreshTicking();
    }
}

void LevelMeter::refreshTicking() {
    if (isVisible() && window() != nullptr) {
        timer_.start();
    } else {
        timer_.stop();
    }
}

QPoint LevelMeter::levelPixels() const {
    if (recorder_ == nullptr) {
        return {0, 0};
    }
    const double t = client_ != nullptr ? client_->now() : engine::secondsSinceReferenceDate();
    const LiveRec::Level level = recorder_->live().levelAt(t);
    const double g = meterFraction(level.value);
    const double k = meterFraction(level.hold);
    // Lengths are counted in device pixels, so on a dense screen half a point is a visible step. A
    // meter 60 long at ratio 2 has 120 pixels, and a fraction of 0.5 gives 60.
    const double length = (horizontal_ ? width() : height()) *
                          (window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0);
    return {static_cast<int>(std::lround(g * length)),
            k > 0.01 ? static_cast<int>(std::lround(k * length)) : 0};
}

void LevelMeter::setClient(engine::EngineClient* client) {
    if (client_ != client) {
        client_ = client;
        emit lookChanged();
    }
}

void LevelMeter::setRecorder(Recorder* recorder) {
    if (recorder_ != recorder) {
        recorder_ = recorder;
        emit lookChanged();
    }
}

void LevelMeter::setHorizontal(bool horizontal) {
    if (horizontal_ != horizontal) {
        horizontal_ = horizontal;
        emit lookChanged();
    }
}

void LevelMeter::setWell(const QColor& well) {
    if (well_ != well) {
        well_ = well;
        emit lookChanged();
    }
}

void LevelMeter::paint(QPainter* p) {
    const double w = width();
    const double h = height();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(well_);
    p->drawRoundedRect(QRectF(0, 0, w, h), 1.5, 1.5);
    // Stored before the early return, so that a meter without a recorder compares equal on the
    // next tick and rests. The first value of -1, -1 matches no real length.
    shown_ = levelPixels();
    if (recorder_ == nullptr) {
        return;
    }
    const double t = client_ != nullptr ? client_->now() : engine::secondsSinceReferenceDate();
    const LiveRec::Level level = recorder_->live().levelAt(t);
    const double g = meterFraction(level.value);
    const double k = meterFraction(level.hold);
    if (horizontal_) {
        if (g > 0) {
            // The gradient runs over the whole meter, not just the bar, so a colour keeps its
            // place as the bar grows.
            fillMeterGradient(*p, QRectF(0, 0, w * g, h), QPointF(0, 0), QPointF(w, 0));
        }
        if (k > 0.01) {
            p->fillRect(QRectF(w * k - 1, 0, 1.5, h), ui::whiteOpacity(0.8));
        }
    } else {
        if (g > 0) {
            // Y grows downward, so the bar hangs from its top edge: with h 60 and g 0.25 it starts
            // at 45 and is 15 tall. The gradient runs from the bottom up.
            fillMeterGradient(*p, QRectF(0, h * (1 - g), w, h * g), QPointF(0, h), QPointF(0, 0));
        }
        if (k > 0.01) {
            p->fillRect(QRectF(0, h * (1 - k), w, 1.2), ui::whiteOpacity(0.8));
        }
    }
}

} // namespace lanes
