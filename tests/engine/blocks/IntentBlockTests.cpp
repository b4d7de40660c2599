// The song intent, the engine's readings of intent text and the SUMMON block.

#include "BlockTestSupport.h"
#include "TestClass.h"
#include "engine/wire/IntentWire.h"
#include "engine/wire/SummonWire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using blocktest::decodeJson;
using blocktest::with;
using namespace engine;

// Checks how JSON text becomes an Intent, a ParseWire, a ParseReply or a SummonWire, and how an
// Intent is written back out as a JSON dictionary. The table tests come in pairs: a function
// ending in _data fills rows of JSON and expected record, and Qt Test runs the function of the
// same name once per row. Expected records start from the defaults and change just the fields a
// row is about, so comparing whole records also catches a field that moved when it should not.
// Reading leaves ranges alone; sanitizeIntent applies the limits as a step of its own. The tests
// share no state, so each can run alone. The metatype declarations let the records travel through
// the table columns.
Q_DECLARE_METATYPE(engine::Intent)
Q_DECLARE_METATYPE(engine::ParseWire)
Q_DECLARE_METATYPE(std::optional<engine::ParseReply>)

namespace {

// Starts from the default palette, so a caller names just the lanes that differ. A lane already in
// the map is overwritten and an unknown one such as atmos is added, which is the merge the decoder
// is expected to do.
QMap<QString, bool> paletteWith(std::initializer_list<std::pair<QString, bool>> changes) {
    QMap<QString, bool> palette = Intent::defaultPalette();
    for (const auto& [lane, on] : changes) {
        palette.insert(lane, on);
    }
    return palette;
}

} // namespace

