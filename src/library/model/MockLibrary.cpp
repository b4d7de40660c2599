/*
 * Plays a sample library in memory and feeds it to the library model. seedMock sets folders, jobs
 * and corrections for a scene, tick moves the running job on, and handleOp reads and changes that
 * same state when a request comes in. block gathers the state into one map, which healthAnswer
 * encodes as JSON, decodes and applies to the model. start seeds once and sets off a chain of
 * ticks on the client's time base. Whatever changes the state must do so before healthAnswer for
 * the model to see it in that step.
 */
#include "library/model/MockLibrary.h"

#include "engine/model/EngineClient.h"
#include "engine/wire/BlockReading.h"
#include "engine/wire/JsonDocument.h"
#include "library/model/LibraryModel.h"
#include "library/model/MockLibraryData.h"
#include "platform/UserDefaults.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <cmath>

namespace library {

using namespace mockdata;

namespace {

// Both the delay between ticks and the time step used to work out how many files a tick adds.
constexpr double tickSeconds = 0.25;
// The wait before the relabel scene picks its rows, which come from the browse request made while
// seeding.
constexpr double relabelStagingSeconds = 0.4;
constexpr double auditionSeconds = 4;

const QStringList& sceneNames() {
    static const QStringList names{QStringLiteral("empty"), QStringLiteral("scanning"),
                                   QStringLiteral("complete"), QStringLiteral("relabel")};
    return names;
}

const QString& packFolder() {
    static const QString name = QStringLiteral("Nightfall Textures 2024-11");
    return name;
}

// A missing key gives an invalid QVariant, whose own conversion would yield 0; going through isInt
// lets the caller choose the fallback instead.
qint64 intOr(const QVariant& value, qint64 fallback) {
    return isInt(value) ? value.toLongLong() : fallback;
}

QByteArray json(const QVariantMap& map) {
    return QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact);
}

// The shape of every refused op. handleOp returns it directly, so nothing gathered in its answer
// so far is sent along.
QByteArray failure(const QString& error) {
    return json({{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}});
}

} // namespace

bool mockLibraryEnabled() {
    return platform::devSwitch(platform::switches::mockLibrary);
}

QString knownMockScene(const QString& name) {
    return sceneNames().contains(name) ? name : QStringLiteral("complete");
}

QString mockLibraryScene() {
    // A variable that is set wins even if it names no known scene: the result is then "complete"
    // and the stored default is not read.
    if (qEnvironmentVariableIsSet("VELMORIN_MOCK_LIBRARY_STATE")) {
        return knownMockScene(qEnvironmentVariable("VELMORIN_MOCK_LIBRARY_STATE"));
    }
    const QVariant stored = platform::userDefault(platform::keys::mockLibraryState);
    // A stored value of another type is ignored rather than converted.
    if (stored.typeId() == QMetaType::QString) {
        return knownMockScene(stored.toString());
    }
    return QStringLiteral("complete");
}

// Only takes in the scene name and the file list; folders and jobs stay empty until start or
// seedMock runs. The file list is loaded here once, and corrections are kept beside it in
// overrides_, so seeding again need not reload it.
MockLibrary::MockLibrary(LibraryModel& model, const QString& scene, QObject* parent)
    : QObject(parent)
    , model_(model)
    , state_(knownMockScene(scene))
    , files_(mockFiles())
    , rateDraw_([] { return QRandomGenerator::global()->generateDouble(); }) {}

double MockLibrary::nowUnix() const {
    return model_.unixNow();
}

engine::TimeBase& MockLibrary::time() const {
    return model_.client().timeBase();
}

void MockLibrary::start() {
    // A second call would otherwise start a second chain of ticks, and the scan would move at
    // twice the speed.
    if (started_) {
        return;
    }
    started_ = true;
    seedMock(state_);
    scheduleTick();
}

void MockLibrary::scheduleTick() {
    // Each run books the next one, so the chain goes on for as long as this object lives. The
    // QPointer ends it after destruction, when the callback finds null and books nothing.
    time().schedule(tickSeconds, *this, [self = QPointer(this)] {
        if (self) {
            self->tick();
            self->scheduleTick();
        }
    });
}

