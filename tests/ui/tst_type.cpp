// Type presets, font registration and the font builder.
#include "TestClass.h"
#include "ui/FontRegistry.h"
#include "ui/ThemeFont.h"
#include "ui/TypeSet.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtTest>

using ui::BuiltFont;
using ui::FaceTable;
using ui::FontRequest;
using ui::FontWeight;
using ui::TypeSet;

namespace {

// Follows a font from its preset to the finished QFont. TypeSet::resolve picks the preset,
// ui::registerFontsFrom loads the face files of the first folder that has any, and
// ui::buildThemeFont joins preset, face table and request into a font with its key, face and pixel
// size. The tests take these steps one by one and also measure results: the digits' advances in
// the font files and the ink of painted text. The face table is handed to the builder as an
// argument, so an empty table is enough to play out missing fonts. This constant points into the
// source tree, so the shipped files themselves are tested.
const QString fontsDir = QStringLiteral(VELMORIN_SOURCE_DIR "/resources/Fonts");

// "to" is the full path of the new file, not a folder, so a test can choose another name or
// extension for the copy. The source is taken as .otf if there is one, else as .ttf. QFile::copy
// refuses to overwrite, so the target must not exist yet. A failed QVERIFY leaves only this
// helper: the failure is recorded, but the calling test runs on.
void copyFont(const QString& face, const QString& to) {
    QDir().mkpath(QFileInfo(to).path());
    const QString ext = QFile::exists(fontsDir + "/" + face + ".otf") ? ".otf" : ".ttf";
    QVERIFY(QFile::copy(fontsDir + "/" + face + ext, to));
}

// Makes the parent folders first, as opening a file does not create them. The bytes are on disk
// when the helper returns, because the QFile closes itself at the end of its scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Asked for at run time, since the system's family differs from one machine to the next.
QString systemFamily() {
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

} // namespace

class TypeTest : public QObject {
    Q_OBJECT

private slots:
    // "set" tells a missing value from an empty one: false passes std::nullopt, true passes the
    // text even if it is empty. Both end at the default, sg-in.
    void presetResolution_data() {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("key");
        QTest::newRow("unset") << false << QString() << "sg-in";
        QTest::newRow("so-fi") << true << "so-fi"
                               << "so-fi";
        QTest::newRow("mr-px") << true << "mr-px"
                               << "mr-px";
        QTest::newRow("system") << true << "system"
                                << "system";
        // Keys are compared exactly, with no folding of case and, as the "padded" row shows, no
        // trimming of blanks.
        QTest::newRow("capitals") << true << "SO-FI"
                                  << "sg-in";
        QTest::newRow("empty") << true << ""
                               << "sg-in";
        QTest::newRow("padded") << true << " so-fi"
                                << "sg-in";
        QTest::newRow("unknown") << true << "comic"
                                 << "sg-in";
    }
    void presetResolution() {
        QFETCH(bool, set);
        QFETCH(QString, value);
        QFETCH(QString, key);
        const TypeSet& preset =
            TypeSet::resolve(set ? std::optional<QString>(value) : std::nullopt);
        QCOMPARE(preset.key, key);
    }

    void presetTable() {
        const TypeSet& system = TypeSet::resolve(QStringLiteral("system"));
        // The system preset names no family of its own, which is what sends the builder to the
        // system font. Code that reads these two fields must allow for their being empty.
        QVERIFY(!system.display && !system.text);
        QCOMPARE(system.displayScale, 1.0);
        const TypeSet& sgIn = TypeSet::resolve(QStringLiteral("sg-in"));
        QCOMPARE(sgIn.display.value(), QStringLiteral("VMsg"));
        QCOMPARE(sgIn.text.value(), QStringLiteral("VMin"));
        // The scales multiply the requested size, as the rows of fallbacks_data show: 20 × 0.97 =
        // 19.4 for a display face, 20 × 0.98 = 19.6 for a text face.
        QCOMPARE(sgIn.displayScale, 0.97);
        QCOMPARE(sgIn.textScale, 0.98);
        const TypeSet& soFi = TypeSet::resolve(QStringLiteral("so-fi"));
        QCOMPARE(soFi.displayTracking, -0.01);
        QCOMPARE(soFi.text.value(), QStringLiteral("VMfi"));
    }

