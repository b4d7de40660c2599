/*
 * Feeds JSON texts to decodeSnapshot and compares the Snapshot that comes back, field by field. A
 * message that is not well-formed JSON, or whose root is not an object, gives no snapshot at all,
 * while an unreadable value inside a good message costs no more than its own field or list, which
 * falls back to a default or stays empty. The decode helper unwraps the result for tests that
 * expect a snapshot. Qt Test calls a slot named x_data before x, then runs x once for each row
 * added, so columns and QFETCH lines must agree in name and type.
 */
#include "TestClass.h"
#include "engine/wire/Snapshot.h"

#include <QTest>

using namespace engine;
using namespace Qt::StringLiterals;

namespace {

// Ends the whole test program through qFatal when there is no snapshot, so use it only for
// messages that must decode. Tests of refused messages call decodeSnapshot themselves.
Snapshot decode(const QByteArray& json) {
    std::optional<Snapshot> snapshot = decodeSnapshot(json);
    if (!snapshot) {
        qFatal("no snapshot from %s", json.constData());
    }
    // The dereferenced optional is an lvalue, so without the move the snapshot would be copied out
    // of a local that is about to go.
    return std::move(*snapshot);
}

} // namespace

class TestSnapshotDecode : public QObject {
    Q_OBJECT

private slots:
    void emptyObjectHasEveryDefault() {
        const Snapshot s = decode("{}");
        // Comparing with Cfg{} alone would still pass if a default changed, because both sides
        // would change together. The literal values below pin the defaults themselves.
        QCOMPARE(s.cfg, Cfg{});
        QCOMPARE(s.cfg.bpm, 90.0);
        QCOMPARE(s.cfg.key, QStringLiteral("A"));
        QVERIFY(s.cfg.minor);
        QCOMPARE(s.cfg.profile, QStringLiteral("-"));
        QCOMPARE(s.cfg.songBars, 64);
        QCOMPARE(s.songBars, 64);
        QCOMPARE(s.section, QStringLiteral("-"));
        QVERIFY(!s.ready && !s.running);
        QCOMPARE(s.bar, 0);
        QCOMPARE(s.beat, 0.0);
        QVERIFY(s.plan.isEmpty() && s.options.isEmpty() && s.layers.isEmpty() &&
                s.history.isEmpty() && s.log.isEmpty());
        // These fields are optional so that "not sent" stays distinct from "sent but empty": an
        // absent "lanes" gives no list, while an empty one gives a list of size 0, as
        // laneListIsAllOrNothing shows.
        QVERIFY(!s.bpm && !s.beatsToNextBar && !s.armed && !s.lanes && !s.map && !s.knobs &&
                !s.pads && !s.transport && !s.exportWire && !s.songComplete && !s.audio && !s.rec &&
                !s.monitor && !s.master && !s.mixer && !s.gainDefaults && !s.review && !s.atmos &&
                !s.vocalSpace);
        QVERIFY(!s.sendsAtmos);
    }

