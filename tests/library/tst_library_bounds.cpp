// What one engine answer may hold: hostile folder lists, pages, reports and
// blocks reach the model cut and with counts that can be, and an answer too
// large to read is refused with a note.
#include "LibraryRig.h"
#include "TestClass.h"
#include "engine/wire/EngineText.h"
#include "library/model/AnswerBounds.h"
#include "library/model/BrowseRules.h"
#include "library/model/LibraryReply.h"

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
        QList<engine::LibRoot> roots(3000);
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

        engine::LibraryWire block;
        block.nRoots = 1000000000;
        block.job = engine::LibJob{};
        block.job->done = -50;
        block.job->total = -1;
        library::boundBlock(block);
        QCOMPARE(block.nRoots, library::maxFolderCount);
        QCOMPARE(block.job->done, 0);
        QCOMPARE(*block.job->total, 0);
        block.job->done = 70;
        block.job->total = 40;
        library::boundBlock(block);
        QCOMPARE(block.job->done, 40);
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
