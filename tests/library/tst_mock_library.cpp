// The mock library: its switches, scenes, tick, the answer of every op, and
// the same apply path as the engine's library block.

#include "LibraryRig.h"
#include "TestClass.h"
#include "engine/wire/LibraryAnswers.h"
#include "library/model/MockLibrary.h"
#include "library/model/MockLibraryData.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>

using namespace library;
using librig::Rig;

namespace {

// A rig whose library requests the mock answers.
struct MockRig : Rig {
    // Raw pointer kept so that tests can drive the library directly with start(), seedMock() and
    // handleOp(), and read its overrides and jobs. The model reaches the same object through
    // installMock(), so both sides see one state.
    MockLibrary* mock = nullptr;

    // The scene given here is the one start() publishes. A test that calls seedMock() instead
    // names the scene again.
    explicit MockRig(const QString& scene) {
        mock = new MockLibrary(*model, scene);
        // Pins the draw behind the scan rate so that job progress is the same on each run. A draw
        // of 0.0 is the slow end, 36 files a second, as the first row of tick_data() shows. tick()
        // replaces it with its own draw.
        mock->setRateDraw([] { return 0.0; });
        // From here on the model's library requests go to the mock. That is why tests can require
        // rig.requests, the list of what reached the engine, to stay empty.
        model->requests().installMock(mock);
    }

    // Sends the op straight to the mock, past the model, and parses the bytes it returns. Bytes
    // that are not a JSON object give an empty object, so a broken answer shows up as missing
    // values in the comparisons.
    QJsonObject ask(const QVariantMap& op) const {
        return QJsonDocument::fromJson(mock->handleOp(op)).object();
    }
    // Shorthand for ops sent without arguments, which also shows what the mock fills in by itself,
    // such as folder 1 for a plain "scan".
    QJsonObject ask(const char* opName) const {
        return ask(QVariantMap{{QStringLiteral("op"), QString::fromLatin1(opName)}});
    }
};

// The complete error answer. Tests compare it as a whole object, so an extra key in the mock's
// answer fails as much as a wrong text does.
QJsonObject failure(const QString& error) {
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

// The id is a QVariant because its type matters: the error tests send the same number as text and
// as a real, and the mock must turn both down.
QVariantMap fileOp(const char* op, const QVariant& id) {
    return {{QStringLiteral("op"), QString::fromLatin1(op)}, {QStringLiteral("file_id"), id}};
}

// Clears both places a switch can be set, the environment and the user defaults. Clearing just one
// would let the other still turn the mock on or pick a scene.
void clearSwitches() {
    qunsetenv("VELMORIN_MOCK_LIBRARY");
    qunsetenv("VELMORIN_MOCK_LIBRARY_STATE");
    platform::userDefaults()->remove(QLatin1String(platform::keys::mockLibrary));
    platform::userDefaults()->remove(QLatin1String(platform::keys::mockLibraryState));
}

} // namespace

// Qt Test runs the private slots as tests; a slot named x_data() supplies the rows for x(), which
// then runs once per row. The tests reach the mock in two ways: ask() and handleOp() check the raw
// answers, while start(), the rig's clock and the model's own calls check what the model makes of
// them.
class MockLibraryTest : public QObject {
    Q_OBJECT

private slots:
    // The expected health sentences group thousands with commas, as in "5,462 of 5,898". The
    // locale is fixed so that the machine's own settings cannot change that text.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Qt Test calls this after each test function and each data row, even one that failed half
    // way, so a switch set by one test cannot leak into the next.
    void cleanup() { clearSwitches(); }

    // ---- Switches -----------------------------------------------------------------------------

    void enabled_data() {
        // The two sources are combined as an "or": a stored false does not override an environment
        // of "1". The variable counts only when it is exactly "1", so "yes" leaves the mock off.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QByteArray>("environment"); // empty: unset
        QTest::addColumn<bool>("on");
        QTest::newRow("nothing") << QVariant() << QByteArray() << false;
        QTest::newRow("user default") << QVariant(true) << QByteArray() << true;
        QTest::newRow("environment") << QVariant() << QByteArray("1") << true;
        QTest::newRow("environment other than 1") << QVariant() << QByteArray("yes") << false;
        QTest::newRow("user default off, environment on")
            << QVariant(false) << QByteArray("1") << true;
    }
    void enabled() {
        QFETCH(QVariant, stored);
        QFETCH(QByteArray, environment);
        QFETCH(bool, on);
        // cleanup() runs only after a test, so this call is what removes values inherited from the
        // shell before the first row.
        clearSwitches();
        // An invalid variant means the key is not written at all, which is a different case from a
        // stored false.
        if (stored.isValid()) {
            platform::setUserDefault(platform::keys::mockLibrary, stored);
        }
        if (!environment.isEmpty()) {
            qputenv("VELMORIN_MOCK_LIBRARY", environment);
        }
        QCOMPARE(mockLibraryEnabled(), on);
    }

