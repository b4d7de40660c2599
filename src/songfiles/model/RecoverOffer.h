#pragma once

#include "engine/wire/SongWire.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <optional>

namespace engine {
struct Snapshot;
}

// Offering the engine's autosaved copy of a song back after the engine or the
// application ended while it was being played, and what the recover card says.
namespace songfiles {

// An autosave is known by its time and path: savedAt, "|", path.
QString autosaveIdentity(const engine::SongAutosave& autosave);

// Worth offering: it has a path and at least one step or bar.
bool autosaveQualifies(const std::optional<engine::SongAutosave>& autosave);

// The snapshot's song has no history and no committed step on its map.
bool snapshotSongIsEmpty(const engine::Snapshot& snapshot);

// The recover card's texts.
QString recoverHeadline();
QString startFreshTooltip();
QString recoverTooltip();
// The offer's name (or "Untitled"), its steps, its bars and, when its time
// reads, " · saved " and that time, joined by " · ".
QString recoverDetail(const engine::SongAutosave& offer, const QDateTime& now);

// The offer shown on the recover card and the autosaves offered so far in
// this run. Each autosave is offered once; only a failed recovery lets the
// same one be offered again.
class RecoverOffers {
public:
    enum class Change { None, Offered, Withdrawn };

    // For a snapshot with a song block: offers its autosave when it
    // qualifies, the song is empty, the autosave is from an earlier run or the
    // engine died in this run, and it was not offered before; withdraws the
    // offer shown once those conditions end.
    Change apply(const engine::Snapshot& snapshot, bool sawEngineDeath);

    const std::optional<engine::SongAutosave>& offer() const { return offer_; }
    // RECOVER: the offer leaves the card and is handed over (none when none).
    std::optional<engine::SongAutosave> take();
    // START FRESH: the offer leaves the card.
    void dismiss() { offer_.reset(); }
    // The recovery of this autosave failed: it may be offered again.
    void forget(const engine::SongAutosave& autosave);

private:
    std::optional<engine::SongAutosave> offer_;
    QSet<QString> asked_;
};

} // namespace songfiles
