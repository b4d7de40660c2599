/*
 * Maps the export state to the EXPORT button's ring, tooltip, click rule and running time, keeping
 * nothing between calls.
 */
#include "play/model/ExportFace.h"

#include "engine/model/TimeFormat.h"

namespace play {

using State = engine::ExportUI::State;

ExportRing exportRing(State state, bool open) {
    switch (state) {
    case State::Rendering:
        return {0x4FE3FF, 0.6};
    case State::Failed:
        return {0xFF5FB2, 0.7};
    // Idle and Done share the look below the switch, where an open menu brightens the ring. With
    // no default label, a compiler can warn when a new state is left out.
    case State::Idle:
    case State::Done:
        break;
    }
    return {0x4FE3FF, open ? 0.6 : 0.16};
}

QString exportTooltip(const engine::ExportUI& exportState) {
    if (exportState.state == State::Failed) {
        // A missing error and an empty one both read "unknown".
        const QString error = exportState.error.value_or(QString());
        return QStringLiteral("Export failed: ") +
               (error.isEmpty() ? QStringLiteral("unknown") : error) +
               QStringLiteral(": click to try again");
    }
    return QStringLiteral("Export: the mix, or the mix + one WAV per lane (stems). The loop is "
                          "not rendered.");
}

bool exportTakesClick(State state) {
    return state != State::Rendering;
}

QString renderingText(const engine::ExportUI& exportState, double t) {
    // Started at 10 s, t = 75 gives 65 s, shown as 1:05; without a start time it counts as 0.
    const double elapsed = exportState.startedAt ? t - *exportState.startedAt : 0;
    return QStringLiteral("RENDERING  ") + engine::formatMinutesSeconds(elapsed);
}

} // namespace play