    void scene_data() {
        // Here the environment is a QVariant and not a byte array, because a variable set to an
        // empty string must be told apart from one that is not set.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("environment"); // invalid: unset
        QTest::addColumn<QString>("scene");
        QTest::newRow("nothing") << QVariant() << QVariant() << "complete";
        QTest::newRow("user default")
            << QVariant(QStringLiteral("relabel")) << QVariant() << "relabel";
        QTest::newRow("environment wins") << QVariant(QStringLiteral("relabel"))
                                          << QVariant(QStringLiteral("scanning")) << "scanning";
        // A name that is not a scene falls back to "complete"; it is not an error.
        QTest::newRow("unknown name")
            << QVariant() << QVariant(QStringLiteral("bogus")) << "complete";
        // The stored value "empty" is itself a valid scene name, so falling back to it would give
        // "empty". Getting "complete" proves that the set but empty variable was chosen first and
        // then treated as an unknown name.
        QTest::newRow("empty environment still wins")
            << QVariant(QStringLiteral("empty")) << QVariant(QString()) << "complete";
    }
    void scene() {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, environment);
        QFETCH(QString, scene);
        clearSwitches();
        if (stored.isValid()) {
            platform::setUserDefault(platform::keys::mockLibraryState, stored);
        }
        if (environment.isValid()) {
            qputenv("VELMORIN_MOCK_LIBRARY_STATE", environment.toString().toUtf8());
        }
        QCOMPARE(mockLibraryScene(), scene);
    }

    // ---- Scenes -------------------------------------------------------------------------------

    void sceneBlocks_data() {
        // The counts fit together across scenes. Folder 1 holds 1560 files, 1556 of them usable;
        // the last scan in "complete" added 2410 files and 2232 usable ones, giving 1560 + 2410 =
        // 3970 and 1556 + 2232 = 3788. In the text columns an empty string stands for no message
        // or no job.
        QTest::addColumn<QString>("scene");
        QTest::addColumn<qint64>("roots");
        QTest::addColumn<qint64>("files");
        QTest::addColumn<qint64>("usable");
        QTest::addColumn<bool>("firstRun");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("lastJob");
        QTest::newRow("empty") << "empty" << qint64(0) << qint64(0) << qint64(0) << true
                               << "add a sample folder to begin"
                               << ""
                               << "";
        QTest::newRow("scanning") << "scanning" << qint64(2) << qint64(1560) << qint64(1556)
                                  << false << ""
                                  << "running"
                                  << "";
        QTest::newRow("complete") << "complete" << qint64(2) << qint64(3970) << qint64(3788)
                                  << false << ""
                                  << ""
                                  << "done";
        QTest::newRow("relabel") << "relabel" << qint64(2) << qint64(3970) << qint64(3788) << false
                                 << ""
                                 << ""
                                 << "done";
    }
    void sceneBlocks() {
        QFETCH(QString, scene);
        QFETCH(qint64, roots);
        QFETCH(qint64, files);
        QFETCH(qint64, usable);
        QFETCH(bool, firstRun);
        QFETCH(QString, message);
        QFETCH(QString, job);
        QFETCH(QString, lastJob);
        MockRig rig(scene);
        // No event loop or clock step is needed after this call: the block is already in the
        // model's wire when start() returns.
        rig.mock->start();
        // Published through the model's apply path.
        const engine::LibraryWire& wire = rig.model->requests().wire();
        QCOMPARE(wire.nRoots, roots);
        QCOMPARE(wire.nFiles, files);
        QCOMPARE(wire.nUsable, usable);
        QCOMPARE(wire.firstRun, firstRun);
        // QString treats null and empty as equal, so a message that is absent and one that is
        // empty both pass for the rows that expect none.
        QCOMPARE(wire.message.value_or(QString()), message);
        QCOMPARE(wire.job ? wire.job->state : QString(), job);
        QCOMPARE(wire.lastJob ? wire.lastJob->state : QString(), lastJob);
        QCOMPARE(wire.dbPath, std::optional<QString>(QStringLiteral("library.db (mock)")));
        QVERIFY(wire.poolsFromLibrary);
        QCOMPARE(wire.auditionLevel, 0.0);
        // Nothing is asked of the engine.
        QVERIFY(rig.requests.isEmpty());

        // The block must hold the silent level as an integer, although the decoded wire has it as
        // a double. The search text ends in a comma, so another key has to follow; QVariantMap
        // keeps its keys sorted, which means one that sorts after audition_level.
        const QVariantMap block = rig.mock->block();
        QCOMPARE(block.value(QStringLiteral("audition_level")).typeId(), int(QMetaType::Int));
        QVERIFY(QJsonDocument::fromVariant(block)
                    .toJson(QJsonDocument::Compact)
                    .contains("\"audition_level\":0,"));
    }