void MockLibrary::seedMock(const QString& scene) {
    // 1. The scene's own state.
    state_ = knownMockScene(scene);
    // Clears what the former scene and later ops left behind. files_ and the op log stay.
    // auditionEnds_ needs no reset because tick reads it only while an audition is set.
    overrides_.clear();
    auditioning_.reset();
    job_.reset();
    lastJob_.reset();

    // 2. The browser starts again.
    model_.panel().setSelection({});
    model_.panel().setPickerFor(std::nullopt);
    model_.panel().setEdit(std::nullopt);
    model_.panel().setFilter(LibFilter{});
    model_.firstRun().setWelcomeDismissed(false);
    model_.requests().setChangedSinceApply(0);

    // 3-4. Folders and jobs.
    const double now = nowUnix();
    roots_.clear();
    // The empty scene gets no folder at all, which is what makes block report a first run and
    // browse see a library without roots.
    if (state_ != QLatin1String("empty")) {
        roots_ << QVariantMap{{QStringLiteral("id"), 1},
                              {QStringLiteral("path"),
                               QStringLiteral("/Volumes/Samples/Sample Packs/") + packFolder()},
                              {QStringLiteral("label"), packFolder()},
                              {QStringLiteral("added_at"), 0},
                              {QStringLiteral("last_scan"), now - 3600},
                              {QStringLiteral("n_files"), 1560},
                              {QStringLiteral("n_present"), 1560},
                              {QStringLiteral("n_usable"), 1556},
                              {QStringLiteral("exists"), true}};
    }
    // The second folder has a null last_scan and zero counts because its first scan is the job
    // below; both carry id 2 and must keep matching.
    if (state_ == QLatin1String("scanning")) {
        roots_ << QVariantMap{{QStringLiteral("id"), 2},
                              {QStringLiteral("path"), QStringLiteral("/Volumes/Samples")},
                              {QStringLiteral("label"), QStringLiteral("Samples")},
                              {QStringLiteral("added_at"), 0},
                              {QStringLiteral("last_scan"), null()},
                              {QStringLiteral("n_files"), 0},
                              {QStringLiteral("n_present"), 0},
                              {QStringLiteral("n_usable"), 0},
                              {QStringLiteral("exists"), true}};
        // The figures agree with each other: 326 s at 38 files a second is about 12400 done, and
        // the 142600 left take about 3753 s. tick then recomputes done, rate and eta_s from here.
        job_ = QVariantMap{{QStringLiteral("state"), QStringLiteral("running")},
                           {QStringLiteral("root_id"), 2},
                           {QStringLiteral("done"), 12400},
                           {QStringLiteral("total"), 155000},
                           {QStringLiteral("rate"), 38.0},
                           {QStringLiteral("eta_s"), (155000.0 - 12400.0) / 38.0},
                           {QStringLiteral("phase"), QStringLiteral("analyse")},
                           {QStringLiteral("roots"), QVariantList{2}},
                           {QStringLiteral("started_at"), now - 326}};
    } else if (state_ == QLatin1String("complete") || state_ == QLatin1String("relabel")) {
        roots_ << QVariantMap{{QStringLiteral("id"), 2},
                              {QStringLiteral("path"), QStringLiteral("/Volumes/Samples/Loops")},
                              {QStringLiteral("label"), QStringLiteral("Loops")},
                              {QStringLiteral("added_at"), 0},
                              {QStringLiteral("last_scan"), now - 600},
                              {QStringLiteral("n_files"), 2410},
                              {QStringLiteral("n_present"), 2410},
                              {QStringLiteral("n_usable"), 2232},
                              {QStringLiteral("exists"), true}};
        // Matches the second folder above: the same id, the same 2410 files, and an end time equal
        // to its last_scan.
        lastJob_ = QVariantMap{{QStringLiteral("state"), QStringLiteral("done")},
                               {QStringLiteral("root_id"), 2},
                               {QStringLiteral("done"), 2410},
                               {QStringLiteral("total"), 2410},
                               {QStringLiteral("rate"), 41.0},
                               {QStringLiteral("phase"), QStringLiteral("done")},
                               {QStringLiteral("finished_at"), now - 600}};
    }

    // 5. Two corrections to show in the relabel scene.
    if (state_ == QLatin1String("relabel") && files_.size() >= 5) {
        // A correction holds these five keys, with null for a field that is not corrected. The
        // relabel op starts from the same shape.
        const QVariantMap blank{{QStringLiteral("role"), null()},
                                {QStringLiteral("bpm"), null()},
                                {QStringLiteral("key"), null()},
                                {QStringLiteral("bars"), null()},
                                {QStringLiteral("note"), null()}};
        QVariantMap pads = blank;
        pads.insert(QStringLiteral("role"), QStringLiteral("pads"));
        // Corrections are keyed by the file's id, not by its place in the list. The highest place
        // used is 4, hence the test for five files.
        overrides_.insert(intOr(files_.at(1).toMap().value(QStringLiteral("id")), 0), pads);
        QVariantMap tempoKey = blank;
        tempoKey.insert(QStringLiteral("bpm"), 87.0);
        tempoKey.insert(QStringLiteral("key"), QStringLiteral("Gm"));
        overrides_.insert(intOr(files_.at(4).toMap().value(QStringLiteral("id")), 0), tempoKey);
    }

    // 6-7. Publish, and fill the panel when it shows (or the scene is empty).
    healthAnswer();
    // These requests come after folders, jobs and corrections are in place, because handleOp
    // builds its answers from them.
    if (model_.panel().open() || state_ == QLatin1String("empty")) {
        model_.requests().askLibraryRoots();
        model_.requests().askLibraryHealth();
        model_.browseLibrary();
    }

    // 8. The relabel scene opens the batch bar and a role picker.
    if (state_ == QLatin1String("relabel")) {
        // The callback touches only the model, so it holds a guarded pointer to that and not to
        // the mock. The rows are read when it fires, not when it is booked.
        time().schedule(relabelStagingSeconds, model_, [model = QPointer(&model_)] {
            if (!model) {
                return;
            }
            const QList<engine::LibRow>& rows = model->requests().rows();
            // Place 8 is the highest one read below; with fewer rows the staging is skipped and
            // the panel stays as it is.
            if (rows.size() < 9) {
                return;
            }
            model->panel().setSelection({rows.at(6).id, rows.at(7).id, rows.at(8).id});
            model->panel().setPickerFor(rows.at(2).id);
        });
    }
}

