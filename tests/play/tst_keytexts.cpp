// The key row's words and decisions: captions, labels and tooltips of the
// keys, the branch card's lines, the song-complete banner, the
// listening-back banner, and which key shows what in each situation.

#include "OptionalMetaTypes.h"
#include "TestClass.h"
#include "play/model/KeyRowRules.h"
#include "play/model/KeyTexts.h"
#include "play/model/ReviewBannerFace.h"

#include <QTest>
#include <limits>
#include <numbers>

using engine::KeyOption;
using play::KeyRowState;
using play::KeySlot;

namespace {

// Builds a key option from just the words a test needs. The two lane lists default to empty, so a
// test that doesn't care about lanes can leave them out.
KeyOption option(const QString& label, const QString& hue, const QString& why,
                 const QStringList& added = {}, const QStringList& gone = {}) {
    KeyOption o;
    o.label = label;
    o.hue = hue;
    o.why = why;
    o.newLanes = added;
    o.goneLanes = gone;
    return o;
}

} // namespace

// Qt Test runs each private slot as a test. Where a slot has a partner ending in _data, that
// partner fills a table first and the test then runs once per row. Values are found by column
// name, so the addColumn string, the QFETCH variable and the second argument of QTEST must agree,
// and the values in a row must follow the column order.
class TestKeyTexts : public QObject {
    Q_OBJECT

private slots:
    void keyWords() {
        const KeyOption build = option(QStringLiteral("Lift off"), QStringLiteral("build"),
                                       QStringLiteral("more energy"));
        QCOMPARE(play::keyCaption(&build), QStringLiteral("BUILD"));
        QCOMPARE(play::keyLabel(&build), QStringLiteral("LIFT OFF"));
        QCOMPARE(play::keyReason(&build), QStringLiteral("more energy"));
        // An empty key.
        QCOMPARE(play::keyCaption(nullptr), QStringLiteral("\u00B7"));
        // A null option still gets placeholder glyphs for caption and label, while the reason and
        // the tooltip come back empty. QString equality treats null and empty strings alike, so
        // either passes here.
        QCOMPARE(play::keyLabel(nullptr), QStringLiteral("\u2026"));
        QCOMPARE(play::keyReason(nullptr), QString());
        QCOMPARE(play::keyTooltip(0, nullptr), QString());
    }

