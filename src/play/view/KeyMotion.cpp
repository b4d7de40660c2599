/*
 * Turns presses, hover and the armed and lit states of a key into a scale, a flash and a glow
 * level for its view. Setters and timers change the inputs, then call tick() to compute the values
 * at once and updateTimeline() to choose what drives the next ones. The frame ticker serves
 * running animations; the slow breath timer serves the glow at rest with motion off.
 */
#include "play/view/KeyMotion.h"

#include "play/model/KeyGlowLevel.h"

#include <QQuickItem>
#include <cmath>

namespace play {

namespace {

constexpr double pressedScale = 0.94;
constexpr double hoverScale = 1.012;
// The breath's pace while the surface rests: ten steps a second.
constexpr int breathFrameMs = 100;

} // namespace

KeyMotion::KeyMotion(QObject* parent)
    : QObject(parent)
    , ticker_([this] { tick(); }) {
    elapsed_.start();
    press_ = Spring{0, 0, 0, 0, 0.1, 0.7};
    breath_.setInterval(breathFrameMs);
    connect(&breath_, &QTimer::timeout, this, &KeyMotion::tick);
    tick();
}

void KeyMotion::setClient(engine::EngineClient* client) {
    if (client_ != client) {
        disconnect(clockRuns_);
        client_ = client;
        if (client_) {
            clockRuns_ = connect(client_, &engine::EngineClient::runningChanged, this,
                                 &KeyMotion::updateTimeline);
        }
        emit clientChanged();
        tick();
        updateTimeline();
    }
}

void KeyMotion::setHit(int hit) {
    if (hitSeen_ && hit == hit_) {
        return;
    }
    // The first value only sets the baseline, so a key created with a count of 5 does not flash;
    // the change to 6 does.
    const bool first = !hitSeen_;
    hitSeen_ = true;
    hit_ = hit;
    emit hitChanged();
    if (!first) {
        startFlash();
    }
}

void KeyMotion::setHovered(bool hovered) {
    if (hovered_ == hovered) {
        return;
    }
    hovered_ = hovered;
    emit hoveredChanged();
    const double t = seconds();
    // The ease starts from the present value, so a pointer leaving halfway through turns the hover
    // round without a jump.
    hover_ = EaseOut{hover_.value(t), hovered ? 1.0 : 0.0, t, 0.15};
    tick();
    updateTimeline();
}

void KeyMotion::setArmed(bool armed) {
    if (armed_ != armed) {
        armed_ = armed;
        emit armedChanged();
        tick();
        updateTimeline();
    }
}

void KeyMotion::setLit(bool lit) {
    if (lit_ != lit) {
        lit_ = lit;
        emit litChanged();
        tick();
        updateTimeline();
    }
}

void KeyMotion::setMotion(bool motion) {
    if (motion_ != motion) {
        motion_ = motion;
        emit motionChanged();
        tick();
        updateTimeline();
    }
}

// A press: squeeze at once with a quick spring, wash the key in its colour
// at full strength, fade the wash from the next turn, and let go 0.11 s
// later. A press during a running sequence starts another; the earlier
// release still comes at its time.
void KeyMotion::startFlash() {
    ++flashes_;
    const double t = seconds();
    press_ = press_.retarget(t, 1, 0.1, 0.7);
    pressed_ = true;
    fade_ = EaseOut{1, 0, t, 0.3};
    fadePending_ = true;
    // Having this object as context drops the call if the key is destroyed first. The fade's start
    // time is taken again here, so a slow turn does not eat into its 0.3 s.
    QTimer::singleShot(0, this, [this] {
        fadePending_ = false;
        fade_ = EaseOut{1, 0, seconds(), 0.3};
        tick();
        updateTimeline();
    });
    QTimer::singleShot(110, this, &KeyMotion::release);
    tick();
    updateTimeline();
}

void KeyMotion::release() {
    const double t = seconds();
    press_ = press_.retarget(t, 0, 0.32, 0.5);
    pressed_ = false;
    tick();
    updateTimeline();
}

QQuickWindow* KeyMotion::window() const {
    // This object has no window of its own, so the nearest item among its ancestors supplies one.
    // The result is null until that item is in a scene, which is why it is looked up at each
    // start.
    for (QObject* object = parent(); object != nullptr; object = object->parent()) {
        if (auto* item = qobject_cast<QQuickItem*>(object)) {
            return item->window();
        }
    }
    return nullptr;
}

bool KeyMotion::moving(double t) const {
    // Answers to the user count whether or not motion is on; only the glow below depends on it.
    const bool answering = !press_.settled(t) || !hover_.done(t) || fadePending_ || !fade_.done(t);
    return answering || (motion_ && keyGlowAnimates(armed_, lit_) && client_);
}

bool KeyMotion::breathing() const {
    return !motion_ && keyGlowAnimates(armed_, lit_) && client_ && !client_->clock().running;
}

void KeyMotion::tick() {
    const double t = seconds();
    const double squeeze = press_.value(t);
    const double h = hover_.value(t);
    const double rest = 1 + (hoverScale - 1) * h;
    // The squeeze blends from the hover scale to the pressed one, so a full press ends at 0.94
    // hovered or not. Hovered and half pressed gives 1.012 - 0.036 = 0.976.
    scale_ = rest + (pressedScale - rest) * squeeze;
    flash_ = fadePending_ ? 1.0 : std::clamp(fade_.value(t), 0.0, 1.0);
    if (client_) {
        const double now = client_->now();
        const engine::LiveClock& clock = client_->clock();
        glowLevel_ = keyGlowLevel(armed_, lit_, h, clock.running, clock.beats(now), now);
    } else {
        glowLevel_ = keyGlowLevel(armed_, lit_, h, false, 0, 0);
    }
    emit frame();
    // The ticker stops itself once everything has settled, after frame() has delivered the final
    // values. Starting it again is left to updateTimeline(), so whatever sets off an animation
    // must call that too.
    if (ticker_.isActive() && !moving(t)) {
        ticker_.stop();
        emit tickingChanged();
    }
}

void KeyMotion::updateTimeline() {
    if (breathing() != breath_.isActive()) {
        if (breathing()) {
            breath_.start();
        } else {
            breath_.stop();
        }
    }
    const bool run = moving(seconds());
    if (run != ticker_.isActive()) {
        if (run) {
            ticker_.setWindow(window());
            ticker_.start();
        } else {
            ticker_.stop();
        }
        emit tickingChanged();
    }
}

} // namespace play
