// The self-test's frame generator: its draws pinned against published and
// independently computed values, the fixed malformed frames, the base frame's
// shape at chosen seeds, and each kind of mutation.

#include "TestClass.h"
#include "diagnostics/model/SnapshotFuzz.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using diagnostics::FuzzRandom;
using namespace diagnostics::SnapshotFuzz;

namespace {

// Pins the frame generator to exact results, so that a seed names the same frames on every run.
// The tests build up in layers: first the raw and bounded draws, then whole frames from makeFrame
// and baseFrame, then the changes laid over a base frame, and last the path helpers beneath them.
// They share no state, and each makes its own FuzzRandom. Most expected values hang on how many
// draws came before, so one draw added or dropped in the generator moves everything after it. This
// constant is what one draw adds to the state, which lets a test count draws from the state alone.
constexpr quint64 kGolden = 0x9E3779B97F4A7C15u;

// Text that does not parse comes back as an empty array and not as an error, so callers must pass
// valid JSON with an object or array at the root.
QJsonValue parse(const char* json) {
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json));
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

// A section without a name gives an empty string, so the list keeps one entry per section and its
// size can stand for the section count.
QStringList names(const QJsonArray& sections) {
    QStringList found;
    for (const QJsonValue& section : sections) {
        found.append(section.toObject().value(QStringLiteral("name")).toString());
    }
    return found;
}

// An array of 50 to 3000 copies of one odd value anywhere in the tree.
bool holdsCopies(const QJsonValue& tree) {
    if (tree.isArray()) {
        const QJsonArray array = tree.toArray();
        // The size test comes first because first() may not be called on an empty array.
        if (array.size() >= 50 && array.size() <= 3000 && oddValues().contains(array.first()) &&
            std::all_of(array.begin(), array.end(),
                        [&](const QJsonValue& v) { return v == array.first(); })) {
            return true;
        }
        // An array that is no run of copies can still hold one deeper down, so its elements are
        // searched in turn.
        return std::any_of(array.begin(), array.end(),
                           [](const QJsonValue& v) { return holdsCopies(v); });
    }
    // A number, string, boolean or null turns into an empty object here, so any_of returns false
    // and the recursion ends.
    const QJsonObject object = tree.toObject();
    return std::any_of(object.begin(), object.end(),
                       [](const QJsonValue& v) { return holdsCopies(v); });
}

} // namespace

