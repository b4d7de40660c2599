// A module's glyph table: its own glyphs first, the shared ones for the names
// it does not hold, nothing for a name neither holds.
#include "TestClass.h"
#include "ui/GlyphTable.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// A table of one glyph, "xmark", that fills the whole box (so it differs
// from the shared cross).
void fillBox(QPainter& painter, const QString&, const QRectF& box, const QColor& color, double) {
    painter.fillRect(box, color);
}

// The share of the 48 × 48 picture the glyph covers, 0…1.
double coverage(const ui::GlyphTable& table, const QString& name) {
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    table.draw(painter, name, QRectF(0, 0, 48, 48), Qt::white);
    painter.end();
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            sum += qAlpha(image.pixel(x, y)) / 255.0;
        }
    }
    return sum / (48.0 * 48.0);
}

} // namespace

class GlyphsTest : public QObject {
    Q_OBJECT

private slots:
    void ownGlyphsFirstThenShared() {
        const ui::GlyphTable table({QStringLiteral("xmark")}, fillBox);
        QCOMPARE(coverage(table, QStringLiteral("xmark")), 1.0);
        const double shared = coverage(ui::GlyphTable::shared(), QStringLiteral("xmark"));
        QVERIFY(shared > 0.05 && shared < 0.5);
        // A name only the shared table holds is drawn as the shared table draws it.
        QVERIFY(table.knows(QStringLiteral("play.fill")));
        QCOMPARE(coverage(table, QStringLiteral("play.fill")),
                 coverage(ui::GlyphTable::shared(), QStringLiteral("play.fill")));
        QVERIFY(coverage(table, QStringLiteral("play.fill")) > 0.1);
        QVERIFY(!table.knows(QStringLiteral("no.such.glyph")));
        QCOMPARE(coverage(table, QStringLiteral("no.such.glyph")), 0.0);
    }
};

VELMORIN_TEST(tst_glyphs, GlyphsTest, Gui)
#include "tst_glyphs.moc"
