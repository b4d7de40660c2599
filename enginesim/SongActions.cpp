// The song's answers to the actions the client sends.

#include "Song.h"
#include "Wav.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace enginesim {

namespace {

// Caps the length of the silent files, so a long song still exports quickly.
constexpr double kMaxExportSeconds = 8.0;

// Gives nothing for a non-number, a fraction or a magnitude above 1e9; that bound keeps the cast
// within int. 4.0 gives 4, 4.5 gives nothing.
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

// Counts up from 001 until a name is unused, going to four digits after 999. It creates nothing,
// so the caller must write the file or folder before the name counts as taken. The suffix is empty
// for a folder.
QString freeName(const QDir& folder, const QString& stem, const QString& suffix) {
    for (int n = 1;; ++n) {
        const QString name =
            QStringLiteral("%1-%2%3").arg(stem).arg(n, 3, 10, QChar(u'0')).arg(suffix);
        if (!folder.exists(name)) {
            return name;
        }
    }
}

} // namespace

// Offers the action to the parts of the song in a fixed order, and the first reply wins. An empty
// reply means that the part does not handle the name, which is different from a reply that refuses
// it; an empty result here means that nobody did.
std::optional<ActionReply> Song::act(const QString& name, const QJsonValue& value) {
    // A take branch names a recorded take or a ghost not taken: a take that
    // matches plays again; otherwise the song branches onto the ghost. An
    // engine without recording has neither.
    if (name == u"take_branch") {
        auto reply = recording_.act(name, value, transport_ == u"playing",
                                    static_cast<int>(history_.size()));
        // These replies are final: a 404, a 405 or a take that was found. Another reply is
        // dropped, and the name goes on to the handlers below.
        if (reply && (reply->status == 404 || reply->status == 405 ||
                      reply->body.value(QStringLiteral("result")) == QStringLiteral("ok"))) {
            return reply;
        }
    }
    if (auto reply = review_.act(*this, name, value)) {
        return reply;
    }
    if (auto reply = atmos_.act(*this, name, value)) {
        return reply;
    }
    if (std::optional<ActionReply> reply = summon_.act(name, value)) {
        return reply;
    }
    if (name == u"press") {
        return press(value);
    }
    if (name == u"undo") {
        return undo();
    }
    if (name == u"pause" || name == u"resume" || name == u"start" || name == u"stop") {
        return transportAction(name);
    }
    if (name == u"seek") {
        return seek(value);
    }
    if (name == u"loop") {
        return loop(value);
    }
    if (name == u"pad") {
        return pad(value);
    }
    if (name == u"knob") {
        return knob(value);
    }
    if (name == u"export") {
        return exportMix(value);
    }
    if (name == u"prefs") {
        return prefs(value);
    }
    if (name == u"song") {
        return files_->act(*this, value);
    }
    if (name == u"library") {
        return library_.act(value);
    }
    if (name == u"track") {
        return track(value);
    }
    // Asked last, so the names above take precedence. A take_branch that nobody took up is put to
    // it a second time here.
    if (auto reply = recording_.act(name, value, transport_ == u"playing",
                                    static_cast<int>(history_.size()))) {
        return reply;
    }
    if (name == u"reveal") {
        // Only the log shows the action, with a dash when there is no exported path.
        log(QStringLiteral("reveal %1")
                .arg(export_.path.isEmpty() ? QStringLiteral("-") : export_.path));
        return ok();
    }
    return std::nullopt;
}

// While playing, the move is only armed and waits for the next bar line; otherwise it is committed
// at once. A malformed index is a bad value, while a valid key that cannot be used now is refused,
// so the client can tell the two apart.
ActionReply Song::press(const QJsonValue& value) {
    const auto index = wholeNumber(value);
    if (!index || *index < 0 || *index > 7) {
        return badValue(QStringLiteral("press expects a key index 0-7"));
    }
    if (songComplete_) {
        return refused(QStringLiteral("the song is complete; CLEAR starts a new one"));
    }
    if (*index >= options_.size()) {
        return refused(QStringLiteral("key %1 has no option").arg(*index));
    }
    if (transport_ != u"playing") {
        // Nothing moves the playhead: the move lands on the bar where it stands.
        commit(*index, bar());
        return ok({{QStringLiteral("committed"), true}, {QStringLiteral("at_bar"), bar()}});
    }
    // A second press before the bar line replaces the first, as one move at most is armed.
    armed_ = *index;
    log(QStringLiteral("armed %1").arg(options_[*index].label));
    return ok({{QStringLiteral("armed"), *index}, {QStringLiteral("at_bar"), bar() + 1}});
}

