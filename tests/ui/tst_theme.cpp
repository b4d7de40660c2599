// The colour table, the lane, move and pad colours, and the art lookup.
#include "TestClass.h"
#include "ui/Colors.h"
#include "ui/GlassShapeItem.h"
#include "ui/LaneColors.h"
#include "ui/Theme.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

using ui::Theme;

// Pins the look of the interface to exact values: the named colours, the meter's gradient, and the
// colours picked by lane role, move family and pad index. Most tests here are tables of an input
// and the hex text expected for it, including inputs the lookups do not know, so that the fallback
// colours are fixed as well. The last two tests cover the glass item's layer count and the search
// for art files. The art test changes the working directory of the whole process, so a test added
// after it should use absolute paths.
class ThemeTest : public QObject {
    Q_OBJECT

private slots:
    // The hex text is #aarrggbb, alpha first. Names that share a value, such as ink and mapInk,
    // each have a row, so changing one of them alone is noticed.
    void namedColours_data() {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("hex");
        QTest::newRow("ink") << Theme::ink() << "#ff07081a";
        QTest::newRow("mapInk") << Theme::mapInk() << "#ff07081a";
        QTest::newRow("backdropInk") << Theme::backdropInk() << "#ff0b0d24";
        QTest::newRow("mapPanel") << Theme::mapPanel() << "#ff0e1030";
        QTest::newRow("cardTop") << Theme::cardTop() << "#ff181c40";
        QTest::newRow("cardBottom") << Theme::cardBottom() << "#ff0d0f28";
        QTest::newRow("glassTop") << Theme::glassTop() << "#ff1a1e44";
        QTest::newRow("glassBottom") << Theme::glassBottom() << "#ff0c0e26";
        QTest::newRow("cyan") << Theme::cyan() << "#ff4fe3ff";
        QTest::newRow("pink") << Theme::pink() << "#ffff5fb2";
        QTest::newRow("violet") << Theme::violet() << "#ff8b6cff";
        QTest::newRow("aqua") << Theme::aqua() << "#ff6ff7d8";
        QTest::newRow("amber") << Theme::amber() << "#ffffc26b";
        QTest::newRow("teal") << Theme::teal() << "#ff2fd6b0";
        QTest::newRow("red") << Theme::red() << "#ffe0405a";
        QTest::newRow("gold") << Theme::gold() << "#ffffb463";
        QTest::newRow("lavender") << Theme::lavender() << "#ffc4b6ff";
        QTest::newRow("orange") << Theme::orange() << "#ffff9a3c";
        QTest::newRow("rose") << Theme::rose() << "#ffff4f7b";
        QTest::newRow("purple") << Theme::purple() << "#ffa25cff";
        QTest::newRow("silver") << Theme::silver() << "#ffd9dde6";
        QTest::newRow("sky") << Theme::sky() << "#ff5cc8ff";
        QTest::newRow("lime") << Theme::lime() << "#ffb6f36a";
        QTest::newRow("grey") << Theme::grey() << "#ff9aa1ae";
        // alpha rounds to the nearest of 255 steps
        QTest::newRow("glassHighlight") << Theme::glassHighlight() << "#1fffffff";
        // 0xad is 173, the nearest step to 0.68 × 255 = 173.4.
        QTest::newRow("white68") << Theme::white68() << "#adffffff";
        QTest::newRow("white60") << Theme::white60() << "#99ffffff";
        // 0.07 × 255 = 17.85 comes to 18, 0x12; cutting off the fraction would give 0x11.
        QTest::newRow("white07") << Theme::white07() << "#12ffffff";
        // 0.7 × 255 = 178.5 lies halfway between two steps, and the upper one, 179 or 0xb3, is
        // expected.
        QTest::newRow("white70") << Theme::white70() << "#b3ffffff";
    }
    void namedColours() {
        QFETCH(QColor, colour);
        QFETCH(QString, hex);
        // The format with alpha is needed: the plain name() leaves alpha out, and white60 and
        // white70 would both read #ffffff.
        QCOMPARE(colour.name(QColor::HexArgb), hex);
    }

