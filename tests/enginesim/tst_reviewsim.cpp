/*
 * Drives a simulated song through its named actions and checks both the replies and the snapshots
 * taken afterwards, covering listening back over composed bars, branching from them and the ATMOS
 * textures. The tests move the song forward by hand, counting musical time in bars that are turned
 * into seconds at the song's current tempo. Tests that need a composed song start from one shared
 * layout, and their expected bars and counts follow from it. Order matters, since several actions
 * are answered at once but land only after more time has been played.
 */
#include "Song.h"
#include "TestClass.h"

#include <QJsonArray>
#include <QTest>
#include <memory>

using enginesim::ActionReply;
using enginesim::Song;

namespace {

// When the song gives no reply at all, the body becomes an object holding only "missing", so a
// test fails on a plain comparison instead of reading an empty optional. The status is lost here;
// status() is for tests that need it.
QJsonObject act(Song& song, const QString& name, const QJsonValue& value) {
    const std::optional<ActionReply> reply = song.act(name, value);
    return reply ? reply->body : QJsonObject{{QStringLiteral("missing"), true}};
}

// Sends the action for real, as act() does, so asking for the status can also change the song. 0
// stands for no reply and cannot match the 404 and 405 the tests expect.
int status(Song& song, const QString& name, const QJsonValue& value) {
    const std::optional<ActionReply> reply = song.act(name, value);
    return reply ? reply->status : 0;
}

// Takes a new snapshot on each call, so the result is the state at that moment and has to be read
// again after an action or an advance. A field missing from it reads as Undefined, not null, so
// the isNull() checks on "returning_bar" also prove that the field is there.
QJsonObject review(const Song& song) {
    return song.snapshot().value(QStringLiteral("review")).toObject();
}

// Left as a QJsonValue because null has a meaning here: the key is present and nothing is playing.
// If the key were absent, the value would be Undefined, for which isNull() is false.
QJsonValue atmos(const Song& song) {
    return song.snapshot().value(QStringLiteral("atmos"));
}

// The bars come in path order, so comparing the list checks the order of the steps as well as
// their places.
QList<int> stepBars(const Song& song) {
    QList<int> bars;
    const QJsonArray path = song.snapshot()
                                .value(QStringLiteral("map"))
                                .toObject()
                                .value(QStringLiteral("path"))
                                .toArray();
    for (const QJsonValue& step : path) {
        bars << step.toObject().value(QStringLiteral("bar")).toInt();
    }
    return bars;
}

// Seconds for a number of bars at the song's tempo.
double bars(const Song& song, double count) {
    // The tempo is read anew on each call, so play() follows a tempo that changes between two
    // bars. With four beats to a bar, one bar at 120 bpm is 1 * 4 * 60 / 120 = 2 seconds.
    const double bpm = song.snapshot().value(QStringLiteral("bpm")).toDouble();
    return count * 4 * 60 / bpm;
}

// Plays on for a number of bars, a bar at a time (one step moves at most 10 s).
void play(Song& song, double count) {
    // The final advance takes what is left over: 2.5 is played as 1, 1 and 0.5, while exactly 1
    // skips the loop and is played whole below it.
    for (; count > 1; count -= 1) {
        song.advance(bars(song, 1));
    }
    song.advance(bars(song, count));
}

// A song with a step committed on each of the bars 2, 4, 6 and 8.
std::unique_ptr<Song> composed() {
    // Traced from bar 0: key 0 is pressed at 1.5, and 0.6 more crosses the line of bar 2, where
    // its step is committed. Each round adds 2.1 bars, so the lines of bars 4, 6 and 8 are crossed
    // on the way to 4.2, 6.3 and 8.4. The last 1.2 leaves the song near 9.6, inside bar 9.
    // Changing these fractions moves the steps that the tests below count on.
    auto made = std::make_unique<Song>(7);
    Song& song = *made;
    for (int i = 0; i < 4; ++i) {
        play(song, 1.5);
        act(song, QStringLiteral("press"), i);
        play(song, 0.6);
    }
    play(song, 1.2);
    return made;
}

} // namespace