// Each slot below is a test of its own, and a row is tied to its seed: another seed needs its
// expected values worked out again.
class FuzzFramesTest : public QObject {
    Q_OBJECT

private slots:
    void draws() {
        // Published SplitMix64 outputs, and the bounded draws computed apart
        // from this code for the same seeds.
        FuzzRandom zero(0);
        QCOMPARE(zero.next(), quint64{0xe220a8397b1dcdafu});
        QCOMPARE(zero.next(), quint64{0x6e789e6aa1b965f4u});
        // The largest state checks the wrap: adding the increment to 2^64 - 1 gives the increment
        // less one, modulo 2^64.
        FuzzRandom wrapping(~quint64{0});
        QCOMPARE(wrapping.next(), quint64{0xe4d971771b652c20u});

        FuzzRandom seven(7);
        QCOMPARE(seven.next(), quint64{0x63cbe1e459320dd7u});
        // The first value of seed 7 is about 0.3898 of the 64-bit range, and 0.3898 times 100 has
        // the whole part 38. A fresh generator is needed because the one above has already moved
        // on.
        QCOMPARE(FuzzRandom(7).below(100), quint64{38});

        // All six bounds draw from one generator, so these values also fix the order: a rejected
        // or extra draw at one bound would shift the results after it.
        FuzzRandom bounded(7);
        const QList<quint64> bounds{1, 2, 3, 100, 1000, (quint64{1} << 53) + 1};
        const QList<quint64> expected{0, 0, 2, 58, 452, 2246679421614037u};
        for (qsizetype i = 0; i < bounds.size(); ++i) {
            QCOMPARE(bounded.below(bounds[i]), expected[i]);
        }

        // Seed 147's first value is rejected: the draw takes the second one,
        // and the generator has moved on by two.
        FuzzRandom rejecting(147);
        // The bound 2^53 + 1 does not divide 2^64. Its 2047 whole multiples leave nearly 2^53
        // values over, about one in 2048, and these must be drawn again to keep the result even.
        QCOMPARE(rejecting.below((quint64{1} << 53) + 1), quint64{8210357681368271u});
        // Twice the increment overflows 64 bits. Both sides are unsigned and wrap alike, so the
        // comparison still counts exactly two draws.
        QCOMPARE(rejecting.state(), 147 + 2 * kGolden);
        QCOMPARE(rejecting.next(), quint64{0x68c4efc32a606771u});

        // One row holds the results of six draws in the order the loop below makes them.
        struct Reals {
            quint64 seed;
            double unit, gain, beat;
            bool coins[3];
        };
        const Reals reals[] = {
            {7, 0.3898297483912716, -23.496351164155318, 3.0314955315891448, {false, false, false}},
            {42, 0.7415648787718234, -19.202688213692397, 2.300459050096756, {false, true, true}},
        };
        for (const Reals& row : reals) {
            FuzzRandom random(row.seed);
            // QCOMPARE lets doubles differ by about one part in 10^12, so the last bits are not
            // pinned.
            QCOMPARE(random.closed(0, 1), row.unit);
            // The draw is scaled to the range: the second value of seed 42 is about 0.1599 of the
            // whole, and -24 + 30 * 0.1599 is about -19.203.
            QCOMPARE(random.closed(-24, 6), row.gain);
            QCOMPARE(random.halfOpen(0, 4), row.beat);
            for (const bool coin : row.coins) {
                QCOMPARE(random.coin(), coin);
            }
        }
    }

    // The first draw of makeFrame, below(100), decides between the fixed texts and a built frame:
    // 0 to 4 pick one of the five texts in this order.
    void malformedFramesTakeOneDraw() {
        // Seeds whose first below(100) is 0 to 4.
        const QList<quint64> seeds{196, 48, 21, 10, 263};
        const QList<QByteArray> texts{"{}", "[]", "null", "<<not JSON>> {",
                                      R"({"bar": NaN, "latency_ms": Infinity})"};
        for (qsizetype k = 0; k < seeds.size(); ++k) {
            FuzzRandom random(seeds[k]);
            QCOMPARE(makeFrame(random), texts[k]);
            // A state just one increment on shows that no base frame was drawn and thrown away on
            // this path.
            QCOMPARE(random.state(), seeds[k] + kGolden);
        }
    }

