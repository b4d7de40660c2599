// The map's cached pictures: the bounded shared cache behind them, and texts
// and shapes laid from pictures landing where drawing them directly would.

#include "ImageCompare.h"
#include "TestClass.h"
#include "songmap/view/MapFonts.h"
#include "songmap/view/MapShapeSprites.h"
#include "songmap/view/MapTextSprites.h"
#include "songmap/view/SharedLru.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <malloc.h>

using namespace songmap;

namespace {

QImage blank(double scale) {
    QImage image(static_cast<int>(200 * scale), static_cast<int>(60 * scale),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

// Any pixel with ink.
bool inked(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* p = reinterpret_cast<const quint32*>(image.constScanLine(y));
        if (std::any_of(p, p + image.width(), [](quint32 v) { return v != 0; })) {
            return true;
        }
    }
    return false;
}

// Bytes the process's allocator has handed out and not had back.
std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace

class TestMapSprites : public QObject {
    Q_OBJECT

private slots:
    void lruKeepsTheRecentWithinItsCapacity() {
        SharedLru<int, int> cache(3);
        cache.insert(1, 10, 1);
        cache.insert(2, 20, 1);
        cache.insert(3, 30, 1);
        QVERIFY(cache.find(1)); // 1 is now the most recent
        cache.insert(4, 40, 1); // pushes out 2, the least recent
        QVERIFY(!cache.find(2));
        QCOMPARE(*cache.find(1), 10);
        QCOMPARE(*cache.find(3), 30);
        QCOMPARE(*cache.find(4), 40);
        QCOMPARE(cache.used(), std::size_t{3});
        // Replacing a key counts its new cost only.
        cache.insert(4, 41, 2);
        QCOMPARE(*cache.find(4), 41);
        QVERIFY(cache.used() <= 3);
        // A value costlier than the whole cache is handed back, not kept.
        const auto huge = cache.insert(5, 50, 4);
        QCOMPARE(*huge, 50);
        QVERIFY(!cache.find(5));
        QVERIFY(cache.used() <= 3);
    }

    void textSpriteLandsWhereTextWould_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QString>("text");
        QTest::newRow("1x whole") << 1.0 << QPointF(10, 20) << QStringLiteral("SWAP PART");
        QTest::newRow("1x fractions")
            << 1.0 << QPointF(10.37, 20.61) << QStringLiteral("HALF TIME");
        QTest::newRow("2x fractions") << 2.0 << QPointF(10.13, 20.55) << QStringLiteral("17");
        QTest::newRow("2x halves") << 2.0 << QPointF(33.5, 30.25) << QStringLiteral("8 HOLD");
        QTest::newRow("3x") << 3.0 << QPointF(5.9, 12.4) << QStringLiteral("Ünïcødé ✓");
        QTest::newRow("clipped left") << 2.0 << QPointF(-8.3, 20) << QStringLiteral("BREAKDOWN");
    }
    void textSpriteLandsWhereTextWould() {
        QFETCH(double, scale);
        QFETCH(QPointF, at);
        QFETCH(QString, text);
        const MapFonts& fonts = MapFonts::bundled();
        const MapTextStyle style{11.5, QFont::DemiBold, 2, QColor(0, 229, 255, 200)};
        QImage direct = blank(scale);
        {
            QPainter painter(&direct);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setFont(fonts.font(style.size, style.weight, style.tracking, &direct));
            painter.setPen(style.color);
            drawMapText(painter, text, at);
        }
        QVERIFY(inked(direct));
        // Twice: once making the picture, once from the cache.
        for (int pass = 0; pass < 2; ++pass) {
            QImage sprite = blank(scale);
            {
                QPainter painter(&sprite);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setRenderHint(QPainter::TextAntialiasing);
                drawMapTextSprite(painter, fonts, style, text, at);
            }
            QVERIFY2(kit::largestDifference(direct, sprite) <= 8,
                     qPrintable(QString::number(pass)));
        }
    }

    // Labels new at every bar each leave a picture behind: all of them
    // together stay within the pictures' bound, counting everything a
    // picture keeps, not its pixels alone.
    void textPicturesKeepWithinTheirBound() {
        const MapFonts& fonts = MapFonts::bundled();
        const MapTextStyle style{11.5, QFont::DemiBold, 2, QColor(0, 229, 255, 200)};
        QImage target = blank(1.0);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The glyphs the labels use are laid out and cached once, beforehand.
        drawMapTextSprite(painter, fonts, style, QStringLiteral("LIFT 0123456789"), QPointF(4, 30));
        const std::size_t before = heapInUse();
        // Enough labels to fill the bound twice over.
        for (int i = 0; i < 3000; ++i) {
            drawMapTextSprite(painter, fonts, style, QStringLiteral("LIFT %1").arg(i),
                              QPointF(4, 30));
        }
        const std::size_t after = heapInUse();
        const std::size_t grown = after > before ? after - before : 0;
        const QByteArray held = QByteArray::number(qulonglong(grown));
        // The labels were pictured and kept up to the bound...
        QVERIFY2(grown > kMapTextSpriteBytes / 2, held.constData());
        // ...and no further.
        QVERIFY2(grown <= kMapTextSpriteBytes + kMapTextSpriteBytes / 20, held.constData());
    }

    void shapeSpriteLandsWhereTheShapeWould_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("centre");
        QTest::newRow("1x") << 1.0 << QPointF(40, 30);
        QTest::newRow("2x eighths") << 2.0 << QPointF(40.0625, 30.4375);
        QTest::newRow("2x edge") << 2.0 << QPointF(2, 30);
    }
    void shapeSpriteLandsWhereTheShapeWould() {
        QFETCH(double, scale);
        QFETCH(QPointF, centre);
        const auto disc = [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 64, 200));
            p.drawEllipse(QPointF(0, 0), 5, 5);
        };
        QImage direct = blank(scale);
        {
            QPainter painter(&direct);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(centre);
            disc(painter);
        }
        QImage sprite = blank(scale);
        {
            QPainter painter(&sprite);
            painter.setRenderHint(QPainter::Antialiasing);
            drawShapeSprite(painter, centre, 6, QByteArrayLiteral("test disc"), disc);
        }
        QVERIFY(inked(sprite));
        QVERIFY(kit::largestDifference(direct, sprite) <= 8);
    }
};

VELMORIN_TEST(tst_mapsprites, TestMapSprites, Gui)
#include "tst_mapsprites.moc"
