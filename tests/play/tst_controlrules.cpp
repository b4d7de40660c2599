/*
 * Pins down the arithmetic, texts and timing of the play view's controls by calling their rule
 * functions directly, with no view and no engine. Most tests come in pairs: a _data slot fills a
 * table, and the slot of the same name runs once per row, reading columns with QFETCH or fetched.
 * Texts are compared letter for letter, so rewording a caption means changing its row. The
 * press-and-hold tests use a ManualTimeBase, whose time moves when the test advances it, and so
 * reach exact moments without waiting.
 */
#include "TestClass.h"
#include "engine/model/TimeBase.h"
#include "play/model/AtmosFaces.h"
#include "play/model/ClearHold.h"
#include "play/model/KnobMath.h"
#include "play/model/Motion.h"
#include "play/model/PadFaces.h"
#include "play/model/PressHold.h"
#include "play/model/RecordFaces.h"

#include <QTest>

using kit::fetched;
#include <optional>

using namespace play;
using OptionalDouble = std::optional<double>;

namespace {

// A texture with its descriptive fields filled in. Pending bar, next name and start bar stay
// unset, so a test that needs one sets it itself.
engine::AtmosWire texture(const QString& state) {
    engine::AtmosWire w;
    w.name = QStringLiteral("Glass Choir Drift");
    w.pack = QStringLiteral("Night Textures Vol 2");
    w.fit = 0.82;
    w.kind = QStringLiteral("pitched");
    w.state = state;
    return w;
}

} // namespace

// The rules of the controls beside the lanes: knob arithmetic, pads, the
// record column and field, the readout, the press-and-hold gestures and the
// ATMOS pill, card and lane labels.
class TestControlRules : public QObject {
    Q_OBJECT

private slots:
    // ---- Knobs ------------------------------------------------------------------

    void knobTable() {
        // The order of the entries matters: the rows of knobDrag pick their knob by this index.
        const auto& entries = knobEntries();
        QCOMPARE(entries[0].engineName, QStringLiteral("energy"));
        QCOMPARE(entries[2].step, OptionalDouble(4));
        QCOMPARE(entries[2].lower, 16.0);
        QCOMPARE(entries[2].upper, 256.0);
        QCOMPARE(entries[3].step, OptionalDouble(12));
        QCOMPARE(entries[3].defaultValue, 0.0);
        // No step means a continuous knob, which is never snapped.
        QVERIFY(!entries[1].step);
        QCOMPARE(knobTooltip(QStringLiteral("Energy")),
                 QStringLiteral("Energy: drag up/down · Alt fine · double-click resets"));
        // The tooltip capitalises each word of the name it is given.
        QCOMPARE(knobTooltip(QStringLiteral("tone knob")),
                 QStringLiteral("Tone Knob: drag up/down · Alt fine · double-click resets"));
    }

    // dy grows downwards, so a negative one raises the value. A full range takes 220 points, or
    // 900 when fine; the result is clamped and, on knobs with a step, snapped.
    void knobDrag_data() {
        QTest::addColumn<int>("knob");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("dy");
        QTest::addColumn<bool>("fine");
        QTest::addColumn<double>("expected");

        QTest::newRow("press alone keeps a continuous value") << 0 << 0.3 << 0.0 << false << 0.3;
        QTest::newRow("220 pt up covers the range") << 0 << 0.0 << -220.0 << false << 1.0;
        // 110 of 220 points is half the range: 0.25 + 0.5 = 0.75.
        QTest::newRow("110 pt up is half") << 1 << 0.25 << -110.0 << false << 0.75;
        QTest::newRow("down lowers") << 0 << 0.5 << 22.0 << false << 0.4;
        // 90 of 900 points is a tenth of the range, so 0.5 becomes 0.6; without fine the same drag
        // would run into the top.
        QTest::newRow("fine: 900 pt per range") << 0 << 0.5 << -90.0 << true << 0.6;
        QTest::newRow("clamped at the top") << 0 << 0.9 << -400.0 << false << 1.0;
        // 1000 points down is over four times the range, far below the lower end of 16.
        QTest::newRow("clamped at the bottom") << 2 << 64.0 << 1000.0 << false << 16.0;
        // Snapping applies even without movement: 63 / 4 = 15.75 rounds to 16 steps, which is 64.
        QTest::newRow("off-grid length snaps on the press") << 2 << 63.0 << 0.0 << false << 64.0;
        // The range of 16 to 256 spans 240, and 11 of 220 points is a twentieth of it: 12 bars up,
        // already on the grid.
        QTest::newRow("length moves by fours") << 2 << 64.0 << -11.0 << false << 76.0;
        // A quarter of the drag length moves tone by 6, exactly half its step of 12, and the half
        // goes up. One point less, in the next row, gives about 5.9 and falls back to 0.
        QTest::newRow("tone reaching 6 snaps up") << 3 << 0.0 << -55.0 << false << 12.0;
        QTest::newRow("tone short of 6 stays") << 3 << 0.0 << -54.0 << false << 0.0;
        // The mirror image: -6 goes to -12. Rounding halves upwards would leave it at 0, and the
        // knob would feel different in the two directions.
        QTest::newRow("tone reaching -6 snaps down") << 3 << 0.0 << 55.0 << false << -12.0;
        // A start beyond the range is taken as it is; the clamp acts on the result.
        QTest::newRow("outside the range starts there, lands inside")
            << 0 << 1.4 << 0.0 << false << 1.0;
    }