    // Every face the presets name, all five weights of each family, ships
    // in resources/Fonts and registers: 30 faces.
    void shippedFacesRegister() {
        QTemporaryDir empty;
        // The empty folder comes first to show that a folder without fonts is passed over.
        const auto reg = ui::registerFontsFrom({empty.path(), fontsDir});
        QCOMPARE(reg.folder, fontsDir);
        for (const TypeSet& preset : TypeSet::presets()) {
            for (const auto& family : {preset.display, preset.text}) {
                // The system preset has neither family, so there is no face to look for.
                if (!family) {
                    continue;
                }
                for (const char* suffix : {"Light", "Regular", "Medium", "SemiBold", "Bold"}) {
                    // A face's key in the table is its family, a hyphen and the weight.
                    const QString face = *family + "-" + suffix;
                    QVERIFY2(reg.faces.contains(face), qPrintable(face));
                }
            }
        }
        // The loop finds a face that is absent; the exact count also finds one too many. Three
        // presets with two families of five weights each make 30.
        QCOMPARE(reg.faces.size(), 30);
        // The Medium made for Sora is a face of the same family.
        QCOMPARE(reg.faces.value("VMso-Medium").family, reg.faces.value("VMso-Regular").family);
        // The style name is what tells this face from the others that share its family name.
        QCOMPARE(reg.faces.value("VMso-Medium").styleName, QStringLiteral("Medium"));
    }