// Listening back, branching and ATMOS in the simulated song.
class ReviewSimTest : public QObject {
    Q_OBJECT

private slots:
    void listensBackAndReturns() {
        // The pointer is kept in a local because the reference is valid only while it lives;
        // dereferencing composed() directly would destroy the song at the end of the statement.
        const std::unique_ptr<Song> composedSong = composed();
        Song& song = *composedSong;
        // The parentheses around the list are needed: the preprocessor would otherwise split the
        // macro's arguments at the commas inside the braces.
        QCOMPARE(stepBars(song), (QList<int>{2, 4, 6, 8}));
        const int frontier = song.bar();
        // Comparing with QJsonValue(false) is stricter than toBool(), which would also give false
        // for a missing field.
        QCOMPARE(review(song).value(QStringLiteral("active")), QJsonValue(false));
        QCOMPARE(review(song).value(QStringLiteral("frontier")).toInt(), frontier);
        QVERIFY(review(song).value(QStringLiteral("returning_bar")).isNull());

        // Bar 3 lies between the steps on 2 and 4, so three steps (4, 6 and 8) come after it. The
        // song is on that bar at once, with no advance in between.
        const QJsonObject listen =
            act(song, QStringLiteral("review"), QJsonObject{{QStringLiteral("bar"), 3}});
        QCOMPARE(listen.value(QStringLiteral("bar")).toInt(), 3);
        QCOMPARE(song.bar(), 3);
        QCOMPARE(review(song).value(QStringLiteral("active")), QJsonValue(true));
        QCOMPARE(review(song).value(QStringLiteral("steps_after")).toInt(), 3);
        // A key press now asks for a branch.
        const QJsonObject press = act(song, QStringLiteral("press"), 1);
        QCOMPARE(press.value(QStringLiteral("needs")).toString(), QStringLiteral("branch"));

        // Listening plays the composed bars and holds at the frontier;
        // composition waits.
        play(song, 2.5);
        // From the start of bar 3, 2.5 bars lead to 5.5, which is inside bar 5.
        QCOMPARE(song.bar(), 5);
        // 30 bars are far more than remain up to the frontier, so ending on it shows that the song
        // was held there. The unchanged count of 4 shows that nothing was committed meanwhile.
        play(song, 30);
        QCOMPARE(song.bar(), frontier);
        QCOMPARE(review(song).value(QStringLiteral("at_frontier")), QJsonValue(true));
        QCOMPARE(song.steps(), 4);

        // Exit is asked in the middle of a bar, at 1.3. "active" drops at once, but
        // "returning_bar" stays set until the line of bar 2 is crossed at 1.3 + 0.8 = 2.1. The
        // song then continues on the frontier bar, not on bar 2.
        act(song, QStringLiteral("review"), QJsonObject{{QStringLiteral("bar"), 1}});
        play(song, 0.3);
        const QJsonObject exit = act(song, QStringLiteral("review"), QStringLiteral("exit"));
        QCOMPARE(exit.value(QStringLiteral("return_bar")).toInt(), frontier);
        QCOMPARE(review(song).value(QStringLiteral("active")), QJsonValue(false));
        QCOMPARE(review(song).value(QStringLiteral("returning_bar")).toInt(), frontier);
        play(song, 0.8); // lands on the next bar line
        QVERIFY(review(song).value(QStringLiteral("returning_bar")).isNull());
        QCOMPARE(song.bar(), frontier);
        QCOMPARE(song.transport(), QStringLiteral("playing"));
        // The return has landed, so there is no review left to exit and the action is refused.
        QCOMPARE(
            act(song, QStringLiteral("review"), QStringLiteral("exit")).value(QStringLiteral("ok")),
            QJsonValue(false));
    }

    void branchDropsWhatFollowed() {
        const std::unique_ptr<Song> composedSong = composed();
        Song& song = *composedSong;
        // Branching at bar 5 keeps the steps on 2 and 4 and drops those on 6 and 8, hence a count
        // of 2. The path is already shortened when the action is answered, before the branch has
        // landed.
        act(song, QStringLiteral("review"), QJsonObject{{QStringLiteral("bar"), 5}});
        const QJsonObject branch = act(song, QStringLiteral("review"), QStringLiteral("branch"));
        QCOMPARE(branch.value(QStringLiteral("bar")).toInt(), 5);
        QCOMPARE(branch.value(QStringLiteral("dropped")).toInt(), 2);
        QCOMPARE(stepBars(song), (QList<int>{2, 4}));
        // The branch lands before a key is taken.
        QCOMPARE(act(song, QStringLiteral("press"), 2).value(QStringLiteral("error")).toString(),
                 QStringLiteral("the branch is still landing"));
        // This is in seconds, not bars, and has to outlast the landing, or the next press would be
        // refused too.
        song.advance(0.35);
        QCOMPARE(act(song, QStringLiteral("press"), 2).value(QStringLiteral("ok")),
                 QJsonValue(true));
        // The accepted key becomes a step at a coming bar line, so a bar has to pass before it
        // shows in the path, and its bar lies past the branch point.
        play(song, 1);
        QCOMPARE(stepBars(song).size(), 3);
        QVERIFY(stepBars(song).last() > 5);
    }

