/*
 * Checks how edits made on the summon cards change the draft and shield it from snapshots. One
 * table, cardEdits(), pairs a change with its expected result, and the data functions hand out
 * indexes into it, so a new row reaches the table-driven tests without further code. Each test
 * builds its own rig and calls open() for a known, untouched draft; edits go straight to the
 * draft, while snapshots enter through the model. The later tests hold rules that do not fit the
 * table: tonic wrapping, palette entries, arc shapes and genre picks.
 */
#include "SummonRig.h"
#include "TestClass.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <limits>

using engine::Intent;
using rig::Summon;
using summon::SummonDraft;

namespace {

using Edit = std::function<void(SummonDraft&)>;

// `same` is empty for steps and toggles, which have no call that writes the current value, and for
// the dial, where picking the key already set touches nothing. `changed` compares doubles exactly,
// so the draft must store the value it was given.
struct CardEdit {
    const char* name;
    const char* card;
    Edit change; // moves a field of the default draft
    Edit same;   // writes the value the default draft already holds
    std::function<bool(const Intent&)> changed;
};

// Every card edit, against the default intent (A minor, 90 BPM, 64 bars,
// mood 0.5 / 0.4, swing 0, loose 0.3, every lane but vocal).
const QList<CardEdit>& cardEdits() {
    // The key rows start from A minor, tonic 9: a sharp adds 7 semitones, 16 mod 12 = 4 (E), a
    // flat subtracts 7 and gives 2 (D), and place 3 on the minor ring is 6 (F sharp). Switching
    // the mode keeps the tonic. The list is static, so the references the tests take into it stay
    // valid.
    static const QList<CardEdit> edits{
        {"mood", "mood", [](SummonDraft& d) { d.setMood(0.8, 0.4); },
         [](SummonDraft& d) { d.setMood(0.5, 0.4); },
         [](const Intent& i) { return i.bright == 0.8 && i.intense == 0.4; }},
        {"mode switch", "key", [](SummonDraft& d) { d.setKeyMinor(false); },
         [](SummonDraft& d) { d.setKeyMinor(true); },
         [](const Intent& i) { return !i.minor && i.tonic == 9; }},
        {"sharp", "key", [](SummonDraft& d) { d.stepKeyByFifth(1); }, nullptr,
         [](const Intent& i) { return i.tonic == 4 && i.minor; }},
        {"flat", "key", [](SummonDraft& d) { d.stepKeyByFifth(-1); }, nullptr,
         [](const Intent& i) { return i.tonic == 2 && i.minor; }},
        {"dial middle", "key", [](SummonDraft& d) { d.flipKeyMode(); }, nullptr,
         [](const Intent& i) { return !i.minor && i.tonic == 9; }},
        {"dial", "key", [](SummonDraft& d) { d.setKeyFromDial(3, true); }, nullptr,
         [](const Intent& i) { return i.tonic == 6 && i.minor; }},
        {"tempo", "tempo", [](SummonDraft& d) { d.setTempo(121); },
         [](SummonDraft& d) { d.setTempo(90); }, [](const Intent& i) { return i.bpm == 121; }},
        {"half time", "tempo", [](SummonDraft& d) { d.toggleHalfTime(); }, nullptr,
         [](const Intent& i) { return i.halfTime && i.bpm == 90; }},
        {"length", "length", [](SummonDraft& d) { d.setLengthBars(128); },
         [](SummonDraft& d) { d.setLengthBars(64); },
         [](const Intent& i) { return i.lengthBars == 128; }},
        {"palette", "palette", [](SummonDraft& d) { d.togglePaletteLane(QStringLiteral("bass")); },
         nullptr, [](const Intent& i) { return i.palette.value(QStringLiteral("bass")) == false; }},
        {"groove", "feel", [](SummonDraft& d) { d.setFeelSwing(0.62); },
         [](SummonDraft& d) { d.setFeelSwing(0); },
         [](const Intent& i) { return i.swing == 0.62; }},
        {"reactivity", "feel", [](SummonDraft& d) { d.setFeelLoose(0.9); },
         [](SummonDraft& d) { d.setFeelLoose(0.3); },
         [](const Intent& i) { return i.loose == 0.9; }},
    };
    return edits;
}

// The engine's intent as a snapshot carries it: everything different from
// the default draft.
Intent engineEcho() {
    Intent echo = rig::intent(QStringLiteral("trap"), 1, false, 140, 32);
    echo.bright = 0.1;
    echo.intense = 0.9;
    echo.swing = 0.4;
    echo.loose = 0.7;
    echo.halfTime = true;
    echo.palette.insert(QStringLiteral("bass"), true);
    echo.energyArc = {0.3, 0.6};
    return echo;
}

// Opens the panel on the default intent.
void open(Summon& s) {
    // The order matters: setIntent() replaces whatever intent the opened panel holds, and it
    // touches no card, so a test starts with a clean touched list.
    s.model->openSummon();
    s.model->draft().setIntent(Intent{});
}

} // namespace

