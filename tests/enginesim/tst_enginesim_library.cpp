// The simulated engine's sample library on its own, on a hand-moved clock.

#include "LibrarySim.h"
#include "SampleFolder.h"
#include "Song.h"
#include "TestClass.h"
#include "Wav.h"

#include <QDir>
#include <QJsonArray>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>

using enginesim::ActionReply;
using enginesim::LibrarySim;

namespace {

// Pairs the library with the clock it reads, so the tests decide when time passes. The library
// holds a lambda that captured this object's address, so a Sim must stay where it was built: a
// copy's library would still read the first one's clock.
struct Sim {
    // Declared before the library because members are built in order, so the clock has its value
    // before the lambda can read it.
    double now = 1.7e9;
    LibrarySim library{[this] { return now; }};

    // Ends the whole test run on a status other than 200. The refusals tested below therefore
    // arrive with status 200 and say no in their body, which is what error() reads.
    QJsonObject act(const QJsonObject& op) {
        const ActionReply reply = library.act(op);
        if (reply.status != 200) {
            qFatal("status %d", reply.status);
        }
        return reply.body;
    }
    // Gives an empty string when the op was accepted and the refusal's text otherwise, so one call
    // can check either outcome. It still performs the op, with its effects on the library.
    QString error(const QJsonObject& op) {
        const QJsonObject body = act(op);
        return body.value("ok").toBool() ? QString() : body.value("error").toString();
    }
    void advance(double seconds) {
        // The clock moves before the library does, so a time stamped while the library advances is
        // already the new one. The checks that finished_at equals sim.now rest on this order.
        now += seconds;
        library.advance(seconds);
    }
};

// Takes the keys by value, so the caller's object is left alone, and sets "op" last, so the name
// given here wins over an "op" among the keys.
QJsonObject op(const char* name, QJsonObject keys = {}) {
    keys.insert(QStringLiteral("op"), QString::fromLatin1(name));
    return keys;
}

} // namespace

class EngineSimLibraryTest : public QObject {
    Q_OBJECT

private slots:
    void namesGiveLabels_data() {
        // An expected bpm of 0 or an empty key means that the name should yield none; the test
        // folds a missing value into the same form before it compares.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("bpm"); // 0: none
        QTest::addColumn<QString>("key");
        QTest::newRow("all three") << "Bass Am 90bpm"
                                   << "bass" << 90 << "Am";
        // Underscore and hyphen divide words as a space does, while the sharp sign stays part of
        // the key. The word "pad" gives the role in its plural form, "pads".
        QTest::newRow("separators and a sharp key") << "dusty_pad-F#m_120"
                                                    << "pads" << 120 << "F#m";
        QTest::newRow("minor written out") << "Keys Cmin 84"
                                           << "chords" << 84 << "Cm";
        // The number 30 is read but lies outside the accepted tempos, so it is dropped and not
        // clamped to the nearest one.
        QTest::newRow("a tempo out of range is no tempo") << "Drum Loop 30"
                                                          << "drums" << 0 << "";
        QTest::newRow("no role word") << "Midnight 128 Gm"
                                      << "unknown" << 128 << "Gm";
        QTest::newRow("a lone capital first is a word, not a key") << "A Night Vox"
                                                                   << "vocal" << 0 << "";
    }
    void namesGiveLabels() {
        QFETCH(QString, name);
        QFETCH(QString, role);
        QFETCH(int, bpm);
        QFETCH(QString, key);
        // A fresh result for each row, so that a label found in one name can't carry over into the
        // next.
        enginesim::FoundSample found;
        enginesim::labelFromName(name, found);
        QCOMPARE(found.role, role);
        QCOMPARE(found.bpm.value_or(0), bpm);
        QCOMPARE(found.key.value_or(QString()), key);
    }

