// Recording, audio, monitor, export, review, mix, vocal-space and ATMOS blocks.

#include "BlockTestSupport.h"
#include "TestClass.h"
#include "engine/wire/AtmosWire.h"
#include "engine/wire/ExportWire.h"
#include "engine/wire/MixWire.h"
#include "engine/wire/RecordingWire.h"
#include "engine/wire/ReviewWire.h"

#include <QTest>

using namespace Qt::StringLiterals;
using blocktest::decodeJson;
using blocktest::with;
using namespace engine;

// Checks how engine blocks are read from JSON and then brought into range. Most decoding tests
// pair a _data slot, which fills a table of JSON text and expected struct, with a slot of the same
// name that Qt Test runs once per row. The sanitize tests start from structs already filled in, so
// decoding and clamping are checked apart. Nearly every check compares whole structs, so a row
// also fails when a field it does not mention changes. The metatype declarations let the table
// columns carry these struct types.
Q_DECLARE_METATYPE(engine::RecWire)
Q_DECLARE_METATYPE(engine::AudioWire)
Q_DECLARE_METATYPE(engine::ReviewWire)
Q_DECLARE_METATYPE(engine::VocalSpaceWire)
Q_DECLARE_METATYPE(engine::AtmosWire)
Q_DECLARE_METATYPE(std::optional<engine::MixerWire>)

