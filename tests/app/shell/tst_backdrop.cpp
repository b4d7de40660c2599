#include "TestClass.h"
#include "app/shell/BackdropLayers.h"
#include "app/shell/BackdropPicture.h"
#include "ui/Theme.h"

#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using app::BackdropPicture;

namespace {

// A nebula file: white on the left half, black on the right.
QString writeNebula(const QTemporaryDir& dir, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width() / 2; ++x) {
            image.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    const QString path = dir.filePath(QStringLiteral("nebula.png"));
    image.save(path);
    return path;
}

QImage flatGrain(int grey) {
    QImage grain(64, 64, QImage::Format_ARGB32_Premultiplied);
    grain.fill(QColor(grey, grey, grey));
    return grain;
}

int brightness(QRgb c) {
    return qRed(c) + qGreen(c) + qBlue(c);
}

} // namespace

// The backdrop's picture and the item that shows it.
class BackdropTest : public QObject {
    Q_OBJECT

private slots:
    void drift_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        // 1000 × 500: a full swing is 30 px across and 6 px down.
        QTest::newRow("start") << 0.0 << 0.0 << 0.0;
        QTest::newRow("quarter: left and down") << 15.0 << -30.0 << 6.0;
        QTest::newRow("half") << 30.0 << 0.0 << 0.0;
        QTest::newRow("three quarters: right and up") << 45.0 << 30.0 << -6.0;
        QTest::newRow("a period later") << 75.0 << -30.0 << 6.0;
    }

    void drift() {
        QFETCH(double, seconds);
        QFETCH(double, dx);
        QFETCH(double, dy);
        const QPointF offset = BackdropPicture::driftOffset(QSizeF(1000, 500), seconds);
        QVERIFY2(std::abs(offset.x() - dx) < 1e-9, qPrintable(QString::number(offset.x())));
        QVERIFY2(std::abs(offset.y() - dy) < 1e-9, qPrintable(QString::number(offset.y())));
    }

    void grade() {
        // Mid grey stays; contrast 1.6 spreads around it; grey gets no colour.
        double r = 0.5, g = 0.5, b = 0.5;
        BackdropPicture::grade(r, g, b);
        QCOMPARE(r, 0.5);
        QCOMPARE(b, 0.5);
        r = g = b = 0.75;
        BackdropPicture::grade(r, g, b);
        QVERIFY(std::abs(r - 0.9) < 1e-9 && std::abs(g - 0.9) < 1e-9 && std::abs(b - 0.9) < 1e-9);
        // A colour grows more saturated: its channels move apart by more than contrast alone.
        r = 0.6;
        g = 0.5;
        b = 0.4;
        BackdropPicture::grade(r, g, b);
        QVERIFY(r - b > 1.6 * 0.2 + 0.05);
    }

    void stillLayers() {
        BackdropPicture picture({}, {});
        QVERIFY(!picture.hasNebula());
        QVERIFY(picture.compose({}).isNull()); // no size yet
        picture.setSize({1200, 800});
        const QImage image = picture.compose({});
        QCOMPARE(image.size(), QSize(1200, 800));
        QVERIFY(!image.hasAlphaChannel());
        const QColor ink = ui::Theme::ink();
        // The cyan glow above the top edge: the top middle is greener and bluer than the ink.
        const QColor top = image.pixelColor(600, 0);
        QVERIFY2(top.green() > ink.green() + 10 && top.blue() > ink.blue() + 10,
                 qPrintable(top.name()));
        // The violet glow at the lower right: redder there than at the lower left.
        QVERIFY(image.pixelColor(1100, 799).red() > image.pixelColor(10, 700).red() + 5);
        // The vignette darkens the corners below the gradient's own colour.
        const QColor corner = image.pixelColor(0, 400);
        const QColor middle = image.pixelColor(600, 400);
        QVERIFY(brightness(corner.rgb()) < brightness(middle.rgb()));
    }

    void nebulaIsAddedAndDrifts() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        BackdropPicture plain({}, {});
        BackdropPicture picture(writeNebula(dir, {2000, 1000}), {});
        QVERIFY(picture.hasNebula());
        plain.setSize({1000, 500});
        picture.setSize({1000, 500});
        const QImage without = plain.compose({});
        const QImage with = picture.compose({});
        // The white half adds light (0.12 of white, under the glows and
        // vignette); the black half adds none.
        const int added = brightness(with.pixel(250, 250)) - brightness(without.pixel(250, 250));
        QVERIFY2(added > 3 * 20 && added < 3 * 32, qPrintable(QString::number(added)));
        QCOMPARE(with.pixel(750, 250), without.pixel(750, 250));
        // The nebula's edge sits at the middle; moved 20 px left, a pixel just
        // left of the middle turns dark.
        QVERIFY(brightness(with.pixel(495, 250)) > brightness(without.pixel(495, 250)));
        const QImage moved = picture.compose({-20, 0});
        QCOMPARE(moved.pixel(495, 250), without.pixel(495, 250));
        // Composed again into a picture nothing else holds, the same pixels
        // are drawn over (a drifting backdrop allocates no window-sized
        // picture a frame); one still held elsewhere is left as it was.
        QImage canvas;
        picture.composeInto(canvas, {});
        const uchar* const pixels = canvas.constBits();
        picture.composeInto(canvas, {-20, 0});
        QCOMPARE(canvas.constBits(), pixels);
        QCOMPARE(canvas, moved);
        const QImage held = canvas;
        picture.composeInto(canvas, {});
        QVERIFY(canvas.constBits() != held.constBits());
        QCOMPARE(held, moved);
        QCOMPARE(canvas, with);
    }

    void unreadableNebula() {
        QTemporaryDir dir;
        BackdropPicture picture(dir.filePath(QStringLiteral("missing.jpg")), {});
        QVERIFY(!picture.hasNebula());
        picture.setSize({300, 200});
        QCOMPARE(picture.compose({}).size(), QSize(300, 200));
    }

    void grainOverlays() {
        // Overlay with a mid-grey tile leaves the picture as it was, where a
        // plain blend would lighten a dark picture; a light tile lightens it.
        BackdropPicture plain({}, {});
        BackdropPicture grey({}, flatGrain(128));
        BackdropPicture light({}, flatGrain(255));
        for (BackdropPicture* p : {&plain, &grey, &light}) {
            p->setSize({400, 300});
        }
        const QImage base = plain.compose({});
        const QImage withGrey = grey.compose({});
        const QImage withLight = light.compose({});
        for (const QPoint at : {QPoint(5, 5), QPoint(200, 150), QPoint(390, 290)}) {
            QVERIFY(std::abs(brightness(withGrey.pixel(at)) - brightness(base.pixel(at))) <= 6);
            QVERIFY(brightness(withLight.pixel(at)) > brightness(base.pixel(at)));
        }
    }

    void itemDriftsOnlyWithMotion() {
        QQuickWindow window;
        window.resize(640, 400);
        app::BackdropLayers layers(window.contentItem());
        layers.setSize({640, 400});
        double now = 15; // the swing's far left: the drift changes slowly here
        layers.setClock([&now] { return now; });
        layers.setMotion(false);
        window.show();
        QTRY_VERIFY(layers.composeCount() > 0);
        QVERIFY(!layers.drifting());
        if (!QFileInfo::exists(ui::artPath(QStringLiteral("nebula-2k"), QStringLiteral("jpg")))) {
            QSKIP("no nebula picture in the resources");
        }
        layers.setMotion(true);
        QVERIFY(layers.drifting());
        const int composed = layers.composeCount();
        // Less than a pixel of drift: nothing is composed again.
        now = 15.05;
        QVERIFY(!layers.tick());
        // Five seconds on, the nebula has moved by pixels: one new picture.
        now = 20;
        QVERIFY(layers.tick());
        QTRY_COMPARE(layers.composeCount(), composed + 1);
        QVERIFY(!layers.tick());
        // Hidden or without motion, the timer rests.
        layers.setVisible(false);
        QVERIFY(!layers.drifting());
        layers.setVisible(true);
        QVERIFY(layers.drifting());
        layers.setMotion(false);
        QVERIFY(!layers.drifting());
    }
};

VELMORIN_TEST(tst_backdrop, BackdropTest, Gui)
#include "tst_backdrop.moc"
