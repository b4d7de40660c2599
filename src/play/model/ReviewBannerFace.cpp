/*
 * Turns one snapshot of listening-back state into the texts and numbers the banner draws. It keeps
 * no state and reads no clock: the caller passes the time in, so equal inputs give equal faces.
 * The bar range is settled first, because the status line and the counter are built from it; the
 * ring and its text are filled in only during a return.
 */
#include "play/model/ReviewBannerFace.h"

#include <algorithm>
#include <cmath>

namespace play {

ReviewBannerFace reviewBannerFace(const ReviewBannerInputs& in) {
    ReviewBannerFace face;
    const bool paused = in.transport == QLatin1String("paused") && !in.atFrontier;
    // An unfinished song with frontier 7 (from 0) gives 8 bars; a finished one is capped at
    // songBars.
    const qint64 last =
        in.songComplete ? std::max<qint64>(1, std::min(in.frontier, in.songBars)) : in.frontier + 1;
    const double position = std::isfinite(in.barPosition) ? in.barPosition : 0.0;
    // floor(position) + 1, held within 1..F without overflowing on huge positions.
    const double heard = std::clamp(std::floor(position) + 1, 1.0, static_cast<double>(last));
    face.lastBar = last;
    // Clamps again as an integer, since a very large last may have rounded up when it became a
    // double.
    face.heardBar = std::clamp(static_cast<qint64>(heard), qint64(1), last);
    face.returning = in.returning.has_value();
    face.label = paused ? QStringLiteral("LISTENING · PAUSED") : QStringLiteral("LISTENING");
    const QString f = QString::number(face.lastBar);
    const QString s = QString::number(face.heardBar);
    if (in.songComplete) {
        face.status =
            QStringLiteral("to the finished song · ↩ to the end · CLEAR to start a new one");
        face.barCounter = QStringLiteral("BAR ") + s + QStringLiteral(" / ") + f;
    } else if (in.atFrontier) {
        face.status = QStringLiteral("bar ") + f + QStringLiteral(" of ") + f +
                      QStringLiteral(" · you\u2019ve reached the end · press a key to branch · "
                                     "↩ back to composing");
    } else {
        face.status = QStringLiteral("bar ") + s + QStringLiteral(" of ") + f +
                      QStringLiteral(" · press a key to branch from here · ↩ back to the end");
    }
    // Swings between 0.1 and 1.0 about every two seconds; steady when paused.
    face.pulse = paused ? 0.45 : 0.55 + 0.45 * std::sin(3.2 * in.t);
    if (in.returning) {
        const double start = *in.returning;
        const double due = in.returnDue.value_or(start + 1.0);
        // Start 10, due 12 and t 10.5 give 0.25. The 0.05 floor keeps a due time at or before the
        // start from dividing by zero or less.
        const double fraction = (in.t - start) / std::max(due - start, 0.05);
        face.returnFraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 1.0;
        face.returningText =
            in.songComplete
                ? QStringLiteral("returning to the end on the next bar")
                : QStringLiteral("returning to bar %1 on the next bar").arg(in.returnLabel);
    }
    face.liveTag = in.liveNoteAt.has_value() && in.t - *in.liveNoteAt < 2.0;
    face.buttonTitle =
        in.songComplete ? QStringLiteral("↩  TO THE END") : QStringLiteral("↩  BACK TO THE END");
    return face;
}

QString reviewBannerButtonHelp() {
    return QStringLiteral(
        "Return (↩): back to where you left off; composing resumes on the next bar");
}

} // namespace play
