// The SUMMON model's conversation with the engine: summoning on a fresh song
// and mid-song, the landing and its announcement, failures and fallbacks,
// reading words, opening and closing, and the snapshot's SUMMON blocks.

#include "ClientSetters.h"
#include "FakeListeningBack.h"
#include "SummonRig.h"
#include "TestClass.h"
#include "summon/model/SummonReplies.h"

#include <QSignalSpy>

using engine::Intent;
using rig::Summon;

namespace {

// Requests under this one name carry different things: a whole intent to summon, a "text" to be
// read, or an "open" flag. Counts and lookups by name therefore see whatever was sent last or in
// total, not summons alone.
const QString summonName = QStringLiteral("summon");

QString json(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Builds a reading that understood exactly one item, as the snapshot's parse block would bring it.
// The field, the value and the words it came from are plain strings.
engine::ParseWire reading(const QString& field, const QString& value, const QString& from) {
    engine::ParseWire wire;
    wire.understood = {engine::ParseItem{field, value, from}};
    return wire;
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, where there is one. Each test builds its own Summon rig, with its own model, client
// and hand-driven clock, so no state passes between tests. The class sits in a .cpp file, so its
// moc output has to be included at the end.
class SummonConversationTest : public QObject {
    Q_OBJECT

private slots:
    void freshSummonIsAnnouncedOnceTaken_data();
    void freshSummonIsAnnouncedOnceTaken();
    void landingWait_data();
    void landingWait();
    void midSongSummonLandsOnTheBar();
    void landingWaitsForTheEnginesAnswer();
    void closingCancelsTheLanding();
    void aPendingLandingIgnoresAnotherSummon();
    void emptyTextTakesTheLastWordsRead();
    void failedSummonKeepsTheDraft_data();
    void failedSummonKeepsTheDraft();
    void configureValue_data();
    void configureValue();
    void readingReplies_data();
    void readingReplies();
    void readingReplyIntentIsClamped();
    void whiteSpaceIsNotRead();
    void openingRebuildsACleanDraft();
    void openingADirtyDraftPutsItsArcBack();
    void openingClosesTheLibrary();
    void openAndCloseAreTold_data();
    void openAndCloseAreTold();
    void escapeClosesOneThingAtATime();
    void supportFollowsTheBlocks();
    void draftFollowsTheEngineWhileClean();
    void matchingArcShortensTheHold_data();
    void matchingArcShortensTheHold();
    void snapshotReadingAnswersWithinTenSeconds_data();
    void snapshotReadingAnswersWithinTenSeconds();
    void keyCaptionFromTheSummonBlock();
    void freshSongOpensThePanelOnce();
    void transportStoppedFollowsTheSong_data();
    void transportStoppedFollowsTheSong();
};

// ---- Summoning ---------------------------------------------------------------------

void SummonConversationTest::freshSummonIsAnnouncedOnceTaken_data() {
    QTest::addColumn<QString>("genre");
    QTest::addColumn<qint64>("tonic");
    QTest::addColumn<bool>("minor");
    QTest::addColumn<double>("bpm");
    QTest::addColumn<QString>("title");

    QTest::newRow("house") << "house" << qint64(0) << true << 124.0
                           << QStringLiteral("Summoned \u00b7 House \u00b7 C minor \u00b7 124 BPM "
                                             "\u00b7 64 bars");
    // The notice still has to read well without a table entry: "neo_soul" becomes "Neo Soul",
    // tonic 1 becomes C sharp, and 92.7 BPM is cut to 92 rather than rounded to 93.
    QTest::newRow("a genre outside the table")
        << "neo_soul" << qint64(1) << false << 92.7
        << QStringLiteral(
               "Summoned \u00b7 Neo Soul \u00b7 C\u266f major \u00b7 92 BPM \u00b7 64 bars");
}

// On a fresh song there is no bar to wait for, so the panel closes and the draft becomes clean as
// soon as the summon is sent. The notice alone depends on the engine's answer.
void SummonConversationTest::freshSummonIsAnnouncedOnceTaken() {
    QFETCH(QString, genre);
    QFETCH(qint64, tonic);
    QFETCH(bool, minor);
    QFETCH(double, bpm);
    QFETCH(QString, title);

    Summon s;
    s.model->openSummon();
    const Intent wanted = rig::intent(genre, tonic, minor, bpm, 64);
    s.model->draft().setIntent(wanted);
    // Touching a field marks the draft dirty. Without it the later check that summoning leaves a
    // clean draft would prove nothing.
    s.model->draft().touch(QStringLiteral("genre"));
    QVERIFY(s.model->isTransportStopped());
    s.model->landing().summonNow();

    // The panel closes at once; the notice waits for the engine to take it.
    QVERIFY(!s.model->conversation().open());
    QVERIFY(!s.model->draft().dirty());
    QVERIFY(!s.model->conversation().pendingSince());
    QVERIFY(s.toastTitles().isEmpty());
    QCOMPARE(s.last(summonName)->value.toObject(), engine::intentWireDictionary(wanted));
    // The summoned arc stays on the map after the panel closes, so the map does not fall back to
    // the old energy before the engine has caught up.
    QVERIFY(s.model->arc().arcOverride.has_value());

    QVERIFY(s.answer(summonName, 200, QStringLiteral(R"({"ok":true})")));
    QCOMPARE(s.toastTitles(), QStringList{title});
    QCOMPARE(s.toast(title)->detail, QStringLiteral("press a key or space to begin"));

    // The same summon again while its notice shows: announced anew, in its place.
    s.time->advance(2);
    s.model->openSummon();
    s.model->draft().setIntent(wanted);
    s.model->landing().summonNow();
    // The id is taken after the second summon is sent but before it is answered, so it still
    // belongs to the first notice. A different id afterwards shows that the notice was replaced,
    // while the list of titles still has one entry.
    const QUuid first = s.toast(title)->id;
    QVERIFY(s.answer(summonName, 200, QStringLiteral(R"({"ok":true})")));
    QCOMPARE(s.toastTitles(), QStringList{title});
    QVERIFY(s.toast(title)->id != first);
    // A summoned notice lasts 4 s. The first one would have gone 2 s after the second summon, so
    // seeing a notice at 3.9 s proves the time was started anew; at 4.1 s it is gone.
    s.time->advance(3.9);
    QCOMPARE(s.toastTitles().size(), 1);
    s.time->advance(0.2);
    QVERIFY(s.toastTitles().isEmpty());
}

void SummonConversationTest::landingWait_data() {
    QTest::addColumn<double>("bpm");
    QTest::addColumn<double>("beatsLeft");
    QTest::addColumn<bool>("running");
    QTest::addColumn<double>("wait");

    // Two beats at 120 BPM take 2 * 60 / 120 = 1 s.
    QTest::newRow("120 BPM, two beats left") << 120.0 << 2.0 << true << 1.0;
    // A tenth of a beat at 300 BPM is 0.1 * 60 / 300 = 0.02 s, which is raised to the shortest
    // wait of 0.25 s.
    QTest::newRow("300 BPM, a tenth of a beat left") << 300.0 << 0.1 << true << 0.25;
    // With the clock stopped the beats left mean nothing, so a full bar of four beats is waited
    // instead: 4 * 60 / 90, about 2.67 s.
    QTest::newRow("clock stopped at 90 BPM") << 90.0 << 2.0 << false << 240.0 / 90.0;
    // Tempos below 30 are counted as 30, which keeps the wait bounded: two beats take 4 s here,
    // not the 6 s they would take at 20 BPM.
    QTest::newRow("20 BPM counts as 30") << 20.0 << 2.0 << true << 2.0 * 60.0 / 30.0;
}

// Mid-song the panel stays open while the landing is pending. pendingSince is the moment of
// sending and pendingDue is the bar line itself; the landing comes slightly after that.
void SummonConversationTest::landingWait() {
    QFETCH(double, bpm);
    QFETCH(double, beatsLeft);
    QFETCH(bool, running);
    QFETCH(double, wait);

    Summon s;
    s.midSong();
    s.clockAt(bpm, beatsLeft, running);
    s.model->openSummon();
    const double sent = s.time->now();
    s.model->landing().summonNow();
    QVERIFY(s.model->conversation().open());
    QCOMPARE(s.model->conversation().pendingSince().value(), sent);
    // The due time is a sum of fractions, so it is compared with a tolerance instead of exactly.
    QVERIFY(qAbs(*s.model->conversation().pendingDue() - sent - wait) < 1e-9);
}

// Follows a landing through its normal order: the engine answers before the bar, nothing is shown
// yet, and then the bar passes and the panel closes with the announcement.
void SummonConversationTest::midSongSummonLandsOnTheBar() {
    Summon s;
    s.midSong();
    // The two beats left are half a bar, so the next bar line is at position 8.0, which is bar 9
    // when counted from one.
    s.clockAt(120, 2, true); // bar position 7.5: lands on bar 9
    s.model->openSummon();
    s.model->draft().setIntent(rig::intent(QStringLiteral("house"), 0, true, 124, 64));
    s.model->draft().touch(QStringLiteral("genre"));
    const double sent = s.time->now();
    s.model->landing().summonNow();
    QVERIFY(s.answer(summonName, 200, QStringLiteral(R"({"ok":true,"landing":"next_bar"})")));
    QVERIFY(s.toastTitles().isEmpty());

    // The bar line was reached after 1 s, yet at 1.1 s nothing has landed, because the landing
    // runs at 1.12 s.
    s.time->advance(1.1);
    QVERIFY(s.model->conversation().open());
    QVERIFY(s.toastTitles().isEmpty());
    s.time->advance(0.03); // the bar plus 0.12 s
    QVERIFY(!s.model->conversation().open());
    QVERIFY(!s.model->draft().dirty());
    QVERIFY(!s.model->conversation().pendingSince() && !s.model->conversation().pendingDue());
    QCOMPARE(s.toastTitles(), QStringList{QStringLiteral("Summoned on bar 9")});
    QCOMPARE(s.toast(QStringLiteral("Summoned on bar 9"))->detail,
             QStringLiteral("House \u00b7 C minor \u00b7 124 BPM \u00b7 64 bars"));
    // The summoned arc is held 4 s after the panel closed, on the bar plus 0.12 s.
    QCOMPARE(s.model->arc().arcHoldUntil.value(), sent + 1.12 + 4.0);
}

// A landing needs both the bar to pass and the engine to accept. Here the answer comes last, the
// reverse of the usual order, and the landing then happens at once without another timer.
void SummonConversationTest::landingWaitsForTheEnginesAnswer() {
    Summon s;
    s.midSong();
    s.clockAt(120, 2, true);
    s.model->openSummon();
    s.model->landing().summonNow();
    s.time->advance(2);
    // The bar has passed but the engine has not said it took the summon.
    QVERIFY(s.model->conversation().open());
    QVERIFY(s.toastTitles().isEmpty());
    // An empty object counts as acceptance: a 200 reply needs no "ok" to succeed. The notice still
    // names bar 9, the bar aimed for, although the answer came about a second after it.
    QVERIFY(s.answer(summonName, 200, QStringLiteral("{}")));
    QVERIFY(!s.model->conversation().open());
    QCOMPARE(s.toastTitles(), QStringList{QStringLiteral("Summoned on bar 9")});
}

// Closing the panel gives up a pending landing, although the request has already gone out. Neither
// the late answer nor the passing of the bar may announce anything afterwards.
void SummonConversationTest::closingCancelsTheLanding() {
    Summon s;
    s.midSong();
    s.clockAt(120, 2, true);
    s.model->openSummon();
    s.model->landing().summonNow();
    s.model->closeSummon();
    QVERIFY(!s.model->conversation().pendingSince());
    QVERIFY(!s.model->arc().arcOverride); // closed without a summon landing: the engine's energy
    s.answer(summonName, 200, QStringLiteral(R"({"ok":true})"));
    s.time->advance(5);
    QVERIFY(s.toastTitles().isEmpty());
    // Cancelling must leave no timer behind, as one still waiting could later land a summon the
    // user had closed.
    QCOMPARE(s.time->pendingCount(), 0);
}

// While a landing is pending, a second summon sends nothing and does not restart the wait.
// Otherwise pressing repeatedly would keep pushing the landing to a later bar and send the intent
// several times.
void SummonConversationTest::aPendingLandingIgnoresAnotherSummon() {
    Summon s;
    s.midSong();
    s.clockAt(120, 2, true);
    s.model->openSummon();
    s.model->landing().summonNow();
    const double since = *s.model->conversation().pendingSince();
    s.time->advance(0.5);
    s.model->landing().summonNow();
    // openSummon sends nothing under this name here, so the single request is the first summon.
    QCOMPARE(s.requests(summonName).size(), 1);
    QCOMPARE(s.model->conversation().pendingSince().value(), since);
}

// The words are remembered apart from the draft's text, trimmed of outer white space. If the text
// has been cleared by the time of summoning, they are put back into the draft and sent with it.
void SummonConversationTest::emptyTextTakesTheLastWordsRead() {
    Summon s;
    s.model->words().parseSummonText(QStringLiteral("  warm house  "));
    s.model->draft().editIntent([](Intent& draft) { draft.text.clear(); });
    s.model->landing().summonNow();
    QCOMPARE(s.model->draft().intent().text, QStringLiteral("warm house"));
    QCOMPARE(s.last(summonName)->value.toObject().value("text").toString(),
             QStringLiteral("warm house"));
}

void SummonConversationTest::failedSummonKeepsTheDraft_data() {
    QTest::addColumn<bool>("fresh");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("configures");

    // This sentence ends both messages about an engine that does not know the summon action; each
    // case puts its own explanation in front of it.
    const QString newer =
        QStringLiteral("This needs a newer sound engine. Please reinstall Velmorin.");
    const QString configured =
        QStringLiteral("Genre, mood, arc, palette and feel need a newer sound engine. ") + newer;
    const QString midSong = QStringLiteral("Nothing was changed mid-song. ") + newer;
    const QString silent = QStringLiteral("The sound engine did not answer. Your draft is kept.");

    // A 404, a 405 or an "unknown action" error means that the engine has no summon. On a fresh
    // song the model then falls back to configure, which sends what such an engine can take.
    QTest::newRow("fresh, 404") << true << 404 << ""
                                << "Set key, tempo and length" << configured << true;
    QTest::newRow("fresh, unknown action")
        << true << 200 << R"({"ok":false,"error":"unknown action summon"})"
        << "Set key, tempo and length" << configured << true;
    // Mid-song there is no fallback, since configuring would change the song being played. The
    // notice says so instead.
    QTest::newRow("mid-song, 405") << false << 405 << ""
                                   << "Summon needs a newer sound engine" << midSong << false;
    // Status 0 stands for no answer at all. That does not show that the engine is too old, so no
    // configure is sent.
    QTest::newRow("fresh, no answer") << true << 0 << ""
                                      << "Summon" << silent << false;
    QTest::newRow("mid-song, no answer") << false << 0 << ""
                                         << "Summon" << silent << false;
    // When summoning, a 422 is an ordinary failure. It differs from reading words, where the same
    // status makes the app read them itself.
    QTest::newRow("fresh, 422") << true << 422 << R"({"ok":false})"
                                << "Summon"
                                << "HTTP 422" << false;
    // An error text from the engine is shown as it is; without one, or with a body that is not
    // JSON, the notice gives the HTTP status.
    QTest::newRow("mid-song, refused") << false << 200 << R"({"ok":false,"error":"busy rendering"})"
                                       << "Summon"
                                       << "busy rendering" << false;
    QTest::newRow("fresh, 500 in plain text") << true << 500 << "oops"
                                              << "Summon"
                                              << "HTTP 500" << false;
}

// Checks for each kind of failure that the user loses nothing: the draft stays dirty and
// unchanged, and the pending landing is dropped.
void SummonConversationTest::failedSummonKeepsTheDraft() {
    QFETCH(bool, fresh);
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(QString, title);
    QFETCH(QString, detail);
    QFETCH(bool, configures);

    Summon s;
    if (!fresh) {
        s.midSong();
        s.clockAt(120, 2, true);
    }
    s.model->openSummon();
    Intent wanted = rig::intent(QStringLiteral("zelkor_x"), 1, false, 133, 32);
    wanted.energyArc = {0.2, 0.9};
    s.model->draft().setIntent(wanted);
    s.model->draft().touch(QStringLiteral("arc"));
    s.model->landing().summonNow();
    QVERIFY(s.answer(summonName, status, body));

    QCOMPARE(s.toastTitles(), QStringList{title});
    QCOMPARE(s.toast(title)->detail, detail);
    QCOMPARE(s.requests(QStringLiteral("configure")).size(), configures ? 1 : 0);
    // Nothing is announced as summoned, the landing is off, and the draft is
    // still the user's.
    QVERIFY(!s.model->conversation().pendingSince() && !s.model->conversation().pendingDue());
    QVERIFY(s.model->draft().dirty());
    QVERIFY(s.model->draft().intent() == wanted);
    // Three seconds carry the clock beyond the mid-song landing at 1.12 s, so a landing left armed
    // by the failure would show up in the loop below.
    s.time->advance(3);
    for (const QString& shown : s.toastTitles()) {
        QVERIFY2(!shown.startsWith(QStringLiteral("Summoned")), qPrintable(shown));
    }
    if (fresh) {
        // The map shows what the engine plays, not the arc that was not sent.
        QVERIFY(!s.model->arc().arcOverride);
        // The fresh panel had closed on sending, so reopening has to bring back the kept draft
        // together with its arc. Mid-song the panel never closed.
        s.model->openSummon();
        QVERIFY(s.model->draft().intent() == wanted);
        QCOMPARE(s.model->arc().arcOverride.value(), wanted.energyArc);
    } else {
        QVERIFY(s.model->conversation().open());
    }
}

// The profile is sent with the fallback for two of these values only. For "house" the key is
// missing from the object altogether, not sent empty.
void SummonConversationTest::configureValue_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("sendsProfile");
    QTest::newRow("zelkor") << "zelkor" << true;
    QTest::newRow("tzok") << "tzok" << true;
    QTest::newRow("house") << "house" << false;
}

void SummonConversationTest::configureValue() {
    QFETCH(QString, profile);
    QFETCH(bool, sendsProfile);

    Summon s;
    // Tonic 13 lies outside the twelve notes and wraps to 1, giving "C#". The wire uses the plain
    // "#" character, while the notices use the musical sharp sign.
    Intent wanted = rig::intent(QStringLiteral("house"), 13, false, 101.5, 48);
    wanted.profile = profile;
    s.model->draft().setIntent(wanted);
    s.model->landing().summonNow();
    s.answer(summonName, 404, QStringLiteral(R"({"ok":false,"error":"unknown action summon"})"));
    const rig::Sent* configure = s.last(QStringLiteral("configure"));
    // The fallback is sent without waiting for a reply, so its notice appears as soon as the
    // summon has failed.
    QVERIFY(configure && !configure->withReply);
    QJsonObject expected{{"bpm", 101.5}, {"key", "C#"}, {"minor", false}, {"song_bars", 48}};
    if (sendsProfile) {
        expected.insert("profile", profile);
    }
    // The whole object is compared, so a genre, mood or arc slipping into the fallback would fail
    // here.
    QCOMPARE(configure->value.toObject(), expected);
    // This notice lasts 6 s, longer than the 4 s of a successful summon: it is there at 5.9 s and
    // gone at 6.1 s.
    s.time->advance(5.9);
    QVERIFY(s.toast(QStringLiteral("Set key, tempo and length")));
    s.time->advance(0.2);
    QVERIFY(s.toastTitles().isEmpty());
}

// ---- Reading the words ---------------------------------------------------------------

void SummonConversationTest::readingReplies_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QVariant>("note");
    QTest::addColumn<bool>("parsing");
    QTest::addColumn<double>("bpm"); // the draft's tempo afterwards

    // The reply's tempo of 97 differs from the 128 in the words, which tells the engine's reading
    // apart from the app's own.
    const QString reply = json(QJsonObject{
        {"understood", QJsonArray{QJsonObject{{"field", "bpm"}, {"value", 97}, {"from", "97"}}}},
        {"intent", QJsonObject{{"genre", "soul"}, {"bpm", 97}}}});

    // For 422, 404 and no answer the app reads the words itself and finds 128 in "dark house at
    // 128 bpm". The note tells the user which reading was used and why.
    QTest::newRow("422: read in the app")
        << 422 << R"({"ok":false})" << QVariant("read in the app: needs a newer sound engine")
        << false << 128.0;
    QTest::newRow("404: read in the app")
        << 404 << "" << QVariant("read in the app: needs a newer sound engine") << false << 128.0;
    QTest::newRow("no answer: read in the app, saying so")
        << 0 << "" << QVariant("read in the app: the sound engine did not answer") << false
        << 128.0;
    // A refusal is an answer, so the app does not read the words in its place. The draft keeps the
    // tempo of 90 it had before.
    QTest::newRow("refused without a text")
        << 200 << R"({"ok":false})" << QVariant("Summon could not read that (HTTP 200)") << false
        << 90.0;
    QTest::newRow("refused with a text") << 200 << R"({"ok":false,"error":"too many words"})"
                                         << QVariant("too many words") << false << 90.0;
    QTest::newRow("server error") << 500 << "boom"
                                  << QVariant("Summon could not read that (HTTP 500)") << false
                                  << 90.0;
    QTest::newRow("a reading") << 200 << reply << QVariant() << false << 97.0;
    // Accepted without a reading: the model goes on waiting, with no note and an unchanged tempo,
    // because a later snapshot may carry the result.
    QTest::newRow("no reading yet: the snapshot brings it")
        << 200 << R"({"ok":true})" << QVariant() << true << 90.0;
}

void SummonConversationTest::readingReplies() {
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(QVariant, note);
    QFETCH(bool, parsing);
    QFETCH(double, bpm);

    Summon s;
    s.model->words().parseSummonText(QStringLiteral("dark house at 128 bpm\n"));
    QVERIFY(s.model->conversation().parsing());
    QCOMPARE(s.model->draft().intent().text, QStringLiteral("dark house at 128 bpm"));
    // Reading sends the trimmed text alone, without the rest of the draft, so the engine does not
    // take it for a summon.
    QCOMPARE(s.last(summonName)->value.toObject(),
             (QJsonObject{{"text", "dark house at 128 bpm"}}));
    QVERIFY(s.model->words().awaitingParse.has_value());

    QVERIFY(s.answer(summonName, status, body));
    QCOMPARE(s.model->conversation().parseNoteValue(), note);
    QCOMPARE(s.model->conversation().parsing(), parsing);
    // The waiting time and the parsing flag go together: a final reply clears both, and an
    // accepted request without a reading keeps both.
    QCOMPARE(s.model->words().awaitingParse.has_value(), parsing);
    QCOMPARE(s.model->draft().intent().bpm, bpm);
}

// Values from the engine are brought into range before they reach the draft, but not all in the
// same way. Tonic 14 wraps to 2, 99999 bars are cut to 4096, and moods and arc points are limited
// to 0 to 1.
void SummonConversationTest::readingReplyIntentIsClamped() {
    Summon s;
    s.model->words().parseSummonText(QStringLiteral("something wild"));
    const QString body = json(
        QJsonObject{{"unsure", QJsonArray{}},
                    {"intent", QJsonObject{{"key", QJsonObject{{"tonic", 14}}},
                                           {"bpm", 1000},
                                           {"length_bars", 99999},
                                           {"mood", QJsonObject{{"bright", 3}, {"intense", -1}}},
                                           {"energy_arc", QJsonArray{1.5, -1, 0.5}}}}});
    QVERIFY(s.answer(summonName, 200, body));
    const Intent& draft = s.model->draft().intent();
    QCOMPARE(draft.tonic, qint64(2));
    // A tempo of 1000 is ignored rather than cut to a limit, so the draft keeps its 90.
    QCOMPARE(draft.bpm, 90.0);
    QCOMPARE(draft.lengthBars, qint64(4096));
    QCOMPARE(draft.bright, 1.0);
    QCOMPARE(draft.intense, 0.0);
    QCOMPARE(draft.energyArc, (QList<double>{1, 0, 0.5}));
    // An arc that comes with a reading is also put on the map, so the map and the draft show the
    // same curve.
    QCOMPARE(s.model->arc().arcOverride.value(), (QList<double>{1, 0, 0.5}));
}

// Text of white space alone stops before anything happens: no request is sent, the parsing flag
// stays off and the draft does not signal a change.
void SummonConversationTest::whiteSpaceIsNotRead() {
    Summon s;
    QSignalSpy draft(&s.model->draft(), &summon::SummonDraft::intentChanged);
    s.model->words().parseSummonText(QStringLiteral(" \n\t "));
    QVERIFY(s.sent.isEmpty());
    QVERIFY(!s.model->conversation().parsing());
    QCOMPARE(draft.count(), 0);
}

// ---- Opening and closing ---------------------------------------------------------------

void SummonConversationTest::openingRebuildsACleanDraft() {
    Summon s;
    s.model->conversation().setServerIntent(rig::intent(QStringLiteral("trap"), 4, true, 140, 32));
    s.model->conversation().setUnderstood({engine::ParseItem{"bpm", "1", "x"}});
    s.model->draft().setCaptions({{"tempo", "from: x"}});
    s.model->openSummon();
    QVERIFY(s.model->conversation().open());
    QCOMPARE(s.model->draft().intent().genre, QStringLiteral("trap"));
    QVERIFY(s.model->conversation().understood().isEmpty());
    QVERIFY(s.model->draft().captions().isEmpty());
}

// Setting the arc by hand makes the draft the user's own, so it survives closing. The map's
// override does not: it is dropped on closing and restored from the draft on opening, with no time
// limit while the panel is open.
void SummonConversationTest::openingADirtyDraftPutsItsArcBack() {
    Summon s;
    s.model->shaping().setDraftArc({0.1, 0.9});
    s.model->closeSummon();
    QVERIFY(!s.model->arc().arcOverride);
    s.model->openSummon();
    QCOMPARE(s.model->arc().arcOverride.value(), (QList<double>{0.1, 0.9}));
    QVERIFY(!s.model->arc().arcHoldUntil);
    QCOMPARE(s.model->draft().intent().energyArc, (QList<double>{0.1, 0.9}));
}

void SummonConversationTest::openingClosesTheLibrary() {
    Summon s;
    bool libraryOpen = true;
    s.model->neighbours().libraryOpen = [&] { return libraryOpen; };
    s.model->neighbours().closeLibrary = [&] { libraryOpen = false; };
    s.model->openSummon();
    QVERIFY(!libraryOpen);
}

// The engine hears of opening and closing only when it supports summoning and the model is not in
// mock mode, which gives two messages or none.
void SummonConversationTest::openAndCloseAreTold_data() {
    QTest::addColumn<bool>("supported");
    QTest::addColumn<bool>("mock");
    QTest::addColumn<int>("told");
    QTest::newRow("supported") << true << false << 2;
    QTest::newRow("not supported") << false << false << 0;
    QTest::newRow("mock") << true << true << 0;
}

void SummonConversationTest::openAndCloseAreTold() {
    QFETCH(bool, supported);
    QFETCH(bool, mock);
    QFETCH(int, told);

    Summon s(mock);
    s.model->conversation().setSupported(supported);
    s.model->openSummon();
    s.model->closeSummon();
    const QList<rig::Sent*> sent = s.requests(summonName);
    QCOMPARE(sent.size(), told);
    if (told == 2) {
        QCOMPARE(sent.at(0)->value.toObject(), (QJsonObject{{"open", true}}));
        QCOMPARE(sent.at(1)->value.toObject(), (QJsonObject{{"open", false}}));
        QVERIFY(!sent.at(0)->withReply);
    }
}

// Each press undoes just the topmost thing, in the order menu, listening, panel. Pressing to
// dismiss the menu therefore cannot throw away the panel behind it.
void SummonConversationTest::escapeClosesOneThingAtATime() {
    Summon s;
    int stopped = 0;
    s.model->neighbours().stopSpeech = [&] { ++stopped; };
    s.model->openSummon();
    s.model->shaping().setDraftArc({0.3, 0.7});
    s.model->conversation().setMenuOpen(true);
    s.model->conversation().setListening(true);

    s.model->summonEscape();
    QVERIFY(!s.model->conversation().menuOpen() && s.model->conversation().listening() &&
            s.model->conversation().open());
    s.model->summonEscape();
    QCOMPARE(stopped, 1);
    QVERIFY(!s.model->conversation().listening() && s.model->conversation().open());
    s.model->summonEscape();
    QVERIFY(!s.model->conversation().open());
    QVERIFY(!s.model->arc().arcOverride);
    // Closing takes the hand-drawn arc off the map as well: its energy is the server's again.
    QCOMPARE(s.client->map().energy, s.client->serverEnergy());
}

// ---- The snapshot's blocks ---------------------------------------------------------------

void SummonConversationTest::supportFollowsTheBlocks() {
    Summon s;
    engine::Snapshot snapshot;
    snapshot.summon = engine::SummonWire{};
    s.client->apply(snapshot);
    QVERIFY(s.model->conversation().supported());
    s.client->apply(engine::Snapshot{});
    QVERIFY(!s.model->conversation().supported());
    snapshot.summon.reset();
    snapshot.intent = Intent();
    s.client->apply(snapshot);
    QVERIFY(s.model->conversation().supported());
}

// A clean draft mirrors the engine's intent. Once touched it is left alone, but the server's
// intent is still recorded, so that a later rebuild of a clean draft starts from the newest one.
void SummonConversationTest::draftFollowsTheEngineWhileClean() {
    Summon s;
    s.model->openSummon();
    engine::Snapshot snapshot;
    snapshot.intent = rig::intent(QStringLiteral("lofi"), 2, true, 80, 64);
    s.model->applySummonSnapshot(snapshot);
    QCOMPARE(s.model->draft().intent().genre, QStringLiteral("lofi"));
    QCOMPARE(s.model->draft().intent().energyArc.size(), 9); // the engine's energy per section

    s.model->draft().touch(QStringLiteral("tempo"));
    QSignalSpy draft(&s.model->draft(), &summon::SummonDraft::intentChanged);
    snapshot.intent = rig::intent(QStringLiteral("trap"), 2, true, 140, 64);
    s.model->applySummonSnapshot(snapshot);
    QCOMPARE(s.model->conversation().serverIntent()->genre, QStringLiteral("trap"));
    QCOMPARE(draft.count(), 0);
}

void SummonConversationTest::matchingArcShortensTheHold_data() {
    QTest::addColumn<QList<double>>("engineArc");
    QTest::addColumn<bool>("released");
    // Both points differ from the held arc by 0.01, inside the tolerance. In the next row 0.83 is
    // 0.03 away from 0.8, and in the last one the number of points differs.
    QTest::newRow("within 0.02") << QList<double>{0.21, 0.79} << true;
    QTest::newRow("one value off") << QList<double>{0.2, 0.83} << false;
    QTest::newRow("three values") << QList<double>{0.2, 0.8, 0.5} << false;
}

// When the engine reports the arc being held, the hold is no longer needed for long and is cut to
// 1 s from now. Otherwise it runs on: 4 s less the 0.5 s passed leaves 3.5 s.
void SummonConversationTest::matchingArcShortensTheHold() {
    QFETCH(QList<double>, engineArc);
    QFETCH(bool, released);

    Summon s;
    s.model->arc().arcOverride = QList<double>{0.2, 0.8};
    s.model->arc().arcHoldUntil = s.time->now() + 4;
    engine::Snapshot snapshot;
    snapshot.intent = Intent();
    snapshot.intent->energyArc = engineArc;
    s.time->advance(0.5);
    s.model->applySummonSnapshot(snapshot);
    QCOMPARE(s.model->arc().arcHoldUntil.value(),
             released ? s.time->now() + 1 : s.time->now() + 3.5);
}

void SummonConversationTest::snapshotReadingAnswersWithinTenSeconds_data() {
    QTest::addColumn<double>("after");
    QTest::addColumn<bool>("applied");
    QTest::newRow("9 s") << 9.0 << true;
    QTest::newRow("11 s") << 11.0 << false;
}

// A snapshot's reading counts as the answer only within 10 s of asking, so a late one cannot
// overwrite what the user has done since.
void SummonConversationTest::snapshotReadingAnswersWithinTenSeconds() {
    QFETCH(double, after);
    QFETCH(bool, applied);

    Summon s;
    s.model->words().parseSummonText(QStringLiteral("slow and soft"));
    QVERIFY(s.answer(summonName, 200, QStringLiteral(R"({"ok":true})")));
    s.time->advance(after);
    engine::Snapshot snapshot;
    snapshot.parse =
        reading(QStringLiteral("mood.intense"), QStringLiteral("0.20"), QStringLiteral("soft"));
    s.model->applySummonSnapshot(snapshot);
    // The reading is remembered even when it came too late to be applied, which is how the next
    // snapshot carrying it can be recognised as old.
    QVERIFY(s.model->words().lastSnapParse == snapshot.parse);
    QCOMPARE(s.model->conversation().understood().size(), applied ? 1 : 0);
    QCOMPARE(s.model->conversation().parsing(), !applied);

    // The same reading again is not applied again.
    s.model->conversation().setUnderstood({});
    // Waiting is switched on again with a fresh time, so the age limit cannot be the reason for
    // skipping. Only the match with the remembered reading can.
    s.model->words().awaitingParse = s.time->now();
    s.model->applySummonSnapshot(snapshot);
    QVERIFY(s.model->conversation().understood().isEmpty());
}

void SummonConversationTest::keyCaptionFromTheSummonBlock() {
    Summon s;
    engine::Snapshot snapshot;
    // The dash in the engine's caption becomes a middle dot, and the source "genre_default" is
    // spelled out in words behind it. The source itself is also kept unchanged in the draft.
    snapshot.summon = engine::SummonWire{
        false, engine::LastParseWire{QStringLiteral("house"), QStringLiteral("genre_default"),
                                     QStringLiteral("C minor \u2014 usual")}};
    s.model->applySummonSnapshot(snapshot);
    QCOMPARE(s.model->draft().keyCaption().value(),
             QStringLiteral("C minor \u00b7 usual \u00b7 the genre's usual key"));
    QCOMPARE(s.model->draft().keySource().value(), QStringLiteral("genre_default"));

    // The mock mode ignores the engine's intent, reading and caption.
    Summon mock(true);
    snapshot.intent = Intent();
    snapshot.parse = engine::ParseWire{};
    mock.model->applySummonSnapshot(snapshot);
    QVERIFY(mock.model->conversation().supported());
    QVERIFY(!mock.model->draft().keyCaption() && !mock.model->conversation().serverIntent() &&
            !mock.model->words().lastSnapParse);
}

// The panel opens by itself on a fresh song once the recovery offer is gone and its hold has run
// out. freshShown then keeps the repeated snapshots from reopening a panel the user has closed.
void SummonConversationTest::freshSongOpensThePanelOnce() {
    Summon s;
    bool offer = true;
    double hold = 0;
    s.model->neighbours().recoverOfferShowing = [&] { return offer; };
    s.model->neighbours().recoverHoldUntil = [&] { return hold; };
    engine::Snapshot fresh;
    fresh.ready = true;
    fresh.summon = engine::SummonWire{};

    s.client->apply(fresh);
    QVERIFY(!s.model->conversation().open()); // the recovery offer comes first
    offer = false;
    // The hold is a point in time, not a length: set to 1 s from now, it is over after the advance
    // of 1.5 s.
    hold = s.time->now() + 1;
    s.client->apply(fresh);
    QVERIFY(!s.model->conversation().open()); // still within the recovery hold
    s.time->advance(1.5);
    s.client->apply(fresh);
    QVERIFY(s.model->conversation().open());
    QVERIFY(s.model->freshShown);
    QCOMPARE(s.requests(summonName).size(), 1); // told the engine it opened

    s.model->closeSummon();
    s.client->apply(fresh);
    QVERIFY(!s.model->conversation().open()); // once

    // After steps were played and the song was cleared, it opens again.
    engine::Snapshot playing = fresh;
    playing.transport = QStringLiteral("playing");
    playing.map = engine::WireMap{};
    // A step in the path shows that the song has begun, which clears freshShown and lets the next
    // fresh snapshot open the panel again.
    playing.map->path = {engine::PathStep{}};
    s.client->apply(playing);
    QVERIFY(!s.model->freshShown);
    s.client->apply(fresh);
    QVERIFY(s.model->conversation().open());
}

// Stopped means a song not yet begun, not just a halted transport. Each row after the first
// changes one condition, and any one of them is enough to make it false.
void SummonConversationTest::transportStoppedFollowsTheSong_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<bool>("steps");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("listeningBack");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("fresh") << "stopped" << false << false << false << true;
    QTest::newRow("one step played") << "stopped" << true << false << false << false;
    QTest::newRow("playing") << "playing" << false << false << false << false;
    QTest::newRow("complete") << "stopped" << false << true << false << false;
    QTest::newRow("listening back") << "stopped" << false << false << true << false;
}

