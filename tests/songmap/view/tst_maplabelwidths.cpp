// A map label's measured width against the width the map draws it at: the
// layout's boxes and hiding rest on the measure, so both must shape the text
// alike (kerning pairs of the shipped faces included), in every text face a
// type preset uses and in the system font.

#include "TestClass.h"
#include "songmap/model/MapLabels.h"
#include "songmap/model/MapTextMetrics.h"
#include "songmap/view/MapFonts.h"
#include "ui/TypeSet.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTest>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

class TestMapLabelWidths : public QObject {
    Q_OBJECT

private slots:
    void measuredAsDrawn_data() {
        QTest::addColumn<QString>("preset");
        for (const ui::TypeSet& preset : ui::TypeSet::presets()) {
            QTest::newRow(qPrintable(preset.key)) << preset.key;
        }
    }
    void measuredAsDrawn() {
        QFETCH(QString, preset);
        const ui::TypeSet& type = ui::TypeSet::resolve(preset);
        const QString fonts = QStringLiteral(VELMORIN_SOURCE_DIR "/resources/Fonts");
        const songmap::MapTextMetrics metrics =
            songmap::MapTextMetrics::load(type.text, type.textScale, fonts);
        const songmap::MapFonts drawing = songmap::MapFonts::load(type.text, type.textScale, fonts);
        QCOMPARE(metrics.fromFiles(), type.text.has_value());
        QCOMPARE(drawing.fromFiles(), type.text.has_value());

        // Pairs the faces kern (AV, VA, WA, TA, LT, YO...) and the label
        // forms of the map.
        const QStringList texts{u"AVATAR WAVE"_s, u"TAKE YOUR LOVE"_s, u"LOOP 12"_s,
                                u"3/12"_s,        u"8  DROP"_s,        u"VOLT WAY TO AVA…"_s};
        const QList<songmap::MapLabelStyle> styles{
            songmap::optionLabelStyle(false), songmap::optionLabelStyle(true),
            songmap::loopTitleStyle(),        songmap::loopNumberStyle(),
            songmap::pathLabelStyle(),        songmap::ghostLabelStyle()};
        QImage canvas(8, 8, QImage::Format_ARGB32_Premultiplied);
        QStringList faults;
        for (const songmap::MapLabelStyle& style : styles) {
            const QFont font = drawing.font(
                style.size, style.bold ? QFont::DemiBold : QFont::Medium, style.tracking, &canvas);
            const QFontMetricsF drawn(font, &canvas);
            for (const QString& text : texts) {
                const double measured = metrics.width(text, style.size, style.bold, style.tracking);
                const double set = drawn.horizontalAdvance(text);
                if (std::abs(measured - set) > 0.25) {
                    faults << u"%1 at %2%3: measured %4, drawn %5"_s.arg(text)
                                  .arg(style.size)
                                  .arg(style.bold ? u" semibold"_s : QString())
                                  .arg(measured)
                                  .arg(set);
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

VELMORIN_TEST(tst_maplabelwidths, TestMapLabelWidths, Gui)
#include "tst_maplabelwidths.moc"
