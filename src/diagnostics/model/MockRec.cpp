/*
 * Runs a simulated recording session on one beat count, mb_. tick advances it, moves the state
 * onward when a stored beat is reached, gathers peaks and publishes; handleRec and track change
 * the same state between ticks and publish at once. Arming sets the beats that the later states
 * wait for, and finishTake turns the gathered peaks into a take or an overdub pass. The takes,
 * gains, mutes and solos are then read back as lanes, from which the meters are worked out.
 */
#include "diagnostics/model/MockRec.h"

#include "diagnostics/model/MockShapes.h"
#include "engine/model/ClientWriters.h"
#include "engine/model/EngineClient.h"
#include "engine/model/LaneTables.h"
#include "lanes/model/Devices.h"
#include "lanes/model/Recorder.h"
#include "lanes/model/TakeRoles.h"
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QJsonObject>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace diagnostics {
namespace {

// The next bar line strictly after beat b.
double nextBarLine(double b) {
    // The small addition moves a beat that is already on a bar line to the following one: 8 gives
    // ceil(2.000001) = 3 and so 12, while 7.5 gives 8.
    return 4 * std::ceil(b / 4 + 0.000001);
}

} // namespace

MockRec::MockRec(engine::EngineClient& client, lanes::Recorder& recorder, lanes::Devices& devices,
                 bool twoClock, QObject* parent)
    : QObject(parent)
    , client_(client)
    , recorder_(recorder)
    , devices_(devices)
    , inputs_{QStringLiteral("MacBook Pro Microphone"), QStringLiteral("828 · Mic/Line 1–2"),
              QStringLiteral("BlackHole 2ch")}
    , input_(QStringLiteral("828 · Mic/Line 1–2"))
    , twoClock_(twoClock) {
    // The client is given a reference to this object, so the destructor has to withdraw it before
    // the object goes away.
    client_.addClockSource(*this);
}

MockRec::~MockRec() {
    client_.removeClockSource(*this);
}

void MockRec::start() {
    publish();
    // A second call publishes again but keeps the one timer.
    if (timer_ == nullptr) {
        timer_ = new QTimer(this);
        // Integer division makes this 33 ms. tick measures the time that really passed, so the
        // rounding does not slow the beat.
        timer_->setInterval(1000 / 30);
        timer_->setTimerType(Qt::PreciseTimer);
        connect(timer_, &QTimer::timeout, this, &MockRec::tick);
        timer_->start();
    }
}

// ---- Waveforms ---------------------------------------------------------------------------------

double MockRec::mockPeak(qint64 i, double seed) {
    // c is the whole beat and d the position within it: peak 40 lies in beat 2 at d = 0.5.
    const qint64 c = i / 16;
    const double d = fraction(static_cast<double>(i) / 16);
    if (c % 8 == 7) {
        return 0.02;
    }
    // At d = 0 the attack is 0, so each beat's first peak ends at the 0.02 floor; from the second
    // peak on it is at least 0.78. The decay falls steadily and then drops to 0.15 for a beat's
    // last two peaks.
    const double attack = d < 0.08 ? d / 0.08 : 1;
    const double decay = d < 0.85 ? 1 - 0.6 * d : 0.15;
    const double noise =
        fraction(std::sin(12.9898 * static_cast<double>(i) + 78.233 * seed) * 43758.5453);
    // The swell is constant within a beat and ranges from 0.1 to 1.0. The seed shifts both it and
    // the noise, which makes takes look different.
    const double swell = 0.45 * std::sin(seed + 0.9 * static_cast<double>(c)) + 0.55;
    return std::min(std::max((0.3 * noise + 0.7) * swell * decay * attack, 0.02), 1.0);
}

QList<double> MockRec::downsamplePeaks(const QList<double>& peaks, qsizetype count) {
    if (peaks.isEmpty()) {
        return QList<double>(count, 0.02);
    }
    QList<double> out;
    out.reserve(count);
    const qsizetype n = peaks.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Each bucket holds at least one peak, since max_element must not be read on an empty
        // range. 512 peaks into 256 put peaks 2 and 3 in bucket 1; with only 100 peaks,
        // neighbouring buckets repeat the same peak.
        const qsizetype from = std::min(i * n / count, n - 1);
        const qsizetype to = std::min(std::max(from + 1, (i + 1) * n / count), n);
        out.append(*std::max_element(peaks.begin() + from, peaks.begin() + to));
    }
    return out;
}