    void color24() {
        // The low 24 bits are red, green and blue; the second argument is the alpha, from 0 to 1.
        QCOMPARE(ui::color24(0x07081A, 1), Theme::ink());
        // Bits above 23 are ignored.
        QCOMPARE(ui::color24(0xFF4FE3FF, 1), Theme::cyan());
        // The tolerance admits both neighbouring steps of 255: 127 and 128 are each 0.00196 away
        // from one half.
        QVERIFY(qAbs(ui::color24(0x4FE3FF, 0.5).alphaF() - 0.5f) < 0.002f);
    }

    void meterGradient() {
        const QVariantList stops = Theme::meterStops();
        // Checked before the loop, which reads four stops by index.
        QCOMPARE(stops.size(), 4);
        // The first two stops are both cyan, so the meter stays one colour up to 0.45 and only
        // then blends towards violet at 0.85 and pink at 1.
        const QList<double> positions{0, 0.45, 0.85, 1};
        const QList<QColor> colours{Theme::cyan(), Theme::cyan(), Theme::violet(), Theme::pink()};
        for (int i = 0; i < 4; ++i) {
            const QVariantMap stop = stops.at(i).toMap();
            QCOMPARE(stop.value("position").toDouble(), positions.at(i));
            QCOMPARE(stop.value("color").value<QColor>(), colours.at(i));
        }
    }

