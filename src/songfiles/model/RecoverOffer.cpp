/*
 * Decides when an autosaved copy is offered back and words the card that offers it.
 * RecoverOffers::apply takes one snapshot at a time and moves between no offer and one offer,
 * while take and dismiss end the offer from the player's side. The identity of an offered copy
 * stays in asked_, so it does not return after being dismissed or withdrawn unless forget removes
 * it.
 */
#include "songfiles/model/RecoverOffer.h"

#include "engine/wire/Snapshot.h"

namespace songfiles {

QString autosaveIdentity(const engine::SongAutosave& autosave) {
    return autosave.savedAt + u'|' + autosave.path;
}

bool autosaveQualifies(const std::optional<engine::SongAutosave>& autosave) {
    return autosave && !autosave->path.isEmpty() && (autosave->steps > 0 || autosave->bars > 0);
}

bool snapshotSongIsEmpty(const engine::Snapshot& snapshot) {
    return snapshot.history.isEmpty() && (!snapshot.map || snapshot.map->path.isEmpty());
}

QString recoverHeadline() {
    return QStringLiteral("Recover the song you were playing?");
}

QString startFreshTooltip() {
    return QStringLiteral("Keep the empty song; the copy is replaced at your first step");
}

QString recoverTooltip() {
    return QStringLiteral("Open the last autosaved copy of that song, paused at bar 1");
}

QString recoverDetail(const engine::SongAutosave& offer, const QDateTime& now) {
    const QString separator = QStringLiteral(" · ");
    QString line = offer.name && !offer.name->isEmpty() ? *offer.name : QStringLiteral("Untitled");
    line += separator + QString::number(offer.steps) +
            (offer.steps == 1 ? QStringLiteral(" step") : QStringLiteral(" steps"));
    line += separator + QString::number(offer.bars) + QStringLiteral(" bars");
    const QString saved = offer.savedAtText(now);
    if (!saved.isEmpty()) {
        line += separator + QStringLiteral("saved ") + saved;
    }
    return line;
}

RecoverOffers::Change RecoverOffers::apply(const engine::Snapshot& snapshot, bool sawEngineDeath) {
    const std::optional<engine::SongAutosave> autosave =
        snapshot.song ? snapshot.song->autosave : std::nullopt;
    const bool qualifies = autosaveQualifies(autosave);
    // The same conditions raise an offer and keep it up, so they are worked out before looking at
    // whether one is shown.
    const bool wanted =
        snapshotSongIsEmpty(snapshot) && ((autosave && autosave->previous) || sawEngineDeath);
    // A standing offer is not swapped for a newer autosave: the card keeps the copy it first
    // showed until that is taken, dismissed or withdrawn.
    if (offer_) {
        if (!qualifies || !wanted) {
            offer_.reset();
            return Change::Withdrawn;
        }
        return Change::None;
    }
    if (!qualifies || !wanted) {
        return Change::None;
    }
    const QString identity = autosaveIdentity(*autosave);
    if (asked_.contains(identity)) {
        return Change::None;
    }
    // Marked when offered, not when answered, so an offer withdrawn unanswered is used up too.
    asked_.insert(identity);
    offer_ = autosave;
    return Change::Offered;
}

std::optional<engine::SongAutosave> RecoverOffers::take() {
    std::optional<engine::SongAutosave> taken = std::move(offer_);
    // Moving out of an optional leaves it holding a moved-from value, so this reset is what really
    // ends the offer.
    offer_.reset();
    return taken;
}

void RecoverOffers::forget(const engine::SongAutosave& autosave) {
    asked_.remove(autosaveIdentity(autosave));
}

} // namespace songfiles
