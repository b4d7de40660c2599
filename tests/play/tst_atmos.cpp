/*
 * Checks the ATMOS model by what it sends to the sound engine and what it shows the player. The
 * texture caption, the reply verdict and the announcement are plain functions, so tables of rows
 * cover them without a rig. The remaining tests build an AtmosRig and apply a snapshot first,
 * because listening back or not, and a texture playing or not, decide what a key press does. The
 * tests then move replies and time on with flush, run or advance, and read the recorded requests,
 * the toasts and the waiting confirmation. FakeMockAtmos stands in for the engine in the
 * simulation test.
 */
#include "ReviewRig.h"
#include "TestClass.h"
#include "play/model/Atmos.h"
#include "play/model/AtmosInstall.h"
#include "play/model/AtmosReply.h"
#include "play/model/MockAtmosControl.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace rig;
using Kind = play::AtmosReplyVerdict::Kind;

// Lets the verdict kind travel through a QVariant, which addColumn and QFETCH need for the "kind"
// column of replyRule. The macro has to stand at global scope, before the first use of the type.
Q_DECLARE_METATYPE(play::AtmosReplyVerdict::Kind)

namespace {

// The texture that state() reports as playing. The snapshots test reads its name and since_bar
// back out of the model, so a change here has to be made there too.
const QString playingTexture = QStringLiteral(
    R"({"name":"Glass Choir Drift","pack":"Night Textures Vol 2","fit":0.82,"kind":"pitched","since_bar":4,"state":"on"})");

// Listening back, or composing; with a texture playing, or none; the song
// complete or not.
Snap state(bool listening, bool texture, bool complete = false) {
    Snap s;
    s.bar = 12;
    s.complete = complete;
    // The listening position is the same bar 12 as the snapshot's own bar.
    s.review = reviewBlock(listening, 12, 30);
    // No texture is an explicit JSON null, not a missing key. The model tells the two apart: null
    // means that the engine knows ATMOS and plays none, while a missing key means that it does not
    // support it.
    s.atmos = texture ? QJsonDocument::fromJson(playingTexture.toUtf8()).object()
                      : QJsonValue(QJsonValue::Null);
    return s;
}

// Adds the ATMOS model to the review rig. With mock set, the base is built for the imitation of
// listening back, which branchWithTheListeningBackImitation uses.
struct AtmosRig : ReviewRig {
    explicit AtmosRig(bool mock = false)
        : ReviewRig(mock) {
        // Done in the body because it needs the client, link and review that the base constructor
        // has set up by then.
        atmos = play::installAtmos(*client, *link, *review);
    }
    play::Atmos* atmos = nullptr;
};

// The diagnostics' simulation as ATMOS sees it.
class FakeMockAtmos final : public play::MockAtmosControl {
public:
    // Keeps a reference, so the Atmos has to outlive this object. In theSimulation the rig is
    // declared first and is therefore destroyed last.
    explicit FakeMockAtmos(play::Atmos& atmos)
        : atmos_(atmos) {}
    int state() const override { return state_; }
    // Turns the state number into what the engine would have reported. State 3, for example, gives
    // "swap_pending" with pending bar 16 and the next name "Low Tide"; state 2 gives a plain "on".
    std::optional<engine::AtmosWire> wire() const override {
        // Outside 1 to 5 there is no simulated texture. This check also keeps the index into the
        // table below within bounds, so it has to come before it.
        if (state_ <= 0 || state_ >= 6) {
            return std::nullopt;
        }
        // Indexed by the state number. The first and last entries hold the places of 0 and 6,
        // which have already returned, so that "starting" stays at 1.
        static const char* const names[] = {"server",   "starting", "on", "swap_pending",
                                            "swapping", "stopping", "off"};
        engine::AtmosWire w;
        w.name = QStringLiteral("Glass Choir Drift");
        w.pack = QStringLiteral("Night Textures Vol 2");
        w.fit = 0.82;
        w.kind = QStringLiteral("pitched");
        w.state = QString::fromLatin1(names[state_]);
        // The bar is counted from zero: 16 here is the "lands on bar 17" of the toast in
        // theSimulation.
        if (state_ == 3) {
            w.pendingBar = 16;
        }
        // The next texture is named both while it waits and while it fades in; the bar belongs to
        // the waiting state alone.
        if (state_ == 3 || state_ == 4) {
            w.nextName = QStringLiteral("Low Tide");
        }
        return w;
    }
    // Called by the model's requests and timers as well as by the test. The state is stored before
    // mergeAtmos, so whatever the model reads back through state() and wire() is already the new
    // one.
    void setState(int state) override {
        state_ = state;
        states << state;
        atmos_.mergeAtmos();
    }
    // Every state set so far, in order, so that a test can see which step the model chose last.
    QList<int> states;

private:
    play::Atmos& atmos_;
    int state_ = 0;
};

} // namespace