    // Readouts ask for fixed-width digits and this Qt cannot turn a font
    // feature on, so every shipped face draws the ten digits at one advance.
    void digitsShareOneAdvance_data() {
        QTest::addColumn<QString>("path");
        const QStringList files =
            QDir(fontsDir).entryList({"*.otf", "*.ttf"}, QDir::Files, QDir::Name);
        // The rows come from the folder itself, so a new font file is measured without an edit
        // here. The count guards against a wrong path, which would otherwise give an empty listing
        // and nothing to measure.
        QCOMPARE(files.size(), 30);
        for (const QString& file : files) {
            QTest::newRow(qPrintable(file)) << QDir(fontsDir).filePath(file);
        }
    }
    void digitsShareOneAdvance() {
        QFETCH(QString, path);
        // At one pixel per font unit, in design metrics: the advances as the
        // file gives them.
        QRawFont raw(path, 100, QFont::PreferNoHinting);
        // Must come before the measuring: an invalid raw font has no metrics to give.
        QVERIFY(raw.isValid());
        raw.setPixelSize(raw.unitsPerEm());
        const QString digits = QStringLiteral("0123456789");
        const QList<quint32> glyphs = raw.glyphIndexesForString(digits);
        // One glyph for each digit, so that index i below means the same digit in all three lists.
        QCOMPARE(glyphs.size(), digits.size());
        // Separate advances leave kerning out; a kerned pair would make a digit's width depend on
        // its neighbour.
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(
            glyphs, QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
        for (qsizetype i = 0; i < digits.size(); ++i) {
            // Glyph 0 stands for a character the font lacks. Ten lacking digits would all be
            // equally wide and pass the comparison below, so this is checked first.
            QVERIFY2(glyphs.at(i) != 0, qPrintable(digits.mid(i, 1)));
            QVERIFY2(qFuzzyCompare(advances.at(i).x(), advances.first().x()),
                     qPrintable(QStringLiteral("%1 is %2 wide, 0 is %3")
                                    .arg(digits.at(i))
                                    .arg(advances.at(i).x())
                                    .arg(advances.first().x())));
        }
    }

    // Four candidates in order: a missing folder, one with no font in it, one with a font among
    // files that are not, and one more with a good font. The third must win, and the fourth must
    // add nothing, as folders are not merged.
    void registrationFromTemporaryFolder() {
        QTemporaryDir root;
        const QString emptyCandidate = root.filePath("bundle/Fonts"); // exists, no font
        QDir().mkpath(emptyCandidate);
        writeFile(emptyCandidate + "/readme.txt", "not a font");
        const QString dev = root.filePath("Resources/Fonts");
        // A folder below the candidate and an extension in capitals are both accepted, and neither
        // becomes part of the face's key, which stays "VMin-Regular".
        copyFont("VMin-Regular", dev + "/nested/VMin-Regular.OTF");
        // Has a font's extension but no font inside: it must give no face, nor keep its good
        // neighbour from being registered.
        writeFile(dev + "/VMbad-Bold.ttf", "garbage, not a font");
        writeFile(dev + "/notes.txt", "ignored");
        const QString later = root.filePath("later/Fonts");
        copyFont("VMmr-Bold", later + "/VMmr-Bold.ttf");

        const auto reg =
            ui::registerFontsFrom({root.filePath("missing"), emptyCandidate, dev, later});
        QCOMPARE(reg.folder, dev);
        // The whole key list is compared, so a face from the garbage file or from the later folder
        // would show up here.
        QCOMPARE(reg.faces.keys(), QList<QString>{"VMin-Regular"});
        QCOMPARE(reg.faces.value("VMin-Regular").family, QStringLiteral("VMin"));

        // The same face again registers again and stays in the set.
        const auto again = ui::registerFontsFrom({dev});
        QVERIFY(again.faces.contains("VMin-Regular"));

        // With no font in any candidate, both the table and the folder are empty; callers can tell
        // the failure from either.
        const auto none = ui::registerFontsFrom({root.filePath("missing"), emptyCandidate});
        QVERIFY(none.faces.isEmpty());
        QVERIFY(none.folder.isEmpty());
    }

    // keyStart is only the beginning of the key, as the part after the size is not pinned here. An
    // empty face means that the system font is expected. fontWeight is compared in that case
    // alone, so the rows with a face put -1 there.
    void fallbacks_data() {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<bool>("withFaces");
        QTest::addColumn<bool>("textFace");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("keyStart");
        QTest::addColumn<QString>("face");
        QTest::addColumn<double>("pixelSize");
        QTest::addColumn<int>("fontWeight");
        const int light = int(FontWeight::light);
        const int heavy = int(FontWeight::heavy);
        const int black = int(FontWeight::black);
        // size 20 throughout
        QTest::newRow("system display") << "system" << true << false << light << "sys-Light-20-"
                                        << "" << 20.0 << int(QFont::Light);
        QTest::newRow("sg-in display face")
            << "sg-in" << true << false << light << "VMsg-Light-19.4-"
            << "VMsg-Light" << 19.4 << -1;
        QTest::newRow("sg-in text face")
            << "sg-in" << true << true << int(FontWeight::medium) << "VMin-Medium-19.6-"
            << "VMin-Medium" << 19.6 << -1;
        // The key still names the face and the scaled size that were wanted, 20 × 0.98 = 19.6,
        // while the font itself falls back to the system's at the full 20: the scale belongs to
        // the face and is not applied to its substitute.
        QTest::newRow("face missing: system font, unscaled")
            << "sg-in" << false << true << light << "VMin-Light-19.6-"
            << "" << 20.0 << int(QFont::Light);
        // No face is heavier than Bold, so the key asks for Bold at 20 × 0.93 = 18.6. The system
        // font may have more weights, so there the request keeps its own, ExtraBold here and Black
        // in the next row.
        QTest::newRow("heavy loads Bold, falls back to heavy")
            << "so-fi" << false << false << heavy << "VMso-Bold-18.6-"
            << "" << 20.0 << int(QFont::ExtraBold);
        QTest::newRow("black loads Bold, falls back to black")
            << "so-fi" << false << false << black << "VMso-Bold-18.6-"
            << "" << 20.0 << int(QFont::Black);
        QTest::newRow("so-fi display medium")
            << "so-fi" << true << false << int(FontWeight::medium) << "VMso-Medium-18.6-"
            << "VMso-Medium" << 18.6 << -1;
        // With the faces at hand a heavy request is met by the Bold face, at 20 × 0.96 = 19.2.
        QTest::newRow("heavy with faces") << "mr-px" << true << false << heavy << "VMmr-Bold-19.2-"
                                          << "VMmr-Bold" << 19.2 << -1;
        QTest::newRow("unknown weight is Regular")
            << "mr-px" << true << true << 42 << "VMpx-Regular-19.6-"
            << "VMpx-Regular" << 19.6 << -1;
    }
    void fallbacks() {
        QFETCH(QString, preset);
        QFETCH(bool, withFaces);
        QFETCH(bool, textFace);
        QFETCH(int, weight);
        QFETCH(QString, keyStart);
        QFETCH(QString, face);
        QFETCH(double, pixelSize);
        QFETCH(int, fontWeight);
        // An empty table counts as missing faces even if an earlier test has registered them,
        // since the builder is told what exists only through this argument.
        const FaceTable faces = withFaces ? ui::registerFontsFrom({fontsDir}).faces : FaceTable();
        const BuiltFont built = ui::buildThemeFont(
            TypeSet::resolve(preset), faces,
            FontRequest{textFace, false, false, 20, static_cast<FontWeight>(weight)});
        QVERIFY2(built.key.startsWith(keyStart), qPrintable(built.key));
        QCOMPARE(built.face, face);
        // Compared with a small tolerance, because products such as 20 × 0.97 are not exact in
        // binary.
        QVERIFY(qAbs(built.pixelSize - pixelSize) < 1e-9);
        const QStringList families = built.font.families();
        // Without a face the system family stands alone and has to carry the weight itself. With a
        // face the weight is already in the chosen file, so it is not compared.
        if (face.isEmpty()) {
            QCOMPARE(families, QStringList{systemFamily()});
            QCOMPARE(int(built.font.weight()), fontWeight);
        } else {
            // The preset's face first, the system family as the cascade.
            QCOMPARE(families.size(), 2);
            // The family comes from the table, that is from what registering the file reported,
            // and not from the preset's own spelling.
            QCOMPARE(families.at(0), faces.value(face).family);
            QCOMPARE(families.at(1), systemFamily());
        }
    }

    // Each variant changes one field of the base request, so equal keys would point straight at
    // the field left out. Bold and heavy matter most: both ask for the Bold face, yet their system
    // fallbacks differ in weight, so they may not share a key.
    void keysTellRequestsApart() {
        const TypeSet& preset = TypeSet::resolve(QStringLiteral("sg-in"));
        const FontRequest base{true, false, false, 12, FontWeight::regular};
        FontRequest fixed = base;
        fixed.fixedDigits = true;
        FontRequest slant = base;
        slant.slant = true;
        FontRequest bold = base;
        bold.weight = FontWeight::bold;
        FontRequest heavy = base;
        heavy.weight = FontWeight::heavy;
        const QStringList keys{ui::themeFontKey(preset, base), ui::themeFontKey(preset, fixed),
                               ui::themeFontKey(preset, slant), ui::themeFontKey(preset, bold),
                               ui::themeFontKey(preset, heavy)};
        // A set drops duplicates, so equal sizes mean that no two keys are the same.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        // The other half of the rule: equal requests must give equal keys, or a lookup by key
        // would never find a font again.
        QCOMPARE(ui::themeFontKey(preset, base), ui::themeFontKey(preset, base));
    }

    // The third flag of the request is the slant. It changes the font's style to oblique but not
    // the face, so no separate italic file is looked for.
    void slantIsSynthetic() {
        const auto faces = ui::registerFontsFrom({fontsDir}).faces;
        const BuiltFont upright =
            ui::buildThemeFont(TypeSet::resolve(QStringLiteral("sg-in")), faces,
                               {false, false, false, 30, FontWeight::thin});
        const BuiltFont slanted =
            ui::buildThemeFont(TypeSet::resolve(QStringLiteral("sg-in")), faces,
                               {false, false, true, 30, FontWeight::thin});
        QCOMPARE(upright.font.style(), QFont::StyleNormal);
        QCOMPARE(slanted.font.style(), QFont::StyleOblique);
        QCOMPARE(slanted.face, upright.face);
    }

    // A slanted run is its upright face sheared: as much ink as the upright
    // run of the same weight, leaning. The system family may have a slanted
    // file of another weight (DejaVu Sans has only a Book Oblique), which
    // must not stand in for a light or a bold tail.
    void aSlantKeepsItsWeight_data() {
        QTest::addColumn<int>("weight");
        QTest::newRow("light") << int(FontWeight::light);
        QTest::newRow("regular") << int(FontWeight::regular);
        QTest::newRow("bold") << int(FontWeight::bold);
    }
    void aSlantKeepsItsWeight() {
        QFETCH(int, weight);
        // The system preset with an empty table always gives the system family, so this test
        // measures the fallback font and not a shipped face.
        const auto built = [weight](bool slant) {
            return ui::buildThemeFont(
                       TypeSet::resolve(QStringLiteral("system")), FaceTable(),
                       FontRequest{false, false, slant, 30, static_cast<FontWeight>(weight)})
                .font;
        };
        // The run "rin" in white on black: its ink, and how far right the
        // ink of its top rows lies against that of its bottom rows.
        struct Ink {
            // The sum of the pixels' brightness, each from 0 to 1, so that the soft edge of a
            // stroke counts in part.
            double amount = 0;
            // The mean x of the ink in the upper rows less that in the lower rows, in pixels; a
            // lean to the right makes it larger.
            double lean = 0;
        };
        // The text's baseline is at y = 45, and the rows are parted at y = 30, 15 pixels above it.
        // A shear moves a row further right the higher it lies, so the two parts drift away from
        // each other.
        const auto ink = [](const QFont& font) {
            QImage image(160, 60, QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(20, 45, QStringLiteral("rin"));
            painter.end();
            Ink result;
            double top = 0;
            double topWeight = 0;
            double bottom = 0;
            double bottomWeight = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const double v = qGray(image.pixel(x, y)) / 255.0;
                    result.amount += v;
                    if (y < 30) {
                        top += v * x;
                        topWeight += v;
                    } else {
                        bottom += v * x;
                        bottomWeight += v;
                    }
                }
            }
            // The floor of 1 keeps a part without ink from dividing by zero.
            result.lean = top / std::max(topWeight, 1.0) - bottom / std::max(bottomWeight, 1.0);
            return result;
        };
        const Ink upright = ink(built(false));
        const Ink slanted = ink(built(true));
        // Also protects the division in the next check: a blank picture has an amount of 0.
        QVERIFY(upright.amount > 0);
        // The slanted run may hold between 88 and 112 percent of the upright run's ink; a font
        // file of another weight would change the amount of ink.
        QVERIFY2(
            std::abs(slanted.amount / upright.amount - 1) < 0.12,
            qPrintable(QStringLiteral("%1 against %2").arg(slanted.amount).arg(upright.amount)));
        // The upright run is subtracted because it need not measure 0 itself: the letters do not
        // spread their ink alike above and below the dividing row. Only the added lean, more than
        // one pixel, shows the slant.
        QVERIFY2(slanted.lean - upright.lean > 1,
                 qPrintable(QStringLiteral("%1 against %2").arg(slanted.lean).arg(upright.lean)));
    }

    // Two equal requests must give equal fonts; the comparison is by value, so it does not tell
    // whether the second was built anew.
    void themeFontIsCached() {
        const FontRequest request{true, true, false, 12, FontWeight::medium};
        const QFont a = ui::themeFont(request);
        const QFont b = ui::themeFont(request);
        QCOMPARE(a, b);
        // QFont answers -1 here when its size was set in pixels, so this also requires a font
        // sized in points.
        QVERIFY(a.pointSizeF() > 0);
    }
};

VELMORIN_TEST(tst_type, TypeTest, Gui)
#include "tst_type.moc"