    void sceneDetails() {
        MockRig scanning(QStringLiteral("scanning"));
        scanning.mock->start();
        // The dereference relies on the scene having a running job, which "scanning" does from the
        // start. The reference points into the model's wire, so it is used before anything can
        // publish a new block.
        const engine::LibJob& job = *scanning.model->requests().wire().job;
        QCOMPARE(job.done, 12400);
        QCOMPARE(job.total, std::optional<qint64>(155000));
        QCOMPARE(job.rate, std::optional<double>(38.0));
        // Files left divided by the rate: (155000 - 12400) / 38 = 3752.63 seconds. The tolerance
        // is there because the decimal written here is cut short.
        QVERIFY(std::fabs(*job.etaS - 3752.631578947) < 1e-6);
        QCOMPARE(job.phase, QStringLiteral("analyse"));
        QCOMPARE(job.roots, QList<qint64>{2});
        // An optional<double> is compared exactly, so the rig's clock must stand still between
        // start() and this line. The 326 seconds agree with the progress shown: 12400 files at 38
        // a second take about 326.
        QCOMPARE(job.startedAt, std::optional<double>(scanning.unixNow() - 326));
        const QJsonArray roots = scanning.ask("roots").value(QStringLiteral("roots")).toArray();
        QCOMPARE(roots.size(), 2);
        QCOMPARE(roots.at(1).toObject().value(QStringLiteral("path")).toString(),
                 QStringLiteral("/Volumes/Samples"));
        // The second folder is the one still being scanned, so it has no finished scan yet.
        // isNull() holds only for a key that is present with a JSON null; a missing key would be
        // undefined and fail here.
        QVERIFY(roots.at(1).toObject().value(QStringLiteral("last_scan")).isNull());
        const QString pack = roots.at(0).toObject().value(QStringLiteral("path")).toString();
        QVERIFY(pack.startsWith(QStringLiteral("/Volumes/Samples/Sample Packs/")));
        QCOMPARE(roots.at(0).toObject().value(QStringLiteral("n_usable")).toInt(), 1556);

        MockRig complete(QStringLiteral("complete"));
        complete.mock->start();
        const engine::LibJob& last = *complete.model->requests().wire().lastJob;
        QCOMPARE(last.done, 2410);
        QCOMPARE(last.rate, std::optional<double>(41.0));
        QCOMPARE(last.finishedAt, std::optional<double>(complete.unixNow() - 600));
        // In this scene the second folder has a different path from the one in "scanning", where
        // it is the volume itself.
        QCOMPARE(complete.ask("roots")
                     .value(QStringLiteral("roots"))
                     .toArray()
                     .at(1)
                     .toObject()
                     .value(QStringLiteral("path")),
                 QJsonValue(QStringLiteral("/Volumes/Samples/Loops")));
    }

    void health_data() {
        // These totals belong to the health answer and do not match the block's counts: "complete"
        // reports 3970 files in the block but 5898 here. The delta does match the jobs, 2410 being
        // the last job's done count and 12400 the running one's. A drums value of -1 skips that
        // check.
        QTest::addColumn<QString>("scene");
        QTest::addColumn<qint64>("ready");
        QTest::addColumn<qint64>("files");
        QTest::addColumn<qint64>("drums");
        QTest::addColumn<QString>("firstSentence");
        QTest::addColumn<qint64>("deltaFiles"); // -1: no delta
        QTest::newRow("complete") << "complete" << qint64(5462) << qint64(5898) << qint64(1482)
                                  << "5,462 of 5,898 files are ready to play." << qint64(2410);
        QTest::newRow("relabel") << "relabel" << qint64(5462) << qint64(5898) << qint64(1482)
                                 << "5,462 of 5,898 files are ready to play." << qint64(2410);
        QTest::newRow("scanning") << "scanning" << qint64(1861) << qint64(2009) << qint64(-1)
                                  << "1,861 of 2,009 files are ready to play." << qint64(12400);
        QTest::newRow("empty") << "empty" << qint64(0) << qint64(0) << qint64(0) << ""
                               << qint64(-1);
    }
    void health() {
        QFETCH(QString, scene);
        QFETCH(qint64, ready);
        QFETCH(qint64, files);
        QFETCH(qint64, drums);
        QFETCH(QString, firstSentence);
        QFETCH(qint64, deltaFiles);
        MockRig rig(scene);
        // Seeding alone is enough for handleOp() to answer; start() is not needed for tests that
        // look only at answers.
        rig.mock->seedMock(scene);
        const QByteArray body =
            rig.mock->handleOp({{QStringLiteral("op"), QStringLiteral("health")}});
        // The raw bytes go through the decoder used for engine answers, so the mock has to keep to
        // the engine's format and not merely return plausible JSON.
        const std::optional<engine::LibHealth> report = engine::decodeHealthAnswer(body);
        QVERIFY(report);
        QCOMPARE(report->totals.analysed, ready);
        QCOMPARE(report->totals.usable, ready);
        QCOMPARE(report->totals.files, files);
        // Two duplicates and no missing files are expected in each scene, even in the one without
        // folders.
        QCOMPARE(report->totals.dups, 2);
        QCOMPARE(report->totals.missing, 0);
        // Steps of ten from 60 up to 199 make (200 - 60) / 10 = 14 bands. They are listed in the
        // empty scene as well.
        QCOMPARE(report->bands.size(), 14);
        QCOMPARE(report->bands.first(), QStringLiteral("60-69"));
        QCOMPARE(report->bands.last(), QStringLiteral("190-199"));
        QCOMPARE(report->grid.size(), 12);
        qint64 sum = 0;
        for (const qint64 n : report->roles) {
            sum += n;
        }
        // Each ready file is counted under exactly one role's total, so the roles add up to the
        // ready count; in the empty scene both are 0.
        QCOMPARE(sum, ready);
        if (drums >= 0) {
            QCOMPARE(report->roles.value(QStringLiteral("drums")), drums);
        }
        // value(0) returns an empty string when the list is empty, which lets the "empty" row
        // share this line. Indexing with at(0) would be out of range there.
        QCOMPARE(report->sentences.value(0), firstSentence);
        QVERIFY(report->thin.isEmpty());
        if (deltaFiles < 0) {
            // Without a delta there must be no keys and no sentences either, so a report on
            // nothing does not contain text about zero files.
            QVERIFY(!report->coverageDelta);
            QVERIFY(report->keys.isEmpty());
            QVERIFY(report->sentences.isEmpty());
        } else {
            QCOMPARE(report->coverageDelta->files, deltaFiles);
            QCOMPARE(report->coverageDelta->filled,
                     (QStringList{"pads 80-89", "drums 90-99", "lead 140-149"}));
            QCOMPARE(report->sentences.size(), 5);
            // Twelve notes, each in major and minor, such as A and Am.
            QCOMPARE(report->keys.size(), 24);
        }
        if (scene == QLatin1String("complete")) {
            QCOMPARE(report->keys.value(QStringLiteral("Am")), 441);
            QCOMPARE(report->keys.value(QStringLiteral("A")), 78);
            // The usable part of the last scan's 2410 files; it is also the difference between the
            // block's 3788 usable files and folder 1's 1556.
            QCOMPARE(report->coverageDelta->usable, 2232);
        }
        if (scene == QLatin1String("scanning")) {
            QCOMPARE(report->keys.value(QStringLiteral("Cm")), 166);
            QCOMPARE(report->coverageDelta->usable, 11030);
        }
    }