// ATMOS: requests, confirmations while listening back, the reply rule and
// what the player is told.
class AtmosTest : public QObject {
    Q_OBJECT

private slots:
    // The fit is a QVariant so that an invalid one can stand for a texture without a fit. An empty
    // caption stands for no caption.
    void textureCaption_data() {
        QTest::addColumn<QVariant>("fit");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("fit and kind") << QVariant(0.82) << "pitched"
                                      << "fit 0.82 · pitched";
        QTest::newRow("fit alone") << QVariant(0.82) << ""
                                   << "fit 0.82";
        QTest::newRow("two decimals") << QVariant(0.5) << ""
                                      << "fit 0.50";
        // 0.125 is exact in binary and so a true tie at two decimals. printf rounds it to the even
        // digit, 0.12, where rounding halves up would give 0.13.
        QTest::newRow("a tie rounds as printf does") << QVariant(0.125) << ""
                                                     << "fit 0.12";
        // For noise the fit is left out even when there is one.
        QTest::newRow("noise whatever the fit") << QVariant(0.5) << "noise"
                                                << "noise";
        QTest::newRow("no fit") << QVariant() << "pitched"
                                << "pitched";
        QTest::newRow("nothing") << QVariant() << ""
                                 << "";
    }
    void textureCaption() {
        QFETCH(QVariant, fit);
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        const std::optional<double> f =
            fit.isValid() ? std::optional(fit.toDouble()) : std::nullopt;
        QCOMPARE(play::textureCaption(f, kind).value_or(QString()), caption);
        // An optional holding an empty string would pass the comparison above, so having no
        // caption is checked on its own.
        QCOMPARE(play::textureCaption(f, kind).has_value(), !caption.isEmpty());
    }