    // The index is zero-based and the tooltip shows it plus one: index 2 reads "3 ·". The lane
    // lines appear only for lists that have entries, added lanes before removed ones, with names
    // joined by a comma and a space.
    void tooltips_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("third key adds one lane")
            << 2 << QStringList{"arp"} << QStringList{} << "3 · Lift off\nmore energy\n+ arp";
        // The removal sign is U+2212, the true minus, not the ASCII hyphen. The two look alike in
        // an editor but compare as different strings.
        QTest::newRow("removes two") << 0 << QStringList{} << QStringList{"bass", "hat"}
                                     << "1 · Lift off\nmore energy\n\u2212 bass, hat";
        QTest::newRow("adds and removes") << 7 << QStringList{"lead", "you2"} << QStringList{"pads"}
                                          << "8 · Lift off\nmore energy\n+ lead, you2\n\u2212 pads";
        QTest::newRow("neither") << 4 << QStringList{} << QStringList{}
                                 << "5 · Lift off\nmore energy";
    }
    void tooltips() {
        QFETCH(int, index);
        QFETCH(QStringList, added);
        QFETCH(QStringList, gone);
        const KeyOption o = option(QStringLiteral("Lift off"), QStringLiteral("build"),
                                   QStringLiteral("more energy"), added, gone);
        // The option is passed by address, so it has to be a named local that lives through the
        // call.
        QTEST(play::keyTooltip(index, &o), "tooltip");
    }

    void branchCardLines_data() {
        QTest::addColumn<qint64>("discards");
        QTest::addColumn<QString>("text");
        // The count is wrapped in qint64 because Qt Test checks each value against its column's
        // declared type, and a bare 1 would arrive as int. Plain string literals are fine for
        // QString columns, since Qt Test converts them from UTF-8.
        QTest::newRow("one step, singular") << qint64(1) << "discards 1 step after this";
        QTest::newRow("two steps") << qint64(2) << "discards 2 steps after this";
        QTest::newRow("nothing lost") << qint64(0) << "nothing after this is lost";
        QTest::newRow("a negative count loses nothing")
            << qint64(-3) << "nothing after this is lost";
    }
    void branchCardLines() {
        QFETCH(qint64, discards);
        QTEST(play::discardsText(discards), "text");
    }

    void branchCardHint() {
        // Takes the zero-based key index, not the digit on the key: 0 gives "1 again" and 7 gives
        // "8 again".
        QCOMPARE(play::keyConfirmHint(0), QStringLiteral("or 1 again · esc"));
        QCOMPARE(play::keyConfirmHint(7), QStringLiteral("or 8 again · esc"));
    }

    void songCompleteWords() {
        // The argument decides whether listening back is offered. With false only that part of the
        // sentence goes and the rest stays the same.
        QCOMPARE(play::songCompleteMessage(true),
                 QStringLiteral("song complete · listen back, export or start again"));
        QCOMPARE(play::songCompleteMessage(false),
                 QStringLiteral("song complete · export or start again"));
        QCOMPARE(play::exportButtonTitle(false), QStringLiteral("EXPORT"));
        QCOMPARE(play::exportButtonTitle(true), QStringLiteral("RENDERING\u2026"));
    }

    // The listening-back banner at one moment. Bars from 0 in, from 1 out.
    void reviewBanner_data() {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<qint64>("frontier");
        QTest::addColumn<bool>("atFrontier");
        QTest::addColumn<QString>("transport");
        QTest::addColumn<double>("position");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("button");

        const QString back = QStringLiteral("↩  BACK TO THE END");
        // The bar shown is the position rounded down plus one, and the total is the frontier plus
        // one: 11.4 gives bar 12, and frontier 31 gives "of 32".
        QTest::newRow("listening in the middle")
            << false << qint64(31) << false << "playing" << 11.4 << "LISTENING"
            << "bar 12 of 32 · press a key to branch from here · ↩ back to the end"
            << "" << back;
        // Position 40.0 would read bar 41, but the number stops at the total, 32.
        QTest::newRow("beyond the frontier is capped")
            << false << qint64(31) << false << "playing" << 40.0 << "LISTENING"
            << "bar 32 of 32 · press a key to branch from here · ↩ back to the end"
            << "" << back;
        // Rounding down -2.5 and adding one would give a bar below 1, so the number is held at 1.
        QTest::newRow("before bar 0 reads bar 1")
            << false << qint64(31) << false << "playing" << -2.5 << "LISTENING"
            << "bar 1 of 32 · press a key to branch from here · ↩ back to the end"
            << "" << back;
        QTest::newRow("paused")
            << false << qint64(7) << false << "paused" << 3.0 << "LISTENING · PAUSED"
            << "bar 4 of 8 · press a key to branch from here · ↩ back to the end"
            << "" << back;
        // Being at the frontier outranks the paused transport: the label stays plain "LISTENING"
        // and the status says the end is reached. The row above, paused away from the frontier,
        // gets the "PAUSED" suffix instead.
        QTest::newRow("paused at the frontier still listening")
            << false << qint64(7) << true << "paused" << 7.2 << "LISTENING"
            << "bar 8 of 8 · you\u2019ve reached the end · press a key to branch · ↩ back to "
               "composing"
            << "" << back;
        // A finished song moves the bar number out of the status and into the counter. The total
        // here is 48, the songBars value set in reviewBanner(), although the frontier is 64.
        QTest::newRow("song complete")
            << true << qint64(64) << false << "playing" << 9.9 << "LISTENING"
            << "to the finished song · ↩ to the end · CLEAR to start a new one"
            << "BAR 10 / 48"
            << "↩  TO THE END";
        // With frontier 0 the total drops to 1 even though songBars is still 48, so a frontier
        // short of the song's length limits the count, and the total does not fall to 0.
        QTest::newRow("song complete, frontier 0 shows one bar")
            << true << qint64(0) << false << "playing" << 0.5 << "LISTENING"
            << "to the finished song · ↩ to the end · CLEAR to start a new one"
            << "BAR 1 / 1"
            << "↩  TO THE END";
        // NaN fails every ordered comparison, and converting it to an integer is undefined in C++,
        // so a plain clamp isn't enough. The expected result is the first bar.
        QTest::newRow("not a number position")
            << false << qint64(3) << false << "playing" << std::numeric_limits<double>::quiet_NaN()
            << "LISTENING"
            << "bar 1 of 4 · press a key to branch from here · ↩ back to the end"
            << "" << back;
    }
    // Leaves returning and liveNoteAt unset, which is why every row must also report no return in
    // progress and no live tag.
    void reviewBanner() {
        QFETCH(bool, complete);
        QFETCH(qint64, frontier);
        QFETCH(bool, atFrontier);
        QFETCH(QString, transport);
        QFETCH(double, position);
        play::ReviewBannerInputs in;
        in.songComplete = complete;
        in.frontier = frontier;
        in.atFrontier = atFrontier;
        in.songBars = 48;
        in.transport = transport;
        in.barPosition = position;
        in.t = 100;
        const play::ReviewBannerFace face = play::reviewBannerFace(in);
        QVERIFY(!face.returning);
        QTEST(face.label, "label");
        QTEST(face.status, "status");
        QTEST(face.barCounter, "counter");
        QTEST(face.buttonTitle, "button");
        QVERIFY(!face.liveTag);
    }

    void pulse() {
        play::ReviewBannerInputs in;
        in.transport = QStringLiteral("paused");
        // Paused away from the frontier gives a steady 0.45, below the 0.55 that the playing pulse
        // has at time 0.
        QCOMPARE(play::reviewBannerFace(in).pulse, 0.45);
        in.transport = QStringLiteral("playing");
        in.t = 0;
        QCOMPARE(play::reviewBannerFace(in).pulse, 0.55);
        // 3.2 · π / 6.4 is π / 2, where the sine is 1 and the pulse reaches its peak of 1.0. The
        // result passes through floating-point sine, hence the small tolerance.
        in.t = std::numbers::pi / 6.4; // sin(3.2 t) = 1
        QVERIFY(std::abs(play::reviewBannerFace(in).pulse - 1.0) < 1e-12);
        // Paused at the frontier keeps pulsing.
        in.transport = QStringLiteral("paused");
        // The time is still π / 6.4 from the step above, so a running pulse reads 1.0 here, while
        // the steady paused value would be 0.45.
        in.atFrontier = true;
        QVERIFY(std::abs(play::reviewBannerFace(in).pulse - 1.0) < 1e-12);
    }

    // The return ring's fill and the returning words.
    void returning_data() {
        QTest::addColumn<std::optional<double>>("due");
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("text");
        const QString to13 = QStringLiteral("returning to bar 13 on the next bar");
        // The return starts at 50.0, set in returning(). The fill is elapsed time over the whole
        // wait: (51 − 50) / (52 − 50) = 0.5.
        QTest::newRow("half way to its due time")
            << std::optional<double>(52.0) << 51.0 << false << 0.5 << to13;
        QTest::newRow("past due stays full")
            << std::optional<double>(52.0) << 60.0 << false << 1.0 << to13;
        QTest::newRow("no due time fills over a second")
            << std::optional<double>() << 50.25 << false << 0.25 << to13;
        // Due time equals start time, so the wait is zero and would divide by zero. A minimum wait
        // of 0.05 s applies: 0.025 / 0.05 = 0.5.
        QTest::newRow("due at the start fills in 0.05 s")
            << std::optional<double>(50.0) << 50.025 << false << 0.5 << to13;
        // Elapsed time is −1 s, which would give −0.5; the fill is held at 0. The "past due" row
        // checks the other end, where 10 / 2 is held at 1.
        QTest::newRow("before the start is empty")
            << std::optional<double>(52.0) << 49.0 << false << 0.0 << to13;
        QTest::newRow("song complete") << std::optional<double>(52.0) << 51.0 << true << 0.5
                                       << "returning to the end on the next bar";
    }
    void returning() {
        QFETCH(std::optional<double>, due);
        QFETCH(double, t);
        QFETCH(bool, complete);
        play::ReviewBannerInputs in;
        in.returning = 50.0;
        in.returnDue = due;
        // This number appears in the text as it is, "bar 13", with no one added, unlike the
        // zero-based barPosition.
        in.returnLabel = 13;
        in.songComplete = complete;
        in.t = t;
        const play::ReviewBannerFace face = play::reviewBannerFace(in);
        QVERIFY(face.returning);
        QFETCH(double, fraction);
        // Uses an absolute tolerance because QCOMPARE's fuzzy comparison of doubles is relative
        // and of little use when the expected value is 0. The message prints the actual fraction,
        // which QVERIFY alone would not show.
        QVERIFY2(std::abs(face.returnFraction - fraction) < 1e-9,
                 qPrintable(QString::number(face.returnFraction)));
        QTEST(face.returningText, "text");
    }

    void liveTag_data() {
        QTest::addColumn<std::optional<double>>("noteAt");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no live change") << std::optional<double>() << false;
        QTest::newRow("just now") << std::optional<double>(99.5) << true;
        QTest::newRow("1.99 s ago") << std::optional<double>(98.01) << true;
        // With the clock at 100 the note is exactly 2 s old and the tag is already gone, so the
        // limit is strict: 1.99 s shows, 2 s does not.
        QTest::newRow("2 s ago") << std::optional<double>(98.0) << false;
    }
    void liveTag() {
        QFETCH(std::optional<double>, noteAt);
        play::ReviewBannerInputs in;
        in.liveNoteAt = noteAt;
        in.t = 100;
        QTEST(play::reviewBannerFace(in).liveTag, "shown");
    }

    void buttonHelp() {
        QCOMPARE(play::reviewBannerButtonHelp(),
                 QStringLiteral("Return (↩): back to where you left off; composing resumes on "
                                "the next bar"));
    }

    // Which key shows what: (options, armed, complete, active, returning,
    // visible, confirm) → per key "o" option, "a" armed, "d" dimmed, a digit
    // the confirm count, "-" nothing.
    void keySlots_data() {
        QTest::addColumn<int>("options");
        QTest::addColumn<std::optional<qint64>>("armed");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("returning");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<std::optional<int>>("confirm");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<bool>("banner");

        // Typed empty values, one for each optional column. They can't be swapped, as armed holds
        // a qint64 and confirm an int.
        const auto none = std::optional<qint64>();
        const auto noConfirm = std::optional<int>();
        QTest::newRow("composing, three options, key 2 armed")
            << 3 << std::optional<qint64>(1) << false << false << false << false << noConfirm
            << QStringList{"o", "oa", "o", "-", "-", "-", "-", "-"} << false << false;
        // The armed mark does not depend on the key having an option: index 5 is armed although
        // only keys 0 and 1 are filled, giving "a" without "o".
        QTest::newRow("armed empty key")
            << 2 << std::optional<qint64>(5) << false << false << false << false << noConfirm
            << QStringList{"o", "o", "-", "-", "-", "a", "-", "-"} << false << false;
        // Key index 1 is passed as armed, yet no slot shows it while listening is active.
        QTest::newRow("listening: none armed, all dimmed")
            << 8 << std::optional<qint64>(1) << false << true << false << true << noConfirm
            << QStringList{"od", "od", "od", "od", "od", "od", "od", "od"} << true << false;
        // The key with the card is the one left undimmed, so it reads "o5" rather than "od5".
        // Index 2 is the third key.
        QTest::newRow("listening with a card on key 3")
            << 8 << none << false << true << false << true << std::optional<int>(2)
            << QStringList{"od", "od", "o5", "od", "od", "od", "od", "od"} << true << false;
        // Once active is false and returning is true, the armed mark shows again, while the row
        // still counts as listening. Dimming follows visible, as the next row shows by turning it
        // off.
        QTest::newRow("returning, engine still reports it")
            << 8 << std::optional<qint64>(0) << false << false << true << true << noConfirm
            << QStringList{"oad", "od", "od", "od", "od", "od", "od", "od"} << true << false;
        QTest::newRow("returning, not dimmed")
            << 8 << none << false << false << true << false << noConfirm
            << QStringList{"o", "o", "o", "o", "o", "o", "o", "o"} << true << false;
        QTest::newRow("complete hides options, arms nothing")
            << 8 << std::optional<qint64>(0) << true << false << false << false << noConfirm
            << QStringList{"-", "-", "-", "-", "-", "-", "-", "-"} << false << true;
        // Listening takes priority over the complete banner, and a finished song is not dimmed
        // even with visible set.
        QTest::newRow("complete and listening: not dimmed, no banner")
            << 8 << none << true << true << false << true << noConfirm
            << QStringList{"-", "-", "-", "-", "-", "-", "-", "-"} << true << false;
        QTest::newRow("a press reply's card while composing")
            << 8 << none << false << false << false << false << std::optional<int>(7)
            << QStringList{"o", "o", "o", "o", "o", "o", "o", "o5"} << false << false;
    }
    void keySlots() {
        QFETCH(int, options);
        QFETCH(std::optional<qint64>, armed);
        QFETCH(bool, complete);
        QFETCH(bool, active);
        QFETCH(bool, returning);
        QFETCH(bool, visible);
        QFETCH(std::optional<int>, confirm);
        QFETCH(QStringList, keys);
        KeyRowState state;
        state.optionCount = options;
        state.armed = armed;
        state.songComplete = complete;
        state.reviewActive = active;
        state.returning = returning;
        state.reviewVisible = visible;
        state.reviewConfirm = confirm;
        // The source of the 5 in the expected marks. stepsAfter stays unset, so the count falls
        // back to this value.
        state.stepsAfterBar = 5;
        for (int i = 0; i < play::keyRowSize; ++i) {
            const KeySlot slot = play::keyRowSlot(state, i);
            // Marks are added in a fixed order, option, armed, dimmed, then count, so expected
            // strings must be written that way, such as "oad". Each row needs an entry for every
            // key, because keys[i] is read up to keyRowSize.
            QString got;
            got += slot.hasOption ? QStringLiteral("o") : QString();
            got += slot.armed ? QStringLiteral("a") : QString();
            got += slot.dimmed ? QStringLiteral("d") : QString();
            got += slot.confirm ? QString::number(*slot.confirm) : QString();
            QCOMPARE(got.isEmpty() ? QStringLiteral("-") : got, keys[i]);
        }
        QTEST(play::keyRowListening(state), "listening");
        QTEST(play::keyRowShowsCompleteBanner(state), "banner");
    }

    void confirmCountPrefersTheEngine() {
        KeyRowState state;
        state.optionCount = 8;
        state.reviewConfirm = 0;
        state.stepsAfterBar = 5;
        QCOMPARE(play::keyRowSlot(state, 0).confirm, std::optional<qint64>(5));
        state.stepsAfter = 2;
        QCOMPARE(play::keyRowSlot(state, 0).confirm, std::optional<qint64>(2));
        // A reported 0 must win over the fallback of 5. The choice rests on whether stepsAfter
        // holds a value, not on whether that value is nonzero.
        state.stepsAfter = 0;
        QCOMPARE(play::keyRowSlot(state, 0).confirm, std::optional<qint64>(0));
    }

    void tooManyOptionsStillEightKeys() {
        KeyRowState state;
        state.optionCount = 12;
        QCOMPARE(play::keyRowVisibleOptions(state), 8);
        // Indexes just outside the row, 8 and −1, give a slot without an option, even though 12
        // options were offered.
        QVERIFY(!play::keyRowSlot(state, 8).hasOption);
        QVERIFY(!play::keyRowSlot(state, -1).hasOption);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included here, after the
// class definition, and its name must follow this file's name.
VELMORIN_TEST(tst_keytexts, TestKeyTexts, Core)
#include "tst_keytexts.moc"