// Takes back one thing per call, the latest first: an armed move is dropped before any committed
// step is touched. The playhead and the frontier stay where they are.
ActionReply Song::undo() {
    if (armed_) {
        armed_.reset();
        return ok({{QStringLiteral("undone"), QStringLiteral("armed")}});
    }
    if (history_.isEmpty()) {
        return refused(QStringLiteral("nothing to undo"));
    }
    const Step step = history_.takeLast();
    // The step holds the whole lanes, so gain, mute and solo also return to what they were just
    // before the commit.
    lanes_ = step.lanesBefore;
    energy_ = step.energyBefore;
    // Follows the removal above, so that the options are drawn for the shorter history.
    refreshOptions();
    log(QStringLiteral("undid %1").arg(step.option.label));
    return ok({{QStringLiteral("undone"), step.option.label}});
}

// Stop clears the song, pause works only from playing and resume only from paused. A request that
// does not fit the present state changes nothing and is still answered with ok, so the client must
// read the transport in the reply: resume on a stopped song gives "stopped".
ActionReply Song::transportAction(const QString& name) {
    if (name == u"stop") {
        transport_ = QStringLiteral("stopped");
        reset();
        log(QStringLiteral("cleared the song"));
    } else if (name == u"pause") {
        if (transport_ == u"playing") {
            transport_ = QStringLiteral("paused");
        }
    } else if (name == u"resume") {
        if (transport_ == u"paused") {
            transport_ = QStringLiteral("playing");
        }
    } else if (transport_ != u"playing") { // start
        // A finished song stands at its end with nothing left to play, so start begins a new one.
        // A song stopped part way goes on from its playhead.
        if (songComplete_) {
            reset();
        }
        transport_ = QStringLiteral("playing");
    }
    return ok({{QStringLiteral("transport"), transport_}});
}

// Turns a bar or a step into a target bar and cuts the song there. If both are given, the bar
// counts. A value that is not an object reads as an empty one and so ends as a bad value.
ActionReply Song::seek(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    std::optional<int> target;
    if (object.contains(QStringLiteral("bar"))) {
        target = wholeNumber(object.value(QStringLiteral("bar")));
    } else if (object.contains(QStringLiteral("step"))) {
        const auto step = wholeNumber(object.value(QStringLiteral("step")));
        // With 3 steps, 0 to 2 are accepted and 3 is refused. A step that is not a whole number
        // leaves the target empty and is reported below as a bad value.
        if (step && *step >= 0 && *step < history_.size()) {
            target = history_[*step].bar;
        } else if (step) {
            return refused(QStringLiteral("there is no step %1").arg(*step));
        }
    }
    if (!target) {
        return badValue(QStringLiteral("seek expects {\"bar\"} or {\"step\"}"));
    }
    if (*target < 0) {
        return refused(QStringLiteral("bar %1 is before the song").arg(*target));
    }
    // The frontier itself is allowed. Beyond it the status is 200 with ok set to false, so the
    // outcome is in the body and not in the status.
    if (*target > frontier_) {
        QJsonObject body{
            {QStringLiteral("ok"), false},
            {QStringLiteral("reason"), QStringLiteral("bar %1 is past the frontier").arg(*target)}};
        return {200, body};
    }
    review_.branchAt(*this, *target); // what followed the bar is dropped
    return ok({{QStringLiteral("bar"), *target}});
}