    // A real folder is read: its WAV files (not other files), their lengths
    // and labels; a scan finds them, and only the playable ones count.
    void aRealFolderIsScanned() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Night Pack")));
        QString error;
        QVERIFY2(
            enginesim::writeSilentWav(dir.filePath("Night Pack/Bass Am 120bpm.wav"), 2.0, &error),
            qPrintable(error));
        // One bar of four beats at 90 bpm lasts 4 * 60 / 90 = 2.67 seconds, so this file holds a
        // whole bar, as the bass does with 2.0 seconds at 120 bpm.
        QVERIFY(enginesim::writeSilentWav(dir.filePath("Pad Cm 90.wav"), 2.67, &error));
        QVERIFY(enginesim::writeSilentWav(dir.filePath("Room Tone.wav"), 1.0, &error));
        QFile notes(dir.filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not audio");
        notes.close();
        QFile broken(dir.filePath("Broken Lead 100.wav"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // Four bytes are too few for a WAV header. The file is still listed, with a length of 0
        // seconds, and so counts among the files but not among the playable ones.
        broken.write("RIFF");
        broken.close();

        const QList<enginesim::FoundSample> found = enginesim::readSampleFolder(dir.path());
        // Four WAV files are listed and notes.txt is left out. The order follows the path below
        // the root: "Broken Lead", then "Night Pack/Bass", then "Pad", then "Room Tone".
        QCOMPARE(found.size(), 4);
        QCOMPARE(found.at(0).name, QStringLiteral("Broken Lead 100"));
        QCOMPARE(found.at(0).seconds, 0.0);
        QCOMPARE(found.at(1).pack, QStringLiteral("Night Pack"));
        QCOMPARE(found.at(1).seconds, 2.0);
        // A file that lies directly in the root has no subfolder to name its pack, so it takes the
        // root folder's own name.
        QCOMPARE(found.at(2).pack, QDir(dir.path()).dirName());

        Sim sim;
        sim.act(op("add_root", {{"path", dir.path()}, {"scan", true}}));
        // The job knows its total as soon as the op returns, before the clock has moved; only the
        // progress needs time.
        QCOMPARE(sim.library.block().value("job").toObject().value("total").toInt(), 4);
        sim.advance(1);
        QVERIFY(!sim.library.block().contains("job"));
        const QJsonArray roots = sim.act(op("roots")).value("roots").toArray();
        // Index 0 is the folder that a new library starts with, so the added one is at 1.
        const QJsonObject added = roots.at(1).toObject();
        QCOMPARE(added.value("n_files").toInt(), 4);
        // Bass and Pad (a bar each) play; the broken file and the one without
        // a role or tempo do not.
        QCOMPARE(added.value("n_usable").toInt(), 2);
        const QJsonArray rows =
            sim.act(op("browse", {{"root_id", added.value("id").toInt()}})).value("rows").toArray();
        QCOMPARE(rows.size(), 4);
        // Browsing sorts by name and not by path, so "Bass" comes before "Broken" here although
        // the folder reader put the broken file first.
        QCOMPARE(rows.at(0).toObject().value("path").toString(),
                 dir.filePath("Night Pack/Bass Am 120bpm.wav"));
        // 2.0 seconds at 120 bpm are 4 beats, which makes one bar of four.
        QCOMPARE(rows.at(0).toObject().value("bars").toInt(), 1);
        QCOMPARE(rows.at(0).toObject().value("key").toString(), QStringLiteral("Am"));
    }

    // A subfolder that appears on disk after a scan is reported (after the
    // next look) until a scan of its folder has found its files.
    void newSubfoldersAreReported() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Old")));
        QString error;
        QVERIFY(enginesim::writeSilentWav(dir.filePath("Old/Bass Am 120bpm.wav"), 2.0, &error));
        Sim sim;
        sim.act(op("add_root", {{"path", dir.path()}, {"scan", true}}));
        // One interval is enough for the short scan to end and for a look to fall due. That look
        // finds only "Old", which the scan has covered, so there is nothing to report.
        sim.advance(LibrarySim::lookEvery);
        QVERIFY(!sim.library.block().contains("job"));
        QVERIFY(!sim.library.block().contains("new_folders"));

        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Fresh")));
        QVERIFY(enginesim::writeSilentWav(dir.filePath("Fresh/Pad Cm 90.wav"), 2.67, &error));
        // This folder stays empty. It is reported like the other, so a folder needn't hold samples
        // to count as new.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Also New")));
        // Two halves make one full interval since the last look. The first must leave the report
        // unchanged even though the folders are already on disk.
        sim.advance(LibrarySim::lookEvery / 2);
        QVERIFY(!sim.library.block().contains("new_folders")); // not looked yet
        sim.advance(LibrarySim::lookEvery / 2);
        QJsonObject block = sim.library.block();
        const QJsonArray entries = block.value("new_folders").toArray();
        // There is one entry for each root with news, not one for each new folder; the two names
        // share a list, sorted by name and not by when they were made.
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0).toObject().value("root_id").toInt(), 2);
        QCOMPARE(entries.at(0).toObject().value("root").toString(), dir.path());
        QCOMPARE(entries.at(0).toObject().value("folders").toArray(),
                 QJsonArray({"Also New", "Fresh"}));
        // The message names the root by its last path part alone, while the entry above carries
        // the full path.
        QCOMPARE(
            block.value("new_folders_message").toString(),
            QStringLiteral("2 new folders in %1: Also New, Fresh").arg(QDir(dir.path()).dirName()));