    // "you" matches alone or followed by digits only; the other roles match as whole words. What
    // matches nothing gets the grey #9aa1ae.
    void laneColours_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("hex");
        QTest::newRow("you") << "you"
                             << "#ff5fb2";
        QTest::newRow("you0") << "you0"
                              << "#ff5fb2";
        QTest::newRow("you12") << "you12"
                               << "#ff5fb2";
        QTest::newRow("you-1 (a sign: no take)") << "you-1"
                                                 << "#9aa1ae";
        // Beginning with "you" is not enough: what follows must be digits.
        QTest::newRow("youth") << "youth"
                               << "#9aa1ae";
        QTest::newRow("you_a") << "you_a"
                               << "#9aa1ae";
        QTest::newRow("drums") << "drums"
                               << "#ff9a3c";
        // The kick shares the colour of the whole drum group, while snare, hat and perc share a
        // lighter one.
        QTest::newRow("kick") << "kick"
                              << "#ff9a3c";
        QTest::newRow("snare") << "snare"
                               << "#ffb14e";
        QTest::newRow("hat") << "hat"
                             << "#ffb14e";
        QTest::newRow("perc") << "perc"
                              << "#ffb14e";
        QTest::newRow("bass") << "bass"
                              << "#ff4f7b";
        // The match is case-sensitive, so a capital makes the role unknown.
        QTest::newRow("Bass") << "Bass"
                              << "#9aa1ae";
        QTest::newRow("chords") << "chords"
                                << "#a25cff";
        QTest::newRow("pads") << "pads"
                              << "#2fd6b0";
        QTest::newRow("lead") << "lead"
                              << "#d9dde6";
        QTest::newRow("arp") << "arp"
                             << "#5cc8ff";
        QTest::newRow("vocal") << "vocal"
                               << "#ff7ac8";
        QTest::newRow("fx") << "fx"
                            << "#b6f36a";
        QTest::newRow("atmos") << "atmos"
                               << "#6ff7d8";
        // No role at all is treated like an unknown role.
        QTest::newRow("empty") << ""
                               << "#9aa1ae";
    }
    void laneColours() {
        QFETCH(QString, role);
        QFETCH(QString, hex);
        // Plain name() gives #rrggbb, so these rows say nothing about alpha.
        QCOMPARE(ui::laneColor(role).name(), hex);
    }

    // Each family is looked up in two palettes: "keys" is what ui::moveColor gives and "map" what
    // ui::mapMoveColor gives. They differ for drop, breakdown, remove, stop and hold, where the
    // map's colour is the lighter one, and agree for the other families.
    void moveColours_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("map");
        QTest::newRow("lift") << "lift"
                              << "#4fe3ff"
                              << "#4fe3ff";
        QTest::newRow("build") << "build"
                               << "#4fe3ff"
                               << "#4fe3ff";
        QTest::newRow("add") << "add"
                             << "#4fe3ff"
                             << "#4fe3ff";
        QTest::newRow("drop") << "drop"
                              << "#8b6cff"
                              << "#c4b6ff";
        QTest::newRow("breakdown") << "breakdown"
                                   << "#8b6cff"
                                   << "#c4b6ff";
        QTest::newRow("remove") << "remove"
                                << "#8b6cff"
                                << "#c4b6ff";
        QTest::newRow("fill") << "fill"
                              << "#eaf6ff"
                              << "#eaf6ff";
        QTest::newRow("swap") << "swap"
                              << "#6ff7d8"
                              << "#6ff7d8";
        QTest::newRow("stop") << "stop"
                              << "#ff5fb2"
                              << "#ff9bcb";
        QTest::newRow("hold") << "hold"
                              << "#9aa6c8"
                              << "#c3cbe6";
        // An unknown family gets #9aa6c8 from both lookups. With ui::moveColor that is also the
        // colour of "hold", but on the map "hold" has a colour of its own, so it must stay a
        // listed family there.
        QTest::newRow("unlisted") << "wobble"
                                  << "#9aa6c8"
                                  << "#9aa6c8";
    }
    void moveColours() {
        QFETCH(QString, family);
        QFETCH(QString, keys);
        QFETCH(QString, map);
        QCOMPARE(ui::moveColor(family).name(), keys);
        QCOMPARE(ui::mapMoveColor(family).name(), map);
    }

    // Four colours, for 0 to 3. An index outside that range takes the nearest end and does not
    // wrap round: 7 gives the colour of 3, where wrapping by four would also have given 3, but -1
    // gives the colour of 0, where wrapping would give 3.
    void padColours_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("hex");
        QTest::newRow("-1 clamps to cyan") << -1 << "#4fe3ff";
        QTest::newRow("0") << 0 << "#4fe3ff";
        QTest::newRow("1") << 1 << "#ff5fb2";
        QTest::newRow("2") << 2 << "#8b6cff";
        QTest::newRow("3") << 3 << "#6ff7d8";
        QTest::newRow("7 clamps to aqua") << 7 << "#6ff7d8";
    }
    void padColours() {
        QFETCH(int, index);
        QFETCH(QString, hex);
        QCOMPARE(ui::padColor(index).name(), hex);
    }

    // The tint is a layer of its own, counted only once its amount is set above nothing: three
    // layers before, four after. The item needs no window for this, as nothing is painted.
    void glassLayers() {
        ui::GlassShapeItem glass;
        QCOMPARE(glass.layerCount(), 3);
        glass.setTintAmount(0.2);
        QCOMPARE(glass.layerCount(), 4);
    }

    // Art is looked up in the resources, else Resources/Art under the current
    // directory; a missing file gives nothing.
    void artLookup() {
        QTemporaryDir dir;
        // The folders must exist first, because QFile::copy does not create them.
        QDir(dir.path()).mkpath("Resources/Art");
        // The source directory is a string literal supplied by the build, joined to the path at
        // compile time. The source folder is "resources" and the target "Resources"; on a
        // case-sensitive file system the two spellings matter.
        QVERIFY(QFile::copy(QStringLiteral(VELMORIN_SOURCE_DIR "/resources/Art/grain-512.png"),
                            dir.filePath("Resources/Art/grain-512.png")));
        QVERIFY(QDir::setCurrent(dir.path()));
        // Only a non-empty answer is asked for, so a hit in the resources satisfies this as well
        // as the copy in the temporary folder.
        QVERIFY(!ui::artPath("grain-512", "png").isEmpty());
        QVERIFY(ui::artPath("no-such-art", "png").isEmpty());
    }
};

VELMORIN_TEST(tst_theme, ThemeTest, Gui)
#include "tst_theme.moc"
