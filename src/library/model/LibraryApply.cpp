// Folding one library block (the engine's, or the mock's) into the model,
// and noticing what the engine reports only as state: scans starting and
// ending, drives going offline, auditions confirmed, the scorer's stop and
// auto-score echo, the first run and the welcome card's stages.

#include "engine/model/EngineClient.h"
#include "library/model/AnswerBounds.h"
#include "library/model/LibraryModel.h"

namespace library {

namespace {

constexpr double autoScoreGiveUp = 4;
constexpr double rootsRecheck = 3;
constexpr double welcomeBackdate = 2;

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

    // 1. The effective scorer status: the app-side one wins.
    engineQuality_ = block.quality;
    const std::optional<engine::LibQuality> effective = qualityMock_ ? qualityMock_ : block.quality;
    engine::LibraryWire stored = block;
    boundBlock(stored);
    stored.quality = effective;

    // 2. A stop asked for holds while the job still runs.
    if (qualityStopAsked_) {
        const bool running =
            effective && effective->job && effective->job->state == QLatin1String("running");
        if (!running) {
            setQualityStopAsked(false);
        }
    }

    // 3. The auto-score switch is confirmed, or given up.
    if (autoScoreSent_) {
        if (!effective || !effective->available || effective->autoScore == *autoScoreSent_ ||
            nowUnix - autoScoreSentAt_ > autoScoreGiveUp) {
            setAutoScoreSent(std::nullopt);
        }
    }

    // 4. A scan starts: keep the health report from before it.
    if (block.job && !wire_.job) {
        preScan_ = health_;
    }

    // 5. Drives going offline or coming back.
    const bool offlineChange =
        (offline(wire_) || offline(block)) &&
        (wire_.unmounted != block.unmounted || mountedFlags(wire_) != mountedFlags(block));

    // 6. Store.
    setWire(stored);

    // 7. The engine confirms the audition the user asked for.
    if (auditionLocal_ && block.auditioning && *auditionLocal_ == *block.auditioning) {
        setAuditionLocal(std::nullopt);
    }

    // 8. A scan ends when the last job's finish time changes.
    bool rootsAsked = false;
    const std::optional<double> finish =
        block.lastJob ? block.lastJob->finishedAt : std::optional<double>();
    if (finish != lastFinished_) {
        if (!lastFinished_ && finish && !open_) {
            lastFinished_ = finish; // the finish already on record at launch
        } else {
            lastFinished_ = finish;
            if (preScan_) {
                awaitingScanDelta_ = true;
            }
            if (open_) {
                askLibraryRoots();
                askLibraryHealth();
                browseLibrary();
                rootsAsked = true;
            } else if (!roots().isEmpty()) {
                askLibraryRoots();
                rootsAsked = true;
            }
        }
    }

    // 9. The folder list again, when drives changed or it is stale.
    if (!rootsAsked) {
        if (offlineChange && (block.nRoots > 0 || !roots().isEmpty())) {
            askLibraryRoots();
            rootsAsked = true;
        } else if (open_ && block.nRoots > 0 && (!rootsStamp_ || *rootsStamp_ != rootsStampNow()) &&
                   client_.now() - rootsAskedAt_ > rootsRecheck) {
            askLibraryRoots();
        }
    }

    // 10. The card after its introduction.
    if (welcome_ == WelcomeStage::Intro && !block.firstRun && block.nRoots > 0) {
        if (block.job) {
            setWelcome(WelcomeStage::Scanning);
            welcomeScanSeen_ = true;
            welcomeSince_ = nowUnix - welcomeBackdate;
        } else if (block.nUsable > 0) {
            setWelcome(WelcomeStage::Ready);
            askLibraryHealth();
            if (open_ && !rootsAsked) {
                askLibraryRoots();
            }
        }
    }

    // 11. The offline card comes back once nothing is offline or something
    // can play again.
    if (offlineDismissed_ && (offlineFolderNames().isEmpty() || playableCount() > 0)) {
        setOfflineDismissed(false);
    }

    // 12. The card during the first scan.
    if (welcome_ == WelcomeStage::Scanning) {
        if (block.job) {
            welcomeScanSeen_ = true;
        } else if (welcomeScanSeen_ || welcomeSince_ < finish.value_or(0)) {
            welcomeScanSeen_ = false;
            setWelcome(WelcomeStage::Ready);
            askLibraryHealth();
        }
    }

    // 13. A first run opens the Library once per first-run period.
    if (!block.firstRun) {
        firstRunShown_ = false;
    } else if (!firstRunShown_ && client_.ready() && client_.connected()) {
        firstRunShown_ = true;
        if (welcome_ == WelcomeStage::None || welcome_ == WelcomeStage::Done) {
            setWelcome(WelcomeStage::Intro);
        }
        if (!open_) {
            openLibrary();
        }
    }
}

} // namespace library
