/*
 * Checks functions that turn plain values into verdicts, bars and lengths, with no window, network
 * or engine running. Four of the tests are table-driven: Qt Test calls the slot ending in _data
 * first to fill the rows, then runs the slot of the same name once per row, which fetches the
 * cells, makes one call and compares. Section arithmetic has no table and works on one small plan
 * throughout. The tests share no state, so rows and slots can be added or reordered freely.
 */
#include "OptionalMetaTypes.h"
#include "TestClass.h"
#include "songmap/model/MapHints.h"
#include "songmap/model/ReviewReply.h"
#include "songmap/model/SectionNavigation.h"

#include <QTest>

using namespace songmap;
using Verdict = ReviewReplyVerdict::Kind;
using Retry = PressRetryVerdict::Kind;

// Qt Test carries table cells as QVariant, so both enums are declared as metatypes. The aliases
// Verdict and Retry name these same types, which is why columns typed by alias are covered too.
Q_DECLARE_METATYPE(ReviewReplyVerdict::Kind)
Q_DECLARE_METATYPE(PressRetryVerdict::Kind)

// The pure rules of listening back: the reply checker, the press retry rule,
// bars in replies, the song length an ⌥-click sets, section arithmetic.
class ReviewReplyTest : public QObject {
    Q_OBJECT

private slots:
    // The rows fix which evidence wins. Status 0 is no answer; 404 and 405 mean too old whatever
    // the body says; any other error status here refuses. At 200 only a Boolean false in "ok"
    // counts against the action, so a missing, mistyped or unreadable "ok" still passes.
    void replyChecker_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<Verdict>("kind");
        QTest::addColumn<QString>("detail");
        QTest::newRow("ok") << 200 << R"({"ok":true})" << Verdict::Done << "";
        QTest::newRow("no ok") << 200 << R"({"bar":3})" << Verdict::Done << "";
        QTest::newRow("ok not a Boolean") << 200 << R"({"ok":"no"})" << Verdict::Done << "";
        QTest::newRow("body not JSON") << 200 << "fine" << Verdict::Done << "";
        QTest::newRow("empty body") << 204 << "" << Verdict::Done << "";
        // The detail of a refusal is the reply's own error if that is text, otherwise "HTTP " and
        // the status: an error of 7 at status 200 gives "HTTP 200".
        QTest::newRow("refused with error") << 200 << R"({"ok":false,"error":"not listening back"})"
                                            << Verdict::Refused << "not listening back";
        QTest::newRow("refused without error")
            << 200 << R"({"ok":false})" << Verdict::Refused << "HTTP 200";
        QTest::newRow("error not text")
            << 200 << R"({"ok":false,"error":7})" << Verdict::Refused << "HTTP 200";
        QTest::newRow("500 empty") << 500 << "" << Verdict::Refused << "HTTP 500";
        QTest::newRow("500 not JSON")
            << 500 << "simulated failure" << Verdict::Refused << "HTTP 500";
        QTest::newRow("500 with error")
            << 500 << R"({"error":"engine busy"})" << Verdict::Refused << "engine busy";
        QTest::newRow("400 even with ok")
            << 400 << R"({"ok":true})" << Verdict::Refused << "HTTP 400";
        QTest::newRow("404") << 404 << R"({"ok":false,"error":"unknown action review"})"
                             << Verdict::TooOld << "";
        QTest::newRow("405 says ok") << 405 << R"({"ok":true})" << Verdict::TooOld << "";
        // The wording alone marks an old engine here: the same body shape with another error at
        // 200 is a plain refusal.
        QTest::newRow("unknown action at 200")
            << 200 << R"({"ok":false,"error":"unknown action review"})" << Verdict::TooOld << "";
        // No HTTP answer at all is a failure, never a success.
        QTest::newRow("no answer")
            << 0 << "" << Verdict::NoAnswer << "The sound engine did not answer.";
    }
    void replyChecker() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(Verdict, kind);
        QFETCH(QString, detail);
        const ReviewReplyVerdict verdict = checkReviewReply(status, body);
        QCOMPARE(verdict.kind, kind);
        QCOMPARE(verdict.detail, detail);
        // failed() must hold for TooOld and NoAnswer as well as Refused, so a caller testing only
        // failed() misses none of them.
        QCOMPARE(verdict.failed(), kind != Verdict::Done);
    }

    // Only a reply with "ok" false can lead to a retry, and then only with a "needs" entry or an
    // error saying the engine is busy in a passing state. Other refusals are shown at once if they
    // have text.
    void pressRetryRule_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("attempt");
        QTest::addColumn<Retry>("kind");
        QTest::addColumn<QString>("detail");
        QTest::newRow("taken") << 200 << R"({"ok":true})" << 0 << Retry::Done << "";
        QTest::newRow("not JSON") << 500 << "boom" << 0 << Retry::Done << "";
        // An error without "ok" false is not a refusal, so nothing is retried or shown.
        QTest::newRow("no ok") << 200 << R"({"error":"seek"})" << 0 << Retry::Done << "";
        QTest::newRow("still seeking")
            << 200 << R"({"ok":false,"error":"still seeking"})" << 0 << Retry::Retry << "";
        QTest::newRow("landing") << 200 << R"({"ok":false,"error":"branch landing"})" << 3
                                 << Retry::Retry << "";
        QTest::newRow("review") << 200 << R"({"ok":false,"error":"in review"})" << 3 << Retry::Retry
                                << "";
        // The presence of "needs" is what counts, not its type: the number 5 retries just as the
        // text "branch" does below.
        QTest::newRow("needs any value")
            << 200 << R"({"ok":false,"needs":5})" << 0 << Retry::Retry << "";
        QTest::newRow("words are case-sensitive")
            << 200 << R"({"ok":false,"error":"Seek failed"})" << 0 << Retry::Toast << "Seek failed";
        QTest::newRow("other refusal") << 200 << R"({"ok":false,"error":"key 3 has no option"})"
                                       << 0 << Retry::Toast << "key 3 has no option";
        // Attempts count from 0, so 15 is the last that may retry and 16 the first that gives up.
        // Moving this limit means changing the two rows after it as well.
        QTest::newRow("last retry")
            << 200 << R"({"ok":false,"needs":"branch"})" << 15 << Retry::Retry << "";
        QTest::newRow("after the last retry, with text")
            << 200 << R"({"ok":false,"needs":"x","error":"still landing"})" << 16 << Retry::Toast
            << "still landing";
        // With the retries used up and no error text there is nothing to tell the user, so the
        // press ends quietly as Done instead of as an empty toast.
        QTest::newRow("after the last retry, no text")
            << 200 << R"({"ok":false,"needs":"branch"})" << 16 << Retry::Done << "";
        QTest::newRow("refused without text") << 200 << R"({"ok":false})" << 0 << Retry::Done << "";
        QTest::newRow("no answer")
            << 0 << "" << 0 << Retry::Toast << "The sound engine did not answer.";
    }
    void pressRetryRule() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(int, attempt);
        QFETCH(Retry, kind);
        QFETCH(QString, detail);
        const PressRetryVerdict verdict = pressAfterBranchVerdict(status, body, attempt);
        QCOMPARE(verdict.kind, kind);
        // The detail is compared for retries too: "still seeking" must come back with an empty
        // detail, so no message is carried while the press is still being tried.
        QCOMPARE(verdict.detail, detail);
    }

    void barsInRepliesAreLenientAndClamped_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<std::optional<qint64>>("bar");
        QTest::newRow("whole") << R"({"return_bar":12})" << std::optional<qint64>(12);
        QTest::newRow("real rounds") << R"({"return_bar":12.6})" << std::optional<qint64>(13);
        // 12.5 tells the rounding rules apart: half away from zero gives 13, while half to even
        // would give 12.
        QTest::newRow("half away from zero")
            << R"({"return_bar":12.5})" << std::optional<qint64>(13);
        QTest::newRow("negative") << R"({"return_bar":-3})" << std::optional<qint64>(0);
        QTest::newRow("past the song") << R"({"return_bar":99})" << std::optional<qint64>(64);
        // The size check comes before the clamp. 99 is pulled back to 64, but 2e9 is dropped as no
        // bar at all instead of becoming 64.
        QTest::newRow("beyond 1e9") << R"({"return_bar":2e9})" << std::optional<qint64>();
        QTest::newRow("text") << R"({"return_bar":"12"})" << std::optional<qint64>();
        QTest::newRow("null") << R"({"return_bar":null})" << std::optional<qint64>();
        QTest::newRow("missing") << R"({"ok":true})" << std::optional<qint64>();
    }
    void barsInRepliesAreLenientAndClamped() {
        QFETCH(QString, body);
        QFETCH(std::optional<qint64>, bar);
        const auto reply = replyObject(body);
        // Guards the dereference below; each body in the table is a JSON object, so a failure here
        // points at the parsing and not at the bar.
        QVERIFY(reply);
        QCOMPARE(replyBar(*reply, QStringLiteral("return_bar"), 64), bar);
    }

    void lengthFromTheMap_data() {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("bar");
        QTest::addColumn<QList<int>>("sections"); // start, bars pairs
        QTest::addColumn<qint64>("songBars");
        QTest::addColumn<std::optional<qint64>>("length");
        // Read in pairs, this is four sections of 16 bars starting at 0, 16, 32 and 48, so the
        // boundaries fall at 16, 32, 48 and 64.
        const QList<int> quarters{0, 16, 16, 16, 32, 16, 48, 16};
        QTest::newRow("nearest boundary kept past the limit")
            << qint64(20) << qint64(47) << quarters << qint64(64) << std::optional<qint64>(48);
        // Without sections the result is still held in range: bar 300 comes down to 256 here, and
        // bar 5 goes up to 16 in the next row.
        QTest::newRow("no candidate, far")
            << qint64(20) << qint64(300) << QList<int>{} << qint64(8) << std::optional<qint64>(256);
        QTest::newRow("no candidate, near")
            << qint64(4) << qint64(5) << QList<int>{} << qint64(8) << std::optional<qint64>(16);
        // The tie appears when counting from the end of the clicked bar: bar 23 ends at 24, which
        // is 8 from both 16 and 32. From its start the distances would be 7 and 9.
        QTest::newRow("equal distance takes the shorter")
            << qint64(4) << qint64(23) << QList<int>{0, 16, 16, 16} << qint64(32)
            << std::optional<qint64>(16);
        // Every length within reach would cut into the composed bars.
        QTest::newRow("never cuts into the composed bars")
            << qint64(300) << qint64(301) << QList<int>{} << qint64(320) << std::optional<qint64>();
        QTest::newRow("cut by the fallback")
            << qint64(255) << qint64(256) << quarters << qint64(64) << std::optional<qint64>();
    }
    void lengthFromTheMap() {
        QFETCH(qint64, limit);
        QFETCH(qint64, bar);
        QFETCH(QList<int>, sections);
        QFETCH(qint64, songBars);
        QFETCH(std::optional<qint64>, length);
        QList<engine::PlanSection> plan;
        // Steps pair by pair; the i + 1 test keeps an odd last number from being read past the
        // end, and an empty list gives an empty plan.
        for (qsizetype i = 0; i + 1 < sections.size(); i += 2) {
            plan.append({QStringLiteral("s"), sections[i], sections[i + 1]});
        }
        // The argument order differs from the column order: song length, then limit, then bar. All
        // three are qint64, so a swap would compile without a word.
        QCOMPARE(lengthFromMap(plan, songBars, limit, bar), length);
    }

    void sectionArithmetic() {
        const QList<engine::PlanSection> plan{{QStringLiteral("INTRO"), 0, 8},
                                              {QStringLiteral("VERSE"), 8, 16},
                                              {QStringLiteral("CHORUS"), 24, 8},
                                              {QStringLiteral("LATE"), 40, 8}};
        const QList<qint64> starts = sectionStarts(plan, 32);
        QCOMPARE(starts, (QList<qint64>{0, 8, 24})); // 40 is past the song
        // Two sections with the same start give one entry, and a start at 0 survives even a song
        // length of 0.
        QCOMPARE(sectionStarts({{QStringLiteral("A"), 0, 4}, {QStringLiteral("B"), 0, 4}}, 0),
                 QList<qint64>{0});
        QCOMPARE(sectionNameAt(plan, 25), QStringLiteral("CHORUS"));
        // Bar 2 lies before the first section, which starts at 4, so there is no section name to
        // give.
        QCOMPARE(sectionNameAt({{QStringLiteral("A"), 4, 4}}, 2), QStringLiteral("the top"));
        // Going back depends on how far into the section the position is: 1.3 bars past 24 returns
        // to 24, but 0.6 past it goes on to 8, so repeated steps back do not stick at one start.
        QCOMPARE(previousStartBefore(starts, 25.3), 24);
        QCOMPARE(previousStartBefore(starts, 24.6), 8);
        QCOMPARE(previousStartBefore(starts, 8.5), 0);
        QCOMPARE(firstStartAfter(starts, 7.9), std::optional<qint64>(8));
        // Within 0.05 of a start counts as being there already.
        QCOMPARE(firstStartAfter(starts, 7.97), std::optional<qint64>(24));
        // 24 is the last start in the list, so there is nothing to jump to and the result is
        // empty, not the last start again.
        QCOMPARE(firstStartAfter(starts, 25.3), std::optional<qint64>());
    }
};

// The class has Q_OBJECT inside a .cpp file, so the .moc include after this line must stay;
// without it the class's meta-object code is not built in.
VELMORIN_TEST(tst_reviewreply, ReviewReplyTest, Core)
#include "tst_reviewreply.moc"