    // ---- The file list and browse pages --------------------------------------------------------

    void files() {
        // The list is fixed data, so its order and ids can be relied on by other tests. Positions
        // 1 and 4 matter most: they are files 1115 and 1114, the two that the "relabel" scene
        // overrides, and relabelSceneStagesTheBatchBar() finds them at rows 1 and 4.
        const QVariantList files = mockdata::mockFiles();
        QCOMPARE(files.size(), 48);
        const auto id = [&files](int i) { return files.at(i).toMap().value("id").toLongLong(); };
        QCOMPARE(id(0), 1015);
        QCOMPARE(id(1), 1115);
        QCOMPARE(id(4), 1114);
        int usable = 0;
        QString previous;
        for (const QVariant& file : files) {
            const QVariantMap map = file.toMap();
            usable += map.value("usable").toBool() ? 1 : 0;
            const QString name = map.value("name").toString().toLower();
            // Names are in order with case ignored, and equal names may follow each other. The
            // first round compares with an empty string, which sorts before any name.
            QVERIFY(previous <= name);
            previous = name;
        }
        QCOMPARE(usable, 39);
        const QVariantMap alt = files.at(1).toMap();
        QCOMPARE(alt.value("name").toString(), QStringLiteral("Bass Stab 122 Fm (alt)"));
        QCOMPARE(alt.value("path").toString(),
                 QStringLiteral("/Volumes/Samples/Loops/Bass Weight/Bass Stab 122 Fm (alt).wav"));
        QCOMPARE(alt.value("root_id").toInt(), 2);
        // The tempo has to be a real even when it is a whole number like 122, since the type of a
        // value decides how it is read elsewhere.
        QCOMPARE(alt.value("bpm").typeId(), int(QMetaType::Double));
        QCOMPARE(alt.value("key_agree").toInt(), 1);
    }

    void browse_data() {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QVariantMap>("filters");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("rows");
        const auto f = [](const char* key, const QVariant& value) {
            return QVariantMap{{QString::fromLatin1(key), value}};
        };
        QTest::newRow("everything") << "complete" << QVariantMap() << 48 << 48;
        QTest::newRow("q ignores case") << "complete" << f("q", QStringLiteral("ALT")) << 16 << 16;
        // A row without a tempo counts as 0. That makes the three tempo rows agree: a lower bound
        // of 0 keeps all 48, a lower bound of 1 drops the 6 without tempo and leaves 42, and an
        // upper bound of 0 keeps just those 6.
        QTest::newRow("bpm_lo 0 keeps rows without tempo")
            << "complete" << f("bpm_lo", 0) << 48 << 48;
        QTest::newRow("bpm_lo 1") << "complete" << f("bpm_lo", 1) << 42 << 42;
        QTest::newRow("bpm_hi 0") << "complete" << f("bpm_hi", 0) << 6 << 6;
        QTest::newRow("role") << "complete" << f("role", QStringLiteral("pads")) << 9 << 9;
        QTest::newRow("key") << "complete" << f("key", QStringLiteral("Am")) << 3 << 3;
        QTest::newRow("usable") << "complete" << f("usable", true) << 39 << 39;
        QTest::newRow("not usable") << "complete" << f("usable", false) << 9 << 9;
        // A filter value of the wrong type is ignored and is not converted, so "80" as text
        // filters nothing. The next row shows the same for a flag sent as the number 1.
        QTest::newRow("tempo as text is skipped")
            << "complete" << f("bpm_lo", QStringLiteral("80")) << 48 << 48;
        QTest::newRow("usable as a number is skipped") << "complete" << f("usable", 1) << 48 << 48;
        // While scanning, the total is the job's done count and does not follow the filter, but
        // the rows do: the same 3 files match as in "complete".
        QTest::newRow("scanning: total whatever the filters")
            << "scanning" << f("key", QStringLiteral("Am")) << 12400 << 3;
        QTest::newRow("no folders") << "empty" << QVariantMap() << 0 << 0;
    }
    void browse() {
        QFETCH(QString, scene);
        QFETCH(QVariantMap, filters);
        QFETCH(int, total);
        QFETCH(int, rows);
        MockRig rig(scene);
        rig.mock->seedMock(scene);
        QVariantMap request = filters;
        request.insert(QStringLiteral("op"), QStringLiteral("browse"));
        request.insert(QStringLiteral("page"), 3); // not read: always the first page
        const QJsonObject answer = rig.ask(request);
        QCOMPARE(answer.value(QStringLiteral("ok")), QJsonValue(true));
        QCOMPARE(answer.value(QStringLiteral("total")).toInt(), total);
        QCOMPARE(answer.value(QStringLiteral("page")).toInt(), 0);
        QCOMPARE(answer.value(QStringLiteral("per_page")).toInt(), 100);
        QCOMPARE(answer.value(QStringLiteral("rows")).toArray().size(), rows);
        const auto decoded = engine::decodeBrowseAnswer(QJsonDocument(answer).toJson());
        // The rows are optional in the decoded answer, so their presence is checked before the
        // size is read through them.
        QVERIFY(decoded && decoded->rows);
        QCOMPARE(decoded->rows->size(), rows);
    }

