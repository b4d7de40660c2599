/*
 * Checks the plain functions behind the window's chrome, which turn state into texts, colours, row
 * heights and meter positions, together with number formatting from several other modules. Most
 * tests are tables: a slot ending in _data adds the rows, and Qt Test runs the slot of the same
 * name once for each row. The rest call the functions directly, and one paints the master bar into
 * an image and reads its pixels back. No window is opened and the slots share no state.
 */
#include "TestClass.h"
#include "app/chrome/FooterText.h"
#include "app/chrome/MasterBar.h"
#include "app/chrome/MeterFrame.h"
#include "app/chrome/ToastStyle.h"
#include "app/chrome/TopBarText.h"
#include "lanes/model/LaneTexts.h"
#include "library/model/BrowseRules.h"
#include "play/model/KnobMath.h"
#include "songmap/model/MapDraftRecords.h"
#include "summon/model/CardHelpers.h"
#include "summon/model/MoodKeyRules.h"
#include "ui/Colors.h"
#include "ui/SharedGlyphs.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTest>
#include <clocale>
#include <cmath>
#include <limits>

using namespace app;
using namespace ui;

namespace {

// Expected colours come from the same helpers the tables use elsewhere, so the comparisons tell
// which colour was picked, not whether its channel values are right. pinkText is the pink of the
// dot at 0.95 opacity.
const QColor pink = color24(rgb::pink);
const QColor aqua = color24(rgb::aqua);
const QColor cyan = color24(rgb::cyan);
const QColor pinkText = color24(rgb::pink, 0.95);
const QColor plainText = whiteOpacity(0.6);

// Switches the process to a locale that writes decimal commas, and back.
class CommaLocale {
public:
    // Qt and the C library keep separate locales, so both are switched: one governs QLocale(), the
    // other the printf family. setlocale() changes nothing when the system has no de_DE.UTF-8,
    // while Qt carries its own data and switches regardless.
    CommaLocale() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    // Goes back to the C locale, not to whatever was set before. Doing it in the destructor
    // matters because a failed QCOMPARE returns from the test at once, and later tests would
    // otherwise run with decimal commas.
    ~CommaLocale() {
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_ALL, "C");
    }
};

} // namespace

class TestChromeText : public QObject {
    Q_OBJECT

private slots:
    // The rows go down the ladder from the strongest condition to the weakest. The upper ones also
    // set conditions from further down, so a ladder tested in the wrong order gives a different
    // text.
    void footerStatusLadder_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<bool>("review");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QString>("transport");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("dot");
        QTest::addColumn<QColor>("textColor");