// Each other character becomes one dash, slashes and dots included, so the result is a single path
// component: "a/b.c" gives "a-b-c". Anything past 120 characters is cut.
QString MockRec::safeFolderName(const QString& name) {
    QString safe;
    for (const QChar c : name) {
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                          (c >= u'0' && c <= u'9') || c == u'#' || c == u'_' || c == u'-';
        safe.append(kept ? c : QChar(u'-'));
    }
    return safe.left(120);
}

// ---- Publishing --------------------------------------------------------------------------------

QString MockRec::nextYouLaneName() const {
    // Finds the lowest free number, so a removed take's role is used again: with you1 and you3
    // present the answer is you2.
    for (int n = 1;; ++n) {
        const QString role = QStringLiteral("you") + QString::number(n);
        if (std::none_of(takes_.begin(), takes_.end(),
                         [&](const Take& take) { return take.role == role; })) {
            return role;
        }
    }
}

// Only the newest take counts, and only its length is compared with the loop's.
bool MockRec::loopMatchesLastTake() const {
    const engine::SongMapModel& map = client_.map();
    return map.loop && !takes_.isEmpty() && takes_.last().bars == map.loop->bars;
}

void MockRec::publish() {
    const double now = client_.now();
    lanes::InputUI input;
    input.inputs = inputs_;
    input.input = input_;
    input.monitorOn = monitorOn_;
    input.monitorLatencyMs = monitorOn_ ? std::optional<double>(18.0) : std::nullopt;
    input.inputLatencyMs = input_ ? std::optional<double>(7.3) : std::nullopt;
    // publish runs on every tick, so an unchanged input is not set again. setInput and setMonitor
    // merely store their values, which reach the devices here.
    if (devices_.input() != input) {
        devices_.setInput(input);
    }

    const bool idle = state_ == u"idle";
    engine::RecWire wire;
    wire.state = state_;
    // The slow factor stays between 0.4 and 1.0, which keeps the level between about 0.09 and 0.88
    // while an input is chosen. Without an input it is 0.
    wire.level = input_ ? mockPeak(static_cast<qint64>(std::floor(16 * mb_)), seed_ + 0.3) * 0.8 *
                                  (0.3 * std::sin(13 * now) + 0.7) +
                              0.08
                        : 0;
    if (state_ == u"counting") {
        // Counts down from 4: 2.3 beats after countStart_ the floor is 2 and the value is 2. The
        // clamp keeps it within 1 to 4.
        wire.countinBeats =
            std::clamp<qint64>(4 - static_cast<qint64>(std::floor(mb_ - countStart_)), 1, 4);
    }
    // The trim is added to a fixed base, so a trim of 5 publishes 26.4 in both fields.
    wire.compensationMs = trimMs_ + 21.4;
    wire.compMs = trimMs_ + 21.4;
    wire.trimMs = trimMs_;
    // The target is found among the takes only for an overdub of an existing take; a new role has
    // no take until finishTake adds it.
    const auto targetTake = std::find_if(takes_.begin(), takes_.end(), [&](const Take& take) {
        return target_ && take.role == *target_;
    });
    if (targetTake != takes_.end()) {
        wire.passes = targetTake->passes.size();
    } else if (idle && loopMatchesLastTake()) {
        wire.passes = takes_.last().passes.size();
    }
    if (!takes_.isEmpty()) {
        wire.detectedKey = takes_.last().key;
        wire.inSongKey = takes_.last().inKey;
    }
    wire.livePeaks = peaks_;
    wire.nextRole = nextYouLaneName();
    if (idle) {
        // While idle, this foretells what the next recording would do: a matching, active last
        // take offers its own role and the pass after its last one. Otherwise the free role set
        // above stands.
        const bool overdub = loopMatchesLastTake() && takes_.last().active;
        wire.nextOverdub = overdub;
        if (overdub) {
            wire.nextRole = takes_.last().role;
            wire.nextPass = takes_.last().passes.size() + 1;
        }
    } else {
        wire.overdub = targetIsOverdub_;
    }
    wire.role = target_;
    wire.inDevice = input_;
    if (input_) {
        wire.outDevice = twoClock_ ? QStringLiteral("MacBook Pro Speakers") : *input_;
    }
    wire.twoClock = input_ ? twoClock_ : false;
    recorder_.applyRecWire(wire, now);
    recorder_.applyLanes();
}