    // ---- Answers of the ops
    // ----------------------------------------------------------------------

    void relabelAndRevert() {
        // Follows two files through their overrides: 1000 gets a value and has it withdrawn, 1001
        // gets two values and is then cleared. The difference shows at the end, where 1000 still
        // has an entry and 1001 has none.
        MockRig rig(QStringLiteral("complete"));
        rig.mock->seedMock(QStringLiteral("complete"));
        QJsonObject row = rig.ask({{QStringLiteral("op"), QStringLiteral("relabel")},
                                   {QStringLiteral("file_id"), qint64(1000)},
                                   {QStringLiteral("bpm"), 90.0},
                                   {QStringLiteral("note"), QStringLiteral("mine")}})
                              .value(QStringLiteral("row"))
                              .toObject();
        QCOMPARE(row.value("bpm").toDouble(), 90.0);
        QCOMPARE(row.value("bpm_src").toString(), QStringLiteral("user"));
        QCOMPARE(row.value("bpm_conf").toDouble(), 1.0);
        // Only the fields sent become the user's; the role keeps its source.
        QCOMPARE(row.value("role_src").toString(), QStringLiteral("manifest"));
        QVERIFY(row.value("you").toBool());
        // The note was sent as "mine" but is not kept: the override holds the key with a null
        // value.
        QVERIFY(row.value("override").toObject().value("note").isNull());

        // A null value withdraws a single field. The tempo goes back from 90 to the file's own 92,
        // with its own source, but the override entry stays, so the row is still marked as changed
        // by the user.
        row = rig.ask({{QStringLiteral("op"), QStringLiteral("relabel")},
                       {QStringLiteral("file_id"), qint64(1000)},
                       {QStringLiteral("bpm"), QVariant::fromValue(nullptr)}})
                  .value(QStringLiteral("row"))
                  .toObject();
        QVERIFY(row.value("you").toBool());
        QCOMPARE(row.value("bpm").toDouble(), 92.0);
        QCOMPARE(row.value("bpm_src").toString(), QStringLiteral("filename"));

        row = rig.ask({{QStringLiteral("op"), QStringLiteral("relabel")},
                       {QStringLiteral("file_id"), qint64(1001)},
                       {QStringLiteral("role"), QStringLiteral("pads")},
                       {QStringLiteral("key"), QStringLiteral("Bbm")}})
                  .value(QStringLiteral("row"))
                  .toObject();
        QCOMPARE(row.value("role").toString(), QStringLiteral("pads"));
        QCOMPARE(row.value("role_src").toString(), QStringLiteral("user"));
        QCOMPARE(row.value("key_src").toString(), QStringLiteral("user"));
        // The model reads the row as an engine row.
        const auto decoded =
            engine::decodeRowAnswer(rig.mock->handleOp(fileOp("clear_override", qint64(1001))));
        QVERIFY(decoded && decoded->row);
        // clear_override removes the whole entry, unlike the null above, so both the mark and the
        // override object are gone and the role is back to the file's own.
        QVERIFY(!decoded->row->you);
        QVERIFY(!decoded->row->override);
        QCOMPARE(decoded->row->role, std::optional<QString>(QStringLiteral("chords")));
        QVERIFY(rig.mock->overrides().contains(1000));
        QVERIFY(!rig.mock->overrides().contains(1001));
    }

