/*
 * Checks the step from a decoded engine snapshot to the values a view shows: key options, lanes,
 * energy curves, the song map, the status and the playhead. Many cases start as JSON and go
 * through the real decoder, so they cover decoding and conversion together. A common theme is
 * which source wins when the engine leaves a field out: its own value comes first, then a derived
 * or default one. Curves are rounded before comparison so that the tables can hold short decimals.
 */
#include "TestClass.h"
#include "engine/model/EnergyCurves.h"
#include "engine/model/KeyOption.h"
#include "engine/model/LaneModel.h"
#include "engine/model/LiveClock.h"
#include "engine/model/SnapshotModels.h"
#include "engine/wire/Snapshot.h"

#include <QTest>

using namespace engine;

namespace {

Snapshot snapshotOf(const char* json) {
    const auto s = decodeSnapshot(QByteArrayView(json));
    if (!s) {
        // Ends the whole test program, since a snapshot that does not decode means the test's own
        // JSON is wrong and there is nothing to return.
        qFatal("test snapshot does not decode: %s", json);
    }
    return *s;
}

QList<double> rounded(const QList<double>& values) {
    QList<double> out;
    for (double v : values) {
        // Three decimals are kept: 1/6 becomes 0.167.
        out << std::round(v * 1000) / 1000;
    }
    return out;
}

} // namespace

