// How the engine's answers to the song commands read, and what the player is
// told.
#include "TestClass.h"
#include "songfiles/model/SongReplies.h"

#include <QTest>

using namespace songfiles;
using namespace Qt::StringLiterals;
using Kind = engine::Toast::Kind;

// Feeds reply bodies, well formed and broken, to the functions that turn them into outcomes, and
// compares the resulting flags and notice texts literally, so a wording change has to be made here
// too. Qt Test runs a slot once for each row of the slot named after it with _data, and QFETCH
// finds a column by its name and type, so both halves must change together. The cases share no
// state: the inputs are built anew in each slot. The last slot checks the typed readers of single
// reply keys directly.
class SongRepliesTest : public QObject {
    Q_OBJECT
private slots:
    void opened_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<double>("seconds");
        const QString sent = u"/Songs/Night Drive/song.velmorin"_s;
        // Ends just before the bar number, which the rows append: the expected bar is the reply's
        // frontier plus one, or 1 when there is no usable frontier.
        const QString paused = u"paused at bar 1 · PLAY listens · a key composes on from bar "_s;
        // Frontier 11 gives bar 12. The plain literals land in QString columns because Qt Test
        // stores a const char* as a QString.
        QTest::newRow("frontier 11") << R"({"ok": true, "name": "Nacht", "frontier": 11})" << sent
                                     << true << "Opened Nacht" << paused + u"12"_s << 6.0;
        // The sent file is called song, which says nothing about the song, so the title comes from
        // its folder, Night Drive.
        QTest::newRow("no frontier, no name: the song folder")
            << R"({"ok": true})" << sent << true << "Opened Night Drive" << paused + u"1"_s << 6.0;
        // An empty name counts as no name. Here the file has a telling name of its own, so Loop is
        // used and not the folder Songs.
        QTest::newRow("a file named after the song")
            << R"({"ok": true, "name": ""})" << u"/Songs/Loop.velmorin"_s << true << "Opened Loop"
            << paused + u"1"_s << 6.0;
        // 3.5 is neither rounded nor cut to 3, which would give bar 4; it is treated as absent and
        // the text falls back to bar 1.
        QTest::newRow("a fractional frontier is not a bar")
            << R"({"ok": true, "name": "N", "frontier": 3.5})" << sent << true << "Opened N"
            << paused + u"1"_s << 6.0;
        // A substitution replaces the paused text altogether and raises the time from 6 to 20
        // seconds. The missing "from" shows as a question mark.
        QTest::newRow("one substitution without its old clip")
            << R"({"ok": true, "name": "N", "substituted": [{"role": "bass", "to": {"name": "Sub 2"}}]})"
            << sent << true << "Opened N" << u"substituted (not found on disk): bass: ? → Sub 2"_s
            << 20.0;
        // A missing role, a name that is a number and an object without a name all read as a
        // question mark, and the entry is still listed. Entries are joined by a middle dot.
        QTest::newRow("two substitutions")
            << R"({"ok": true, "name": "N", "substituted": [
                   {"role": "bass", "from": {"name": "A"}, "to": {"name": "B"}},
                   {"from": {"name": 3}, "to": {}}]})"
            << sent << true << "Opened N"
            << u"substituted (not found on disk): bass: A → B · ?: ? → ?"_s << 20.0;
        // Dropped takes alone keep the paused text, with frontier 3 giving bar 4, and are appended
        // to it; the time still rises to 20 seconds.
        QTest::newRow("one take dropped")
            << R"({"ok": true, "name": "N", "frontier": 3, "dropped": [{"role": "you"}]})" << sent
            << true << "Opened N" << paused + u"4 · dropped 1 take whose file is gone"_s << 20.0;
        // With both lists present the substitutions come first and the paused text is left out.
        // Only "take" changes to "takes" for two; the rest of the phrase stays.
        QTest::newRow("two takes dropped after a substitution")
            << R"({"ok": true, "name": "N", "substituted": [{"role": "pads"}],
                   "dropped": [{}, {}]})"
            << sent << true << "Opened N"
            << u"substituted (not found on disk): pads: ? → ? · dropped 2 takes whose file is gone"_s
            << 20.0;
        // Entries that are not objects are not counted, so two numbers leave neither a dropped
        // text nor the longer time.
        QTest::newRow("dropped that is not a list of objects")
            << R"({"ok": true, "name": "N", "dropped": [1, 2]})" << sent << true << "Opened N"
            << paused + u"1"_s << 6.0;
        QTest::newRow("refused with a reason") << R"({"ok": false, "error": "no song at /x"})"
                                               << sent << false << "Could not open the song"
                                               << "no song at /x" << 12.0;
        // Only a JSON true means success. The number 1 is a refusal, and as the reply holds no
        // error text the stock reason is shown, even though a name is present.
        QTest::newRow("ok that is not true")
            << R"({"ok": 1, "name": "N"})" << sent << false << "Could not open the song"
            << "the sound engine gave no reason" << 12.0;
        QTest::newRow("no answer") << "" << sent << false << "Could not open the song"
                                   << "the sound engine gave no reason" << 12.0;
        QTest::newRow("not JSON") << "<html>" << sent << false << "Could not open the song"
                                  << "the sound engine gave no reason" << 12.0;
    }
    void opened() {
        QFETCH(QString, body);
        QFETCH(QString, sent);
        QFETCH(bool, ok);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(double, seconds);
        const OpenOutcome outcome = openOutcome(body, sent);
        QCOMPARE(outcome.ok, ok);
        QCOMPARE(outcome.notice.toast.title, title);
        QCOMPARE(outcome.notice.toast.detail, detail);
        QCOMPARE(outcome.notice.seconds, seconds);
        // The kind has no column of its own, since in these rows it follows from ok.
        QCOMPARE(outcome.notice.toast.kind, ok ? Kind::Notice : Kind::Failed);
        // A song that opened can be shown in the file manager.
        QCOMPARE(outcome.notice.toast.path, ok ? std::optional<QString>(sent) : std::nullopt);
    }

    void saved_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("autosave");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("title"); // empty: no notice
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("path");
        const QString sent = u"/Songs/Night Drive.velmorin"_s;
        // Begins after the number, and the word stays plural for a count of 1.
        const QString steps = u" steps · autosaves every minute and after each step"_s;
        // The reply's path differs from the sent one here, and the notice must carry the reply's.
        QTest::newRow("one step is still steps")
            << R"({"ok": true, "name": "Night Drive", "steps": 1, "path": "/Songs/Night Drive/song.velmorin"})"
            << false << true << "Saved Night Drive" << u"1"_s + steps
            << "/Songs/Night Drive/song.velmorin";
        QTest::newRow("no path: the sent one")
            << R"({"ok": true, "name": "N", "steps": 4})" << false << true << "Saved N"
            << u"4"_s + steps << sent;
        // The name is taken from the reply's path, not from the sent one, which would give Night
        // Drive. A reply without steps counts as 0.
        QTest::newRow("no name: the song folder, not song")
            << R"({"ok": true, "path": "/Songs/Loop/song.velmorin"})" << false << true
            << "Saved Loop" << u"0"_s + steps << "/Songs/Loop/song.velmorin";
        QTest::newRow("no name, no path: the sent file")
            << R"({"ok": true})" << false << true << "Saved Night Drive" << u"0"_s + steps << sent;
        QTest::newRow("refused") << R"({"ok": false, "error": "disk full"})" << false << false
                                 << "Could not save the song"
                                 << "disk full"
                                 << "";
        QTest::newRow("no answer") << "" << false << false << "Could not save the song"
                                   << "the sound engine gave no reason"
                                   << "";
        // The empty title stands for no notice; the detail and path columns are then never
        // compared.
        QTest::newRow("autosave saved: silent")
            << R"({"ok": true, "name": "N"})" << true << true << ""
            << ""
            << "";
        // Silent towards the player only: the outcome still reports ok as false to its caller.
        QTest::newRow("autosave failed: silent")
            << R"({"ok": false, "error": "x"})" << true << false << ""
            << ""
            << "";
    }
    void saved() {
        QFETCH(QString, body);
        QFETCH(bool, autosave);
        QFETCH(bool, ok);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(QString, path);
        // The path repeats the literal called sent in saved_data; the two must stay equal, as some
        // rows expect the name and path derived from it.
        const SaveOutcome outcome = saveOutcome(body, u"/Songs/Night Drive.velmorin"_s, autosave);
        QCOMPARE(outcome.ok, ok);
        QCOMPARE(outcome.notice.has_value(), !title.isEmpty());
        // The remaining checks dereference the notice, so a silent row has to end here.
        if (!outcome.notice) {
            return;
        }
        QCOMPARE(outcome.notice->toast.title, title);
        QCOMPARE(outcome.notice->toast.detail, detail);
        QCOMPARE(outcome.notice->toast.kind, ok ? Kind::Exported : Kind::Failed);
        QCOMPARE(outcome.notice->seconds, ok ? 5.0 : 12.0);
        // A notice without a path compares as the empty string, which is what the refused rows
        // hold.
        QCOMPARE(outcome.notice->toast.path.value_or(QString()), path);
    }

    void recovered_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        // The shortcut's text is asked of the code under test, so these rows do not pin how it is
        // written.
        const QString after = u" · paused at bar 1 · PLAY listens · a key composes on · "_s +
                              saveShortcutText() + u" to keep it"_s;
        // The reply has neither name nor steps, so both come from the offer set up in recovered().
        // Unlike the save notice, a count of 1 reads "step".
        QTest::newRow("the offer's name and steps")
            << R"({"ok": true})" << true << "Recovered Night Drive" << u"1 step"_s + after;
        QTest::newRow("the engine's name and steps")
            << R"({"ok": true, "name": "Loop", "steps": 12})" << true << "Recovered Loop"
            << u"12 steps"_s + after;
        // When both keys are present, "reason" wins over "error".
        QTest::newRow("a reason") << R"({"ok": false, "reason": "the copy is gone", "error": "e"})"
                                  << false << "Could not recover the song"
                                  << "the copy is gone";
        QTest::newRow("an error") << R"({"ok": false, "error": "e"})" << false
                                  << "Could not recover the song"
                                  << "e";
        // Valid JSON whose top level is an array is handled like a refusal without a reason.
        QTest::newRow("not an object") << "[true]" << false << "Could not recover the song"
                                       << "the sound engine gave no reason";
    }
    void recovered() {
        QFETCH(QString, body);
        QFETCH(bool, ok);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        // The name and count differ from those in the row that sends its own, Loop and 12, so a
        // mix-up of the two sources would show.
        engine::SongAutosave offer;
        offer.name = u"Night Drive"_s;
        offer.steps = 1;
        const RecoverOutcome outcome = recoverOutcome(body, offer);
        QCOMPARE(outcome.ok, ok);
        QCOMPARE(outcome.notice.toast.title, title);
        QCOMPARE(outcome.notice.toast.detail, detail);
        QCOMPARE(outcome.notice.seconds, ok ? 10.0 : 12.0);
        // Holds for successful rows as well: unlike an opened song, a recovered one gives the
        // notice no path.
        QVERIFY(!outcome.notice.toast.path);
    }

    // With no name in the reply or the offer, the title falls back to "the song" instead of ending
    // in a blank.
    void recoveredWithoutAnyName() {
        engine::SongAutosave offer;
        QCOMPARE(recoverOutcome(R"({"ok": true, "steps": 0})", offer).notice.toast.title,
                 u"Recovered the song"_s);
    }

    void prefsReplies_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("engineReply");
        QTest::addColumn<bool>("refusedNotice");
        QTest::newRow("accepted") << R"({"ok": true, "out_dir": "/Music/V"})" << true
                                  << "exports go to /Music/V" << false;
        // The folder comes from the second argument of prefsOutcome, /Out, when the reply names
        // none.
        QTest::newRow("accepted, no folder named")
            << R"({"ok": true})" << true << "exports go to /Out" << false;
        QTest::newRow("refused with an error")
            << R"({"ok": false, "error": "read-only"})" << true << "read-only" << true;
        QTest::newRow("refused, no error") << R"({"ok": false})" << true << "refused" << true;
        // No outcome at all, which differs from a refusal; the last two columns are only fillers
        // for this row.
        QTest::newRow("not an object: ignored") << "" << false << "" << false;
    }
    void prefsReplies() {
        QFETCH(QString, body);
        QFETCH(bool, read);
        QFETCH(QString, engineReply);
        QFETCH(bool, refusedNotice);
        const auto outcome = prefsOutcome(body, u"/Out"_s);
        QCOMPARE(outcome.has_value(), read);
        if (!outcome) {
            return;
        }
        QCOMPARE(outcome->engineReply, engineReply);
        QCOMPARE(outcome->notice.has_value(), refusedNotice);
        if (outcome->notice) {
            QCOMPARE(outcome->notice->toast.title, u"Output folder refused"_s);
            // The refusal's text serves twice, as the stored reply and as the notice's detail.
            QCOMPARE(outcome->notice->toast.detail, engineReply);
            QCOMPARE(outcome->notice->seconds, 10.0);
        }
    }

    void typedKeys() {
        // The dereference relies on this literal being a valid JSON object.
        const QJsonObject reply =
            *replyObject(R"({"n": 3.0, "f": 3.5, "t": 3, "s": "x", "big": 2e9, "ok": "true"})");
        // A whole number written with a decimal point still counts as an integer.
        QCOMPARE(replyInteger(reply, u"n"_s), std::optional<qint64>(3));
        QCOMPARE(replyInteger(reply, u"f"_s), std::nullopt);
        // 2e9 is whole and would fit both a qint64 and a signed 32-bit integer, yet it is refused,
        // so the accepted range ends below that.
        QCOMPARE(replyInteger(reply, u"big"_s), std::nullopt);
        // A number is not converted to text.
        QCOMPARE(replyText(reply, u"t"_s), std::nullopt);
        QCOMPARE(replyText(reply, u"s"_s), std::optional<QString>(u"x"_s));
        // The string "true" is not the boolean true, so it does not count as success.
        QVERIFY(!replyOk(reply));
    }
};

VELMORIN_TEST(tst_songreplies, SongRepliesTest, Core)
#include "tst_songreplies.moc"