    // The rows fix which sign wins when status and body disagree: first 404, 405 or an unknown
    // action, then a refusal in the body, then the HTTP status.
    void replyRule_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("retrying");
        QTest::addColumn<int>("attempt");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("detail");
        // The status decides before the body is looked at; by the body alone this would be a
        // refusal.
        QTest::newRow("405 even with ok false")
            << 405 << R"({"ok":false})" << false << 0 << Kind::TooOld << "";
        QTest::newRow("404") << 404 << "" << false << 0 << Kind::TooOld << "";
        // An old engine may also answer 200 and name the action as unknown. The text is recognised
        // under "error" and, in the next row, under "reason".
        QTest::newRow("unknown action") << 200 << R"({"ok":false,"error":"unknown action atmos"})"
                                        << false << 0 << Kind::TooOld << "";
        QTest::newRow("unknown action as reason")
            << 200 << R"({"ok":false,"reason":"unknown action atmos"})" << false << 0
            << Kind::TooOld << "";
        QTest::newRow("no answer")
            << 0 << "" << false << 0 << Kind::NoAnswer << "The sound engine did not answer.";
        // The same reply has three readings. A first send asks the player at once, a retry tries
        // again because the branch may not have taken hold yet, and attempt 16 gives up and asks.
        QTest::newRow("needs branch, first send")
            << 200 << R"({"ok":false,"needs":"branch"})" << false << 0 << Kind::AskBranch << "";
        QTest::newRow("needs branch, retry")
            << 200 << R"({"ok":false,"needs":"branch"})" << true << 0 << Kind::Retry << "";
        QTest::newRow("needs branch, 16th retry")
            << 200 << R"({"ok":false,"needs":"branch"})" << true << 16 << Kind::AskBranch << "";
        // Attempt 15 is the last that may still be followed by another; 16 is the cap.
        QTest::newRow("still seeking, retry")
            << 200 << R"({"ok":false,"error":"still seeking"})" << true << 15 << Kind::Retry << "";
        // Seeking is worth waiting for just after a branch. On a first send the same words are an
        // ordinary refusal.
        QTest::newRow("still seeking, first send")
            << 200 << R"({"ok":false,"error":"still seeking"})" << false << 0 << Kind::Refused
            << "still seeking";
        QTest::newRow("landing as reason")
            << 200 << R"({"ok":false,"reason":"landing"})" << true << 2 << Kind::Retry << "";
        // Only a need for "branch" has a meaning of its own here. With neither error nor reason in
        // the body, the detail falls back to the status.
        QTest::newRow("needs something else")
            << 200 << R"({"ok":false,"needs":"rest"})" << false << 0 << Kind::Refused << "HTTP 200";
        QTest::newRow("refused with reason") << 200 << R"({"ok":false,"reason":"no textures"})"
                                             << false << 0 << Kind::Refused << "no textures";
        // A body that says ok false outranks the error status, so the player sees "boom" and not
        // "HTTP 500".
        QTest::newRow("refused at 500")
            << 500 << R"({"ok":false,"error":"boom"})" << false << 0 << Kind::Refused << "boom";
        QTest::newRow("HTTP error")
            << 500 << "simulated failure" << false << 0 << Kind::HttpError << "HTTP 500";
        // The reverse does not hold: ok true cannot rescue an error status.
        QTest::newRow("HTTP error with ok true")
            << 503 << R"({"ok":true})" << false << 0 << Kind::HttpError << "HTTP 503";
        QTest::newRow("unchanged")
            << 200 << R"({"ok":true,"unchanged":true})" << false << 0 << Kind::Unchanged << "";
        QTest::newRow("taken") << 200 << R"({"ok":true,"name":"x"})" << false << 0 << Kind::Announce
                               << "";
        // At 200 a reply counts as taken unless its body says otherwise, so text that is not JSON
        // and an empty object both pass.
        QTest::newRow("not JSON") << 200 << "fine" << false << 0 << Kind::Announce << "";
        QTest::newRow("empty object") << 200 << "{}" << false << 0 << Kind::Announce << "";
    }
    void replyRule() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, retrying);
        QFETCH(int, attempt);
        QFETCH(Kind, kind);
        QFETCH(QString, detail);
        const play::AtmosReplyVerdict verdict =
            play::atmosReplyVerdict(status, body, retrying, attempt);
        QCOMPARE(verdict.kind, kind);
        QCOMPARE(verdict.detail, detail);
    }

    // Bars in replies count from zero and are shown from one, so at_bar 16 reads "bar 17". An
    // empty title stands for no notice at all.
    void announcement_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<double>("seconds");
        const QString lowTide = QStringLiteral(
            R"({"name":"Low Tide","pack":"Night Textures Vol 2","fit":0.82,"kind":"pitched","at_bar":16})");
        QTest::newRow("next while playing")
            << "next" << lowTide << true << "ATMOS next · Low Tide"
            << "Night Textures Vol 2 · fit 0.82 · pitched · lands on bar 17" << 3.5;
        // The texture stopped between the request and the reply. There is nothing left to follow,
        // so the title drops "next" and the bar is where the texture starts, not where it lands.
        QTest::newRow("next with nothing playing any more")
            << "next" << lowTide << false << "ATMOS · Low Tide"
            << "Night Textures Vol 2 · fit 0.82 · pitched · from bar 17" << 3.5;
        QTest::newRow("on") << "on"
                            << R"({"name":"Salt Wind","kind":"noise","fit":0.6,"at_bar":3})"
                            << false << "ATMOS · Salt Wind"
                            << "noise · from bar 4" << 3.5;
        // The title says "next" for the op "next" alone; an "on" keeps the plain title even over a
        // playing texture.
        QTest::newRow("on while one plays")
            << "on"
            << R"({"name":"Salt Wind","pack":"Field Hiss","at_bar":3})" << true
            << "ATMOS · Salt Wind"
            << "Field Hiss · from bar 4" << 3.5;
        QTest::newRow("name alone") << "on"
                                    << R"({"name":"Hum"})" << false << "ATMOS · Hum"
                                    << "" << 3.5;
        // 99.4 lies beyond the 64 that announcement() passes as the song's length. It is held at
        // 64 and shown as bar 65.
        QTest::newRow("bar read leniently, held in the song")
            << "on"
            << R"({"name":"Hum","at_bar":99.4})" << false << "ATMOS · Hum"
            << "from bar 65" << 3.5;
        // A bar sent as a string is not converted; the notice goes out without its bar part.
        QTest::newRow("bar not a number")
            << "on"
            << R"({"name":"Hum","at_bar":"3"})" << false << "ATMOS · Hum"
            << "" << 3.5;
        QTest::newRow("off from a bar") << "off"
                                        << R"({"ok":true,"at_bar":7})" << true << "ATMOS off"
                                        << "fades out over 2 bars from bar 8" << 3.0;
        QTest::newRow("off") << "off"
                             << "{}" << true << "ATMOS off"
                             << "fades out over 2 bars" << 3.0;
        // Without a name there is nothing to announce for "on" or "next". "off" needs none, as the
        // rows above show.
        QTest::newRow("on without a name") << "on"
                                           << R"({"ok":true})" << false << ""
                                           << "" << 0.0;
        QTest::newRow("empty name") << "next"
                                    << R"({"name":""})" << true << ""
                                    << "" << 0.0;
    }
    void announcement() {
        QFETCH(QString, op);
        QFETCH(QString, reply);
        QFETCH(bool, playing);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(double, seconds);
        const auto object = QJsonDocument::fromJson(reply.toUtf8()).object();
        const auto notice = play::atmosAnnouncement(op, object, playing, 64);
        // When no notice is expected, the detail and seconds columns are not looked at.
        QCOMPARE(notice.has_value(), !title.isEmpty());
        if (notice) {
            QCOMPARE(notice->title, title);
            QCOMPARE(notice->detail, detail);
            QCOMPARE(notice->seconds, seconds);
        }
    }

    // What A and ⌥A do in each state.
    void requests_data() {
        QTest::addColumn<bool>("listening");
        QTest::addColumn<bool>("texture");
        QTest::addColumn<bool>("complete");
        // The keys are split at spaces, so "A ⌥A" is two presses.
        QTest::addColumn<QString>("keys"); // "A" and "⌥A" in order
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("confirm");
        QTest::newRow("A, nothing playing")
            << false << false << false << "A" << QStringList{R"(atmos {"op":"on"})"} << "";
        QTest::newRow("A, a texture playing")
            << false << true << false << "A" << QStringList{R"(atmos {"op":"next"})"} << "";
        // There is nothing to switch off, so no request goes out and no confirmation opens.
        QTest::newRow("⌥A, nothing playing")
            << false << false << false << "⌥A" << QStringList{} << "";
        QTest::newRow("⌥A, a texture playing")
            << false << true << false << "⌥A" << QStringList{R"(atmos {"op":"off"})"} << "";
        // While listening back the first press sends nothing. It leaves the op waiting, since
        // carrying it out means branching the song.
        QTest::newRow("A while listening")
            << true << false << false << "A" << QStringList{} << "on";
        QTest::newRow("⌥A while listening")
            << true << true << false << "⌥A" << QStringList{} << "off";
        // ⌥A confirms a waiting "off" but replaces any other op, whereas A in the next row
        // confirms whatever waits, even an "off".
        QTest::newRow("⌥A replaces a waiting op")
            << true << true << false << "A ⌥A" << QStringList{} << "off";
        // The branch goes out first and the op after it; the op that waited is sent, not the one
        // of the key that confirmed it.
        QTest::newRow("A confirms a waiting off")
            << true << true << false << "⌥A A"
            << QStringList{R"(review "branch")", R"(atmos {"op":"off"})"} << "";
        QTest::newRow("⌥A confirms a waiting off")
            << true << true << false << "⌥A ⌥A"
            << QStringList{R"(review "branch")", R"(atmos {"op":"off"})"} << "";
        QTest::newRow("A twice confirms on")
            << true << false << false << "A A"
            << QStringList{R"(review "branch")", R"(atmos {"op":"on"})"} << "";
        // A complete song takes neither a request nor a confirmation, even with a texture playing.
        QTest::newRow("at the end of a complete song")
            << true << true << true << "A ⌥A" << QStringList{} << "";
    }
    void requests() {
        QFETCH(bool, listening);
        QFETCH(bool, texture);
        QFETCH(bool, complete);
        QFETCH(QString, keys);
        QFETCH(QStringList, sent);
        QFETCH(QString, confirm);
        AtmosRig r;
        r.apply(state(listening, texture, complete));
        r.apply(state(listening, texture, complete));
        for (const QString& key : keys.split(u' ')) {
            if (key == u"A") {
                r.atmos->atmosNext();
            } else {
                r.atmos->atmosOff();
            }
        }
        // The op follows on the branch's reply, so the replies have to be let in before the list
        // of requests is whole.
        r.sender->flush();
        QCOMPARE(r.sender->sent(), sent);
        QCOMPARE(r.atmos->atmosConfirm().value_or(QString()), confirm);
    }

    // One confirmation at a time: asking for ATMOS closes the review's card and the map's card.
    void aRequestWhileListeningTakesOverTheOtherCards() {
        AtmosRig r;
        r.apply(state(true, false));
        r.link->press(3);
        QVERIFY(r.review->reviewConfirm());
        r.atmos->atmosNext();
        QVERIFY(!r.review->reviewConfirm());
        r.review->branchCard()->askMapBranch(4, std::nullopt);
        r.atmos->atmosNext(); // confirms the waiting "on"
        r.atmos->cancelAtmosBranch();
        // Nothing has flushed the sender, so the player still counts as listening back and the
        // request asks again instead of going out.
        r.atmos->requestAtmos(QStringLiteral("on"));
        QVERIFY(!r.review->branchCard()->mapConfirm());
        QCOMPARE(r.atmos->atmosConfirm(), std::optional<QString>(QStringLiteral("on")));
        QSignalSpy cancelled(r.atmos, &play::Atmos::atmosConfirmChanged);
        r.atmos->cancelAtmosBranch();
        r.atmos->cancelAtmosBranch();
        // The second cancel finds nothing waiting and must stay silent.
        QCOMPARE(cancelled.size(), 1);
    }

    // Whatever the reason the branch fails for, the toast speaks of the branch and not of ATMOS.
    void aFailedBranchDropsTheOp_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << 200 << R"({"ok":false,"error":"not listening back"})"
                                 << "Branch / not listening back";
        QTest::newRow("no answer") << 0 << ""
                                   << "Branch / The sound engine did not answer.";
        QTest::newRow("too old") << 404 << ""
                                 << "Listening back needs a newer sound engine / Alt-click still "
                                    "branches there (that erases what follows).";
    }
    void aFailedBranchDropsTheOp() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, toast);
        AtmosRig r;
        r.apply(state(true, false));
        r.sender->script(QStringLiteral("review"), {{status, body}});
        r.atmos->atmosNext();
        r.atmos->confirmAtmosBranch();
        r.run(1);
        // The op was bound to the branch. Sent without it, it would change the song where the
        // player had not agreed to.
        QCOMPARE(r.sender->sent(), QStringList{R"(review "branch")"});
        QCOMPARE(r.toasts(), QStringList{toast});
        QVERIFY(!r.atmos->atmosConfirm());
    }

    // The reply rule as the player meets it.
    void replies_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("retrying");
        QTest::addColumn<int>("attempt");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("sends");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QStringList>("toasts");
        // Shared by the rows in which the engine turns out to be too old, whether by status or by
        // body.
        const QString newer = QStringLiteral(
            "ATMOS needs a newer sound engine / This needs a newer sound engine. Please "
            "reinstall Velmorin.");
        QTest::newRow("405") << "on" << false << 0 << 405 << R"({"ok":false})" << 1 << ""
                             << QStringList{newer};
        QTest::newRow("unknown action")
            << "on" << false << 0 << 200 << R"({"ok":false,"error":"unknown action atmos"})" << 1
            << "" << QStringList{newer};
        // No answer is a failure: "ATMOS off" is not announced.
        QTest::newRow("no answer to off")
            << "off" << false << 0 << 0 << "" << 1 << ""
            << QStringList{"ATMOS / The sound engine did not answer."};
        QTest::newRow("off taken") << "off" << false << 0 << 200 << R"({"ok":true})" << 1 << ""
                                   << QStringList{"ATMOS off / fades out over 2 bars"};
        // The request was taken, so this is no failure, but without a name there is nothing to say
        // either.
        QTest::newRow("on taken without a name")
            << "on" << false << 0 << 200 << R"({"ok":true})" << 1 << "" << QStringList{};
        QTest::newRow("unchanged") << "off" << false << 0 << 200
                                   << R"({"ok":true,"unchanged":true})" << 1 << "" << QStringList{};
        QTest::newRow("needs branch asks")
            << "on" << false << 0 << 200 << R"({"ok":false,"needs":"branch"})" << 1 << "on"
            << QStringList{};
        // Starting at the cap leaves room for this one send; its refusal turns into the question.
        QTest::newRow("needs branch after the last retry asks")
            << "next" << true << 16 << 200 << R"({"ok":false,"needs":"branch"})" << 1 << "next"
            << QStringList{};
        // Attempts 0 to 16 make 17 sends: the first sixteen replies each lead to another, the last
        // one asks.
        QTest::newRow("retries until the cap, then asks")
            << "next" << true << 0 << 200 << R"({"ok":false,"needs":"branch"})" << 17 << "next"
            << QStringList{};
        // The same 17 sends, but a branch would not help against seeking, so the end is a refusal
        // toast and no question.
        QTest::newRow("still seeking, retrying to the cap")
            << "on" << true << 0 << 200 << R"({"ok":false,"error":"still seeking"})" << 17 << ""
            << QStringList{"ATMOS / still seeking"};
        QTest::newRow("refused") << "on" << false << 0 << 200 << R"({"ok":false})" << 1 << ""
                                 << QStringList{"ATMOS / HTTP 200"};
        QTest::newRow("HTTP error") << "on" << false << 0 << 502 << "bad gateway" << 1 << ""
                                    << QStringList{"ATMOS / HTTP 502"};
        QTest::newRow("next announced")
            << "next" << false << 0 << 200
            << R"({"ok":true,"name":"Low Tide","pack":"Night Textures Vol 2","fit":0.82,"kind":"pitched","at_bar":16})"
            << 1 << ""
            << QStringList{
                   "ATMOS next · Low Tide / Night Textures Vol 2 · fit 0.82 · pitched · lands on "
                   "bar 17"};
    }
    // Sends one op and lets the same answer meet it and each retry.
    void replies() {
        QFETCH(QString, op);
        QFETCH(bool, retrying);
        QFETCH(int, attempt);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(int, sends);
        QFETCH(QString, confirm);
        QFETCH(QStringList, toasts);
        AtmosRig r;
        r.apply(state(false, true));
        r.sender->answer(QStringLiteral("atmos"), {status, body});
        // The current retry generation is passed in, so the retries count as fresh;
        // staleRetryAfterClear covers the other case.
        r.atmos->sendAtmos(op, retrying, attempt, r.review->retryGeneration());
        // The op is on record as sent before any reply has come in.
        QCOMPARE(r.atmos->atmosSent()->op, op);
        // Long enough for the longest row, with its 17 sends, to finish.
        r.run(5);
        QVERIFY(!r.atmos->atmosSent());
        QCOMPARE(r.sender->sentNamed(QStringLiteral("atmos")).size(), sends);
        QCOMPARE(r.atmos->atmosConfirm().value_or(QString()), confirm);
        QCOMPARE(r.shown, toasts);
    }

    // A retry after a branch is dropped once CLEAR (or a key, a new listening,
    // a return) has moved the player on.
    void staleRetryAfterClear() {
        AtmosRig r;
        r.apply(state(true, false));
        // Each ATMOS request gets this refusal, so without the clear below the retries would go on
        // to the cap and end in a question.
        r.sender->answer(QStringLiteral("atmos"), {200, R"({"ok":false,"needs":"branch"})"});
        // The first press leaves "on" waiting, the second confirms it.
        r.atmos->atmosNext();
        r.atmos->atmosNext();
        r.sender->flush(); // the branch, the first send and its refusal
        QCOMPARE(r.sender->sentNamed(QStringLiteral("atmos")).size(), 1);
        // Comes while a retry is due. The next five seconds then have to pass with no further send
        // and no confirmation.
        r.link->clearSong();
        r.run(5);
        QCOMPARE(r.sender->sentNamed(QStringLiteral("atmos")).size(), 1);
        QVERIFY(!r.atmos->atmosConfirm());
    }

    void snapshots() {
        AtmosRig r;
        QSignalSpy changed(r.atmos, &play::Atmos::atmosChanged);
        Snap s = state(false, false);
        // Removes the key altogether, unlike state(false, false), which sends it as null.
        s.atmos.reset();
        r.apply(s);
        QVERIFY(!r.atmos->atmosSupported()); // no key at all
        r.apply(state(false, false));
        QVERIFY(r.atmos->atmosSupported()); // the key, null
        QVERIFY(!r.atmos->atmos());
        r.apply(state(false, true));
        r.apply(state(false, true));
        // One signal for four snapshots: gaining support without a texture is no change, and
        // neither is the same texture reported twice.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(r.atmos->atmos()->name, QStringLiteral("Glass Choir Drift"));
        QCOMPARE(r.atmos->atmosValue().toMap().value(QStringLiteral("sinceBar")).toInt(), 4);
        QCOMPARE(r.atmos->textureCaption(QVariant(0.82), QStringLiteral("pitched")),
                 QStringLiteral("fit 0.82 · pitched"));

        // A waiting confirmation lives on while listening back only.
        r.apply(state(true, true));
        r.atmos->atmosOff();
        r.apply(state(true, true));
        QCOMPARE(r.atmos->atmosConfirm(), std::optional<QString>(QStringLiteral("off")));
        r.apply(state(false, true));
        QVERIFY(!r.atmos->atmosConfirm());
    }

    void theSimulation() {
        AtmosRig r;
        r.apply(state(false, false));
        // State 0 simulates nothing, so attaching the fake leaves the engine's own null in place.
        FakeMockAtmos mock(*r.atmos);
        r.atmos->setMockAtmos(&mock); // in its state 0 the engine's ATMOS shows
        QVERIFY(!r.atmos->atmos());
        mock.setState(2);
        QCOMPARE(r.atmos->atmos()->state, QStringLiteral("on"));

        r.atmos->atmosNext(); // "next" while one plays
        QCOMPARE(mock.states.last(), 3);
        r.atmos->atmosOff();
        QCOMPARE(mock.states.last(), 5);
        // 1.6 seconds carry the model past the end of the fade, from stopping to off.
        r.time->advance(1.6);
        QCOMPARE(mock.states.last(), 6);
        QVERIFY(!r.atmos->atmos()); // state 6 simulates none
        // The same key as above now gives state 1 instead of 3, because the choice between "on"
        // and "next" goes by the simulated texture.
        r.atmos->atmosNext();       // nothing plays: "on" in the simulation
        QCOMPARE(mock.states.last(), 1);
        r.time->advance(1.6);
        QCOMPARE(mock.states.last(), 2);
        QVERIFY(r.sender->sent().isEmpty()); // the engine heard nothing
        QCOMPARE(r.toasts(),
                 (QStringList{"ATMOS next · Low Tide / Night Textures Vol 2 · fit 0.82 · pitched · "
                              "lands on bar 17",
                              "ATMOS · Glass Choir Drift / Night Textures Vol 2 · fit 0.82 · "
                              "pitched · from bar 14"}));
    }

    // Without a review block from the engine, listening back is imitated on this side, and
    // branching has to work there too.
    void branchWithTheListeningBackImitation() {
        AtmosRig r(true);
        Snap s = state(false, false);
        // With no review block in the snapshot, the rig's imitation is what makes listenFromBar
        // work.
        s.review.reset();
        s.bar = 16;
        r.apply(s);
        r.review->listenFromBar(4);
        r.atmos->atmosNext();
        QCOMPARE(r.atmos->atmosConfirm(), std::optional<QString>(QStringLiteral("on")));
        r.atmos->atmosNext();
        // The imitation ends listening back at once, with no reply to wait for.
        QVERIFY(!r.review->review().active);
        r.run(0.35);
        // No "review" request appears: the imitation gets by with pause, resume and seek. The op
        // comes last, after the seek to the bar it belongs to.
        QCOMPARE(r.sender->sent(), (QStringList{"pause null", "resume null", R"(seek {"bar":4})",
                                                R"(atmos {"op":"on"})"}));
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc output has to be included below the class,
// as the next line does.
VELMORIN_TEST(tst_atmos, AtmosTest, Core)
#include "tst_atmos.moc"