// Has two forms. With a start, the span is adjusted to fit and the reply says what was applied;
// without one, the loop begins at the playhead and an unfit length is an error.
ActionReply Song::loop(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    if (!value.isObject() || !object.contains(QStringLiteral("bars"))) {
        return badValue(QStringLiteral("loop expects {\"bars\"}"));
    }
    const QJsonValue bars = object.value(QStringLiteral("bars"));
    // An explicit null ends the loop; a missing "bars" was turned away above, so a malformed
    // request does not end it by accident.
    if (bars.isNull()) {
        loop_.reset();
        return ok({{QStringLiteral("bars"), QJsonValue::Null}});
    }
    if (!bars.isDouble() || !std::isfinite(bars.toDouble())) {
        return badValue(QStringLiteral("loop bars must be a number or null"));
    }
    if (object.contains(QStringLiteral("start"))) {
        // A span dragged on the map: loops are whole bars, so the span is snapped.
        const QJsonValue startValue = object.value(QStringLiteral("start"));
        if (!startValue.isDouble() || !std::isfinite(startValue.toDouble())) {
            return badValue(QStringLiteral("loop start must be a number"));
        }
        const double askedStart = startValue.toDouble();
        const double askedBars = bars.toDouble();
        // The length is settled first, because the latest possible start depends on it. A start of
        // 3.7 with 5.2 bars gives bar 3 and 5 bars; in a 64-bar song, start 62 with 4 bars moves
        // back to 60. The upper limit is 16 bars, or the song if shorter.
        const int length =
            std::clamp(static_cast<int>(std::lround(askedBars)), 1, std::min(16, songBars_));
        const int start = std::clamp(static_cast<int>(std::floor(std::max(askedStart, 0.0))), 0,
                                     songBars_ - length);
        loop_ = Loop{start, length};
        // True for rounding as well as for a span moved or cut to fit, so the client knows to
        // redraw it.
        const bool snapped = start != askedStart || length != askedBars;
        return ok({{QStringLiteral("applied"), QJsonObject{{QStringLiteral("start"), start},
                                                           {QStringLiteral("bars"), length}}},
                   {QStringLiteral("snapped"), snapped}});
    }
    const auto length = wholeNumber(bars);
    // This form has no limit of 16: a loop may cover the whole song.
    if (!length || *length < 1 || *length > songBars_) {
        return badValue(QStringLiteral("loop bars must be a whole number of bars in the song"));
    }
    // Near the end the start moves back so that the loop fits: at bar 62 of 64, a loop of 4 starts
    // at 60.
    const int start = std::clamp(bar(), 0, songBars_ - *length);
    loop_ = Loop{start, *length};
    return ok({{QStringLiteral("bars"), *length}, {QStringLiteral("start"), start}});
}

ActionReply Song::pad(const QJsonValue& value) {
    // A missing id reads as undefined, which is not a number and so fails the test below.
    const auto id = wholeNumber(value.toObject().value(QStringLiteral("id")));
    if (!id || *id < 0 || *id > 3) {
        return badValue(QStringLiteral("pad expects {\"id\": 0-3}"));
    }
    // The playhead counts bars from 0, the log from 1.
    log(QStringLiteral("pad %1 at bar %2").arg(*id).arg(bar() + 1));
    return ok({{QStringLiteral("id"), *id}});
}

// Out-of-range numbers are brought into range and not refused. The reply holds the value that was
// kept, which may differ from the one sent.
ActionReply Song::knob(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QString name = object.value(QStringLiteral("name")).toString();
    const QJsonValue raw = object.value(QStringLiteral("value"));
    if (!raw.isDouble() || !std::isfinite(raw.toDouble())) {
        return badValue(QStringLiteral("knob expects {\"name\", \"value\"}"));
    }
    const double number = raw.toDouble();
    double applied = 0;
    if (name == u"energy") {
        knobEnergy_ = applied = std::clamp(number, 0.0, 1.0);
    } else if (name == u"wander") {
        knobWander_ = applied = std::clamp(number, 0.0, 1.0);
    } else if (name == u"tone") {
        // Rounded before it is limited, so the tone is a whole number: 2.6 gives 3 and 60 gives
        // 48.
        knobTone_ = applied = std::clamp(std::round(number), -48.0, 48.0);
    } else if (name == u"length") {
        // The inner clamp keeps the number small enough for the cast. The song cannot be made
        // shorter than what was already reached: with the frontier at bar 20, the least length is
        // 21.
        const int bars = std::clamp(static_cast<int>(std::lround(std::clamp(number, 0.0, 1e6))),
                                    std::max(4, frontier_ + 1), 4096);
        songBars_ = bars;
        applied = bars;
        // A loop that no longer fits is dropped, not shortened: a loop over bars 28 to 31 goes
        // when the song is cut to 30.
        if (loop_ && loop_->start + loop_->bars > songBars_) {
            loop_.reset();
        }
        // Section edges are fractions of the song length, so they move with it.
        rebuildPlan();
    } else {
        return badValue(QStringLiteral("unknown knob ") + name);
    }
    // The options depend on the energy and wander knobs, but not on tone or length.
    if (name != u"length" && name != u"tone") {
        refreshOptions();
    }
    return ok({{QStringLiteral("name"), name}, {QStringLiteral("value"), applied}});
}

// Nothing runs in the background: the state stays at "rendering" until an export finishes or
// fails, or the song is cleared.
void Song::startRendering() {
    export_ = ExportState{};
    export_.state = QStringLiteral("rendering");
}

