// Folding one library block (the engine's, or the mock's) into the model,
// and noticing what the engine reports only as state: scans starting and
// ending, drives going offline, auditions confirmed, the scorer's stop and
// auto-score echo, the first run and the welcome card's stages.

#include "engine/model/EngineClient.h"
#include "library/model/AnswerBounds.h"
#include "library/model/LibraryModel.h"

namespace library {

namespace {

constexpr double rootsRecheck = 3;

bool offline(const engine::LibraryWire& block) {
    if (!block.unmounted.isEmpty()) {
        return true;
    }
    for (const engine::LibMount& mount : block.mounts) {
        if (!mount.mounted) {
            return true;
        }
    }
    return false;
}

QList<bool> mountedFlags(const engine::LibraryWire& block) {
    QList<bool> flags;
    for (const engine::LibMount& mount : block.mounts) {
        flags << mount.mounted;
    }
    return flags;
}

} // namespace

void LibraryModel::applyLibraryWire(const engine::LibraryWire& block) {
    const double nowUnix = unixNow();

    // 1. The scorer: its effective status (the app-side one wins), a stop
    // asked for, the auto-score switch's echo.
    const std::optional<engine::LibQuality> effective = scorer_->takeBlock(block, nowUnix);
    engine::LibraryWire stored = block;
    boundBlock(stored);
    stored.quality = effective;

    // 2. A scan starts: keep the health report from before it.
    const engine::LibraryWire& last = requests_->wire();
    if (block.job && !last.job) {
        requests_->scanStarted();
    }

    // 3. Drives going offline or coming back: the stored block against the
    // incoming one as it will be stored, so that the same block twice agrees.
    const bool offlineChange =
        (offline(last) || offline(stored)) &&
        (last.unmounted != stored.unmounted || mountedFlags(last) != mountedFlags(stored));

    // 4. Store.
    requests_->setWire(stored);

    // 5. The engine confirms the audition the user asked for.
    const std::optional<qint64> asked = panel_->auditionLocal();
    if (asked && block.auditioning && *asked == *block.auditioning) {
        panel_->setAuditionLocal(std::nullopt);
    }

    // 6. A scan ends when the last job's finish time changes.
    bool rootsAsked = false;
    const std::optional<double> finish =
        block.lastJob ? block.lastJob->finishedAt : std::optional<double>();
    if (finish != lastFinished_) {
        if (!lastFinished_ && finish && !panel_->open()) {
            lastFinished_ = finish; // the finish already on record at launch
        } else {
            lastFinished_ = finish;
            requests_->scanEnded();
            if (panel_->open()) {
                requests_->askLibraryRoots();
                requests_->askLibraryHealth();
                browseLibrary();
                rootsAsked = true;
            } else if (!requests_->roots().isEmpty()) {
                requests_->askLibraryRoots();
                rootsAsked = true;
            }
        }
    }

    // 7. The folder list again, when drives changed or it is stale.
    if (!rootsAsked) {
        const std::optional<QList<qint64>>& stamp = requests_->rootsStamp();
        if (offlineChange && (block.nRoots > 0 || !requests_->roots().isEmpty())) {
            requests_->askLibraryRoots();
            rootsAsked = true;
        } else if (panel_->open() && block.nRoots > 0 &&
                   (!stamp || *stamp != requests_->rootsStampNow()) &&
                   client_.now() - requests_->rootsAskedAt() > rootsRecheck) {
            requests_->askLibraryRoots();
        }
    }

    // 8. The card after its introduction.
    if (firstRun_->followIntro(block, nowUnix)) {
        requests_->askLibraryHealth();
        if (panel_->open() && !rootsAsked) {
            requests_->askLibraryRoots();
        }
    }

    // 9. The offline card comes back once nothing is offline or something
    // can play again.
    if (firstRun_->offlineDismissed() &&
        (requests_->offlineFolderNames().isEmpty() || requests_->playableCount() > 0)) {
        firstRun_->setOfflineDismissed(false);
    }

    // 10. The card during the first scan.
    if (firstRun_->followScan(block, finish)) {
        requests_->askLibraryHealth();
    }

    // 11. A first run opens the Library once per first-run period.
    if (firstRun_->followFirstRun(block.firstRun, client_.ready() && client_.connected()) &&
        !panel_->open()) {
        openLibrary();
    }
}

} // namespace library
