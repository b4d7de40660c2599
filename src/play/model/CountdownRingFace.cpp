/*
 * Turns the clock's countdown and the transport state into plain values for drawing the ring and
 * its tooltip. A running clock gives a moving arc with a numeral; a stopped one gives a full arc
 * with a glyph and no head.
 */
#include "play/model/CountdownRingFace.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace play {

QString ringNumeral(double beatsLeft) {
    // 2.3 beats left reads "3" and 0 reads "1". Non-finite input is replaced before the cast,
    // because converting NaN to int is undefined.
    const double up = std::isfinite(beatsLeft) ? std::ceil(beatsLeft) : 1.0;
    return QString::number(static_cast<int>(std::clamp(up, 1.0, 4.0)));
}

RingFace ringFace(const engine::LiveClock::Countdown& countdown, bool clockRunning,
                  const QString& transport) {
    RingFace face;
    const double progress = std::isfinite(countdown.progress) ? countdown.progress : 1.0;
    face.fraction = clockRunning ? std::clamp(progress, 0.0, 1.0) : 1.0;
    // The tail covers at most 0.22 of the circle: at 0.5 it starts at 0.28, and at 0.1 it is cut
    // off at 0.
    face.tailFrom = std::max(face.fraction - 0.22, 0.0);
    face.headVisible = clockRunning && face.fraction > 0.01 && face.fraction < 0.999;
    face.headDegrees = face.fraction * 360.0;
    if (clockRunning) {
        face.numeral = ringNumeral(countdown.left);
    } else {
        face.glyph = transport == QLatin1String("paused") ? QStringLiteral("pause.fill")
                                                          : QStringLiteral("play.fill");
    }
    return face;
}

QString ringTooltip(bool clockRunning, const QString& transport) {
    if (clockRunning) {
        return QStringLiteral("lands on the next bar");
    }
    if (transport == QLatin1String("paused")) {
        return QStringLiteral("paused · lands on the bar after you resume");
    }
    return QStringLiteral("starts the song");
}

} // namespace play