    void errors_data() {
        // Each row is a list of ops run in order on one library, and only the last is meant to
        // fail. This allows cases that need a state first, such as a scan that is already running.
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QVariantList>("ops");
        QTest::addColumn<QString>("error"); // of the last op
        const auto op = [](const char* name) {
            return QVariant(QVariantMap{{QStringLiteral("op"), QString::fromLatin1(name)}});
        };
        QTest::newRow("scan twice")
            << "complete" << QVariantList{op("scan"), op("scan")} << "a scan is already running";
        QTest::newRow("scan while scanning")
            << "scanning" << QVariantList{op("scan")} << "a scan is already running";
        // The first cancel ends the job the scene begins with, so the second finds nothing to
        // stop.
        QTest::newRow("cancel twice")
            << "scanning" << QVariantList{op("cancel"), op("cancel")} << "no scan running";
        QTest::newRow("relabel without id")
            << "complete" << QVariantList{op("relabel")} << "no such file";
        QTest::newRow("relabel id as text")
            << "complete" << QVariantList{QVariant(fileOp("relabel", QStringLiteral("1000")))}
            << "no such file";
        // The id must be an integer type; 1000.0 is refused although file 1000 exists.
        QTest::newRow("relabel id as real")
            << "complete" << QVariantList{QVariant(fileOp("relabel", 1000.0))} << "no such file";
        QTest::newRow("relabel unknown id")
            << "complete" << QVariantList{QVariant(fileOp("relabel", 5))} << "no such file";
        QTest::newRow("revert unknown id")
            << "complete" << QVariantList{QVariant(fileOp("clear_override", 5))} << "no such file";
        // Auditioning fails here because there are no folders, not because of the id: with folders
        // present, audition() shows that any integer is accepted.
        QTest::newRow("audition without folders")
            << "empty" << QVariantList{QVariant(fileOp("audition", 1000))} << "no such file";
        QTest::newRow("score_quality") << "complete" << QVariantList{op("score_quality")}
                                       << "unknown library op score_quality";
        QTest::newRow("stop_quality")
            << "complete" << QVariantList{op("stop_quality")} << "unknown library op stop_quality";
        QTest::newRow("made-up op")
            << "complete" << QVariantList{op("frobnicate")} << "unknown library op frobnicate";
        // A request without an op is answered like an unknown one with an empty name, which is why
        // the text ends in a space.
        QTest::newRow("no op") << "complete" << QVariantList{QVariant(QVariantMap())}
                               << "unknown library op ";
    }
    void errors() {
        QFETCH(QString, scene);
        QFETCH(QVariantList, ops);
        QFETCH(QString, error);
        MockRig rig(scene);
        rig.mock->seedMock(scene);
        QJsonObject answer;
        for (qsizetype i = 0; i < ops.size(); ++i) {
            answer = rig.ask(ops.at(i).toMap());
            // Every op but the last has to succeed. With two scans, the first is checked for ok
            // here and the second is left for the comparison after the loop.
            if (i + 1 < ops.size()) {
                QCOMPARE(answer.value(QStringLiteral("ok")), QJsonValue(true));
            }
        }
        QCOMPARE(answer, failure(error));
    }

    void scanAndCancel() {
        MockRig rig(QStringLiteral("complete"));
        rig.mock->seedMock(QStringLiteral("complete"));
        // Without a root_id the scan takes folder 1, and its total is that folder's 1560 files.
        QJsonObject job = rig.ask("scan").value(QStringLiteral("job")).toObject();
        QCOMPARE(job.value("root_id").toInt(), 1);
        QCOMPARE(job.value("total").toInt(), 1560);
        QCOMPARE(job.value("phase").toString(), QStringLiteral("walk"));
        QCOMPARE(job.value("roots").toArray(), QJsonArray{1});
        QVERIFY(rig.ask("cancel").value(QStringLiteral("ok")).toBool());
        // Cancelling moves the job: the running one disappears and reappears as the last job,
        // marked cancelled and finished at the rig's current time.
        QVERIFY(!rig.mock->job());
        QCOMPARE(rig.mock->lastJob()->value("state").toString(), QStringLiteral("cancelled"));
        QCOMPARE(rig.mock->lastJob()->value("finished_at").toDouble(), rig.unixNow());
        // The folder asked for is copied as sent.
        job = rig.ask({{QStringLiteral("op"), QStringLiteral("scan")},
                       {QStringLiteral("root_id"), QStringLiteral("seven")}})
                  .value(QStringLiteral("job"))
                  .toObject();
        QCOMPARE(job.value("root_id").toString(), QStringLiteral("seven"));
        // The list of folders does not follow the id sent: it still names folder 1.
        QCOMPARE(job.value("roots").toArray(), QJsonArray{1});
    }

    void addAndRemoveFolders() {
        MockRig rig(QStringLiteral("empty"));
        rig.mock->seedMock(QStringLiteral("empty"));
        // No path is given, so the mock supplies its own, and the label is the path's last part.
        // Since there are no folders yet, the new one gets id 1.
        QJsonObject answer = rig.ask(
            {{QStringLiteral("op"), QStringLiteral("add_root")}, {QStringLiteral("scan"), true}});
        QCOMPARE(answer.value("root_id").toInt(), 1);
        QVERIFY(answer.value("created").toBool());
        const QJsonObject folder = answer.value("roots").toArray().at(0).toObject();
        QCOMPARE(folder.value("path").toString(), QStringLiteral("/Volumes/Samples/New"));
        QCOMPARE(folder.value("label").toString(), QStringLiteral("New"));
        QVERIFY(folder.value("last_scan").isNull());
        // A copy, so the ops sent later in this test cannot change what is checked here.
        const QVariantMap job = *rig.mock->job();
        QCOMPARE(job.value("total").toInt(), 4200);
        QCOMPARE(job.value("root_id").toInt(), 1);
        // A job started by an op has neither an estimate nor a start time at first, unlike the job
        // that the "scanning" scene comes with.
        QVERIFY(!job.contains("eta_s"));
        QVERIFY(!job.contains("started_at"));

        // The same path again makes a second folder; no scan without asking.
        answer = rig.ask({{QStringLiteral("op"), QStringLiteral("add_root")},
                          {QStringLiteral("path"), QStringLiteral("/Volumes/Samples/New")},
                          {QStringLiteral("scan"), false}});
        QCOMPARE(answer.value("root_id").toInt(), 2);
        QCOMPARE(answer.value("roots").toArray().size(), 2);

        answer = rig.ask(
            {{QStringLiteral("op"), QStringLiteral("remove_root")}, {QStringLiteral("id"), 1}});
        QCOMPARE(answer.value("roots").toArray().size(), 1);
        // The folder that is left keeps its id 2; ids are not renumbered after a removal.
        QCOMPARE(answer.value("roots").toArray().at(0).toObject().value("id").toInt(), 2);
        // Without an id nothing is removed, and the answer still carries the current list.
        answer = rig.ask("remove_root");
        QCOMPARE(answer.value("roots").toArray().size(), 1);
        QCOMPARE(rig.ask("rebuild"), (QJsonObject{{QStringLiteral("ok"), true},
                                                  {QStringLiteral("state"), "installed"}}));
    }