    void seekBranchesFromABarOrAStep() {
        const std::unique_ptr<Song> composedSong = composed();
        Song& song = *composedSong;
        // "step" counts from 0, so step 1 is the one on bar 4. It is kept, the two after it are
        // dropped, and the song stands on its bar at once.
        act(song, QStringLiteral("seek"), QJsonObject{{QStringLiteral("step"), 1}});
        QCOMPARE(stepBars(song), (QList<int>{2, 4}));
        QCOMPARE(song.bar(), 4);
        // Seeking by bar can cut between steps: the one on 2 stays and the one on 4 goes.
        act(song, QStringLiteral("seek"), QJsonObject{{QStringLiteral("bar"), 3}});
        QCOMPARE(stepBars(song), QList<int>{2});
        // What followed is gone: the old frontier is past reach.
        QCOMPARE(act(song, QStringLiteral("seek"), QJsonObject{{QStringLiteral("bar"), 7}})
                     .value(QStringLiteral("reason"))
                     .toString(),
                 QStringLiteral("bar 7 is past the frontier"));
    }

    void takesAGhost() {
        const std::unique_ptr<Song> composedSong = composed();
        Song& song = *composedSong;
        const QJsonArray ghosts = song.snapshot()
                                      .value(QStringLiteral("map"))
                                      .toObject()
                                      .value(QStringLiteral("ghosts"))
                                      .toArray();
        // The label is read before the action, because taking a branch changes the map it comes
        // from. Entry 1 of the ghosts goes with step 1 in the request.
        const QString ghost =
            ghosts[1].toObject().value(QStringLiteral("labels")).toArray()[2].toString();
        const QJsonObject reply =
            act(song, QStringLiteral("take_branch"),
                QJsonObject{{QStringLiteral("step"), 1}, {QStringLiteral("label"), ghost}});
        QCOMPARE(reply.value(QStringLiteral("result")).toString(), QStringLiteral("ok"));
        // The second step stays on bar 4 but now carries the ghost's label. The steps on 6 and 8
        // followed the old choice and are gone.
        QCOMPARE(stepBars(song), (QList<int>{2, 4}));
        const QJsonArray path = song.snapshot()
                                    .value(QStringLiteral("map"))
                                    .toObject()
                                    .value(QStringLiteral("path"))
                                    .toArray();
        QCOMPARE(path[1].toObject().value(QStringLiteral("label")).toString(), ghost);
        const QJsonObject missing =
            act(song, QStringLiteral("take_branch"),
                QJsonObject{{QStringLiteral("step"), 1}, {QStringLiteral("label"), "nowhere"}});
        QCOMPARE(missing.value(QStringLiteral("result")).toString(), QStringLiteral("not_found"));
        QCOMPARE(missing.value(QStringLiteral("ok")), QJsonValue(false));
    }

