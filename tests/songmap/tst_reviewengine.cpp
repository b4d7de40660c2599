/*
 * Runs the listening-back and ATMOS models against a real engine process and checks what they show
 * the user as well as what they send. Each test starts an engine on a free port, installs the
 * models on a client, and only then starts the link and waits for it to be live. From there an
 * action on a model or a key press goes out, and the test polls the client's map, the model state
 * and the toasts until the engine's answer shows. The engine's request log, set up by the shared
 * start helper, gives the other side: which requests arrived, and in what order.
 */
#include "LinkRig.h"
#include "TestClass.h"
#include "play/model/Atmos.h"
#include "play/model/AtmosInstall.h"
#include "songmap/model/Review.h"
#include "songmap/model/ReviewInstall.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// An upper limit, not a delay: the waits end as soon as their condition holds. Waits without it
// use Qt Test's own default timeout.
constexpr int kWaitMs = 15000;

// Joins title and detail into one string, so a single comparison covers both halves of a toast.
QStringList toastTitles(const engine::EngineClient& client) {
    QStringList out;
    for (const engine::Toast& t : client.toasts()->visible()) {
        out << t.title + QStringLiteral(" / ") + t.detail;
    }
    return out;
}

// An empty path gives -1, which sorts before bar 0, so comparisons with a real bar still work
// before any step exists.
qint64 lastStepBar(const engine::EngineClient& client) {
    const auto& path = client.map().path;
    return path.isEmpty() ? -1 : path.last().bar;
}

} // namespace

// Listening back and ATMOS against the simulated engine.
class ReviewEngineTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    rig::Engines engines_;
    QString log_;
    int port_ = 0;

    // Sets port_ and log_ for the running test, so it must come before a client is built from
    // port_. It returns once the port accepts connections.
    void startEngine(const QStringList& flags) {
        port_ = rig::freePort();
        log_ = scratch_.filePath(QStringLiteral("requests-%1.log").arg(port_));
        // A port can come round again in a later case: a fresh request log.
        QFile::remove(log_);
        engines_.start(port_, QStringList{QStringLiteral("--request-log"), log_} + flags);
        QTRY_VERIFY(rig::listening(port_));
    }

