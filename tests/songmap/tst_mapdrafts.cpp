// Loop drafts and take branches from the song map: the requests, the snap
// toast and its follow-up, and replies recognised by their stamp.

#include "LanesRig.h"
#include "TestClass.h"

using songmap::BranchFlash;
using songmap::LoopDraft;

// Drives loop and branch requests through a rig that is built anew in each test. A request is sent
// through drafts(), the wire shows the JSON that left and delivers a reply, and the rig's clock
// moves only when a test advances it, which runs the follow-ups. The tests then look at the draft
// or flash, and at the toasts. When two requests are open, an answer goes to the older one, and
// the stale reply tests depend on that.
class DraftsTest : public QObject {
    Q_OBJECT
private slots:
    void loopRequests_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("bars");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<qint64>("spanStart");
        QTest::addColumn<qint64>("spanBars");
        QTest::addColumn<bool>("bracket"); // the requested bracket is kept
        // The values are clamped before sending, the start to 0 to 4095 and the length to 1 to 16.
        // The span for the map is then made of whole bars, while the JSON keeps any fraction.
        QTest::newRow("clamped") << -3.0 << 20.0 << R"({"bars":16,"start":0})" << qint64(0)
                                 << qint64(16) << false;
        // The start is rounded down and the length to the nearest bar: 4.5 becomes 4 and 3.2
        // becomes 3. The bracket is kept only where the clamped request differs from the whole
        // span, so clamping alone, as in the row above, does not keep it.
        QTest::newRow("fractional")
            << 4.5 << 3.2 << R"({"bars":3.2,"start":4.5})" << qint64(4) << qint64(3) << true;
        QTest::newRow("short is one bar")
            << 2.0 << 0.4 << R"({"bars":1,"start":2})" << qint64(2) << qint64(1) << false;
        QTest::newRow("start beyond the longest song")
            << 1e300 << 4.0 << R"({"bars":4,"start":4095})" << qint64(4095) << qint64(4) << false;
        // Values that are not numbers fall to the lowest allowed ones, start 0 and 1 bar, so that
        // valid JSON is still sent.
        QTest::newRow("no numbers") << std::nan("") << std::nan("") << R"({"bars":1,"start":0})"
                                    << qint64(0) << qint64(1) << false;
        QTest::newRow("half rounds up")
            << 1.0 << 2.5 << R"({"bars":2.5,"start":1})" << qint64(1) << qint64(3) << true;
    }
    void loopRequests() {
        QFETCH(double, start);
        QFETCH(double, bars);
        QFETCH(QString, sent);
        rig::Lanes r;
        r.drafts().requestLoop(start, bars);
        QCOMPARE(r.wire->jsonOf(QStringLiteral("loop")), QStringList{sent});
        const std::optional<LoopDraft>& draft = r.drafts().loopDraft();
        QVERIFY(draft);
        // QTEST compares with the named column of the current row, so these three columns need no
        // QFETCH.
        QTEST(draft->span.start, "spanStart");
        QTEST(draft->span.bars, "spanBars");
        QTEST(draft->reqStart.has_value(), "bracket");
        QVERIFY(!draft->live && !draft->answered);
        // The client already holds the whole-bar length before any reply has come.
        QCOMPARE(r.client->loopRequest()->bars, std::optional<qint64>(draft->span.bars));
    }

    // A fractional request snapped by the engine: the bracket eases onto the
    // applied span, the toast explains, and the draft goes once the map shows it.
    void snappedLoop() {
        rig::Lanes r;
        r.drafts().requestLoop(4.5, 3.2);
        const double asked = r.time->now();
        // shownSpan packs a span into a point, with the start as x and the length as y. Before the
        // reply it is the span as asked, fractions included.
        QCOMPARE(r.drafts().loopDraft()->shownSpan(asked), QPointF(4.5, 3.2));
        r.time->advance(0.05);
        r.wire->answer(200, R"({"ok":true,"applied":{"start":4,"bars":3},"snapped":true})");
        const LoopDraft draft = *r.drafts().loopDraft();
        QVERIFY(draft.answered);
        QCOMPARE(draft.morphAt, std::optional(r.time->now()));
        // The easing starts at the reply, not at the request: at that moment the asked span still
        // shows, and 0.45 s later the applied one. Halfway, only "strictly between" is checked, so
        // the curve may change without breaking the test.
        QCOMPARE(draft.shownSpan(r.time->now()), QPointF(4.5, 3.2));
        QCOMPARE(draft.shownSpan(r.time->now() + 0.45), QPointF(4, 3));
        const QPointF midway = draft.shownSpan(r.time->now() + 0.225);
        QVERIFY(midway.x() < 4.5 && midway.x() > 4 && midway.y() < 3.2 && midway.y() > 3);
        // Start 4 with 3 bars covers bars 5 to 7. The detail also counts from one but keeps the
        // fraction, so 4.5 becomes bar 5.5.
        QCOMPARE(r.toastTitles(), QStringList{QStringLiteral("loop snapped to bars 5\u20137")});
        QCOMPARE(r.toastDetails(),
                 QStringList{"asked for 3.2 bars from bar 5.5; loops are whole bars"});
        QCOMPARE(r.client->loopRequest()->bars, std::optional<qint64>(3));

        // The map shows the loop at once, but the draft stays 0.7 s after the snap.
        r.apply(R"({"map":{"path":[],"loop":{"start":4,"bars":3}}})");
        // These steps land at 0.5 s and 0.8 s after the snap, one on each side of the hold time.
        r.time->advance(0.5);
        QVERIFY(r.drafts().loopDraft());
        r.time->advance(0.3);
        QVERIFY(!r.drafts().loopDraft());
    }

    void snapToastWords_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("bars");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::newRow("one bar") << 7.0 << 1.0
                                 << R"({"applied":{"start":6,"bars":1},"snapped":true})"
                                 << QStringLiteral("loop snapped to bars 7\u20137")
                                 << "asked for 1 bar from bar 8; loops are whole bars";
        // A reply may give an end in place of a length. Start 8 with end 8 still makes one bar,
        // titled 9–9.
        QTest::newRow("end instead of bars")
            << 8.0 << 2.0 << R"({"applied":{"start":8,"end":8},"snapped":true})"
            << QStringLiteral("loop snapped to bars 9\u20139")
            << "asked for 2 bars from bar 9; loops are whole bars";
        // The engine's numbers are limited like the user's: the start becomes 4095, shown as 4096,
        // and the negative length becomes 1 bar.
        QTest::newRow("engine numbers held inside the song")
            << 1.0 << 2.0 << R"({"applied":{"start":1e300,"bars":-1e300},"snapped":true})"
            << QStringLiteral("loop snapped to bars 4096\u20134096")
            << "asked for 2 bars from bar 2; loops are whole bars";
        // The length is held at 4096 bars, not at the 16 of a request: from bar 2 that runs to
        // 4097.
        QTest::newRow("huge end") << 1.0 << 2.0
                                  << R"({"applied":{"start":1,"end":1e300},"snapped":true})"
                                  << QStringLiteral("loop snapped to bars 2\u20134097")
                                  << "asked for 2 bars from bar 2; loops are whole bars";
    }
    void snapToastWords() {
        QFETCH(double, start);
        QFETCH(double, bars);
        QFETCH(QString, reply);
        rig::Lanes r;
        r.drafts().requestLoop(start, bars);
        r.wire->answer(200, reply);
        // value(0) gives an empty string when there is no toast, so a missing toast fails the
        // comparison instead of reading past the list.
        QTEST(r.toastTitles().value(0), "title");
        QTEST(r.toastDetails().value(0), "detail");
    }

    void unsnappedAndUnreadableReplies() {
        rig::Lanes r;
        r.drafts().requestLoop(2, 4);
        // Without the snapped flag the applied span is still taken over, here moving the start
        // from 2 to 3, but no toast is raised.
        r.wire->answer(200, R"({"applied":{"start":3,"bars":4}})");
        QCOMPARE(r.drafts().loopDraft()->span, (engine::LoopSpan{3, 4}));
        QVERIFY(r.toastTitles().isEmpty());

        r.time->advance(0.05);
        r.drafts().requestLoop(2, 4);
        // A failed reply with an unreadable body still counts as an answer, and the draft keeps
        // the span that was asked for.
        r.wire->answer(500, "oops");
        QVERIFY(r.drafts().loopDraft()->answered);
        QCOMPARE(r.drafts().loopDraft()->span, (engine::LoopSpan{2, 4}));
        // Without the map ever showing it, the draft goes after 20 checks (2 s).
        r.time->advance(1.9);
        QVERIFY(r.drafts().loopDraft());
        r.time->advance(0.15);
        QVERIFY(!r.drafts().loopDraft());
    }

    // A newer request replaces the draft; the old reply and follow-up then change nothing.
    void staleLoopReply() {
        rig::Lanes r;
        r.drafts().requestLoop(1.5, 2);
        r.time->advance(0.05);
        r.drafts().requestLoop(8, 4);
        const LoopDraft newer = *r.drafts().loopDraft();
        // This answers the first request. It carries the snapped flag, so if it were taken for the
        // newer one, the draft would change and a toast would appear.
        r.wire->answer(200, R"({"applied":{"start":1,"bars":2},"snapped":true})");
        QCOMPARE(*r.drafts().loopDraft(), newer);
        QVERIFY(r.toastTitles().isEmpty());
    }

    void branchResults_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<BranchFlash::Result>("result");
        QTest::newRow("ok") << 200 << R"({"ok":true})" << BranchFlash::Result::Ok;
        QTest::newRow("result ok") << 200 << R"({"result":"ok"})" << BranchFlash::Result::Ok;
        QTest::newRow("other result")
            << 200 << R"({"ok":false,"result":"gone"})" << BranchFlash::Result::NotFound;
        // The status outranks the body: 405 means unsupported even though the body says ok. With
        // status 400 it is the error text that tells an unknown action apart.
        QTest::newRow("405") << 405 << R"({"ok":true})" << BranchFlash::Result::Unsupported;
        QTest::newRow("404") << 404 << "" << BranchFlash::Result::Unsupported;
        QTest::newRow("unknown action") << 400 << R"({"ok":false,"error":"unknown action x"})"
                                        << BranchFlash::Result::Unsupported;
        // A reply that cannot be read, or none at all with status 0, ends as NotFound, so the
        // flash does not stay on Sent.
        QTest::newRow("unreadable") << 200 << "ok" << BranchFlash::Result::NotFound;
        QTest::newRow("no answer") << 0 << "" << BranchFlash::Result::NotFound;
    }
    void branchResults() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(BranchFlash::Result, result);
        rig::Lanes r;
        // Only the label and the step number 12 go over the wire. The indices 3 and 1 stay in the
        // flash, and the reply must leave them as they are.
        r.drafts().takeBranch(3, 12, QStringLiteral("you1"), 1);
        QCOMPARE(r.wire->jsonOf(QStringLiteral("take_branch")),
                 QStringList{R"({"label":"you1","step":12})"});
        QCOMPARE(r.drafts().branchFlash()->result, BranchFlash::Result::Sent);
        r.wire->answer(status, body);
        QCOMPARE(r.drafts().branchFlash()->result, result);
        QCOMPARE(r.drafts().branchFlash()->stepIndex, qint64(3));
        QCOMPARE(r.drafts().branchFlash()->labelIndex, qint64(1));
        r.time->advance(1.8);
        QVERIFY(!r.drafts().branchFlash());
    }

    // Two branches 1 s apart: the first's timer and reply leave the second alone.
    void staleBranch() {
        rig::Lanes r;
        r.drafts().takeBranch(1, 4, QStringLiteral("you"), 0);
        r.time->advance(1.0);
        r.drafts().takeBranch(2, 5, QStringLiteral("you1"), 0);
        const BranchFlash second = *r.drafts().branchFlash();
        r.wire->answer(200, R"({"ok":true})"); // the first request's reply
        QCOMPARE(*r.drafts().branchFlash(), second);
        r.time->advance(0.9); // the first's 1.8 s pass
        QCOMPARE(*r.drafts().branchFlash(), second);
        r.wire->answer(404, "");
        QCOMPARE(r.drafts().branchFlash()->result, BranchFlash::Result::Unsupported);
        // The clock now stands at 2.9 s, past the second flash's end at 1.0 + 1.8 = 2.8. The reply
        // came at 1.9 s, so this also shows that a reply does not start the time again.
        r.time->advance(1.0);
        QVERIFY(!r.drafts().branchFlash());
    }
};

VELMORIN_TEST(tst_mapdrafts, DraftsTest, Core)
#include "tst_mapdrafts.moc"
