// What one engine answer may hold: hostile folder lists, pages, reports and
// blocks reach the model cut and with counts that can be, and an answer too
// large to read is refused with a note.
#include "LibraryRig.h"
#include "TestClass.h"
#include "engine/wire/EngineText.h"
#include "library/model/AnswerBounds.h"
#include "library/model/BrowseRules.h"
#include "library/model/LibraryReply.h"
#include "library/model/LibraryTexts.h"
#include "library/model/PanelTexts.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject row(int id, const QString& name) {
    return {{u"id"_s, id}, {u"name"_s, name}, {u"path"_s, u"/s/"_s + QString::number(id)}};
}

} // namespace

class LibraryBoundsTest : public QObject {
    Q_OBJECT

private slots:
    // Counts that cannot be are clamped as a page is read: no negative
    // total, none below what the page shows, no more rows than a page.
    void browseTotals_data() {
        QTest::addColumn<qint64>("page");
        QTest::addColumn<int>("rows");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("keptRows");
        QTest::addColumn<qint64>("keptTotal");
        QTest::newRow("negative, empty") << qint64(0) << 0 << qint64(-5) << 0 << qint64(0);
        QTest::newRow("negative on the last page")
            << qint64(199) << 3 << qint64(-5) << 3 << qint64(19903);
        QTest::newRow("below the page") << qint64(2) << 10 << qint64(50) << 10 << qint64(210);
        QTest::newRow("a page too many") << qint64(0) << 250 << qint64(300) << 100 << qint64(300);
        QTest::newRow("sound") << qint64(1) << 100 << qint64(20000) << 100 << qint64(20000);
    }
    void browseTotals() {
        QFETCH(qint64, page);
        QFETCH(int, rows);
        QFETCH(qint64, total);
        QFETCH(int, keptRows);
        QFETCH(qint64, keptTotal);
        engine::BrowseAnswer answer;
        answer.total = total;
        answer.rows = QList<engine::LibRow>(rows);
        library::boundBrowse(answer, page);
        QCOMPARE(answer.rows->size(), keptRows);
        QCOMPARE(*answer.total, keptTotal);
        QVERIFY(!library::rangeText(*answer.total, page).contains(u'-'));
    }

    // Texts are cut once, as they are read; control characters and line
    // breaks of a name show as spaces; tempo and bars that no music holds
    // are absent.
    void rowTexts() {
        engine::LibRow row;
        row.name = u"two\nlines\tand\u2028more"_s;
        row.pack = QString(100000, u'p');
        row.role = QString(100000, u'r');
        row.key = QString(5000, u'A');
        row.bpm = -3;
        row.bars = 1000000000000;
        row.evidence = QList<engine::LibEvidence>(10000);
        library::boundRow(row);
        QCOMPARE(row.name, u"two lines and more"_s);
        QCOMPARE(row.pack->size(), library::nameGraphemes);
        QCOMPARE(row.role->size(), engine::labelGraphemes);
        QCOMPARE(row.key->size(), engine::labelGraphemes);
        QVERIFY(!row.bpm);
        QVERIFY(!row.bars);
        QCOMPARE(row.evidence.size(), library::maxReportEntries);
        engine::LibRow sound;
        sound.name = u"Bass Am 90bpm"_s;
        sound.bpm = 90;
        sound.bars = 4;
        engine::LibRow kept = sound;
        library::boundRow(kept);
        QVERIFY(kept == sound);
    }

    void folderCounts() {
        QList<engine::LibRoot> roots(library::maxRoots + 5);
        roots[0].label = QString(300, u'l');
        roots[0].nFiles = -50;
        roots[0].nPresent = -1;
        roots[1].nFiles = 10;
        roots[1].nPresent = 12;
        roots[1].nUsable = 99;
        library::boundRoots(roots);
        QCOMPARE(roots.size(), library::maxRoots);
        QCOMPARE(roots.at(0).label->size(), engine::labelGraphemes);
        QCOMPARE(roots.at(0).nFiles, 0);
        QCOMPARE(roots.at(0).nPresent, 0);
        QCOMPARE(roots.at(1).nPresent, 10);
        QCOMPARE(roots.at(1).nUsable, 10);
    }