private slots:
    void init() { rig::clearSupportFolder(); }
    void cleanup() { engines_.stopAll(); }

    void listenReturnAndBranch() {
        startEngine({QStringLiteral("--bpm"), QStringLiteral("300"),
                     QStringLiteral("--interval-ms"), QStringLiteral("40"),
                     QStringLiteral("--seed"), QStringLiteral("5")});
        rig::Client c(port_);
        songmap::Review* review = songmap::installReview(c.client, c.link, false);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), kWaitMs);
        QTRY_VERIFY(c.client.engineHasReview());

        // Compose a step on each of a few bars.
        for (int i = 0; i < 4; ++i) {
            // Taken before the press, so the wait below proves that this press added a step before
            // the next one is sent.
            const qsizetype before = c.client.map().path.size();
            c.link.press(i);
            QTRY_COMPARE_WITH_TIMEOUT(c.client.map().path.size(), before + 1, kWaitMs);
        }
        // Lets the music run clear of the last step, which the frontier check below relies on.
        // With the last step at bar 6, this waits for bar 8.
        QTRY_VERIFY_WITH_TIMEOUT(c.client.map().bar > lastStepBar(c.client) + 1, kWaitMs);
        QVERIFY2(c.client.map().path.first().bar >= 1, "steps after bar 0");

        // Listen from bar 3: the engine's review state arrives.
        QSignalSpy returning(review, &songmap::Review::reviewReturningChanged);
        review->listenFromBar(3);
        QTRY_VERIFY_WITH_TIMEOUT(review->review().active, kWaitMs);
        QVERIFY(review->review().bar >= 3);
        // Kept from the active review, because it is needed after the review has ended to tell
        // that playback is back at the end.
        const qint64 frontier = review->review().frontier;
        QVERIFY(frontier > lastStepBar(c.client));
        QVERIFY(c.client.map().reviewing);

        // Return goes back to the end.
        review->exitReview();
        // Checked without waiting: the returning state must be set inside exitReview() itself,
        // before the engine has answered.
        QVERIFY(review->reviewReturning());
        QTRY_VERIFY_WITH_TIMEOUT(!review->review().active && !review->reviewReturning(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(c.client.map().bar >= frontier, kWaitMs);
        QVERIFY(returning.size() >= 2); // started, then ended
        QCOMPARE(rig::actionLines(log_, QStringLiteral("review")).last(),
                 QStringLiteral(R"({"value":"exit"})"));

        // Branch from an earlier bar on the map: the later steps are dropped.
        const qint64 branchBar = c.client.map().path.first().bar;
        review->listenFromBar(branchBar);
        QTRY_VERIFY_WITH_TIMEOUT(review->review().active, kWaitMs);
        // Asking only sets up the pending confirmation, which can be read for its discard count;
        // the branch happens on confirmPendingMapBranch(). The step on branchBar itself stays, so
        // of four steps three go and one is left.
        review->branchCard()->askMapBranch(branchBar, std::nullopt);
        QVERIFY(review->branchCard()->mapConfirm()->discards >= 3);
        review->branchCard()->confirmPendingMapBranch();
        QTRY_VERIFY_WITH_TIMEOUT(!review->review().active, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(lastStepBar(c.client) <= branchBar, kWaitMs);
        QCOMPARE(c.client.map().path.size(), 1);

        // Branch with a key while listening: the press follows the branch,
        // retried while the engine lands it, and composes from there.
        QTRY_VERIFY_WITH_TIMEOUT(c.client.map().bar >= branchBar + 3, kWaitMs);
        // One bar past the surviving step, so the branch keeps it and the new step lands later.
        // With branchBar 2, the wait above is for bar 5, listening starts at 3, and the path grows
        // from 1 to 2.
        review->listenFromBar(branchBar + 1);
        QTRY_VERIFY_WITH_TIMEOUT(review->review().active, kWaitMs);
        // While listening, the first press only arms a confirmation for that key; pressing the
        // same key again carries out the branch.
        c.link.press(2);
        QCOMPARE(review->reviewConfirm(), std::optional<int>(2));
        c.link.press(2);
        QTRY_VERIFY_WITH_TIMEOUT(!review->review().active, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(c.client.map().path.size(), 2, kWaitMs);
        QVERIFY(lastStepBar(c.client) > branchBar);
        const QStringList reviews = rig::actionLines(log_, QStringLiteral("review"));
        QCOMPARE(reviews.last(), QStringLiteral(R"({"value":"branch"})"));
        // Four presses composed the opening steps and at least one followed the branch. Retries
        // can add more, so the count is a minimum.
        QVERIFY(rig::actionLines(log_, QStringLiteral("press")).size() >= 5);
        QVERIFY(toastTitles(c.client).isEmpty());
    }

    void atmosNextThenOff() {
        startEngine({QStringLiteral("--bpm"), QStringLiteral("240"),
                     QStringLiteral("--interval-ms"), QStringLiteral("40")});
        rig::Client c(port_);
        songmap::Review* review = songmap::installReview(c.client, c.link, false);
        play::Atmos* atmos = play::installAtmos(c.client, c.link, *review);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), kWaitMs);
        QTRY_VERIFY(atmos->atmosSupported());
        QVERIFY(!atmos->atmos());

        atmos->atmosNext(); // nothing plays: on
        QTRY_VERIFY_WITH_TIMEOUT(atmos->atmos().has_value(), kWaitMs);
        const QString first = atmos->atmos()->name;
        QTRY_COMPARE_WITH_TIMEOUT(toastTitles(c.client).size(), 1, kWaitMs);
        QVERIFY2(toastTitles(c.client).first().startsWith(QStringLiteral("ATMOS · ") + first +
                                                          QStringLiteral(" / ")),
                 qPrintable(toastTitles(c.client).join(u'|')));
        // Clears the toasts, or the next wait for exactly one would be met at once by this old
        // one.
        c.client.dismissToast(std::nullopt);

        atmos->atmosNext(); // one plays: next
        QTRY_VERIFY_WITH_TIMEOUT(atmos->atmos()->nextName.has_value(), kWaitMs);
        const QString second = *atmos->atmos()->nextName;
        QTRY_COMPARE_WITH_TIMEOUT(toastTitles(c.client).size(), 1, kWaitMs);
        const QString nextToast = toastTitles(c.client).first();
        QVERIFY2(
            nextToast.startsWith(QStringLiteral("ATMOS next · ") + second + QStringLiteral(" / ")),
            qPrintable(nextToast));
        QVERIFY2(nextToast.contains(QStringLiteral(" · lands on bar ")), qPrintable(nextToast));
        c.client.dismissToast(std::nullopt);

        // Switching off is a fade, so the toast is awaited first and the state empties later.
        atmos->atmosOff();
        QTRY_COMPARE_WITH_TIMEOUT(toastTitles(c.client).size(), 1, kWaitMs);
        QVERIFY2(toastTitles(c.client).first().startsWith(
                     QStringLiteral("ATMOS off / fades out over 2 bars from bar ")),
                 qPrintable(toastTitles(c.client).first()));
        QTRY_VERIFY_WITH_TIMEOUT(!atmos->atmos().has_value(), kWaitMs);
        // Compares the whole log, so a repeated or extra request fails too. The same atmosNext()
        // call must have sent "on" the first time and "next" the second.
        QCOMPARE(rig::actionLines(log_, QStringLiteral("atmos")),
                 (QStringList{R"({"value":{"op":"on"}})", R"({"value":{"op":"next"}})",
                              R"({"value":{"op":"off"}})"}));
    }

    void anOlderEngineSaysSo() {
        startEngine({QStringLiteral("--no-review-atmos")});
        rig::Client c(port_);
        songmap::Review* review = songmap::installReview(c.client, c.link, false);
        play::Atmos* atmos = play::installAtmos(c.client, c.link, *review);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), kWaitMs);
        // The checks below expect "not supported", which could also be true merely because nothing
        // has arrived yet.
        QTRY_VERIFY(c.client.sawFirstSnapshot());
        QVERIFY(!c.client.engineHasReview());
        QVERIFY(!atmos->atmosSupported());

        review->listenFromBar(0);
        // Compared without waiting, so the refusal has to appear within the listenFromBar() call.
        QCOMPARE(toastTitles(c.client),
                 QStringList{QStringLiteral("Listening back needs a newer sound engine / "
                                            "Alt-click to branch there instead (that erases what "
                                            "follows).")});
        atmos->atmosNext();
        // The listening-back toast was not dismissed, so the count goes from 1 to 2 and the new
        // one is last.
        QTRY_COMPARE_WITH_TIMEOUT(toastTitles(c.client).size(), 2, kWaitMs);
        QCOMPARE(toastTitles(c.client).last(),
                 QStringLiteral("ATMOS needs a newer sound engine / This needs a newer sound "
                                "engine. Please reinstall Velmorin."));
        QVERIFY(!atmos->atmosSent());
        // The engine answers the listening-back request itself with 404.
        int status = -1;
        // Goes through the client directly, since the model has just answered with a toast of its
        // own. The -1 start value cannot be mistaken for an HTTP status, and the wait below runs
        // the event loop that delivers the reply.
        c.client.actWithReply(QStringLiteral("review"), QJsonObject{{QStringLiteral("bar"), 0}},
                              [&](int s, const QString&) { status = s; });
        QTRY_COMPARE(status, 404);
    }
};

VELMORIN_TEST(tst_reviewengine, ReviewEngineTest, Core)
#include "tst_reviewengine.moc"
