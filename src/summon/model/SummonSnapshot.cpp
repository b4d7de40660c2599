#include "engine/model/EngineClient.h"
#include "engine/wire/Snapshot.h"
#include "summon/model/SummonCards.h"
#include "summon/model/SummonModel.h"

#include <cmath>

// The SUMMON blocks of every snapshot: the engine's intent, its reading of
// the user's words and the key caption, and the panel opening by itself once
// on a fresh song.

namespace summon {

namespace {

constexpr double arcMatchRelease = 1.0; // the override lapses this long after a match
constexpr double arcMatchTolerance = 0.02;

bool arcMatches(const QList<double>& engineArc, const QList<double>& override) {
    if (engineArc.size() != override.size()) {
        return false;
    }
    for (qsizetype i = 0; i < engineArc.size(); ++i) {
        if (!(std::fabs(engineArc.at(i) - override.at(i)) < arcMatchTolerance)) {
            return false;
        }
    }
    return true;
}

} // namespace

void SummonModel::applySummonSnapshot(const engine::Snapshot& snapshot) {
    const double t = now();
    talk_->setSupported(snapshot.intent.has_value() || snapshot.summon.has_value());
    followTransport();

    if (!mock_) {
        // The engine's intent.
        if (snapshot.intent != talk_->serverIntent()) {
            talk_->setServerIntent(snapshot.intent);
            if (snapshot.intent) {
                if (talk_->open() && !draft_->dirty()) {
                    engine::Intent next = *snapshot.intent;
                    if (next.energyArc.isEmpty()) {
                        next.energyArc =
                            energy_->sectionEnergyFromServer(energy_->arcSections().size());
                    }
                    draft_->setIntent(next);
                    seed_->followDraft(next.seed);
                }
                if (arc_->arcOverride && !talk_->open() &&
                    arcMatches(snapshot.intent->energyArc, *arc_->arcOverride)) {
                    arc_->arcHoldUntil = t + arcMatchRelease;
                }
            }
        }

        words_->applySnapshotReading(snapshot, t);
    }

    // A fresh song opens the panel once.
    if (isTransportStopped() && client_.ready() && client_.connected()) {
        const bool offerShowing =
            neighbours_.recoverOfferShowing && neighbours_.recoverOfferShowing();
        if (freshShown || offerShowing) {
            return;
        }
        const double holdUntil =
            neighbours_.recoverHoldUntil ? neighbours_.recoverHoldUntil() : engine::distantPast;
        if (t > holdUntil) {
            freshShown = true;
            if (!talk_->open()) {
                openSummon();
            }
        }
    } else if (!client_.map().path.isEmpty()) {
        freshShown = false;
    }
}

} // namespace summon