    // The sizes follow from the drawn bar and song length, so each block picks a seed for one
    // edge: an ordinary song, the longest plan checked here, bar 0, an odd bar, and a frame
    // without lanes.
    void baseFrameShapes() {
        // Seeds chosen for their first three draws: lane count, song length
        // and bar.
        {
            FuzzRandom random(7); // 5 lanes, 16 bars, bar 14
            const QJsonObject frame = baseFrame(random);
            // The plan has one section for eight bars, so 16 bars give two.
            QCOMPARE(names(frame[u"plan"].toArray()), (QStringList{"intro", "verse"}));
            QCOMPARE(frame[u"lanes"].toArray().size(), 5);
            // The path steps through every second bar up to the current one: 0, 2, and so on to 14
            // makes eight.
            QCOMPARE(frame[u"map"][u"path"].toArray().size(), 8);
            QCOMPARE(frame[u"map"][u"ghosts"].toArray().size(), 4);
            // Energy has one entry per bar of the song, whatever the current bar is.
            QCOMPARE(frame[u"map"][u"energy"].toArray().size(), 16);
        }
        {
            FuzzRandom random(4); // 256 bars
            const QStringList plan = names(baseFrame(random)[u"plan"].toArray());
            QCOMPARE(plan.size(), 32);
            // The seven names repeat, so the eighth section is an intro again.
            QCOMPARE(plan.mid(0, 8), (QStringList{"intro", "verse", "pre", "chorus", "bridge",
                                                  "drop", "outro", "intro"}));
            // 31 modulo 7 is 3, and the name at index 3 is the chorus.
            QCOMPARE(plan.last(), QStringLiteral("chorus")); // section 31
        }
        {
            FuzzRandom random(14); // bar 0
            const QJsonObject frame = baseFrame(random);
            // Even at bar 0 the lists are not empty: each starts with an entry for the beginning
            // of the song.
            QCOMPARE(frame[u"map"][u"path"].toArray().size(), 1);
            QCOMPARE(frame[u"map"][u"ghosts"].toArray().size(), 1);
            QCOMPARE(frame[u"history"].toArray().size(), 1);
        }
        {
            FuzzRandom random(52); // bar 7
            const QJsonObject frame = baseFrame(random);
            QList<int> bars;
            for (const QJsonValue& step : frame[u"map"][u"path"].toArray()) {
                bars.append(step[u"bar"].toInt());
            }
            // An odd bar is not a step itself, so the path ends on the even bar before it.
            QCOMPARE(bars, (QList<int>{0, 2, 4, 6}));
            QCOMPARE(frame[u"history"].toArray().size(), 4);
            QCOMPARE(frame[u"history"][3][u"label"].toString(), QStringLiteral("+ step 3"));
        }
        {
            FuzzRandom random(10); // no lanes
            QJsonObject frame = baseFrame(random);
            QCOMPARE(frame[u"lanes"].toArray(), QJsonArray());
            QCOMPARE(frame[u"layers"].toObject(), QJsonObject());
            // The copy takes the first change, so the untouched frame serves both as the expected
            // value and as the start of the second change.
            QJsonObject same = frame;
            // Change 4 sets the bars of an existing lane. With no lane to pick it must leave the
            // frame as it is and not index an empty array.
            targetedChange(same, 4, QJsonValue(17), random);
            QCOMPARE(same, frame);
            // Change 11 appends a lane, so it works on an empty list too.
            targetedChange(frame, 11, QJsonValue(17), random);
            QCOMPARE(frame[u"lanes"].toArray().size(), 1);
            QCOMPARE(frame[u"lanes"][0][u"role"].toString(), QStringLiteral("kazoo"));
        }
    }

    void targetedChanges() {
        const QJsonValue w(QStringLiteral("kazoo"));
        struct Row {
            int c;
            QList<QStringList> paths; // where w lands
        };
        // Change 3 is missing here because it removes a key and appends a section, which a path to
        // one value cannot express. It is checked after the loop.
        const QList<Row> rows{
            {0, {{"bar"}}},
            {1, {{"song_bars"}, {"cfg", "song_bars"}}},
            {2, {{"map", "loop", "bars"}}},
            {4, {{"lanes", "0", "bars"}}},
            {5, {{"armed"}}},
            {6, {{"rec", "peaks_per_bar"}}},
            {7, {{"intent", "bpm"}}},
            {8, {{"intent", "length_bars"}}},
            {9, {{"review", "frontier"}}},
            {10, {{"knobs", "length"}}},
            {11, {{"lanes", "5", "bars"}, {"lanes", "5", "phase"}}},
        };
        for (const Row& row : rows) {
            // Every row starts from a fresh frame, so changes do not pile up. The five lanes have
            // indexes 0 to 4, which is why the lane added by change 11 is found at 5.
            FuzzRandom random(7); // 5 lanes
            QJsonObject frame = baseFrame(random);
            targetedChange(frame, row.c, w, random);
            for (const QStringList& path : row.paths) {
                QJsonValue at = frame;
                for (const QString& step : path) {
                    // A step that reads as a number is an array index and anything else is a key,
                    // so a key made of digits could not be written in these paths.
                    bool isIndex = false;
                    const int index = step.toInt(&isIndex);
                    at = isIndex ? at.toArray().at(index) : at.toObject().value(step);
                }
                // A step that leads nowhere gives an undefined value, which differs from w, so a
                // wrong path fails here too. The message joins number and path, as in
                // "4lanes.0.bars".
                QVERIFY2(at == w, qPrintable(QString::number(row.c) + path.join('.')));
            }
        }
        FuzzRandom random(7);
        QJsonObject frame = baseFrame(random);
        const qsizetype sections = frame[u"plan"].toArray().size();
        targetedChange(frame, 3, w, random);
        // This has to be contains(), since indexing a mutable QJsonObject with a missing key would
        // insert it.
        QVERIFY(!frame.contains(u"map"));
        QCOMPARE(frame[u"plan"].toArray().size(), sections + 1);
        QCOMPARE(frame[u"plan"].toArray().last()[u"start"], w);
        const int bars = frame[u"plan"].toArray().last()[u"bars"].toInt();
        QVERIFY(bars >= -8 && bars <= 64);
    }

