/*
 * Calls the functions behind the panel's words and the button's pending numbers directly, without
 * a window or a model. Most tests are tables: a slot ending in _data adds named rows, and the slot
 * of the same base name runs once per row. QTEST reads the expected column as the type of the
 * result, so the two types must match; fractions are compared with a tolerance instead.
 */
#include "TestClass.h"
#include "summon/model/Genre.h"
#include "summon/view/PanelTexts.h"
#include "summon/view/SummonFormat.h"

#include <QTest>
#include <limits>

using Plan = QList<engine::PlanSection>;

namespace {

engine::PlanSection section(const QString& name, qint64 start, qint64 bars) {
    engine::PlanSection s;
    s.name = name;
    s.start = start;
    s.bars = bars;
    return s;
}

// The sections leave no gaps: intro runs from 0 up to 16, chorus up to 32, outro up to 40. The
// readout rows sit on and around these edges, so moving a section changes their expected texts.
const Plan song{section(QStringLiteral("intro"), 0, 16), section(QStringLiteral("chorus"), 16, 16),
                section(QStringLiteral("outro"), 32, 8)};

} // namespace

// The SUMMON panel's words: the title row (status, notices, the bar
// readout), the intent menu, the genre chips and the SUMMON button's faces.
class SummonTextsTest : public QObject {
    Q_OBJECT

private slots:
    void status_data() {
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<QString>("transport");
        QTest::addColumn<QString>("text");
        QTest::newRow("fresh") << true << "stopped"
                               << "fresh song \u00b7 SUMMON sets it, then a key or space begins";
        QTest::newRow("playing") << false << "playing"
                                 << "the song keeps playing \u00b7 SUMMON lands on the next bar";
        QTest::newRow("mid-song, stopped") << false << "stopped"
                                           << "mid-song \u00b7 SUMMON lands on the next bar";
        QTest::newRow("mid-song, paused") << false << "paused"
                                          << "mid-song \u00b7 SUMMON lands on the next bar";
    }
    void status() {
        QFETCH(bool, fresh);
        QFETCH(QString, transport);
        QTEST(summon::titleStatusText(fresh, transport), "text");
    }

    void notices_data() {
        QTest::addColumn<bool>("mock");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<int>("notice");
        QTest::newRow("engine takes SUMMON")
            << false << true << int(summon::SummonFormat::NoNotice);
        QTest::newRow("engine too old")
            << false << false << int(summon::SummonFormat::NeedsNewerEngine);
        QTest::newRow("mock") << true << true << int(summon::SummonFormat::MockBadge);
        // With both conditions met only the mock badge shows, so the mock check has to come before
        // the support check.
        QTest::newRow("mock wins over too old")
            << true << false << int(summon::SummonFormat::MockBadge);
    }
    void notices() {
        QFETCH(bool, mock);
        QFETCH(bool, supported);
        QTEST(summon::SummonFormat::titleNotice(mock, supported), "notice");
    }

    // The position counts bars from 0, the text counts bars and beats from 1, with four beats to a
    // bar. 16.5 is bar 17 with two beats gone, so beat 3.
    void readout_data() {
        QTest::addColumn<double>("position");
        QTest::addColumn<Plan>("plan");
        QTest::addColumn<QString>("text");
        QTest::newRow("start, no plan") << 0.0 << Plan{} << "BAR 1.1";
        QTest::newRow("start of the intro") << 0.0 << song << "BAR 1.1 \u00b7 INTRO";
        QTest::newRow("chorus, third beat") << 16.5 << song << "BAR 17.3 \u00b7 CHORUS";
        QTest::newRow("chorus, last beat") << 16.75 << song << "BAR 17.4 \u00b7 CHORUS";
        // Both numbers round down: 0.99 of a bar is 3.96 beats, which is still beat 4 of bar 16.
        // Rounding to the nearest would show the chorus too early.
        QTest::newRow("last beat of the intro") << 15.99 << song << "BAR 16.4 \u00b7 INTRO";
        // The plan ends at 40. Beyond it the last section's name stays while the bar number goes
        // on counting.
        QTest::newRow("past the plan") << 60.0 << song << "BAR 61.1 \u00b7 OUTRO";
        QTest::newRow("before the first section")
            << 2.0 << Plan{section(QStringLiteral("verse"), 4, 8)} << "BAR 3.1";
        QTest::newRow("not a number")
            << std::numeric_limits<double>::quiet_NaN() << song << QString();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << song << QString();
    }
    void readout() {
        QFETCH(double, position);
        QFETCH(Plan, plan);
        QTEST(summon::readoutText(position, plan), "text");
    }