        // A lost connection wins over everything: stale, listening back, complete and running are
        // all set here and none of them shows.
        QTest::newRow("not connected while running") << false << true << true << true << "paused"
                                                     << true << "reconnecting…" << pink << pinkText;
        QTest::newRow("stale even while listening back")
            << true << true << true << false << "playing" << true
            << "the sound engine is not responding" << pink << pinkText;
        // The text and the dot have separate sources. Being complete changes the listening text,
        // while running decides the dot: in this row and those below it is aqua when running and
        // cyan when not.
        QTest::newRow("listening back at the end, running")
            << true << false << true << true << "playing" << true
            << "listening to the finished song" << aqua << plainText;
        QTest::newRow("listening back, stopped")
            << true << false << true << false << "stopped" << false
            << "listening · nothing is recorded" << cyan << plainText;
        QTest::newRow("song complete") << true << false << false << true << "stopped" << false
                                       << "song complete" << cyan << plainText;
        QTest::newRow("paused") << true << false << false << false << "paused" << false << "paused"
                                << cyan << plainText;
        // The transport name is matched with its case, so "Paused" is not "paused" and falls
        // through to the last text of the ladder.
        QTest::newRow("paused with a capital stays ready")
            << true << false << false << false << "Paused" << false << "ready" << cyan << plainText;
        QTest::newRow("playing") << true << false << false << false << "playing" << true
                                 << "playing" << aqua << plainText;
        QTest::newRow("ready") << true << false << false << false << "stopped" << false << "ready"
                               << cyan << plainText;
    }

    void footerStatusLadder() {
        QFETCH(bool, connected);
        QFETCH(bool, stale);
        QFETCH(bool, review);
        QFETCH(bool, complete);
        QFETCH(QString, transport);
        QFETCH(bool, running);
        QFETCH(QString, text);
        QFETCH(QColor, dot);
        QFETCH(QColor, textColor);
        // The braces fill the fields by position, and running comes before transport here although
        // the table has them the other way round. Five bools stand in a row, so two swapped ones
        // would still compile.
        const FooterStatus status =
            footerStatus({connected, stale, review, complete, running, transport});
        QCOMPARE(status.text, text);
        QCOMPARE(status.dot, dot);
        QCOMPARE(status.textColor, textColor);
    }

    // Every number in the footer reads the same in any locale.
    void footerTexts_data() {
        // The functions are called while the rows are being added, so the slot only compares two
        // finished strings. That lets functions with different parameters share one table.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("key minor") << footerKeyText("A", true) << "Am";
        QTest::newRow("key major") << footerKeyText("F#", false) << "F#";
        // The start counts from 0 and the display from 1: 16 + 1 = 17 is the first bar and 16 + 8
        // = 24 the last. The next row puts 0 and 0 through the same sums and gets 1 and 0.
        QTest::newRow("section") << footerSectionText("verse", 16, 8) << "verse · bars 17–24";
        QTest::newRow("section before the song") << footerSectionText("-", 0, 0) << "- · bars 1–0";
        QTest::newRow("large bar numbers stay plain")
            << footerSectionText("outro", 1233, 1000) << "outro · bars 1234–2233";
        QTest::newRow("dropouts") << footerDropoutsText(0) << "dropouts 0";
        QTest::newRow("many dropouts") << footerDropoutsText(12345) << "dropouts 12345";
        // One decimal is always written, so 12.345 gives 12.3 and 0 gives 0.0. Rounding may carry
        // into a new digit, as 9.96 does on its way to 10.0.
        QTest::newRow("latency") << footerLatencyText(12.345) << "latency 12.3 ms";
        QTest::newRow("latency rounds up") << footerLatencyText(9.96) << "latency 10.0 ms";
        QTest::newRow("latency zero") << footerLatencyText(0) << "latency 0.0 ms";
        QTest::newRow("latency in thousands") << footerLatencyText(1234.5) << "latency 1234.5 ms";
        QTest::newRow("drive tooltip")
            << footerDriveTooltip("Samples drive is offline")
            << "Samples drive is offline. The keys light by themselves when the drive is back "
               "(checked every few seconds).";
        // The top bar shows whole beats only: 119.6 and 120.4 both read 120. Its thousands carry
        // no separator either.
        QTest::newRow("tempo rounds up") << topBarTempoText(119.6) << "120";
        QTest::newRow("tempo rounds down") << topBarTempoText(120.4) << "120";
        QTest::newRow("tempo in thousands") << topBarTempoText(1000.2) << "1000";
    }

    // Every number the window writes with a C format ("%.0f", "%.1f",
    // "%.0f%%" ...) reads as that format writes it: an exact half goes to the
    // even digit, where rounding half away from zero would go up.
    void halvesRoundAsTheCFormat_data() {
        // The halves must be exact in binary to be real ties, as 92.5, 2.25 and 0.125 are. A
        // decimal such as 2.35 is stored slightly off and would round by that error instead.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        // 92.5 lies midway between 92 and 93 and goes to the even 92; 93.5 goes to 94. Both rows
        // are needed, since always rounding down would pass the first and always rounding up the
        // last.
        QTest::newRow("tempo 92.5") << topBarTempoText(92.5) << "92";
        QTest::newRow("tempo 100.5") << topBarTempoText(100.5) << "100";
        QTest::newRow("tempo 93.5") << topBarTempoText(93.5) << "94";
        // The percentage is taken before rounding: 0.125 is 12.5 and becomes 12, 0.375 is 37.5 and
        // becomes 38.
        QTest::newRow("energy 0.125") << play::formatPercent(0.125) << "12%";
        QTest::newRow("energy 0.045") << play::formatPercent(0.045) << "4%";
        QTest::newRow("energy 0.375") << play::formatPercent(0.375) << "38%";
        QTest::newRow("latency 2.25") << footerLatencyText(2.25) << "latency 2.2 ms";
        QTest::newRow("card tempo 92.25") << summon::cardNumberText(92.25) << "92.2";
        // With two decimals the tie sits in the third: 0.125 goes down to 0.12 and 0.375 up to
        // 0.38, each to its even digit.
        QTest::newRow("mood") << summon::moodReadout(0.125, 0.375) << "bright 0.12 · intense 0.38";
        QTest::newRow("file tempo 120.25") << library::numberText(120.25) << "120.2";
        QTest::newRow("file length 2.25") << library::durationText(2.25) << "2.2 s";
        QTest::newRow("loop bars 4.25") << songmap::barNumberText(4.25) << "4.2";
        QTest::newRow("monitoring 2.5 ms")
            << lanes::monitorStatus(true, true, 2.5) << "monitoring · 2 ms";
        // Here the first argument alone is given and the line tells of compensation; in the next
        // row only the third is given and the line tells of input latency. 1.25 goes to the even
        // 1.2, 3.75 to the even 3.8.
        QTest::newRow("compensation 1.25 ms")
            << lanes::latencyLine(1.25, true, std::nullopt)
            << "takes shifted 1.2 ms earlier (latency compensation)";
        QTest::newRow("input latency 3.75 ms")
            << lanes::latencyLine(std::nullopt, true, 3.75) << "input latency 3.8 ms";
        QTest::newRow("compensation now 0.25 ms")
            << lanes::compensationLine(0.25)
            << "compensation now 0.2 ms (devices' reported latency + trim)";
        // left(12) keeps just "Played -0.0%", which is twelve characters, so the wording after it
        // can change freely. A C format writes the sign of a negative zero, which a test for "less
        // than 0" would miss.
        QTest::newRow("stretch, a minus zero keeps its sign")
            << lanes::stretchedHelp(-0.0).left(12) << "Played -0.0%";
        // The argument is a fraction, so 0.005 reads as 0.5 %, and a positive stretch carries its
        // plus sign.
        QTest::newRow("stretch 0.5 %") << lanes::stretchedHelp(0.005).left(12) << "Played +0.5%";
    }
    void halvesRoundAsTheCFormat() {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }

    // Belongs to footerTexts_data further up. Qt Test pairs the two by name, so the table in
    // between does no harm.
    void footerTexts() {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }

    // The calls are made here rather than in a table, because they have to run while the comma
    // locale is in force.
    void numbersIgnoreTheLocale() {
        // Needs a name: an unnamed temporary would be destroyed at the end of this statement and
        // put the locale back before the first check.
        const CommaLocale comma;
        QCOMPARE(QLocale().toString(1.5), QStringLiteral("1,5")); // the locale took hold
        QCOMPARE(footerLatencyText(12.345), QStringLiteral("latency 12.3 ms"));
        // Numbers above 999 also catch digit grouping, which a fixed decimal point alone would
        // not: German would write this one as 1.234,5.
        QCOMPARE(footerLatencyText(1234.5), QStringLiteral("latency 1234.5 ms"));
        QCOMPARE(footerSectionText("a", 1999, 2000), QStringLiteral("a · bars 2000–3999"));
        QCOMPARE(footerDropoutsText(1000), QStringLiteral("dropouts 1000"));
        QCOMPARE(topBarTempoText(1200.4), QStringLiteral("1200"));
    }

    // There is no tolerance: the first dropout already turns the text from plain to pink.
    void dropoutsTurnPinkAtOne() {
        QCOMPARE(footerDropoutsColor(0), plainText);
        QCOMPARE(footerDropoutsColor(1), pinkText);
    }

    void engineNoteAndMeter_data() {
        QTest::addColumn<bool>("mockRec");
        QTest::addColumn<bool>("newFields");
        QTest::addColumn<bool>("hasTransport");
        QTest::addColumn<bool>("hasRecording");
        QTest::addColumn<bool>("hasMixer");
        QTest::addColumn<int>("note");
        QTest::addColumn<bool>("live");
        // The notes travel through the table as ints, so the slot casts the function's result
        // before comparing.
        const int rec = int(FooterEngineNote::MockRec);
        const int none = int(FooterEngineNote::None);
        const int newer = int(FooterEngineNote::NeedsNewer);
        QTest::newRow("current engine") << false << true << true << true << true << none << true;
        // This row and the next two each lack one of new fields, transport and recording, and any
        // one of them is enough for the note. The meter goes its own way: it stays live here
        // because the mixer is present.
        QTest::newRow("no map or lanes") << false << false << true << true << true << newer << true;
        QTest::newRow("no transport keys")
            << false << true << false << true << false << newer << false;
        QTest::newRow("no recording block")
            << false << true << true << false << false << newer << false;
        // The recording mock outranks the missing parts: its own note replaces the one about a
        // newer engine, and the meter counts as live even without a mixer.
        QTest::newRow("recording mock on an old engine")
            << true << false << false << false << false << rec << true;
    }

    void engineNoteAndMeter() {
        QFETCH(bool, mockRec);
        QFETCH(bool, newFields);
        QFETCH(bool, hasTransport);
        QFETCH(bool, hasRecording);
        QFETCH(bool, hasMixer);
        QFETCH(int, note);
        QFETCH(bool, live);
        QCOMPARE(int(footerEngineNote(mockRec, newFields, hasTransport, hasRecording)), note);
        QCOMPARE(masterMeterLive(hasMixer, mockRec), live);
        QCOMPARE(masterMeterTooltip(live),
                 live ? QStringLiteral("Master output, post-fader peak")
                      : QStringLiteral("Master meter: needs a newer sound engine"));
    }

    void topBar_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("minor");
        // An invalid QVariant stands for no note at all, which differs from a note without text:
        // the last row still expects a dot, though its tooltip is empty.
        QTest::addColumn<QVariant>("note");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("dot");
        QTest::newRow("major, no note") << "F#" << false << QVariant() << "F# major"
                                        << "" << false;
        QTest::newRow("empty key") << "" << true << QVariant() << " minor"
                                   << "" << false;
        QTest::newRow("note upper-cased")
            << "A" << true << QVariant(QStringLiteral("tempo set by the seed")) << "A minor"
            << "Tempo set by the seed" << true;
        // Only the first character is changed, and beyond ASCII too: é becomes É while the
        // capitals after it stay as they are.
        QTest::newRow("note keeps the rest")
            << "C" << false << QVariant(QStringLiteral("éTAT half-time")) << "C major"
            << "ÉTAT half-time" << true;
        QTest::newRow("empty note still shows the dot")
            << "C" << false << QVariant(QString()) << "C major"
            << "" << true;
    }

    void topBar() {
        QFETCH(QString, key);
        QFETCH(bool, minor);
        QFETCH(QVariant, note);
        QFETCH(QString, keyText);
        QFETCH(QString, tooltip);
        QFETCH(bool, dot);
        QCOMPARE(topBarKeyText(key, minor), keyText);
        QCOMPARE(tempoNoteTooltip(note), tooltip);
        QCOMPARE(tempoNoteDot(note), dot);
    }

    void compactSwitch_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("compact");
        QTest::newRow("1300") << 1300.0 << true;
        QTest::newRow("1319") << 1319.0 << true;
        // The width is compared as it is. Rounded to whole pixels, 1319.5 would become 1320 and
        // count as wide, since 1320 itself is the first width that is not compact.
        QTest::newRow("1319.5") << 1319.5 << true;
        QTest::newRow("1320") << 1320.0 << false;
        QTest::newRow("1440") << 1440.0 << false;
    }

    void compactSwitch() {
        QFETCH(double, width);
        QFETCH(bool, compact);
        QCOMPARE(topBarCompact(width), compact);
    }

    void toastKinds_data() {
        QTest::addColumn<engine::Toast::Kind>("kind");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("reveal");
        QTest::newRow("exported") << engine::Toast::Kind::Exported << "checkmark.circle.fill"
                                  << color24(rgb::teal) << true;
        QTest::newRow("failed") << engine::Toast::Kind::Failed << "exclamationmark.triangle.fill"
                                << color24(rgb::red) << false;
        QTest::newRow("notice") << engine::Toast::Kind::Notice << "info.circle.fill"
                                << color24(rgb::amber) << false;
    }

    void toastKinds() {
        QFETCH(engine::Toast::Kind, kind);
        QFETCH(QString, icon);
        QFETCH(QColor, color);
        QFETCH(bool, reveal);
        const ToastStyle style = toastStyle(kind);
        QCOMPARE(style.icon, icon);
        QCOMPARE(style.color, color);
        QCOMPARE(style.reveal, reveal);
        // An unknown name yields an empty path rather than an error, so without this check a
        // mistyped icon would only show as a toast with no icon.
        QVERIFY(!sharedGlyph(icon).isEmpty());
    }

    void toastRows() {
        // No detail gives 44 and a detail gives 54, however many lines it has: three lines are no
        // taller than one.
        QCOMPARE(toastRowHeight(QString()), 44.0);
        QCOMPARE(toastRowHeight(QStringLiteral("one\ntwo\nthree")), 54.0);
#ifdef Q_OS_MACOS
        QCOMPARE(revealTooltip(true), QStringLiteral("Open the folder in Finder"));
        QCOMPARE(revealTooltip(false), QStringLiteral("Show the file in Finder"));
#else
        QCOMPARE(revealTooltip(true), QStringLiteral("Open the folder in the file manager"));
        QCOMPARE(revealTooltip(false), QStringLiteral("Show the file in the file manager"));
#endif
    }

    // Both marks are drawn at the square root of their level, which spreads out the quiet end. The
    // expected values have the fill level shrink by a factor of e every 0.2 s and the hold fall in
    // a straight line by 0.5 a second.
    void meterSmoothing_data() {
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("hold");
        QTest::addColumn<double>("age"); // seconds since the values were stored
        QTest::addColumn<double>("fill");
        QTest::addColumn<double>("tick");
        QTest::addColumn<bool>("showFill");
        QTest::addColumn<bool>("showTick");
        QTest::addColumn<bool>("hot");
        QTest::newRow("a quarter fills half")
            << 0.25 << 0.0 << 0.0 << 0.5 << 0.0 << true << false << false;
        // 0.25 divided by e is about 0.092, and its square root about 0.303, down from 0.5.
        QTest::newRow("0.2 s later") << 0.25 << 0.0 << 0.2 << std::sqrt(0.25 / std::exp(1.0)) << 0.0
                                     << true << false << false;
        QTest::newRow("full hold now is hot")
            << 0.0 << 1.0 << 0.0 << 0.0 << 1.0 << false << true << true;
        // 1 − 0.5 × 0.2 leaves a hold of 0.9, drawn at about 0.949. That is already too low to be
        // hot.
        QTest::newRow("hold 0.2 s later")
            << 0.0 << 1.0 << 0.2 << 0.0 << std::sqrt(0.9) << false << true << false;
        // A negative age is taken as 0. Otherwise the decay would run backwards and the level
        // would grow.
        QTest::newRow("stored in the future counts as now")
            << 0.25 << 0.5 << -3.0 << 0.5 << std::sqrt(0.5) << true << true << false;
        QTest::newRow("over full scale is clamped")
            << 4.0 << 2.0 << 0.0 << 1.0 << 1.0 << true << true << true;
        // Levels below 0 have to be cut off before the square root, which would give NaN for them.
        QTest::newRow("negative level draws nothing")
            << -1.0 << -1.0 << 0.0 << 0.0 << 0.0 << false << false << false;
        // After 3 s the fill is e to the power −7.5, about 0.00055. The number is still reported,
        // but the flag says not to draw it.
        QTest::newRow("faded below the threshold")
            << 1.0 << 0.0 << 3.0 << std::sqrt(std::exp(-15.0)) << 0.0 << false << false << false;
        QTest::newRow("hold gone after two seconds")
            << 0.0 << 1.0 << 2.0 << 0.0 << 0.0 << false << false << false;
    }

    void meterSmoothing() {
        QFETCH(double, v);
        QFETCH(double, hold);
        QFETCH(double, age);
        QFETCH(double, fill);
        QFETCH(double, tick);
        QFETCH(bool, showFill);
        QFETCH(bool, showTick);
        QFETCH(bool, hot);
        // Only the difference between the two times counts. A start of 1000 lets the row with age
        // −3 use ordinary positive times.
        const double t = 1000.0;
        const MeterFrame frame = meterFrame(v, hold, t, t + age);
        // 1000.2 − 1000 is not exactly 0.2 in binary, so a small error reaches the result. An
        // absolute tolerance also works for the rows that expect 0, where a relative one has no
        // room.
        QVERIFY2(std::abs(frame.fill - fill) < 1e-9, qPrintable(QString::number(frame.fill)));
        QVERIFY2(std::abs(frame.tick - tick) < 1e-9, qPrintable(QString::number(frame.tick)));
        QCOMPARE(frame.showFill, showFill);
        QCOMPARE(frame.showTick, showTick);
        QCOMPARE(frame.tickHot, hot);
    }

    // Comparisons with NaN are false, so an ordinary clamp lets it through. The four frames put
    // NaN or infinity into the levels and NaN into each of the two times.
    void meterSurvivesValuesThatAreNotNumbers() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        for (const MeterFrame& frame : {meterFrame(nan, nan, 0, 1), meterFrame(0.5, 0.5, nan, 1),
                                        meterFrame(inf, inf, 0, 0), meterFrame(0.5, 0.5, 0, nan)}) {
            QVERIFY(std::isfinite(frame.fill) && frame.fill >= 0 && frame.fill <= 1);
            QVERIFY(std::isfinite(frame.tick) && frame.tick >= 0 && frame.tick <= 1);
        }
    }

    // The bar as drawn: half filled from the left, the tick at its place.
    void masterBarDrawing() {
        QImage image(120, 8, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so the alpha checks below need it cleared first.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&image);
            MasterBar::paintFrame(&painter, 120, 8, meterFrame(0.25, 0.81, 0, 0));
        }
        // The fill ends at √0.25 × 120 = 60 and the tick stands at √0.81 × 120 − 1 = 107. So x =
        // 10 is inside the fill, and 80 and 100 lie between the two. At y = 1 only the tick
        // reaches up that far.
        const QColor filled = image.pixelColor(10, 4);
        QVERIFY(filled.alpha() > 240);
        QVERIFY(filled.green() > 180 && filled.blue() > 200); // the cyan end
        QVERIFY(image.pixelColor(80, 4).alpha() < 40);        // only the faint track
        QVERIFY(image.pixelColor(100, 1).alpha() == 0);       // nothing above the track
        QVERIFY(image.pixelColor(107, 1).alpha() > 180);      // the tick at 0.9 × 120 - 1
        QVERIFY(image.pixelColor(107, 1).red() > 150);
    }

    void unknownGlyphDrawsNothing() {
        QVERIFY(sharedGlyph(QStringLiteral("sparkles.unknown")).isEmpty());
        for (const char* name : {"xmark", "chevron.left", "chevron.right", "plus",
                                 "externaldrive.badge.exclamationmark"}) {
            QVERIFY2(!sharedGlyph(QLatin1String(name)).isEmpty(), name);
        }
        // The filled circles keep their mark cut out.
        const QPainterPath check = sharedGlyph(QStringLiteral("checkmark.circle.fill"));
        // The first point is on the disc and the second on the check mark. The mark is a hole in
        // the path, so contains() is false there; filled in, it would hold both.
        QVERIFY(check.contains(QPointF(12, 3)));
        QVERIFY(!check.contains(QPointF(10.6, 15.8)));
    }
};

VELMORIN_TEST(tst_chrometext, TestChromeText, Gui)
#include "tst_chrometext.moc"
