/*
 * Simulates recording vocal takes over a looping song, with invented peaks in place of audio.
 * act() and track() take requests, advanceBeats() moves the clock and gathers peaks, and
 * onBarLine() carries out what has to wait for a bar. A take passes through armed, counting,
 * recording and finishing before commitTake() stores it as a lane and returns to idle. Beats must
 * be advanced before their bar line is reported, or the last peaks of the bar miss the take.
 * writeBlocks() and appendLanes() only read this state to build the snapshot.
 */
#include "RecordingSim.h"

#include "Random.h"
#include "SongMoves.h"

#include <algorithm>
#include <cmath>

namespace enginesim {

namespace {

double rounded(double value, int decimals = 3) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

QJsonArray toArray(const QList<double>& list) {
    QJsonArray array;
    for (const double value : list) {
        array.append(rounded(value));
    }
    return array;
}

// act() returns nullopt for a name that is not listed here, so a new recording action has to be
// added to this list as well as handled there.
bool isRecordingAction(const QString& name) {
    static const QStringList names{QStringLiteral("rec"),          QStringLiteral("take_branch"),
                                   QStringLiteral("audio_input"),  QStringLiteral("monitor"),
                                   QStringLiteral("latency_trim"), QStringLiteral("vocal_space"),
                                   QStringLiteral("audio_device")};
    return names.contains(name);
}

} // namespace

RecordingSim::RecordingSim(quint64 seed)
    : seed_(seed) {}

// The clock, the seed and the audio settings survive a reset. phaseStart_ and stepAtArm_ may keep
// old values, because both are set again before a new take uses them.
void RecordingSim::reset() {
    state_ = QStringLiteral("idle");
    target_.clear();
    passes_ = 0;
    livePeaks_.clear();
    takes_.clear();
    takesMade_ = 0;
}

// Depends on nothing but the seed and the slice number, so asking twice for a slice gives the same
// peak and the calls can come in any order.
double RecordingSim::signalPeak(qint64 slice) const {
    // A phrase of sung notes: a note every half beat with a falling envelope, phrases that
    // swell and rest over two bars, and a little noise.
    Random rng = Random::derived(seed_, {0x766f6963u, static_cast<quint64>(slice)});
    const double beat = static_cast<double>(slice) * kBeatsPerBar / kPeaksPerBar;
    // The envelope starts at 1 on each half beat and falls to about 0.05 (e to the power -3) just
    // before the next one.
    const double note = std::exp(-3.0 * (beat * 2 - std::floor(beat * 2)));
    const double phrase = 0.5 + 0.5 * std::sin(beat * 3.14159265 / 4 + (seed_ % 7));
    // The terms add up to between 0.08 and 0.98, so a sung slice is never fully silent and never
    // reaches full scale.
    return std::clamp(0.08 + 0.8 * note * phrase + 0.1 * rng.unit(), 0.0, 1.0);
}

// True from arming until the take is stored or dropped, not just while peaks are gathered.
bool RecordingSim::youLive() const {
    return state_ != u"idle";
}

// The first take is "you"; after that the lowest free number is used. With "you" and "you1"
// present the answer is "you2", and if "you1" is then removed it is "you1" again. The plain "you"
// returns only when no takes are left.
QString RecordingSim::nextRole() const {
    const auto taken = [this](const QString& role) {
        return std::any_of(takes_.cbegin(), takes_.cend(),
                           [&](const TakeLane& take) { return take.role == role; });
    };
    if (takes_.isEmpty()) {
        return QStringLiteral("you");
    }
    for (int n = 1;; ++n) {
        const QString role = QStringLiteral("you%1").arg(n);
        if (!taken(role)) {
            return role;
        }
    }
}

// ---- Actions ---------------------------------------------------------------------------------

std::optional<ActionReply> RecordingSim::act(const QString& name, const QJsonValue& value,
                                             bool playing, int steps) {
    // Checked before supported(), so names that are not recording actions get nullopt even when
    // recording is switched off.
    if (!isRecordingAction(name)) {
        return std::nullopt;
    }
    if (!supported()) {
        const QString error = unsupportedStatus_ == 405 ? QStringLiteral("method not allowed")
                                                        : QStringLiteral("unknown action ") + name;
        return ActionReply{unsupportedStatus_, QJsonObject{{QStringLiteral("ok"), false},
                                                           {QStringLiteral("error"), error}}};
    }
    if (name == u"rec") {
        return rec(value, playing, steps);
    }
    if (name == u"take_branch") {
        return takeBranch(value);
    }
    return audio_.act(name, value);
}

// Requests change the state only as far as they can without a bar line: arm and stop set a state
// that onBarLine() acts on later. A value that is not a string reads as empty text and ends in the
// badValue() reply.
ActionReply RecordingSim::rec(const QJsonValue& value, bool playing, int steps) {
    const QString action = value.toString();
    if (action == u"arm") {
        if (state_ != u"idle") {
            return refused(QStringLiteral("already ") + state_);
        }
        if (!audio_.hasInput()) {
            return refused(QStringLiteral("choose an input first"));
        }
        if (!playing) {
            return refused(QStringLiteral("start the song first; recording begins on a bar"));
        }
        state_ = QStringLiteral("armed");
        // The role is fixed now, so the reply, the snapshots and the stored take all carry the
        // same one.
        target_ = nextRole();
        // The take belongs to the step count at arming, not to the one at which recording starts.
        // take_branch has to name this number to find it.
        stepAtArm_ = steps;
        return ok({{QStringLiteral("state"), state_}, {QStringLiteral("role"), target_}});
    }
    if (action == u"cancel") {
        // Once recording has begun, cancel changes nothing. It still answers ok, and the state in
        // the reply shows that the take goes on.
        if (state_ == u"armed" || state_ == u"counting") {
            state_ = QStringLiteral("idle");
            target_.clear();
        }
        return ok({{QStringLiteral("state"), state_}});
    }
    if (action == u"stop") {
        if (state_ != u"recording") {
            return refused(QStringLiteral("nothing is recording"));
        }
        // The take runs on to the next bar line, where onBarLine() stores it. Until then
        // advanceBeats() keeps adding peaks.
        state_ = QStringLiteral("finishing");
        return ok({{QStringLiteral("state"), state_}});
    }
    if (action == u"undo_pass") {
        // The first pass cannot be undone, so a take being recorded has at least one. Only the
        // counter goes back; the gathered peaks stay as they are.
        if (state_ != u"recording" || passes_ < 2) {
            return refused(QStringLiteral("no pass to undo"));
        }
        --passes_;
        return ok({{QStringLiteral("passes"), passes_}});
    }
    return badValue(QStringLiteral("rec expects arm, cancel, stop or undo_pass"));
}

// Makes a stored take active at once, unlike the "active" request in track(), which waits for the
// bar. The label may be the role or the name, and the first take that matches wins. A value that
// is not an object yields no step or label and is refused.
ActionReply RecordingSim::takeBranch(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue step = object.value(QStringLiteral("step"));
    const QJsonValue label = object.value(QStringLiteral("label"));
    if (!step.isDouble() || !label.isString()) {
        return badValue(QStringLiteral("take_branch expects {\"step\", \"label\"}"));
    }
    const double stepNumber = step.toDouble();
    for (TakeLane& take : takes_) {
        if (take.step == stepNumber &&
            (take.role == label.toString() || take.name == label.toString())) {
            take.active = true;
            // A switch still waiting for the bar would otherwise undo this choice there.
            take.pendingActive.reset();
            return ok({{QStringLiteral("result"), QStringLiteral("ok")},
                       {QStringLiteral("role"), take.role}});
        }
    }
    // A missing take is reported in the body with status 200, so a caller has to look at "ok" or
    // "result".
    return {200,
            QJsonObject{
                {QStringLiteral("ok"), false},
                {QStringLiteral("result"), QStringLiteral("not_found")},
                {QStringLiteral("error"),
                 QStringLiteral("no take %1 at step %2").arg(label.toString()).arg(stepNumber)}}};
}

// Handles one change per request: the keys are tried in a fixed order and the first usable one
// returns. A request with both gain_db and mute changes only the gain. nullopt means that no take
// has this role, which differs from a request that is refused.
std::optional<ActionReply> RecordingSim::track(const QString& role, const QJsonObject& request) {
    const auto it = std::find_if(takes_.begin(), takes_.end(),
                                 [&](const TakeLane& take) { return take.role == role; });
    if (it == takes_.end()) {
        return std::nullopt;
    }
    TakeLane& take = *it;
    if (const QJsonValue gain = request.value(QStringLiteral("gain_db")); gain.isDouble()) {
        // Kept within -60 to 6 dB and rounded to a tenth: -3.14 becomes -3.1, and 9 becomes 6.
        take.gainDb = std::round(std::clamp(gain.toDouble(), -60.0, 6.0) * 10) / 10;
        return ok({{QStringLiteral("gain_db"), take.gainDb}});
    }
    if (request.value(QStringLiteral("reset")).toBool()) {
        take.gainDb = 0;
        return ok({{QStringLiteral("gain_db"), take.gainDb}});
    }
    if (const QJsonValue mute = request.value(QStringLiteral("mute")); mute.isBool()) {
        take.mute = mute.toBool();
        return ok({{QStringLiteral("mute"), take.mute}});
    }
    if (const QJsonValue solo = request.value(QStringLiteral("solo")); solo.isBool()) {
        take.solo = solo.toBool();
        return ok({{QStringLiteral("solo"), take.solo}});
    }
    if (const QJsonValue active = request.value(QStringLiteral("active")); active.isBool()) {
        // Takes switch on the bar.
        if (active.toBool() == take.active) {
            // Asking for the state the take already has withdraws a switch that was still waiting.
            take.pendingActive.reset();
        } else {
            take.pendingActive = active.toBool();
        }
        return ok(
            {{QStringLiteral("active"), active.toBool()}, {QStringLiteral("at_next_bar"), true}});
    }
    if (request.value(QStringLiteral("remove")).toBool()) {
        // The lane stays in the list, and can still sound, until onBarLine() erases it.
        take.pendingRemove = true;
        return ok({{QStringLiteral("remove"), true}, {QStringLiteral("at_next_bar"), true}});
    }
    return badValue(QStringLiteral("track expects gain_db, reset, mute, solo, active or remove"));
}

// ---- Time ---------------------------------------------------------------------------------------

void RecordingSim::advanceBeats(double beats) {
    // The negated test also stops NaN, which would spoil clock_ for good.
    if (!(beats > 0)) {
        return;
    }
    // The clock runs in every state, because the count-in and the idle meter are read from it too.
    clock_ += beats;
    if (state_ != u"recording" && state_ != u"finishing") {
        return;
    }
    // One peak for every slice of the take that is complete.
    const double slices = (clock_ - phaseStart_) * kPeaksPerBar / kBeatsPerBar;
    // One call may complete several slices, hence the loop. The small tolerance makes up for
    // rounding in the summed beats: 2.9999999999 slices count as 3. Peaks are numbered from the
    // start of the take, and kMaxPeaks bounds the list.
    while (livePeaks_.size() < kMaxPeaks && livePeaks_.size() + 1 <= slices + 1e-9) {
        livePeaks_.append(signalPeak(livePeaks_.size()));
    }
}

// Each call moves the recording on by at most one stage, apart from the end of the song. Armed at
// some point in a bar, it starts counting at the next line and recording at the one after, which
// makes the count-in one full bar.
void RecordingSim::onBarLine(bool wrapped, bool songEnded) {
    // Takes switch and go on the bar.
    for (TakeLane& take : takes_) {
        if (take.pendingActive) {
            take.active = *take.pendingActive;
            take.pendingActive.reset();
        }
    }
    takes_.removeIf([](const TakeLane& take) { return take.pendingRemove; });

    if (state_ == u"armed") {
        state_ = QStringLiteral("counting");
        // phaseStart_ marks the start of the count-in here and is moved to the start of the take
        // at the next bar line.
        phaseStart_ = clock_;
    } else if (state_ == u"counting") {
        state_ = QStringLiteral("recording");
        phaseStart_ = clock_;
        passes_ = 1;
        livePeaks_.clear();
    } else if (state_ == u"recording") {
        // A wrap adds a pass to the same take; the peaks carry on in one list and do not start
        // over.
        if (wrapped) {
            ++passes_;
        }
        // A full list ends the take by itself, but only here, so it still closes on a bar line.
        if (livePeaks_.size() >= kMaxPeaks) {
            commitTake();
        }
    } else if (state_ == u"finishing") {
        commitTake();
    }
    // The end of the song keeps what was recorded but drops a take that was only armed or
    // counting. If recording began on this very line there are no peaks yet, and commitTake()
    // stores nothing.
    if (songEnded) {
        if (state_ == u"recording" || state_ == u"finishing") {
            commitTake();
        }
        state_ = QStringLiteral("idle");
        target_.clear();
    }
}

// Stores the take if it has peaks and goes back to idle either way, so a take without sound leaves
// no lane and uses up no number.
void RecordingSim::commitTake() {
    if (!livePeaks_.isEmpty()) {
        TakeLane take;
        take.role = target_.isEmpty() ? nextRole() : target_;
        // The number counts takes made since the last reset(), not takes present, so names are not
        // reused after a removal, while roles can be.
        take.name = QStringLiteral("Take %1").arg(++takesMade_);
        take.peaks = livePeaks_;
        // A started bar counts as a whole one: peaks for one and a half bars give 2. The tolerance
        // keeps an exact number of bars from being rounded up.
        take.bars = std::max(1, static_cast<int>(std::ceil(
                                    static_cast<double>(livePeaks_.size()) / kPeaksPerBar - 1e-9)));
        take.passes = std::max(passes_, 1);
        take.step = stepAtArm_;
        takes_.append(take);
    }
    state_ = QStringLiteral("idle");
    target_.clear();
    passes_ = 0;
    livePeaks_.clear();
}

// ---- Snapshot
// -------------------------------------------------------------------------------------

void RecordingSim::writeBlocks(QJsonObject& snapshot) const {
    // Without recording support the snapshot gets none of these blocks, not even empty ones.
    if (!supported()) {
        return;
    }
    const bool taking = state_ == u"recording" || state_ == u"finishing";
    // The input as the meter hears it: the voice while a take runs, a quiet room otherwise.
    const auto slice = static_cast<qint64>(std::floor(clock_ * kPeaksPerBar / kBeatsPerBar));
    // The meter follows the running clock, not the take, so it also moves while idle. A signal
    // peak of 0.5 shows as 0.1 in the quiet room, and as 0.5 during a take.
    const double level = !audio_.hasInput() ? 0.0
                         : taking           ? signalPeak(slice)
                                            : 0.05 + 0.1 * signalPeak(slice);
    QJsonObject rec{{QStringLiteral("state"), state_},
                    {QStringLiteral("level"), rounded(level)},
                    {QStringLiteral("passes"), taking ? passes_ : 0},
                    {QStringLiteral("next_role"), nextRole()},
                    {QStringLiteral("next_overdub"), false},
                    {QStringLiteral("next_pass"), taking ? passes_ + 1 : 1},
                    {QStringLiteral("overdub"), false},
                    {QStringLiteral("monitor"), audio_.monitorBlock().value(QStringLiteral("on"))},
                    {QStringLiteral("compensation_ms"), audio_.compMs()},
                    {QStringLiteral("comp_ms"), audio_.compMs()},
                    {QStringLiteral("trim_ms"), audio_.trimMs()},
                    {QStringLiteral("peaks_per_bar"), kPeaksPerBar},
                    {QStringLiteral("error"), QJsonValue()}};
    if (state_ != u"idle") {
        rec.insert(QStringLiteral("role"), target_);
    }
    if (state_ == u"counting") {
        // The beats left before the take starts: 4, 3, 2, 1.
        const int elapsed = static_cast<int>(std::floor(clock_ - phaseStart_));
        // At 2.5 beats into the bar, 2 have elapsed and 2 are left. The lower bound keeps the
        // display at 1 if the clock reaches the bar before onBarLine() has run.
        rec.insert(QStringLiteral("countin_beats"),
                   std::clamp(kBeatsPerBar - elapsed, 1, kBeatsPerBar));
    }
    if (taking) {
        rec.insert(QStringLiteral("live_peaks"), toArray(livePeaks_));
        rec.insert(QStringLiteral("elapsed_bars"), rounded((clock_ - phaseStart_) / kBeatsPerBar));
    }
    if (audio_.twoDevices()) {
        rec.insert(QStringLiteral("in_device"), audio_.inputText());
        rec.insert(QStringLiteral("out_device"), audio_.device());
        rec.insert(QStringLiteral("two_clock"), true);
    }
    snapshot.insert(QStringLiteral("rec"), rec);
    snapshot.insert(QStringLiteral("audio"), audio_.audioBlock());
    snapshot.insert(QStringLiteral("monitor"), audio_.monitorBlock());
    snapshot.insert(QStringLiteral("vocal_space"), audio_.vocalSpaceBlock(youLive(), taking));
}

bool RecordingSim::anySolo() const {
    return std::any_of(takes_.cbegin(), takes_.cend(),
                       [](const TakeLane& take) { return take.solo; });
}

// Adds one lane per take to those already in the array. The anySolo argument hides the method of
// that name, so the caller decides whether a solo elsewhere silences the takes. The detected key
// comes from hashes of the name and role, not from the peaks.
void RecordingSim::appendLanes(QJsonArray& lanes, double songBeats, bool running,
                               bool anySolo) const {
    for (const TakeLane& take : takes_) {
        const double loopBeats = take.bars * kBeatsPerBar;
        // The position within the take's own loop, from 0 up to 1. For a loop of 8 beats at song
        // beat 13 this is 1.625 - 1 = 0.625.
        const double phase = songBeats / loopBeats - std::floor(songBeats / loopBeats);
        const bool audible = running && take.active && !take.mute && (!anySolo || take.solo);
        const auto at = static_cast<qsizetype>(phase * static_cast<double>(take.peaks.size()));
        // The index check also covers a take with an empty peak list, which reads as level 0.
        const double level = audible && at < take.peaks.size() ? rounded(take.peaks.at(at)) : 0.0;
        QJsonObject lane{
            {QStringLiteral("role"), take.role},
            {QStringLiteral("name"), take.name},
            {QStringLiteral("peaks"), toArray(take.peaks)},
            {QStringLiteral("phase"), rounded(phase, 4)},
            {QStringLiteral("bars"), take.bars},
            {QStringLiteral("gain_db"), take.gainDb},
            {QStringLiteral("default_db"), 0.0},
            {QStringLiteral("mute"), take.mute},
            {QStringLiteral("solo"), take.solo},
            {QStringLiteral("level"), level},
            {QStringLiteral("active"), take.active},
            {QStringLiteral("passes"), take.passes},
            {QStringLiteral("detected_key"),
             QJsonObject{{QStringLiteral("tonic"), static_cast<int>(stableHash(take.name) % 12)},
                         {QStringLiteral("minor"), stableHash(take.role) % 2 == 0},
                         {QStringLiteral("confidence"), 0.8}}}};
        // The pending keys appear only while a change waits for the bar; "active" keeps showing
        // the present state until then.
        if (take.pendingActive) {
            lane.insert(QStringLiteral("pending_active"), *take.pendingActive);
        }
        if (take.pendingRemove) {
            lane.insert(QStringLiteral("pending_remove"), true);
        }
        lanes.append(lane);
    }
}

} // namespace enginesim
