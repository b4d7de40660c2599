/*
 * Maps fader positions to gain and back, counts presses, and turns one press on the fader into a
 * series of gain steps. A gesture keeps its own position between events and converts it with the
 * taper, reading the current gain through a callback to decide whether a step is worth sending.
 * After a release end() must run, or the next press continues the old one.
 */
#include "lanes/model/FaderTaper.h"

#include "engine/wire/DecimalText.h"
#include "lanes/model/LogFile.h"
#include "platform/Folders.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace lanes {

double faderDb(double position) {
    const double p = std::clamp(std::isfinite(position) ? position : 0.0, 0.0, 1.0);
    // Position 0.5 gives an amplitude of about 0.109, doubled to 0.218, which is about -13.2 dB.
    // The doubling puts the right end near +6 dB.
    const double a = std::pow(faderFloor + p * (1 - faderFloor), 4);
    return std::clamp(20 * std::log10(std::max(2 * a, 1e-9)), -60.0, 6.0);
}

double faderPosition(double db) {
    // The inverse of faderDb. Below -60 dB, and for NaN, the amplitude is the one at the left end,
    // so the knob rests at 0.
    const double a = db >= -60 ? std::pow(10.0, std::min(db, 6.0) / 20) * 0.5 : 0.0005;
    const double p = (std::pow(a, 0.25) - faderFloor) / (1 - faderFloor);
    return std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0;
}

double faderZeroPosition() {
    return faderPosition(0);
}

double faderKnobX(double width, double position, double radius) {
    // Under 14 pixels the bounds below would cross, and std::clamp requires the low one not to
    // exceed the high one.
    if (width - 7 < 7) {
        return width - 7;
    }
    return std::clamp(std::max(width * position, 1.4 * radius), 7.0, width - 7);
}

int ClickCount::press(quint64 atMs, const QPointF& at, bool secondOfDouble, int intervalMs,
                      double distance) {
    // Checking that time has not run backwards keeps the unsigned subtraction from wrapping to a
    // huge value.
    const bool follows = lastAt_ && count_ >= 2 && atMs >= *lastAt_ &&
                         atMs - *lastAt_ <= static_cast<quint64>(std::max(intervalMs, 0)) &&
                         std::abs(at.x() - lastPos_.x()) <= distance &&
                         std::abs(at.y() - lastPos_.y()) <= distance;
    if (secondOfDouble) {
        count_ = std::max(count_ + 1, 2);
    } else {
        count_ = follows ? count_ + 1 : 1;
    }
    lastAt_ = atMs;
    lastPos_ = at;
    return count_;
}

void FaderGesture::move(double startX, double x, double width, FaderMods mods,
                        const std::function<double()>& gain,
                        const std::function<double()>& defaultDb, const Emit& out) {
    const auto scaled = [width](double d) { return width >= 1 ? d / width : d; };
    if (!dragStart_) {
        if (mods.reset) {
            // -1 marks a press spent on a reset: pressed() stays true, but later moves are ignored
            // until end().
            dragStart_ = -1;
            out({FaderStep::Kind::reset, gain(), defaultDb(), QStringLiteral("reset"), false,
                 true});
            return;
        }
        // A shift press starts from the current gain, so the knob does not jump to the pointer.
        const double p0 = mods.shift ? faderPosition(gain()) : std::clamp(scaled(startX), 0.0, 1.0);
        dragStart_ = p0;
        lastX_ = startX;
        if (!mods.shift) {
            const double db = faderDb(p0);
            const double old = gain();
            // The jump is always logged; sent only when it changes the gain.
            out({FaderStep::Kind::change, old, db, QStringLiteral("jump"), false,
                 std::abs(db - old) >= 0.05});
        }
    }
    if (!dragStart_ || *dragStart_ < 0) {
        return;
    }
    const double dx = x - lastX_;
    lastX_ = x;
    if (dx == 0) {
        return;
    }
    const double k = mods.shift ? 0.15 : 1.0;
    const double p = std::clamp(*dragStart_ + k * scaled(dx), 0.0, 1.0);
    // The position advances even when no step goes out, so small moves add up until they reach
    // 0.05 dB. Working by increments also lets Shift change mid-drag without a jump: 20 pixels on
    // a 200 pixel pill move 0.1, or 0.015 with Shift.
    dragStart_ = p;
    const double db = faderDb(p);
    const double old = gain();
    if (std::abs(db - old) >= 0.05) {
        out({FaderStep::Kind::change, old, db,
             mods.shift ? QStringLiteral("drag fine") : QStringLiteral("drag"), mods.shift, true});
    }
}

QString faderLogLine(const QString& stamp, const QString& role, const FaderStep& step) {
    return stamp + u' ' + role + u' ' + step.word + u' ' + engine::wire::twoDecimals(step.oldDb) +
           QStringLiteral(" -> ") + engine::wire::twoDecimals(step.newDb) + QStringLiteral(" dB") +
           (step.fine ? QStringLiteral(" (fine)") : QString());
}

bool faderLogOn() {
    static const bool on = platform::testHooksSwitch();
    return on;
}

QString faderLogPath() {
    return platform::logsFolder() + QStringLiteral("/fader.log");
}

void appendFaderLog(const QString& line) {
    appendLogLine(faderLogPath(), line);
}

} // namespace lanes
