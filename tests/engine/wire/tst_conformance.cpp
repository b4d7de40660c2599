/*
 * Feeds decodeSnapshot valid, wrongly typed, oversized, damaged and deeply nested JSON, and checks
 * that it either refuses the message or returns a snapshot whose values lie in fixed ranges.
 * Several cases change a copy of kFullSnapshot: by JSON path, by the position of a number, or by
 * random bytes. checkSanitised holds the ranges they share. Loops over found files, paths or
 * numbers come with a check that there was something to find, since an empty loop would pass.
 */
#include "TestClass.h"
#include "engine/wire/Snapshot.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>
#include <QtConcurrent>
#include <numeric>

using namespace engine;

namespace {

// A snapshot with every key the engine sends, blocks included.
// clang-format off
const QByteArray kFullSnapshot = R"json({
  "cfg": {"bpm": 118, "key": "F#", "minor": false, "profile": "pop", "song_bars": 96,
          "tempo_note": "steady"},
  "ready": true, "running": true, "bar": 17, "beat": 2.5, "bpm": 118,
  "beats_to_next_bar": 1.5, "brain_bar": 17, "song_bars": 96, "section": "verse",
  "section_start": 16, "section_bars": 8,
  "plan": [{"name": "intro", "start": 0, "bars": 8}, {"name": "verse", "start": 8, "bars": 16}],
  "options": [{"label": "lift (Voice 2)",
                 "move" : "lift",
                 "why" : "Kit [DR]: more",
                 "energy" : 0.7,
                 "hue" : "pink",
                 "new" : ["lead"],
                 "gone" : [],
                 "stack_after" : [ "drums", "lead" ]
}],
  "armed": 2,
  "layers": {"drums": "Drums", "bass": "Bass"},
  "lanes": [{"role": "drums", "name": "Drums", "peaks": [0.1, 0.5, 0.9], "phase": 0.25,
             "bars": 2, "gain_db": -3, "default_db": 0, "mute": false, "solo": false,
             "level": 0.4, "active": true, "passes": 1,
             "detected_key": {"tonic": "A", "minor": true, "confidence": 0.8},
             "pending_active": false, "pending_remove": false, "stretched": true,
             "stretch": 1.1}],
  "map": {"path": [{"bar": 0, "label": "start", "move": "hold", "energy": 0.3,
                    "section": "intro", "step": 0, "substituted": ["bass"]}],
          "ghosts": [{"bar": 4, "labels": ["drop", "break"]}],
          "energy": [0.2, 0.4, 0.6], "loop": {"start": 8, "bars": 4}},
  "knobs": {"energy": 0.6, "wander": 0.3, "length": 96, "tone": 2},
  "pads": [{"id": 0, "label": "KICK", "name": "kick"}],
  "history": [{"bar": 8, "label": "lift", "section": "verse", "move": "lift", "energy": 0.5}],
  "underruns": 2, "latency_ms": 11.5,
  "log": ["Mira [DSP]: ready", "plain"],
  "bar_flash": 17, "transport": "playing",
  "export": {"state": "rendering", "path": "/tmp/a.wav", "seconds": 12.5, "error": "none",
             "stems": ["a.wav"], "folder": "/tmp"},
  "song_complete": false,
  "audio": {"inputs": ["Mic"], "input": "Mic", "input_latency_ms": 4, "state": "ok",
            "device": "Out", "devices": ["Out"], "follow_default": true, "system_default": "Out"},
  "rec": {"state": "recording", "level": 0.5, "countin_beats": 2, "compensation_ms": 3,
          "passes": 1, "detected_key": {"tonic": 3}, "in_song_key": 0.9,
          "live_peaks": [0.1, 0.2], "start_bar": 16, "elapsed_bars": 1.5, "peaks_per_bar": 32,
          "error": "x", "monitor": true, "monitor_latency_ms": 5, "latency": {"input_ms": 7},
          "next_role": "you2", "next_overdub": false, "next_pass": 2, "role": "you1",
          "overdub": true, "in_device": "Mic", "out_device": "Out", "two_clock": false,
          "comp_ms": 1, "trim_ms": 0.5},
  "monitor": {"on": true, "latency_ms": 5},
  "master": {"level": 0.7, "gain_db": -1},
  "mixer": {"drums": {"gain_db": -3, "default_db": 0}},
  "gain_defaults": {"drums": 0, "bass": -2},
  "review": {"active": false, "bar": 10, "frontier": 17, "at_frontier": false,
             "steps_after": 3, "returning_bar": 17},
  "intent": {"text": "calm"}, "summon": {"state": "idle"}, "parse": {"ok": true},
  "library": {"state": "ready"},
  "atmos": {"name": "rain", "pack": "weather", "fit": 0.7, "kind": "bed", "since_bar": 4,
            "state": "on", "gain_db": -6, "pending_bar": 20, "next_name": "wind",
            "recent": ["rain"]},
  "vocal_space": {"on": true, "auto": false, "you_live": true, "dip_active": true, "dip_db": -6},
  "song": {"frontier": 17}, "engine": {"pid": 42}
})json";
// clang-format on