// Writes silent files of a plausible length in place of a mix, all within the call. The result is
// gathered in a local state and shown only when the last file is written, so a snapshot does not
// report a half-finished export as done.
ActionReply Song::exportMix(const QJsonValue& value) {
    const bool stems = value.toObject().value(QStringLiteral("stems")).toBool(false);
    QString folderPath = outDir_;
    if (folderPath.isEmpty()) {
        folderPath = QDir::homePath() + QStringLiteral("/Music/Velmorin");
    }
    // Replaces the whole export state, so the path and stems of an earlier export are no longer
    // reported. Files already written stay on disk.
    const auto fail = [this](const QString& error) {
        export_ = ExportState{};
        export_.state = QStringLiteral("failed");
        export_.error = error;
        log(QStringLiteral("export failed: ") + error);
        return refused(error, 500);
    };
    QDir folder(folderPath);
    if (!folder.mkpath(QStringLiteral("."))) {
        return fail(QStringLiteral("cannot create the folder ") + folderPath);
    }
    // A song still in its first bar counts as one bar, so the length is not zero. Twelve beats at
    // 96 bpm give 12 * 60 / 96 = 7.5 seconds; anything over 8 becomes 8.0, and the result is
    // rounded to a tenth.
    const double played = std::max(bar(), 1) * kBeatsPerBar * 60.0 / bpm_;
    const double seconds = std::round(std::min(played, kMaxExportSeconds) * 10.0) / 10.0;

    const QString path =
        folder.filePath(exportOverwrite_ ? QStringLiteral("velmorin-mix.wav")
                                         : freeName(folder, QStringLiteral("velmorin-mix"),
                                                    QStringLiteral(".wav")));
    QString error;
    if (!writeSilentWav(path, seconds, &error)) {
        return fail(QStringLiteral("cannot write %1: %2").arg(path, error));
    }
    ExportState done;
    done.state = QStringLiteral("done");
    done.path = path;
    done.seconds = seconds;
    QJsonObject body{{QStringLiteral("path"), path}};
    if (!exportWithoutSeconds_) {
        body.insert(QStringLiteral("seconds"), seconds);
    }
    if (stems) {
        // Stems get a new numbered folder even when the mix itself is overwritten.
        const QString stemFolder =
            folder.filePath(freeName(folder, QStringLiteral("velmorin-stems"), QString()));
        if (!QDir().mkpath(stemFolder)) {
            return fail(QStringLiteral("cannot create the folder ") + stemFolder);
        }
        for (const LaneState& lane : lanes_) {
            // The role is the file name, which lets a stem be matched to its lane.
            const QString stemPath = QDir(stemFolder).filePath(lane.role + QStringLiteral(".wav"));
            if (!writeSilentWav(stemPath, seconds, &error)) {
                return fail(QStringLiteral("cannot write %1: %2").arg(stemPath, error));
            }
            done.stems.append(stemPath);
        }
        done.folder = stemFolder;
        QJsonArray stemList;
        for (const QString& stem : done.stems) {
            stemList.append(stem);
        }
        body.insert(QStringLiteral("stems"), stemList);
        body.insert(QStringLiteral("folder"), stemFolder);
    }
    export_ = done;
    log(QStringLiteral("exported %1").arg(QFileInfo(path).fileName()));
    return ok(body);
}

// Takes the settings that are present and answers with the ones now in force, so an empty request
// serves as a query. Folders that are not set are left out of the reply.
ActionReply Song::prefs(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue outDir = object.value(QStringLiteral("out_dir"));
    if (outDir.isString()) {
        const QString folder = outDir.toString();
        // A relative path would depend on the working directory of the process.
        if (!QDir::isAbsolutePath(folder)) {
            return badValue(QStringLiteral("out_dir must be an absolute path"));
        }
        outDir_ = folder;
    }
    const QJsonValue takesDir = object.value(QStringLiteral("takes_dir"));
    if (takesDir.isString() && QDir::isAbsolutePath(takesDir.toString())) {
        files_->setTakesDir(takesDir.toString());
    }
    const QJsonValue autoScore = object.value(QStringLiteral("auto_score"));
    if (autoScore.isBool()) {
        library_.setAutoScore(autoScore.toBool());
    } else if (!autoScore.isUndefined()) {
        return badValue(QStringLiteral("auto_score must be true or false"));
    }
    QJsonObject body{{QStringLiteral("auto_score"), library_.autoScore()}};
    if (!outDir_.isEmpty()) {
        body.insert(QStringLiteral("out_dir"), outDir_);
    }
    if (!files_->takesDir().isEmpty()) {
        body.insert(QStringLiteral("takes_dir"), files_->takesDir());
    }
    return ok(body);
}

} // namespace enginesim