class ViewModelsTest : public QObject {
    Q_OBJECT
private slots:
    void keyOptions_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("hue");
        QTest::addColumn<QStringList>("stackAfter");
        // Without stack_after the result is worked out: the playing layers minus "gone" plus
        // "new", in lane order. Here bass leaves and lead joins, giving drums, pads, lead.
        QTest::newRow("derived stack in lane order")
            << QByteArray(R"({"layers": {"pads": "P", "bass": "B", "drums": "D"},
                   "options": [{"move": "add", "new": ["lead"], "gone": ["bass"]}]})")
            << "add" << QStringList{"drums", "pads", "lead"};
        QTest::newRow("added role already playing counts once")
            << QByteArray(R"({"layers": {"drums": "D"},
                   "options": [{"move": "lift", "new": ["drums", "you2", "atmos"]}]})")
            << "lift" << QStringList{"drums", "atmos", "you2"};
        // An empty list from the engine is an answer, not a missing value. Treating the two alike
        // would derive a stack with drums in it. With no move given, the hue falls back to "hold".
        QTest::newRow("engine's empty stack stays empty")
            << QByteArray(R"({"layers": {"drums": "D"}, "options": [{"stack_after": []}]})")
            << "hold" << QStringList{};
        // The engine's order is kept as it is; only a derived stack is sorted.
        QTest::newRow("engine's stack unsorted")
            << QByteArray(R"({"options": [{"stack_after": ["pads", "drums"]}]})") << "hold"
            << QStringList{"pads", "drums"};
        // Goes through the move's family, so "drop_drums" gives "drop". An explicit hue, as in the
        // next row, replaces it.
        QTest::newRow("hue from the move family")
            << QByteArray(R"({"options": [{"move": "drop_drums"}]})") << "drop" << QStringList{};
        QTest::newRow("engine's hue wins")
            << QByteArray(R"({"options": [{"move": "drop", "hue": "gold"}]})") << "gold"
            << QStringList{};
    }
    void keyOptions() {
        QFETCH(QByteArray, json);
        QFETCH(QString, hue);
        QFETCH(QStringList, stackAfter);
        const Snapshot s = snapshotOf(json.constData());
        // The 5 is an id chosen by the caller, unrelated to the option's position 0 in the list.
        const KeyOption key = keyOptionFrom(s.options.at(0), 5, s.layers.keys());
        QCOMPARE(key.id, 5);
        QCOMPARE(key.hue, hue);
        QCOMPARE(key.stackAfter, stackAfter);
    }

    void lanes_data() {
        QTest::addColumn<QByteArray>("lane");
        QTest::addColumn<double>("serverDefault"); // NaN: none
        QTest::addColumn<double>("defaultDb");
        QTest::addColumn<double>("gainDb");
        QTest::addColumn<bool>("hasMixer");
        QTest::addColumn<bool>("stretched");
        const double none = qQNaN();
        // The default gain comes from the lane itself, else from the server's defaults, else from
        // the role table, where bass is -2. gainDb follows that default until the lane has a gain
        // of its own.
        QTest::newRow("role default")
            << QByteArray(R"({"role": "bass"})") << none << -2.0 << -2.0 << false << false;
        QTest::newRow("server default")
            << QByteArray(R"({"role": "bass"})") << -5.0 << -5.0 << -5.0 << false << false;
        QTest::newRow("lane default wins")
            << QByteArray(R"({"role": "bass", "default_gain_db": -7})") << -5.0 << -7.0 << -7.0
            << false << false;
        // Only gain_db makes hasMixer true; default_gain_db in the row above does not. The default
        // of -8 is still kept beside the actual -1.5.
        QTest::newRow("gain gives a mixer") << QByteArray(R"({"role": "pads", "gain_db": -1.5})")
                                            << none << -8.0 << -1.5 << true << false;
        // The flag is set in the JSON but suppressed for drums, while takes and the seed lane pass
        // it on.
        QTest::newRow("drums never show stretched")
            << QByteArray(R"({"role": "drums", "stretched": true})") << none << 0.0 << 0.0 << false
            << false;
        QTest::newRow("take shows stretched")
            << QByteArray(R"({"role": "you1", "stretched": true})") << none << 0.0 << 0.0 << false
            << true;
        QTest::newRow("seed shows stretched")
            << QByteArray(R"({"role": "seed", "stretched": true})") << none << 0.0 << 0.0 << false
            << true;
    }
    void lanes() {
        QFETCH(QByteArray, lane);
        QFETCH(double, serverDefault);
        QFETCH(double, defaultDb);
        QFETCH(double, gainDb);
        QFETCH(bool, hasMixer);
        QFETCH(bool, stretched);
        const Snapshot s = snapshotOf(("{\"lanes\": [" + lane + "]}").constData());
        ServerDefaults defaults;
        // NaN is unequal even to itself, so a comparison with != could not detect it.
        if (!qIsNaN(serverDefault)) {
            defaults.insert(QStringLiteral("bass"), serverDefault);
        }
        const LaneModel m = laneModelFrom(s.lanes->at(0), defaults);
        QCOMPARE(m.defaultDb, defaultDb);
        QCOMPARE(m.gainDb, gainDb);
        QCOMPARE(m.hasMixer, hasMixer);
        QCOMPARE(m.stretched, stretched);
        // These fields are absent from the JSON, so they must get their defaults: active, not
        // muted, no passes.
        QCOMPARE(m.active, true);
        QCOMPARE(m.mute, false);
        QCOMPARE(m.passes, 0);
    }

    void lastTakeLane() {
        QList<LaneModel> lanes;
        for (const char* role : {"you", "drums", "you2", "youth"}) {
            lanes << laneModelFromLayer(QString::fromLatin1(role), {});
        }
        // Index 2 is "you2". "youth" comes later but is not a take, so a plain prefix test would
        // wrongly give 3; with only "youth" left there is no result.
        QCOMPARE(lastTakeLaneIndex(lanes), std::optional<qsizetype>(2));
        lanes.remove(0, 3);
        QCOMPARE(lastTakeLaneIndex(lanes), std::nullopt);
    }

    void curves_data() {
        QTest::addColumn<QList<double>>("input");
        QTest::addColumn<QList<double>>("smoothed");
        // Fewer than three points come back unchanged.
        QTest::newRow("too short") << QList<double>{0, 1} << QList<double>{0, 1};
        QTest::newRow("empty") << QList<double>{} << QList<double>{};
        // Weights 1, 2, 3, 2, 1 are centred on the point, and at the ends the sum is divided only
        // by the weights that fit. The first point is 1 / (3 + 2 + 1) = 0.167, the middle one 2 /
        // 7 = 0.286 and the last 3 / 6 = 0.5.
        QTest::newRow("three") << QList<double>{0, 0, 1} << QList<double>{0.167, 0.286, 0.5};
        QTest::newRow("flat") << QList<double>{0.5, 0.5, 0.5, 0.5, 0.5}
                              << QList<double>{0.5, 0.5, 0.5, 0.5, 0.5};
        // The peak gives 9 * 3 / 9 = 3. Two places away only 8 of the 9 weights fit, hence 9 * 1 /
        // 8 = 1.125 and not 1.
        QTest::newRow("spike") << QList<double>{0, 0, 0, 9, 0, 0, 0}
                               << QList<double>{0, 1.125, 2, 3, 2, 1.125, 0};
    }
    void curves() {
        QFETCH(QList<double>, input);
        QFETCH(QList<double>, smoothed);
        QCOMPARE(rounded(smoothEnergyCurve(input)), smoothed);
    }

    void planCurve_data() {
        QTest::addColumn<QByteArray>("plan");
        QTest::addColumn<qint64>("songBars");
        QTest::addColumn<QList<double>>("energy");
        QTest::newRow("empty plan")
            << QByteArray("[]") << qint64(4) << QList<double>{0.35, 0.35, 0.35, 0.35};
        // Bars outside any section start at 0.35, then a flat average over up to five bars smooths
        // the steps. Bar 2 is (4 * 0.85 + 0.35) / 5 = 0.75. The weighted smoothing of
        // smoothEnergyCurve would give 0.794, so the two are not interchangeable.
        QTest::newRow("chorus over the first half")
            << QByteArray(R"([{"name": "CHORUS", "start": 0, "bars": 4}])") << qint64(8)
            << QList<double>{0.85, 0.85, 0.75, 0.65, 0.55, 0.45, 0.35, 0.35};
        // The first section is longer than the song and must be cut at 3 bars, or it would write
        // past the end. With three bars each average covers the whole song, which makes the values
        // equal.
        QTest::newRow("later section overwrites, out-of-song bars ignored")
            << QByteArray(R"([{"name": "drop", "start": 0, "bars": 9},
                              {"name": "outro", "start": 2, "bars": 1}])")
            << qint64(3) << QList<double>{0.667, 0.667, 0.667};
        QTest::newRow("no bars") << QByteArray("[]") << qint64(0) << QList<double>{};
    }
    void planCurve() {
        QFETCH(QByteArray, plan);
        QFETCH(qint64, songBars);
        QFETCH(QList<double>, energy);
        const Snapshot s =
            snapshotOf(("{\"song_bars\": 4096, \"plan\": " + plan + "}").constData());
        // The length comes from the songBars argument; the snapshot's own 4096 only has to be
        // larger than the plans in the table.
        QCOMPARE(rounded(planEnergyCurve(s.plan, songBars)), energy);
    }

    void sectionGuesses() {
        QCOMPARE(sectionEnergyGuess(QStringLiteral("Verse")), 0.45);
        QCOMPARE(sectionEnergyGuess(QStringLiteral("pre")), 0.62);
        // Names match whole, so "pre-chorus" gets neither the value of "pre" nor that of "chorus"
        // but the same 0.4 as an empty name. Case does not matter, as "Verse" shows.
        QCOMPARE(sectionEnergyGuess(QStringLiteral("pre-chorus")), 0.4);
        QCOMPARE(sectionEnergyGuess(QString()), 0.4);
    }

    void mapFromMapBlock() {
        const Snapshot s = snapshotOf(R"({"song_bars": 16, "bar": 3, "section": "verse",
            "armed": 2, "song_complete": true,
            "map": {"path": [{"bar": 0, "step": 7}, {"bar": 4}], "energy": [0, 0, 1],
                    "loop": {"start": 2, "bars": 4}, "ghosts": [{"bar": 1, "labels": ["x"]}]}})");
        const SongMapModel m = songMapFrom(s, {}, QStringLiteral("paused"),
                                           ListeningState{true, 12, true, std::nullopt});
        QCOMPARE(m.synthetic, false);
        QCOMPARE(m.songBars, 16);
        QCOMPARE(m.path.at(0).step, std::optional<qint64>(7));
        // The second path entry has no step, so its index, 1, is used; the first keeps its own 7.
        QCOMPARE(m.path.at(1).step, std::optional<qint64>(1));
        // The map's energy goes through the weighted smoothing, with the same numbers as the
        // "three" row of curves_data.
        QCOMPARE(rounded(m.energy), (QList<double>{0.167, 0.286, 0.5}));
        QCOMPARE(m.loop->start, 2);
        QCOMPARE(m.ghosts.size(), 1);
        QCOMPARE(m.armed, std::optional<qint64>(2));
        QCOMPARE(m.transport, QStringLiteral("paused"));
        QVERIFY(m.songComplete && m.reviewing && m.atFrontier);
        QCOMPARE(m.frontier, 12);
    }

    void syntheticMapFromPlanAndHistory() {
        const Snapshot s = snapshotOf(R"({"song_bars": 0,
            "history": [{"bar": 0, "label": "start", "section": "verse"},
                        {"bar": 4, "label": "lift", "section": "chorus", "move": "lift",
                         "energy": 0.7}]})");
        // Without a map block the path is built from the history and the energy from the plan,
        // here empty, so the one bar gets the base value 0.35.
        const SongMapModel m = songMapFrom(s, {}, QStringLiteral("stopped"), {});
        QCOMPARE(m.synthetic, true);
        QCOMPARE(m.songBars, 1); // sanitised to 1 already; never below
        QCOMPARE(m.energy, QList<double>{0.35});
        QCOMPARE(m.path.size(), 2);
        QCOMPARE(m.path.at(0).move, QString());
        // No energy is recorded for this entry, so it is guessed from its section, "verse"; the
        // next entry's own 0.7 goes before the guess for "chorus".
        QCOMPARE(m.path.at(0).energy, 0.45);
        QCOMPARE(m.path.at(1).energy, 0.7);
        QCOMPARE(m.path.at(1).step, std::optional<qint64>(1));
        QVERIFY(!m.loop);
    }

    void statusEquality() {
        const Snapshot withBoth = snapshotOf(R"({"map": {}, "lanes": [], "underruns": 3,
            "log": ["engine ready", "Traceback"]})");
        const EngineStatus a = engineStatusFrom(withBoth, QStringLiteral("x"));
        // Empty map and lanes blocks are enough to set newFields; what counts is that they are
        // present.
        QCOMPARE(a.newFields, true);
        QCOMPARE(a.underruns, 3);
        EngineStatus b = a;
        // The copies differ in this one field, so the check fails if it is left out of the
        // comparison.
        b.newFields = false;
        QVERIFY(!(a == b));
    }

    void playhead_data() {
        QTest::addColumn<double>("beats");
        QTest::addColumn<bool>("reviewing");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<double>("bar");
        QTest::newRow("inside the song") << 40.0 << false << false << 10.0;
        // Beat 400 would be bar 100; the result is capped at the song's 64 bars.
        QTest::newRow("past the end") << 400.0 << false << false << 64.0;
        // Beat 60 is bar 15, but while reviewing the limit is the frontier at 12.
        QTest::newRow("reviewing, held at the frontier") << 60.0 << true << false << 12.0;
        // Reviewing goes before a complete song: beat 20 gives bar 5 and not the end at 64.
        QTest::newRow("reviewing before the frontier") << 20.0 << true << true << 5.0;
        QTest::newRow("complete") << 4.0 << false << true << 64.0;
        // An undefined position must still give a bar that can be drawn, and that is the song's
        // end.
        QTest::newRow("undefined position") << qQNaN() << false << false << 64.0;
    }
    void playhead() {
        QFETCH(double, beats);
        QFETCH(bool, reviewing);
        QFETCH(bool, complete);
        QFETCH(double, bar);
        LiveClock clock(0);
        clock.anchorBeats = beats;
        SongMapModel m;
        m.songBars = 64;
        m.reviewing = reviewing;
        m.frontier = 12;
        m.songComplete = complete;
        QCOMPARE(m.playheadBar(clock, 0), bar);
    }
};

VELMORIN_TEST(tst_viewmodels, ViewModelsTest, Core)
#include "tst_viewmodels.moc"