// ---- Actions -----------------------------------------------------------------------------------

void MockRec::handleRec(const QString& action) {
    // An action that does not fit the current state changes nothing, but the state is still
    // published at the end.
    const double now = client_.now();
    if (action == u"arm" && state_ == u"idle") {
        mb_ = client_.clock().beats(now);
        // Restarting the time base here makes the next tick count only the time since arming.
        lastT_ = now;
        // Counting starts on the next bar line and lasts one bar: arming at beat 5.5 sets
        // countStart_ to 8 and recStart_ to 12.
        countStart_ = nextBarLine(mb_);
        recStart_ = countStart_ + 4;
        recEnd_.reset();
        state_ = QStringLiteral("armed");
        // Decided once, at arming: an engine that is already running keeps its own clock, and the
        // recording follows it.
        drivesClock_ = client_.serverTransport() == u"stopped";
        if (loopMatchesLastTake()) {
            target_ = takes_.last().role;
            targetIsOverdub_ = true;
        } else {
            target_ = nextYouLaneName();
            targetIsOverdub_ = false;
        }
    } else if (action == u"cancel" && (state_ == u"armed" || state_ == u"counting")) {
        state_ = QStringLiteral("idle");
        drivesClock_ = false;
        target_.reset();
    } else if (action == u"stop" && state_ == u"recording") {
        // Ends on the next bar line and keeps at least one bar: with recStart_ 12, a stop at 17.2
        // gives 20. This replaces an end taken from the loop.
        recEnd_ = std::max(recStart_ + 4, nextBarLine(mb_));
        state_ = QStringLiteral("finishing");
    } else if (action == u"undo_pass" && !takes_.isEmpty() && takes_.last().passes.size() > 1) {
        takes_.last().passes.removeLast();
    }
    publish();
}

// Each field is applied only when it is present with the right type. Without a text role the
// request is dropped and nothing is published.
void MockRec::track(const QJsonObject& request) {
    const QJsonValue roleValue = request.value(QStringLiteral("role"));
    if (!roleValue.isString()) {
        return;
    }
    const QString role = roleValue.toString();
    if (const QJsonValue v = request.value(QStringLiteral("gain_db")); v.isDouble()) {
        // Mixer values are stored by role, whether or not a take has that role.
        gains_.insert(role, v.toDouble());
    }
    if (const QJsonValue v = request.value(QStringLiteral("mute")); v.isBool()) {
        v.toBool() ? static_cast<void>(mutes_.insert(role))
                   : static_cast<void>(mutes_.remove(role));
    }
    if (const QJsonValue v = request.value(QStringLiteral("solo")); v.isBool()) {
        v.toBool() ? static_cast<void>(solos_.insert(role))
                   : static_cast<void>(solos_.remove(role));
    }
    if (const QJsonValue v = request.value(QStringLiteral("active")); v.isBool()) {
        const auto take = std::find_if(takes_.begin(), takes_.end(),
                                       [&](const Take& t) { return t.role == role; });
        if (take != takes_.end()) {
            // A change waits for the next bar line: at beat 17 with 3 beats to go it takes effect
            // at 20. Asking for the present state again before then cancels the wait.
            take->want = v.toBool();
            if (take->want == take->active) {
                take->pendingAt.reset();
            } else {
                take->pendingAt = mb_ + client_.clock().beatsToNextBar(client_.now());
            }
        }
    }
    // Handled last, so it also clears mixer values set by the same request. They must go because
    // nextYouLaneName can hand the role to a new take, which would otherwise inherit them.
    if (request.value(QStringLiteral("remove")) == QJsonValue(true)) {
        takes_.removeIf([&](const Take& t) { return t.role == role; });
        gains_.remove(role);
        mutes_.remove(role);
        solos_.remove(role);
        client_.removeLanePhase(role);
    }
    publish();
}

