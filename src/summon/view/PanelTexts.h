#pragma once

// The SUMMON panel's words and the few numbers its views show, as plain
// functions: the title row's status and notices, the bar readout, the intent
// menu's rows, the genre chips' tooltips and the SUMMON button's faces.

#include "engine/wire/SongCoreRecords.h"

#include <QList>
#include <QString>
#include <optional>

namespace summon {

struct Genre;

// The title row's status: a fresh song, a song that keeps playing, or a
// stopped song that has begun.
QString titleStatusText(bool fresh, const QString& transport);

// What the title row shows at its right end: the mock badge wins over the
// note about an engine too old for SUMMON.
enum class TitleNotice { None, Mock, NeedsNewerEngine };
TitleNotice titleNotice(bool mock, bool supported);

// "BAR 17.3 · CHORUS": the bar and beat counted from 1, and the upper-cased
// name of the last plan section starting at or before the bar. Empty for a
// position that is not a number.
QString readoutText(double barPosition, const QList<engine::PlanSection>& plan);

// Each word's first letter upper case, the rest lower case ("ELECTRONIC
// BASS" gives "Electronic Bass"); words are parted by white space.
QString capitalisedTitle(const QString& title);

// The most characters the prompt field holds: a few sentences. A longer
// paste is cut there, and the field says so.
constexpr int promptLimit = 500;
QString promptCutNote();

// The intent menu's details: of the song's intent row, and of a preset row.
QString songIntentDetail(bool hasServerIntent);
QString presetDetail(double bpm);

// A genre chip's tooltip: "House · 124 BPM", "Vocal Pop / Lo-fi · 90 BPM
// (preset)".
QString genreChipTooltip(const Genre& genre);

// The pending face of the SUMMON button at `now`: how much of the wait for
// the landing bar has passed (0..1) and the beat count in the ring (4 … 1).
struct PendingFace {
    double fraction = 0;
    int beats = 4;
};
PendingFace pendingFace(double now, double since, std::optional<double> due);

// The words under the SUMMON button and its tooltip.
QString summonCaption(bool pending, bool fresh);
QString summonTooltip(bool fresh);

// Where the sheen's band is at `t` (seconds since 1 January 2001, UTC), as a
// fraction of the button's width: −0.3 to 1.3 once every 6 seconds.
double sheenPosition(double t);

} // namespace summon