// What a card's edit does to the draft: it writes its own fields, marks its
// card touched even when nothing changed, and the engine's later echo of its
// intent leaves the edited draft alone.
class SummonCardEditsTest : public QObject {
    Q_OBJECT

private slots:
    void editMarksItsCard_data() {
        QTest::addColumn<int>("edit");
        for (qsizetype i = 0; i < cardEdits().size(); ++i) {
            QTest::newRow(cardEdits().at(i).name) << int(i);
        }
    }
    void editMarksItsCard() {
        QFETCH(int, edit);
        const CardEdit& e = cardEdits().at(edit);
        Summon s;
        open(s);
        SummonDraft& draft = s.model->draft();
        // Both the caption and the unsure mark are set for the card about to be edited, so that
        // finding them empty afterwards proves the edit removed them.
        draft.setCaptions({{QString::fromUtf8(e.card), QStringLiteral("from: \u2018x\u2019")}});
        draft.setUnsureSections({QString::fromUtf8(e.card)});
        const Intent before = draft.intent();
        QSignalSpy intent(&draft, &SummonDraft::intentChanged);

        e.change(draft);
        // The spy was created after the setup, so it counts the edit alone: a change that writes
        // two fields, such as mood, must still announce itself once.
        QCOMPARE(intent.count(), 1);
        QVERIFY(e.changed(draft.intent()));
        QVERIFY(draft.dirty());
        // Comparing the whole list, not just looking for the card, also shows that no other card
        // was marked.
        QCOMPARE(draft.touchedValue(), QStringList{QString::fromUtf8(e.card)});
        QVERIFY(draft.captions().isEmpty());
        QVERIFY(draft.unsureSections().isEmpty());
        // Fields of other cards stay.
        QCOMPARE(draft.intent().genre, before.genre);
        // Both sides are booleans: the length row goes from 64 to 128 bars and makes both false,
        // while the other rows keep 64 and make both true.
        QCOMPARE(draft.intent().lengthBars == before.lengthBars, QByteArray(e.card) != "length");
        QCOMPARE(draft.intent().energyArc, before.energyArc);
    }

    void touchWithoutChange_data() {
        QTest::addColumn<int>("edit");
        for (qsizetype i = 0; i < cardEdits().size(); ++i) {
            // Calling an empty std::function throws, so rows without a `same` edit are left out
            // here.
            if (cardEdits().at(i).same) {
                QTest::newRow(cardEdits().at(i).name) << int(i);
            }
        }
    }
    void touchWithoutChange() {
        QFETCH(int, edit);
        const CardEdit& e = cardEdits().at(edit);
        Summon s;
        open(s);
        SummonDraft& draft = s.model->draft();
        QSignalSpy intent(&draft, &SummonDraft::intentChanged);
        QSignalSpy touched(&draft, &SummonDraft::touchedChanged);
        e.same(draft);
        // The intent stays silent because no value moved, yet the card counts as touched: choosing
        // the value already there is still a choice. How many touchedChanged signals that takes is
        // left open.
        QCOMPARE(intent.count(), 0);
        QVERIFY(touched.count() >= 1);
        QVERIFY(draft.touched().contains(QString::fromUtf8(e.card)));
        QVERIFY(draft.dirty());
    }

    // The dial is the exception to touching without a change. Clicking the key already set leaves
    // the touched list, the dirty flag and the key caption alone, whereas setKeyMinor(true), which
    // changes no value either, touches the card and drops the caption.
    void dialClickOnTheSetKeyTouchesNothing() {
        Summon s;
        open(s);
        SummonDraft& draft = s.model->draft();
        draft.setKeyCaption(QStringLiteral("the genre\u2019s usual key"));
        draft.setKeyFromDial(0, true); // A minor, already set
        QVERIFY(draft.touched().isEmpty());
        QVERIFY(!draft.dirty());
        QVERIFY(draft.keyCaption().has_value());
        // The step buttons and the switch always touch.
        draft.setKeyMinor(true);
        QVERIFY(draft.touched().contains(QStringLiteral("key")));
        QVERIFY(!draft.keyCaption().has_value());
    }

    void engineEchoKeepsTouchedCards_data() {
        QTest::addColumn<int>("edit");
        for (qsizetype i = 0; i < cardEdits().size(); ++i) {
            QTest::newRow(cardEdits().at(i).name) << int(i);
        }
    }
    void engineEchoKeepsTouchedCards() {
        QFETCH(int, edit);
        const CardEdit& e = cardEdits().at(edit);
        Summon s;
        open(s);
        e.change(s.model->draft());
        const Intent edited = s.model->draft().intent();

        engine::Snapshot snapshot;
        snapshot.intent = engineEcho();
        s.model->applySummonSnapshot(snapshot);
        // Shows first that the snapshot arrived in the conversation; without this, a snapshot that
        // was ignored altogether would pass the checks on the draft.
        QCOMPARE(s.model->conversation().serverIntent()->genre, QStringLiteral("trap"));
        // One touched card holds the whole draft, not just its own fields: the echo differs in
        // genre, key and length too, and none of that may come through.
        QVERIFY(s.model->draft().intent() == edited);
        QVERIFY(e.changed(s.model->draft().intent()));
    }

