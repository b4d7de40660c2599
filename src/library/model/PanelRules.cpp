/*
 * Decides what the Library panel shows from plain values, with no state of its own. The welcome
 * card takes two steps: showsWelcome says whether it is up, and welcomeFace picks the face from
 * the same inputs, which welcomeTitle, welcomeSymbol and welcomeAmber then turn into text, badge
 * and accent. The rest are independent rules for sizes, dots and background work. In many of them
 * the order of the checks is the rule, because the first match wins.
 */
#include "library/model/PanelRules.h"

#include "library/model/LibraryRules.h"

#include <algorithm>

namespace library {

namespace {

// The last count that is still thin: 199 playable files give ReadyThin, 200 give Ready.
constexpr qint64 thinUpTo = 199;
// These heights are summed in sourcesHeight, in the same unit as its areaHeight.
constexpr double rowHeight = 54;
constexpr double cardFrame = 52;
constexpr double scanRoom = 62;
constexpr double bannerRoom = 46;
constexpr double footRoom = 30;
constexpr double runningScorerRoom = 28;
constexpr double scorerRoom = 12;

} // namespace

bool showsWelcome(const WelcomeInputs& in) {
    // These stages show the card even after it was dismissed; the dismissal flags only matter
    // further down.
    if (in.stage == WelcomeStage::Intro || in.stage == WelcomeStage::Scanning ||
        in.stage == WelcomeStage::Ready) {
        return true;
    }
    // Has a dismissal flag of its own, so having dismissed the ordinary welcome does not hide the
    // offline notice.
    if (in.anyOffline && in.playable == 0 && !in.offlineDismissed) {
        return true;
    }
    // Either count is enough to show that folders exist. On a first run the card stays in spite of
    // them, until it is dismissed.
    if (!in.firstRun && (in.rootCount > 0 || in.nRoots != 0)) {
        return false;
    }
    return !in.welcomeDismissed;
}

WelcomeFace welcomeFace(const WelcomeInputs& in) {
    // Tested before the stage, so it overrides all of them but a running scan. Dismissal is not
    // looked at here; that is for showsWelcome.
    const bool offline = in.anyOffline && in.playable == 0 && in.stage != WelcomeStage::Scanning;
    if (offline) {
        return WelcomeFace::Offline;
    }
    switch (in.stage) {
    case WelcomeStage::None:
    case WelcomeStage::Intro:
        return WelcomeFace::Intro;
    case WelcomeStage::Scanning:
        return WelcomeFace::Scanning;
    case WelcomeStage::Ready:
        return in.playable <= thinUpTo ? WelcomeFace::ReadyThin : WelcomeFace::Ready;
    case WelcomeStage::Done:
        break;
    }
    return WelcomeFace::Done;
}

QString welcomeTitle(WelcomeFace face) {
    switch (face) {
    case WelcomeFace::Offline:
        return QStringLiteral("YOUR SAMPLES ARE OFFLINE");
    case WelcomeFace::Intro:
        return QStringLiteral("START WITH YOUR OWN SOUNDS");
    case WelcomeFace::Scanning:
        return QStringLiteral("LISTENING TO YOUR SOUNDS");
    case WelcomeFace::ReadyThin:
        return QStringLiteral("READY, BUT THIN");
    case WelcomeFace::Ready:
    case WelcomeFace::Done:
        break;
    }
    return QStringLiteral("READY");
}

QString welcomeSymbol(WelcomeFace face) {
    switch (face) {
    case WelcomeFace::Offline:
        return QStringLiteral("externaldrive.badge.exclamationmark");
    case WelcomeFace::ReadyThin:
        return QStringLiteral("exclamationmark");
    case WelcomeFace::Ready:
        return QStringLiteral("checkmark");
    case WelcomeFace::Intro:
    case WelcomeFace::Scanning:
    case WelcomeFace::Done:
        break;
    }
    return QStringLiteral("folder.badge.plus");
}

bool welcomeAmber(WelcomeFace face) {
    return face == WelcomeFace::Offline || face == WelcomeFace::ReadyThin;
}

// When there is a job, its state alone decides: one that is no longer running gives false even
// with loops pending. Pending work counts only without a job and with automatic scoring on.
bool scoringInBackground(const std::optional<engine::LibQuality>& quality) {
    if (!quality || !quality->available) {
        return false;
    }
    if (quality->job) {
        return quality->job->state == QLatin1String("running");
    }
    return quality->autoScore && quality->pending >= 1;
}

// Two folders with nothing else going on need 2 * 54 + 52 + 30 = 190. With an idle scorer that is
// 202, but in an area 300 high the limit is 150 + 12 = 162.
double sourcesHeight(double areaHeight, const QList<engine::LibRoot>& roots,
                     const engine::LibraryWire& wire) {
    const auto rows = roots.size() + strayUnmounted(roots, wire).size();
    double scorer = 0;
    if (wire.quality && wire.quality->available) {
        scorer = wire.quality->job && wire.quality->job->state == QLatin1String("running")
                     ? runningScorerRoom
                     : scorerRoom;
    }
    const double scan = wire.job ? scanRoom : 0;
    const double banner = wire.newFoldersMessage && !wire.newFolders.isEmpty() ? bannerRoom : 0;
    const double content = static_cast<double>(std::max<qsizetype>(rows, 1)) * rowHeight +
                           cardFrame + scan + banner + scorer + footRoom;
    // The scorer's room is on both sides, so its line never takes space from the half that the
    // folders may fill.
    return std::min(content, areaHeight * 0.5 + scorer);
}

StatusTone statusTone(bool firstRun, bool anyOffline, bool scanning) {
    if (firstRun) {
        return StatusTone::FirstRun;
    }
    if (anyOffline) {
        return StatusTone::Offline;
    }
    return scanning ? StatusTone::Scanning : StatusTone::Calm;
}

// Stricter than statusTone: one offline folder turns the status dot amber, but this dot appears
// only when nothing is playable either.
AttentionDot attentionDot(bool firstRun, bool anyOffline, qint64 playable) {
    if (firstRun) {
        return AttentionDot::FirstRun;
    }
    return anyOffline && playable == 0 ? AttentionDot::Offline : AttentionDot::None;
}

bool jobScansRoot(const std::optional<engine::LibJob>& job, qint64 rootId) {
    return job && (job->rootId == rootId || job->roots.contains(rootId));
}

// The share takes over at about 1132 (430 / 0.38): an area of 1000 gets 430, one of 1500 gets 570.
// The minimum holds even where the area itself is narrower.
double leftColumnWidth(double areaWidth) {
    return std::max(leftColumnShare * areaWidth, leftColumnMinWidth);
}

} // namespace library