void MockLibrary::tick() {
    if (job_) {
        // The draw is clamped, so the rate stays between 36 and 40 and the division for eta_s
        // never meets zero. A draw of 0.5 gives 38.
        const double rate = 36.0 + 4.0 * std::clamp(rateDraw_(), 0.0, 1.0);
        const qint64 total = intOr(job_->value(QStringLiteral("total")), 1);
        // The step is cut to whole files: 38 × 0.25 is 9.5, so 9 are added and 12400 becomes
        // 12409. The minimum keeps done from passing total, and eta_s reaches 0 there.
        const qint64 done = std::min(intOr(job_->value(QStringLiteral("done")), 0) +
                                         static_cast<qint64>(rate * tickSeconds),
                                     total);
        job_->insert(QStringLiteral("done"), done);
        job_->insert(QStringLiteral("rate"), rate);
        job_->insert(QStringLiteral("eta_s"), static_cast<double>(total - done) / rate);
    }
    // Checked before the block is published, so the same tick already reports the audition as
    // over. It can last up to one tick longer than its set time.
    if (auditioning_ && nowUnix() > auditionEnds_) {
        auditioning_.reset();
    }
    healthAnswer();
}

// Works everything out anew from the current state, so there are no stored totals to keep in step.
// Absent jobs, auditions and messages are written as null, so the set of keys is the same in every
// block.
QVariantMap MockLibrary::block() const {
    qint64 files = 0;
    qint64 usable = 0;
    // The complete scene adds 1560 and 2410 to 3970 files, and 1556 and 2232 to 3788 usable ones.
    for (const QVariant& root : roots_) {
        const QVariantMap folder = root.toMap();
        files += intOr(folder.value(QStringLiteral("n_files")), 0);
        usable += intOr(folder.value(QStringLiteral("n_usable")), 0);
    }
    const bool empty = roots_.isEmpty();
    return {
        {QStringLiteral("db_path"), QStringLiteral("library.db (mock)")},
        {QStringLiteral("pools_from_library"), true},
        {QStringLiteral("n_roots"), static_cast<int>(roots_.size())},
        {QStringLiteral("n_files"), files},
        {QStringLiteral("n_usable"), usable},
        {QStringLiteral("first_run"), empty},
        {QStringLiteral("audition_level"), auditioning_ ? QVariant(0.3) : QVariant(0)},
        {QStringLiteral("job"), job_ ? QVariant(*job_) : null()},
        {QStringLiteral("last_job"), lastJob_ ? QVariant(*lastJob_) : null()},
        {QStringLiteral("auditioning"), auditioning_ ? QVariant::fromValue(*auditioning_) : null()},
        {QStringLiteral("message"),
         empty ? QVariant(QStringLiteral("add a sample folder to begin")) : null()}};
}

