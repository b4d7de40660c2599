// The blocks as a whole message carries them: each block is absent when its
// value is not an object, never spoils the rest of the message, and leaves the
// decoder already clamped against the message's song length.

#include "TestClass.h"
#include "engine/wire/Snapshot.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace engine;

namespace {

// Which blocks a snapshot carries, as one text ("rec review ...").
QString blocksOf(const Snapshot& s) {
    // Names come out in the fixed order of the add calls, not in the order of the message, so an
    // expected text has to list them the same way. The names follow the wire keys: exportWire
    // shows as "export", vocalSpace as "vocal_space".
    QStringList names;
    const auto add = [&](bool present, const char* name) {
        if (present) {
            names.append(QLatin1String(name));
        }
    };
    add(s.rec.has_value(), "rec");
    add(s.audio.has_value(), "audio");
    add(s.monitor.has_value(), "monitor");
    add(s.exportWire.has_value(), "export");
    add(s.review.has_value(), "review");
    add(s.master.has_value(), "master");
    add(s.mixer.has_value(), "mixer");
    add(s.atmos.has_value(), "atmos");
    add(s.vocalSpace.has_value(), "vocal_space");
    add(s.song.has_value(), "song");
    add(s.engine.has_value(), "engine");
    add(s.intent.has_value(), "intent");
    add(s.summon.has_value(), "summon");
    add(s.parse.has_value(), "parse");
    add(s.library.has_value(), "library");
    return names.join(u' ');
}

} // namespace

class SnapshotBlockTests : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this slot before keepsOnlyObjectBlocks, pairing the two by the _data suffix.
    void keepsOnlyObjectBlocks_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("blocks");
        // Bare members without the outer braces; the row below adds them. Empty objects are
        // enough, since a block counts as present even when none of its fields were sent.
        const QByteArray every =
            R"("rec": {}, "audio": {}, "monitor": {}, "export": {}, "review": {}, "master": {},
               "mixer": {}, "atmos": {}, "vocal_space": {}, "song": {}, "engine": {},
               "intent": {}, "summon": {}, "parse": {}, "library": {})";
        QTest::newRow("none") << "{}"_ba << QString();
        QTest::newRow("every block") << "{" + every + "}"
                                     << u"rec audio monitor export review master mixer atmos "
                                        "vocal_space song engine intent summon parse library"_s;
        // A mixer that is an object is still absent here, because its one member, "drums": 2, is
        // not an object. The message itself has to decode: the test body fails when no snapshot
        // comes back.
        QTest::newRow("null, lists and numbers are no blocks")
            << R"({"rec": null, "audio": [], "monitor": 1, "export": "x", "review": true,
                   "master": null, "mixer": {"drums": 2}, "atmos": null, "vocal_space": [1],
                   "song": 0, "engine": "pid", "intent": [], "summon": null, "parse": 5,
                   "library": [1], "bar": 3})"_ba
            << QString();
        // The camel-case spelling fills the vocal_space block, and the upper-case key holding a
        // number does not undo it.
        QTest::newRow("camel-case block keys")
            << R"({"vocalSpace": {}, "VOCAL_SPACE": 3})"_ba << u"vocal_space"_s;
    }
    void keepsOnlyObjectBlocks() {
        QFETCH(QByteArray, message);
        QFETCH(QString, blocks);
        const std::optional<Snapshot> snapshot = decodeSnapshot(message);
        // QVERIFY leaves the slot when it fails, so the line below never dereferences an empty
        // optional.
        QVERIFY(snapshot);
        QCOMPARE(blocksOf(*snapshot), blocks);
    }

    void clampsBlocksAgainstTheSongLength() {
        // With song_bars at 32, the four positions sent as 40 all come back as 32. The remaining
        // values break limits that do not depend on the song.
        const std::optional<Snapshot> s = decodeSnapshot(
            R"({"song_bars": 32,
                "rec": {"start_bar": 40, "live_peaks": [2]},
                "review": {"bar": 40, "returning_bar": null},
                "atmos": {"since_bar": 40},
                "song": {"frontier": 40},
                "vocal_space": {"dip_db": -80},
                "master": {"level": 3},
                "mixer": {"drums": {"gain_db": 30}},
                "export": {"seconds": -1},
                "intent": {"bpm": 10, "energy_arc": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0, 0, 0, 0, 0, 0, 2]},
                "library": {"n_files": 2000000000}})"_ba);
        QVERIFY(s);
        QCOMPARE(s->rec->startBar, 32);
        QCOMPARE(s->rec->livePeaks, QList<double>{1.0});
        QCOMPARE(s->review->bar, 32);
        // The key was sent with null, and that alone sets the flag: a null returning_bar is told
        // apart from a missing one.
        QVERIFY(s->review->sendsReturning);
        QCOMPARE(s->atmos->sinceBar, 32);
        QCOMPARE(s->song->frontier, 32);
        QCOMPARE(s->vocalSpace->dipDb, -60.0);
        QCOMPARE(s->master->level, 2.0);
        QCOMPARE(s->mixer->value(u"drums"_s).gainDb, 24.0);
        QCOMPARE(s->exportWire->seconds, 0.0);
        QCOMPARE(s->intent->bpm, 90.0);
        // The list sent is longer than 64 and ends in a 2. Only the first 64 values stay, so the 2
        // is cut off and leaves no trace.
        QCOMPARE(s->intent->energyArc, QList<double>(64, 0.0));
        // Unlike the values above, this one is not pulled to the nearest limit: 2000000000 would
        // fit a 32-bit int, yet the count reads as 0.
        QCOMPARE(s->library->nFiles, 0);
    }
};

// Q_OBJECT in a .cpp file needs the generated .moc included at the end, after the class it
// describes.
VELMORIN_TEST(tst_wire_blocks_snapshot, SnapshotBlockTests, Core)

#include "SnapshotBlockTests.moc"