    void knobDrag() {
        QFETCH(int, knob);
        const KnobEntry& entry = knobEntries()[static_cast<size_t>(knob)];
        QCOMPARE(knobDragValue(fetched<double>("start"), fetched<double>("dy"),
                               fetched<bool>("fine"), entry.lower, entry.upper, entry.step),
                 fetched<double>("expected"));
    }

    // The format column holds the number of a KnobFormat value, so reordering that enum would
    // shift these rows.
    void knobTexts_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << 0 << 0.5 << "50%";
        QTest::newRow("whole percent") << 0 << 0.004 << "0%";
        // Rounding would give 64 and claim a bar that has not been reached.
        QTest::newRow("bars truncate") << 1 << 63.9 << "63 bars";
        QTest::newRow("octave up") << 2 << 12.0 << "+1 oct";
        QTest::newRow("octave none") << 2 << 0.0 << "0 oct";
        // -3 is a quarter of an octave, which would round to 0, yet it reads as one down. The sign
        // is the typographic minus, not a hyphen.
        QTest::newRow("octave down") << 2 << -3.0 << "−1 oct";
    }

    void knobTexts() {
        QCOMPARE(
            formatKnob(static_cast<KnobFormat>(fetched<int>("format")), fetched<double>("value")),
            fetched<QString>("text"));
    }

    void knobGeometry() {
        QCOMPARE(knobPosition(0.5, 0, 1), 0.5);
        // Values outside the range are held at its ends, so the dial cannot turn past its stops.
        QCOMPARE(knobPosition(300, 16, 256), 1.0);
        QCOMPARE(knobPosition(-5, 16, 256), 0.0);
        QCOMPARE(knobColor(0), 0x4FE3FFU);
        QCOMPARE(knobColor(1), 0x8B6CFFU);
        // The dial sweeps 270 degrees, from 135 to 405. The end is left above 360 so that values
        // in between can be interpolated straight.
        QCOMPARE(knobAngle(0), 135.0);
        QCOMPARE(knobAngle(1), 405.0);
        // 62 / 4 = 15.5 goes to 16 steps. The next line tells more: -0.5 has to go to -1, where
        // rounding to even or upwards would give 0.
        QCOMPARE(snapToStep(62, 4), 64.0); // halves away from zero
        QCOMPARE(snapToStep(-6, 12), -12.0);
    }

    // ---- Pads -------------------------------------------------------------------------

    void padFacesFillDefaults() {
        // The engine reports one pad for four keys. It takes the first place and keeps its own id
        // 2; the places after it are filled with the defaults for their position.
        const QList<engine::Pad> engine{{2, QStringLiteral("CLAP"), QStringLiteral("909 clap")}};
        const QList<PadFace> faces = padFaces(engine, {QStringLiteral("Z"), QStringLiteral("X"),
                                                       QStringLiteral("C"), QStringLiteral("V")});
        QCOMPARE(faces.size(), 4);
        QCOMPARE(faces[0].id, qint64(2));
        QCOMPARE(faces[0].label, QStringLiteral("CLAP"));
        QCOMPARE(faces[0].color, 0x4FE3FFU);
        QCOMPARE(faces[1].label, QStringLiteral("SNARE"));
        // A filled-in pad has its position as its id.
        QCOMPARE(faces[1].id, qint64(1));
        QCOMPARE(faces[3].label, QStringLiteral("FILL"));
        QCOMPARE(faces[3].key, QStringLiteral("V"));
        QCOMPARE(faces[3].color, 0x6FF7D8U);
        // An index beyond the four pads gets the colour of the fourth and does not read past the
        // table.
        QCOMPARE(padColor(9), 0x6FF7D8U);
        // With no sound name the second line of the tooltip is left out, line break included.
        QCOMPARE(padTooltip(QStringLiteral("KICK"), QStringLiteral("Z"), {}),
                 QStringLiteral("KICK: one-shot, quantised to the nearest 16th (Z)"));
        QCOMPARE(padTooltip(QStringLiteral("CLAP"), QStringLiteral("Z"), QStringLiteral("909")),
                 QStringLiteral("CLAP: one-shot, quantised to the nearest 16th (Z)\n909"));
    }

    // ---- Record column and field ---------------------------------------------------------

    void recTexts_data() {
        // In idle the tooltip depends on overdub and loop, since they decide how the take will
        // end; in the other states the text goes by the state alone.
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("overdub");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");

        QTest::newRow("idle, free take")
            << "idle" << false << false << "REC → YOU 2"
            << "Record (R) a new take, YOU 2: one bar of count-in, then record until you press R "
               "again (ends on the bar).";
        QTest::newRow("idle, loop take")
            << "idle" << false << true << "REC → YOU 2"
            << "Record (R) a new take, YOU 2: one bar of count-in, then one pass of the loop.";
        QTest::newRow("idle, overdub")
            << "idle" << true << true << "OVERDUB → YOU 2"
            << "Record (R): one bar of count-in, then one pass of the loop, summed onto YOU 2 "
               "(overdub).";
        QTest::newRow("armed") << "armed" << false << false << "ESC CANCELS"
                               << "Armed: one bar of count-in starts on the next bar. R or click "
                                  "to cancel, Esc cancels.";
        QTest::newRow("counting") << "counting" << false << false << "ESC CANCELS"
                                  << "Counting in. Recording starts on the next bar. Esc cancels.";
        // Overdub and loop are set here to show that they no longer change the text once recording
        // runs.
        QTest::newRow("recording") << "recording" << true << true << "R TO STOP"
                                   << "Recording. R or click to stop; the take ends on the next "
                                      "bar, so it is whole bars.";
        QTest::newRow("finishing") << "finishing" << false << false << "ON THE BAR"
                                   << "Finishing: the take ends on the bar.";
        // A state without a text of its own falls back to the idle wording.
        QTest::newRow("another state reads as idle")
            << "stopped" << false << false << "REC → YOU 2"
            << "Record (R) a new take, YOU 2: one bar of count-in, then record until you press R "
               "again (ends on the bar).";
    }

    void recTexts() {
        QFETCH(QString, state);
        // The fields are filled by position: name, overdub, loop. The last two are both bool, so
        // swapping them would still compile.
        const RecTarget target{QStringLiteral("YOU 2"), fetched<bool>("overdub"),
                               fetched<bool>("loop")};
        QCOMPARE(recCaption(state, target), fetched<QString>("caption"));
        QCOMPARE(recTooltip(state, target), fetched<QString>("tooltip"));
        // Lit is anything but "idle", so "stopped" is lit although its texts are those of idle.
        QCOMPARE(recLit(state), state != QLatin1String("idle"));
    }

    void recLevels_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("toNextBar");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<double>("core");
        QTest::addColumn<double>("glow");
        QTest::addColumn<double>("ring");
        QTest::addColumn<double>("ringOpacity");
        // sin(1.5 π t) is 1 at t = 1/3: s = 1.
        QTest::newRow("armed at the pulse's top")
            << "armed" << 1.0 / 3 << 4.0 << false << 1.0 << 0.85 << 1.025 << 0.9025;
        // Exactly on a beat, 3.0 before the bar, the flash is full, and core and glow with it.
        QTest::newRow("counting on the beat")
            << "counting" << 0.0 << 3.0 << false << 1.0 << 1.0 << 1.06 << 1.0;
        // The ring's opacity follows the glow as 0.35 + 0.65 × glow; here 0.35 + 0.65 × 0.95 =
        // 0.9675.
        QTest::newRow("recording")
            << "recording" << 0.0 << 2.5 << false << 1.0 << 0.95 << 1.0 << 0.9675;
        // Idle does not follow that formula, which would give 0.493 for a glow of 0.22. It has an
        // opacity of its own, and so has the hovered idle.
        QTest::newRow("idle") << "idle" << 0.0 << 4.0 << false << 0.45 << 0.22 << 1.0 << 0.38;
        QTest::newRow("idle, hovered")
            << "idle" << 0.0 << 4.0 << true << 0.62 << 0.35 << 1.0 << 0.55;
        // An unknown state borrows core and glow from idle but takes its ring opacity from the
        // formula.
        QTest::newRow("another state")
            << "stopped" << 0.0 << 4.0 << false << 0.45 << 0.22 << 1.0 << 0.35 + 0.65 * 0.22;
    }

    void recLevels() {
        // The play:: is needed: inside the class the plain name finds this slot, which hides the
        // function.
        const RecLevels levels =
            play::recLevels(fetched<QString>("state"), fetched<double>("t"),
                            fetched<double>("toNextBar"), fetched<bool>("hover"));
        // The comparison is relative, which works because no row expects a 0.
        QVERIFY(qFuzzyCompare(levels.core, fetched<double>("core")));
        QVERIFY(qFuzzyCompare(levels.glow, fetched<double>("glow")));
        QVERIFY(qFuzzyCompare(levels.ringScale, fetched<double>("ring")));
        QVERIFY(qFuzzyCompare(levels.ringOpacity, fetched<double>("ringOpacity")));
    }

    void recArcFollowsTheBar() {
        // Beat 8 is a bar line, so the arc is empty; beat 11 is three beats into the bar, hence
        // 0.75 in the next line.
        QCOMPARE(recArc(QStringLiteral("recording"), 0, 8).fraction, 0.0);
        QCOMPARE(recArc(QStringLiteral("recording"), 0, 11).fraction, 0.75);
        // While finishing, the arc stands full and does not follow the beat, at a strength of
        // 0.45.
        QCOMPARE(recArc(QStringLiteral("finishing"), 0, 11).fraction, 1.0);
        QCOMPARE(recArc(QStringLiteral("finishing"), 0, 11).strength, 0.45);
        QCOMPARE(recArc(QStringLiteral("idle"), 0, 11).fraction, 0.0);
    }

    // The count shown is the local one, rounded up, unless the engine's number is too far from it.
    // A flash of -1 means that the row does not check the flash.
    void countIn_data() {
        QTest::addColumn<double>("toNextBar");
        QTest::addColumn<std::optional<int>>("server");
        QTest::addColumn<int>("number");
        QTest::addColumn<double>("flash");
        // 3.5 beats to go rounds up to 4. The engine says 3, just one off, so the local count
        // stays and the number does not flicker.
        QTest::newRow("engine near the local count") << 3.5 << std::optional<int>(3) << 4 << -1.0;
        // Here the engine's 1 is three away from the local 4, so the engine is believed.
        QTest::newRow("engine far off wins") << 3.5 << std::optional<int>(1) << 1 << -1.0;
        QTest::newRow("on the beat line") << 3.0 << std::optional<int>() << 3 << 1.0;
        // A hundredth of a beat before the line still counts 4, and 0.99 of a beat after the last
        // flash little is left of it: exp(-4.455) is about 0.012.
        QTest::newRow("just before it")
            << 3.01 << std::optional<int>() << 4 << std::exp(-4.5 * 0.99);
        QTest::newRow("held within four") << 4.0 << std::optional<int>() << 4 << 1.0;
    }

    void countIn() {
        QFETCH(double, toNextBar);
        QCOMPARE(countInNumber(toNextBar, fetched<std::optional<int>>("server")),
                 fetched<int>("number"));
        const double flash = fetched<double>("flash");
        if (flash >= 0) {
            QVERIFY(qFuzzyCompare(beatFlash(toNextBar), flash));
        }
    }

    // While recording, the text names the bar the player is in, counted from 1. When finishing, it
    // gives the bars completed.
    void elapsedBars_data() {
        QTest::addColumn<OptionalDouble>("started");
        QTest::addColumn<OptionalDouble>("stopped");
        QTest::addColumn<double>("t");
        QTest::addColumn<std::optional<qint64>>("loop");
        QTest::addColumn<bool>("finishing");
        QTest::addColumn<QString>("text");
        const std::optional<qint64> free;
        // 120 bpm: 2 beats a second.
        QTest::newRow("no start time, recording")
            << OptionalDouble() << OptionalDouble() << 10.0 << free << false << "1.1";
        // No start time means zero beats: bar 1 while recording, but 0 bars done when finishing.
        QTest::newRow("no start time, finishing")
            << OptionalDouble() << OptionalDouble() << 10.0 << free << true << "0.1";
        // 3 s at 2 beats a second is 6 beats: one full bar and two beats, so bar 2, beat 3.
        QTest::newRow("free take in bar 2, beat 3")
            << OptionalDouble(0) << OptionalDouble() << 3.0 << free << false << "2.3";
        // 7.9 s is 15.8 beats, which lies in the fourth bar of the loop.
        QTest::newRow("loop pass") << OptionalDouble(0) << OptionalDouble() << 7.9
                                   << std::optional<qint64>(4) << false << "4/4";
        // The stop time counts, not t: 8 s is 16 beats, four bars done. Counted as the bar being
        // played, 16 beats would already be the fifth.
        QTest::newRow("finished after four bars") << OptionalDouble(0) << OptionalDouble(8) << 9.0
                                                  << std::optional<qint64>(4) << true << "4/4";
        // The start lies 40 s ahead. The negative time is held at zero, so no negative bar is
        // shown.
        QTest::newRow("start in the future")
            << OptionalDouble(50) << OptionalDouble() << 10.0 << free << false << "1.1";
    }

    void elapsedBars() {
        const double beats =
            elapsedBeats(fetched<OptionalDouble>("started"), fetched<OptionalDouble>("stopped"),
                         120, fetched<double>("t"));
        const ElapsedBarsText text = elapsedBarsText(beats, fetched<std::optional<qint64>>("loop"),
                                                     fetched<bool>("finishing"));
        // The tail carries its own separator, a dot or a slash, so the two parts are simply
        // joined.
        QCOMPARE(text.bars + text.tail, fetched<QString>("text"));
    }

    void readout_data() {
        QTest::addColumn<double>("beats");
        QTest::addColumn<std::optional<qint64>>("endBar");
        QTest::addColumn<qint64>("bar");
        QTest::addColumn<int>("beat");
        QTest::addColumn<bool>("bright");
        QTest::newRow("nothing played") << 0.0 << std::optional<qint64>() << qint64(1) << 1 << true;
        // 46.1 beats is 11 full bars and 2.1 beats, so bar 12, beat 3. A tenth into the beat the
        // readout is still bright; at half, in the next row, it is not.
        QTest::newRow("bar 12 beat 3, early in the beat")
            << 46.1 << std::optional<qint64>() << qint64(12) << 3 << true;
        QTest::newRow("late in the beat")
            << 46.5 << std::optional<qint64>() << qint64(12) << 3 << false;
        // The end bar replaces the one worked out from the beats, which would be 1. The readout
        // stays bright although 0.7 of the beat has gone, because a finished song no longer
        // pulses.
        QTest::newRow("song complete")
            << 3.7 << std::optional<qint64>(32) << qint64(32) << 4 << true;
        QTest::newRow("bar 100") << 396.0 << std::optional<qint64>() << qint64(100) << 1 << true;
    }

    void readout() {
        const BarBeat shown =
            barBeat(fetched<double>("beats"), fetched<std::optional<qint64>>("endBar"));
        QCOMPARE(shown.bar, fetched<qint64>("bar"));
        QCOMPARE(shown.beat, fetched<int>("beat"));
        QCOMPARE(shown.bright, fetched<bool>("bright"));
    }

    // Each row gives three texts: the header, the pass beside it, and the list of status items,
    // whose order counts.
    void fieldLines_data() {
        QTest::addColumn<QString>("rec");
        QTest::addColumn<QString>("transport");
        QTest::addColumn<std::optional<qint64>>("loop");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("overdub");
        QTest::addColumn<qint64>("passes");
        QTest::addColumn<bool>("reviewing");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("pass");
        QTest::addColumn<QStringList>("status");
        const std::optional<qint64> none;
        const std::optional<qint64> four(4);
        const std::optional<qint64> two(2);

        QTest::newRow("playing, no loop")
            << "idle"
            << "playing" << none << false << false << qint64(0) << false << false << ""
            << "" << QStringList{"BAR · BEAT"};
        QTest::newRow("song complete")
            << "idle"
            << "stopped" << none << true << false << qint64(0) << false << false << ""
            << "" << QStringList{"END"};
        // The loop comes before the pause here, whereas AT THE END goes before the loop two rows
        // further on.
        QTest::newRow("paused with a 2-bar loop")
            << "idle"
            << "paused" << two << false << false << qint64(0) << false << false << ""
            << "" << QStringList{"LOOP 2", "PAUSED"};
        // While reviewing at the end, the held mark takes the place of the pause, so PAUSED does
        // not appear as well.
        QTest::newRow("listening, paused at the frontier")
            << "idle"
            << "paused" << none << false << false << qint64(0) << true << true << ""
            << "" << QStringList{"AT THE END"};
        QTest::newRow("at the end with a loop")
            << "idle"
            << "playing" << four << false << false << qint64(0) << true << true << ""
            << "" << QStringList{"AT THE END", "LOOP 4"};
        QTest::newRow("listening, paused")
            << "idle"
            << "paused" << none << false << false << qint64(0) << true << false << ""
            << "" << QStringList{"LISTENING ❚❚"};
        // Overdub alone does not open the header in idle; at least one pass has to exist.
        QTest::newRow("overdub without passes shows the status line")
            << "idle"
            << "playing" << four << false << true << qint64(0) << false << false << ""
            << "" << QStringList{"LOOP 4"};
        // In idle the number is that of the passes already made.
        QTest::newRow("overdub waiting") << "idle"
                                         << "playing" << four << false << true << qint64(2) << false
                                         << false << "OVERDUB · YOU 2"
                                         << "· PASS 2" << QStringList{"LOOP 4"};
        QTest::newRow("armed") << "armed"
                               << "playing" << none << false << false << qint64(3) << false << false
                               << "REC → YOU 2"
                               << "" << QStringList{"BAR · BEAT"};
        // The three passes exist, but the pass text is kept back while a new one is armed.
        QTest::newRow("armed overdub never offers undo")
            << "armed"
            << "playing" << four << false << true << qint64(3) << false << false
            << "OVERDUB · YOU 2"
            << "" << QStringList{"LOOP 4"};
        QTest::newRow("counting") << "counting"
                                  << "playing" << none << false << false << qint64(0) << false
                                  << false << "COUNT-IN → YOU 2"
                                  << "" << QStringList{"BAR · BEAT"};
        // An overdub is written with a dot and a new take with an arrow, in the count-in as in the
        // other headers.
        QTest::newRow("counting an overdub") << "counting"
                                             << "playing" << four << false << true << qint64(1)
                                             << false << false << "COUNT-IN · YOU 2"
                                             << "" << QStringList{"LOOP 4"};
        QTest::newRow("recording")
            << "recording"
            << "playing" << none << false << false << qint64(0) << false << false << "REC → YOU 2"
            << "" << QStringList{"BAR · BEAT"};
        // Two passes are done and the third is being recorded, so the number is one higher than
        // passes, unlike in idle.
        QTest::newRow("recording a pass") << "recording"
                                          << "playing" << four << false << true << qint64(2)
                                          << false << false << "OVERDUB · YOU 2"
                                          << "· PASS 3" << QStringList{"LOOP 4"};
        // The pass text disappears again while the take runs out.
        QTest::newRow("finishing") << "finishing"
                                   << "playing" << four << false << true << qint64(2) << false
                                   << false << "FINISHING · YOU 2"
                                   << "" << QStringList{"LOOP 4"};
    }

    // Copies the row into a FieldState and compares texts alone; colours and opacity are left to
    // statusColours.
    void fieldLines() {
        FieldState s;
        s.recState = fetched<QString>("rec");
        s.transport = fetched<QString>("transport");
        s.loop = fetched<std::optional<qint64>>("loop");
        s.songComplete = fetched<bool>("complete");
        s.target = QStringLiteral("YOU 2");
        s.overdub = fetched<bool>("overdub");
        s.passes = fetched<qint64>("passes");
        s.reviewing = fetched<bool>("reviewing");
        s.held = fetched<bool>("held");
        QCOMPARE(fieldHeader(s), fetched<QString>("header"));
        QCOMPARE(fieldPassText(s), fetched<QString>("pass"));
        QStringList texts;
        for (const StatusItem& item : statusLine(s)) {
            texts << item.text;
        }
        QCOMPARE(texts, fetched<QStringList>("status"));
    }

    void statusColours() {
        FieldState s;
        s.transport = QStringLiteral("paused");
        s.loop = 2;
        const QList<StatusItem> items = statusLine(s);
        // The first item is the loop and the second the pause, in the order the table above fixes.
        QCOMPARE(items[0].color, 0x6FF7D8U);
        QCOMPARE(items[1].color, 0x8B6CFFU);
        s.transport = QStringLiteral("playing");
        s.loop.reset();
        // With neither loop nor pause, the one item left is the BAR · BEAT label, which is drawn
        // fainter.
        QCOMPARE(statusLine(s)[0].opacity, 0.68);
    }

    // ---- Press and hold ----------------------------------------------------------------------

    void clearFiresOnceAfterHold() {
        engine::ManualTimeBase time;
        int clears = 0;
        // The empty last argument is the change callback; ClearHold has to cope without one.
        ClearHold hold(time, [&] { ++clears; }, {});
        hold.press();
        hold.press(); // a later report of the same press
        time.advance(0.15);
        // 0.15 s is half of the 0.3 s hold. The repeated press must neither restart it nor set up
        // a second clear.
        QCOMPARE(hold.holdProgress(time.now(), std::nullopt), 0.5);
        QCOMPARE(clears, 0);
        time.advance(0.15);
        QCOMPARE(clears, 1);
        time.advance(1.7); // held for 2 s
        QCOMPARE(clears, 1);
        // Progress stops at 1, however long the button stays down.
        QCOMPARE(hold.holdProgress(time.now(), std::nullopt), 1.0);
        hold.release();
        QVERIFY(!hold.hint(time.now())); // it fired: no hint
    }

    void clearShortClickShowsHold() {
        engine::ManualTimeBase time;
        int clears = 0;
        int changes = 0;
        ClearHold hold(
            time, [&] { ++clears; }, [&] { ++changes; });
        hold.press();
        // Shorter than the 0.3 s hold, so this counts as a click, which clears nothing and shows
        // the hint instead.
        time.advance(0.2);
        hold.release();
        QVERIFY(hold.hint(time.now()));
        QCOMPARE(hold.ring(time.now(), std::nullopt), 0.0);
        // The hint is still there 1.1 s after the release and gone at 1.25 s.
        time.advance(1.1);
        QVERIFY(hold.hint(time.now()));
        time.advance(0.15);
        QVERIFY(!hold.hint(time.now()));
        QVERIFY(!hold.busy(std::nullopt));
        QCOMPARE(clears, 0);
        // A lower bound, so that further reports do not break the test. The last one matters most:
        // without it a view would not learn that the hint has gone.
        QVERIFY(changes >= 3); // press, release, hint gone
    }

    void clearOnlyTheNewPressFires() {
        engine::ManualTimeBase time;
        QList<double> fired;
        ClearHold hold(time, [&] { fired << time.now(); }, {});
        // Times are taken from here, so the test does not rely on where the clock starts.
        const double start = time.now();
        hold.press();
        time.advance(0.2);
        hold.release();
        hold.press();       // at 0.2
        time.advance(0.15); // 0.35: the first press's check finds a newer press
        QVERIFY(fired.isEmpty());
        // Now at 0.55, past the second press's moment at 0.2 + 0.3 = 0.5.
        time.advance(0.2);
        QCOMPARE(fired.size(), 1);
        // The callback sees the moment it was due, 0.5, and not the 0.55 that the advance ends on.
        // The small tolerance is for the summing of doubles.
        QVERIFY(qAbs(fired[0] - start - 0.5) < 1e-9);
    }

    void clearFlashesOnEveryClear() {
        engine::ManualTimeBase time;
        ClearHold hold(time, {}, {});
        // A clear by keyboard never goes through press(), so the flash has to be started from
        // outside.
        hold.cleared(); // Ctrl+Backspace
        QCOMPARE(hold.ring(time.now(), std::nullopt), 1.0);
        // Half of the flash is left after 0.3 s and nothing after 0.7 s, when the control is no
        // longer busy either.
        time.advance(0.3);
        QCOMPARE(hold.flash(time.now()), 0.5);
        time.advance(0.4);
        QCOMPARE(hold.flash(time.now()), 0.0);
        QVERIFY(!hold.busy(std::nullopt));
        // A forced value is passed through as it is, even above 1, and keeps the control busy
        // although nothing is going on.
        QCOMPARE(hold.ring(time.now(), 1.4), 1.4); // forced by the test hooks
        QVERIFY(hold.busy(1.4));
    }

    void pillHoldAndClick() {
        engine::ManualTimeBase time;
        int holds = 0;
        PressHold hold(time, pillHoldSeconds, [&] { ++holds; });
        QVERIFY(hold.press());
        time.advance(0.25);
        // 0.25 s is half of the way, so the pill's hold lasts 0.5 s, longer than CLEAR's 0.3 s.
        QCOMPARE(hold.progress(time.now()), 0.5);
        // release() tells whether the hold has already acted. On false the view has to carry out
        // the click itself; ignoring a true would make one press do both.
        QVERIFY(!hold.release()); // a click: the view acts on release
        // Far beyond the hold time: the release has cancelled the pending action.
        time.advance(1);
        QCOMPARE(holds, 0);
        hold.press();
        time.advance(0.5);
        QCOMPARE(holds, 1);
        QVERIFY(hold.release()); // already acted: the release does nothing more
    }

    void pressScaleSprings() {
        // The scale starts at full size, is down near 0.93 after 0.1 s, and is back to within
        // 0.005 of full size at 1.3 s.
        QCOMPARE(motion::pressScale(0, 0.93), 1.0);
        QVERIFY(motion::pressScale(0.1, 0.93) < 0.94);
        QVERIFY(qAbs(motion::pressScale(1.3, 0.93) - 1) < 0.005);
        QCOMPARE(motion::easeOut(0.5, 0.5), 1.0);
    }

    // ---- ATMOS ------------------------------------------------------------------------------

    void pill_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<std::optional<qint64>>("pendingBar");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("shown");
        // The glow at the lowest and at the highest point of the pulse; equal values mean a steady
        // glow.
        QTest::addColumn<double>("glowLow");
        QTest::addColumn<double>("glowHigh");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("moves");
        const std::optional<qint64> none;
        // An empty state stands for no texture at all, so pillState gets nullopt and not an empty
        // wire.
        QTest::newRow("off") << "" << none << false << "off" << 0.0 << 0.0 << "" << false;
        // With nothing playing yet, the sent flag alone sets the state, so the pill moves before
        // the engine has answered.
        QTest::newRow("sent") << "" << none << true << "sent" << 0.25 << 0.45 << "…" << true;
        QTest::newRow("starting") << "starting" << none << false << "starting" << 0.35 << 0.85
                                  << "starting · Glass Choir Drift" << true;
        QTest::newRow("on") << "on" << none << false << "on" << 1.0 << 1.0 << "Glass Choir Drift"
                            << false;
        // Bar 15 counts from zero and is shown as 16. Without a bar, in the next row, the section
        // is named instead.
        QTest::newRow("next waits at a bar")
            << "swap_pending" << std::optional<qint64>(15) << false << "swap_pending" << 1.0 << 1.0
            << "next at bar 16" << true;
        QTest::newRow("next waits for the section")
            << "swap_pending" << none << false << "swap_pending" << 1.0 << 1.0
            << "next at the section" << true;
        // The caption names the texture coming in, not the one going out, and so needs nextName.
        QTest::newRow("swapping") << "swapping" << none << false << "swapping" << 0.8 << 1.0
                                  << "crossfading · Low Tide" << true;
        QTest::newRow("stopping") << "stopping" << none << false << "stopping" << 0.15 << 0.45
                                  << "stopping" << true;
        // A state the pill does not know is passed on unchanged but stays dark, still and without
        // a caption.
        QTest::newRow("unknown state")
            << "muted" << none << false << "muted" << 0.0 << 0.0 << "" << false;
    }

    void pill() {
        QFETCH(QString, state);
        std::optional<engine::AtmosWire> atmos;
        if (!state.isEmpty()) {
            atmos = texture(state);
            atmos->pendingBar = fetched<std::optional<qint64>>("pendingBar");
            if (state == QLatin1String("swapping")) {
                atmos->nextName = QStringLiteral("Low Tide");
            }
        }
        // The result feeds the three functions below, so a wrong state here makes the later
        // comparisons fail with it.
        const QString shown = pillState(atmos, fetched<bool>("sent"));
        QCOMPARE(shown, fetched<QString>("shown"));
        QCOMPARE(pillGlow(shown, 0), fetched<double>("glowLow"));
        QCOMPARE(pillGlow(shown, 1), fetched<double>("glowHigh"));
        QCOMPARE(pillCaption(shown, atmos), fetched<QString>("caption"));
        QCOMPARE(pillAnimates(shown), fetched<bool>("moves"));
    }

    void pillTexts() {
        const QString sentence = QStringLiteral(
            "ATMOS (A): a sustained texture behind the song, outside the eight keys. Click or A: "
            "on, then the next texture (it lands on the next section). Hold, Alt-click or Alt+A: "
            "off.");
        QCOMPARE(pillTooltip(std::nullopt), sentence);
        // The playing texture gets a line of its own above the sentence, which stays the same.
        QCOMPARE(pillTooltip(texture(QStringLiteral("on"))),
                 QStringLiteral("Glass Choir Drift · Night Textures Vol 2 · fit 0.82 · pitched\n") +
                     sentence);
        // With no name to show, the caption is empty; there is no fallback text on the pill.
        engine::AtmosWire unnamed = texture(QStringLiteral("on"));
        unnamed.name.clear();
        QCOMPARE(pillCaption(QStringLiteral("on"), unnamed), QString());
        // The pulse starts halfway between its lowest and highest glow.
        QCOMPARE(pillPulse(0), 0.5);
    }

    // Zero, one and three steps cover the three wordings. The hint names the key that confirms:
    // Alt+A for "off", A for the other ops.
    void branchCard_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<qint64>("discards");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("hint");
        QTest::newRow("off, three steps")
            << "off" << qint64(3) << "ATMOS off · discards 3 steps after this"
            << "or Alt+A again · esc";
        QTest::newRow("next, nothing lost")
            << "next" << qint64(0) << "next ATMOS · nothing after this is lost"
            << "or A again · esc";
        QTest::newRow("on, one step")
            << "on" << qint64(1) << "ATMOS on · discards 1 step after this"
            << "or A again · esc";
    }

    void branchCard() {
        QFETCH(QString, op);
        QCOMPARE(branchCardDetail(op, fetched<qint64>("discards")), fetched<QString>("detail"));
        QCOMPARE(branchCardHint(op), fetched<QString>("hint"));
    }

    void laneCaption() {
        engine::AtmosWire w = texture(QStringLiteral("on"));
        // With the name empty, the lane's caption uses the fallback passed in beside the texture.
        w.name.clear();
        w.sinceBar = 4;
        QCOMPARE(laneCaptionName(w, QStringLiteral("atmos")), QStringLiteral("atmos"));
        QCOMPARE(laneCaptionLine(w), QStringLiteral("fit 0.82 · pitched"));
        w.fit.reset();
        QCOMPARE(laneCaptionLine(w), QStringLiteral("pitched"));
        w.kind = QStringLiteral("noise");
        // A fit is set again on purpose, to show that noise leaves it out here as well.
        w.fit = 0.3;
        QCOMPARE(laneCaptionLine(w), QStringLiteral("noise"));
        w.pack.clear();
        // Empty name and pack keep their places, hence the bare separators at the front. sinceBar
        // 4 counts from zero and reads as bar 5.
        QCOMPARE(laneCaptionTooltip(w, QStringLiteral("atmos")),
                 QStringLiteral(" ·  · noise · since bar 5"));
        // Without a texture the fallback is the whole tooltip.
        QCOMPARE(laneCaptionTooltip(std::nullopt, QStringLiteral("atmos")),
                 QStringLiteral("atmos"));
        // 34 is the first height with room for the tall caption; below it the short one is used,
        // whose height the next lines check.
        QVERIFY(laneCaptionTall(34));
        QVERIFY(!laneCaptionTall(33));
        QCOMPARE(laneCaptionShortHeight(33), 20.0);
        QCOMPARE(laneCaptionShortHeight(24), 18.0);
        QCOMPARE(barsBadgeTooltip(8),
                 QStringLiteral("A 8-bar loop: it plays whole, 8 bars before it repeats"));
    }
};

// The next line includes the moc output, which Q_OBJECT in a .cpp file needs, and it has to stay
// below the class.
VELMORIN_TEST(tst_controlrules, TestControlRules, Core)
#include "tst_controlrules.moc"