// Called after seeding, on every tick and when an audition starts or stops. The other ops leave
// publishing to the next tick, so their effect on the block can lag by a quarter of a second.
void MockLibrary::healthAnswer() {
    // Through JSON, so the block obeys the same lenient decoding as the
    // engine's; a block that does not come through is skipped this time.
    const QByteArray bytes = json(block());
    if (const std::optional<engine::LibraryWire> wire =
            engine::wire::readJsonObject(QByteArrayView(bytes), engine::decodeLibraryWire)) {
        model_.applyLibraryWire(*wire);
    }
}

// Picks a branch by the op's name; each branch changes the state and adds its keys to an answer
// that starts as ok. Refusals return early with failure.
QByteArray MockLibrary::handleOp(const QVariantMap& op) {
    // Logged before anything is checked, so refused and unknown ops appear in the log too.
    ops_ << op;
    const QVariant opValue = op.value(QStringLiteral("op"));
    // An op that is not a string becomes an empty name, matches no branch and ends in the unknown
    // op failure.
    const QString name = isString(opValue) ? opValue.toString() : QString();
    QVariantMap answer{{QStringLiteral("ok"), true}};
    // Returns a copy of the record, or nothing for an id that is not an integer or not in the
    // list. Once it has found a file, the same id can be used as a key for overrides_.
    const auto findFile = [this](const QVariant& id) -> std::optional<QVariantMap> {
        if (!isInt(id)) {
            return std::nullopt;
        }
        for (const QVariant& file : files_) {
            const QVariantMap map = file.toMap();
            if (isInt(map.value(QStringLiteral("id"))) &&
                map.value(QStringLiteral("id")).toLongLong() == id.toLongLong()) {
                return map;
            }
        }
        return std::nullopt;
    };

    if (name == QLatin1String("roots")) {
        answer.insert(QStringLiteral("roots"), roots_);
    } else if (name == QLatin1String("add_root")) {
        const QVariant pathValue = op.value(QStringLiteral("path"));
        const QString path =
            isString(pathValue) ? pathValue.toString() : QStringLiteral("/Volumes/Samples/New");
        // The new id is one above the largest in use: folders 1 and 3 give 4, and an empty list
        // gives 1. Counting the folders instead could hand out an id still in use after a removal.
        qint64 largest = 0;
        for (const QVariant& root : roots_) {
            largest = std::max(largest, intOr(root.toMap().value(QStringLiteral("id")), 0));
        }
        const qint64 id = largest + 1;
        roots_ << QVariantMap{{QStringLiteral("id"), id},
                              {QStringLiteral("path"), path},
                              {QStringLiteral("label"), engine::blocks::lastPathComponent(path)},
                              {QStringLiteral("added_at"), 0},
                              {QStringLiteral("last_scan"), null()},
                              {QStringLiteral("n_files"), 0},
                              {QStringLiteral("n_present"), 0},
                              {QStringLiteral("n_usable"), 0},
                              {QStringLiteral("exists"), true}};
        // Without a true scan flag the folder is only added. The total of the job is a fixed
        // figure, not taken from the path.
        const QVariant scan = op.value(QStringLiteral("scan"));
        if (isBool(scan) && scan.toBool()) {
            job_ = QVariantMap{{QStringLiteral("state"), QStringLiteral("running")},
                               {QStringLiteral("root_id"), id},
                               {QStringLiteral("done"), 0},
                               {QStringLiteral("total"), 4200},
                               {QStringLiteral("rate"), 0.0},
                               {QStringLiteral("phase"), QStringLiteral("walk")},
                               {QStringLiteral("roots"), QVariantList{id}}};
        }
        answer.insert(QStringLiteral("root_id"), id);
        answer.insert(QStringLiteral("created"), true);
        answer.insert(QStringLiteral("roots"), roots_);
    } else if (name == QLatin1String("remove_root")) {
        // Folder ids here start at 1, so the fallback of -1 matches none: a request without a
        // usable id removes nothing and still answers with the full list.
        const qint64 id = intOr(op.value(QStringLiteral("id")), -1);
        roots_.removeIf([id](const QVariant& root) {
            const QVariant own = root.toMap().value(QStringLiteral("id"));
            return isInt(own) && own.toLongLong() == id;
        });
        answer.insert(QStringLiteral("roots"), roots_);
    } else if (name == QLatin1String("scan")) {
        // Only the presence of job_ counts, not its state or how far it has come.
        if (job_) {
            return failure(QStringLiteral("a scan is already running"));
        }
        // Without a root_id the scan is for the first seeded folder.
        const QVariant rootId =
            op.contains(QStringLiteral("root_id")) ? op.value(QStringLiteral("root_id")) : 1;
        job_ = QVariantMap{{QStringLiteral("state"), QStringLiteral("running")},
                           {QStringLiteral("root_id"), rootId},
                           {QStringLiteral("done"), 0},
                           {QStringLiteral("total"), 1560},
                           {QStringLiteral("rate"), 0.0},
                           {QStringLiteral("phase"), QStringLiteral("walk")},
                           {QStringLiteral("roots"), QVariantList{1}}};
        answer.insert(QStringLiteral("job"), *job_);
    } else if (name == QLatin1String("cancel")) {
        if (!job_) {
            return failure(QStringLiteral("no scan running"));
        }
        // The job ends at once, without passing through a "cancelling" state. The next block shows
        // no job and this record as the last one.
        job_.reset();
        lastJob_ = QVariantMap{{QStringLiteral("state"), QStringLiteral("cancelled")},
                               {QStringLiteral("finished_at"), nowUnix()}};
    } else if (name == QLatin1String("health")) {
        // Inserting a map merges its keys into the top level of the answer, beside "ok", and does
        // not nest them; a key present in both would take the inserted value. The browse answer is
        // merged the same way.
        answer.insert(scanSummary(state_, nowUnix()));
    } else if (name == QLatin1String("browse")) {
        answer.insert(browsePage(op, state_, !roots_.isEmpty(), files_, overrides_));
    } else if (name == QLatin1String("relabel")) {
        const QVariant id = op.value(QStringLiteral("file_id"));
        const std::optional<QVariantMap> file = findFile(id);
        if (!file) {
            return failure(QStringLiteral("no such file"));
        }
        // Starts from the correction already held, so separate requests add up: a role set first
        // is kept when a later op sends only a bpm.
        QVariantMap fix =
            overrides_.value(id.toLongLong(), QVariantMap{{QStringLiteral("role"), null()},
                                                          {QStringLiteral("bpm"), null()},
                                                          {QStringLiteral("key"), null()},
                                                          {QStringLiteral("bars"), null()},
                                                          {QStringLiteral("note"), null()}});
        // A key that is absent leaves its field alone, while one sent as null clears it. The note
        // is not in this list, so it passes through unchanged.
        for (const char* key : {"role", "bpm", "key", "bars"}) {
            const QString field = QString::fromLatin1(key);
            if (op.contains(field)) {
                const QVariant value = op.value(field);
                fix.insert(field, isNull(value) ? null() : value);
            }
        }
        // Stored before the row is built, because fileRow reads the corrections and the answer has
        // to include this one.
        overrides_.insert(id.toLongLong(), fix);
        answer.insert(QStringLiteral("row"), fileRow(*file, overrides_));
    } else if (name == QLatin1String("clear_override")) {
        const QVariant id = op.value(QStringLiteral("file_id"));
        const std::optional<QVariantMap> file = findFile(id);
        if (!file) {
            return failure(QStringLiteral("no such file"));
        }
        // Removing a correction that does not exist changes nothing, and the answer is still ok
        // with the row as it stands.
        overrides_.remove(id.toLongLong());
        answer.insert(QStringLiteral("row"), fileRow(*file, overrides_));
    } else if (name == QLatin1String("audition")) {
        if (roots_.isEmpty()) {
            return failure(QStringLiteral("no such file"));
        }
        const QVariant id = op.value(QStringLiteral("file_id"));
        // A new audition replaces the current one and gets its full four seconds. An id that is
        // not an integer leaves none set.
        auditioning_ = isInt(id) ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
        auditionEnds_ = nowUnix() + auditionSeconds;
        // Published right away so that the panel need not wait for the next tick to show the
        // change; stopping does the same.
        healthAnswer();
    } else if (name == QLatin1String("audition_stop")) {
        auditioning_.reset();
        healthAnswer();
    } else if (name == QLatin1String("rebuild")) {
        // A fixed reply: no state changes and no job is started.
        answer.insert(QStringLiteral("state"), QStringLiteral("installed"));
    } else {
        return failure(QStringLiteral("unknown library op ") + name);
    }
    return json(answer);
}

} // namespace library
