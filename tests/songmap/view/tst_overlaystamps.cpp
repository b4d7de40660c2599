// The overlay's stamps stand in for drawing afresh: copied at any sub-pixel
// offset, scale and opacity, they must look like the drawing itself, and a
// stamp must be made once and then reused.

#include "ImageCompare.h"
#include "TestClass.h"
#include "songmap/view/OverlayStamps.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace {

// A round-capped bracket stroke and a filled disc, as the overlay draws them.
void drawShapes(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    QPen pen(QColor(0x6F, 0xF7, 0xD8), 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.drawPolyline(QPolygonF({QPointF(22, 10), QPointF(10, 10), QPointF(10, 60), QPointF(22, 60)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4F, 0xE3, 0xFF));
    p.drawEllipse(QPointF(40, 30), 7.3, 7.3);
}

QImage canvas(double scale) {
    QImage image(static_cast<int>(80 * scale), static_cast<int>(80 * scale),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace

class TestOverlayStamps : public QObject {
    Q_OBJECT

private slots:
    void looksLikeTheDrawing_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("opacity");
        QTest::newRow("whole pixels") << 1.0 << 3.0 << 1.0;
        QTest::newRow("a quarter pixel") << 1.0 << 3.25 << 1.0;
        QTest::newRow("between quarters") << 1.0 << -5.6 << 1.0;
        QTest::newRow("at scale 2") << 2.0 << 7.3 << 1.0;
        QTest::newRow("faded") << 1.0 << 0.5 << 0.3;
    }
    void looksLikeTheDrawing() {
        QFETCH(double, scale);
        QFETCH(double, dx);
        QFETCH(double, opacity);
        QImage direct = canvas(scale);
        {
            QPainter p(&direct);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(dx, 2);
            p.setOpacity(opacity);
            drawShapes(p);
        }
        songmap::OverlayStamps stamps;
        QImage stamped = canvas(scale);
        {
            QPainter p(&stamped);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(dx, 2);
            stamps.draw(p, songmap::StampKey("shapes"), QRectF(8, 8, 42, 54), opacity, drawShapes);
        }
        // Edges may move by an eighth of a pixel at most: a faint difference
        // on edge pixels, none in the body or in place.
        QVERIFY2(kit::largestDifference(direct, stamped) <= 64,
                 qPrintable(QString::number(kit::largestDifference(direct, stamped))));
        QImage shifted = canvas(scale);
        {
            QPainter p(&shifted);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(dx + 1, 2);
            p.setOpacity(opacity);
            drawShapes(p);
        }
        // A pixel off would show: far more than the stamp's difference.
        QVERIFY(2 * kit::largestDifference(direct, stamped) <
                kit::largestDifference(direct, shifted));
    }

    // A stamp is made once per key and phase; unused stamps are let go.
    void reusedThenLetGo() {
        songmap::OverlayStamps stamps;
        QImage image = canvas(1);
        int drawn = 0;
        const auto counting = [&](QPainter& p) {
            ++drawn;
            drawShapes(p);
        };
        QPainter p(&image);
        for (const double dx : {0.0, 1.0, 2.0, 0.0, 0.5}) {
            p.save();
            p.translate(dx, 0);
            stamps.draw(p, songmap::StampKey("shapes"), QRectF(8, 8, 42, 54), 1, counting);
            p.restore();
            stamps.endFrame();
        }
        QCOMPARE(drawn, 2); // whole-pixel moves reuse it; half a pixel needs another
        QCOMPARE(stamps.size(), 2);
        for (int i = 0; i < 200; ++i) {
            stamps.endFrame();
        }
        QCOMPARE(stamps.size(), 0);
    }
};

VELMORIN_TEST(tst_overlaystamps, TestOverlayStamps, Gui)
#include "tst_overlaystamps.moc"
