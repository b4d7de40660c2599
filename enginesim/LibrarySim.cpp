// The simulated sample library: folders with invented files, a scan that finds them over a
// few seconds, health, browse pages, relabelling and auditions, answered in the engine's own
// JSON shapes (snake_case keys).

#include "LibrarySim.h"

#include "LargeLibrary.h"
#include "SampleFolder.h"
#include "Song.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>

namespace enginesim {

namespace {

// Simulates a sample library in memory and answers JSON ops about it. act picks a handler by the
// op name, and the handlers work on the shared lists of folders and files, the map of user
// corrections and the optional running scan. Files exist as soon as their folder is added, but a
// folder shows just its first `found` files, and advance raises that number while a scan runs.
// Time moves through advance, which the owner has to call for scans, auditions and looks for new
// folders to progress. The user's corrections stay apart from the files and are laid over them
// when rows are built or filtered.
constexpr int kStarterFiles = 64;
constexpr int kAddedFiles = 48;
// Three days in seconds, the unit of the clock.
constexpr double kStarterScannedAgo = 3 * 86400.0;
constexpr double kAuditionLongest = 8.0;
constexpr int kDefaultPerPage = 100;
constexpr int kLargestPage = 500;

// The roles dealt out to invented files. It lacks multisample and unknown, which libraryRoles
// accepts.
const std::array<const char*, 13> kRoles{"drums", "bass",  "chords", "pads", "lead",
                                         "arp",   "vocal", "fx",     "perc", "hat",
                                         "kick",  "snare", "oneshot"};
const std::array<int, 10> kTempos{84, 90, 96, 100, 110, 120, 124, 128, 140, 174};
const std::array<const char*, 8> kKeys{"Am", "Dm", "Cm", "F#m", "Gm", "Em", "C", "F"};
const std::array<int, 4> kBars{1, 2, 4, 8};
const std::array<const char*, 6> kTitles{"Dusty", "Velvet", "Neon", "Glass", "Midnight", "Amber"};
const std::array<const char*, 5> kPacks{"Night Drive", "Soul Kitchen", "House Tops", "Deep Seated",
                                        "Bass Weight"};
const std::array<const char*, 3> kSources{"filename", "manifest", "analysis"};

// The order matters: playsOnKeys treats the first twelve entries as playable, so a new role has to
// go on the right side of "oneshot". The list also decides which roles relabelOp accepts and which
// ones healthOp compares.
const QStringList& libraryRoles() {
    static const QStringList roles{
        QStringLiteral("drums"),   QStringLiteral("kick"),        QStringLiteral("snare"),
        QStringLiteral("hat"),     QStringLiteral("perc"),        QStringLiteral("bass"),
        QStringLiteral("chords"),  QStringLiteral("pads"),        QStringLiteral("lead"),
        QStringLiteral("arp"),     QStringLiteral("vocal"),       QStringLiteral("fx"),
        QStringLiteral("oneshot"), QStringLiteral("multisample"), QStringLiteral("unknown")};
    return roles;
}

// "fx" at index 11 passes and "oneshot" at index 12 does not. A role that is not in the list gives
// -1 and fails the first test.
bool playsOnKeys(const QString& role) {
    return libraryRoles().indexOf(role) >= 0 && libraryRoles().indexOf(role) < 12;
}

bool pitched(const QString& role) {
    static const QStringList roles{QStringLiteral("bass"), QStringLiteral("chords"),
                                   QStringLiteral("pads"), QStringLiteral("lead"),
                                   QStringLiteral("arp"),  QStringLiteral("vocal")};
    return roles.contains(role);
}

// Turns down a missing value, a string, a fraction such as 12.5 and a magnitude above 1e9, which
// keeps the cast within the range of int. 12.0 is accepted as 12. Callers see the same empty
// result for a missing value and a malformed one.
std::optional<int> wholeNumber(const QJsonValue& value) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number || std::abs(number) > 1e9) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

// An empty value is written as an explicit null, so the field stays in the JSON object instead of
// dropping out.
QJsonValue orNull(const std::optional<double>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue orNull(const std::optional<QString>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue orNull(const std::optional<int>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// The names of a folder's own subfolders, sorted.
QStringList subfolderNames(const QString& path) {
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Skipping empty parts makes "/a/Loops/" give "Loops". The path "/" has no parts left and is
// returned as it is.
QString lastComponent(const QString& path) {
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? path : parts.last();
}

// Dividing and multiplying as integers drops the last digit: 128 gives "120-129" and 87.5 gives
// "80-89". Tempos outside the range join the end bands, so 45 counts in "60-69" and 210 in
// "190-199". The limits and the label format must match the list of bands that health builds.
QString bandOf(double bpm) {
    const int low = std::clamp(static_cast<int>(bpm) / 10 * 10, 60, 190);
    return QStringLiteral("%1-%2").arg(low).arg(low + 9);
}

} // namespace

// An empty clock is replaced by the system time in seconds. clock_ has to be set before the body
// runs, because now() is called there.
LibrarySim::LibrarySim(std::function<double()> clock)
    : clock_(clock ? std::move(clock) : [] {
        return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    }) {
    // A library that is already set up: one scanned folder.
    addRoot(QStringLiteral("/srv/velmorin-samples/Starter Loops"), false);
    Root& starter = roots_.last();
    // No scan runs for this folder, so its files are marked as found by hand. Without this they
    // would stay out of the counts and pages.
    starter.found = fileCount(starter.id);
    starter.lastScan = now() - kStarterScannedAgo;
}

double LibrarySim::now() const {
    return clock_();
}

// The id counters are left alone, so folders and files added afterwards do not reuse ids from the
// library that was dropped.
void LibrarySim::startEmpty() {
    roots_.clear();
    files_.clear();
    overrides_.clear();
    job_.reset();
    lastJob_.reset();
    auditioning_.reset();
}

// ---- Folders and files -------------------------------------------------------------------

const LibrarySim::Root* LibrarySim::rootById(int id) const {
    for (const Root& root : roots_) {
        if (root.id == id) {
            return &root;
        }
    }
    return nullptr;
}

// Reuses the const search. Casting the const away is sound because this overload runs on a
// non-const object. The pointer goes stale when folders are added to or removed from roots_.
LibrarySim::Root* LibrarySim::rootById(int id) {
    return const_cast<Root*>(std::as_const(*this).rootById(id));
}

// A file the scans have found (a folder's first `found` files), or nothing.
const LibrarySim::File* LibrarySim::fileById(int id) const {
    QHash<int, int> seen;
    for (const File& file : files_) {
        // Counts the files of a folder in list order, so index is the file's place within its own
        // folder. With found at 10, the eleventh file has index 10 and is treated as not existing
        // yet.
        const int index = seen[file.rootId]++;
        if (file.id == id) {
            const Root* root = rootById(file.rootId);
            return root != nullptr && index < root->found ? &file : nullptr;
        }
    }
    return nullptr;
}

// Counts files that a scan has not reached yet as well, which is what a job needs for its total.
// Use visibleFiles for what the user may see.
int LibrarySim::fileCount(int rootId) const {
    return static_cast<int>(std::count_if(files_.cbegin(), files_.cend(),
                                          [rootId](const File& f) { return f.rootId == rootId; }));
}

// Counts the usable files among the found ones, so the number grows during a scan. It is the
// figure handed to quality_.
int LibrarySim::loopCount() const {
    const QList<const File*> files = visibleFiles();
    return static_cast<int>(
        std::count_if(files.begin(), files.end(), [](const File* file) { return file->usable; }));
}

// The files the scans have found: a folder's first `found` files. Pointers into files_, good
// until it changes: a large library is not copied for every snapshot.
QList<const LibrarySim::File*> LibrarySim::visibleFiles() const {
    QList<const File*> out;
    out.reserve(files_.size());
    QHash<int, int> seen;
    for (const File& file : files_) {
        const Root* root = rootById(file.rootId);
        if (root != nullptr && seen[file.rootId]++ < root->found) {
            out << &file;
        }
    }
    return out;
}

// Replaces the library with folders that count as scanned already, so no job is started. Zero or
// fewer files leave it empty.
void LibrarySim::startLarge(int files) {
    startEmpty();
    const QStringList folders = largeLibraryFolders();
    const QList<double> shares = largeLibraryShares();
    int left = files;
    for (qsizetype i = 0; i < folders.size() && left > 0; ++i) {
        // With 1000 files the folders get 450, 250, 200 and the remaining 100. A share that rounds
        // down to zero still gives one file while some are left: for 2 files the first two folders
        // get one each and the loop ends.
        const int count = i + 1 == folders.size()
                              ? left
                              : std::min(left, std::max(1, static_cast<int>(files * shares.at(i))));
        left -= count;
        Root root;
        root.id = nextRootId_++;
        root.path = folders.at(i);
        root.label = lastComponent(root.path);
        root.found = count;
        root.lastScan = now() - kStarterScannedAgo;
        roots_ << root;
        files_ << inventLargeFolder(static_cast<int>(i), root.path, root.id, nextFileId_, count);
        // Moved on by the whole count, because inventLargeFolder numbers its files from the id it
        // was given without touching this counter.
        nextFileId_ += count;
    }
    // One file in fifty carries a correction of the user's.
    for (const File& file : std::as_const(files_)) {
        if (file.id % 50 == 7) {
            Override fix;
            if (file.key) {
                // Switches between minor and major, so "F#m" becomes "F#" and "C" becomes "Cm". A
                // file without a key gets double its tempo instead. The fastest invented tempo,
                // 174, becomes 348, which is still within the 400 that relabelOp allows.
                fix.key = file.key->endsWith(u'm') ? file.key->chopped(1) : *file.key + u'm';
            } else {
                fix.bpm = file.bpm ? *file.bpm * 2 : 120.0;
            }
            overrides_.insert(file.id, fix);
        }
    }
}

// Adds a folder in one of two ways. A path that exists on disk has its samples read, and one that
// does not gets invented files. Neither way marks files as found: that is left to the scan, or to
// the caller when scan is false. Callers check for a duplicate path or a running job themselves.
void LibrarySim::addRoot(const QString& path, bool scan, int invented) {
    Root root;
    root.id = nextRootId_++;
    root.path = path;
    root.label = lastComponent(path);
    roots_ << root;

    // A real folder: its WAV files, labelled from their names.
    if (QDir(path).exists()) {
        Root& added = roots_.last();
        added.real = true;
        // Subfolders present now count as known, so lookForNewFolders reports just those that
        // appear later.
        added.known = subfolderNames(path);
        readRealFiles(added);
        if (scan) {
            startJob({root.id});
        }
        return;
    }

    // Invented files, the same for the same path.
    const int count = invented > 0 ? invented : roots_.size() == 1 ? kStarterFiles : kAddedFiles;
    // Kept between 0 and 96, so the sums below stay small and non-negative. It shifts the starting
    // point in the tables, which makes different paths tend to give different files.
    const auto h = static_cast<int>(qHash(path) % 97);
    const QString title =
        QString::fromLatin1(kTitles[static_cast<std::size_t>(h) % kTitles.size()]);
    for (int i = 0; i < count; ++i) {
        File file;
        file.id = nextFileId_++;
        file.rootId = root.id;
        file.role = QString::fromLatin1(kRoles[static_cast<std::size_t>(i + h) % kRoles.size()]);
        file.pack =
            QString::fromLatin1(kPacks[static_cast<std::size_t>(i / 8 + h) % kPacks.size()]);
        file.roleSrc = QString::fromLatin1(kSources[static_cast<std::size_t>(i) % kSources.size()]);
        const bool hit = file.role == u"oneshot";
        if (!hit) {
            // Steps of 3 through ten tempos, and of 5 through eight keys below, visit each entry
            // before repeating, since the step and the table size share no factor. A table of
            // another size could leave entries out.
            file.bpm = kTempos[static_cast<std::size_t>(i * 3 + h) % kTempos.size()];
            file.bars = kBars[static_cast<std::size_t>(i + h) % kBars.size()];
        }
        if (pitched(file.role)) {
            file.key =
                QString::fromLatin1(kKeys[static_cast<std::size_t>(i * 5 + h) % kKeys.size()]);
        }
        QString name =
            QStringLiteral("%1 %2 %3").arg(title, file.role).arg(i + 1, 2, 10, QChar(u'0'));
        if (file.bpm) {
            name += QStringLiteral(" %1").arg(*file.bpm);
        }
        if (file.key) {
            name += u' ' + *file.key;
        }
        file.name = name;
        file.path = path + u'/' + file.pack + u'/' + name + QStringLiteral(".wav");
        // Four beats to a bar and 60 / bpm seconds to a beat: 2 bars at 120 last 4 seconds.
        // One-shots have neither value and get 1.2 seconds.
        file.duration = file.bpm && file.bars ? *file.bars * 4 * 60.0 / *file.bpm : 1.2;
        // One-shots drop out for lack of a tempo. Loops of 8 bars at 174 are marked not ready as
        // well, although their labels are complete.
        file.usable = file.bpm && file.bars && playsOnKeys(file.role) &&
                      !(*file.bpm == 174 && *file.bars == 8);
        files_ << file;
    }
    if (scan) {
        startJob({root.id});
    }
}

// Adds just the files that are not held yet, matched by path. Files seen before keep their id, and
// with it the user's correction. New ones go at the end of files_, behind the folder's earlier
// files, so they stay beyond the `found` count until a scan reaches them.
void LibrarySim::readRealFiles(const Root& root) {
    QSet<QString> held;
    for (const File& file : files_) {
        if (file.rootId == root.id) {
            held.insert(file.path);
        }
    }
    for (const FoundSample& found : readSampleFolder(root.path)) {
        if (held.contains(found.path)) {
            continue;
        }
        File file;
        file.id = nextFileId_++;
        file.rootId = root.id;
        file.name = found.name;
        file.path = found.path;
        file.pack = found.pack;
        file.role = found.role;
        file.roleSrc = QStringLiteral("filename");
        file.key = found.key;
        file.duration = found.seconds;
        if (found.bpm) {
            file.bpm = *found.bpm;
            // A bar lasts 240 / bpm seconds, so 3.9 seconds at 120 is 1.95 bars and rounds to 2. A
            // sound shorter than half a bar rounds to 0, gets no bar count and so is not usable.
            const auto bars = static_cast<int>(std::lround(found.seconds * *found.bpm / 240.0));
            if (bars >= 1) {
                file.bars = bars;
            }
        }
        file.usable = file.bpm && file.bars && playsOnKeys(file.role);
        files_ << file;
    }
}

// Compares the disk with the subfolders known when the folder was added or last fully scanned. The
// list is built afresh, so a folder that is gone from disk drops out again. Invented folders are
// skipped, as they have nothing on disk.
void LibrarySim::lookForNewFolders() {
    for (Root& root : roots_) {
        if (root.real) {
            QStringList fresh = subfolderNames(root.path);
            fresh.removeIf([&root](const QString& name) { return root.known.contains(name); });
            root.newOnDisk = fresh;
        }
    }
}

// ---- Scans --------------------------------------------------------------------------------

void LibrarySim::startJob(const QList<int>& roots) {
    Job job;
    job.roots = roots;
    for (const int id : roots) {
        if (const Root* root = rootById(id); root != nullptr && root->real) {
            // Has to come before the count below, so that files added on disk since the last read
            // are part of the total.
            readRealFiles(*root);
        }
        job.total += fileCount(id);
    }
    job.startedAt = now();
    job.phase = QStringLiteral("walk");
    job_ = job;
}

// Ends the running job as "done" or "cancelled" and keeps a summary for block. A cancelled job
// leaves the files found so far in view but does not touch the time of the last scan, the known
// subfolders or quality_. Without a running job nothing happens.
void LibrarySim::finishJob(const QString& state) {
    if (!job_) {
        return;
    }
    const double finished = now();
    // Taken while job_ is still set, because jobJson gives an empty object without a job.
    QJsonObject last = jobJson();
    last.insert(QStringLiteral("state"), state);
    last.insert(QStringLiteral("phase"), QStringLiteral("done"));
    last.insert(QStringLiteral("finished_at"), finished);
    last.remove(QStringLiteral("eta_s"));
    if (state == u"done") {
        for (const int id : job_->roots) {
            if (Root* root = rootById(id)) {
                // Counted afresh, so files that joined the folder during the scan are included
                // too.
                root->found = fileCount(id);
                root->lastScan = finished;
                if (root->real) {
                    root->known = subfolderNames(root->path);
                    root->newOnDisk.clear();
                }
            }
        }
    }
    lastJob_ = last;
    job_.reset();
    if (state == u"done") {
        // Comes after the found counts are raised, so that loopCount sees the whole scan.
        quality_.scanEnded(loopCount(), finished);
    }
}

// Moves the simulation on by the given seconds: audition, quality, look for new folders, then
// scan. The scan comes last because the function returns early without a job.
void LibrarySim::advance(double seconds) {
    // Written as a negated test so that a NaN is turned away along with zero and negative steps.
    if (!(seconds > 0)) {
        return;
    }
    if (auditioning_) {
        auditionLeft_ -= seconds;
        if (auditionLeft_ <= 0) {
            auditioning_.reset();
        }
    }
    quality_.advance(seconds, now());
    sinceLook_ += seconds;
    if (sinceLook_ >= lookEvery) {
        // Starts again from zero, so one long step causes a single look, however many were due.
        sinceLook_ = 0;
        lookForNewFolders();
    }
    if (!job_) {
        return;
    }
    // One step counts for at most 10 seconds of scanning, so a long pause between calls does not
    // finish a scan at once. The progress is a fraction, which lets short steps add up, and it
    // stops at the total.
    job_->done =
        std::min(job_->done + scanRate * std::min(seconds, 10.0), static_cast<double>(job_->total));
    if (job_->done > 0) {
        job_->phase = QStringLiteral("analyse");
    }
    // The folders in the job are found in order.
    auto left = static_cast<int>(job_->done);
    for (const int id : job_->roots) {
        if (Root* root = rootById(id)) {
            const int count = fileCount(id);
            // Deals the progress out folder by folder. With folders of 64 and 48 files and 80
            // done, the first shows 64 and the second 16. At 50 done, left falls to -14 for the
            // second, and the max keeps its old value. The same max keeps known files in view
            // during a repeat scan.
            root->found = std::max(root->found, std::min(count, left));
            left -= count;
        }
    }
    // A job without files meets this on its first step, so scanning an empty folder still ends as
    // done.
    if (job_->done >= job_->total) {
        finishJob(QStringLiteral("done"));
    }
}

QJsonObject LibrarySim::jobJson() const {
    if (!job_) {
        return {};
    }
    QJsonArray roots;
    for (const int id : job_->roots) {
        roots.append(id);
    }
    // The fraction is cut off, so a file counts once it is fully done. The remaining time below
    // uses the same whole number.
    const int done = static_cast<int>(job_->done);
    return QJsonObject{{QStringLiteral("state"), QStringLiteral("running")},
                       {QStringLiteral("root_id"), job_->roots.isEmpty() ? 0 : job_->roots.first()},
                       {QStringLiteral("done"), done},
                       {QStringLiteral("total"), job_->total},
                       {QStringLiteral("rate"), scanRate},
                       {QStringLiteral("eta_s"), (job_->total - done) / scanRate},
                       {QStringLiteral("phase"), job_->phase},
                       {QStringLiteral("roots"), roots},
                       {QStringLiteral("started_at"), job_->startedAt}};
}

// ---- JSON shapes ---------------------------------------------------------------------------

QJsonObject LibrarySim::rootJson(const Root& root) const {
    int found = 0;
    int usable = 0;
    for (const File* file : visibleFiles()) {
        if (file->rootId == root.id) {
            ++found;
            usable += file->usable ? 1 : 0;
        }
    }
    return QJsonObject{
        {QStringLiteral("id"), root.id},       {QStringLiteral("path"), root.path},
        {QStringLiteral("label"), root.label}, {QStringLiteral("last_scan"), orNull(root.lastScan)},
        {QStringLiteral("n_files"), found},    {QStringLiteral("n_present"), found},
        {QStringLiteral("n_usable"), usable},  {QStringLiteral("exists"), true}};
}

QJsonArray LibrarySim::rootsJson() const {
    QJsonArray out;
    for (const Root& root : roots_) {
        out.append(rootJson(root));
    }
    return out;
}

// Builds a row from the file's own labels and lays the user's correction over them. Corrected
// fields get the source "user". The evidence and analysis parts keep the file's original labels,
// and so does the usable flag, so a correction does not make a file ready or unready.
QJsonObject LibrarySim::rowJson(const File& file) const {
    QString role = file.role;
    QString roleSrc = file.roleSrc;
    std::optional<double> bpm = file.bpm;
    // A file without a separate tempo source takes the source of its role, and without a tempo
    // there is no source at all. The key works the same way.
    std::optional<QString> bpmSrc =
        file.bpm ? std::optional<QString>(file.bpmSrc.value_or(file.roleSrc)) : std::nullopt;
    std::optional<QString> key = file.key;
    std::optional<QString> keySrc =
        file.key ? std::optional<QString>(file.keySrc.value_or(file.roleSrc)) : std::nullopt;
    QJsonValue override = QJsonValue::Null;
    const auto found = overrides_.constFind(file.id);
    // A role of the user's own is sure; their tempo or key carries no confidence.
    const bool userRole = found != overrides_.constEnd() && found->role;
    const QJsonValue roleConf = userRole ? 1.0 : file.roleConf;
    // A default QJsonValue is null, so a corrected tempo hides the confidence that belonged to the
    // old one.
    const QJsonValue bpmConf =
        found != overrides_.constEnd() && found->bpm ? QJsonValue() : orNull(file.bpmConf);
    const QJsonValue keyConf =
        found != overrides_.constEnd() && found->key ? QJsonValue() : orNull(file.keyConf);
    if (found != overrides_.constEnd()) {
        const Override& fix = found.value();
        override = QJsonObject{{QStringLiteral("role"), orNull(fix.role)},
                               {QStringLiteral("bpm"), orNull(fix.bpm)},
                               {QStringLiteral("key"), orNull(fix.key)},
                               {QStringLiteral("bars"), QJsonValue::Null},
                               {QStringLiteral("note"), QJsonValue::Null}};
        if (fix.role) {
            role = *fix.role;
            roleSrc = QStringLiteral("user");
        }
        if (fix.bpm) {
            bpm = fix.bpm;
            bpmSrc = QStringLiteral("user");
        }
        if (fix.key) {
            key = fix.key;
            keySrc = QStringLiteral("user");
        }
    }
    QJsonArray evidence;
    // A file with no evidence list gets one entry from the source of its role. A list that is set
    // but empty gives no entries.
    for (const QString& source : file.evidence.value_or(QStringList{file.roleSrc})) {
        evidence.append(QJsonObject{
            {QStringLiteral("source"), source},
            {QStringLiteral("role"), file.role.isEmpty() ? QJsonValue() : QJsonValue(file.role)},
            {QStringLiteral("bpm"), orNull(file.bpm)},
            {QStringLiteral("conf"), 0.8}});
    }
    QJsonObject row{{QStringLiteral("id"), file.id},
                    {QStringLiteral("name"), file.name},
                    {QStringLiteral("path"), file.path},
                    {QStringLiteral("pack"), file.pack},
                    {QStringLiteral("root_id"), file.rootId},
                    {QStringLiteral("missing"), file.missing},
                    {QStringLiteral("duration"), std::round(file.duration * 1000) / 1000},
                    {QStringLiteral("role"), role.isEmpty() ? QJsonValue() : QJsonValue(role)},
                    {QStringLiteral("role_src"), roleSrc},
                    {QStringLiteral("role_conf"), roleConf},
                    {QStringLiteral("bpm"), orNull(bpm)},
                    {QStringLiteral("bpm_src"), orNull(bpmSrc)},
                    {QStringLiteral("bpm_conf"), bpmConf},
                    {QStringLiteral("key"), orNull(key)},
                    {QStringLiteral("key_src"), orNull(keySrc)},
                    {QStringLiteral("key_conf"), keyConf},
                    {QStringLiteral("bars"), orNull(file.bars)},
                    {QStringLiteral("usable"), file.usable},
                    {QStringLiteral("reason"), orNull(file.reason)},
                    {QStringLiteral("override"), override},
                    {QStringLiteral("you"), found != overrides_.constEnd()},
                    {QStringLiteral("evidence"), evidence}};
    if (file.heard) {
        row.insert(QStringLiteral("analysis"),
                   QJsonObject{{QStringLiteral("bpm"), orNull(file.bpm)},
                               {QStringLiteral("bpm_conf"), orNull(file.bpmConf)},
                               {QStringLiteral("key"), orNull(file.key)},
                               {QStringLiteral("key_conf"), orNull(file.keyConf)},
                               {QStringLiteral("bars"), orNull(file.bars)}});
    }
    return row;
}

// Counts the found and usable files by role, tempo band and key, using the file's own labels
// without the user's corrections. It stores nothing, and coverage_delta stays null here because
// healthOp fills it in.
QJsonObject LibrarySim::health() const {
    const QList<const File*> files = visibleFiles();
    QJsonObject roles;
    QHash<QString, QHash<QString, int>> grid;
    QJsonObject keys;
    int usable = 0;
    for (const File* shown : files) {
        const File& file = *shown;
        if (!file.usable) {
            continue;
        }
        ++usable;
        roles.insert(file.role, roles.value(file.role).toInt() + 1);
        // The tempo is read without a check because files are marked usable only with a tempo and
        // a bar count. Code that sets usable has to keep to that.
        grid[file.role][bandOf(*file.bpm)] += 1;
        if (file.key) {
            keys.insert(*file.key, keys.value(*file.key).toInt() + 1);
        }
    }
    QJsonArray bands;
    // Gives 14 bands, from 60-69 to 190-199, including those without files.
    for (int low = 60; low <= 190; low += 10) {
        bands.append(QStringLiteral("%1-%2").arg(low).arg(low + 9));
    }
    QJsonObject gridJson;
    QJsonArray thin;
    for (auto it = grid.cbegin(); it != grid.cend(); ++it) {
        QJsonObject row;
        for (auto band = it.value().cbegin(); band != it.value().cend(); ++band) {
            row.insert(band.key(), band.value());
            // The grid holds cells with at least one file, so thin means exactly one. Empty cells
            // do not appear in the list.
            if (band.value() < 2) {
                thin.append(QJsonObject{{QStringLiteral("role"), it.key()},
                                        {QStringLiteral("band"), band.key()},
                                        {QStringLiteral("n"), band.value()}});
            }
        }
        gridJson.insert(it.key(), row);
    }
    QJsonArray sentences;
    if (!files.isEmpty()) {
        sentences.append(
            QStringLiteral("%1 of %2 files are ready to play.").arg(usable).arg(files.size()));
    }
    return QJsonObject{{QStringLiteral("at"), now()},
                       {QStringLiteral("totals"),
                        QJsonObject{{QStringLiteral("files"), static_cast<int>(files.size())},
                                    {QStringLiteral("analysed"), static_cast<int>(files.size())},
                                    {QStringLiteral("usable"), usable},
                                    {QStringLiteral("missing"), 0},
                                    {QStringLiteral("dups"), 0},
                                    {QStringLiteral("errors"), 0}}},
                       {QStringLiteral("roles"), roles},
                       {QStringLiteral("bands"), bands},
                       {QStringLiteral("grid"), gridJson},
                       {QStringLiteral("keys"), keys},
                       {QStringLiteral("thin"), thin},
                       {QStringLiteral("sentences"), sentences},
                       {QStringLiteral("coverage_delta"), QJsonValue::Null}};
}

// Adds to the plain report what changed since the previous health op, then keeps the new report as
// the next baseline. The first call has nothing to compare with and leaves coverage_delta null.
// Two calls in a row with no change between them give zero differences and empty lists.
QJsonObject LibrarySim::healthOp() {
    QJsonObject report = health();
    if (lastReport_) {
        // What changed since the last report: counts, roles and thin cells.
        const auto thinKeys = [](const QJsonObject& r) {
            QStringList keys;
            for (const QJsonValue& cell : r.value(QStringLiteral("thin")).toArray()) {
                const QJsonObject c = cell.toObject();
                keys << c.value(QStringLiteral("role")).toString() + u' ' +
                            c.value(QStringLiteral("band")).toString();
            }
            keys.sort();
            return keys;
        };
        const auto total = [](const QJsonObject& r, const char* key) {
            return r.value(QStringLiteral("totals")).toObject().value(QLatin1String(key)).toInt();
        };
        const QJsonObject before = lastReport_->value(QStringLiteral("roles")).toObject();
        const QJsonObject after = report.value(QStringLiteral("roles")).toObject();
        QJsonObject roles;
        for (const QString& role : libraryRoles()) {
            // A role missing from a report reads as 0, so one that vanished shows up as a negative
            // number. Going from 5 to 8 drums gives 3.
            const int change = after.value(role).toInt() - before.value(role).toInt();
            if (change != 0) {
                roles.insert(role, change);
            }
        }
        const QStringList thinBefore = thinKeys(*lastReport_);
        const QStringList thinAfter = thinKeys(report);
        QJsonArray filled;
        QJsonArray newlyThin;
        for (const QString& key : thinBefore) {
            if (!thinAfter.contains(key)) {
                filled.append(key);
            }
        }
        for (const QString& key : thinAfter) {
            if (!thinBefore.contains(key)) {
                newlyThin.append(key);
            }
        }
        report.insert(
            QStringLiteral("coverage_delta"),
            QJsonObject{
                {QStringLiteral("since"), lastReport_->value(QStringLiteral("at"))},
                {QStringLiteral("files"), total(report, "files") - total(*lastReport_, "files")},
                {QStringLiteral("usable"), total(report, "usable") - total(*lastReport_, "usable")},
                {QStringLiteral("roles"), roles},
                {QStringLiteral("filled"), filled},
                {QStringLiteral("newly_thin"), newlyThin}});
    }
    lastReport_ = report;
    return report;
}

// The status snapshot of the library. The keys job, last_job, auditioning, rebuild, message and
// new_folders are left out when they do not apply. last_job stays beside job while a new scan
// runs.
QJsonObject LibrarySim::block() const {
    int files = 0;
    int usable = 0;
    for (const File* file : visibleFiles()) {
        ++files;
        usable += file->usable ? 1 : 0;
    }
    QJsonArray mounts;
    for (const Root& root : roots_) {
        mounts.append(QJsonObject{{QStringLiteral("id"), root.id},
                                  {QStringLiteral("path"), root.path},
                                  {QStringLiteral("label"), root.label},
                                  {QStringLiteral("mounted"), true}});
    }
    QJsonObject block{{QStringLiteral("db_path"), QStringLiteral("library.db (simulated)")},
                      {QStringLiteral("pools_from_library"), !roots_.isEmpty()},
                      {QStringLiteral("n_roots"), static_cast<int>(roots_.size())},
                      {QStringLiteral("n_files"), files},
                      {QStringLiteral("n_usable"), usable},
                      {QStringLiteral("first_run"), roots_.isEmpty()},
                      {QStringLiteral("audition_level"), auditioning_ ? 0.4 : 0.0},
                      {QStringLiteral("roots"), mounts},
                      {QStringLiteral("unmounted"), QJsonArray()}};
    if (job_) {
        block.insert(QStringLiteral("job"), jobJson());
    }
    if (lastJob_) {
        block.insert(QStringLiteral("last_job"), *lastJob_);
    }
    if (auditioning_) {
        block.insert(QStringLiteral("auditioning"), *auditioning_);
    }
    if (roots_.isEmpty()) {
        block.insert(QStringLiteral("message"), QStringLiteral("add a sample folder to begin"));
    }
    if (rebuild_) {
        block.insert(QStringLiteral("rebuild"), QJsonObject{{QStringLiteral("state"), *rebuild_}});
    }
    block.insert(QStringLiteral("quality"), quality_.block(usable));
    QJsonArray newFolders;
    int newCount = 0;
    QString where;
    for (const Root& root : roots_) {
        if (!root.newOnDisk.isEmpty()) {
            newFolders.append(QJsonObject{
                {QStringLiteral("root_id"), root.id},
                {QStringLiteral("root"), root.path},
                {QStringLiteral("label"), root.label},
                {QStringLiteral("folders"), QJsonArray::fromStringList(root.newOnDisk)}});
            newCount += static_cast<int>(root.newOnDisk.size());
            where = root.label + QStringLiteral(": ") + root.newOnDisk.join(QStringLiteral(", "));
        }
    }
    if (!newFolders.isEmpty()) {
        // With several folders the list of names gives way to a count, so the message reads like
        // "3 new folders in 2 folders". With one it reads like "1 new folder in Loops: Kicks".
        if (newFolders.size() > 1) {
            where = QStringLiteral("%1 folders").arg(newFolders.size());
        }
        block.insert(QStringLiteral("new_folders"), newFolders);
        block.insert(QStringLiteral("new_folders_message"),
                     (newCount == 1 ? QStringLiteral("1 new folder in ")
                                    : QStringLiteral("%1 new folders in ").arg(newCount)) +
                         where);
    }
    return block;
}

// ---- The ops ---------------------------------------------------------------------------------

ActionReply LibrarySim::act(const QJsonValue& value) {
    const QJsonObject op = value.toObject();
    const QString name = op.value(QStringLiteral("op")).toString();
    if (name == u"roots") {
        return ok({{QStringLiteral("roots"), rootsJson()}});
    }
    if (name == u"health") {
        return ok(healthOp());
    }
    if (name == u"browse") {
        return browseOp(op);
    }
    if (name == u"add_root") {
        return addRootOp(op);
    }
    if (name == u"remove_root") {
        return removeRootOp(op);
    }
    if (name == u"scan") {
        return scanOp(op);
    }
    if (name == u"cancel") {
        if (!job_) {
            return refused(QStringLiteral("no scan running"));
        }
        finishJob(QStringLiteral("cancelled"));
        return ok();
    }
    if (name == u"audition") {
        return auditionOp(op);
    }
    if (name == u"audition_stop") {
        // Succeeds even when nothing is playing, unlike cancel, which is refused without a scan.
        auditioning_.reset();
        return ok();
    }
    if (name == u"relabel") {
        return relabelOp(op);
    }
    if (name == u"clear_override") {
        return clearOverrideOp(op);
    }
    if (name == u"rebuild") {
        // There is no rebuild work or waiting: the state is set at once, and block reports it from
        // then on.
        rebuild_ = QStringLiteral("installed");
        return ok({{QStringLiteral("state"), *rebuild_}});
    }
    if (name == u"score_quality") {
        return quality_.score(loopCount(), job_.has_value(), now());
    }
    if (name == u"stop_quality") {
        return quality_.stop(now());
    }
    return refused(QStringLiteral("unknown library op ") + name);
}

// Adding a folder that is already there is not an error: the reply carries its id with created
// false, and no scan is started.
ActionReply LibrarySim::addRootOp(const QJsonObject& op) {
    const QString path = op.value(QStringLiteral("path")).toString();
    if (path.isEmpty() || !path.startsWith(u'/')) {
        return refused(QStringLiteral("add_root needs an absolute folder path"));
    }
    QString clean = path;
    // "/a/b//" and "/a/b" become the same path, so the duplicate test below can compare text. The
    // size test keeps "/" from being emptied.
    while (clean.size() > 1 && clean.endsWith(u'/')) {
        clean.chop(1);
    }
    for (const Root& root : roots_) {
        if (root.path == clean) {
            return ok({{QStringLiteral("root_id"), root.id},
                       {QStringLiteral("created"), false},
                       {QStringLiteral("roots"), rootsJson()}});
        }
    }
    // A scan is wanted unless the op says otherwise. While another one runs the folder is added
    // without it, and its files wait for a later scan op.
    const bool scan = op.value(QStringLiteral("scan")).toBool(true) && !job_;
    addRoot(clean, scan);
    return ok({{QStringLiteral("root_id"), roots_.last().id},
               {QStringLiteral("created"), true},
               {QStringLiteral("roots"), rootsJson()}});
}

ActionReply LibrarySim::removeRootOp(const QJsonObject& op) {
    const std::optional<int> id = wholeNumber(op.value(QStringLiteral("id")));
    if (!id || rootById(*id) == nullptr) {
        return refused(QStringLiteral("no such folder"));
    }
    // Cancels the whole job, even if it also covers other folders, because its total counts the
    // files that are about to go.
    if (job_ && job_->roots.contains(*id)) {
        finishJob(QStringLiteral("cancelled"));
    }
    // Corrections go first, since the ids to drop are read from the files that the next step
    // removes.
    for (const File& file : files_) {
        if (file.rootId == *id) {
            overrides_.remove(file.id);
        }
    }
    files_.removeIf([id](const File& file) { return file.rootId == *id; });
    roots_.removeIf([id](const Root& root) { return root.id == *id; });
    // Runs after the removal, so that quality_ is given the number of loops that remain.
    quality_.shrinkTo(loopCount());
    return ok({{QStringLiteral("roots"), rootsJson()}});
}

ActionReply LibrarySim::scanOp(const QJsonObject& op) {
    if (job_) {
        return refused(QStringLiteral("a scan is already running"));
    }
    QList<int> roots;
    // A root_id that is present but wrong is refused rather than read as a request to scan
    // everything. Leaving the field out is what selects all folders.
    if (op.contains(QStringLiteral("root_id"))) {
        const std::optional<int> id = wholeNumber(op.value(QStringLiteral("root_id")));
        if (!id || rootById(*id) == nullptr) {
            return refused(QStringLiteral("no such folder"));
        }
        roots << *id;
    } else {
        for (const Root& root : roots_) {
            roots << root.id;
        }
    }
    if (roots.isEmpty()) {
        return refused(QStringLiteral("add a sample folder first"));
    }
    startJob(roots);
    return ok({{QStringLiteral("job"), jobJson()}});
}

// Filters the visible files, sorts what is left and turns just the asked page into rows. Working
// on pointers keeps this cheap for a large library. A filter of the wrong type is ignored as if it
// were absent.
ActionReply LibrarySim::browseOp(const QJsonObject& op) const {
    QList<const File*> rows = visibleFiles();
    const auto keep = [&rows](auto&& pass) {
        rows.removeIf([&pass](const File* file) { return !pass(*file); });
    };
    // This and the next two lambdas put the user's correction before the file's own label, so that
    // filters and sorting agree with what rowJson shows.
    const auto effectiveRole = [this](const File& f) {
        const auto fix = overrides_.constFind(f.id);
        return fix != overrides_.constEnd() && fix->role ? *fix->role : f.role;
    };
    const auto effectiveBpm = [this](const File& f) {
        const auto fix = overrides_.constFind(f.id);
        return fix != overrides_.constEnd() && fix->bpm ? fix->bpm : f.bpm;
    };
    const auto effectiveKey = [this](const File& f) {
        const auto fix = overrides_.constFind(f.id);
        return fix != overrides_.constEnd() && fix->key ? fix->key : f.key;
    };
    if (const QString q = op.value(QStringLiteral("q")).toString().toLower(); !q.isEmpty()) {
        keep([&q](const File& f) { return f.name.toLower().contains(q); });
    }
    if (const QJsonValue role = op.value(QStringLiteral("role")); role.isString()) {
        keep([&](const File& f) { return effectiveRole(f) == role.toString(); });
    }
    if (const std::optional<int> low = wholeNumber(op.value(QStringLiteral("bpm_lo")))) {
        // A file without a tempo counts as 0 here and in the next filter. A positive lower bound
        // drops it, while an upper bound alone lets it through.
        keep([&](const File& f) { return effectiveBpm(f).value_or(0) >= *low; });
    }
    if (const std::optional<int> high = wholeNumber(op.value(QStringLiteral("bpm_hi")))) {
        keep([&](const File& f) { return effectiveBpm(f).value_or(0) <= *high; });
    }
    if (const QJsonValue key = op.value(QStringLiteral("key")); key.isString()) {
        keep([&](const File& f) { return effectiveKey(f) == key.toString(); });
    }
    if (const QJsonValue usable = op.value(QStringLiteral("usable")); usable.isBool()) {
        keep([&](const File& f) { return f.usable == usable.toBool(); });
    }
    if (const std::optional<int> root = wholeNumber(op.value(QStringLiteral("root_id")))) {
        keep([&](const File& f) { return f.rootId == *root; });
    }

    // A leading minus asks for descending order, as in "-bpm". An unknown sort name falls through
    // to sorting by file name.
    QString sort = op.value(QStringLiteral("sort")).toString(QStringLiteral("name"));
    const bool descending = sort.startsWith(u'-');
    if (descending) {
        sort.remove(0, 1);
    }
    // Stable, so files that compare equal keep their library order and do not change places
    // between pages.
    std::stable_sort(rows.begin(), rows.end(), [&](const File* left, const File* right) {
        const File& a = *left;
        const File& b = *right;
        if (sort == u"bpm") {
            return effectiveBpm(a).value_or(0) < effectiveBpm(b).value_or(0);
        }
        if (sort == u"role") {
            return effectiveRole(a) < effectiveRole(b);
        }
        if (sort == u"key") {
            return effectiveKey(a).value_or(QString()) < effectiveKey(b).value_or(QString());
        }
        // Compares just whether a correction exists, not the stored confidence. Ascending puts
        // corrected files last, and "-conf" puts them first.
        if (sort == u"conf") {
            // The user's own labels are the surest.
            return overrides_.contains(a.id) < overrides_.contains(b.id);
        }
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    if (descending) {
        // Reverses ties as well, so a descending list is the exact mirror of the ascending one.
        std::reverse(rows.begin(), rows.end());
    }

    // A per_page of 0 becomes 1 and 9999 becomes 500. Pages count from 0, so page 2 with 100 rows
    // holds rows 200 to 299.
    const int perPage =
        std::clamp(wholeNumber(op.value(QStringLiteral("per_page"))).value_or(kDefaultPerPage), 1,
                   kLargestPage);
    const int page = std::max(wholeNumber(op.value(QStringLiteral("page"))).value_or(0), 0);
    QJsonArray shown;
    // Widened before multiplying, because a page near 1e9 times 500 does not fit in an int. A page
    // past the end gives no rows but still the right total.
    for (qsizetype i = static_cast<qsizetype>(page) * perPage;
         i < rows.size() && i < static_cast<qsizetype>(page + 1) * perPage; ++i) {
        shown.append(rowJson(*rows.at(i)));
    }
    return ok({{QStringLiteral("total"), static_cast<int>(rows.size())},
               {QStringLiteral("page"), page},
               {QStringLiteral("per_page"), perPage},
               {QStringLiteral("rows"), shown}});
}

// A field left out of the op keeps its earlier correction, and a null takes that correction away.
// The changes are made on a copy that is stored at the end, so a refusal halfway leaves the old
// correction untouched.
ActionReply LibrarySim::relabelOp(const QJsonObject& op) {
    const std::optional<int> id = wholeNumber(op.value(QStringLiteral("file_id")));
    const File* file = id ? fileById(*id) : nullptr;
    if (file == nullptr) {
        return refused(QStringLiteral("no such file"));
    }
    Override fix = overrides_.value(*id);
    if (op.contains(QStringLiteral("role"))) {
        const QJsonValue role = op.value(QStringLiteral("role"));
        if (role.isNull()) {
            fix.role.reset();
        } else if (!role.isString() || !libraryRoles().contains(role.toString())) {
            return refused(QStringLiteral("unknown role ") + role.toVariant().toString());
        } else {
            fix.role = role.toString();
        }
    }
    if (op.contains(QStringLiteral("bpm"))) {
        const QJsonValue bpm = op.value(QStringLiteral("bpm"));
        if (bpm.isNull()) {
            fix.bpm.reset();
        } else if (!bpm.isDouble() || !(bpm.toDouble() >= 20 && bpm.toDouble() <= 400)) {
            return refused(QStringLiteral("tempo must be between 20 and 400"));
        } else {
            fix.bpm = bpm.toDouble();
        }
    }
    if (op.contains(QStringLiteral("key"))) {
        // Accepts "C", "F#m" and "Bb", and turns down "H" or a lower-case "am". It is static so
        // that the pattern is built once.
        static const QRegularExpression keyPattern(QStringLiteral("^[A-G][#b]?m?$"));
        const QJsonValue key = op.value(QStringLiteral("key"));
        if (key.isNull()) {
            fix.key.reset();
        } else if (!key.isString() || !keyPattern.match(key.toString()).hasMatch()) {
            return refused(QStringLiteral("not a key: ") + key.toVariant().toString());
        } else {
            fix.key = key.toString();
        }
    }
    overrides_.insert(*id, fix);
    // Storing the correction does not change files_, so the pointer from fileById is still good
    // here.
    return ok({{QStringLiteral("row"), rowJson(*file)}});
}

// Also succeeds for a file without a correction. The row in the reply shows the file's own labels
// again.
ActionReply LibrarySim::clearOverrideOp(const QJsonObject& op) {
    const std::optional<int> id = wholeNumber(op.value(QStringLiteral("file_id")));
    const File* file = id ? fileById(*id) : nullptr;
    if (file == nullptr) {
        return refused(QStringLiteral("no such file"));
    }
    overrides_.remove(*id);
    return ok({{QStringLiteral("row"), rowJson(*file)}});
}

ActionReply LibrarySim::auditionOp(const QJsonObject& op) {
    const std::optional<int> id = wholeNumber(op.value(QStringLiteral("file_id")));
    const File* file = id ? fileById(*id) : nullptr;
    if (file == nullptr) {
        return refused(QStringLiteral("no such file"));
    }
    // Replaces an audition that is already playing. The time left is the file's length capped at 8
    // seconds, so a 2 second loop ends after 2 and an 11 second one after 8. advance counts it
    // down.
    auditioning_ = *id;
    auditionLeft_ = std::min(file->duration, kAuditionLongest);
    return ok();
}

} // namespace enginesim