    // ---- Time ---------------------------------------------------------------------------------

    void tick_data() {
        // The draw from 0 to 1 is spread over 36 to 40 files a second, so 0.5 gives 38. In a
        // quarter of a second that is 9, 10 and 9.5 files; the half file is dropped, so the last
        // row expects 12409 and not 12410.
        QTest::addColumn<double>("draw");
        QTest::addColumn<qint64>("done");
        QTest::addColumn<double>("rate");
        QTest::newRow("slowest") << 0.0 << qint64(12409) << 36.0;
        QTest::newRow("fastest") << 1.0 << qint64(12410) << 40.0;
        QTest::newRow("between") << 0.5 << qint64(12409) << 38.0;
    }
    void tick() {
        QFETCH(double, draw);
        QFETCH(qint64, done);
        QFETCH(double, rate);
        MockRig rig(QStringLiteral("scanning"));
        rig.mock->setRateDraw([draw] { return draw; });
        // Starts the mock by way of the client's start, and not by a direct call to start().
        emit rig.link->started();
        rig.time->advance(0.25);
        // Taken after the clock has moved, because the reference points into the wire and each
        // tick publishes anew.
        const engine::LibJob& job = *rig.model->requests().wire().job;
        QCOMPARE(job.done, done);
        QCOMPARE(job.rate, std::optional<double>(rate));
        // Optional doubles are compared exactly, so the expected value is computed with the same
        // formula and not written as a rounded decimal. For the slowest row it is (155000 - 12409)
        // / 36, about 3960.9 seconds.
        QCOMPARE(job.etaS, std::optional<double>((155000.0 - static_cast<double>(done)) / rate));
        QCOMPARE(job.state, QStringLiteral("running"));
    }

    void aFinishedJobKeepsRunning() {
        MockRig rig(QStringLiteral("complete"));
        rig.mock->start();
        rig.ask("scan");
        // At 36 files a second the 1560 files take a little over 43 seconds, so 50 is past the
        // end. The count stops at the total and the estimate at zero, but the mock never moves the
        // job to the last one by itself.
        rig.time->advance(50);
        const engine::LibJob& job = *rig.model->requests().wire().job;
        QCOMPARE(job.done, 1560);
        QCOMPARE(job.state, QStringLiteral("running"));
        QCOMPARE(job.etaS, std::optional<double>(0.0));
    }

    void audition() {
        MockRig rig(QStringLiteral("complete"));
        rig.mock->start();
        rig.ask(fileOp("audition", qint64(1000)));
        // Published at once, not at the next tick.
        QCOMPARE(rig.model->requests().wire().auditioning, std::optional<qint64>(1000));
        QCOMPARE(rig.model->requests().wire().auditionLevel, 0.3);
        // The audition runs out by itself. It must still be playing after 3.9 seconds and be over
        // after 4.4, which leaves room for the end to fall on a tick.
        rig.time->advance(3.9);
        QCOMPARE(rig.model->requests().wire().auditioning, std::optional<qint64>(1000));
        rig.time->advance(0.5);
        QCOMPARE(rig.model->requests().wire().auditioning, std::optional<qint64>());
        QCOMPARE(rig.model->requests().wire().auditionLevel, 0.0);

        rig.ask(fileOp("audition", QStringLiteral("x"))); // an id that is no integer: none
        QCOMPARE(rig.model->requests().wire().auditioning, std::optional<qint64>());
        rig.ask(fileOp("audition", qint64(4))); // any integer will do
        QCOMPARE(rig.model->requests().wire().auditioning, std::optional<qint64>(4));
        rig.ask("audition_stop");
        QCOMPARE(rig.model->requests().wire().auditioning, std::optional<qint64>());
    }

    void reseeding() {
        MockRig rig(QStringLiteral("complete"));
        rig.mock->start();
        rig.ask("scan");
        rig.time->advance(0.25);
        // Makes sure there is a job to lose; otherwise the check after seeding would pass without
        // proving anything.
        QVERIFY(rig.model->requests().wire().job);
        // From here to the next seedMock() the test changes state held by the model, in the panel,
        // the first-run part and the requests, because seeding has to reset that side as well as
        // the mock's own data.
        LibFilter filter;
        filter.q = QStringLiteral("pad");
        rig.model->panel().setFilter(filter);
        rig.model->panel().setSelection({1000});
        rig.model->panel().setPickerFor(1000);
        rig.model->panel().beginEdit(1000, QStringLiteral("bpm"), QStringLiteral("9"));
        rig.model->firstRun().setWelcomeDismissed(true);
        rig.model->requests().setChangedSinceApply(4);
        rig.mock->seedMock(QStringLiteral("complete"));
        QVERIFY(!rig.model->requests().wire().job);
        QCOMPARE(rig.model->panel().filter(), LibFilter{});
        QVERIFY(rig.model->panel().selection().isEmpty());
        QCOMPARE(rig.model->panel().pickerFor(), std::optional<qint64>());
        QVERIFY(!rig.model->panel().editOpen());
        QVERIFY(!rig.model->firstRun().welcomeDismissed());
        QCOMPARE(rig.model->requests().changedSinceApply(), 0);
        QCOMPARE(rig.mock->files().size(), 48);
    }

