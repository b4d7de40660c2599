/*
 * Maps a TransportState to what the transport keys display, through pure functions that can be
 * called in any order. Nothing here performs an action: playKeyFace returns the action next to the
 * face, so the tooltip and the click are decided in the same branch. The jump key takes its target
 * from the plan through nextSection, while the back and forward keys use help texts already
 * prepared in the state.
 */
#include "play/model/TransportFaces.h"

#include "play/model/ShortcutNames.h"

namespace play {

std::optional<engine::PlanSection> nextSection(const TransportState& state) {
    if (!state.engineHasTransport || state.reviewActive) {
        return std::nullopt;
    }
    for (const engine::PlanSection& section : state.plan) {
        // Strictly later, so at bar 16 a section starting at 16 is passed over. The search stops
        // at the first match, which is the nearest one only if the plan is sorted by start.
        if (section.start > state.bar) {
            return section;
        }
    }
    return std::nullopt;
}

QString jumpHelp(const std::optional<engine::PlanSection>& section) {
    if (!section) {
        return QStringLiteral("No section ahead");
    }
    // Starts count from 0, the text from 1.
    return QStringLiteral("Jump to %1 (bar %2), lands on the next bar")
        .arg(section->name)
        .arg(section->start + 1);
}

TransportKeyFace backKeyFace(const TransportState& state) {
    return {QStringLiteral("backward.fill"), false, keyColors::cyan, false, state.backHelp,
            !state.reviewAvailable};
}

// The tooltip and the dimming follow the same flag, so a dimmed key also says why it is off.
TransportKeyFace undoKeyFace(const TransportState& state) {
    return {QStringLiteral("arrowtriangle.backward.fill"),
            false,
            keyColors::cyan,
            false,
            state.reviewActive ? QStringLiteral("Undo is off while you listen")
                               : QStringLiteral("Undo (%1): step back").arg(shortcuts::backspace()),
            state.reviewActive};
}

PlayKeyFace playKeyFace(const TransportState& state) {
    // Shared by the play key's states: it is big and not dimmed in any of them.
    const auto face = [](const char* symbol, bool lit, quint32 color, const QString& help) {
        return TransportKeyFace{QString::fromLatin1(symbol), lit, color, true, help, false};
    };
    // Tested before the transport string, so a finished song offers a replay or a restart whatever
    // the transport says. Without listening back, the key's action is Stop instead of PlayPause.
    if (state.songComplete && !state.reviewActive) {
        if (state.reviewAvailable) {
            return {face("play.fill", true, keyColors::aqua,
                         QStringLiteral("Song complete: listen from the top (space). CLEAR "
                                        "starts a new song")),
                    PlayKeyAction::PlayPause};
        }
        return {face("arrow.counterclockwise", true, keyColors::aqua,
                     QStringLiteral("Song complete: start again (the next key press begins a "
                                    "new song)")),
                PlayKeyAction::Stop};
    }
    // Must come before the playing and paused checks: at the frontier a click leaves the review,
    // even while the transport is running.
    if (state.reviewActive && state.atFrontier) {
        return {face("play.fill", true, keyColors::cyan,
                     QStringLiteral("At the end of what you’ve made: ▶ or ↩ composes on from "
                                    "here")),
                PlayKeyAction::ExitReview};
    }
    if (state.transport == QLatin1String("playing")) {
        return {face("pause.fill", true, keyColors::cyan,
                     QStringLiteral("Playing: click or space to pause (keeps the bar)")),
                PlayKeyAction::PlayPause};
    }
    if (state.transport == QLatin1String("paused")) {
        return {face("play.fill", true, keyColors::violet,
                     QStringLiteral("Paused: click or space to resume from this bar")),
                PlayKeyAction::PlayPause};
    }
    // Reached for "stopped" and for any string not matched above; the only unlit play face.
    return {face("play.fill", false, keyColors::cyan, QStringLiteral("Start (space)")),
            PlayKeyAction::PlayPause};
}

TransportKeyFace jumpKeyFace(const TransportState& state) {
    const std::optional<engine::PlanSection> next = nextSection(state);
    // Help and dimming come from one lookup, so "No section ahead" appears exactly when the key is
    // dimmed.
    return {QStringLiteral("arrowtriangle.forward.fill"),
            false,
            keyColors::cyan,
            false,
            jumpHelp(next),
            !next.has_value()};
}

TransportKeyFace forwardKeyFace(const TransportState& state) {
    // Stays usable throughout a review, even with no next section start.
    return {QStringLiteral("forward.fill"),
            state.reviewActive,
            keyColors::cyan,
            false,
            state.forwardHelp,
            !state.reviewActive && !state.nextSectionStart.has_value()};
}

QString loopHelp() {
    return QStringLiteral("Loop (L): off → 2 → 4 → 8 bars → off. Loops from the current step's "
                          "bar; keys still land inside the loop. Shift-drag on the map sets any "
                          "region.");
}

// No value means the loop is off; a value is printed as it is, so 4 gives "4 BAR".
QString loopValueText(std::optional<qint64> bars) {
    if (!bars) {
        return QStringLiteral("OFF");
    }
    return QStringLiteral("%1 BAR").arg(*bars);
}

} // namespace play