class RecordingBlockTests : public QObject {
    Q_OBJECT
private slots:
    // Column names and types here must match the QFETCH calls in readsRecording, since Qt looks
    // them up by name at run time. Each expected value is a default RecWire with only the named
    // fields changed, so a row also claims that everything else stays at its default.
    void readsRecording_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<RecWire>("expected");
        QTest::newRow("empty: every default, every option absent") << "{}"_ba << RecWire{};
        QTest::newRow("target stands in for role")
            << R"({"target": "you2"})"_ba << with<RecWire>([](RecWire& r) { r.role = u"you2"_s; });
        // A key of the wrong kind counts as not sent: the number 5 does not end the search for a
        // role, and take_role supplies "you3".
        QTest::newRow("an unreadable role passes on to take_role")
            << R"({"role": 5, "take_role": "you3"})"_ba
            << with<RecWire>([](RecWire& r) { r.role = u"you3"_s; });
        // The keys are sent in reverse order of interest, with role last, so a decoder that simply
        // took the first match in the document would give "c" and fail.
        QTest::newRow("role wins over target and take_role")
            << R"({"take_role": "c", "target": "b", "role": "a"})"_ba
            << with<RecWire>([](RecWire& r) { r.role = u"a"_s; });
        QTest::newRow("latency object gives the input latency")
            << R"({"latency": {"input_ms": 7}})"_ba
            << with<RecWire>([](RecWire& r) { r.inputLatencyMs = 7.0; });
        QTest::newRow("latency that is not an object is absent")
            << R"({"latency": 7})"_ba << RecWire{};
        // Numbers in quotes are not converted: the object is there, but "7" is a string, so the
        // latency stays absent.
        QTest::newRow("latency without input_ms is absent")
            << R"({"latency": {"input_ms": "7"}})"_ba << RecWire{};
        // Five keys arrive, four with a kind their field does not accept, and those four are
        // dropped without failing the block. Only passes is a number, and the whole-number field
        // rounds 2.5 up to 3.
        QTest::newRow("wrong kinds read as absent, the rest still reads")
            << R"({"state": 3, "level": "loud", "monitor": 1, "passes": 2.5, "error": false})"_ba
            << with<RecWire>([](RecWire& r) { r.passes = 3; });
        // Dropping only the null would shift later peaks to wrong positions, and the expected
        // result is an empty list, not {0.5, 1.0}.
        QTest::newRow("one bad peak empties the whole list")
            << R"({"live_peaks": [0.5, 1, null]})"_ba << RecWire{};
        QTest::newRow("peaks, integers converted")
            << R"({"live_peaks": [0.5, 1]})"_ba << with<RecWire>([](RecWire& r) {
                   r.livePeaks = {0.5, 1.0};
               });
        // Three spellings reach the snake_case fields: nextRole, NEXT_PASS and Two_Clock. The
        // match is limited, though, as the next row shows with a hyphen and with NextRole.
        QTest::newRow("camel-case and capital keys")
            << R"({"nextRole": "you1", "NEXT_PASS": 4, "Two_Clock": true})"_ba
            << with<RecWire>([](RecWire& r) {
                   r.nextRole = u"you1"_s;
                   r.nextPass = 4;
                   r.twoClock = true;
               });
        QTest::newRow("keys that merely look alike are ignored")
            << R"({"next-role": "you1", "NextRole": "you2"})"_ba << RecWire{};
        // The tonic is sent as a note name but stored as a number of semitones above C, so F#
        // becomes 6 (C 0, C# 1, D 2, D# 3, E 4, F 5, F# 6).
        QTest::newRow("detected key with a note name")
            << R"({"detected_key": {"tonic": "F#", "minor": true, "confidence": 0.5}})"_ba
            << with<RecWire>([](RecWire& r) {
                   r.detectedKey = DetectedKey{6, true, 0.5};
               });
        QTest::newRow("detected key that is not an object is absent")
            << R"({"detected_key": [1]})"_ba << RecWire{};
        // Whole numbers in the JSON must land in floating-point fields, such as compensation_ms 3
        // as 3.0. The similar keys compensation_ms and comp_ms fill separate fields, 3 and -2
        // here, so swapping them would show. The false values for monitor and overdub are sent on
        // purpose, as a real value and not a missing one.
        QTest::newRow("every optional field")
            << R"({"state": "recording", "level": 0.5, "countin_beats": 2, "compensation_ms": 3,
                   "start_bar": 8, "elapsed_bars": 1.5, "peaks_per_bar": 32, "error": "x",
                   "monitor": false, "monitor_latency_ms": 4, "next_overdub": true,
                   "overdub": false, "in_device": "Mic", "out_device": "Out",
                   "comp_ms": -2, "trim_ms": 1.25, "in_song_key": 0.8})"_ba
            << with<RecWire>([](RecWire& r) {
                   r.state = u"recording"_s;
                   r.level = 0.5;
                   r.countinBeats = 2;
                   r.compensationMs = 3.0;
                   r.startBar = 8;
                   r.elapsedBars = 1.5;
                   r.peaksPerBar = 32.0;
                   r.error = u"x"_s;
                   r.monitor = false;
                   r.monitorLatencyMs = 4.0;
                   r.nextOverdub = true;
                   r.overdub = false;
                   r.inDevice = u"Mic"_s;
                   r.outDevice = u"Out"_s;
                   r.compMs = -2.0;
                   r.trimMs = 1.25;
                   r.inSongKey = 0.8;
               });
    }
    void readsRecording() {
        QFETCH(QByteArray, json);
        QFETCH(RecWire, expected);
        QCOMPARE(decodeJson(json, decodeRecWire), expected);
    }

    // Lists here keep "not sent" apart from "sent but empty": the second row expects devices to
    // hold an empty list, while the third expects no list at all.
    void readsAudioDevices_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<AudioWire>("expected");
        QTest::newRow("empty") << "{}"_ba << AudioWire{};
        QTest::newRow("lists and texts")
            << R"({"inputs": ["A", "B"], "input": "A", "devices": [], "device": "Out",
                   "follow_default": true, "system_default": "Out", "state": "ok",
                   "input_latency_ms": 5})"_ba
            << with<AudioWire>([](AudioWire& a) {
                   a.inputs = QStringList{u"A"_s, u"B"_s};
                   a.input = u"A"_s;
                   a.devices = QStringList{};
                   a.device = u"Out"_s;
                   a.followDefault = true;
                   a.systemDefault = u"Out"_s;
                   a.state = u"ok"_s;
                   a.inputLatencyMs = 5.0;
               });
        // One bad element discards its whole list, so the good "A" and "B" are lost too and the
        // result equals that of an empty object.
        QTest::newRow("a list with a null is absent, not empty")
            << R"({"inputs": ["A", null], "devices": ["B", 3]})"_ba << AudioWire{};
    }
    void readsAudioDevices() {
        QFETCH(QByteArray, json);
        QFETCH(AudioWire, expected);
        QCOMPARE(decodeJson(json, decodeAudioWire), expected);
    }

    // Two facts are kept about returning_bar: sendsReturning says that the key came, and
    // returningBar holds the number if one could be read. A null or a string therefore sets the
    // flag and leaves the bar absent, which differs from a block without the key.
    void readsReview_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<ReviewWire>("expected");
        QTest::newRow("empty: nothing sent about returning") << "{}"_ba << ReviewWire{};
        QTest::newRow("null returning bar is present but absent")
            << R"({"returning_bar": null})"_ba
            << with<ReviewWire>([](ReviewWire& r) { r.sendsReturning = true; });
        QTest::newRow("unreadable returning bar is present")
            << R"({"returning_bar": "12"})"_ba
            << with<ReviewWire>([](ReviewWire& r) { r.sendsReturning = true; });
        // The fraction is rounded to a whole bar, 11.5 to 12. The flag must be set here as well,
        // because it follows the key and not the kind of its value.
        QTest::newRow("returning bar read leniently")
            << R"({"returning_bar": 11.5, "active": true, "bar": 3, "frontier": 9,
                   "at_frontier": true, "steps_after": 2})"_ba
            << with<ReviewWire>([](ReviewWire& r) {
                   r.sendsReturning = true;
                   r.returningBar = 12;
                   r.active = true;
                   r.bar = 3;
                   r.frontier = 9;
                   r.atFrontier = true;
                   r.stepsAfter = 2;
               });
    }
    void readsReview() {
        QFETCH(QByteArray, json);
        QFETCH(ReviewWire, expected);
        QCOMPARE(decodeJson(json, decodeReviewWire), expected);
    }

    void readsVocalSpace_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<VocalSpaceWire>("expected");
        QTest::newRow("empty: auto on, the rest off") << "{}"_ba << VocalSpaceWire{};
        // Since auto defaults to true, a value of the wrong kind must fall back to true and not to
        // false. The 1 sent for on is not taken as a Boolean either, so that field keeps its own
        // default.
        QTest::newRow("auto that is not a Boolean reads true")
            << R"({"auto": "yes", "on": 1})"_ba << VocalSpaceWire{};
        QTest::newRow("auto off")
            << R"({"auto": false, "you_live": true, "dip_active": true, "dip_db": -6})"_ba
            << with<VocalSpaceWire>([](VocalSpaceWire& v) {
                   v.autoOn = false;
                   v.youLive = true;
                   v.dipActive = true;
                   v.dipDb = -6;
               });
    }
    void readsVocalSpace() {
        QFETCH(QByteArray, json);
        QFETCH(VocalSpaceWire, expected);
        QCOMPARE(decodeJson(json, decodeVocalSpaceWire), expected);
    }

    void readsAtmos_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<AtmosWire>("expected");
        QTest::newRow("empty: state on, texts and list empty") << "{}"_ba << AtmosWire{};
        // The number 2 empties the list, including the valid "rain" before it, but the damage
        // stays inside that key: name is still read.
        QTest::newRow("recent with a number is empty as a whole")
            << R"({"recent": ["rain", 2], "name": "rain"})"_ba
            << with<AtmosWire>([](AtmosWire& a) { a.name = u"rain"_s; });
        QTest::newRow("all fields")
            << R"({"name": "rain", "pack": "weather", "fit": 0.7, "kind": "bed", "since_bar": 4,
                   "state": "fading", "gain_db": -9, "pending_bar": 8, "next_name": "wind",
                   "recent": ["hum"]})"_ba
            << with<AtmosWire>([](AtmosWire& a) {
                   a.name = u"rain"_s;
                   a.pack = u"weather"_s;
                   a.fit = 0.7;
                   a.kind = u"bed"_s;
                   a.sinceBar = 4;
                   a.state = u"fading"_s;
                   a.gainDb = -9.0;
                   a.pendingBar = 8;
                   a.nextName = u"wind"_s;
                   a.recent = {u"hum"_s};
               });
    }
    void readsAtmos() {
        QFETCH(QByteArray, json);
        QFETCH(AtmosWire, expected);
        QCOMPARE(decodeJson(json, decodeAtmosWire), expected);
    }

    // The blocks with few fields are checked inline without a table. In the export case the stems
    // list holds a number, so the expected struct leaves it at its default while state and seconds
    // are read. The Monitor and Master values are filled by position, so reordering those struct
    // members would change what these lines mean.
    void readsSmallBlocks() {
        QCOMPARE(decodeJson(R"({"state": 3})"_ba, decodeExportWire), ExportWire{});
        QCOMPARE(decodeJson(R"({"state": "done", "seconds": 12, "stems": ["a.wav", 1]})"_ba,
                            decodeExportWire),
                 with<ExportWire>([](ExportWire& e) {
                     e.state = u"done"_s;
                     e.seconds = 12.0;
                 }));
        QCOMPARE(decodeJson("{}"_ba, decodeMonitorWire), MonitorWire{});
        QCOMPARE(decodeJson(R"({"on": true, "latency_ms": 3.5})"_ba, decodeMonitorWire),
                 (MonitorWire{true, 3.5}));
        QCOMPARE(decodeJson(R"({"level": "x", "gain_db": -3})"_ba, decodeMasterWire),
                 (MasterWire{std::nullopt, -3.0}));
    }

    // Unlike the blocks above, where a bad field is dropped alone, one bad role makes the entire
    // mixer absent: the valid drums entry is lost because bass is 2.
    void readsMixerAllOrNothing_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<MixerWire>>("expected");
        QTest::newRow("one value that is not an object")
            << R"({"m": {"drums": {"gain_db": -3}, "bass": 2}})"_ba << std::optional<MixerWire>{};
        // Role names are free text and must not be normalised like field keys, so take_2 comes
        // back unchanged. Each entry holds gain_db first and default_db second. default_gain_db is
        // not accepted as another name for the default, which leaves take_2 with -3 and no
        // default.
        QTest::newRow("roles kept as sent, no alias keys for the default")
            << R"({"m": {"take_2": {"gain_db": -3, "default_gain_db": -6},
                         "bass": {"default_db": 1}}})"_ba
            << std::optional<MixerWire>(MixerWire{{u"take_2"_s, {-3.0, std::nullopt}},
                                                  {u"bass"_s, {std::nullopt, 1.0}}});
        QTest::newRow("not a map") << R"({"m": []})"_ba << std::optional<MixerWire>{};
    }
    void readsMixerAllOrNothing() {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<MixerWire>, expected);
        // The mixer is the value of a snapshot key, here "m".
        const auto mixer = decodeJson(json, [](simdjson::dom::object object) {
            simdjson::dom::element value;
            return object.at_key("m").get(value) == simdjson::SUCCESS ? readMixerWire(value)
                                                                      : std::nullopt;
        });
        // The outer layer must be checked before it is dereferenced; an absent mixer is a valid
        // expected result and is compared on the next line.
        QVERIFY(mixer);
        QCOMPARE(*mixer, expected);
    }

    // Rows hold structs instead of JSON, so values out of range are set directly. Expected values
    // assume the song length of 64 that clampsRecording passes.
    void clampsRecording_data() {
        QTest::addColumn<RecWire>("decoded");
        QTest::addColumn<RecWire>("expected");
        const auto in = [](auto change) { return with<RecWire>(change); };
        QTest::newRow("in range stays") << RecWire{} << RecWire{};
        // Level is cut to 2, the count-in to 16 and the next pass to 100,000, while a negative
        // number of passes rises to 0.
        QTest::newRow("level, passes and count-in") << in([](RecWire& r) {
            r.level = 3;
            r.passes = -1;
            r.countinBeats = 40;
            r.nextPass = 200'000;
        }) << in([](RecWire& r) {
            r.level = 2;
            r.passes = 0;
            r.countinBeats = 16;
            r.nextPass = 100'000;
        });
        // Infinity is not treated as a very large level, which would give 2; it falls back to 0,
        // the same as in a default RecWire.
        QTest::newRow("not-finite level gives 0")
            << in([](RecWire& r) { r.level = qInf(); }) << RecWire{};
        // Only startBar follows the song length, 70 becoming 64. elapsedBars has its own limit of
        // 1024 and may exceed the song, and peaksPerBar never drops below 1.
        QTest::newRow("bars against the song length and the bar counts") << in([](RecWire& r) {
            r.startBar = 70;
            r.elapsedBars = 2000;
            r.peaksPerBar = 0;
            r.inSongKey = -0.5;
        }) << in([](RecWire& r) {
            r.startBar = 64;
            r.elapsedBars = 1024;
            r.peaksPerBar = 1;
            r.inSongKey = 0;
        });
        // The two odd values sit at the front, so the row also shows that the cut from 20,000 to
        // 16,384 removes peaks from the end. Had the front been cut, the 1 and 0 would be missing.
        QTest::newRow("peaks made unit values and cut") << in([](RecWire& r) {
            r.livePeaks = QList<double>(20'000, 0.5);
            r.livePeaks[0] = 1.5;
            r.livePeaks[1] = -0.2;
        }) << in([](RecWire& r) {
            r.livePeaks = QList<double>(16'384, 0.5);
            r.livePeaks[0] = 1;
            r.livePeaks[1] = 0;
        });
        QTest::newRow("detected key confidence") << in([](RecWire& r) {
            r.detectedKey = DetectedKey{3, false, 4};
        }) << in([](RecWire& r) {
            r.detectedKey = DetectedKey{3, false, 1};
        });
        // Sanitizing leaves these two latencies alone, even when negative or very large, so code
        // that uses them cannot rely on a range.
        QTest::newRow("latencies stay as sent") << in([](RecWire& r) {
            r.compMs = -5000;
            r.inputLatencyMs = 1e7;
        }) << in([](RecWire& r) {
            r.compMs = -5000;
            r.inputLatencyMs = 1e7;
        });
    }
    // QFETCH makes local copies, so sanitizing in place does not alter the table row.
    void clampsRecording() {
        QFETCH(RecWire, decoded);
        QFETCH(RecWire, expected);
        sanitizeRecWire(decoded, 64);
        QCOMPARE(decoded, expected);
        sanitizeRecWire(decoded, 64);
        QCOMPARE(decoded, expected); // a second pass changes nothing
    }

    void clampsTheOtherBlocks() {
        // The expected value omits frontier because -1 must return to its default. A returningBar
        // of 99 is limited to the song length, yet sendsReturning stays unset: clamping does not
        // touch the record of what was sent.
        ReviewWire review = with<ReviewWire>([](ReviewWire& r) {
            r.bar = 70;
            r.frontier = -1;
            r.stepsAfter = -2;
            r.returningBar = 99;
        });
        sanitizeReviewWire(review, 64);
        QCOMPARE(review, with<ReviewWire>([](ReviewWire& r) {
                     r.bar = 64;
                     r.stepsAfter = 0;
                     r.returningBar = 64;
                 }));
        // stepsAfter has a lower limit of 0 but is not tied to the song length, so 5000 survives
        // in a song of 64 bars.
        review.stepsAfter = 5000;
        sanitizeReviewWire(review, 64);
        QCOMPARE(review.stepsAfter, 5000);

        // Bars are held between 0 and the song length, so -3 becomes 0 and 65 becomes 64. Gain
        // stops at -120 and the list of recent names is shortened from 70 entries to 64.
        AtmosWire atmos = with<AtmosWire>([](AtmosWire& a) {
            a.fit = 1.5;
            a.sinceBar = -3;
            a.pendingBar = 65;
            a.gainDb = -500;
            a.recent = QStringList(70, u"x"_s);
        });
        sanitizeAtmosWire(atmos, 64);
        QCOMPARE(atmos, with<AtmosWire>([](AtmosWire& a) {
                     a.fit = 1;
                     a.sinceBar = 0;
                     a.pendingBar = 64;
                     a.gainDb = -120;
                     a.recent = QStringList(64, u"x"_s);
                 }));

        // The dip is held to -60 through 24, and NaN, which no comparison would catch as out of
        // range, becomes 0. The first entry spells out std::pair so that the list type can be
        // deduced; the others can then use plain braces.
        for (const auto& [dip, expected] :
             {std::pair{-80.0, -60.0}, {30.0, 24.0}, {-6.0, -6.0}, {qQNaN(), 0.0}}) {
            VocalSpaceWire vocal;
            vocal.dipDb = dip;
            sanitizeVocalSpaceWire(vocal);
            QCOMPARE(vocal.dipDb, expected);
        }

        MasterWire master{5.0, 40.0};
        sanitizeMasterWire(master);
        QCOMPARE(master, (MasterWire{2.0, 24.0}));

        // Both numbers of a role are limited, to -120 at the bottom and 24 at the top. The bass
        // entry has neither, and clamping must keep them absent instead of filling in 0.
        MixerWire mixer{{u"drums"_s, {-200.0, 30.0}}, {u"bass"_s, {}}};
        sanitizeMixerWire(mixer);
        QCOMPARE(mixer, (MixerWire{{u"drums"_s, {-120.0, 24.0}}, {u"bass"_s, {}}}));

        ExportWire exported;
        exported.seconds = -1;
        sanitizeExportWire(exported);
        QCOMPARE(exported.seconds, 0.0);
        exported.seconds = 2e7;
        sanitizeExportWire(exported);
        QCOMPARE(exported.seconds, 1e7);
    }

    // The other tests lean on these comparisons: if equality ignored presence, rows that tell a
    // missing value from a sent one would pass whatever the decoder did. The last check guards the
    // opposite case, an operator that finds everything unequal.
    void equalityCountsPresence() {
        ReviewWire sent;
        sent.sendsReturning = true;
        QVERIFY(sent != ReviewWire{});
        RecWire zero;
        zero.countinBeats = 0;
        QVERIFY(zero != RecWire{}); // absent is not the same as 0
        QVERIFY(RecWire{} == RecWire{});
    }
};

// Because the Q_OBJECT class is defined in a .cpp file, the generated .moc file has to be included
// after it; without that the meta-object code would be missing at link time.
VELMORIN_TEST(tst_wire_blocks_recording, RecordingBlockTests, Core)

#include "RecordingBlockTests.moc"
