/*
 * Connects the listening-back feature to the engine client in both directions: snapshots flow in
 * through an applier, the client reads the listening state back through a callback, and the play
 * actions reach the feature through hooks. The callbacks hold their target through a QPointer and
 * test it on each call, so one that fires after the target is gone does nothing. The map drafts
 * are installed in a second step that needs an existing feature, because they are reached through
 * its branch card.
 */
#include "songmap/model/ReviewInstall.h"

#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/Snapshot.h"
#include "songmap/model/BranchCard.h"
#include "songmap/model/HintPill.h"
#include "songmap/model/MapDrafts.h"
#include "songmap/model/MockReview.h"
#include "songmap/model/Review.h"

#include <QPointer>

namespace songmap {

Review* installReview(engine::EngineClient& client, engine::ClientLink& link) {
    return installReview(client, link, MockReview::enabled());
}

Review* installReview(engine::EngineClient& client, engine::ClientLink& link, bool mock) {
    // The client is the QObject parent and so deletes the feature; callers must not delete the
    // returned pointer.
    auto* review = new Review(client, link.play(), Review::Options{mock}, &client);
    const QPointer<Review> weak(review);

    client.registerApplier(engine::ApplierSlot::Review,
                           [weak](const engine::Snapshot& snapshot, double) {
                               if (weak) {
                                   weak->reviewFromSnapshot(snapshot.review);
                               }
                           });

    client.readListeningFrom([weak] {
        engine::ListeningState out;
        if (weak) {
            out.active = weak->review().active;
            out.frontier = weak->review().frontier;
            out.atFrontier = weak->review().atFrontier;
            // Filled whenever the imitation exists, even while it is idle, so readers must look at
            // the two flags and not just at its presence.
            if (const MockReview* imitation = weak->mockReview()) {
                out.imitation =
                    engine::ListeningState::Imitation{imitation->active(), imitation->running()};
            }
        }
        return out;
    });

    engine::PlayHooks& hooks = link.play().hooks();
    hooks.reviewKeyPress = [weak](int index) {
        if (weak) {
            weak->reviewKeyPress(index);
        }
    };
    hooks.listenFromBar = [weak](qint64 bar) {
        if (weak) {
            weak->listenFromBar(bar);
        }
    };
    hooks.exitReview = [weak] {
        if (weak) {
            weak->exitReview();
        }
    };
    hooks.toggleMockReview = [weak] {
        if (weak) {
            weak->toggleMockReview();
        }
    };
    hooks.endMockReview = [weak] {
        if (weak) {
            weak->endMockReview();
        }
    };
    hooks.noteLiveChange = [weak] {
        if (weak) {
            weak->noteLiveChange();
        }
    };
    // The pill is a child of the feature, so testing the feature covers both.
    hooks.showFrontierHint = [weak](qint64 bar) {
        if (weak) {
            weak->hintPill()->hintNotThereYet(bar);
        }
    };
    hooks.setReviewConfirm = [weak](std::optional<int> index) {
        if (weak) {
            weak->setReviewConfirm(index);
        }
    };
    hooks.clearMapConfirm = [weak] {
        if (weak) {
            weak->clearMapConfirm();
        }
    };
    return review;
}

MapDrafts* installMapDrafts(engine::EngineClient& client, Review& review) {
    auto* drafts = new MapDrafts(client, &client);
    // The card does not own the drafts, hence the weak pointer.
    review.branchCard()->setTakeBranch(
        [weak = QPointer<MapDrafts>(drafts)](const GhostTake& ghost) {
            if (weak) {
                weak->takeBranch(ghost.stepIndex, ghost.step, ghost.label, ghost.labelIndex);
            }
        });
    return drafts;
}

} // namespace songmap