void MockRec::setTrim(double ms) {
    trimMs_ = ms;
    publish();
}

// Empty when no gain was set for the role, which lets takes() fall back to the role's default.
std::optional<double> MockRec::gain(const QString& role) const {
    const auto found = gains_.constFind(role);
    return found != gains_.constEnd() ? std::optional<double>(*found) : std::nullopt;
}

QList<engine::LaneModel> MockRec::takes() const {
    QList<engine::LaneModel> lanes;
    for (const Take& take : takes_) {
        engine::LaneModel lane;
        lane.role = take.role;
        lane.name = take.name;
        QList<double> sum(256, 0.0);
        for (const QList<double>& pass : take.passes) {
            for (qsizetype i = 0; i < std::min<qsizetype>(pass.size(), 256); ++i) {
                sum[i] += pass[i];
            }
        }
        // From two passes on, the summed peaks are scaled down before the cap: 0.7 and 0.6 add up
        // to 1.3, become 1.04 and end at 1.0. A single pass keeps its own heights.
        const double scale = take.passes.size() >= 2 ? 0.8 : 1.0;
        for (double& v : sum) {
            v = std::min(v * scale, 1.0);
        }
        lane.peaks = sum;
        lane.bars = static_cast<double>(take.bars);
        lane.defaultDb = engine::roleDefaultGainDb(take.role);
        lane.active = take.active;
        lane.passes = take.passes.size();
        lane.key = take.key;
        lane.gainDb = gain(take.role).value_or(lane.defaultDb);
        lane.mute = muted(take.role);
        lane.solo = soloed(take.role);
        lane.hasMixer = true;
        lanes.append(lane);
    }
    return lanes;
}

// ---- The clock ---------------------------------------------------------------------------------

void MockRec::tick() {
    const double now = client_.now();
    // The first tick only records the time. After a stall at most 0.25 s is counted, which at 120
    // bpm moves the beat by 0.5.
    const double dt = lastT_ == 0 ? 0 : std::min(now - lastT_, 0.25);
    lastT_ = now;
    const engine::LiveClock& clock = client_.clock();
    // Read before the driven clock may be set running below, so the whole tick works with the
    // state it began with.
    const bool wasRunning = clock.running;
    const bool moves = wasRunning || drivesClock_;
    if (moves) {
        mb_ += dt * clock.bpm / 60;
    }
    if (drivesClock_) {
        // Compares the clock's beat h with mb_ to smooth small differences. When mb_ is ahead, a
        // quarter of the gap is taken: h 10 and mb_ 10.4 give 10.1. When it is behind, only a
        // tenth is: h 10.4 and mb_ 10 give 10.36. From half a beat on, or on a stopped clock, the
        // anchor jumps to mb_.
        const double h = clock.beats(now);
        double anchor = mb_;
        if (wasRunning && mb_ > h && mb_ - h < 0.5) {
            anchor = h + (mb_ - h) * 0.25;
        } else if (wasRunning && mb_ < h && h - mb_ < 0.5) {
            anchor = h + (mb_ - h) * 0.1;
        }
        // The client may return no clock to drive; then nothing is written, though mb_ has still
        // advanced.
        if (engine::LiveClock* driven = client_.drivenClock(*this)) {
            driven->anchorBeats = anchor;
            driven->anchorTime = now;
            driven->bpm = driven->bpm > 1 ? driven->bpm : 90;
            driven->running = true;
            driven->btnbAnchor.reset();
            driven->btnbTime = now;
            driven->btnbBar = 0;
        }
    }

    // These are separate checks rather than one chain, so a tick that enters recording also
    // gathers that tick's peaks.
    if (state_ == u"armed" && mb_ >= countStart_) {
        state_ = QStringLiteral("counting");
    }
    if (state_ == u"counting" && mb_ >= recStart_) {
        state_ = QStringLiteral("recording");
        peaks_.clear();
        const engine::SongMapModel& map = client_.map();
        if (map.loop) {
            // A loop fixes the end as recording starts: from beat 12, four bars end at 28. Without
            // a loop the end stays open until a stop.
            recEnd_ = recStart_ + 4 * static_cast<double>(map.loop->bars);
            loopBarsAtStart_ = map.loop->bars;
        } else {
            loopBarsAtStart_.reset();
        }
        // Follows the number of finished takes, so successive recordings get different waveforms.
        seed_ = 1.7 * static_cast<double>(takeCount_);
    }
    if (state_ == u"recording" || state_ == u"finishing") {
        // A late tick must not add peaks past the end, hence the smaller of the two beats. From
        // recStart_ 12, beat 13.3 asks for floor(20.8) = 20 peaks, and the loop adds those still
        // lacking.
        const double until = std::min(recEnd_.value_or(mb_), mb_);
        const auto wanted =
            static_cast<qsizetype>(std::floor(std::max(0.0, (until - recStart_) * 16)));
        while (peaks_.size() < wanted) {
            peaks_.append(mockPeak(peaks_.size(), seed_));
        }
        // Checked after the peaks are filled up, so finishTake sees the complete waveform.
        if (recEnd_ && *recEnd_ <= mb_) {
            finishTake();
        }
    }
    for (Take& take : takes_) {
        if (take.pendingAt && *take.pendingAt <= mb_) {
            take.active = take.want;
            take.pendingAt.reset();
        }
    }
    for (const Take& take : takes_) {
        // The phase counts from the take's own start: two bars from beat 12 are at 3 / 8 = 0.375
        // on beat 15. The minimum of one bar keeps the divisor above zero.
        const double loopBeats = 4 * static_cast<double>(std::max<qint64>(take.bars, 1));
        client_.setLanePhase(take.role, {fraction((mb_ - take.start) / loopBeats), clock.beats(now),
                                         static_cast<double>(take.bars)});
    }
    publish();
    simulateMeters(moves, now);
}