    // The counterpart of the test above: with no card touched, the same snapshot moves the draft
    // from 90 to 140 BPM.
    void anUntouchedDraftFollowsTheEcho() {
        Summon s;
        open(s);
        engine::Snapshot snapshot;
        snapshot.intent = engineEcho();
        s.model->applySummonSnapshot(snapshot);
        QCOMPARE(s.model->draft().intent().bpm, 140.0);
    }

    // The last column is the tonic after one sharp: 14 is stored as 2 and 2 + 7 = 9; -1 is stored
    // as 11 and 18 mod 12 = 6. Negative tonics must land in 0..11, which C++'s % alone does not
    // do.
    void tonicIsStoredModTwelve_data() {
        QTest::addColumn<qint64>("tonic");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<qint64>("sharp");
        QTest::newRow("14") << qint64(14) << qint64(2) << qint64(9);
        QTest::newRow("-1") << qint64(-1) << qint64(11) << qint64(6);
        QTest::newRow("-12") << qint64(-12) << qint64(0) << qint64(7);
        // 2^63 - 1 leaves 7 when divided by 12, and 7 + 7 = 14 gives 2. Adding the fifth before
        // reducing would overflow.
        QTest::newRow("huge") << std::numeric_limits<qint64>::max() << qint64(7) << qint64(2);
    }
    void tonicIsStoredModTwelve() {
        QFETCH(qint64, tonic);
        Summon s;
        open(s);
        Intent adopted = s.model->draft().intent();
        adopted.tonic = tonic;
        s.model->draft().setIntent(adopted);
        QTEST(s.model->draft().intent().tonic, "stored");
        s.model->draft().stepKeyByFifth(1);
        QTEST(s.model->draft().intent().tonic, "sharp");
    }

    void paletteToggleWritesAnEntry() {
        Summon s;
        open(s);
        SummonDraft& draft = s.model->draft();
        Intent bare = draft.intent();
        bare.palette.clear();
        draft.setIntent(bare);
        // A lane without an entry has a default: bass counts as lit, so its first toggle writes
        // false, while vocal counts as left out and gets true. Toggling back writes true and keeps
        // the entry.
        draft.togglePaletteLane(QStringLiteral("bass"));
        QCOMPARE(draft.intent().palette, (QMap<QString, bool>{{QStringLiteral("bass"), false}}));
        draft.togglePaletteLane(QStringLiteral("bass"));
        QCOMPARE(draft.intent().palette, (QMap<QString, bool>{{QStringLiteral("bass"), true}}));
        draft.togglePaletteLane(QStringLiteral("vocal"));
        QCOMPARE(draft.intent().palette.value(QStringLiteral("vocal")), true);
    }

    void shapeButtonCycles() {
        Summon s;
        open(s);
        summon::SummonModel& model = *s.model;
        // No plan: the song's nine equal slices.
        model.shaping().cycleArcShape();
        QCOMPARE(model.arc().shape(), 1);
        QCOMPARE(model.draft().intent().energyArc.size(), 9);
        QVERIFY(model.draft().touched().contains(QStringLiteral("arc")));
        QVERIFY(model.arc().arcOverride.has_value());
        // A one-value arc becomes two values.
        Intent one = model.draft().intent();
        one.energyArc = {0.5};
        // Adopting an intent does not reset the shape, so the next click goes on from 1 to 2.
        model.draft().setIntent(one);
        model.shaping().cycleArcShape();
        QCOMPARE(model.arc().shape(), 2);
        QCOMPARE(model.draft().intent().energyArc.size(), 2);
        QCOMPARE(model.draft().intent().energyArc.at(0), 0.12); // fuzzy: slow burn is not rounded
        QCOMPARE(model.draft().intent().energyArc.at(1), 0.48);
        // Six clicks in all come back to the genre's curve for the count.
        for (int i = 0; i < 4; ++i) {
            model.shaping().cycleArcShape();
        }
        // The count was at 2, and four more clicks pass 3, 4 and 5 and wrap to 0. The arc still
        // has two values, so the genre's curve is reduced to its ends.
        QCOMPARE(model.arc().shape(), 0);
        QCOMPARE(model.draft().intent().energyArc, (QList<double>{0.22, 0.28}));
    }

    // Picking a genre must not overwrite the tempo and mood cards, which were touched before it.
    void genreKeepsWhatTheCardsSet() {
        Summon s;
        open(s);
        SummonDraft& draft = s.model->draft();
        draft.setTempo(133);
        draft.setMood(0.9, 0.1);
        draft.pickGenre(QStringLiteral("house"));
        QCOMPARE(draft.intent().genre, QStringLiteral("house"));
        QCOMPARE(draft.intent().bpm, 133.0);
        QCOMPARE(draft.intent().bright, 0.9);
    }
};

// The .moc file included below holds the meta-object code of the Q_OBJECT class above; as the
// class is defined in a .cpp, it has to be included here.
VELMORIN_TEST(tst_summon_cardedits, SummonCardEditsTest, Core)

#include "tst_summon_cardedits.moc"
