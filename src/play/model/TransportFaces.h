#pragma once

#include "engine/wire/SongCoreRecords.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// What each key of the transport bar shows and does, decided from the
// client's state: symbols, colours, tooltips, dimming and the play key's
// action; the next section for the jump key; the loop readout.
namespace play {

// Colours the transport keys light in, as 24-bit sRGB values.
namespace keyColors {
inline constexpr quint32 cyan = 0x4FE3FF;
inline constexpr quint32 aqua = 0x6FF7D8;
inline constexpr quint32 violet = 0x8B6CFF;
} // namespace keyColors

// One round key of the bar.
struct TransportKeyFace {
    QString symbol;
    bool lit = false;
    quint32 litColor = keyColors::cyan;
    bool big = false;
    QString help;
    bool dimmed = false;

    bool operator==(const TransportKeyFace&) const = default;
};

// What a click on the play key does.
enum class PlayKeyAction { PlayPause, Stop, ExitReview };

struct PlayKeyFace {
    TransportKeyFace face;
    PlayKeyAction action = PlayKeyAction::PlayPause;
};

// The state the keys are drawn from.
struct TransportState {
    QString transport = QStringLiteral("stopped");
    bool songComplete = false;
    bool engineHasTransport = false;
    // Listening back works (the engine's review block or the imitation).
    bool reviewAvailable = false;
    // Listening back now, and at its frontier.
    bool reviewActive = false;
    bool atFrontier = false;
    qint64 bar = 0;
    QList<engine::PlanSection> plan;
    // From section navigation: the next section start, and the help texts.
    std::optional<qint64> nextSectionStart;
    QString backHelp;
    QString forwardHelp;
};

// The first plan section (in stored order) that starts after the current
// bar; none without engineHasTransport or while listening back.
std::optional<engine::PlanSection> nextSection(const TransportState& state);

// "Jump to Chorus (bar 17), lands on the next bar", or "No section ahead".
QString jumpHelp(const std::optional<engine::PlanSection>& section);

TransportKeyFace backKeyFace(const TransportState& state);
TransportKeyFace undoKeyFace(const TransportState& state);
PlayKeyFace playKeyFace(const TransportState& state);
TransportKeyFace jumpKeyFace(const TransportState& state);
TransportKeyFace forwardKeyFace(const TransportState& state);

// The loop key's tooltip.
QString loopHelp();
// The loop readout's value: "OFF", or the length followed by " BAR".
QString loopValueText(std::optional<qint64> bars);

} // namespace play