    // Each row is joined into one string, so a single comparison covers the number of rows, their
    // order and both texts.
    void menuRows() {
        const QVariantList fresh = summon::SummonFormat::menuRows(false);
        QStringList rows;
        for (const QVariant& row : fresh) {
            const QVariantMap m = row.toMap();
            rows << m.value("title").toString() + " | " + m.value("detail").toString();
        }
        QCOMPARE(rows, (QStringList{"The song\u2019s intent | what the song is set to",
                                    "Vocal Pop / Lo-fi | preset \u00b7 90 BPM",
                                    "Electronic Bass | preset \u00b7 140 BPM",
                                    "Clear the words | keeps everything else"}));
        QCOMPARE(summon::SummonFormat::menuRows(true).constFirst().toMap().value("detail"),
                 QVariant(QStringLiteral("as last summoned")));
    }

    void chipTooltips_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("preset") << "electronic_bass"
                                << "Electronic Bass \u00b7 140 BPM (preset)";
        QTest::newRow("small chip") << "drum_and_bass"
                                    << "Drum & Bass \u00b7 174 BPM";
    }
    void chipTooltips() {
        QFETCH(QString, id);
        const summon::Genre* genre = summon::Genre::lookup(id);
        QVERIFY(genre != nullptr);
        QTEST(summon::genreChipTooltip(*genre), "tooltip");
    }

    // The fraction is the time since sending over the time from sending to due, and the beats
    // count down from 4. At 100.5 with due 102 that is 0.5 / 2 = 0.25, with three beats left.
    void pendingFaces_data() {
        QTest::addColumn<double>("now");
        QTest::addColumn<QVariant>("due");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("beats");
        // Sent at 100.
        QTest::newRow("just sent") << 100.0 << QVariant(102.0) << 0.0 << 4;
        // A time before the sending is held at 0 instead of giving a negative fraction.
        QTest::newRow("before sending") << 99.0 << QVariant(102.0) << 0.0 << 4;
        QTest::newRow("a quarter") << 100.5 << QVariant(102.0) << 0.25 << 3;
        QTest::newRow("just past a quarter") << 100.6 << QVariant(102.0) << 0.3 << 3;
        QTest::newRow("half") << 101.0 << QVariant(102.0) << 0.5 << 2;
        QTest::newRow("nearly there") << 101.9 << QVariant(102.0) << 0.95 << 1;
        // 5 / 2 would be 2.5; the fraction stops at 1 and the beats at 1, not 0.
        QTest::newRow("past due: full, one beat") << 105.0 << QVariant(102.0) << 1.0 << 1;
        QTest::newRow("no due: one second") << 100.5 << QVariant() << 0.5 << 2;
        // The span is never taken shorter than 0.1 s: due is 0.02 s after sending, so the fraction
        // is 0.06 / 0.1 = 0.6 and not already full.
        QTest::newRow("a due too close: 0.1 s") << 100.06 << QVariant(100.02) << 0.6 << 2;
    }
    void pendingFaces() {
        QFETCH(double, now);
        QFETCH(QVariant, due);
        QFETCH(double, fraction);
        const summon::PendingFace face = summon::pendingFace(
            now, 100.0, due.isValid() ? std::optional<double>(due.toDouble()) : std::nullopt);
        QVERIFY2(std::abs(face.fraction - fraction) < 1e-9,
                 qPrintable(QString::number(face.fraction)));
        QTEST(face.beats, "beats");
    }

    void summonWords() {
        QCOMPARE(summon::summonCaption(false, true),
                 QStringLiteral("\u21a9  sets the song\u2019s intent"));
        QCOMPARE(summon::summonCaption(false, false),
                 QStringLiteral("\u21a9  applies on the next bar \u00b7 the song keeps playing"));
        // The first argument outranks the second: with both true the caption speaks of the
        // landing, not of setting the intent.
        QCOMPARE(summon::summonCaption(true, true),
                 QStringLiteral("the panel closes when it lands"));
        QCOMPARE(summon::summonTooltip(true),
                 QStringLiteral("Set the song\u2019s intent (Return)"));
        QCOMPARE(summon::summonTooltip(false), QStringLiteral("Apply on the next bar (Return)"));
    }

    void sheen_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("x");
        QTest::newRow("cycle start") << 600.0 << -0.3;
        QTest::newRow("half way") << 603.0 << 0.5;
        // The rows fit a cycle of six seconds, with 603 three seconds into it. A negative time
        // must wrap forward, -3 to 3; a remainder that kept the sign would fall outside the cycle.
        QTest::newRow("before the date") << -3.0 << 0.5;
    }
    void sheen() {
        QFETCH(double, t);
        QFETCH(double, x);
        QVERIFY(std::abs(summon::sheenPosition(t) - x) < 1e-9);
    }
};

VELMORIN_TEST(tst_summontexts, SummonTextsTest, Core)

#include "tst_summontexts.moc"