class IntentBlockTests : public QObject {
    Q_OBJECT
private slots:
    // A row that expects Intent{} says that the bad or missing value left no trace, so such a row
    // depends on the defaults and needs no change when they do.
    void readsIntent_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Intent>("expected");
        QTest::newRow("empty object is the default intent") << "{}"_ba << Intent{};
        QTest::newRow("genre brings its profile")
            << R"({"genre": "lofi"})"_ba << with<Intent>([](Intent& i) {
                   i.genre = u"lofi"_s;
                   i.profile = u"lofi"_s;
               });
        // The profile is looked up, not copied from the genre: electronic_bass gives zelkor, where
        // lofi above happens to give a profile of its own name.
        QTest::newRow("a preset genre's own profile")
            << R"({"genre": "electronic_bass"})"_ba << with<Intent>([](Intent& i) {
                   i.genre = u"electronic_bass"_s;
                   i.profile = u"zelkor"_s;
               });
        // The lookup is case-sensitive. LOFI finds no profile, yet the genre text is kept just as
        // it was sent.
        QTest::newRow("unknown genre keeps the default profile")
            << R"({"genre": "LOFI"})"_ba << with<Intent>([](Intent& i) { i.genre = u"LOFI"_s; });
        QTest::newRow("an explicit profile wins")
            << R"({"genre": "lofi", "profile": "mine"})"_ba << with<Intent>([](Intent& i) {
                   i.genre = u"lofi"_s;
                   i.profile = u"mine"_s;
               });
        // Tonics are pitch classes counted from C, so 14 reads as 14 - 12 = 2.
        QTest::newRow("tonic beyond the octave")
            << R"({"key": {"tonic": 14, "minor": false}})"_ba << with<Intent>([](Intent& i) {
                   i.tonic = 2;
                   i.minor = false;
               });
        QTest::newRow("negative tonic wraps")
            << R"({"key": {"tonic": -3}})"_ba << with<Intent>([](Intent& i) { i.tonic = 9; });
        QTest::newRow("tonic as a note name")
            << R"({"key": {"tonic": "F#"}})"_ba << with<Intent>([](Intent& i) { i.tonic = 6; });
        // 2.6 goes to the nearest pitch class, 3; cutting off the fraction would give 2.
        QTest::newRow("tonic rounded")
            << R"({"key": {"tonic": 2.6}})"_ba << with<Intent>([](Intent& i) { i.tonic = 3; });
        QTest::newRow("tonic that names no note") << R"({"key": {"tonic": "H"}})"_ba << Intent{};
        QTest::newRow("empty key object") << R"({"key": {}})"_ba << Intent{};
        QTest::newRow("mood with only bright")
            << R"({"mood": {"bright": 0.8}})"_ba << with<Intent>([](Intent& i) { i.bright = 0.8; });
        QTest::newRow("mood as a text") << R"({"mood": "happy"})"_ba << Intent{};
        QTest::newRow("palette merged into the default")
            << R"({"palette": {"vocal": true, "atmos": true}})"_ba << with<Intent>([](Intent& i) {
                   i.palette = paletteWith({{u"vocal"_s, true}, {u"atmos"_s, true}});
               });
        // One value that is not a Boolean discards the whole palette, so the valid vocal entry is
        // lost with it and the default stands.
        QTest::newRow("palette with one text value is the default")
            << R"({"palette": {"vocal": true, "drums": "no"}})"_ba << Intent{};
        // As with the palette, a list is taken whole or not at all: 0.2 is not kept on its own.
        QTest::newRow("arc with one text is empty")
            << R"({"energy_arc": [0.2, "x"]})"_ba << Intent{};
        QTest::newRow("arc, camel-case key")
            << R"({"energyArc": [0.2, 1]})"_ba << with<Intent>([](Intent& i) {
                   i.energyArc = {0.2, 1.0};
               });
        QTest::newRow("feel") << R"({"feel": {"swing": 0.2, "half_time": true}})"_ba
                              << with<Intent>([](Intent& i) {
                                     i.swing = 0.2;
                                     i.halfTime = true;
                                 });
        // 500 stays although sanitizeIntent would not let it through, because limits are not the
        // decoder's work. 12.5 bars round up to 13, and a number where text belongs is ignored.
        QTest::newRow("numbers are read leniently, not clamped")
            << R"({"bpm": 500, "length_bars": 12.5, "text": 3})"_ba << with<Intent>([](Intent& i) {
                   i.bpm = 500;
                   i.lengthBars = 13;
               });
        // The note and label in the JSON must not reach the seed: the expected one leaves both
        // unset. In the detected values Bb becomes 10, while the unreadable confidence and the
        // missing minor flag are absent rather than 0 or false.
        QTest::newRow("seed with detected values")
            << R"({"seed": {"path": "/s.wav", "use_as_layer": true, "note": "n", "label": "l",
                            "detected": {"tonic": "Bb", "bpm": 120, "confidence": "x"}}})"_ba
            << with<Intent>([](Intent& i) {
                   SeedInfo seed;
                   seed.path = u"/s.wav"_s;
                   seed.useAsLayer = true;
                   seed.detected = SeedDetected{10, std::nullopt, 120.0, std::nullopt};
                   i.seed = seed;
               });
        QTest::newRow("seed that is not an object") << R"({"seed": "/s.wav"})"_ba << Intent{};
    }
    void readsIntent() {
        QFETCH(QByteArray, json);
        QFETCH(Intent, expected);
        QCOMPARE(decodeJson(json, decodeIntent), expected);
    }

    // Puts one value outside its range in nearly every field, then sanitizes in place and compares
    // the whole intent, so that a field left unclamped or changed by mistake shows up.
    void clampsIntent() {
        Intent intent;
        intent.bright = 1.5;
        intent.intense = qQNaN();
        intent.swing = -1;
        // Infinity is expected to become 0, not the upper end 1: a value that is not finite is
        // treated like NaN, not like a large number.
        intent.loose = qInf();
        intent.tonic = -1;
        intent.bpm = 10;
        intent.lengthBars = 5000;
        // The arc has two rules to meet at once: 70 points are cut to 64, and a point of 2 is
        // brought down to 1.
        intent.energyArc = QList<double>(70, 0.5);
        intent.energyArc[0] = 2;
        intent.seed = SeedInfo{};
        // Detected values follow rules of their own: tonic 14 wraps to 2 and confidence 1.2 is
        // clamped to 1, but a tempo of 401 is dropped instead of being pulled to a limit.
        intent.seed->detected = SeedDetected{14, true, 401.0, 1.2};
        sanitizeIntent(intent);

        Intent expected;
        expected.bright = 1;
        expected.intense = 0;
        expected.swing = 0;
        expected.loose = 0;
        expected.tonic = 11;
        expected.bpm = 90;
        expected.lengthBars = 4096;
        expected.energyArc = QList<double>(64, 0.5);
        expected.energyArc[0] = 1;
        expected.seed = SeedInfo{};
        expected.seed->detected = SeedDetected{2, true, std::nullopt, 1.0};
        QCOMPARE(intent, expected);

        // A second pass for the other ends: 400 bpm is still allowed and must come through
        // unchanged, while a length of 0 bars is raised to 1.
        intent.bpm = 400;
        intent.lengthBars = 0;
        sanitizeIntent(intent);
        QCOMPARE(intent.bpm, 400.0);
        QCOMPARE(intent.lengthBars, 1);
    }

    // The writer rounds some numbers and not others. Mood and arc values go out with three
    // decimals (0.12345 as 0.123, 0.0005 as 0.001), while the tempo keeps all its digits.
    void writesSummonDictionary() {
        Intent intent;
        intent.bright = 0.12345;
        intent.intense = 0.0005;
        intent.bpm = 91.23456;
        intent.energyArc = {0.33333, 1};
        intent.palette = paletteWith({{u"vocal"_s, true}, {u"atmos"_s, true}});
        // Taking bass out of the map while atmos is in it tests both directions: the written
        // palette has a fixed set of lanes, so the missing bass is still sent, as on, and atmos is
        // left out although it is on.
        intent.palette.remove(u"bass"_s);
        const QJsonObject sent = intentWireDictionary(intent);
        // The count catches a key added to or lost from the dictionary that none of the checks
        // below would look at.
        QCOMPARE(sent.size(), 11);
        QCOMPARE(sent[u"mood"_s].toObject()[u"bright"_s].toDouble(), 0.123);
        QCOMPARE(sent[u"mood"_s].toObject()[u"intense"_s].toDouble(), 0.001);
        QCOMPARE(sent[u"bpm"_s].toDouble(), 91.23456);
        QCOMPARE(sent[u"length_bars"_s].toInteger(), 64);
        QCOMPARE(sent[u"energy_arc"_s].toArray(), (QJsonArray{0.333, 1.0}));
        QCOMPARE(sent[u"key"_s].toObject(), (QJsonObject{{u"tonic"_s, 9}, {u"minor"_s, true}}));
        const QJsonObject palette = sent[u"palette"_s].toObject();
        // QJsonObject returns its keys sorted, so the expected list is alphabetical, not in the
        // order of the default palette.
        QCOMPARE(palette.keys(), QStringList({u"bass"_s, u"chords"_s, u"drums"_s, u"lead"_s,
                                              u"pads"_s, u"vocal"_s}));
        for (const QString& lane : palette.keys()) {
            QVERIFY2(palette[lane].toBool(), qPrintable(lane));
        }
        QCOMPARE(sent[u"feel"_s].toObject(),
                 (QJsonObject{{u"swing"_s, 0.0}, {u"loose"_s, 0.3}, {u"half_time"_s, false}}));
        // The key has to be there with the value null. A missing key would read as undefined, for
        // which isNull() is false.
        QVERIFY(sent[u"seed"_s].isNull());

        intent.seed = SeedInfo{};
        intent.seed->path = u"/s.wav"_s;
        intent.seed->recorded = true;
        intent.seed->label = u"kept here"_s;
        // Of the seed, the path, the layer flag and the detected values are sent; recorded and
        // label are set here to show that they stay behind.
        QCOMPARE(intentWireDictionary(intent)[u"seed"_s].toObject(),
                 (QJsonObject{{u"path"_s, u"/s.wav"_s},
                              {u"use_as_layer"_s, false},
                              {u"detected"_s, QJsonValue::Null}}));
        // Once there are detected values, those not known are written as null and keep their keys,
        // so the object has the same four keys whatever was detected.
        intent.seed->detected = SeedDetected{4, std::nullopt, 120.0, std::nullopt};
        QCOMPARE(intentWireDictionary(intent)[u"seed"_s].toObject()[u"detected"_s].toObject(),
                 (QJsonObject{{u"tonic"_s, 4},
                              {u"minor"_s, QJsonValue::Null},
                              {u"bpm"_s, 120.0},
                              {u"confidence"_s, QJsonValue::Null}}));
    }

    // The key name wraps the tonic by itself, without sanitizeIntent first: 15 gives 15 - 12 = 3,
    // E flat, and -3 gives 9, A.
    void namesKeysAndSeeds() {
        const auto key = [](qint64 tonic, bool minor) {
            Intent intent;
            intent.tonic = tonic;
            intent.minor = minor;
            return intent.keyName();
        };
        QCOMPARE(key(1, false), u"C\u266F major"_s);
        QCOMPARE(key(15, true), u"E\u266D minor"_s);
        QCOMPARE(key(-3, true), u"A minor"_s);

        SeedInfo seed;
        // The seed's label is chosen in steps, and the lines below add one stronger source at a
        // time: file name, then label, then the recorded flag, which wins even over a label. A
        // leading time stamp is cut from the file name, but one further in, as after my-, stays.
        seed.path = u"/takes/20240305-123015-250-vox.wav"_s;
        QCOMPARE(seedDisplayLabel(seed), u"vox.wav"_s);
        seed.path = u"/takes/my-20240305-123015-250-vox.wav"_s;
        QCOMPARE(seedDisplayLabel(seed), u"my-20240305-123015-250-vox.wav"_s);
        seed.label = u"Hum"_s;
        QCOMPARE(seedDisplayLabel(seed), u"Hum"_s);
        seed.recorded = true;
        QCOMPARE(seedDisplayLabel(seed), u"RECORDED SEED"_s);
    }

    void readsReading_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<ParseWire>("expected");
        QTest::newRow("empty") << "{}"_ba << ParseWire{};
        QTest::newRow("ignored unreadable: unknown stands in")
            << R"({"ignored": 5, "unknown": ["la"]})"_ba
            << with<ParseWire>([](ParseWire& p) { p.ignored = {u"la"_s}; });
        // An empty list is a readable answer, so unknown is not consulted; it stands in when
        // ignored cannot be read as a list, as in the row above.
        QTest::newRow("an empty ignored list wins over unknown")
            << R"({"ignored": [], "unknown": ["la"]})"_ba << ParseWire{};
        QTest::newRow("one item that is not an object empties the items")
            << R"({"understood": [{"field": "bpm"}, "x"]})"_ba << ParseWire{};
        // Values of different kinds all end as text: whole 120 without decimals, fractions with
        // two, Booleans as on and off. Null gives an empty item that still keeps its place in the
        // list. 1e15 is written with two decimals although it is whole.
        QTest::newRow("item values written as text")
            << R"({"understood": [{"field": "bpm", "value": 120, "from": "120 bpm"},
                                  {"value": 0.5}, {"value": 0.655}, {"value": true},
                                  {"value": false}, {"value": null}, {"value": "dark"},
                                  {"value": 1e15}]})"_ba
            << with<ParseWire>([](ParseWire& p) {
                   p.understood = {{u"bpm"_s, u"120"_s, u"120 bpm"_s},
                                   {{}, u"0.50"_s, {}},
                                   {{}, u"0.66"_s, {}},
                                   {{}, u"on"_s, {}},
                                   {{}, u"off"_s, {}},
                                   {},
                                   {{}, u"dark"_s, {}},
                                   {{}, u"1000000000000000.00"_s, {}}};
               });
        // Mixes key_source with keyCaption on purpose: both spellings of a key are accepted, even
        // within one object.
        QTest::newRow("texts")
            << R"({"unsure": ["key"], "text": "dark", "key_source": "genre_default",
                   "keyCaption": "from the genre"})"_ba
            << with<ParseWire>([](ParseWire& p) {
                   p.unsure = {u"key"_s};
                   p.text = u"dark"_s;
                   p.keySource = u"genre_default"_s;
                   p.keyCaption = u"from the genre"_s;
               });
    }
    void readsReading() {
        QFETCH(QByteArray, json);
        QFETCH(ParseWire, expected);
        QCOMPARE(decodeJson(json, decodeParseWire), expected);
    }

    // An empty optional means the reply holds no reading at all. That differs from a reply with an
    // empty reading, and from a reading that came without an intent.
    void readsReadingReply_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<ParseReply>>("expected");
        const Intent lofi = with<Intent>([](Intent& i) {
            i.genre = u"lofi"_s;
            i.profile = u"lofi"_s;
        });
        const ParseWire unsureKey = with<ParseWire>([](ParseWire& p) { p.unsure = {u"key"_s}; });
        QTest::newRow("not JSON") << "nope"_ba << std::optional<ParseReply>{};
        QTest::newRow("not an object") << "[1]"_ba << std::optional<ParseReply>{};
        // An intent alone does not make a reply: without a reading beside it, the whole answer is
        // refused.
        QTest::newRow("no reading anywhere")
            << R"({"ok": true, "intent": {}})"_ba << std::optional<ParseReply>{};
        // An empty understood list is enough to mark an object as a reading. The intent is read by
        // the normal rules, so genre lofi brings its profile here too.
        QTest::newRow("result holds the reading and the intent")
            << R"({"result": {"understood": [], "intent": {"genre": "lofi"}}})"_ba
            << std::optional<ParseReply>(ParseReply{ParseWire{}, lofi});
        // Reading and intent may come from different levels: parse has no intent of its own, so
        // the one at the top is used.
        QTest::newRow("reading from parse, intent from the top")
            << R"({"parse": {"unsure": ["key"]}, "intent": {"genre": "lofi"}})"_ba
            << std::optional<ParseReply>(ParseReply{unsureKey, lofi});
        // Both levels hold a reading here, and the expected unsure entry, key and not bpm, tells
        // which one was taken.
        QTest::newRow("the top object comes first")
            << R"({"unsure": ["key"], "parse": {"unsure": ["bpm"]}})"_ba
            << std::optional<ParseReply>(ParseReply{unsureKey, std::nullopt});
        // The key understood marks the reading even when its value is null, and an unreadable
        // intent costs just the intent, not the reply.
        QTest::newRow("an intent that is not an object is none")
            << R"({"understood": null, "intent": 3})"_ba
            << std::optional<ParseReply>(ParseReply{ParseWire{}, std::nullopt});
    }
    void readsReadingReply() {
        QFETCH(QByteArray, body);
        QFETCH(std::optional<ParseReply>, expected);
        QCOMPARE(decodeParseReply(body), expected);
    }

    // Something other than an object for last_parse leaves it absent, while a wrong type inside
    // the object, such as key_source 1, drops that field and keeps the rest.
    void readsSummon() {
        QCOMPARE(decodeJson("{}"_ba, decodeSummonWire), SummonWire{});
        QCOMPARE(decodeJson(R"({"open": "yes", "last_parse": 4})"_ba, decodeSummonWire),
                 SummonWire{});
        QCOMPARE(decodeJson(R"({"open": true, "last_parse": {"text": "dark", "key_source": 1}})"_ba,
                            decodeSummonWire),
                 (SummonWire{true, LastParseWire{u"dark"_s, std::nullopt, std::nullopt}}));
    }

    // The other tests lean on operator==. If it passed over the note, the seed row of readsIntent
    // could not notice a note wrongly taken from the JSON. A default seed must also differ from no
    // seed.
    void equalityCoversAppOnlySeedFields() {
        SeedInfo a;
        SeedInfo b;
        b.note = u"key from the file name"_s;
        QVERIFY(a != b);
        Intent withSeed;
        withSeed.seed = a;
        QVERIFY(withSeed != Intent{});
    }
};

VELMORIN_TEST(tst_wire_blocks_intent, IntentBlockTests, Core)

#include "IntentBlockTests.moc"