void MockRec::finishTake() {
    const double now = client_.now();
    const double end = recEnd_.value_or(mb_);
    // Rounds to whole bars, at least one: beats 12 to 28 make 4.
    qint64 bars = static_cast<qint64>(std::floor((end - recStart_) / 4 + 0.5));
    if (bars < 2) {
        bars = 1;
    }
    const QList<double> pass = downsamplePeaks(peaks_, 256);
    // Counted before the key is chosen, so takes 3, 6 and 9 get the second key and the lower
    // in-key value.
    ++takeCount_;
    const bool minorKey = takeCount_ % 3 != 0;
    const engine::DetectedKey key =
        minorKey ? engine::DetectedKey{9, true, 0.74} : engine::DetectedKey{0, false, 0.41};
    const double inKey = minorKey ? 0.88 : 0.31;
    // A pass is added only when the target still exists with this bar count. A target removed
    // during the recording leads to a new take under the same role.
    const auto overdubbed = std::find_if(takes_.begin(), takes_.end(), [&](const Take& take) {
        return targetIsOverdub_ && target_ && take.role == *target_ && take.bars == bars;
    });
    if (overdubbed != takes_.end()) {
        overdubbed->passes.append(pass);
        overdubbed->key = key;
        overdubbed->inKey = inKey;
    } else {
        Take take;
        take.role = target_.value_or(nextYouLaneName());
        take.passes = {pass};
        take.bars = bars;
        take.start = recStart_;
        take.key = key;
        take.inKey = inKey;
        take.name =
            QStringLiteral("take_") + QString::number(takeCount_) + QStringLiteral(".wav (mock)");
        takes_.append(take);
    }
    // Reset only after the take is stored, because the role and the beats are read above. The
    // publish later in the same tick then already reports idle.
    state_ = QStringLiteral("idle");
    drivesClock_ = false;
    recEnd_.reset();
    target_.reset();
    // An earlier stop time is kept.
    if (!recorder_.live().stoppedAt) {
        recorder_.live().stoppedAt = now;
    }
}

