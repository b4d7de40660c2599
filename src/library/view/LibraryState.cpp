/*
 * Turns the library model's state into one flat snapshot of texts, colours and flags that QML
 * views read as properties. Signals from the model's parts lead to `refresh`, which has `work`
 * build a whole new snapshot, compares it with the one held and, on a difference, stores it,
 * raises the revision and emits `changed`. Along the way it books a task on the client's time
 * base, so that the line about the last scan is looked at again once its time is up. That task
 * belongs to the model it was booked through and has to be cancelled before the model is swapped
 * or this object goes.
 */
#include "LibraryState.h"

#include "engine/model/EngineClient.h"
#include "engine/model/TimeBase.h"
#include "library/model/LibraryModel.h"
#include "library/model/LibraryRules.h"
#include "library/model/LibraryTexts.h"
#include "library/model/PanelRules.h"
#include "library/model/PanelTexts.h"
#include "ui/Theme.h"

#include <QKeySequence>
#include <algorithm>

namespace library {

namespace {

// How long the line on a stopped or failed scan stays.
constexpr double lastScanShownSeconds = 600;

// The strings are what views compare `welcomeFace` with, so a rename here has to be made in QML
// too. Done leaves the switch and shares the final return, which also gives a value outside the
// enum a name.
QString faceName(WelcomeFace face) {
    switch (face) {
    case WelcomeFace::Offline:
        return QStringLiteral("offline");
    case WelcomeFace::Intro:
        return QStringLiteral("intro");
    case WelcomeFace::Scanning:
        return QStringLiteral("scanning");
    case WelcomeFace::ReadyThin:
        return QStringLiteral("readyThin");
    case WelcomeFace::Ready:
        return QStringLiteral("ready");
    case WelcomeFace::Done:
        break;
    }
    return QStringLiteral("done");
}

// Calm shares the return after the switch, so aqua is also the answer for a value with no case of
// its own. It is the same colour `work` sets when there is no model.
QColor toneColor(StatusTone tone) {
    switch (tone) {
    case StatusTone::FirstRun:
        return ui::Theme::cyan();
    case StatusTone::Offline:
        return ui::Theme::amber();
    case StatusTone::Scanning:
        return ui::Theme::violet();
    case StatusTone::Calm:
        break;
    }
    return ui::Theme::aqua();
}

} // namespace

LibraryState::LibraryState(QObject* parent)
    : QObject(parent) {
    // With no model yet this yields the resting snapshot, so the colours are valid from the first
    // read and the first `refresh` has something real to compare with.
    shown_ = work();
}

LibraryState::~LibraryState() {
    // The booked callback works on this object, so it must not outlive it. `library_` is a
    // QPointer and reads null once the model is destroyed, in which case there is no time base
    // left to reach.
    if (library_ && expiry_) {
        library_->client().timeBase().cancel(*expiry_);
    }
}

void LibraryState::setLibrary(LibraryModel* library) {
    if (library_ == library) {
        return;
    }
    // The task number only means something to the old model's time base, so it is cancelled before
    // `library_` is replaced. Later the number would be handed to the wrong client.
    if (library_ && expiry_) {
        library_->client().timeBase().cancel(*expiry_);
        expiry_.reset();
    }
    // Dropping the kept connections stops the old model from triggering a refresh here, since it
    // may well live on after the swap. `std::as_const` keeps the loop from detaching the list.
    for (const QMetaObject::Connection& c : std::as_const(connections_)) {
        disconnect(c);
    }
    connections_.clear();
    library_ = library;
    if (library != nullptr) {
        // Ties one signal of one part to `refresh` and keeps the connection for the next swap.
        // Each part has its own loop because the signals in a braced list must share one member
        // pointer type. A new model input read by `work` needs its signal added here, or the views
        // go stale.
        const auto follow = [this](const auto* part, auto signal) {
            connections_ << connect(part, signal, this, &LibraryState::refresh);
        };
        const PanelState* panel = &library->panel();
        for (const auto signal : {&PanelState::openChanged, &PanelState::filterChanged,
                                  &PanelState::removeAskChanged}) {
            follow(panel, signal);
        }
        const LibraryRequests* requests = &library->requests();
        for (const auto signal :
             {&LibraryRequests::wireChanged, &LibraryRequests::rootsChanged,
              &LibraryRequests::healthChanged, &LibraryRequests::derivedChanged}) {
            follow(requests, signal);
        }
        const FirstRun* firstRun = &library->firstRun();
        for (const auto signal : {&FirstRun::welcomeChanged, &FirstRun::welcomeDismissedChanged,
                                  &FirstRun::offlineDismissedChanged}) {
            follow(firstRun, signal);
        }
        follow(&library->scorer(), &QualityScorer::qualityViewChanged);
    }
    // Goes out before the refresh, so a handler of `libraryChanged` still reads the previous
    // model's texts; the new ones are announced by `changed`. With a null model the refresh falls
    // back to the resting snapshot.
    emit libraryChanged();
    refresh();
}

void LibraryState::refresh() {
    Shown next = work();
    // Several model signals can arrive for one update, and many touch nothing shown. Comparing
    // whole snapshots keeps those from waking every binding, so a new shown value must be a member
    // of `Shown` to be noticed.
    if (next == shown_) {
        return;
    }
    // The order matters: `scheduleExpiry` reads the line from `shown_`, and handlers of `changed`
    // must find both the new snapshot and the new revision in place.
    shown_ = std::move(next);
    ++revision_;
    scheduleExpiry();
    emit changed();
}

void LibraryState::scheduleExpiry() {
    if (!library_) {
        return;
    }
    engine::TimeBase& time = library_->client().timeBase();
    // At most one task is pending; the earlier one goes first, also when no new one follows
    // because the line is empty or the job has no finish time.
    if (expiry_) {
        time.cancel(*expiry_);
        expiry_.reset();
    }
    const std::optional<engine::LibJob>& last = library_->requests().wire().lastJob;
    if (shown_.lastScanLine.isEmpty() || !last || !last->finishedAt) {
        return;
    }
    // For a scan finished at 1000 and a clock at 1200, 1000 + 600 - 1200 leaves 400, so the task
    // is due in 400.01 seconds. At 1700 the result is -100, which is raised to 0 and runs after
    // 0.01. The small extra puts the run just past the limit rather than on it.
    const double left = *last->finishedAt + lastScanShownSeconds - library_->unixNow();
    expiry_ = time.schedule(std::max(left, 0.0) + 0.01, *this, [this] {
        // The task has run, so its number is forgotten first; otherwise the refresh could reach
        // `scheduleExpiry` and cancel a task that is already spent.
        expiry_.reset();
        refresh();
    });
}

QString LibraryState::shortcut() {
    // Parsed in the portable spelling and written in the platform's own, so macOS shows the
    // Command key where other systems show Ctrl.
    return QKeySequence(QStringLiteral("Ctrl+L"), QKeySequence::PortableText)
        .toString(QKeySequence::NativeText);
}

QString LibraryState::closeHelp() {
    return QString::fromUtf8(panelwords::closeHelp).arg(shortcut());
}

// Reads the model directly rather than the snapshot, and without a model measures for no folders
// and an empty wire.
double LibraryState::sourcesHeight(double areaHeight) const {
    if (!library_) {
        return library::sourcesHeight(areaHeight, {}, {});
    }
    return library::sourcesHeight(areaHeight, library_->requests().roots(),
                                  library_->requests().wire());
}

double LibraryState::leftColumnWidth(double areaWidth) {
    return library::leftColumnWidth(areaWidth);
}

// Searches the snapshot, not the model, so a row agrees with the other properties of the same
// revision. The keys are the names the row views read.
QVariantMap LibraryState::rootRow(qint64 id) const {
    const auto row = std::find_if(shown_.rootRows.cbegin(), shown_.rootRows.cend(),
                                  [id](const RootRowShown& r) { return r.id == id; });
    if (row == shown_.rootRows.cend()) {
        return {};
    }
    return QVariantMap{
        {QStringLiteral("title"), row->title},
        {QStringLiteral("pathLine"), row->pathLine},
        {QStringLiteral("pathHelp"), row->pathHelp},
        {QStringLiteral("countsLine"), row->countsLine},
        {QStringLiteral("reachable"), row->reachable},
        {QStringLiteral("scanningThis"), row->scanningThis},
        {QStringLiteral("showing"), row->showing},
        {QStringLiteral("asked"), row->asked},
    };
}

// Builds the snapshot from nothing on each call and changes no member, so a field not set below
// falls back to its default instead of keeping an old value.
LibraryState::Shown LibraryState::work() const {
    Shown s;
    const QColor transparent(0, 0, 0, 0);
    s.attentionColor = transparent;
    s.statusColor = ui::Theme::aqua();
    s.welcomeAccent = ui::Theme::cyan();
    if (!library_) {
        return s;
    }
    const LibraryRequests& m = library_->requests();
    const FirstRun& firstRun = library_->firstRun();
    const engine::LibraryWire& wire = m.wire();
    const QStringList offline = m.offlineFolderNames();
    const qint64 playable = m.playableCount();
    const double now = library_->unixNow();

    // Title bar and top bar.
    SummaryInputs summary;
    summary.nRoots = wire.nRoots;
    // `nRoots` is the count on the wire and `rootCount` the length of the list held here; the list
    // has an upper limit, so the two can differ and both are passed on.
    summary.rootCount = m.roots().size();
    summary.firstRun = wire.firstRun;
    summary.playable = playable;
    summary.present = m.presentFileCount();
    summary.offlineCount = offline.size();
    summary.poolsFromLibrary = wire.poolsFromLibrary;
    s.summaryLine = librarySummaryLine(summary);
    s.statusColor = toneColor(statusTone(wire.firstRun, !offline.isEmpty(), m.scanning()));
    const AttentionDot dot = attentionDot(wire.firstRun, !offline.isEmpty(), playable);
    s.attention = dot != AttentionDot::None;
    s.attentionColor = dot == AttentionDot::FirstRun  ? ui::Theme::cyan()
                       : dot == AttentionDot::Offline ? ui::Theme::amber()
                                                      : transparent;
    // One folder offline is not enough for the offline help: nothing at all may be left to play.
    const bool offlineSilent = !offline.isEmpty() && playable == 0;
    s.buttonHelp =
        QString::fromUtf8(offlineSilent ? panelwords::buttonOfflineHelp : panelwords::buttonHelp)
            .arg(shortcut());

    // The running scan.
    s.scanning = m.scanning();
    // The pill stands in for the job bar while the panel is closed, so opening the panel hides it
    // even though the job runs on.
    s.pillShown = wire.job.has_value() && !library_->panel().open();
    if (wire.job) {
        const engine::LibJob& job = *wire.job;
        const std::optional<double> fraction = library::jobFraction(job);
        // A job without a known fraction is marked indeterminate and its fraction reads 0, which
        // is not to be taken for a job just begun.
        s.jobIndeterminate = !fraction.has_value();
        s.jobFraction = fraction.value_or(0);
        s.pillText = jobProgressText(job);
        s.jobPhase = jobPhaseWord(job);
        s.jobCounts = jobCountsText(job);
        s.jobEta = etaText(job.etaS);
        s.jobStopping = job.state == QLatin1String("cancelling");
        // The folder name stays empty for a job tied to no folder, and for one whose folder is not
        // in the list.
        if (job.rootId) {
            for (const engine::LibRoot& root : m.roots()) {
                if (root.id == *job.rootId) {
                    s.jobFolder = root.displayName();
                    break;
                }
            }
        }
        s.welcomeProgressText = s.pillText;
    } else {
        s.welcomeProgressText = QString::fromUtf8(panelwords::startingScan);
    }

    // The first-run card.
    WelcomeInputs welcome;
    welcome.stage = firstRun.welcome();
    welcome.anyOffline = !offline.isEmpty();
    welcome.playable = playable;
    welcome.offlineDismissed = firstRun.offlineDismissed();
    welcome.welcomeDismissed = firstRun.welcomeDismissed();
    welcome.firstRun = wire.firstRun;
    welcome.rootCount = m.roots().size();
    welcome.nRoots = wire.nRoots;
    s.showsWelcome = library::showsWelcome(welcome);
    const WelcomeFace face = library::welcomeFace(welcome);
    s.welcomeFace = faceName(face);
    s.welcomeTitle = library::welcomeTitle(face);
    s.welcomeSymbol = library::welcomeSymbol(face);
    s.welcomeAccent = welcomeAmber(face) ? ui::Theme::amber() : ui::Theme::cyan();
    s.readySentence = face == WelcomeFace::ReadyThin ? thinLibrarySentence(playable, m.thinRoles())
                                                     : readinessSentence(playable);
    s.offlineSentence = offlineFoldersSentence(offline);
    s.offlineNote = offline.isEmpty() ? QString() : library::offlineNote(offline);
    s.scoringNote = scoringInBackground(wire.quality);

    // The sources card.
    s.hasRoots = !m.roots().isEmpty();
    if (!s.hasRoots) {
        s.emptyText =
            QString::fromUtf8(m.scanning() ? panelwords::scanStarting : panelwords::noFolders);
    }
    // Left empty during a scan, which also keeps `scheduleExpiry` from booking a task.
    if (!m.scanning()) {
        s.lastScanLine = library::lastScanLine(wire.lastJob, now).value_or(QString());
    }
    // Needs both a message and at least one new folder; the text is filled in regardless, so views
    // go by `bannerShown`.
    s.bannerShown = wire.newFoldersMessage.has_value() && !wire.newFolders.isEmpty();
    s.bannerText = wire.newFoldersMessage.value_or(QString());
    s.qualityShown = wire.quality && wire.quality->available;
    for (const qsizetype place : strayUnmountedPlaces(m.roots(), wire)) {
        // `place` is an index into this wire's mounts, not a lasting id, and it travels with the
        // row beside the path.
        const engine::LibMount& mount = wire.mounts.at(place);
        s.unmountedRows << QVariantMap{{QStringLiteral("place"), static_cast<int>(place)},
                                       {QStringLiteral("title"), unmountedTitle(mount)},
                                       {QStringLiteral("pathLine"), unmountedPathLine(mount)},
                                       {QStringLiteral("path"), mount.path}};
    }
    s.rootsLeftOut = rootsLeftOutLine(m.rootsLeftOut());
    const QList<engine::LibRoot>& roots = m.roots();
    // Runs parallel to `roots`: the loop below takes entry i of both, so it must hold one entry
    // per folder in the same order.
    const QList<bool> mounted = rootsMounted(roots, wire);
    // With no folder filter this is an empty optional, which equals no id, so no row is marked as
    // showing.
    const std::optional<qint64> showingId = library_->panel().filter().rootId;
    const auto askedId = library_->panel().removeAsk();
    s.rootRows.reserve(roots.size());
    for (qsizetype i = 0; i < roots.size(); ++i) {
        const engine::LibRoot& root = roots.at(i);
        const bool reachable = mounted.at(i);
        const bool scanningThis = jobScansRoot(wire.job, root.id);
        s.rootRows << RootRowShown{
            .id = root.id,
            .title = root.displayName(),
            .pathLine = rootPathLine(root, reachable),
            .pathHelp = reachable ? QString() : root.path,
            .countsLine = rootCountsLine(root, reachable, scanningThis, now),
            .reachable = reachable,
            .scanningThis = scanningThis,
            .showing = showingId == root.id,
            .asked = askedId == root.id,
        };
    }
    return s;
}

} // namespace library
