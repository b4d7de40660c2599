// The library model against a client whose engine requests the test answers
// by hand: the answer check, browsing, folders, auditions, edits, the
// overlay, the library block and the scorer.

#include "LibraryRig.h"
#include "TestClass.h"
#include "library/model/LibraryTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace library;
using librig::Rig;

// Needed for the filter column of browseRequest_data, whose values travel through QVariant.
Q_DECLARE_METATYPE(library::LibFilter)

namespace {

// Text that does not parse gives an empty object, so a typing error in an expected literal shows
// up as a mismatch with a filled request. Comparing objects instead of text also makes the order
// of the fields irrelevant.
QJsonObject jsonObject(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// The page most tests start from. Its ids 1 to 3 are what later checks expect to find when an
// answer must leave the rows alone.
const QByteArray threeRows =
    R"({"ok":true,"total":3,"rows":[{"id":1,"name":"a"},{"id":2,"name":"b"},{"id":3,"name":"c"}]})";

// Keeps the order of the rows, so a comparison with its result checks the sorting of the page as
// well as its content.
QList<qint64> rowIds(const LibraryModel& model) {
    QList<qint64> out;
    for (const engine::LibRow& row : model.requests().rows()) {
        out << row.id;
    }
    return out;
}

} // namespace

// Each test builds its own Rig, so no state passes from one to the next. Requests pile up in the
// rig in the order they were sent and stay open until the test answers one by its index or answers
// the last one of an op. That lets a test send answers late or out of order. The clock moves only
// when the test advances it, so time limits are checked without waiting.
class LibraryModelTest : public QObject {
    Q_OBJECT

private slots:
    // The last test relies on the library starting without a mock, and a variable inherited from
    // the shell could change that. The locale is fixed for the same reason: texts must not depend
    // on the machine.
    void initTestCase() {
        qunsetenv("VELMORIN_MOCK_LIBRARY");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // ---- The answer check ------------------------------------------------------------

    void answerCheck_data() {
        // An answer counts as taken when the status is 200 and the body does not say ok:false; a
        // missing "ok" or a body that is no JSON is enough. Otherwise the note is the "error" text
        // if that is a non-empty string, and else a sentence with the status in it.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QString>("note");
        const QString applied = QStringLiteral("the keys use your labels from the next bar");
        QTest::newRow("ok") << 200 << QByteArray(R"({"ok":true})") << true << applied;
        QTest::newRow("no ok at all") << 200 << QByteArray("{}") << true << applied;
        QTest::newRow("body that is no JSON") << 200 << QByteArray("<html>") << true << applied;
        QTest::newRow("refused with a reason")
            << 200 << QByteArray(R"({"ok":false,"error":"nope"})") << false << "nope";
        QTest::newRow("refused without a reason") << 200 << QByteArray(R"({"ok":false})") << false
                                                  << "the sound engine did not answer (200)";
        QTest::newRow("refused with an empty reason")
            << 200 << QByteArray(R"({"ok":false,"error":""})") << false
            << "the sound engine did not answer (200)";
        QTest::newRow("refused with a reason that is no text")
            << 200 << QByteArray(R"({"ok":false,"error":5})") << false
            << "the sound engine did not answer (200)";
        // The status outranks the body: ok:true does not save a 500, but the body's error text is
        // still preferred to the general sentence.
        QTest::newRow("error status claiming ok")
            << 500 << QByteArray(R"({"ok":true,"error":"boom"})") << false << "boom";
        QTest::newRow("error status, ok, no reason") << 500 << QByteArray(R"({"ok":true})") << false
                                                     << "the sound engine did not answer (500)";
        QTest::newRow("error status, plain text")
            << 503 << QByteArray("Service Unavailable") << false
            << "the sound engine did not answer (503)";
        QTest::newRow("no answer")
            << 0 << QByteArray() << false << "the sound engine did not answer (0)";
        QTest::newRow("engine too old")
            << 404 << QByteArray(R"({"ok":false,"error":"unknown action library"})") << false
            << "unknown action library";
    }
    void answerCheck() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, handled);
        QFETCH(QString, note);
        Rig rig;
        // Starts at 3 so that both outcomes can be told apart: a taken rebuild sets the count to
        // 0, a refused one leaves it at 3.
        rig.model->requests().setChangedSinceApply(3);
        rig.model->applyLabelsToKeys();
        QCOMPARE(rig.ops(), QStringList{"rebuild"});
        rig.answerLast(QStringLiteral("rebuild"), body, status);
        QCOMPARE(rig.model->panel().note(), std::optional<QString>(note));
        QCOMPARE(rig.model->requests().changedSinceApply(), handled ? 0 : 3);
        // Only a taken rebuild is followed by a request for a new health report.
        QCOMPARE(rig.ops(), handled ? (QStringList{"rebuild", "health"}) : QStringList{"rebuild"});
    }

    // The first note would end at t 5. The second is set at t 3 and has to last until t 8, so it
    // is checked at t 7.9, after the first note's end, and is gone at t 8.1. The three signals are
    // the two notes and the clearing; a leftover timer of the first note would clear too early.
    void noteStaysFiveSecondsAfterItWasSet() {
        Rig rig;
        QSignalSpy changed(&rig.model->panel(), &library::PanelState::noteChanged);
        rig.model->panel().setLibraryNote(QStringLiteral("first"));
        rig.time->advance(3);
        rig.model->panel().setLibraryNote(QStringLiteral("second"));
        QCOMPARE(rig.model->panel().noteText(), QStringLiteral("second"));
        rig.time->advance(4.9);
        QCOMPARE(rig.model->panel().noteText(), QStringLiteral("second"));
        rig.time->advance(0.2);
        QCOMPARE(rig.model->panel().note(), std::optional<QString>());
        QCOMPARE(changed.count(), 3);
    }

    // ---- Browsing ------------------------------------------------------------------------

    void browseRequest_data() {
        QTest::addColumn<LibFilter>("filter");
        QTest::addColumn<QByteArray>("expected");
        // Page, page size and sort are sent even for an untouched filter, while the other fields
        // appear only when they are set.
        QTest::newRow("start values")
            << LibFilter{}
            << QByteArray(R"({"op":"browse","page":0,"per_page":100,"sort":"name"})");
        LibFilter drum;
        drum.q = QStringLiteral(" drum\t");
        QTest::newRow("q trimmed")
            << drum
            << QByteArray(R"({"op":"browse","page":0,"per_page":100,"sort":"name","q":"drum"})");
        // After trimming nothing is left, so "q" is left out instead of being sent as an empty
        // text.
        LibFilter spaces;
        spaces.q = QStringLiteral("   ");
        QTest::newRow("q of spaces")
            << spaces << QByteArray(R"({"op":"browse","page":0,"per_page":100,"sort":"name"})");
        // Trimming takes spaces and tabs only: the leading space goes and the line break stays. In
        // the raw literal below, \n is two characters that the JSON parser turns into the line
        // break.
        LibFilter lineBreak;
        lineBreak.q = QStringLiteral(" drum\n");
        QTest::newRow("line breaks stay")
            << lineBreak
            << QByteArray(R"({"op":"browse","page":0,"per_page":100,"sort":"name","q":"drum\n"})");
        LibFilter every;
        every.role = QStringLiteral("pads");
        every.bpmLo = 80;
        every.bpmHi = 120;
        every.key = QStringLiteral("Am");
        // An explicit false is a condition of its own and must be sent; treating it like an unset
        // value would drop it from the request.
        every.usable = false;
        every.rootId = 2;
        every.sort = QStringLiteral("-bpm");
        every.page = 3;
        QTest::newRow("every field")
            << every
            << QByteArray(
                   R"({"op":"browse","page":3,"per_page":100,"sort":"-bpm","role":"pads","bpm_lo":80,"bpm_hi":120,"key":"Am","usable":false,"root_id":2})");
    }
    void browseRequest() {
        QFETCH(LibFilter, filter);
        QFETCH(QByteArray, expected);
        Rig rig;
        rig.model->panel().setFilter(filter);
        rig.model->browseLibrary();
        QCOMPARE(rig.op(0), jsonObject(expected));
        // The wait begins with the sending, before there is an answer.
        QVERIFY(rig.model->requests().loading());
    }

    // Setting a filter equal to the current one is not a change, so a view that writes back what
    // it has just read causes no further signal.
    void equalFilterNotifiesNobody() {
        Rig rig;
        QSignalSpy changed(&rig.model->panel(), &library::PanelState::filterChanged);
        rig.model->panel().setFilter(LibFilter{});
        QCOMPARE(changed.count(), 0);
        LibFilter other;
        other.q = QStringLiteral("x");
        rig.model->panel().setFilter(other);
        QCOMPARE(changed.count(), 1);
    }