    void notAnObject_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("list") << QByteArray("[]");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("text") << QByteArray("\"text\"");
        QTest::newRow("number") << QByteArray("5");
        // NaN is no JSON literal, so it spoils the whole message however deep it sits. A real such
        // as 1e400 is well-formed and costs only its own field, as largestFiniteReal shows.
        QTest::newRow("NaN") << QByteArray(R"({"bar": NaN})");
        QTest::newRow("NaN in a list") << QByteArray(R"({"log": [], "map": {"energy": [NaN]}})");
        QTest::newRow("truncated") << QByteArray(R"({"bar": 1)");
        QTest::newRow("invalid UTF-8") << QByteArray("{\"section\": \"\xff\"}");
        // A lone half of a surrogate pair is repaired elsewhere in these tests, but the second
        // escape here lacks its four hex digits, so the text is still not JSON and the repair must
        // not let it through.
        QTest::newRow("broken escape after half a pair")
            << QByteArray(R"({"section": "\ud800\u", "bar": 1})");
    }
    void notAnObject() {
        QFETCH(QByteArray, json);
        QVERIFY(!decodeSnapshot(json));
    }

    // The length comes from the top-level "song_bars" if that is a number, else from the
    // configuration, else it is 64. The string "x" is not readable, so the second case falls back
    // to the configured 32.
    void songLength() {
        QCOMPARE(decode(R"({"cfg": {"song_bars": 32}})").songBars, 32);
        QCOMPARE(decode(R"({"cfg": {"song_bars": 32}, "song_bars": "x"})").songBars, 32);
        QCOMPARE(decode(R"({"cfg": {"song_bars": 32}, "song_bars": 16})").songBars, 16);
        QCOMPARE(decode(R"({"cfg": 5, "song_bars": 16})").cfg, Cfg{});
        // The camel-case spelling is accepted as well. The two spellings on the next line match
        // neither form, so that message counts as having no length and gives 64.
        QCOMPARE(decode(R"({"songBars": 16})").songBars, 16);
        QCOMPARE(decode(R"({"SongBars": 16, "song-bars": 8})").songBars, 64);
        // The configuration's own length is clamped apart from the top level.
        const Snapshot s = decode(R"({"cfg": {"song_bars": -3}, "song_bars": 5000})");
        // Both lengths are held within 1 to 4096, each from its own value: -3 rises to 1 here and
        // 5000 drops to 4096 below.
        QCOMPARE(s.cfg.songBars, 1);
        QCOMPARE(s.songBars, 4096);
        // Taken before clamping: a configured 0 gives 1 at both levels.
        QCOMPARE(decode(R"({"cfg": {"song_bars": 0}})").songBars, 1);
    }

    void topLevelNumbers() {
        // A fractional bar is rounded, so 12.5 gives 13 and not 12. A number written as a string
        // is not converted and leaves the default 0.
        QCOMPARE(decode(R"({"bar": 12.5})").bar, 13);
        QCOMPARE(decode(R"({"bar": "12"})").bar, 0);
        QCOMPARE(decode(R"({"bpm": 120})").bpm, std::optional<double>(120));
        // An explicit null reads the same as a missing key. A real with a whole value, such as 3.0
        // below, is still good for an integer field.
        QCOMPARE(decode(R"({"bpm": null})").bpm, std::optional<double>());
        QCOMPARE(decode(R"({"armed": 3.0})").armed, std::optional<qint64>(3));
        QCOMPARE(decode(R"({"beats_to_next_bar": 2.5})").beatsToNextBar,
                 std::optional<double>(2.5));
        // An integer too large for 64 bits must not spoil the message: the beat that follows it is
        // still read.
        QCOMPARE(decode(R"({"bar": 123456789012345678901234567890, "beat": 1})").beat, 1.0);
    }

    // The largest finite double is a number like any other; only a real
    // beyond the double range is infinite (and then unreadable as a field).
    void largestFiniteReal_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("latencyMs");
        QTest::addColumn<double>("tone");
        QTest::addColumn<std::optional<double>>("defaultDb");
        const QByteArray max = "1.7976931348623157e308";
        // Readable values beyond a field's range are moved to its nearest limit: latency to
        // 1000000, tone to 48 and the lane's default to 24. The negative row below shows the lower
        // limits 0, -48 and -120.
        QTest::newRow("largest finite")
            << "{\"latency_ms\": " + max + ", \"knobs\": {\"tone\": " + max +
                   "}, \"lanes\": [{\"role\": \"bass\", \"default_db\": " + max + "}]}"
            << 1'000'000.0 << 48.0 << std::optional<double>(24);
        QTest::newRow("negative largest finite")
            << "{\"latency_ms\": -" + max + ", \"knobs\": {\"tone\": -" + max +
                   "}, \"lanes\": [{\"role\": \"bass\", \"default_db\": -" + max + "}]}"
            << 0.0 << -48.0 << std::optional<double>(-120);
        // An overflowing real is treated as unreadable and not as very large, so tone falls back
        // to 0 instead of 48 and the lane has no default at all. The largest finite latency beside
        // it is still clamped to 1000000.
        QTest::newRow("beside an overflow")
            << "{\"latency_ms\": " + max + ", \"knobs\": {\"tone\": 1e400}, " +
                   "\"lanes\": [{\"role\": \"bass\", \"default_db\": -1e999}]}"
            << 1'000'000.0 << 0.0 << std::optional<double>();
        // The same largest double in other spellings: 17976931348623157e292 equals
        // 1.7976931348623157e308. Recognising it by its usual text would miss these, so tone and
        // the lane's default must still reach 48 and 24.
        QTest::newRow("spelt otherwise, beside an overflow")
            << QByteArray(
                   "{\"latency_ms\": 1e400, \"knobs\": {\"tone\": 17976931348623157e292}, "
                   "\"lanes\": [{\"role\": \"bass\", \"default_db\": 1.79769313486231570e308}]}")
            << 0.0 << 48.0 << std::optional<double>(24);
    }
    void largestFiniteReal() {
        QFETCH(QByteArray, json);
        QFETCH(double, latencyMs);
        QFETCH(double, tone);
        QFETCH(std::optional<double>, defaultDb);
        const Snapshot s = decode(json);
        QCOMPARE(s.latencyMs, latencyMs);
        QCOMPARE(s.knobs.value().tone, tone);
        QCOMPARE(s.lanes.value().first().defaultDb, defaultDb);
    }

    // Texts and map keys are taken exactly as sent, a leading U+FEFF included
    // (written raw or escaped).
    void byteOrderMarkKept_data() {
        QTest::addColumn<QByteArray>("mark");
        QTest::newRow("raw") << QByteArray("\xEF\xBB\xBF");
        // The doubled backslash keeps the escape in the message, so the JSON reader has to decode
        // it. The row above sends the three UTF-8 bytes of the mark instead.
        QTest::newRow("escaped") << QByteArray("\\ufeff");
    }
    void byteOrderMarkKept() {
        QFETCH(QByteArray, mark);
        const QString bom(QChar(0xFEFF));
        const Snapshot s =
            decode("{\"section\": \"" + mark + "Verse\", \"layers\": {\"" + mark + "drums\": \"" +
                   mark + mark + "Kit\"}, \"gain_defaults\": {\"" + mark + "bass\": -3}}");
        QCOMPARE(s.section, bom + QStringLiteral("Verse"));
        // The value carries two marks, so dropping just one of them would also show.
        QCOMPARE(s.layers, (QMap<QString, QString>{{bom + "drums", bom + bom + "Kit"}}));
        QCOMPARE(s.gainDefaults, (std::optional<QMap<QString, double>>({{bom + "bass", -3.0}})));
    }

    // An escape of half a surrogate pair without its other half (a file name
    // in a foreign encoding, as a lenient engine writes it) reads as U+FFFD in
    // its own text; the rest of the message is read as sent.
    void loneSurrogateEscapes_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QByteArray>("bar"); // a number beyond 64 bits asks for a repair too
        const QString fffd(QChar(0xFFFD));
        QTest::newRow("second half alone")
            << QByteArray(R"(Caf\udce9 noir)") << u"Caf"_s + fffd + u" noir"_s << QByteArray("9");
        QTest::newRow("first half alone")
            << QByteArray(R"(Caf\uD83D noir)") << u"Caf"_s + fffd + u" noir"_s << QByteArray("9");
        QTest::newRow("first half at the end")
            << QByteArray(R"(Caf\ud83d)") << u"Caf"_s + fffd << QByteArray("9");
        QTest::newRow("halves in the wrong order")
            << QByteArray(R"(\udd1e\ud834)") << fffd + fffd << QByteArray("9");
        QTest::newRow("first half before another escape")
            << QByteArray(R"(\ud834\u0041\n)") << fffd + u"A\n"_s << QByteArray("9");
        // Two matching halves are one character, here U+1D11E, and must survive in a text that
        // also needs a repair for its lone half.
        QTest::newRow("a whole pair beside")
            << QByteArray(R"(\ud834\udd1e \udce9)") << QString::fromUcs4(U"\U0001D11E ") + fffd
            << QByteArray("9");
        QTest::newRow("an escaped backslash before the letters")
            << QByteArray(R"(C:\\udce9)") << u"C:\\udce9"_s << QByteArray("9");
        // The oversized integer and the lone half are in one message, and handling the one must
        // not undo the other. The bar then reads as 0, as the last check of the test expects.
        QTest::newRow("beside an integer beyond 64 bits")
            << QByteArray(R"(Caf\udce9)") << u"Caf"_s + fffd
            << QByteArray("123456789012345678901234567890");
    }
    void loneSurrogateEscapes() {
        QFETCH(QByteArray, section);
        QFETCH(QString, expected);
        QFETCH(QByteArray, bar);
        const QString fffd(QChar(0xFFFD));
        const Snapshot s =
            decode(R"({"cfg": {"song_bars": 32}, "section": ")" + section + R"(", "bar": )" + bar +
                   R"(, "transport": "playing", "log": ["Sample Caf\udce9.wav loaded", "ok"],)"
                   R"( "sec\udce9tion": "elsewhere", "layers": {"drums": "Kit \udce9"}})");
        QCOMPARE(s.section, expected);
        QCOMPARE(s.log, (QStringList{u"Sample Caf"_s + fffd + u".wav loaded"_s, u"ok"_s}));
        QCOMPARE(s.layers, (QMap<QString, QString>{{u"drums"_s, u"Kit "_s + fffd}}));
        QCOMPARE(s.transport, std::optional<QString>(u"playing"_s));
        QCOMPARE(s.songBars, 32);
        QCOMPARE(s.bar, bar == "9" ? 9 : 0);
    }

    // sendsAtmos records that the key was there, whatever its value, while atmos is filled only
    // from an object. So null and "x" give true with no block, and an empty object gives both.
    void atmosPresence() {
        const Snapshot nullAtmos = decode(R"({"atmos": null})");
        QVERIFY(nullAtmos.sendsAtmos);
        QVERIFY(!nullAtmos.atmos);
        QVERIFY(decode(R"({"atmos": "x"})").sendsAtmos);
        QVERIFY(decode(R"({"atmos": {}})").atmos);
        QVERIFY(!decode(R"({"bar": 1})").sendsAtmos);
    }

    void options() {
        // One entry that is not an object empties the whole list, the good entry before it
        // included.
        QVERIFY(decode(R"({"options": [{"label": "a"}, 3]})").options.isEmpty());
        const Snapshot s = decode(R"({"options": [{}]})");
        QCOMPARE(s.options.size(), 1);
        const Option& o = s.options.first();
        QCOMPARE(o.label, QString());
        QCOMPARE(o.move, QStringLiteral("hold"));
        QCOMPARE(o.energy, 0.0);
        QVERIFY(!o.stackAfter && !o.hue);
        // The raw string needs the delimiter j because the label ends in a parenthesis followed by
        // a quote, which would close a plain raw string early.
        const Snapshot full = decode(R"j({"options": [{"label": "drop (Verse 2: big)",
            "why": "Kit [DR]: fills", "new": ["bass"], "gone": ["pads"],
            "stack_after": ["drums", "bass"], "hue": "pink"}]})j");
        const Option& f = full.options.first();
        // Option texts are shortened for display: the label loses its part in parentheses, the
        // reason loses everything up to its bracketed tag and colon, and what is left starts with
        // a capital.
        QCOMPARE(f.label, QStringLiteral("Drop"));
        QCOMPARE(f.why, QStringLiteral("Fills"));
        QCOMPARE(f.newLanes, QStringList{"bass"});
        QCOMPARE(f.goneLanes, QStringList{"pads"});
        QCOMPARE(f.stackAfter, std::optional<QStringList>(QStringList{"drums", "bass"}));
        // The number in the list discards the whole stack, not just that entry.
        QVERIFY(decode(R"({"options": [{"stack_after": ["a", 1]}]})").options[0].stackAfter ==
                std::nullopt);
    }

    void lanes_data() {
        QTest::addColumn<QByteArray>("lane");
        QTest::addColumn<double>("bars");
        QTest::addColumn<std::optional<double>>("defaultDb");
        QTest::newRow("defaults") << QByteArray("{}") << 2.0 << std::optional<double>();
        QTest::newRow("short loop")
            << QByteArray(R"({"bars": 0.1})") << 0.25 << std::optional<double>();
        // The lane's default has several key names, tried in a fixed order. An unreadable value
        // passes the search on to the next name, so "x" yields to -6, and with two readable ones
        // "default_db" wins over "gain_default_db".
        QTest::newRow("alias passes on")
            << QByteArray(R"({"default_db": "x", "default_gain_db": -6})") << 2.0
            << std::optional<double>(-6);
        QTest::newRow("first alias wins")
            << QByteArray(R"({"gain_default_db": -3, "default_db": -9})") << 2.0
            << std::optional<double>(-9);
        QTest::newRow("last alias")
            << QByteArray(R"({"gain_default_db": -3})") << 2.0 << std::optional<double>(-3);
    }
    void lanes() {
        QFETCH(QByteArray, lane);
        QFETCH(double, bars);
        QFETCH(std::optional<double>, defaultDb);
        const Snapshot s = decode("{\"lanes\": [" + lane + "]}");
        // Size is checked first because calling first() on an empty list is not allowed.
        QVERIFY(s.lanes && s.lanes->size() == 1);
        QCOMPARE(s.lanes->first().bars, bars);
        QCOMPARE(s.lanes->first().defaultDb, defaultDb);
    }

    void laneListIsAllOrNothing() {
        QVERIFY(!decode(R"({"lanes": [{}, null]})").lanes);
        QVERIFY(!decode(R"({"lanes": {}})").lanes);
        QVERIFY(decode(R"({"lanes": []})").lanes);
        QVERIFY(!decode(R"({"pads": [{"id": 1}, "x"]})").pads);
        // A bad entry in "peaks" empties only that list; the lane itself stays, and so does the
        // list of lanes.
        QVERIFY(decode(R"({"lanes": [{"peaks": [0.5, null]}]})").lanes->first().peaks.isEmpty());
    }

    // Numbers are rounded and wrapped into 0 to 11: 4.6 gives 5, 14 gives 2 and -1 gives 11. Note
    // names count semitones from C, so F# is 6. What can't be read gives 0, and 1e12 does too,
    // although wrapping it would have given 4.
    void detectedKeyTonic_data() {
        QTest::addColumn<QByteArray>("tonic");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("-1") << QByteArray("-1") << qint64(11);
        QTest::newRow("14") << QByteArray("14") << qint64(2);
        QTest::newRow("4.6") << QByteArray("4.6") << qint64(5);
        QTest::newRow("F#") << QByteArray("\"F#\"") << qint64(6);
        QTest::newRow("Bb") << QByteArray("\"Bb\"") << qint64(10);
        QTest::newRow("H") << QByteArray("\"H\"") << qint64(0);
        QTest::newRow("true") << QByteArray("true") << qint64(0);
        QTest::newRow("too big") << QByteArray("1e12") << qint64(0);
    }
    void detectedKeyTonic() {
        QFETCH(QByteArray, tonic);
        QFETCH(qint64, expected);
        const Snapshot s = decode(
            "{\"lanes\": [{\"detected_key\": {\"minor\": true, \"tonic\": " + tonic + "}}]}");
        const DetectedKey key = s.lanes->first().detectedKey.value();
        QCOMPARE(key.tonic, expected);
        // The minor flag is read on its own, so it stays true in the rows whose tonic is
        // unreadable.
        QVERIFY(key.minor);
    }

    void tempoNote() {
        QCOMPARE(decode("{\"cfg\": {\"tempo_note\": \"\"}}").cfg.tempoNote, std::nullopt);
        QCOMPARE(decode(R"({"cfg": {"tempo_note": "slow"}})").cfg.tempoNote,
                 std::optional<QString>("slow"));
        // Notes are cut to 200 characters. Plain letters take one QChar each, so 300 of them leave
        // a size of 200.
        const QByteArray note = QString(300, u'x').toUtf8();
        QCOMPARE(decode("{\"cfg\": {\"tempo_note\": \"" + note + "\"}}").cfg.tempoNote->size(),
                 200);
        // Characters as the player sees them: a letter and its accent count once.
        const QByteArray accented = QString(QStringLiteral("e\u0301")).repeated(300).toUtf8();
        // The letter and its combining accent are two QChars but one character, so 200 characters
        // kept make a size of 400. A cut at 200 QChars would keep only 100 of them.
        QCOMPARE(decode("{\"cfg\": {\"tempo_note\": \"" + accented + "\"}}").cfg.tempoNote->size(),
                 400);
    }

    // One value of the wrong type discards a whole map. The layers then become an empty map, while
    // the gain defaults become absent, because only the latter are optional.
    void maps() {
        QVERIFY(decode(R"({"layers": {"drums": "Drums", "bass": 3}})").layers.isEmpty());
        QCOMPARE(decode(R"({"layers": {"lead_synth": "Lead"}})").layers,
                 (QMap<QString, QString>{{"lead_synth", "Lead"}}));
        QVERIFY(!decode(R"({"gain_defaults": {"bass": "x"}})").gainDefaults);
        QCOMPARE(decode(R"({"gain_defaults": {"bass": -3}})").gainDefaults,
                 (std::optional<QMap<QString, double>>({{"bass", -3.0}})));
    }

    void songMap() {
        const Snapshot s = decode(R"j({"map": {
            "path": [{"bar": 4, "label": "lift (Bridge)", "step": 2, "substituted": ["bass"]}, {}],
            "ghosts": [{"bar": 4, "labels": ["Kit [DR] hit", "calm"]}],
            "energy": [0.1, 1], "loop": {"start": 8}}})j");
        const WireMap& map = s.map.value();
        QCOMPARE(map.path.size(), 2);
        QCOMPARE(map.path[0].label, QStringLiteral("Lift"));
        QCOMPARE(map.path[0].step, std::optional<qint64>(2));
        // The second step was sent as an empty object, so its energy is the default of a step,
        // 0.3.
        QCOMPARE(map.path[1].energy, 0.3);
        // The bracketed tag and the words before it are removed and the rest gets a capital, while
        // "calm", which has no tag, keeps its small letter.
        QCOMPARE(map.ghosts[0].labels, (QStringList{"Hit", "calm"}));
        QCOMPARE(map.energy, (QList<double>{0.1, 1.0}));
        // Only the start was sent, so the second value, 4, is the default.
        QCOMPARE(map.loop, std::optional<LoopSpan>(LoopSpan{8, 4}));
        QVERIFY(!decode(R"({"map": []})").map);
    }

    void historyKnobsPadsAndLog() {
        const Snapshot s = decode(R"j({
            "history": [{"bar": 3, "label": "drop (Verse 2)", "move": "drop", "energy": 0.5}],
            "knobs": {"energy": 0.2}, "pads": [{"id": 5, "label": "CLAP"}],
            "log": ["Ada Lovelace [ENG]: loaded", "plain line"],
            "transport": "playing", "song_complete": false})j");
        // Unlike the label of an option, a label in the history is kept as sent, parentheses
        // included.
        QCOMPARE(s.history.first().label, QStringLiteral("drop (Verse 2)"));
        QCOMPARE(s.history.first().move, std::optional<QString>("drop"));
        // One knob was sent; the other three values are defaults, so a partial block still gives a
        // complete set.
        QCOMPARE(s.knobs, std::optional<Knobs>(Knobs{0.2, 0.5, 64, 0}));
        QCOMPARE(s.pads->first(), (Pad{5, "CLAP", {}}));
        QCOMPARE(s.log, (QStringList{"Loaded", "plain line"}));
        QCOMPARE(s.transport, std::optional<QString>("playing"));
        QCOMPARE(s.songComplete, std::optional<bool>(false));
    }

    void defaultPadsAndKnobNames() {
        const QList<Pad>& pads = defaultPads();
        QCOMPARE(pads.size(), 4);
        QCOMPARE(pads[0], (Pad{0, "KICK", {}}));
        QCOMPARE(pads[3], (Pad{3, "FILL", {}}));
        // Comparing addresses shows that each call hands out the same list, so a reference to it
        // stays good between calls.
        QCOMPARE(&defaultPads(), &pads);

        Knobs knobs;
        knobs.setField("energy", 0.9);
        knobs.setField("wander", 0.1);
        knobs.setField("length", 5000);
        // Names are matched by case, so "Energy" is not "energy": the 7 lands in the last field,
        // which takes a name that is not recognised, and the first field keeps 0.9. The 5000 above
        // is stored unclamped.
        knobs.setField("Energy", 7);
        QCOMPARE(knobs, (Knobs{0.9, 0.1, 5000, 7}));
    }
};

VELMORIN_TEST(tst_wire_snapshotdecode, TestSnapshotDecode, Core)
#include "tst_snapshotdecode.moc"