    void qualityMutations() {
        // Every change of the scorer's block keeps the library an object, and
        // only the last one puts an odd value in place of the whole block.
        bool sawWholeBlock = false;
        // The kind of change is drawn, so many seeds are run to meet the rare one.
        for (quint64 seed = 0; seed < 200; ++seed) {
            FuzzRandom random(seed);
            QJsonObject frame = baseFrame(random);
            qualityMutation(frame, random);
            QVERIFY(frame[u"library"].isObject());
            const QJsonValue quality = frame[u"library"][u"quality"];
            sawWholeBlock = sawWholeBlock || !quality.isObject();
        }
        QVERIFY(sawWholeBlock);
        // A library that is no object has no block to change, so the call must return with the
        // frame intact.
        QJsonObject noLibrary{{"library", 3}};
        FuzzRandom random(1);
        qualityMutation(noLibrary, random);
        QCOMPARE(noLibrary, (QJsonObject{{"library", 3}}));
        // The state still equals the seed, so the early return comes before any draw.
        QCOMPARE(random.state(), quint64{1});
    }

    // In the rows that do not remove, the value written is the "x" that setValueRules() supplies.
    void setValueRules_data() {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QList<PC>>("path");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("expected");
        const QJsonValue absent;
        QTest::newRow("replace element")
            << R"({"a":[1,2,3]})" << Path{PC::k("a"), PC::i(1)} << false << R"({"a":[1,"x",3]})";
        QTest::newRow("remove element shifts")
            << R"({"a":[1,2,3]})" << Path{PC::k("a"), PC::i(0)} << true << R"({"a":[2,3]})";
        // An index equal to the size is already outside: nothing is appended.
        QTest::newRow("index past the end")
            << R"({"a":[1]})" << Path{PC::k("a"), PC::i(1)} << false << R"({"a":[1]})";
        QTest::newRow("add key") << R"({"a":{}})" << Path{PC::k("a"), PC::k("b")} << false
                                 << R"({"a":{"b":"x"}})";
        QTest::newRow("remove key")
            << R"({"a":1,"b":2})" << Path{PC::k("a")} << true << R"({"b":2})";
        // Only the last key of a path may be new. A missing key on the way ends the change and no
        // objects are made to fill the gap.
        QTest::newRow("missing key deeper")
            << R"({"a":{}})" << Path{PC::k("a"), PC::k("b"), PC::k("c")} << false << R"({"a":{}})";
        // A step of the wrong kind for its container, here and in the next row, leaves the tree
        // unchanged.
        QTest::newRow("index into object")
            << R"({"a":{"b":1}})" << Path{PC::k("a"), PC::i(0)} << false << R"({"a":{"b":1}})";
        QTest::newRow("key into array")
            << R"({"a":[1]})" << Path{PC::k("a"), PC::k("b")} << false << R"({"a":[1]})";
    }
    void setValueRules() {
        QFETCH(QString, tree);
        QFETCH(QList<PC>, path);
        QFETCH(bool, remove);
        QFETCH(QString, expected);
        // An empty optional asks for removal, which keeps it apart from writing a JSON null.
        const std::optional<QJsonValue> value =
            remove ? std::nullopt : std::optional<QJsonValue>(QJsonValue(QStringLiteral("x")));
        QCOMPARE(setValue(parse(tree.toUtf8().constData()), path, value),
                 parse(expected.toUtf8().constData()));
        // With an empty path the target is the root, which has no parent to be removed from, so it
        // turns into null.
        QCOMPARE(setValue(QJsonValue(1), {}, std::nullopt), QJsonValue(QJsonValue::Null));
    }