    // Three browses are open at once and answered in the order 1, 0, 2. The first two answers are
    // dropped, whether or not they overtook each other, and the wait goes on until the last
    // request is answered. Without this rule a slow answer to an old filter could replace the rows
    // of the new one.
    void onlyTheLatestBrowseIsApplied() {
        Rig rig;
        rig.model->browseLibrary();
        rig.model->browseLibrary();
        rig.model->browseLibrary();
        QCOMPARE(rig.ops(), (QStringList{"browse", "browse", "browse"}));
        rig.answer(1, 200, R"({"total":2,"rows":[{"id":20},{"id":21}]})");
        QVERIFY(rig.model->requests().loading());
        QVERIFY(rig.model->requests().rows().isEmpty());
        rig.answer(0, 200, R"({"total":1,"rows":[{"id":10}]})");
        QVERIFY(rig.model->requests().loading());
        QVERIFY(rig.model->requests().rows().isEmpty());
        rig.answer(2, 200, R"({"total":30,"rows":[{"id":30},{"id":31},{"id":32}]})");
        QVERIFY(!rig.model->requests().loading());
        QCOMPARE(rowIds(*rig.model), (QList<qint64>{30, 31, 32}));
        QCOMPARE(rig.model->requests().total(), 30);
    }

    void browseAnswers() {
        Rig rig;
        // Id 9 is not on the page that arrives, so it leaves the selection; otherwise a later
        // action could hit a file the user no longer sees.
        rig.model->panel().setSelection({1, 3, 9});
        rig.model->browseLibrary();
        rig.answer(0, 200, threeRows);
        QCOMPARE(rig.model->panel().selection(), (QSet<qint64>{1, 3}));

        // Without a total, the number of rows; without rows, none.
        rig.model->browseLibrary();
        rig.answer(1, 200, R"({"rows":[{"id":4}]})");
        QCOMPARE(rig.model->requests().total(), 1);
        rig.model->browseLibrary();
        rig.answer(2, 200, R"({"total":7})");
        QVERIFY(rig.model->requests().rows().isEmpty());
        QCOMPARE(rig.model->requests().total(), 7);

        // An answer that does not decode ends the wait and changes nothing.
        rig.model->browseLibrary();
        // Fills the page again, so that the next answer has rows and a total it could damage.
        rig.answer(3, 200, threeRows);
        rig.model->browseLibrary();
        // A total of 12.5 is no whole number, and that makes the whole answer invalid, not just
        // this field. The old total of 3 stays along with the rows, and no note appears because
        // the engine did not refuse anything.
        rig.answer(4, 200, R"({"total":12.5,"rows":[]})");
        QVERIFY(!rig.model->requests().loading());
        QCOMPARE(rowIds(*rig.model), (QList<qint64>{1, 2, 3}));
        QCOMPARE(rig.model->requests().total(), 3);
        QCOMPARE(rig.model->panel().note(), std::optional<QString>());
    }