    // ---- Through the model ----------------------------------------------------------------

    void emptySceneFillsThePanelAtOnce() {
        MockRig rig(QStringLiteral("empty"));
        rig.mock->start();
        QVERIFY(rig.model->requests().loading());
        // The answers arrive through the event loop, so the model is still loading right after
        // start(). QTRY_VERIFY runs the loop until the condition holds or its time is up.
        QTRY_VERIFY(rig.model->requests().health().has_value());
        QTRY_VERIFY(!rig.model->requests().loading());
        QCOMPARE(rig.model->requests().total(), 0);
        QVERIFY(rig.model->requests().roots().isEmpty());
        // An empty folder list alone could also mean that nothing was asked yet; the stamp shows
        // that an answer came.
        QVERIFY(rig.model->requests().rootsStamp().has_value());
        QVERIFY(rig.requests.isEmpty());
    }

    void relabelSceneStagesTheBatchBar() {
        MockRig rig(QStringLiteral("relabel"));
        rig.mock->start(); // the Library is closed: nothing is shown, nothing staged
        QCOMPARE(rig.mock->overrides().keys().size(), 2);
        QVERIFY(rig.mock->overrides().contains(1115));
        QCOMPARE(rig.mock->overrides().value(1114).value("key").toString(), QStringLiteral("Gm"));
        // Longer than the 0.4 seconds that suffice further down, so an empty selection here is due
        // to the closed Library and not to too short a wait.
        rig.time->advance(0.5);
        QVERIFY(rig.model->panel().selection().isEmpty());
        QCOMPARE(rig.model->panel().pickerFor(), std::optional<qint64>());

        // Seeded again with the Library open, as the scene hook does.
        rig.model->openLibrary();
        // Waits for the first load, so that the reload caused by seeding is the one the following
        // wait looks at.
        QTRY_COMPARE(rig.model->requests().rows().size(), 48);
        rig.mock->seedMock(QStringLiteral("relabel"));
        QTRY_VERIFY(!rig.model->requests().loading());
        // A copy of the rows, read once loading is over. The expected selection and picker are
        // taken from it by position, so this order has to be kept.
        const QList<engine::LibRow> rows = rig.model->requests().rows();
        QVERIFY(rows.at(1).you);
        QCOMPARE(rows.at(1).role, std::optional<QString>(QStringLiteral("pads")));
        QCOMPARE(rows.at(4).key, std::optional<QString>(QStringLiteral("Gm")));
        // Freshly loaded rows are not selected yet; the staging waits for the rig's clock, which
        // has not moved since the seeding.
        QVERIFY(rig.model->panel().selection().isEmpty());
        rig.time->advance(0.4);
        QCOMPARE(rig.model->panel().selection(),
                 (QSet<qint64>{rows.at(6).id, rows.at(7).id, rows.at(8).id}));
        QCOMPARE(rig.model->panel().pickerFor(), std::optional<qint64>(rows.at(2).id));
    }

    void failuresBecomeTheNoteInALaterTask() {
        MockRig rig(QStringLiteral("complete"));
        rig.mock->start();
        rig.model->scorer().scoreQuality();
        // Still unset directly after the call: the mock's refusal is delivered later, so callers
        // never see the note change while their own call is running.
        QCOMPARE(rig.model->panel().note(), std::optional<QString>());
        QTRY_COMPARE(rig.model->panel().noteText(),
                     QStringLiteral("unknown library op score_quality"));
        QVERIFY(rig.requests.isEmpty());

        rig.model->addLibraryRoot(QStringLiteral("/Volumes/Samples/Drums"));
        // The scene begins with two folders and the new one makes three. Adding a folder also
        // dismisses the welcome, as the next line checks.
        QTRY_COMPARE(rig.model->requests().roots().size(), 3);
        QVERIFY(rig.model->firstRun().welcomeDismissed());
    }

    void theEnginesBlockIsIgnored() {
        clearSwitches();
        // Both variables must be set before the rig is built, because the switch is read while the
        // library is being installed. A plain Rig is used so that this normal route is tested and
        // not the one MockRig takes; cleanup() unsets them even if a check below returns early.
        qputenv("VELMORIN_MOCK_LIBRARY", "1");
        qputenv("VELMORIN_MOCK_LIBRARY_STATE", "scanning");
        Rig rig; // installs the library with the switch on
        QVERIFY(rig.model->requests().hasMock());
        QVERIFY(rig.client->libraryReadiness().imitated);
        // Installed but not started: the wire still holds its defaults.
        QCOMPARE(rig.model->requests().wire().nRoots, 0);
        emit rig.link->started(); // the mock starts with the client
        QCOMPARE(rig.model->requests().wire().nRoots, 2);
        QVERIFY(rig.model->requests().wire().job);
        const std::optional<engine::Snapshot> snapshot =
            engine::decodeSnapshot(R"({"library":{"n_roots":9}})");
        QVERIFY(snapshot);
        // The snapshot claims 9 folders and takes the same way as a real one from the engine. The
        // count has to stay at the mock's 2.
        rig.client->apply(*snapshot);
        QCOMPARE(rig.model->requests().wire().nRoots, 2);
        // Requests must be diverted as well as snapshots: the question is answered by the mock and
        // never reaches the engine.
        rig.model->requests().askLibraryRoots();
        QVERIFY(rig.requests.isEmpty());
    }
};

VELMORIN_TEST(tst_mock_library, MockLibraryTest, Core)
#include "tst_mock_library.moc"