void SummonConversationTest::transportStoppedFollowsTheSong() {
    QFETCH(QString, transport);
    QFETCH(bool, steps);
    QFETCH(bool, complete);
    QFETCH(bool, listeningBack);
    QFETCH(bool, stopped);

    Summon s;
    kit::FakeListeningBack listening;
    listening.state.active = listeningBack;
    s.model->setListeningBack(&listening);
    // The spy is attached before the setters run, since the change it counts happens during them.
    QSignalSpy changed(&s.model->conversation(),
                       &summon::SummonConversation::transportStoppedChanged);
    engine::SongMapModel map = s.client->map();
    if (steps) {
        map.path = {engine::PathStep{}};
    }
    kit::ClientSetters(*s.client).setMap(map);
    kit::ClientSetters(*s.client).setTransport(transport);
    kit::ClientSetters(*s.client).setSongComplete(complete);
    QCOMPARE(s.model->isTransportStopped(), stopped);
    QCOMPARE(s.model->conversation().property("transportStopped").toBool(), stopped);
    if (!listeningBack) { // listening back is read when asked
        // The value starts out true, so it signals nothing when it stays true and once when it
        // turns false, although three setters run.
        QCOMPARE(changed.count(), stopped ? 0 : 1);
    }
}

VELMORIN_TEST(tst_summon_conversation, SummonConversationTest, Core)
#include "tst_summon_conversation.moc"
