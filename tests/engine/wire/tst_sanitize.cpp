/*
 * Checks that snapshots come out of the wire layer with their numbers in range, their lists capped
 * and their texts cut. Tests feed the rules in two ways: through JSON, which decodeSnapshot both
 * parses and sanitises, or through a hand-filled Snapshot passed to sanitizeSnapshot, for values
 * such as NaN that JSON cannot express. Many tests decode the same busy message and look at
 * different fields of it. Positions are judged against the snapshot's own songBars, so tests that
 * depend on a song end set that field first. The last tests check that a second pass alters
 * nothing and that lists already in range keep their storage.
 */
#include "TestClass.h"
#include "engine/wire/EngineText.h"
#include "engine/wire/SanitizeRules.h"
#include "engine/wire/Snapshot.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace engine;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Takes its argument by value because sanitizeSnapshot edits in place; the caller's snapshot stays
// as it was and can be changed and used again.
Snapshot sanitized(Snapshot s) {
    sanitizeSnapshot(s);
    return s;
}

// Unwraps the result at once, so it is only fit for messages that are expected to decode. The
// snapshot it returns has already been sanitised; callers need no second pass.
Snapshot decodedSnapshot(const QByteArray& json) {
    return decodeSnapshot(json).value();
}

// Sets the limit for bar positions. With 64, a position may be 0 to 64, while a plan section or a
// loop must start before 64 to be kept.
Snapshot withSongBars(qint64 songBars) {
    Snapshot s;
    s.songBars = songBars;
    return s;
}

// Lanes are only sanitised as part of a snapshot, so the lane is wrapped in a list of one and
// taken out again.
Lane sanitizedLane(Lane lane) {
    Snapshot s;
    s.lanes = QList<Lane>{std::move(lane)};
    sanitizeSnapshot(s);
    return s.lanes->first();
}

// A snapshot with a value in every field and values out of range in many.
QByteArray busySnapshot() {
    // Positions are held to the song_bars of 64 even though bar comes before it in the text, so
    // the order of keys does not matter. The 5000 inside cfg is a separate length with its own cap
    // and does not widen that limit. The nine options exceed the cap of eight by one, and armed 8
    // would point at the one that is cut.
    return R"({
        "cfg": {"bpm": 500, "song_bars": 5000, "tempo_note": "x"},
        "bar": 70, "beat": 4.5, "bpm": 401, "beats_to_next_bar": -1, "brain_bar": -5,
        "song_bars": 64, "section_start": 99, "section_bars": -1,
        "plan": [{"name": "a", "start": 60, "bars": 10}, {"start": 64, "bars": 8},
                 {"start": -4, "bars": 6}, {"start": -5, "bars": 3}],
        "options": [{"energy": 2}, {"energy": -1}, {}, {}, {}, {}, {}, {}, {}],
        "armed": 8,
        "lanes": [{"bars": 2000, "phase": -0.25, "peaks": [1.5, -0.2, 0.5], "gain_db": -200,
                   "default_db": 30, "level": 3, "passes": -1, "stretch": 100,
                   "detected_key": {"confidence": 2}}],
        "map": {"path": [{"bar": 99, "energy": 3, "step": -1}], "ghosts": [{"bar": -1}],
                "energy": [2, 0.5], "loop": {"start": 62, "bars": 4}},
        "knobs": {"energy": 2, "wander": -1, "length": 0, "tone": -60},
        "history": [{"bar": 70, "energy": 2}],
        "underruns": -3, "latency_ms": 2000000,
        "log": ["a", "b"],
        "gain_defaults": {"bass": 30, "kick": -300},
        "master": {"level": 3, "gain_db": 40},
        "mixer": {"drums": {"gain_db": -300, "default_db": 40}},
        "vocal_space": {"dip_db": -80},
        "review": {"bar": 99, "frontier": -1, "steps_after": -2, "returning_bar": 200},
        "atmos": {"fit": 2, "since_bar": 99, "gain_db": 50},
        "export": {"seconds": -5},
        "rec": {"level": 5, "passes": -2, "live_peaks": [2, 0.5], "start_bar": 999},
        "intent": {"bpm": 10}, "song": {"frontier": 99}
    })";
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named with _data supplies the rows for the
// slot of the same name without it. As the class is declared in a .cpp file, its generated moc
// code has to be included after it, at the end.
class TestSanitize : public QObject {
    Q_OBJECT

private slots:
    void songLengthsAndTempo() {
        const Snapshot s = decodedSnapshot(busySnapshot());
        QCOMPARE(s.cfg.songBars, 4096);
        // A tempo out of range is replaced, not clamped: 500 becomes the default 90, not the upper
        // bound of 400. The song length above is clamped instead, from 5000 to 4096.
        QCOMPARE(s.cfg.bpm, 90.0);
        QCOMPARE(s.songBars, 64);
        // The live tempo is optional, so a bad value such as 401 is cleared where the one in cfg
        // falls back to 90.
        QCOMPARE(s.bpm, std::nullopt);
        QCOMPARE(decodedSnapshot(R"({"song_bars": 0})").songBars, 1);

        // Puts one tempo in both fields, so the same input shows both outcomes. The bounds 20 and
        // 400 are themselves accepted.
        const auto cfgTempo = [](double bpm) {
            Snapshot tempo;
            tempo.cfg.bpm = bpm;
            tempo.bpm = bpm;
            return sanitized(tempo);
        };
        QCOMPARE(cfgTempo(19.9).cfg.bpm, 90.0);
        QCOMPARE(cfgTempo(400.5).cfg.bpm, 90.0);
        QCOMPARE(cfgTempo(kNaN).cfg.bpm, 90.0);
        QCOMPARE(cfgTempo(20).cfg.bpm, 20.0);
        QCOMPARE(cfgTempo(400).cfg.bpm, 400.0);
        QCOMPARE(cfgTempo(401).bpm, std::nullopt);
        QCOMPARE(cfgTempo(kNaN).bpm, std::nullopt);
        QCOMPARE(cfgTempo(120).bpm, std::optional<double>(120));
    }

