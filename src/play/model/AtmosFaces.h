#pragma once

#include "engine/wire/AtmosWire.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// What the ATMOS pill, its branch card, the lane caption and the bars badge
// show, from the texture record and the request state.
namespace play {

// The pill's state: the texture's state, else "sent" while a request is in
// flight, else "off".
QString pillState(const std::optional<engine::AtmosWire>& atmos, bool sent);
// The 0.8 Hz pulse at frame time t, 0 … 1.
double pillPulse(double t);
// The glow h for a state and pulse.
double pillGlow(const QString& state, double pulse);
// The pill moves in this state (a passing texture state or "sent").
bool pillAnimates(const QString& state);
// The line under the pill; empty for none.
QString pillCaption(const QString& state, const std::optional<engine::AtmosWire>& atmos);
QString pillTooltip(const std::optional<engine::AtmosWire>& atmos);
// The hold progress, reaching 1 after 0.5 s.
inline constexpr double pillHoldSeconds = 0.5;

// The branch card.
QString branchCardDetail(const QString& op, qint64 discards);
QString branchCardHint(const QString& op);

// The lane caption.
QString laneCaptionName(const std::optional<engine::AtmosWire>& atmos, const QString& fallbackName);
// fit and kind, or empty.
QString laneCaptionLine(const std::optional<engine::AtmosWire>& atmos);
QString laneCaptionTooltip(const std::optional<engine::AtmosWire>& atmos,
                           const QString& fallbackName);
// Rows 34 pt or taller get the two-line plate.
bool laneCaptionTall(double rowH);
// The short plate's height: min(rowH − 6, 20).
double laneCaptionShortHeight(double rowH);

// The lane caption's widths from its texts' natural widths (0 for a text
// not shown): the plate takes its widest line and 9 pt on each side, up to
// 210 pt and the `room` its row leaves it. A line too long for the plate
// shares it as a row of two texts does: the shorter stays whole when it
// takes at most half, and the other is cut to the rest; both longer than
// half are each cut to half.
struct LaneCaptionWidths {
    double plate = 0;
    double name = 0;    // the name's text
    double caption = 0; // the caption's text
    double pack = 0;    // the pack's text (tall plate)
};
LaneCaptionWidths laneCaptionWidths(bool tall, double name, double caption, double pack,
                                    double room = 210);

// "A 8-bar loop: it plays whole, 8 bars before it repeats".
QString barsBadgeTooltip(qint64 bars);

} // namespace play