    void atmosTextures() {
        Song song(3);
        QVERIFY(atmos(song).isNull()); // the key, with nothing playing
        const QJsonObject on =
            act(song, QStringLiteral("atmos"), QJsonObject{{QStringLiteral("op"), "on"}});
        QCOMPARE(on.value(QStringLiteral("ok")), QJsonValue(true));
        const QString name = on.value(QStringLiteral("name")).toString();
        QVERIFY(!name.isEmpty());
        QVERIFY(!on.value(QStringLiteral("pack")).toString().isEmpty());
        const double fit = on.value(QStringLiteral("fit")).toDouble();
        QVERIFY(fit > 0 && fit < 1);
        // Asked in bar 0, the texture is due at the line of bar 1 and counts as "starting" until
        // then. Playing 2.1 bars takes the song past that line, so it is "on".
        QCOMPARE(on.value(QStringLiteral("at_bar")).toInt(), 1);
        QCOMPARE(atmos(song).toObject().value(QStringLiteral("state")).toString(),
                 QStringLiteral("starting"));
        play(song, 2.1);
        QCOMPARE(atmos(song).toObject().value(QStringLiteral("state")).toString(),
                 QStringLiteral("on"));
        QCOMPARE(act(song, QStringLiteral("atmos"), QJsonObject{{QStringLiteral("op"), "on"}})
                     .value(QStringLiteral("unchanged")),
                 QJsonValue(true));

        // Next lands on the next section (verse at bar 8).
        const QJsonObject next =
            act(song, QStringLiteral("atmos"), QJsonObject{{QStringLiteral("op"), "next"}});
        const QString nextName = next.value(QStringLiteral("name")).toString();
        QVERIFY(nextName != name);
        QCOMPARE(next.value(QStringLiteral("at_bar")).toInt(), 8);
        QCOMPARE(atmos(song).toObject().value(QStringLiteral("pending_bar")).toInt(), 8);
        QCOMPARE(atmos(song).toObject().value(QStringLiteral("next_name")).toString(), nextName);
        // From 2.1, 7 bars lead to 9.1, past the change at bar 8. The texture that was replaced
        // now heads "recent".
        play(song, 7);
        QCOMPARE(atmos(song).toObject().value(QStringLiteral("name")).toString(), nextName);
        QCOMPARE(atmos(song).toObject().value(QStringLiteral("recent")).toArray().first(),
                 QJsonValue(name));

        // Off fades over two bars.
        const QJsonObject off =
            act(song, QStringLiteral("atmos"), QJsonObject{{QStringLiteral("op"), "off"}});
        // The song is in bar 9, so the fade begins at bar 10 and is over at bar 12. Playing 3.1
        // bars from 9.1 reaches 12.2, just beyond it; playing less could still find the texture
        // stopping.
        QCOMPARE(off.value(QStringLiteral("at_bar")).toInt(), song.bar() + 1);
        QCOMPARE(atmos(song).toObject().value(QStringLiteral("state")).toString(),
                 QStringLiteral("stopping"));
        play(song, 3.1);
        QVERIFY(atmos(song).isNull());
        QCOMPARE(act(song, QStringLiteral("atmos"), QJsonObject{{QStringLiteral("op"), "off"}})
                     .value(QStringLiteral("unchanged")),
                 QJsonValue(true));
    }

    void atmosWhileListeningNeedsABranch() {
        const std::unique_ptr<Song> composedSong = composed();
        Song& song = *composedSong;
        // Both requests for a texture are refused, but for different reasons: the first because
        // the song is listening back, the second because the branch has not landed. No time may be
        // played between the branch and the second request, or the landing could be over.
        act(song, QStringLiteral("review"), QJsonObject{{QStringLiteral("bar"), 2}});
        const QJsonObject reply =
            act(song, QStringLiteral("atmos"), QJsonObject{{QStringLiteral("op"), "on"}});
        QCOMPARE(reply.value(QStringLiteral("ok")), QJsonValue(false));
        QCOMPARE(reply.value(QStringLiteral("needs")).toString(), QStringLiteral("branch"));
        act(song, QStringLiteral("review"), QStringLiteral("branch"));
        QVERIFY(act(song, QStringLiteral("atmos"), QJsonObject{{QStringLiteral("op"), "on"}})
                    .value(QStringLiteral("error"))
                    .toString()
                    .contains(QStringLiteral("landing")));
    }

    void anOlderEngine() {
        Song song(1);
        // The switch shows in two places: the snapshot keys are absent rather than null, and the
        // actions are refused. The statuses differ, 404 for "review" and 405 for "atmos", so each
        // is checked by itself.
        song.withoutReviewAndAtmos();
        QVERIFY(!song.snapshot().contains(QStringLiteral("review")));
        QVERIFY(!song.snapshot().contains(QStringLiteral("atmos")));
        QCOMPARE(status(song, QStringLiteral("review"), QJsonObject{{QStringLiteral("bar"), 0}}),
                 404);
        QCOMPARE(act(song, QStringLiteral("review"), QStringLiteral("exit"))
                     .value(QStringLiteral("error"))
                     .toString(),
                 QStringLiteral("unknown action review"));
        QCOMPARE(status(song, QStringLiteral("atmos"), QJsonObject{{QStringLiteral("op"), "on"}}),
                 405);
    }

    void clearEndsListeningBack() {
        const std::unique_ptr<Song> composedSong = composed();
        Song& song = *composedSong;
        // The song is cleared while it listens back, so "stop" has to end the review as well as
        // drop all four steps; a review left active would refer to bars that are gone.
        act(song, QStringLiteral("review"), QJsonObject{{QStringLiteral("bar"), 2}});
        act(song, QStringLiteral("atmos"), QJsonObject{{QStringLiteral("op"), "off"}});
        act(song, QStringLiteral("stop"), QJsonValue());
        QCOMPARE(review(song).value(QStringLiteral("active")), QJsonValue(false));
        QCOMPARE(song.steps(), 0);
        QVERIFY(atmos(song).isNull());
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// after it.
VELMORIN_TEST(tst_reviewsim, ReviewSimTest, Core)
#include "tst_reviewsim.moc"