    void reportAndBlock() {
        engine::LibHealth health;
        health.totals.files = 10;
        health.totals.usable = 20;
        health.totals.missing = -4;
        health.roles.insert(u"bass"_s, -3);
        for (int i = 0; i < 1000; ++i) {
            health.keys.insert(QString::number(i), i);
        }
        library::boundHealth(health);
        QCOMPARE(health.totals.usable, 10);
        QCOMPARE(health.totals.missing, 0);
        QCOMPARE(health.roles.value(u"bass"_s), 0);
        QCOMPARE(health.keys.size(), library::maxReportEntries);

        // The engine's own counts in a block stay as sent: the folder count,
        // and a scan's counts, whose done may pass its total.
        engine::LibraryWire block;
        block.nRoots = 1000000000;
        block.job = engine::LibJob{};
        block.job->done = 70;
        block.job->total = 40;
        block.job->roots = QList<qint64>(20000);
        library::boundBlock(block);
        QCOMPARE(block.nRoots, 1000000000);
        QCOMPARE(block.job->done, 70);
        QCOMPARE(*block.job->total, 40);
        QCOMPARE(block.job->roots.size(), library::maxRoots);
    }

    // A scan's counts as the engine sent them are what the pill and the job
    // bar say; only the drawn fill keeps within its track.
    void scanCountsAsSent_data() {
        QTest::addColumn<QByteArray>("job");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<double>("fraction");
        QTest::newRow("done past the total")
            << QByteArray(R"({"state":"running","done":120,"total":100,"rate":13})")
            << u"listening · 120 / 100 · 13/s"_s << u"120 / 100 files · 13 a second"_s << 1.0;
        QTest::newRow("done below zero")
            << QByteArray(R"({"state":"running","done":-5,"total":100})")
            << u"listening · -5 / 100"_s << u"-5 / 100 files"_s << 0.0;
        QTest::newRow("within") << QByteArray(R"({"state":"running","done":25,"total":100})")
                                << u"listening · 25 / 100"_s << u"25 / 100 files"_s << 0.25;
    }
    void scanCountsAsSent() {
        QFETCH(QByteArray, job);
        QFETCH(QString, pill);
        QFETCH(QString, counts);
        QFETCH(double, fraction);
        librig::Rig rig;
        rig.apply(R"({"n_roots":1,"job":)" + job + "}");
        const std::optional<engine::LibJob>& kept = rig.model->requests().wire().job;
        QVERIFY(kept);
        const QLocale english(QLocale::English);
        QCOMPARE(library::jobProgressText(*kept, english), pill);
        QCOMPARE(library::jobCountsText(*kept, english), counts);
        QCOMPARE(library::jobFraction(*kept), std::optional(fraction));
    }

    // Through the model: an answer beyond the bound is refused whole with a
    // note, a hostile page arrives clamped.
    void modelAnswers() {
        librig::Rig rig;
        rig.connectReady();
        rig.model->openLibrary();
        QByteArray huge = json({{u"roots"_s, QJsonArray{}}});
        huge.insert(1, QByteArray(library::maxAnswerBytes, ' '));
        rig.answerLast(u"roots"_s, huge);
        QCOMPARE(rig.model->panel().note(), std::optional(library::answerTooLarge(huge.size())));
        QVERIFY(
            rig.model->panel().note()->startsWith(u"the sound engine's answer was too large ("_s));
        QVERIFY(rig.model->requests().roots().isEmpty());

        // A folder list past the most kept: the rest are counted, not hidden.
        QJsonArray many;
        for (int id = 1; id <= library::maxRoots + 3; ++id) {
            many.append(QJsonObject{{u"id"_s, id}, {u"path"_s, u"/f"_s}});
        }
        rig.model->requests().askLibraryRoots();
        rig.answerLast(u"roots"_s, json({{u"roots"_s, many}}));
        QCOMPARE(rig.model->requests().roots().size(), library::maxRoots);
        QCOMPARE(rig.model->requests().rootsLeftOut(), 3);
        QCOMPARE(library::rootsLeftOutLine(3, QLocale(QLocale::English)),
                 u"3 more folders are not listed here"_s);
        QCOMPARE(library::rootsLeftOutLine(0), QString());

        QJsonArray rows;
        for (int i = 0; i < 130; ++i) {
            rows.append(row(i, u"a\nb"_s));
        }
        rig.answerLast(u"browse"_s, json({{u"total"_s, -5}, {u"rows"_s, rows}}));
        QCOMPARE(rig.model->requests().rows().size(), 100);
        QCOMPARE(rig.model->requests().total(), 100);
        QCOMPARE(rig.model->requests().rows().at(0).name, u"a b"_s);
    }
};

VELMORIN_TEST(tst_library_bounds, LibraryBoundsTest, Core)
#include "tst_library_bounds.moc"