        // The folder's scan reads it again: the new file is found, the
        // report ends.
        QVERIFY(sim.error(op("scan", {{"root_id", 2}})).isEmpty());
        // The scan goes over the whole root, so its total is the old file and the new one. The old
        // one is not added twice: the count afterwards is 64 + 2.
        QCOMPARE(sim.library.block().value("job").toObject().value("total").toInt(), 2);
        sim.advance(1);
        block = sim.library.block();
        QVERIFY(!block.contains("job"));
        QVERIFY(!block.contains("new_folders"));
        QVERIFY(!block.contains("new_folders_message"));
        QCOMPARE(block.value("n_files").toInt(), 64 + 2);
        // A later look stays quiet about "Also New" too, although the scan found no files in it.
        // Having been scanned is what ends a folder's report.
        sim.advance(LibrarySim::lookEvery);
        QVERIFY(!sim.library.block().contains("new_folders"));
    }

    void startsWithOneScannedFolder() {
        Sim sim;
        const QJsonObject block = sim.library.block();
        QCOMPARE(block.value("n_roots").toInt(), 1);
        QCOMPARE(block.value("n_files").toInt(), 64);
        QVERIFY(block.value("n_usable").toInt() > 0);
        QVERIFY(!block.value("first_run").toBool());
        QVERIFY(!block.contains("job"));
        const QJsonArray roots = sim.act(op("roots")).value("roots").toArray();
        QCOMPARE(roots.size(), 1);
        // The starting folder was last scanned three days of 86400 seconds before the clock's
        // first reading. The clock has not been moved here, so sim.now is still that reading.
        QCOMPARE(roots.at(0).toObject().value("last_scan").toDouble(), sim.now - 3 * 86400.0);

        sim.library.startEmpty();
        QVERIFY(sim.library.block().value("first_run").toBool());
        QCOMPARE(sim.library.block().value("message").toString(),
                 QStringLiteral("add a sample folder to begin"));
        QCOMPARE(sim.error(op("scan")), QStringLiteral("add a sample folder first"));
        // Browsing an empty library is a valid request with no rows, whereas scanning one is
        // refused.
        QCOMPARE(sim.act(op("browse")).value("total").toInt(), 0);
    }

    // The large library reads as a user's collection does: four folders,
    // every role and key, long names with accents, tempos with decimals, odd
    // bar counts, missing, retired and corrected files, varied evidence.
    void aLargeLibraryLooksLikeAUsersOwn() {
        Sim sim;
        sim.library.startLarge(2000);
        const QJsonObject block = sim.library.block();
        QCOMPARE(block.value("n_roots").toInt(), 4);
        QCOMPARE(block.value("n_files").toInt(), 2000);
        QSet<QString> roles;
        QSet<QString> keys;
        QSet<qint64> evidence;
        QSet<QString> reasons;
        int longest = 0;
        int accented = 0;
        int decimalTempos = 0;
        int oddBars = 0;
        int missing = 0;
        int corrected = 0;
        int heard = 0;
        // Four pages of 500 rows cover the 2000 files, so the tallies below are over the whole
        // library. Changing the size of the library means changing the pages as well.
        for (int page = 0; page < 4; ++page) {
            const QJsonObject answer =
                sim.act(op("browse", {{"page", page}, {"per_page", 500}, {"sort", "bpm"}}));
            QCOMPARE(answer.value("total").toInt(), 2000);
            for (const QJsonValue value : answer.value("rows").toArray()) {
                const QJsonObject row = value.toObject();
                const QString name = row.value("name").toString();
                // A row without a role has a null there. It gets a name of its own in the set,
                // which is why 16 are expected for 15 roles.
                roles.insert(row.value("role").isNull() ? QStringLiteral("(none)")
                                                        : row.value("role").toString());
                if (row.value("key").isString()) {
                    keys.insert(row.value("key").toString());
                }
                longest = std::max(longest, static_cast<int>(name.size()));
                // Adds one for a name with at least one character outside ASCII, however many it
                // has, so the tally counts names and not letters.
                accented += std::any_of(name.cbegin(), name.cend(),
                                        [](QChar c) { return c.unicode() > 127; });
                const double bpm = row.value("bpm").toDouble();
                // A row without a tempo reads as 0, which equals its own floor and so isn't
                // counted. A tempo of 92.5 is, as its floor is 92.
                decimalTempos += bpm != std::floor(bpm);
                // A row without a bar count reads as 4, one of the usual lengths, so that missing
                // values don't pass for odd ones.
                const int bars = row.value("bars").toInt(4);
                oddBars += bars != 1 && bars != 2 && bars != 4 && bars != 8;
                missing += row.value("missing").toBool();
                corrected += row.value("you").toBool();
                heard += row.value("analysis").isObject();
                evidence.insert(row.value("evidence").toArray().size());
                if (row.value("reason").isString()) {
                    reasons.insert(row.value("reason").toString());
                }
            }
        }
        QCOMPARE(roles.size(), 16); // the 15 library roles and none
        QCOMPARE(keys.size(), 24);
        QVERIFY(longest > 60);
        QVERIFY(accented > 200);
        QVERIFY(decimalTempos > 20);
        QVERIFY(oddBars > 20);
        QVERIFY(missing > 0);
        QCOMPARE(corrected, 40);
        QVERIFY(heard > 500);
        // Compared as a whole set, so each length from 0 to 4 must occur and no other may.
        QCOMPARE(evidence, (QSet<qint64>{0, 1, 2, 3, 4}));
        QCOMPARE(reasons, (QSet<QString>{"low quality", "role unsure", "texture"}));
    }

    void aScanFindsTheFolder() {
        Sim sim;
        // The trailing slash is dropped from the stored path. The later add without it depends on
        // this to be recognised as the same folder.
        QJsonObject answer = sim.act(op("add_root", {{"path", "/x/Loops/"}, {"scan", true}}));
        QVERIFY(answer.value("created").toBool());
        QCOMPARE(answer.value("roots").toArray().at(1).toObject().value("path").toString(),
                 QStringLiteral("/x/Loops"));
        QJsonObject job = sim.library.block().value("job").toObject();
        QCOMPARE(job.value("total").toInt(), 48);
        QCOMPARE(job.value("phase").toString(), QStringLiteral("walk"));
        QCOMPARE(sim.error(op("scan")), QStringLiteral("a scan is already running"));

        sim.advance(1);
        job = sim.library.block().value("job").toObject();
        // The scan gets through 24 files a second, so 24 of the 48 are done and the rest need (48
        // - 24) / 24 = 1 second more.
        QCOMPARE(job.value("done").toInt(), 24);
        QCOMPARE(job.value("phase").toString(), QStringLiteral("analyse"));
        QCOMPARE(job.value("eta_s").toDouble(), 1.0);
        // Files join the library while the scan runs and not only at its end: the 64 it started
        // with and the 24 done so far.
        QCOMPARE(sim.library.block().value("n_files").toInt(), 64 + 24);

        // The scan needed only one more second, but the job is stamped with the time at the end of
        // this step, which is sim.now.
        sim.advance(1.5);
        const QJsonObject block = sim.library.block();
        QVERIFY(!block.contains("job"));
        QCOMPARE(block.value("last_job").toObject().value("state").toString(),
                 QStringLiteral("done"));
        QCOMPARE(block.value("last_job").toObject().value("finished_at").toDouble(), sim.now);
        // 64 files from the start and 48 from the scan. The health report must agree with this
        // count.
        QCOMPARE(block.value("n_files").toInt(), 112);
        QCOMPARE(sim.act(op("health")).value("totals").toObject().value("files").toInt(), 112);

        answer = sim.act(op("add_root", {{"path", "/x/Loops"}, {"scan", true}}));
        QVERIFY(!answer.value("created").toBool());
        QCOMPARE(answer.value("roots").toArray().size(), 2);
        QCOMPARE(sim.error(op("add_root", {{"path", "Loops"}})),
                 QStringLiteral("add_root needs an absolute folder path"));
        QCOMPARE(sim.error(op("scan", {{"root_id", 99}})), QStringLiteral("no such folder"));
        QCOMPARE(sim.error(op("remove_root", {{"id", 99}})), QStringLiteral("no such folder"));

        // Adding a known folder again starts no scan even with "scan" set; otherwise this one
        // would be refused as already running.
        QVERIFY(sim.error(op("scan", {{"root_id", 2}})).isEmpty());
        // Cancelled before time has moved. The job leaves the block but stays readable as
        // last_job, and a second cancel finds nothing to stop.
        QVERIFY(sim.error(op("cancel")).isEmpty());
        QCOMPARE(sim.library.block().value("last_job").toObject().value("state").toString(),
                 QStringLiteral("cancelled"));
        QCOMPARE(sim.error(op("cancel")), QStringLiteral("no scan running"));

        // Removing a folder takes its 48 files along, so 112 falls back to 64. Note that this op
        // names the folder by "id", while scan and browse use "root_id".
        answer = sim.act(op("remove_root", {{"id", 2}}));
        QCOMPARE(answer.value("roots").toArray().size(), 1);
        QCOMPARE(sim.library.block().value("n_files").toInt(), 64);
    }

    void browsePages() {
        Sim sim;
        // Pages count from 0, so page 1 with 10 rows a page begins at row 10 of the full list,
        // which is compared below.
        QJsonObject page = sim.act(op("browse", {{"page", 1}, {"per_page", 10}}));
        QCOMPARE(page.value("total").toInt(), 64);
        QCOMPARE(page.value("rows").toArray().size(), 10);
        QCOMPARE(page.value("page").toInt(), 1);
        // Without a page size the answer still holds all 64 rows, so it can serve as the reference
        // for the order.
        const QJsonArray all = sim.act(op("browse")).value("rows").toArray();
        QCOMPARE(all.size(), 64);
        QCOMPARE(page.value("rows").toArray().at(0), all.at(10));
        const QJsonArray reversed =
            sim.act(op("browse", {{"sort", "-name"}})).value("rows").toArray();
        // The default order is by name, ascending, so sorting by "-name" must begin with its last
        // row.
        QCOMPARE(reversed.at(0), all.at(63));

        // The filters combine: a row must both have the role and be playable.
        page = sim.act(op("browse", {{"role", "pads"}, {"usable", true}}));
        QVERIFY(page.value("total").toInt() > 0);
        for (const QJsonValue row : page.value("rows").toArray()) {
            QCOMPARE(row.toObject().value("role").toString(), QStringLiteral("pads"));
            QVERIFY(row.toObject().value("usable").toBool());
        }
        page = sim.act(op("browse", {{"bpm_lo", 120}, {"bpm_hi", 128}}));
        for (const QJsonValue row : page.value("rows").toArray()) {
            const double bpm = row.toObject().value("bpm").toDouble();
            // A row without a tempo would read as 0 and fail here, so a tempo range must leave
            // such rows out. Both ends of the range belong to it.
            QVERIFY(bpm >= 120 && bpm <= 128);
        }
        // A folder id that doesn't exist gives an empty answer when browsing, unlike a scan or a
        // removal, which refuse it.
        QCOMPARE(sim.act(op("browse", {{"root_id", 5}})).value("total").toInt(), 0);
    }

    // The browser's other sort keys: key, and the labels' confidence (the
    // user's own last when ascending).
    void sortsByKeyAndConfidence() {
        Sim sim;
        const auto keysOf = [&sim](const char* sort) {
            QStringList keys;
            for (const QJsonValue row :
                 sim.act(op("browse", {{"sort", sort}})).value("rows").toArray()) {
                // A missing key turns into an empty string, which sorts before the named ones. The
                // check for order covers those rows too.
                keys << row.toObject().value("key").toString();
            }
            return keys;
        };
        QStringList sorted = keysOf("key");
        QVERIFY(std::is_sorted(sorted.cbegin(), sorted.cend()));
        QStringList reversed = keysOf("-key");
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(reversed.first(), sorted.first());
        const int id =
            sim.act(op("browse")).value("rows").toArray().at(5).toObject().value("id").toInt();
        // A label set by the user outranks the ones read from names, so this row, sixth in the
        // default order, must come first when confidence is sorted downwards.
        sim.act(op("relabel", {{"file_id", id}, {"role", "fx"}}));
        QCOMPARE(sim.act(op("browse", {{"sort", "-conf"}}))
                     .value("rows")
                     .toArray()
                     .at(0)
                     .toObject()
                     .value("id")
                     .toInt(),
                 id);
    }

    // The first report compares with nothing; the next with the one before.
    void healthReportsTheirChange() {
        Sim sim;
        // Asking for a report also stores it as the one the next is compared with, so the number
        // and the order of these calls matter.
        const QJsonObject first = sim.act(op("health"));
        QVERIFY(first.value("coverage_delta").isNull());
        const QJsonObject same = sim.act(op("health"));
        const QJsonObject unchanged = same.value("coverage_delta").toObject();
        QCOMPARE(unchanged.value("files").toInt(), 0);
        // Only roles whose count changed are listed, so no change gives an empty object and not a
        // list of zeros.
        QCOMPARE(unchanged.value("roles").toObject(), QJsonObject());
        QJsonObject added = sim.act(op("add_root", {{"path", "/Samples/More"}, {"scan", true}}));
        QVERIFY(added.value("ok").toBool());
        // Far more than the scan needs, so the third report sees the folder complete: 48 files
        // more than the second one counted.
        sim.advance(60);
        const QJsonObject grown = sim.act(op("health")).value("coverage_delta").toObject();
        QCOMPARE(grown.value("files").toInt(), 48);
        QVERIFY(grown.value("usable").toInt() > 0);
        QVERIFY(!grown.value("roles").toObject().isEmpty());
    }

    void relabelAndRevert() {
        Sim sim;
        const QJsonObject first = sim.act(op("browse")).value("rows").toArray().at(0).toObject();
        const int id = first.value("id").toInt();
        // The refused ops must leave the row as it was. The comparison with the first row at the
        // end of the test would show a change that clearing doesn't undo.
        QCOMPARE(sim.error(op("relabel", {{"file_id", id}, {"role", "banjo"}})),
                 QStringLiteral("unknown role banjo"));
        QCOMPARE(sim.error(op("relabel", {{"file_id", id}, {"bpm", 500}})),
                 QStringLiteral("tempo must be between 20 and 400"));
        QCOMPARE(sim.error(op("relabel", {{"file_id", id}, {"key", "H"}})),
                 QStringLiteral("not a key: H"));
        QCOMPARE(sim.error(op("relabel", {{"file_id", 9999}})), QStringLiteral("no such file"));

        // One op can set several labels, and the tempo keeps its decimal.
        QJsonObject row = sim.act(op("relabel", {{"file_id", id}, {"key", "F#m"}, {"bpm", 99.5}}))
                              .value("row")
                              .toObject();
        QCOMPARE(row.value("key").toString(), QStringLiteral("F#m"));
        QCOMPARE(row.value("key_src").toString(), QStringLiteral("user"));
        QCOMPARE(row.value("bpm").toDouble(), 99.5);
        QVERIFY(row.value("you").toBool());
        // A null takes back the user's value for that label alone: the key returns to the one
        // found before, while the tempo of 99.5 stays.
        row = sim.act(op("relabel", {{"file_id", id}, {"key", QJsonValue::Null}}))
                  .value("row")
                  .toObject();
        QCOMPARE(row.value("key"), first.value("key"));
        QCOMPARE(row.value("bpm").toDouble(), 99.5);
        // Clears the corrections that are left. The whole row is compared, so the marks that say
        // who set a label must go back as well.
        row = sim.act(op("clear_override", {{"file_id", id}})).value("row").toObject();
        QCOMPARE(row, first);
    }

    void auditionsAndOtherOps() {
        Sim sim;
        QCOMPARE(sim.error(op("audition", {{"file_id", 9999}})), QStringLiteral("no such file"));
        const int id =
            sim.act(op("browse")).value("rows").toArray().at(0).toObject().value("id").toInt();
        QVERIFY(sim.error(op("audition", {{"file_id", id}})).isEmpty());
        QCOMPARE(sim.library.block().value("auditioning").toInt(), id);
        QCOMPARE(sim.library.block().value("audition_level").toDouble(), 0.4);
        // Nine seconds are enough for the sound to end by itself; the stop tried next ends it
        // without the clock moving.
        sim.advance(9);
        QVERIFY(!sim.library.block().contains("auditioning"));
        QVERIFY(sim.error(op("audition", {{"file_id", id}})).isEmpty());
        QVERIFY(sim.error(op("audition_stop")).isEmpty());
        QVERIFY(!sim.library.block().contains("auditioning"));

        QCOMPARE(sim.act(op("rebuild")).value("state").toString(), QStringLiteral("installed"));
        QCOMPARE(sim.library.block().value("rebuild").toObject().value("state").toString(),
                 QStringLiteral("installed"));
        QCOMPARE(sim.error(op("frobnicate")), QStringLiteral("unknown library op frobnicate"));
        // An op without a name reads as an empty one, so the message ends in a space.
        QCOMPARE(sim.error(QJsonObject()), QStringLiteral("unknown library op "));
    }

    void theScorerScoresWhenAsked() {
        Sim sim;
        // Asks for the block anew at each call, so a check after an op or a step in time sees the
        // current state and not a stored copy.
        const auto quality = [&sim] { return sim.library.block().value("quality").toObject(); };
        const int loops = sim.library.block().value("n_usable").toInt();
        // The first second scores 12 loops. With no more than that the job would be over before
        // the test could look at it half done and stop it.
        QVERIFY(loops > 12);
        QVERIFY(quality().value("available").toBool());
        QCOMPARE(quality().value("scored").toInt(), 0);
        QCOMPARE(quality().value("pending").toInt(), loops);
        QVERIFY(quality().value("job").isNull());
        QCOMPARE(sim.error(op("stop_quality")), QStringLiteral("no scoring running"));

        QVERIFY(sim.error(op("score_quality")).isEmpty());
        QCOMPARE(sim.error(op("score_quality")), QStringLiteral("scoring is already running"));
        QJsonObject job = quality().value("job").toObject();
        QCOMPARE(job.value("state").toString(), QStringLiteral("running"));
        QCOMPARE(job.value("total").toInt(), loops);
        sim.advance(1);
        job = quality().value("job").toObject();
        QCOMPARE(job.value("done").toInt(), 12);
        // The scorer does 12 loops a second, so the time left is the remaining loops over 12; with
        // 48 loops it would be 36 / 12 = 3 seconds.
        QCOMPARE(job.value("eta_s").toDouble(), (loops - 12) / 12.0);
        QCOMPARE(quality().value("pending").toInt(), loops - 12);

        // A stop keeps what is scored; the next run scores only the rest.
        QVERIFY(sim.error(op("stop_quality")).isEmpty());
        job = quality().value("job").toObject();
        QCOMPARE(job.value("state").toString(), QStringLiteral("stopped"));
        QCOMPARE(job.value("finished_at").toDouble(), sim.now);
        // Time that passes after a stop must score nothing, so the count stays at 12.
        sim.advance(5);
        QCOMPARE(quality().value("scored").toInt(), 12);
        QVERIFY(sim.error(op("score_quality")).isEmpty());
        QCOMPARE(quality().value("job").toObject().value("total").toInt(), loops - 12);
        // Ten seconds are enough for 120 loops, more than the 64 files of the starting folder
        // could leave.
        sim.advance(10);
        job = quality().value("job").toObject();
        QCOMPARE(job.value("state").toString(), QStringLiteral("done"));
        QCOMPARE(quality().value("scored").toInt(), loops);
        QCOMPARE(quality().value("pending").toInt(), 0);
        // Whole-number division: one loop in 25 is weeded and the remainder is dropped, so 49
        // loops would give 1 and 50 would give 2.
        QCOMPARE(quality().value("weeded").toInt(), loops / 25);
        // With nothing left to score the op is refused and doesn't start an empty run.
        QCOMPARE(sim.error(op("score_quality")), QStringLiteral("every loop is scored"));

        // New loops wait for the scan to end.
        QVERIFY(sim.error(op("add_root", {{"path", "/x/More"}, {"scan", true}})).isEmpty());
        QCOMPARE(sim.error(op("score_quality")),
                 QStringLiteral("scoring waits for the scan to end"));
        // At 24 files a second the scan is over by now, and its playable files wait as pending;
        // the ones scored before are not asked for again.
        sim.advance(3);
        QVERIFY(quality().value("pending").toInt() > 0);
        QVERIFY(sim.error(op("score_quality")).isEmpty());

        // Removing a folder never leaves more scored than there are loops.
        QVERIFY(sim.error(op("stop_quality")).isEmpty());
        // Removes the starting folder, which holds the loops scored in the earlier runs. The
        // scored count has to shrink with it, so that scored and pending together still make up
        // the playable loops.
        sim.act(op("remove_root", {{"id", 1}}));
        const int left = sim.library.block().value("n_usable").toInt();
        QVERIFY(quality().value("scored").toInt() <= left);
        QCOMPARE(quality().value("pending").toInt() + quality().value("scored").toInt(), left);
    }
};

// The .moc include below is needed because a class with Q_OBJECT stands in a .cpp file. Its name
// follows the source file's, so renaming one means renaming the other.
VELMORIN_TEST(tst_enginesim_library, EngineSimLibraryTest, Core)
#include "tst_enginesim_library.moc"