    // The new page is compared with the old one by id: row 1 is equal, row 2 has a new name, row 3
    // is gone. That gives one dataChanged and one removal. A reset would make attached views drop
    // their position and current item.
    void rowsUpdateRowByRow() {
        Rig rig;
        rig.model->browseLibrary();
        rig.answer(0, 200, threeRows);
        QSignalSpy data(rig.model->requests().rowsModel(), &QAbstractItemModel::dataChanged);
        QSignalSpy removed(rig.model->requests().rowsModel(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(rig.model->requests().rowsModel(), &QAbstractItemModel::modelReset);
        rig.model->browseLibrary();
        rig.answer(1, 200, R"({"total":2,"rows":[{"id":1,"name":"a"},{"id":2,"name":"B"}]})");
        QCOMPARE(data.count(), 1);
        QCOMPARE(data.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(rig.model->requests().rowsModel()->data(
                     rig.model->requests().rowsModel()->index(1), LibRowListModel::NameRole),
                 QVariant(QStringLiteral("B")));
    }

    // A turned page, or another filter's, replaces the rows at once: one
    // removal of the files it does not hold, then one insertion of its new
    // ones, and views are told to start it from its top; a file both pages
    // hold keeps its row. The same page again changes only the rows that
    // differ, where they are read; a file that comes in above the others is
    // one insertion there, and the rows below keep their records.
    void aNewPageReplacesTheRowsAtOnce() {
        Rig rig;
        LibRowListModel* rows = rig.model->requests().rowsModel();
        rig.model->browseLibrary();
        rig.answer(0, 200,
                   R"({"total":250,"rows":[{"id":1,"name":"a"},{"id":2,"name":"b"},)"
                   R"({"id":3,"name":"c"}]})");
        QSignalSpy data(rows, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy moved(rows, &QAbstractItemModel::rowsMoved);
        QSignalSpy shown(rows, &LibRowListModel::pageShown);
        // The two pages share no id, so the three old rows leave in one removal and the two new
        // ones come in one insertion. No dataChanged may appear, since that would mean a row was
        // reused for another file.
        rig.model->turnLibraryPage(1);
        rig.answer(1, 200, R"({"total":250,"rows":[{"id":101,"name":"d"},{"id":102,"name":"e"}]})");
        QCOMPARE(data.count(), 0);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(rowIds(*rig.model), (QList<qint64>{101, 102}));
        QCOMPARE(rows->data(rows->index(1), LibRowListModel::NameRole),
                 QVariant(QStringLiteral("e")));

        // A sort that keeps a file: it keeps its row, moved to its place.
        removed.clear();
        inserted.clear();
        shown.clear();
        rig.model->toggleSort(QStringLiteral("bpm"));
        // The page goes from 101, 102 to 7, 102, 9. Removing 101 leaves 102 in place, then 7 goes
        // in above it and 9 below it, hence two insertions and no move. The record of 102 is
        // equal, so dataChanged stays at 0.
        rig.answer(2, 200, R"({"total":250,"rows":[{"id":7},{"id":102,"name":"e"},{"id":9}]})");
        QCOMPARE(removed.count(), 1);
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(moved.count(), 0);
        QCOMPARE(data.count(), 0);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(rowIds(*rig.model), (QList<qint64>{7, 102, 9}));

        // The same page again: only the row that differs; the place stays.
        inserted.clear();
        shown.clear();
        rig.model->browseLibrary();
        rig.answer(3, 200, R"({"total":250,"rows":[{"id":7},{"id":102,"name":"h"},{"id":9}]})");
        QCOMPARE(data.count(), 1);
        QCOMPARE(data.first().at(0).toModelIndex().row(), 1);
        // The first and the last index of the signal are both row 1, so the change covers that row
        // alone and not a range around it.
        QCOMPARE(data.first().at(1).toModelIndex().row(), 1);
        QCOMPARE(shown.count(), 0);

        // A file that comes in above: one insertion at the top, nothing else.
        data.clear();
        removed.clear();
        rig.model->browseLibrary();
        rig.answer(4, 200,
                   R"({"total":251,"rows":[{"id":5},{"id":7},{"id":102,"name":"h"},{"id":9}]})");
        QCOMPARE(inserted.count(), 1);
        // Argument 1 of rowsInserted is the first new row. File 5 goes in at row 0 and the others
        // shift down without a signal of their own.
        QCOMPARE(inserted.first().at(1).toInt(), 0);
        QCOMPARE(data.count(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(moved.count(), 0);
        QCOMPARE(shown.count(), 0);
    }

    // A failed answer to the latest browse ends the wait and keeps the rows
    // shown; a failed older one leaves the wait for the latest.
    void failedBrowse() {
        Rig rig;
        rig.model->browseLibrary();
        rig.answer(0, 200, threeRows);
        rig.model->browseLibrary();
        rig.answer(1, 500, "oops");
        QVERIFY(!rig.model->requests().loading());
        QCOMPARE(rowIds(*rig.model), (QList<qint64>{1, 2, 3}));
        QCOMPARE(rig.model->panel().noteText(),
                 QStringLiteral("the sound engine did not answer (500)"));

        rig.model->browseLibrary();
        rig.model->browseLibrary();
        // Request 2 is the older of the two open ones. Its error is shown as a note, but it must
        // not end the wait, because request 3 is still on its way.
        rig.answer(2, 200, R"({"ok":false,"error":"database locked"})");
        QVERIFY(rig.model->requests().loading());
        QCOMPARE(rig.model->panel().noteText(), QStringLiteral("database locked"));
        rig.answer(3, 200, R"({"total":1,"rows":[{"id":8}]})");
        QVERIFY(!rig.model->requests().loading());
        QCOMPARE(rowIds(*rig.model), QList<qint64>{8});
    }

    void paging() {
        Rig rig;
        rig.model->browseLibrary();
        // The page limit comes from the total, not from the rows received: 250 files at 100 a page
        // give the pages 0, 1 and 2, although this answer holds no rows.
        rig.answer(0, 200, R"({"total":250,"rows":[]})");
        QSignalSpy filterChanged(&rig.model->panel(), &library::PanelState::filterChanged);
        rig.model->turnLibraryPage(+1);
        QCOMPARE(rig.model->panel().filter().page, 1);
        QCOMPARE(rig.op(1).value(QStringLiteral("page")).toInt(), 1);
        // From page 1 a step of 5 is cut to the last page, 2, and still browses because the page
        // changed.
        rig.model->turnLibraryPage(+5);
        QCOMPARE(rig.model->panel().filter().page, 2);
        QCOMPARE(filterChanged.count(), 2);
        // On the last page the cut leaves the page as it is, so nothing is sent: three requests
        // remain, the first browse and two turns.
        rig.model->turnLibraryPage(+1);
        QCOMPARE(rig.requests.size(), 3);
        rig.model->turnLibraryPage(-9);
        QCOMPARE(rig.model->panel().filter().page, 0);

        // With a total of 0 there is only page 0, so both directions are cut to it and no request
        // goes out.
        Rig empty;
        empty.model->turnLibraryPage(+1);
        empty.model->turnLibraryPage(-1);
        QCOMPARE(empty.model->panel().filter().page, 0);
        QVERIFY(empty.requests.isEmpty());
    }

    // ---- Folders -----------------------------------------------------------------------------

    void removeNeedsTwoClicksWithinThreeSeconds() {
        // The first click only arms the removal and sends nothing. The arming holds at t 2.9 and
        // is gone at t 3.1, so the click at t 4 counts as a first one again.
        Rig rig;
        rig.model->removeLibraryRoot(5);
        QCOMPARE(rig.model->panel().removeAsk(), std::optional<qint64>(5));
        rig.time->advance(2.9);
        QCOMPARE(rig.model->panel().removeAsk(), std::optional<qint64>(5));
        rig.time->advance(0.2);
        QCOMPARE(rig.model->panel().removeAsk(), std::optional<qint64>());
        rig.time->advance(0.9);
        rig.model->removeLibraryRoot(5); // 4 s after the first click: arms again
        QVERIFY(rig.requests.isEmpty());
        QCOMPARE(rig.model->panel().removeAsk(), std::optional<qint64>(5));

        // Another folder takes the arming over.
        rig.model->removeLibraryRoot(6);
        rig.model->removeLibraryRoot(5);
        QVERIFY(rig.requests.isEmpty());
        QCOMPARE(rig.model->panel().removeAsk(), std::optional<qint64>(5));

        // The filter points at the folder about to go. Once it is removed that condition would
        // match no files, so the answer clears it before the new browse is sent.
        LibFilter onFive;
        onFive.rootId = 5;
        rig.model->panel().setFilter(onFive);
        rig.model->removeLibraryRoot(5);
        QCOMPARE(rig.op(0), jsonObject(R"({"op":"remove_root","id":5})"));
        QCOMPARE(rig.model->panel().removeAsk(), std::optional<qint64>());
        rig.answer(0, 200, R"({"ok":true,"roots":[{"id":6,"path":"/a/six"}]})");
        QCOMPARE(rig.model->requests().roots().size(), 1);
        QCOMPARE(rig.model->panel().filter().rootId, std::optional<qint64>());
        // The answer brings the new folder list with it, so "roots" is not asked for; only the
        // report and the rows have to be fetched.
        QCOMPARE(rig.ops(), (QStringList{"remove_root", "health", "browse"}));
    }

    // The arming from t 0 would end at t 3, but it was used up at t 1. The one from t 2 has to
    // survive that moment, which is checked at t 3.5, and end at t 5, checked at t 5.1. Timers of
    // earlier armings must not touch a later one.
    void aNewArmingKeepsItsOwnThreeSeconds() {
        Rig rig;
        rig.model->removeLibraryRoot(5); // t 0
        rig.time->advance(1);
        rig.model->removeLibraryRoot(5); // t 1: sent
        rig.time->advance(1);
        rig.model->removeLibraryRoot(5); // t 2: armed again until t 5
        rig.time->advance(1.5);
        QCOMPARE(rig.model->panel().removeAsk(), std::optional<qint64>(5));
        rig.time->advance(1.6);
        QCOMPARE(rig.model->panel().removeAsk(), std::optional<qint64>());
    }

    // A row gives the card's stage and the library block before the click, then the engine's
    // answer. The other columns say whether the request asks for a scan and which stage and note
    // are left.
    void addFolder_data() {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("scanSent");
        QTest::addColumn<int>("stageAfter");
        QTest::addColumn<QString>("note");
        const QByteArray added = R"({"ok":true,"created":true,"roots":[{"id":1,"path":"/x"}]})";
        const int none = int(WelcomeStage::None);
        const int intro = int(WelcomeStage::Intro);
        const int scanning = int(WelcomeStage::Scanning);
        QTest::newRow("intro moves on")
            << intro << QByteArray("{}") << added << true << scanning << "";
        // created:false means that nothing was added, so the card stays at Intro and a note
        // explains why, although the request did ask for a scan.
        QTest::newRow("already known")
            << intro << QByteArray("{}") << QByteArray(R"({"ok":true,"created":false})") << true
            << intro << "that folder is already in the library";
        // An empty "job" object is enough to count as a running scan. The folder is then added
        // with scan:false, and the note tells the user to rescan later; the card moves on all the
        // same.
        QTest::newRow("while a scan runs")
            << intro << QByteArray(R"({"job":{}})") << added << false << scanning
            << "added; scan it with Rescan when this scan ends";
        // No card is up, but the engine reports a first run, so adding a folder takes the stage
        // from None straight to Scanning. Without first_run, as in the next row, it stays at None.
        QTest::newRow("first run without a card")
            << none << QByteArray(R"({"first_run":true})") << added << true << scanning << "";
        QTest::newRow("no first run") << none << QByteArray("{}") << added << true << none << "";
        QTest::newRow("ready stays") << int(WelcomeStage::Ready) << QByteArray("{}") << added
                                     << true << int(WelcomeStage::Ready) << "";
    }
    void addFolder() {
        QFETCH(int, stage);
        QFETCH(QByteArray, block);
        QFETCH(QByteArray, answer);
        QFETCH(bool, scanSent);
        QFETCH(int, stageAfter);
        QFETCH(QString, note);
        Rig rig;
        rig.apply(block);
        rig.model->firstRun().setWelcome(WelcomeStage(stage));
        rig.model->addLibraryRoot(QStringLiteral("/x"));
        QCOMPARE(rig.op(0), jsonObject(scanSent ? R"({"op":"add_root","path":"/x","scan":true})"
                                                : R"({"op":"add_root","path":"/x","scan":false})"));
        // Puts ten seconds between click and answer, so that the check of welcomeSince below can
        // tell which of the two moments was stamped.
        rig.time->advance(10);
        rig.answer(0, 200, answer);
        QCOMPARE(int(rig.model->firstRun().welcome()), stageAfter);
        QVERIFY(rig.model->firstRun().welcomeDismissed());
        QCOMPARE(rig.model->panel().noteText(), note);
        // Covers only the rows that enter Scanning here. The stamp is two seconds before the
        // answer, not before the click. welcomeScanSeen takes over whether a scan is already
        // running, which is true only in the row with a job.
        if (stageAfter == int(WelcomeStage::Scanning) && stage != stageAfter) {
            QCOMPARE(rig.model->firstRun().welcomeSince(), rig.unixNow() - 2);
            QCOMPARE(rig.model->firstRun().welcomeScanSeen(), rig.model->requests().scanning());
        }
    }

    void pickedFoldersAreAddedInOrder() {
        Rig rig;
        // The web address is no local file and is skipped without stopping the others. The second
        // folder is sent while the first request is still open, so the order of the picks is the
        // order of the requests.
        rig.model->addLibraryFolders({QUrl::fromLocalFile(QStringLiteral("/a/Loops")),
                                      QUrl(QStringLiteral("https://example.com/x")),
                                      QUrl::fromLocalFile(QStringLiteral("/b/One Shots"))});
        QCOMPARE(rig.ops(), (QStringList{"add_root", "add_root"}));
        QCOMPARE(rig.op(0).value(QStringLiteral("path")).toString(), QStringLiteral("/a/Loops"));
        QCOMPARE(rig.op(1).value(QStringLiteral("path")).toString(),
                 QStringLiteral("/b/One Shots"));
    }

    // ---- Auditions ---------------------------------------------------------------------------

    void auditionMarkExpires_data() {
        // The mark lasts the sound's length, held between 1.5 s and 30 s, plus 0.6 s: 0.5 gives
        // 2.1, 10 gives 10.6 and 45 gives 30.6. A file without a duration is taken as 4 s, which
        // gives 4.6.
        QTest::addColumn<double>("duration"); // negative: none
        QTest::addColumn<double>("wait");
        QTest::newRow("no duration") << -1.0 << 4.6;
        QTest::newRow("short sound") << 0.5 << 2.1;
        QTest::newRow("1.5 s") << 1.5 << 2.1;
        QTest::newRow("10 s") << 10.0 << 10.6;
        QTest::newRow("longer than 30 s") << 45.0 << 30.6;
    }
    void auditionMarkExpires() {
        QFETCH(double, duration);
        QFETCH(double, wait);
        Rig rig;
        engine::LibRow row;
        row.id = 7;
        // The table's negative value leaves the optional field unset, which is not the same as a
        // length of 0.
        if (duration >= 0) {
            row.duration = duration;
        }
        rig.model->auditionFile(row);
        // The mark is set on the click, before the engine has answered.
        QCOMPARE(rig.model->panel().auditionLocal(), std::optional<qint64>(7));
        QCOMPARE(rig.op(0), jsonObject(R"({"op":"audition","file_id":7})"));
        // Checks 10 ms before and 10 ms after the end, which pins the limit without comparing
        // floating-point times for equality.
        rig.time->advance(wait - 0.01);
        QCOMPARE(rig.model->panel().auditionLocal(), std::optional<qint64>(7));
        rig.time->advance(0.02);
        QCOMPARE(rig.model->panel().auditionLocal(), std::optional<qint64>());
    }

    void auditionStopsWhatPlays() {
        Rig rig;
        engine::LibRow seven;
        seven.id = 7;
        engine::LibRow eight;
        eight.id = 8;
        // The engine says that 7 is playing, so a click on 7 means stop, even though no local mark
        // was set. A click on another file starts that one directly, without a stop in between.
        rig.apply(R"({"auditioning":7})");
        rig.model->auditionFile(seven);
        QCOMPARE(rig.op(0), jsonObject(R"({"op":"audition_stop"})"));
        rig.model->auditionFile(eight);
        QCOMPARE(rig.op(1), jsonObject(R"({"op":"audition","file_id":8})"));
        QCOMPARE(rig.model->panel().auditionLocal(), std::optional<qint64>(8));
        // Once the engine reports the file itself, the local mark has done its work and is
        // removed; from then on the block decides what counts as playing.
        rig.apply(R"({"auditioning":8})"); // the engine confirms it
        QCOMPARE(rig.model->panel().auditionLocal(), std::optional<qint64>());

        // Without the engine's word, the local mark decides.
        rig.apply("{}");
        // The block names no playing file. The first click sends request 2 and sets the mark, and
        // the second finds the mark and sends the stop as request 3.
        rig.model->auditionFile(seven);
        rig.model->auditionFile(seven);
        QCOMPARE(rig.op(3), jsonObject(R"({"op":"audition_stop"})"));
        QCOMPARE(rig.model->panel().auditionLocal(), std::optional<qint64>());
    }

    // The first mark would end at t 4.6, but it was stopped at t 1. The mark from t 2 runs until t
    // 6.6, so it must still be there at t 5 and be gone at t 6.7. An end left over from the first
    // mark would remove it too soon.
    void aNewAuditionKeepsItsOwnTime() {
        Rig rig;
        engine::LibRow seven;
        seven.id = 7;
        rig.model->auditionFile(seven); // until 4.6
        rig.time->advance(1);
        rig.model->auditionFile(seven); // stops
        rig.time->advance(1);
        rig.model->auditionFile(seven); // until 6.6
        rig.time->advance(3);
        QCOMPARE(rig.model->panel().auditionLocal(), std::optional<qint64>(7));
        rig.time->advance(1.7);
        QCOMPARE(rig.model->panel().auditionLocal(), std::optional<qint64>());
    }

    // ---- Edits and labels ---------------------------------------------------------------------

    void commitEdit_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("sent"); // the relabel's fields, or empty
        QTest::addColumn<QString>("note");
        const QString tempoNote = QStringLiteral("tempo must be a number between 20 and 400");
        // A comma is read as the decimal point, so a tempo can be typed in either notation. The
        // request carries a number, not the text.
        QTest::newRow("decimal comma") << "bpm"
                                       << "120,5" << QByteArray(R"({"bpm":120.5})") << "";
        // Both ends of the range are included: 20 and 400 are sent, while 19.9 and 401 lead to the
        // note.
        QTest::newRow("lowest") << "bpm"
                                << "20" << QByteArray(R"({"bpm":20})") << "";
        QTest::newRow("highest") << "bpm"
                                 << "400" << QByteArray(R"({"bpm":400})") << "";
        QTest::newRow("spaces and tabs") << "bpm"
                                         << " 96\t" << QByteArray(R"({"bpm":96})") << "";
        QTest::newRow("below") << "bpm"
                               << "19.9" << QByteArray() << tempoNote;
        QTest::newRow("above") << "bpm"
                               << "401" << QByteArray() << tempoNote;
        QTest::newRow("a word") << "bpm"
                                << "fast" << QByteArray() << tempoNote;
        QTest::newRow("two points") << "bpm"
                                    << "1.2.3" << QByteArray() << tempoNote;
        // Common number parsers accept "inf" and "nan". Here they get the tempo note like any
        // other word and are not sent.
        QTest::newRow("infinity") << "bpm"
                                  << "inf" << QByteArray() << tempoNote;
        QTest::newRow("exponent") << "bpm"
                                  << "1.2e2" << QByteArray(R"({"bpm":120})") << "";
        QTest::newRow("signed, capital exponent") << "bpm"
                                                  << "+1E2" << QByteArray(R"({"bpm":100})") << "";
        // The range applies to the value, not to the digits typed: 4.5e2 is 450 and too high,
        // while 1.2e2 above is 120 and passes.
        QTest::newRow("exponent past the range") << "bpm"
                                                 << "4.5e2" << QByteArray() << tempoNote;
        QTest::newRow("exponent without digits") << "bpm"
                                                 << "1e" << QByteArray() << tempoNote;
        QTest::newRow("exponent alone") << "bpm"
                                        << "e2" << QByteArray() << tempoNote;
        QTest::newRow("space inside") << "bpm"
                                      << "1 20" << QByteArray() << tempoNote;
        // 0x78 would be 120 and inside the range, so this row fails if the parser takes
        // hexadecimal.
        QTest::newRow("hex") << "bpm"
                             << "0x78" << QByteArray() << tempoNote;
        QTest::newRow("not a number") << "bpm"
                                      << "nan" << QByteArray() << tempoNote;
        // These are the Arabic-Indic digits for 120, again a value inside the range. Only the
        // digits 0 to 9 are accepted.
        QTest::newRow("other digits") << "bpm"
                                      << "\u0661\u0662\u0660" << QByteArray() << tempoNote;
        QTest::newRow("line break inside") << "bpm"
                                           << "12\n0" << QByteArray() << tempoNote;
        // Leaving the field blank is no mistake: the edit closes with neither a request nor a
        // note.
        QTest::newRow("empty") << "bpm"
                               << " \t " << QByteArray() << "";
        // The musical signs for sharp and flat are turned into "#" and "b", the plain spelling
        // used in requests.
        QTest::newRow("sharp") << "key"
                               << "F\u266F" << QByteArray("{\"key\":\"F#\"}") << "";
        QTest::newRow("flat") << "key"
                              << "B\u266Dm" << QByteArray(R"({"key":"Bbm"})") << "";
        // Key text is not checked against a list of keys, so an unknown name goes to the engine as
        // typed.
        QTest::newRow("any key text") << "key"
                                      << "H-moll" << QByteArray(R"({"key":"H-moll"})") << "";
    }
    void commitEdit() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QByteArray, sent);
        QFETCH(QString, note);
        Rig rig;
        rig.model->panel().beginEdit(42, field, text);
        QVERIFY(rig.model->panel().editOpen());
        rig.model->commitLibraryEdit();
        // The edit closes whatever the outcome. After a refused tempo the field does not stay
        // open; the note is what tells the user.
        QVERIFY(!rig.model->panel().editOpen());
        QCOMPARE(rig.model->panel().noteText(), note);
        if (sent.isEmpty()) {
            QVERIFY(rig.requests.isEmpty());
            return;
        }
        QCOMPARE(rig.ops(), QStringList{"relabel"});
        QJsonObject expected = jsonObject(sent);
        // The table lists just the edited field, so op and file id are added here. Comparing whole
        // objects then also proves that the request holds nothing else.
        expected.insert(QStringLiteral("op"), QStringLiteral("relabel"));
        expected.insert(QStringLiteral("file_id"), 42);
        QCOMPARE(rig.op(0), expected);
        if (field == QLatin1String("bpm")) {
            QCOMPARE(rig.op(0).value(QStringLiteral("bpm")).toDouble(),
                     expected.value(QStringLiteral("bpm")).toDouble());
        }
    }

    void relabelAndRowAnswers() {
        Rig rig;
        rig.model->browseLibrary();
        rig.answer(0, 200, threeRows);
        rig.model->panel().setPickerFor(2);
        // Two files make two requests, one per id. The "op" and "file_id" among the given fields
        // must not get through: each request keeps its own, or a caller's map could turn a relabel
        // into something else. Sending also closes the role picker.
        rig.model->relabelFiles(QList<qint64>{1, 2},
                                QVariantMap{{QStringLiteral("role"), QStringLiteral("pads")},
                                            {QStringLiteral("op"), QStringLiteral("x")},
                                            {QStringLiteral("file_id"), 9}});
        QCOMPARE(rig.op(1), jsonObject(R"({"op":"relabel","file_id":1,"role":"pads"})"));
        QCOMPARE(rig.op(2), jsonObject(R"({"op":"relabel","file_id":2,"role":"pads"})"));
        QCOMPARE(rig.model->panel().pickerFor(), std::optional<qint64>());

        QSignalSpy data(rig.model->requests().rowsModel(), &QAbstractItemModel::dataChanged);
        // The answer carries the new record, which replaces the row in place without a browse. The
        // count of changes since the last apply goes up with the answer, not with the sending.
        rig.answer(1, 200, R"({"ok":true,"row":{"id":1,"name":"a","role":"pads","you":true}})");
        QCOMPARE(data.count(), 1);
        QCOMPARE(rig.model->requests().rows().at(0).role,
                 std::optional<QString>(QStringLiteral("pads")));
        QCOMPARE(rig.model->requests().changedSinceApply(), 1);
        // A refused relabel is reported but not counted, so the count stays at 1.
        rig.answer(2, 200, R"({"ok":false,"error":"no such file"})");
        QCOMPARE(rig.model->panel().noteText(), QStringLiteral("no such file"));
        QCOMPARE(rig.model->requests().changedSinceApply(), 1);

        // A revert of a row that is no longer on the page still counts.
        rig.model->requests().clearOverride(99);
        QCOMPARE(rig.op(3), jsonObject(R"({"op":"clear_override","file_id":99})"));
        // File 99 is not on the page. It must not be added to the rows, yet the count goes up
        // because the label did change.
        rig.answer(3, 200, R"({"ok":true,"row":{"id":99}})");
        QCOMPARE(rowIds(*rig.model), (QList<qint64>{1, 2, 3}));
        QCOMPARE(rig.model->requests().changedSinceApply(), 2);
        // An answer without a usable row changes nothing.
        rig.model->requests().clearOverride(1);
        // The status and "ok" are fine, but the row is a number and not an object, so neither the
        // rows nor the count change.
        rig.answer(4, 200, R"({"ok":true,"row":5})");
        QCOMPARE(rig.model->requests().changedSinceApply(), 2);
        QCOMPARE(data.count(), 1);
    }

    // ---- The overlay -------------------------------------------------------------------------

    void openingAsksEveryTimeAndClosesSummon() {
        Rig rig;
        int summonClosed = 0;
        rig.model->hooks().closeSummon = [&summonClosed] { ++summonClosed; };
        rig.model->openLibrary();
        rig.model->openLibrary();
        QVERIFY(rig.model->panel().open());
        QCOMPARE(summonClosed, 2);
        QCOMPARE(rig.ops(),
                 (QStringList{"roots", "health", "browse", "roots", "health", "browse"}));
        rig.model->toggleLibrary();
        QVERIFY(!rig.model->panel().open());
    }

    // Each press undoes one thing, the innermost first: the open edit, then the picker, then the
    // selection, and the overlay itself last. All three are set up front, so a press that cleared
    // more than its own step would be caught.
    void escapeLadder() {
        Rig rig;
        rig.model->openLibrary();
        rig.model->panel().setSelection({1, 2});
        rig.model->panel().setPickerFor(1);
        rig.model->panel().beginEdit(1, QStringLiteral("key"), QStringLiteral("Am"));
        rig.model->libraryEscape();
        QVERIFY(!rig.model->panel().editOpen());
        QCOMPARE(rig.model->panel().pickerFor(), std::optional<qint64>(1));
        rig.model->libraryEscape();
        QCOMPARE(rig.model->panel().pickerFor(), std::optional<qint64>());
        QCOMPARE(rig.model->panel().selection().size(), 2);
        rig.model->libraryEscape();
        QVERIFY(rig.model->panel().selection().isEmpty());
        QVERIFY(rig.model->panel().open());
        rig.model->libraryEscape();
        QVERIFY(!rig.model->panel().open());
    }

    // Closing ends what is half done, namely the picker, the edit and the armed removal, and keeps
    // the selection and the note for the next opening.
    void closingDropsWhatIsOpen() {
        Rig rig;
        rig.model->openLibrary();
        rig.model->panel().setSelection({4});
        rig.model->panel().setPickerFor(4);
        rig.model->panel().beginEdit(4, QStringLiteral("bpm"), QStringLiteral("90"));
        // A first click, so it only arms the removal and sends nothing.
        rig.model->removeLibraryRoot(2);
        rig.model->panel().setLibraryNote(QStringLiteral("kept"));
        // Taken after all the setting up, so the last check sees only what closing would send.
        const qsizetype sent = rig.requests.size();
        rig.model->closeLibrary();
        QCOMPARE(rig.model->panel().pickerFor(), std::optional<qint64>());
        QVERIFY(!rig.model->panel().editOpen());
        QCOMPARE(rig.model->panel().removeAsk(), std::optional<qint64>());
        QCOMPARE(rig.model->panel().selection(), QSet<qint64>{4});
        QCOMPARE(rig.model->panel().noteText(), QStringLiteral("kept"));
        QCOMPARE(rig.requests.size(), sent); // the edit is dropped unsent
    }

    // Closing counts as having read the card only when it is Ready. Intro and Scanning stay, since
    // the user is not through with them.
    void closingEndsAReadyCard_data() {
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("after");
        QTest::newRow("ready") << int(WelcomeStage::Ready) << int(WelcomeStage::Done);
        QTest::newRow("scanning") << int(WelcomeStage::Scanning) << int(WelcomeStage::Scanning);
        QTest::newRow("intro") << int(WelcomeStage::Intro) << int(WelcomeStage::Intro);
    }
    void closingEndsAReadyCard() {
        QFETCH(int, stage);
        QFETCH(int, after);
        Rig rig;
        rig.model->openLibrary();
        rig.model->firstRun().setWelcome(WelcomeStage(stage));
        rig.model->closeLibrary();
        QCOMPARE(int(rig.model->firstRun().welcome()), after);
    }

    // Ends the card, closes the overlay and presses the key with the given index. Without an index
    // nothing is pressed. Indexes count from 0, so 9 would be the tenth key and is ignored.
    void finishWelcome() {
        Rig rig;
        rig.model->openLibrary();
        rig.model->firstRun().setWelcome(WelcomeStage::Ready);
        rig.model->finishWelcome(3);
        QCOMPARE(rig.model->firstRun().welcome(), WelcomeStage::Done);
        QVERIFY(!rig.model->panel().open());
        QCOMPARE(rig.pressed, QList<int>{3});
        rig.model->finishWelcome();
        rig.model->finishWelcome(9); // no key 10
        QCOMPARE(rig.pressed, QList<int>{3});
    }

    // ---- The library block -------------------------------------------------------------------

    void firstRunOpensTheLibraryOncePerPeriod() {
        Rig rig;
        // Before the connection is ready a first run opens nothing. The same block afterwards
        // does, so the early one must not have used up the single opening.
        rig.apply(R"({"first_run":true})");
        QVERIFY(!rig.model->panel().open());
        QCOMPARE(rig.model->firstRun().welcome(), WelcomeStage::None);
        rig.connectReady();
        rig.apply(R"({"first_run":true})");
        QVERIFY(rig.model->panel().open());
        QCOMPARE(rig.model->firstRun().welcome(), WelcomeStage::Intro);
        QCOMPARE(rig.ops(), (QStringList{"roots", "health", "browse"}));
        rig.model->closeLibrary();
        // The user has closed the overlay while the first run goes on. Repeated blocks must not
        // open it again.
        rig.apply(R"({"first_run":true})");
        QVERIFY(!rig.model->panel().open());
        // A block without a first run ends the period and resets firstRunShown. The next
        // first_run:true therefore opens the overlay once more and puts the card back to Intro,
        // even from Done.
        rig.apply(R"({"first_run":false})");
        QVERIFY(!rig.model->firstRun().firstRunShown());
        rig.model->firstRun().setWelcome(WelcomeStage::Done);
        rig.apply(R"({"first_run":true})");
        QVERIFY(rig.model->panel().open());
        QCOMPARE(rig.model->firstRun().welcome(), WelcomeStage::Intro);
    }

    void welcomeFromIntro() {
        Rig rig;
        rig.model->firstRun().setWelcome(WelcomeStage::Intro);
        // While first_run is still true, neither the folder nor the job moves the card on.
        rig.apply(R"({"n_roots":1,"first_run":true,"job":{}})"); // still a first run
        QCOMPARE(rig.model->firstRun().welcome(), WelcomeStage::Intro);
        rig.apply(R"({"n_roots":1,"job":{}})");
        QCOMPARE(rig.model->firstRun().welcome(), WelcomeStage::Scanning);
        QVERIFY(rig.model->firstRun().welcomeScanSeen());
        QCOMPARE(rig.model->firstRun().welcomeSince(), rig.unixNow() - 2);
        const qsizetype sent = rig.requests.size();
        // The job is gone after a scan was seen, so the card becomes Ready even with no usable
        // file. The flag is cleared for the next scan, and a new report is asked for.
        rig.apply(R"({"n_roots":1,"n_usable":0})");
        QCOMPARE(rig.model->firstRun().welcome(), WelcomeStage::Ready);
        QVERIFY(!rig.model->firstRun().welcomeScanSeen());
        QCOMPARE(rig.ops(sent), QStringList{"health"});

        // Folders, no job, usable files: ready at once (with the folder list
        // while the Library shows).
        Rig open;
        open.model->openLibrary();
        open.model->firstRun().setWelcome(WelcomeStage::Intro);
        const qsizetype before = open.requests.size();
        open.time->advance(1);
        // No scan was ever seen here. A folder with usable files and no job is enough to go from
        // Intro straight to Ready, without passing Scanning.
        open.apply(R"({"n_roots":1,"n_usable":5})");
        QCOMPARE(open.model->firstRun().welcome(), WelcomeStage::Ready);
        QCOMPARE(open.ops(before), (QStringList{"health", "roots"}));
    }

    // A short scan can start and end between two blocks, so no block ever shows its job. The card
    // then goes by the finish time: one later than welcomeSince, which lies two seconds before the
    // answer, belongs to this scan and makes the card Ready. A finish ten seconds back belongs to
    // an earlier scan and leaves it at Scanning.
    void welcomeCatchesAScanBetweenTwoBlocks_data() {
        QTest::addColumn<double>("finishedAfterCard"); // seconds after the card began scanning
        QTest::addColumn<int>("stage");
        QTest::newRow("finished after") << 1.0 << int(WelcomeStage::Ready);
        QTest::newRow("finished before") << -10.0 << int(WelcomeStage::Scanning);
    }
    void welcomeCatchesAScanBetweenTwoBlocks() {
        QFETCH(double, finishedAfterCard);
        QFETCH(int, stage);
        Rig rig;
        rig.model->firstRun().setWelcome(WelcomeStage::Intro);
        rig.model->addLibraryRoot(QStringLiteral("/x"));
        rig.answer(0, 200, R"({"ok":true,"created":true,"roots":[{"id":1,"path":"/x"}]})");
        QCOMPARE(rig.model->firstRun().welcome(), WelcomeStage::Scanning);
        QVERIFY(!rig.model->firstRun().welcomeScanSeen());
        // Written below with three fixed decimals. The default format of arg() keeps six
        // significant digits, which would ruin a Unix time.
        const double finished = rig.unixNow() + finishedAfterCard;
        rig.apply(QStringLiteral(R"({"n_roots":1,"last_job":{"state":"done","finished_at":%1}})")
                      .arg(finished, 0, 'f', 3)
                      .toUtf8());
        QCOMPARE(int(rig.model->firstRun().welcome()), stage);
    }

    void scanDeltaCycle() {
        Rig rig;
        rig.model->openLibrary();
        // This report, from before the scan, becomes the baseline. The final delta is measured
        // against its totals, roles and thin cells.
        rig.answerLast(
            QStringLiteral("health"),
            R"({"at":100,"totals":{"files":10,"usable":8},"roles":{"bass":3,"pads":2},"thin":[{"role":"pads","band":"80-89"},{"role":"lead","band":"140-149"}]})");
        QVERIFY(rig.model->requests().health());
        rig.apply(R"({"n_roots":1,"job":{"done":3}})");
        // The first block with a job stores the current report as preScan. The delta is not
        // awaited yet, because the scan still runs.
        QCOMPARE(rig.model->requests().preScan(), rig.model->requests().health());
        QVERIFY(!rig.model->requests().awaitingScanDelta());

        // A health report while the scan runs makes no delta yet.
        rig.model->requests().askLibraryHealth();
        // Replaces the current report but must leave preScan alone, or the final delta would cover
        // only the last part of the scan.
        rig.answerLast(QStringLiteral("health"), R"({"at":150,"roles":{"bass":3}})");
        QVERIFY(!rig.model->requests().scanDelta());
        QVERIFY(rig.model->requests().preScan());

        const qsizetype sent = rig.requests.size();
        // The job has given way to a finished one, so the next report is the one to compare.
        // Folders, report and rows are all asked for because the overlay is open.
        rig.apply(R"({"n_roots":1,"last_job":{"state":"done","finished_at":500}})");
        QVERIFY(rig.model->requests().awaitingScanDelta());
        QCOMPARE(rig.ops(sent), (QStringList{"roots", "health", "browse"}));
        rig.answerLast(
            QStringLiteral("health"),
            R"({"at":600,"totals":{"files":25,"usable":20},"roles":{"bass":3,"pads":5,"vocal":1},"thin":[{"role":"lead","band":"140-149"},{"role":"drums","band":"90-99"}]})");
        QVERIFY(rig.model->requests().scanDelta());
        const engine::LibDelta& delta = *rig.model->requests().scanDelta();
        // The time is the baseline's 100, not the 150 of the report in between. The counts are 25
        // - 10 = 15 files and 20 - 8 = 12 usable.
        QCOMPARE(delta.since, std::optional<double>(100));
        QCOMPARE(delta.files, 15);
        QCOMPARE(delta.usable, 12);
        // pads went from 2 to 5, and vocal was missing before and counts from 0. bass stayed at 3,
        // and a role without a change is left out.
        QCOMPARE(delta.roles, (QMap<QString, qint64>{{"pads", 3}, {"vocal", 1}}));
        // "pads 80-89" is thin only in the old report and so was filled, "drums 90-99" only in the
        // new one and so is newly thin. "lead 140-149" is in both and appears in neither list.
        QCOMPARE(delta.filled, QStringList{"pads 80-89"});
        QCOMPARE(delta.newlyThin, QStringList{"drums 90-99"});
        QVERIFY(delta.fromScan);
        QVERIFY(!rig.model->requests().awaitingScanDelta());
        // With the delta made, the baseline and the waiting flag are both dropped, so a later
        // report does not make a second delta from the same scan.
        QVERIFY(!rig.model->requests().preScan());
    }

    // An end of a scan is noticed by comparing the last job of two blocks in a row. What is asked
    // then depends on the overlay: open, it refreshes everything; closed, only the folder list,
    // and only if there is one already.
    void scanEnds_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("withRoots");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QStringList>("asked"); // by the second block
        const QByteArray finished = R"({"n_roots":1,"last_job":{"finished_at":50}})";
        const QByteArray later = R"({"n_roots":1,"last_job":{"finished_at":80}})";
        const QByteArray noLastJob = R"({"n_roots":1})";
        QTest::newRow("taken in at launch, closed")
            << false << false << QByteArray("{}") << finished << QStringList();
        QTest::newRow("taken in at launch, open") << true << false << QByteArray("{}") << finished
                                                  << QStringList{"roots", "health", "browse"};
        QTest::newRow("a later finish, closed, with folders")
            << false << true << finished << later << QStringList{"roots"};
        QTest::newRow("a later finish, closed, no folders")
            << false << false << finished << later << QStringList();
        // A last job that disappears differs from the one before, and any difference counts, not
        // just a later finish time.
        QTest::newRow("the last job gone counts as an end")
            << false << true << finished << noLastJob << QStringList{"roots"};
        QTest::newRow("the same block again")
            << false << true << finished << finished << QStringList();
    }
    void scanEnds() {
        QFETCH(bool, open);
        QFETCH(bool, withRoots);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QStringList, asked);
        Rig rig;
        if (withRoots) {
            // One folder with default values is enough, since the test only needs a list that is
            // not empty.
            rig.model->requests().applyRoots({engine::LibRoot{}});
        }
        if (open) {
            rig.model->openLibrary();
        }
        rig.apply(first);
        // Opening the overlay and the first block may send requests of their own, so the count
        // starts after them.
        const qsizetype sent = rig.requests.size();
        rig.apply(second);
        QCOMPARE(rig.ops(sent), asked);
    }

    void staleFolderListIsAskedAgainAfterThreeSeconds() {
        Rig rig;
        rig.model->openLibrary();
        rig.answerLast(QStringLiteral("roots"), R"({"roots":[{"id":1,"path":"/a"}]})");
        // The block speaks of two folders while the list just received has one. That marks the
        // list as out of date.
        const QByteArray block = R"({"n_roots":2,"n_files":10})"; // the stamp no longer matches
        qsizetype sent = rig.requests.size();
        rig.apply(block);
        // The last request for folders is less than three seconds old, so the mismatch is left for
        // now. Without this pause an engine whose numbers disagree for a while would be asked with
        // each block.
        QCOMPARE(rig.ops(sent), QStringList());
        rig.time->advance(3.1);
        rig.apply(block);
        QCOMPARE(rig.ops(sent), QStringList{"roots"});
        rig.answerLast(QStringLiteral("roots"),
                       R"({"roots":[{"id":1,"path":"/a"},{"id":2,"path":"/b"}]})");
        QVERIFY(rig.model->requests().rootsFresh());
        // The new list has two folders and matches the block, so even after the pause has passed
        // nothing more is sent.
        sent = rig.requests.size();
        rig.time->advance(5);
        rig.apply(block);
        QCOMPARE(rig.ops(sent), QStringList());
    }

    // More folders than a thousand, one on a drive that is out: the folder
    // list is asked for once, holds them all, and the same block again asks
    // nothing more.
    void manyFoldersWithOneOffline() {
        Rig rig;
        rig.connectReady();
        constexpr int count = 1001;
        QJsonArray mounts;
        QJsonArray roots;
        for (int id = 1; id <= count; ++id) {
            const QString path = QStringLiteral("/samples/%1").arg(id);
            mounts.append(QJsonObject{{QStringLiteral("id"), id},
                                      {QStringLiteral("path"), path},
                                      {QStringLiteral("mounted"), id != count}});
            roots.append(QJsonObject{{QStringLiteral("id"), id},
                                     {QStringLiteral("path"), path},
                                     {QStringLiteral("n_files"), 1},
                                     {QStringLiteral("n_present"), id != count ? 1 : 0},
                                     {QStringLiteral("n_usable"), id != count ? 1 : 0}});
        }
        const QByteArray block =
            QJsonDocument(QJsonObject{{QStringLiteral("n_roots"), count},
                                      {QStringLiteral("n_files"), count},
                                      {QStringLiteral("n_usable"), count - 1},
                                      {QStringLiteral("roots"), mounts},
                                      {QStringLiteral("unmounted"),
                                       QJsonArray{QStringLiteral("/samples/1001")}}})
                .toJson(QJsonDocument::Compact);
        // Gives the model an empty folder list, then a block in which all the files are usable, so
        // that the next block is a real change from "all drives in" to "one out".
        rig.model->requests().applyRoots({});
        rig.apply(R"({"n_roots":1001,"n_files":1001,"n_usable":1001})");
        qsizetype sent = rig.requests.size();
        rig.apply(block);
        // Several things change in this block: the mounts, the offline drive and the usable count.
        // Together they still lead to a single request.
        QCOMPARE(rig.ops(sent), QStringList{"roots"});
        rig.answerLast(QStringLiteral("roots"),
                       QJsonDocument(QJsonObject{{QStringLiteral("roots"), roots}})
                           .toJson(QJsonDocument::Compact));
        QCOMPARE(rig.model->requests().roots().size(), count);
        QCOMPARE(rig.model->requests().roots().constLast().id, count);
        QCOMPARE(rig.model->requests().wire().nRoots, count);
        QCOMPARE(rig.model->requests().wire().mounts.size(), count);
        sent = rig.requests.size();
        // A list that did not match the block would be asked for again as blocks keep coming. Two
        // repeats a second apart show that the missing drive does not keep the list looking out of
        // date.
        for (int i = 0; i < 2; ++i) {
            rig.time->advance(1);
            rig.apply(block);
        }
        QCOMPARE(rig.ops(sent), QStringList());
    }

    void drivesGoingOfflineAndComingBack() {
        Rig rig;
        rig.model->requests().applyRoots({});
        rig.apply(R"({"n_roots":1})");
        qsizetype sent = rig.requests.size();
        // A drive that drops out changes what the folders can offer, so the list is fetched again.
        // The same block once more is no change, and the drive's return is one.
        rig.apply(R"({"n_roots":1,"unmounted":["Drive"]})");
        QCOMPARE(rig.ops(sent), QStringList{"roots"});
        sent = rig.requests.size();
        rig.apply(R"({"n_roots":1,"unmounted":["Drive"]})");
        QCOMPARE(rig.ops(sent), QStringList());
        rig.apply(R"({"n_roots":1})");
        QCOMPARE(rig.ops(sent), QStringList{"roots"});
        sent = rig.requests.size();
        // The "mounted" flags of single folders are watched as well as the list of drives. The two
        // blocks together lead to one request.
        rig.apply(R"({"n_roots":1,"roots":[{"id":1,"mounted":true}]})");
        rig.apply(R"({"n_roots":1,"roots":[{"id":1,"mounted":false}]})");
        QCOMPARE(rig.ops(sent), QStringList{"roots"});
    }

    void offlineCardComesBack() {
        Rig rig;
        // The folder's path lies on the drive "Drive", which is how the model connects it with the
        // unmounted entry below.
        rig.model->requests().applyRoots({engine::LibRoot{
            1, QStringLiteral("/Volumes/Drive/Loops"), {}, {}, 10, 10, 10, true, {}}});
        rig.apply(R"({"n_roots":1,"n_files":10,"n_usable":10,"unmounted":["Drive"]})");
        rig.model->firstRun().setOfflineDismissed(true);
        rig.apply(R"({"n_roots":1,"n_files":10,"n_usable":10,"unmounted":["Drive"]})");
        // The repeated block reports the same outage, so the card the user has dismissed stays
        // away.
        QVERIFY(rig.model->firstRun().offlineDismissed());
        // The engine still counts ten usable files, but all of them are in the one folder whose
        // drive is out, so none can be played.
        QCOMPARE(rig.model->requests().playableCount(), 0);
        rig.apply(R"({"n_roots":1,"n_files":10,"n_usable":10})");
        // The drive is back, and with it the dismissal ends. The next outage can show the card
        // again.
        QVERIFY(!rig.model->firstRun().offlineDismissed());
    }

    // The second block equals the first and gives no signal. With the overlay closed and no folder
    // list loaded, a block by itself also sends no request.
    void sameBlockNotifiesOnce() {
        Rig rig;
        QSignalSpy wire(&rig.model->requests(), &library::LibraryRequests::wireChanged);
        rig.apply(R"({"n_roots":2,"n_files":5})");
        rig.apply(R"({"n_roots":2,"n_files":5})");
        QCOMPARE(wire.count(), 1);
        QVERIFY(rig.requests.isEmpty());
    }

    // ---- The scorer --------------------------------------------------------------------------

    void stopAskedHoldsWhileTheJobRuns() {
        Rig rig;
        const QByteArray running = R"({"quality":{"available":true,"job":{"state":"running"}}})";
        rig.apply(running);
        rig.model->scorer().stopQuality();
        QCOMPARE(rig.ops(), QStringList{"stop_quality"});
        QVERIFY(rig.model->scorer().qualityStopAsked());
        rig.answerLast(QStringLiteral("stop_quality"), R"({"ok":false,"error":"not now"})");
        QCOMPARE(rig.model->panel().noteText(), QStringLiteral("not now"));
        rig.apply(running);
        QVERIFY(rig.model->scorer().qualityStopAsked());
        rig.apply(R"({"quality":{"available":true,"job":{"state":"stopped"}}})");
        QVERIFY(!rig.model->scorer().qualityStopAsked());
    }

    void autoScoreEcho() {
        Rig rig;
        rig.model->scorer().setAutoScore(false);
        // The switch goes out as a "prefs" request, not as a library op, so the name is checked
        // beside the body.
        QCOMPARE(rig.requests.at(0).name, QStringLiteral("prefs"));
        QCOMPARE(rig.op(0), jsonObject(R"({"auto_score":false})"));
        QCOMPARE(rig.model->scorer().autoScoreSent(), std::optional<bool>(false));
        // This block still has the old value, as it may have been made before the request arrived.
        // The sent value is held until a block repeats it; dropping it here would make the switch
        // jump back.
        rig.apply(R"({"quality":{"available":true,"auto":true}})");
        QCOMPARE(rig.model->scorer().autoScoreSent(), std::optional<bool>(false));
        rig.apply(R"({"quality":{"available":true,"auto":false}})");
        QCOMPARE(rig.model->scorer().autoScoreSent(), std::optional<bool>());
    }

    void autoScoreGivenUp_data() {
        QTest::addColumn<double>("after");
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<bool>("kept");
        const QByteArray stale = R"({"quality":{"available":true,"auto":true}})";
        // The limit itself still counts as waiting: at 4.0 s the sent value is kept, at 4.1 s a
        // contrary block ends it.
        QTest::newRow("4 s: still waiting") << 4.0 << stale << true;
        QTest::newRow("more than 4 s") << 4.1 << stale << false;
        // Without a scorer to confirm the value there is nothing to wait for, so it is dropped at
        // once, with no time passed.
        QTest::newRow("no scorer status") << 0.0 << QByteArray("{}") << false;
        QTest::newRow("scorer not available")
            << 0.0 << QByteArray(R"({"quality":{"available":false,"auto":true}})") << false;
    }
    void autoScoreGivenUp() {
        QFETCH(double, after);
        QFETCH(QByteArray, block);
        QFETCH(bool, kept);
        Rig rig;
        rig.model->scorer().setAutoScore(false);
        rig.time->advance(after);
        rig.apply(block);
        QCOMPARE(rig.model->scorer().autoScoreSent().has_value(), kept);
    }

    void autoScoreReply_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("note"); // empty: taken
        QTest::newRow("taken") << 200 << QByteArray(R"({"ok":true})") << "";
        QTest::newRow("body that is no JSON") << 200 << QByteArray("fine") << "";
        // With both texts in the body, "error" is used and "reason" ignored; the next row shows
        // "reason" alone being taken up.
        QTest::newRow("error text") << 500 << QByteArray(R"({"error":"busy","reason":"x"})")
                                    << "The sound engine did not take it: busy";
        QTest::newRow("reason text") << 200 << QByteArray(R"({"ok":false,"reason":"locked"})")
                                     << "The sound engine did not take it: locked";
        QTest::newRow("no answer")
            << 0 << QByteArray() << "The sound engine did not take it: no answer (0)";
        // Only 200 is accepted, so a 201 is refused even though its body says ok:true. With no
        // text to quote, the note gives the status.
        QTest::newRow("other status") << 201 << QByteArray(R"({"ok":true})")
                                      << "The sound engine did not take it: no answer (201)";
    }
    void autoScoreReply() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, note);
        Rig rig;
        rig.model->scorer().setAutoScore(true);
        rig.answer(0, status, body);
        QCOMPARE(rig.model->scorer().qualityNoteText(), note);
        // A refusal drops the sent value at once, without the four seconds of waiting. A taken
        // request keeps it until a block confirms it.
        QCOMPARE(rig.model->scorer().autoScoreSent().has_value(), note.isEmpty());
        // Using the switch again clears the note.
        rig.model->scorer().setAutoScore(false);
        QCOMPARE(rig.model->scorer().qualityNote(), std::optional<QString>());
    }

    void appSideScorerStatus() {
        Rig rig;
        rig.apply(R"({"quality":{"available":true,"scored":5}})");
        // From here the app-side status stands in for the engine's in the wire block. The engine's
        // own goes on being recorded in engineQuality, as the next block with scored 6 shows.
        rig.model->scorer().showMockQuality(2);
        QCOMPARE(rig.model->requests().wire().quality->pending, 1560);
        rig.apply(R"({"quality":{"available":true,"scored":6}})");
        QCOMPARE(rig.model->requests().wire().quality->pending, 1560);
        QCOMPARE(rig.model->scorer().engineQuality()->scored, 6);

        // With an app-side status set, start, stop and the switch change that status alone. The
        // stop also stamps the rig's current time as the finish.
        rig.model->scorer().scoreQuality();
        QCOMPARE(rig.model->requests().wire().quality->job->state, QStringLiteral("running"));
        rig.model->scorer().stopQuality();
        QVERIFY(rig.model->scorer().qualityStopAsked());
        QCOMPARE(rig.model->requests().wire().quality->job->state, QStringLiteral("stopped"));
        QCOMPARE(rig.model->requests().wire().quality->job->finishedAt,
                 std::optional<double>(rig.unixNow()));
        rig.model->scorer().setAutoScore(false);
        QVERIFY(!rig.model->requests().wire().quality->autoScore);
        QVERIFY(rig.requests.isEmpty()); // nothing about the scorer went to the engine
        // The next block ends the asked-for stop, because the job in the app-side status is
        // already stopped.
        rig.apply("{}");
        QVERIFY(!rig.model->scorer().qualityStopAsked());

        // A stop while the app-side status has no job still goes to the engine.
        rig.model->scorer().showMockQuality(4);
        engine::LibQuality idle = *rig.model->scorer().qualityMock();
        idle.job.reset();
        rig.model->scorer().setMockQuality(idle);
        rig.model->scorer().stopQuality();
        QCOMPARE(rig.ops(), QStringList{"stop_quality"});

        // 0 removes the app-side status, and the wire block shows the engine's again. The last one
        // received was an empty block, so no quality is left at all.
        rig.model->scorer().showMockQuality(0);
        QVERIFY(!rig.model->scorer().qualityMock());
        QVERIFY(!rig.model->requests().wire().quality); // the engine's last block had none
    }

    void scoreQualityAsksTheEngine() {
        Rig rig;
        rig.model->scorer().scoreQuality();
        QCOMPARE(rig.op(0), jsonObject(R"({"op":"score_quality"})"));
        rig.answer(0, 200, R"({"ok":false,"error":"unknown library op score_quality"})");
        // The engine's reason goes word for word into the panel's note, not into the scorer's own
        // note that the switch uses.
        QCOMPARE(rig.model->panel().noteText(), QStringLiteral("unknown library op score_quality"));
    }

    void qualityViewsFollowTheStatus() {
        Rig rig;
        QSignalSpy views(&rig.model->scorer(), &library::QualityScorer::qualityViewChanged);
        rig.model->scorer().showMockQuality(3);
        QCOMPARE(rig.model->scorer().qualityLineValue().value(QStringLiteral("label")).toString(),
                 QStringLiteral("SCORING QUALITY"));
        rig.model->scorer().stopQuality();
        // At least one signal for the new status and one for the stop. The check is a lower bound,
        // so further signals do not break it.
        QVERIFY(views.count() >= 2);
        QCOMPARE(rig.model->scorer().qualityPrefsValue().value(QStringLiteral("form")).toString(),
                 QStringLiteral("ready"));
    }

    // ---- Installed on the client -----------------------------------------------------------

    void installedOnTheClient() {
        Rig rig;
        QVERIFY(rig.client->hasApplier(engine::ApplierSlot::Library));
        QVERIFY(!rig.client->libraryReadiness().imitated);
        // Takes the way of a real snapshot: decoded as a whole and applied by the client, which
        // has to pass the library part to the model through the installed slot.
        const std::optional<engine::Snapshot> snapshot =
            engine::decodeSnapshot(R"({"library":{"n_roots":2,"n_usable":0,"first_run":false}})");
        QVERIFY(snapshot);
        rig.client->apply(*snapshot);
        QCOMPARE(rig.model->requests().wire().nRoots, 2);

        // Set after the snapshot was applied, so the client must read the readiness from the model
        // when asked and not keep a copy from the last block.
        rig.model->firstRun().setWelcome(WelcomeStage::Ready);
        engine::LibraryReadiness seen = rig.client->libraryReadiness();
        QVERIFY(seen.welcomeScanningOrReady);
        QVERIFY(!seen.hasOfflineFolders);
        // The block has n_usable 0. Further down, three usable files make this false even while a
        // drive is out.
        QVERIFY(seen.nothingPlayable);
        rig.apply(R"({"n_roots":1,"n_usable":3,"unmounted":["Drive"]})");
        seen = rig.client->libraryReadiness();
        QVERIFY(seen.hasOfflineFolders);
        QVERIFY(!seen.nothingPlayable);

        // Starting the client starts the library (no mock: nothing happens).
        const qsizetype sent = rig.requests.size();
        emit rig.link->started();
        QCOMPARE(rig.requests.size(), sent);
    }
};

VELMORIN_TEST(tst_library_model, LibraryModelTest, Core)
#include "tst_library_model.moc"