    // The walk lists a container before its contents and goes deep before moving on: "a" is at 0,
    // its first six elements are at 1 to 6, and "b" follows at 7.
    void pathsStopAtSixStepsAndSixElements() {
        const QJsonValue tree =
            parse(R"({"a":[0,1,2,3,4,5,6,7],"b":{"c":{"d":{"e":{"f":{"g":{"h":1}}}}}}})");
        const QList<Path> paths = collectPaths(tree);
        QCOMPARE(paths.first(), (Path{PC::k("a")}));
        QCOMPARE(paths.at(6), (Path{PC::k("a"), PC::i(5)}));
        QCOMPARE(paths.at(7), (Path{PC::k("b")}));
        // The key "h" would be a seventh step, so the list ends at "g" although "g" holds an
        // object.
        QCOMPARE(paths.last(),
                 (Path{PC::k("b"), PC::k("c"), PC::k("d"), PC::k("e"), PC::k("f"), PC::k("g")}));
        QVERIFY(!paths.contains(Path{PC::k("a"), PC::i(6)}));
        // The root itself is not listed, so a bare number has no paths.
        QCOMPARE(collectPaths(QJsonValue(3)), QList<Path>());
    }

    void randomMutationKinds() {
        // Across a few hundred frames every kind shows: a removed key, an
        // array of 50 to 3000 copies of one odd value, an odd value in place.
        bool removed = false;
        bool oversized = false;
        // The loop stops as soon as both kinds have been seen, and 300 seeds is only the limit.
        for (quint64 seed = 0; seed < 300 && !(removed && oversized); ++seed) {
            FuzzRandom random(seed);
            QJsonObject frame = baseFrame(random);
            // QJsonObject shares its data until one side is written, so this copy keeps the state
            // from before the mutations.
            const QJsonObject before = frame;
            randomMutations(frame, random);
            // Only a key lost from the top level counts here. Removals deeper in the tree leave
            // this size alone.
            removed = removed || frame.size() < before.size();
            oversized = oversized || holdsCopies(frame);
        }
        QVERIFY(removed);
        QVERIFY(oversized);
    }

    // Two generators run side by side over 200 frames, so a draw that depended on anything but the
    // state would drive them apart.
    void sameSeedSameFrames() {
        FuzzRandom a(7);
        FuzzRandom b(7);
        for (int i = 0; i < 200; ++i) {
            const QByteArray frame = makeFrame(a);
            // The test after this one excuses the fifth malformed text, which is fixed and has
            // spaces after its colons.
            QCOMPARE(makeFrame(b), frame);
            // Compact JSON: no spaces between tokens.
            QVERIFY(!frame.contains(": ") || frame.startsWith("{\"bar\": NaN"));
        }
        QCOMPARE(a.state(), b.state());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it.
VELMORIN_TEST(tst_fuzzframes, FuzzFramesTest, Core)

#include "tst_fuzzframes.moc"