// What every decoded snapshot must hold, whatever was sent.
void checkSanitised(const Snapshot& s) {
    // QVERIFY returns from this helper only, so the calling test goes on after a failure here,
    // though the failure is recorded against it.
    QVERIFY(s.songBars >= 1 && s.songBars <= 4096);
    QVERIFY(s.cfg.songBars >= 1 && s.cfg.songBars <= 4096);
    QVERIFY(s.cfg.bpm >= 20 && s.cfg.bpm <= 400);
    QVERIFY(s.bar >= 0 && s.bar <= s.songBars);
    // Comparisons written this way are false for NaN, so a NaN fails here as well. The upper end 4
    // is allowed, unlike the 1 of a lane's phase below.
    QVERIFY(s.beat >= 0 && s.beat <= 4);
    QVERIFY(!s.armed || (*s.armed >= 0 && *s.armed <= 7));
    QVERIFY(s.options.size() <= 8);
    for (const PlanSection& section : s.plan) {
        // With songBars 96 a section of one bar at 95 passes (95 + 1 = 96), while one at 96 fails
        // even with no bars, as the start has to lie before the end.
        QVERIFY(section.start >= 0 && section.start < s.songBars && section.bars >= 0 &&
                section.start + section.bars <= s.songBars);
    }
    if (s.lanes) {
        for (const Lane& lane : *s.lanes) {
            QVERIFY(lane.bars >= 0.25 && lane.bars <= 1024);
            QVERIFY(lane.phase >= 0 && lane.phase < 1);
            for (const double peak : lane.peaks) {
                QVERIFY(peak >= 0 && peak <= 1);
            }
        }
    }
    if (s.map && s.map->loop) {
        QVERIFY(s.map->loop->bars >= 1 && s.map->loop->start >= 0 &&
                s.map->loop->start + s.map->loop->bars <= s.songBars);
    }
    QVERIFY(s.log.size() <= 200);
}

// Every path to a value inside a JSON value, as keys and indexes.
void collectPaths(const QJsonValue& value, QVariantList path, QList<QVariantList>& paths) {
    // The root has an empty path and is left out: replacing it whole could give a message that is
    // no object. Inner lists and objects are recorded themselves and then walked, so the plan
    // yields plan, then plan 0, then plan 0 bars.
    if (!path.isEmpty()) {
        paths.append(path);
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            QVariantList next = path;
            next.append(it.key());
            collectPaths(it.value(), next, paths);
        }
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            QVariantList next = path;
            next.append(int(i));
            collectPaths(array.at(i), next, paths);
        }
    }
}

// Returns a copy of value with the item at path exchanged; depth counts the steps already taken.
// Qt's JSON containers hand out copies of their children, so each level takes the child out,
// changes it by recursion and puts it back. For the path plan, 0, name the calls go from depth 0
// to depth 3, where the new value comes back. The path has to come from the same value, as list
// indexes are used unchecked.
QJsonValue replaced(const QJsonValue& value, const QVariantList& path, qsizetype depth,
                    const QJsonValue& with) {
    if (depth == path.size()) {
        return with;
    }
    const QVariant step = path.at(depth);
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        const QString key = step.toString();
        object.insert(key, replaced(object.value(key), path, depth + 1, with));
        return object;
    }
    QJsonArray array = value.toArray();
    const int index = step.toInt();
    array.replace(index, replaced(array.at(index), path, depth + 1, with));
    return array;
}

} // namespace