    void positions() {
        const Snapshot s = decodedSnapshot(busySnapshot());
        // The bar after the last one is a valid position: 70 is held to 64, not 63.
        QCOMPARE(s.bar, 64);
        QCOMPARE(s.beat, 4.0);
        QCOMPARE(s.beatsToNextBar, std::optional<double>(0));
        QCOMPARE(s.brainBar, 0);
        QCOMPARE(s.sectionStart, 64);
        QCOMPARE(s.sectionBars, 0);
        QCOMPARE(decodedSnapshot(R"({"bar": -2})").bar, 0);

        // Non-finite numbers need their own rule, since a NaN fails every ordered comparison and
        // can slip through a plain clamp. Here beat and latency end at 0, and the beats to the
        // next bar at 4.
        Snapshot guarded;
        guarded.beat = kNaN;
        guarded.beatsToNextBar = kInf;
        guarded.latencyMs = -kInf;
        guarded = sanitized(guarded);
        QCOMPARE(guarded.beat, 0.0);
        QCOMPARE(guarded.beatsToNextBar, std::optional<double>(4));
        QCOMPARE(guarded.latencyMs, 0.0);

        QCOMPARE(s.underruns, 0);
        QCOMPARE(s.latencyMs, 1000000.0);
    }

    void plan_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("bars");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<qint64>("keptStart");
        QTest::addColumn<qint64>("keptBars");
        // A section is treated as a span and cut to the song: 60 + 10 ends at 70, the end is
        // pulled back to 64, and 4 bars remain.
        QTest::newRow("runs past the end")
            << qint64(60) << qint64(10) << true << qint64(60) << qint64(4);
        // Only a start at or past the song's end drops a section; the expected start and length
        // are then unused.
        QTest::newRow("starts at the end")
            << qint64(64) << qint64(8) << false << qint64(0) << qint64(0);
        // The end stays put when the start moves up to 0: -4 + 6 ends at bar 2, so 2 bars remain,
        // not 6.
        QTest::newRow("starts before bar 0")
            << qint64(-4) << qint64(6) << true << qint64(0) << qint64(2);
        // The span ends at -2, wholly before the song, yet the section is kept with no bars.
        // Dropping it would shift the sections after it.
        QTest::newRow("ends before bar 0")
            << qint64(-5) << qint64(3) << true << qint64(0) << qint64(0);
        QTest::newRow("negative length")
            << qint64(10) << qint64(-3) << true << qint64(10) << qint64(0);
        QTest::newRow("in range") << qint64(0) << qint64(64) << true << qint64(0) << qint64(64);
        QTest::newRow("extreme values")
            << qint64(-1000000000) << qint64(1000000000) << true << qint64(0) << qint64(0);
        // Adding 5 to the largest qint64 would overflow, which is undefined for signed integers.
        // The expected result is that of an end far past the song: 64 - 5 = 59 bars.
        QTest::newRow("sum beyond 64 bits")
            << qint64(5) << std::numeric_limits<qint64>::max() << true << qint64(5) << qint64(59);
        QTest::newRow("negative sum beyond 64 bits")
            << qint64(-5) << std::numeric_limits<qint64>::min() << true << qint64(0) << qint64(0);
    }
    void plan() {
        QFETCH(qint64, start);
        QFETCH(qint64, bars);
        QFETCH(bool, kept);
        QFETCH(qint64, keptStart);
        QFETCH(qint64, keptBars);
        Snapshot s = withSongBars(64);
        // The second section is valid and must come through untouched. It also keeps the list from
        // being empty when the first one is dropped, so last() always has something to return.
        s.plan = {PlanSection{"a", start, bars}, PlanSection{"z", 1, 1}};
        s = sanitized(s);
        QCOMPARE(s.plan.size(), kept ? 2 : 1);
        if (kept) {
            QCOMPARE(s.plan.first(), (PlanSection{"a", keptStart, keptBars}));
        }
        QCOMPARE(s.plan.last(), (PlanSection{"z", 1, 1}));
    }

    void listCaps() {
        Snapshot s = withSongBars(4096);
        // Start 5000 lies past the 4096-bar song, so these sections are dropped. Index 511 is the
        // last inside the cap of 512 and index 512 the first outside it. Filtering before capping
        // would keep both valid sections and give a size of 2.
        s.plan = QList<PlanSection>(600, PlanSection{"x", 5000, 2});
        s.plan[511].start = 10;
        s.plan[512].start = 20;
        s.options = QList<Option>(9);
        s.lanes = QList<Lane>(70);
        s.lanes->first().peaks = QList<double>(5000, 0.5);
        s.pads = QList<Pad>(20);
        s.history = QList<HistoryItem>(9000);
        s.map = WireMap{};
        s.map->path = QList<PathStep>(9000);
        s.map->ghosts = QList<Ghost>(9000);
        s.map->ghosts.first().labels = QStringList(20, "g");
        s.map->energy = QList<double>(20000, 0.25);
        s = sanitized(s);
        QCOMPARE(s.plan.size(), 1); // the first 512, of which one starts in the song
        QCOMPARE(s.plan.first().start, 10);
        QCOMPARE(s.options.size(), 8);
        QCOMPARE(s.lanes->size(), 64);
        QCOMPARE(s.lanes->first().peaks.size(), 4096);
        QCOMPARE(s.pads->size(), 16);
        QCOMPARE(s.history.size(), 8192);
        QCOMPARE(s.map->path.size(), 8192);
        QCOMPARE(s.map->ghosts.size(), 8192);
        QCOMPARE(s.map->ghosts.first().labels.size(), 16);
        QCOMPARE(s.map->energy.size(), 16384);
    }

    void optionsAndArmed() {
        const Snapshot s = decodedSnapshot(busySnapshot());
        QCOMPARE(s.options.size(), 8);
        QCOMPARE(s.options[0].energy, 1.0);
        QCOMPARE(s.options[1].energy, 0.0);
        QCOMPARE(s.armed, std::nullopt);
        QCOMPARE(decodedSnapshot(R"({"armed": -1})").armed, std::nullopt);
        // The valid range is fixed at 0 to 7 and does not depend on how many options arrived: this
        // message lists none, and 7 is still accepted.
        QCOMPARE(decodedSnapshot(R"({"armed": 7})").armed, std::optional<qint64>(7));
        QCOMPARE(decodedSnapshot(R"({"armed": 0})").armed, std::optional<qint64>(0));
    }

    void lane() {
        const Lane lane = decodedSnapshot(busySnapshot()).lanes->first();
        QCOMPARE(lane.bars, 1024.0);
        // Phase wraps instead of being clamped: -0.25 becomes 0.75, and so does 2.75.
        QCOMPARE(lane.phase, 0.75);
        QCOMPARE(lane.peaks, (QList<double>{1, 0, 0.5}));
        QCOMPARE(lane.gainDb, std::optional<double>(-120));
        QCOMPARE(lane.defaultDb, std::optional<double>(24));
        QCOMPARE(lane.level, std::optional<double>(2));
        QCOMPARE(lane.passes, std::optional<qint64>(0));
        QCOMPARE(lane.stretch, std::optional<double>(64));
        QCOMPARE(lane.detectedKey->confidence, 1.0);

        const auto phase = [](double p) {
            Lane l;
            l.phase = p;
            return sanitizedLane(l).phase;
        };
        QCOMPARE(phase(2.75), 0.75);
        QCOMPARE(phase(-0.25), 0.75);
        QCOMPARE(phase(kInf), 0.0);
        // Wrapping with p - floor(p) gives -1e-20 + 1, which rounds to exactly 1.0 in a double.
        // That would break the rule that phase stays below 1.
        QVERIFY(phase(-1e-20) < 1.0); // the fraction never reaches 1

        Lane odd;
        odd.bars = kNaN;
        // A non-finite peak becomes 0 whatever its sign; infinity is not taken as a very loud 1.
        odd.peaks = {kNaN, -kInf, kInf};
        const Lane fixed = sanitizedLane(odd);
        QCOMPARE(fixed.bars, 2.0);
        QCOMPARE(fixed.peaks, (QList<double>{0, 0, 0}));
    }

    void songMap() {
        const WireMap map = decodedSnapshot(busySnapshot()).map.value();
        QCOMPARE(map.path.first().bar, 64);
        QCOMPARE(map.path.first().energy, 1.0);
        // A negative step is cleared, while a bar out of range, as on the line for the ghost
        // below, is moved to the nearest valid one.
        QCOMPARE(map.path.first().step, std::nullopt);
        QCOMPARE(map.ghosts.first().bar, 0);
        QCOMPARE(map.energy, (QList<double>{1, 0.5}));
        QCOMPARE(map.loop, std::optional<LoopSpan>(LoopSpan{62, 2}));
    }

    void loop_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("bars");
        QTest::addColumn<std::optional<LoopSpan>>("expected");
        QTest::newRow("cut at the end")
            << qint64(62) << qint64(4) << std::optional<LoopSpan>(LoopSpan{62, 2});
        QTest::newRow("no bars") << qint64(10) << qint64(0) << std::optional<LoopSpan>();
        // A loop is handled more strictly than a plan section: a start before bar 0 discards the
        // whole loop, although bars 0 to 2 of it lie inside the song. Only its far end is trimmed.
        QTest::newRow("before the song") << qint64(-1) << qint64(4) << std::optional<LoopSpan>();
        QTest::newRow("at the end") << qint64(64) << qint64(4) << std::optional<LoopSpan>();
        QTest::newRow("last bar") << qint64(63) << qint64(1)
                                  << std::optional<LoopSpan>(LoopSpan{63, 1});
    }
    void loop() {
        QFETCH(qint64, start);
        QFETCH(qint64, bars);
        QFETCH(std::optional<LoopSpan>, expected);
        Snapshot s = withSongBars(64);
        s.map = WireMap{};
        s.map->loop = LoopSpan{start, bars};
        QCOMPARE(sanitized(s).map->loop, expected);
    }

    void knobs() {
        QCOMPARE(decodedSnapshot(busySnapshot()).knobs, std::optional<Knobs>(Knobs{1, 0, 1, -48}));
        Snapshot s;
        // Non-finite knobs take fallbacks, not the nearest bound: an infinite wander gives 0
        // instead of 1, and a tone of minus infinity gives 0 instead of -48. The fallback for
        // length is 64.
        s.knobs = Knobs{kNaN, kInf, kNaN, -kInf};
        QCOMPARE(sanitized(s).knobs, std::optional<Knobs>(Knobs{0, 0, 64, 0}));
        s.knobs = Knobs{0.5, 0.5, 9000, 60};
        QCOMPARE(sanitized(s).knobs, std::optional<Knobs>(Knobs{0.5, 0.5, 4096, 48}));
    }

    void history() {
        const HistoryItem item = decodedSnapshot(busySnapshot()).history.first();
        QCOMPARE(item.bar, 64);
        QCOMPARE(item.energy, std::optional<double>(1));
    }

    void log() {
        Snapshot s;
        // With the two long lines below this makes 252 entries. The log keeps its newest 200, so
        // the first 52 go and "52" leads; the long lines land at indexes 198 and 199.
        for (int i = 0; i < 250; ++i) {
            s.log.append(QString::number(i));
        }
        s.log.append(QString(1200, u'x'));
        // Each letter is an e plus a combining accent: two UTF-16 units but one visible character.
        // The cut counts visible characters, so 1000 of them leave a size of 2000 and no accent is
        // parted from its letter.
        s.log.append(QString(QStringLiteral("e\u0301")).repeated(1200));
        s = sanitized(s);
        QCOMPARE(s.log.size(), 200);
        QCOMPARE(s.log.first(), QStringLiteral("52"));
        QCOMPARE(s.log.at(198).size(), 1000);
        QCOMPARE(s.log.at(199).size(), 2000); // a thousand accented letters
    }

    // No text of a message reaches a view longer than it can lay out quickly:
    // labels are cut to a label's length, every other text to room for a path,
    // and no character keeps more than its share of marks.
    void runawayTexts() {
        const QByteArray huge(1'000'000, 'k');
        QByteArray marks = "a";
        for (int i = 0; i < 300000; ++i) {
            marks += "\xCC\x81"; // a combining acute
        }
        // The path is just over 3000 characters, longer than a log line may be, and must still
        // arrive whole, since a shortened path would name a different file.
        const QByteArray path = "/home/player/" + QByteArray(3000, 'p') + "/song.velmorin";
        const QByteArray json = "{\"options\":[{\"label\":\"" + huge + "\",\"why\":\"" + marks +
                                "\"}],\"pads\":[{\"id\":0,\"label\":\"" + huge +
                                "\"}],\"section\":\"" + huge + "\",\"log\":[\"" + huge +
                                "\"],\"export\":{\"path\":\"" + path + "\"},\"transport\":\"" +
                                huge + "\"}";
        const Snapshot s = decodedSnapshot(json);
        QCOMPARE(s.options.first().label, QString(labelGraphemes, u'k'));
        // The base letter and 15 marks survive of the 300000. Counting graphemes alone would not
        // shorten this text, as the whole run is a single grapheme.
        QCOMPARE(s.options.first().why, QStringLiteral("a") + QString(15, QChar(0x301)));
        QCOMPARE(s.pads->first().label, QString(labelGraphemes, u'k'));
        QCOMPARE(s.section, QString(labelGraphemes, u'k'));
        QCOMPARE(s.log.first(), QString(1000, u'k'));
        QCOMPARE(s.exportWire->path, std::optional<QString>(QString::fromUtf8(path)));
        QCOMPARE(s.transport, std::optional<QString>(QString(engineTextGraphemes, u'k')));
    }

    void mix() {
        const Snapshot s = decodedSnapshot(busySnapshot());
        QCOMPARE(s.gainDefaults,
                 (std::optional<QMap<QString, double>>({{"bass", 24}, {"kick", -120}})));
        Snapshot odd;
        odd.gainDefaults.emplace(QMap<QString, double>{{"a", kNaN}, {"b", kInf}, {"c", 3}});
        sanitizeSnapshot(odd);
        // Non-finite entries are removed together with their key, whereas finite ones are clamped
        // to -120 to 24 dB.
        QCOMPARE(*odd.gainDefaults, (QMap<QString, double>{{"c", 3}}));
        QCOMPARE(s.master->level, std::optional<double>(2));
        QCOMPARE(s.master->gainDb, std::optional<double>(24));
        QCOMPARE(s.mixer->value("drums").gainDb, std::optional<double>(-120));
        QCOMPARE(s.mixer->value("drums").defaultDb, std::optional<double>(24));
        // The dip has a higher floor than the gains, -60 instead of -120, but shares their ceiling
        // of 24.
        QCOMPARE(s.vocalSpace->dipDb, -60.0);
        QCOMPARE(decodedSnapshot(R"({"vocal_space": {"dip_db": 30}})").vocalSpace->dipDb, 24.0);
    }

    void blocks() {
        const Snapshot s = decodedSnapshot(busySnapshot());
        QCOMPARE(s.review->bar, 64);
        QCOMPARE(s.review->frontier, 0);
        QCOMPARE(s.review->stepsAfter, std::optional<qint64>(0));
        QCOMPARE(s.review->returningBar, std::optional<qint64>(64));
        // This is a count of steps, not a bar position, so it has no song-length limit; only
        // negative values are raised to 0.
        QCOMPARE(decodedSnapshot(R"({"review": {"steps_after": 5000}})").review->stepsAfter,
                 std::optional<qint64>(5000));
        QCOMPARE(s.atmos->fit, std::optional<double>(1));
        QCOMPARE(s.atmos->sinceBar, std::optional<qint64>(64));
        QCOMPARE(s.atmos->gainDb, std::optional<double>(24));
        QCOMPARE(s.exportWire->seconds, std::optional<double>(0));
        QCOMPARE(s.rec->level, 2.0);
        QCOMPARE(s.rec->passes, 0);
        QCOMPARE(s.rec->livePeaks, (QList<double>{1, 0.5}));
        QCOMPARE(s.rec->startBar, std::optional<qint64>(64));
        QCOMPARE(s.intent->bpm, 90.0);
        QCOMPARE(s.song->frontier, std::optional<qint64>(64));
    }

    // Sanitising what was already sanitised changes nothing.
    void idempotent() {
        const Snapshot once = decodedSnapshot(busySnapshot());
        Snapshot twice = once;
        sanitizeSnapshot(twice);
        QCOMPARE(twice.cfg, once.cfg);
        QCOMPARE(twice.bar, once.bar);
        QCOMPARE(twice.beat, once.beat);
        QCOMPARE(twice.beatsToNextBar, once.beatsToNextBar);
        QCOMPARE(twice.songBars, once.songBars);
        QCOMPARE(twice.plan, once.plan);
        QCOMPARE(twice.options, once.options);
        QCOMPARE(twice.lanes, once.lanes);
        QCOMPARE(twice.map, once.map);
        QCOMPARE(twice.knobs, once.knobs);
        QCOMPARE(twice.history, once.history);
        QCOMPARE(twice.log, once.log);
        QCOMPARE(twice.gainDefaults, once.gainDefaults);
        QCOMPARE(twice.master, once.master);
        QCOMPARE(twice.mixer, once.mixer);
        QCOMPARE(twice.review, once.review);
        QCOMPARE(twice.atmos, once.atmos);
        QCOMPARE(twice.rec, once.rec);
        QCOMPARE(twice.exportWire, once.exportWire);
        QCOMPARE(twice.vocalSpace, once.vocalSpace);
        QCOMPARE(twice.intent, once.intent);
        QCOMPARE(twice.song, once.song);
        // Pins the actual plan, since the comparisons above would also hold if both passes were
        // wrong in the same way. The section starting at 64 is gone, and the rest keep the order
        // of the message, unsorted.
        QCOMPARE(twice.plan, (QList<PlanSection>{{"a", 60, 4}, {{}, 0, 2}, {{}, 0, 0}}));
    }

    // Lists already in range stay the very same lists; long ones are cut in
    // place.
    void listsInRangeAreNotRebuilt() {
        Snapshot s = withSongBars(64);
        s.lanes = QList<Lane>(1);
        s.lanes->first().peaks = QList<double>(4096, 0.5);
        s.map = WireMap{};
        s.map->energy = QList<double>(100, 1.0);
        s.log = QStringList(10, "line");
        s.plan = {PlanSection{"a", 0, 8}};
        // QList shares its buffer between copies until one is written to. Holding these copies
        // means that any write or non-const access during sanitising would detach the snapshot's
        // list, and isSharedWith would then report it. They must be taken before the call.
        const QList<double> peaks = s.lanes->first().peaks;
        const QList<double> energy = s.map->energy;
        const QStringList log = s.log;
        const QList<PlanSection> plan = s.plan;
        sanitizeSnapshot(s);
        QVERIFY(s.lanes->first().peaks.isSharedWith(peaks));
        QVERIFY(s.map->energy.isSharedWith(energy));
        QVERIFY(s.log.isSharedWith(log));
        QVERIFY(s.plan.isSharedWith(plan));

        QList<double> longList(5000, 0.5);
        // The list has no other owner here, so cutting it need not detach. An unchanged data
        // pointer shows that the first 4096 values were neither copied nor moved.
        const double* data = longList.constData();
        wire::keepFirst(longList, 4096);
        QCOMPARE(longList.constData(), data);
        QCOMPARE(longList.size(), 4096);
    }
};

VELMORIN_TEST(tst_wire_sanitize, TestSanitize, Core)
#include "tst_sanitize.moc"