void MockRec::simulateMeters(bool clockMoves, double now) {
    const QList<engine::LaneModel>& lanes = client_.laneList();
    const bool anySolo = std::any_of(lanes.begin(), lanes.end(),
                                     [](const engine::LaneModel& lane) { return lane.solo; });
    double sumOfSquares = 0;
    for (const engine::LaneModel& lane : lanes) {
        // Lanes that do not sound still get a zero, so their meters are updated too. A mute wins
        // over a solo, and one solo anywhere silences the lanes without one.
        double g = 0;
        if (clockMoves && lane.peaks.size() > 1 && lane.active && !lane.mute &&
            (lane.solo || !anySolo) && lane.gainDb > -59.95) {
            const double p = client_.clock().phase(lane.role, now);
            const qsizetype count = lane.peaks.size();
            // A phase of exactly 1 would point one past the last peak; the clamp keeps the index
            // valid.
            const qsizetype index =
                std::clamp<qsizetype>(static_cast<qsizetype>(std::floor(p * count)), 0, count - 1);
            // Decibels become a linear factor: a peak of 0.5 at -6 dB gives 0.5 * 0.85 * 0.501,
            // about 0.21.
            g = std::min(lane.peaks[index] * 0.85 * std::pow(10.0, lane.gainDb / 20), 1.0);
        }
        client_.mix().meterSet(lane.role, g, now);
        sumOfSquares += g * g;
    }
    // Lanes add up by their squares: two at 0.5 give 0.62 * 0.707, about 0.44.
    client_.mix().master.store(std::min(0.62 * std::sqrt(sumOfSquares), 1.0), now);
}

// ---- Export ------------------------------------------------------------------------------------

void MockRec::exportStems(const engine::ExportWriter& exportShown) {
    ++exportN_;
    const engine::Cfg& cfg = client_.status().cfg;
    // The counter gives each export of this object its own name. The tempo loses its decimals, so
    // 92.7 is written as 92.
    const QString name = safeFolderName(cfg.profile + u'_' + cfg.key +
                                        (cfg.minor ? QStringLiteral("m") : QString()) + u'_' +
                                        QString::number(static_cast<qint64>(std::trunc(cfg.bpm))) +
                                        QStringLiteral("_mock") + QString::number(exportN_));
    const QString relative = QStringLiteral("branch-mock-export/") + name;
    // Made only inside the user's private folder; when that cannot be made
    // safely nothing is written and the export still reports its result.
    const std::optional<QString> made = platform::privateFolder(relative);
    const QString folder =
        made.value_or(QDir(QDir::tempPath()).filePath(QStringLiteral("velmorin/") + relative));
    if (made) {
        static_cast<void>(platform::writeFileAtomically(
            folder + QStringLiteral("/MOCK.txt"),
            QByteArrayLiteral("Mock export (VelmorinMockRec): nothing was rendered.\n")));
    }
    QStringList stems{QStringLiteral("mix.wav")};
    for (const engine::LaneModel& lane : lanes::orderedLanes(client_.laneList())) {
        stems.append(lane.role + QStringLiteral(".wav"));
    }
    // A bar of four beats lasts 240 / bpm seconds: bar 31 at 120 bpm means 32 bars and 64 s. The
    // minimum tempo of 30 also prevents a division by zero.
    const double seconds = static_cast<double>(std::max<qint64>(client_.map().bar + 1, 4)) * 240 /
                           std::max(client_.clock().bpm, 30.0);
    engine::ExportUI rendering;
    rendering.state = engine::ExportUI::State::Rendering;
    rendering.startedAt = client_.now();
    rendering.mock = true;
    exportShown.show(rendering);
    // Runs after this method has returned, so the callback holds copies of the writer, the paths
    // and the stem list.
    client_.timeBase().schedule(0.9, *this, [this, exportShown, folder, stems, seconds] {
        engine::ExportUI done;
        done.state = engine::ExportUI::State::Done;
        done.path = folder + QStringLiteral("/mix.wav");
        done.seconds = seconds;
        done.stems = stems;
        done.folder = folder;
        done.mock = true;
        exportShown.show(done);
        client_.announceOwnExport();
    });
}

} // namespace diagnostics