class TestConformance : public QObject {
    Q_OBJECT

private slots:
    // The public JSON parsing suite: n_ files are refused, y_ files that hold
    // an object give a snapshot, i_ files only must not crash.
    void parsingSuite() {
        const QDir folder(QStringLiteral(VELMORIN_SOURCE_DIR
                                         "/tests/engine/wire/data/jsontestsuite/test_parsing"));
        const QStringList files = folder.entryList({"*.json"}, QDir::Files, QDir::Name);
        // A missing folder gives an empty file list, and without this count the loop would pass
        // having read nothing.
        QVERIFY2(files.size() > 300, qPrintable(folder.path()));
        int objects = 0;
        for (const QString& name : files) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const std::optional<Snapshot> snapshot = decodeSnapshot(bytes);
            if (name.startsWith(u'n')) {
                QVERIFY2(!snapshot, qPrintable(name));
            } else if (name.startsWith(u'y') && bytes.trimmed().startsWith('{')) {
                // A y_ file whose top level is a list or a bare value is valid JSON but no
                // snapshot. It is decoded above and its result left unjudged, like that of an i_
                // file.
                QVERIFY2(snapshot, qPrintable(name));
                checkSanitised(*snapshot);
                ++objects;
            }
        }
        QVERIFY(objects > 10);
    }

    // Guards the fixture as much as the decoder: a block that silently dropped out here would
    // leave wrongTypeInEveryField and hugeNumbers testing less than they seem to.
    void fullFixtureDecodes() {
        const std::optional<Snapshot> s = decodeSnapshot(kFullSnapshot);
        QVERIFY(s);
        QVERIFY(s->lanes && s->map && s->knobs && s->pads && s->rec && s->audio && s->monitor &&
                s->exportWire && s->master && s->mixer && s->gainDefaults && s->review &&
                s->atmos && s->vocalSpace && s->sendsAtmos && s->intent && s->summon && s->parse &&
                s->library && s->song && s->engine);
        QCOMPARE(s->songBars, 96);
    }

    // Every value of the full snapshot in turn replaced by each wrong kind:
    // the message still decodes, and sanitised.
    void wrongTypeInEveryField() {
        const QJsonObject root = QJsonDocument::fromJson(kFullSnapshot).object();
        // A fixture that does not parse gives an empty object, hence no paths, and the loops below
        // would pass without a single decode.
        QVERIFY(!root.isEmpty());
        QList<QVariantList> paths;
        collectPaths(root, {}, paths);
        // Some of these fit some fields, such as true for a flag or x for a text. The loop
        // therefore asks for a decoded snapshot within its ranges and not for a field left empty.
        const QList<QJsonValue> wrongs{QJsonValue::Null,
                                       true,
                                       0,
                                       -1.5,
                                       1e300,
                                       -1e300,
                                       QStringLiteral("x"),
                                       QJsonArray(),
                                       QJsonObject(),
                                       QJsonArray{QJsonValue::Null},
                                       QJsonObject{{"a", QJsonValue::Null}},
                                       QJsonArray{QJsonObject()}};
        for (const QVariantList& path : paths) {
            for (const QJsonValue& wrong : wrongs) {
                const QJsonObject mutated = replaced(root, path, 0, wrong).toObject();
                const std::optional<Snapshot> s =
                    decodeSnapshot(QJsonDocument(mutated).toJson(QJsonDocument::Compact));
                QVERIFY(s);
                checkSanitised(*s);
            }
        }
    }

    // Every number of the full snapshot replaced by extreme ones.
    void hugeNumbers() {
        // Kept as text and put into the raw bytes, because a QJsonValue holds a number as a double
        // or a 64-bit integer and could not carry most of these digit for digit.
        const QList<QByteArray> numbers{"1e309",
                                        "-1e309",
                                        "123456789012345678901234567890",
                                        "-123456789012345678901234567890",
                                        "18446744073709551615",
                                        "9223372036854775807",
                                        "-9223372036854775808",
                                        "1e-400",
                                        "-0",
                                        "4.9e-324",
                                        "1.7976931348623157e308",
                                        QByteArray(400, '9'),
                                        "0." + QByteArray(500, '1') + "e999999"};
        // Positions of the number tokens in the fixture (a digit inside a text
        // that happens to match only changes that text).
        QList<std::pair<qsizetype, qsizetype>> spans;
        for (qsizetype i = 0; i < kFullSnapshot.size(); ++i) {
            const char c = kFullSnapshot[i];
            const char before = i > 0 ? kFullSnapshot[i - 1] : ' ';
            // A token starts at a digit or minus that follows a space, colon, comma or opening
            // bracket. The 2 in you2 follows a letter and is passed over.
            if ((c == '-' || (c >= '0' && c <= '9')) &&
                (before == ' ' || before == ':' || before == '[' || before == ',')) {
                qsizetype end = i + 1;
                while (end < kFullSnapshot.size() &&
                       QByteArrayView(".eE+-0123456789").contains(kFullSnapshot[end])) {
                    ++end;
                }
                spans.append({i, end - i});
                // The loop's own ++i then skips the character that ended the token. That loses no
                // number, since before is read from the text: in 1,2 the scan resumes at the 2 and
                // still sees the comma.
                i = end;
            }
        }
        QVERIFY(spans.size() > 50);
        for (const auto& [at, length] : spans) {
            for (const QByteArray& number : numbers) {
                // The spans are offsets into the untouched fixture, so each change starts from a
                // fresh copy; a replacement of another length would shift the ones behind it.
                QByteArray mutated = kFullSnapshot;
                mutated.replace(at, length, number);
                const std::optional<Snapshot> s = decodeSnapshot(mutated);
                QVERIFY2(s, mutated.mid(at - 20, 60).constData());
                checkSanitised(*s);
            }
        }
    }

    // Random damage never crashes; whatever decodes is sanitised.
    void byteFlipsAndTruncations() {
        QRandomGenerator random(20261214);
        for (int round = 0; round < 3000; ++round) {
            QByteArray mutated = kFullSnapshot;
            // bounded(8) gives 0 to 7, so 1 to 8 bytes are overwritten. The new byte can have any
            // value, also one that breaks the UTF-8 or happens to equal the old.
            const int flips = 1 + int(random.bounded(8));
            for (int i = 0; i < flips; ++i) {
                const qsizetype at = random.bounded(mutated.size());
                mutated[at] = char(random.bounded(256));
            }
            if (const std::optional<Snapshot> s = decodeSnapshot(mutated)) {
                checkSanitised(*s);
            }
        }
        for (qsizetype length = 0; length < kFullSnapshot.size(); ++length) {
            // Each proper prefix is empty or leaves the root object open, and has to be refused.
            // This relies on the fixture ending with its closing brace: with a line break behind
            // it, the longest prefix would be a complete message.
            QVERIFY(!decodeSnapshot(kFullSnapshot.left(length)));
        }
    }

    // Decoding runs on worker threads: many at once give the same results.
    void decodeOnManyThreads() {
        const std::optional<Snapshot> expected = decodeSnapshot(kFullSnapshot);
        QVERIFY(expected);
        // The numbers are ignored; the list merely asks for 64 decodes. Workers return a bool and
        // the verdict is left to the test's own thread.
        QList<int> runs(64);
        std::iota(runs.begin(), runs.end(), 0);
        const QList<bool> same = QtConcurrent::blockingMapped(runs, [&](int) {
            const std::optional<Snapshot> s = decodeSnapshot(kFullSnapshot);
            return s && s->lanes == expected->lanes && s->map == expected->map &&
                   s->log == expected->log && s->rec == expected->rec &&
                   s->library == expected->library && s->options == expected->options;
        });
        QVERIFY(!same.contains(false));
    }

    void deepNesting() {
        // Three shapes at each depth: closed lists in place of an object, objects nested under a
        // known key, and lists never closed. The first two may be refused or decoded, the last has
        // to be refused.
        for (const int depth : {100, 1000, 1025, 100000}) {
            const QByteArray lists =
                "{\"map\": " + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
            if (const std::optional<Snapshot> s = decodeSnapshot(lists)) {
                QVERIFY(!s->map);
            }
            QByteArray objects;
            for (int i = 0; i < depth; ++i) {
                objects += "{\"cfg\":";
            }
            // The innermost {} is the value of the last cfg, and one brace closes each level:
            // depth 2 gives {"cfg":{"cfg":{}}}.
            objects += "{}" + QByteArray(depth, '}');
            if (const std::optional<Snapshot> s = decodeSnapshot(objects)) {
                checkSanitised(*s);
            }
            QVERIFY(!decodeSnapshot("{\"a\":" + QByteArray(depth, '[')));
        }
    }
};

VELMORIN_TEST(tst_wire_conformance, TestConformance, Core)
#include "tst_conformance.moc"
