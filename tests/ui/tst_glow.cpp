// Soft glows as still pictures: the blur comes close to a Gaussian, a long
// shape's stretched picture matches one blurred at its full size, and the
// glow items draw with Qt Quick's software renderer (which draws no shader
// effects), blurring again only when the shape, blur or colour changes, and
// keeping no grab of its source once the picture is taken.
#include "TestClass.h"
#include "ui/Colors.h"
#include "ui/GlowMask.h"
#include "ui/SoftGlowItem.h"
#include "ui/SourceGlowItem.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

int at(const QImage& coverage, int x, int y) {
    return coverage.constScanLine(y)[x];
}

// The picture drawn the way the scene draws it: each part's source scaled
// into its target (one pixel a point).
QImage compose(const QImage& picture, const QList<ui::PicturePart>& parts, QSize size) {
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const ui::PicturePart& part : parts) {
        painter.drawImage(part.target, picture, part.source);
    }
    return out;
}

// Every item grab of the application's thread, as it completes: the grab
// results it has seen, so that a test can tell whether they are let go.
class GrabWatch : public QObject {
public:
    GrabWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~GrabWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    GrabWatch(const GrabWatch&) = delete;
    GrabWatch& operator=(const GrabWatch&) = delete;

    int seen() const { return static_cast<int>(results_.size()); }
    int alive() const {
        return static_cast<int>(
            std::count_if(results_.cbegin(), results_.cend(),
                          [](const QPointer<QObject>& r) { return !r.isNull(); }));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (qobject_cast<QQuickItemGrabResult*>(watched) != nullptr &&
            std::none_of(results_.cbegin(), results_.cend(),
                         [watched](const QPointer<QObject>& r) { return r == watched; })) {
            results_.append(watched);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QPointer<QObject>> results_;
};

// A plain white block to glow around, painted.
class Block : public QQuickPaintedItem {
public:
    using QQuickPaintedItem::QQuickPaintedItem;
    void paint(QPainter* painter) override { painter->fillRect(boundingRect(), Qt::white); }
};

// The same block as a scene node (as a line of text is): a glow can only
// grab its picture from the scene.
class Plate : public QQuickItem {
public:
    explicit Plate(QQuickItem* parent)
        : QQuickItem(parent) {
        setFlag(ItemHasContents);
    }

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override {
        auto* node = static_cast<QSGRectangleNode*>(old);
        if (node == nullptr) {
            node = window()->createRectangleNode();
            node->setColor(Qt::white);
        }
        node->setRect(boundingRect());
        return node;
    }
};

// A window (not shown yet) holding an 80 × 20 source at (60, 60) and its
// green glow, blurred by 4, laid under it.
template <typename Source> struct GlowingBlock {
    GlowingBlock() {
        window.setColor(Qt::black);
        window.resize(200, 200);
        source->setPosition({60, 60});
        source->setSize({80, 20});
        glow.setPosition(source->position());
        glow.setSize(source->size());
        glow.setDeviation(4);
        glow.setColor(QColor(0, 255, 0));
        glow.stackBefore(source);
        glow.setSource(source);
    }
    QQuickWindow window;
    Source* source = new Source(window.contentItem());
    ui::SourceGlowItem glow{window.contentItem()};
};

// A soft glow that keeps the scene's node it last gave, to look at its parts.
class NodeWatchingGlow : public ui::SoftGlowItem {
public:
    using ui::SoftGlowItem::SoftGlowItem;
    QSGNode* node = nullptr;

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override {
        node = ui::SoftGlowItem::updatePaintNode(old, data);
        return node;
    }
};

// A window (not shown yet) holding the glow of a 300 × 140 rounded
// rectangle (corner 14, blurred by 4.2) at `at`, on white.
struct GlowOnWhite {
    explicit GlowOnWhite(QPointF place)
        : at(place) {
        window.setColor(Qt::white);
        window.resize(400, 260);
        glow.setPosition(place);
        glow.setSize(QSizeF(shape));
        glow.setCornerRadius(corner);
        glow.setDeviation(sigma);
    }
    // Shows the window and waits until it shows the glow's one picture.
    bool shown() {
        window.show();
        return QTest::qWaitForWindowExposed(&window) &&
               QTest::qWaitFor([this] { return glow.pictures() == 1; });
    }
    QImage shot() {
        return window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // The glow's whole coverage, at its full size.
    QImage coverage() const { return ui::roundedRectGlow(shape, corner, sigma, 0); }
    // The window as it should look: `coverage` tinted `colour` and laid on
    // white where the glow stands.
    QImage expected(const QImage& coverage, const QColor& colour) const {
        QImage picture(window.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        const int margin = ui::glowMargin(sigma);
        QColor opaque = colour;
        opaque.setAlpha(255);
        QPainter painter(&picture);
        painter.setOpacity(colour.alphaF());
        painter.drawImage(at - QPointF(margin, margin), ui::tintCoverage(coverage, opaque));
        return picture;
    }
    const QPointF at;
    const QSize shape{300, 140};
    const double corner = 14;
    const double sigma = 4.2;
    QQuickWindow window;
    NodeWatchingGlow glow{window.contentItem()};
};

// The largest difference of any colour channel between two pictures of one
// size, and where it is.
std::pair<int, QPoint> largestColourGap(const QImage& a, const QImage& b) {
    int worst = 0;
    QPoint where;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int off = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                      std::abs(qBlue(p) - qBlue(q))});
            if (off > worst) {
                worst = off;
                where = {x, y};
            }
        }
    }
    return {worst, where};
}

} // namespace

class GlowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The renderer that cannot draw shader effects: every glow must show.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    void blurOfAnEdgeFollowsAGaussian_data() {
        QTest::addColumn<double>("sigma");
        QTest::newRow("small") << 2.0;
        QTest::newRow("medium") << 5.7;
        QTest::newRow("wide") << 12.0;
    }
    void blurOfAnEdgeFollowsAGaussian() {
        QFETCH(double, sigma);
        // A half plane, full from column 100 on, in a picture large enough
        // for the far edges not to matter.
        const int side = 200 + 8 * static_cast<int>(sigma);
        QImage coverage(side, side, QImage::Format_Alpha8);
        coverage.fill(0);
        for (int y = 0; y < coverage.height(); ++y) {
            std::fill(coverage.scanLine(y) + 100, coverage.scanLine(y) + coverage.width(), 255);
        }
        ui::blurCoverage(coverage, sigma);
        const auto expected = [sigma](double d) { // d pixels from the edge, inside positive
            return 255 * 0.5 * std::erfc(-d / (sigma * std::sqrt(2.0)));
        };
        for (const double steps : {-3.0, -2.0, -1.0, 0.0, 1.0, 2.0}) {
            const int x = 100 + static_cast<int>(std::lround(steps * sigma));
            QVERIFY2(std::abs(at(coverage, x, side / 2) - expected(x + 0.5 - 100)) <= 8,
                     qPrintable(QStringLiteral("%1 σ: %2 against %3")
                                    .arg(steps)
                                    .arg(at(coverage, x, side / 2))
                                    .arg(expected(x + 0.5 - 100))));
        }
        QCOMPARE(at(coverage, 100 - ui::glowMargin(sigma), side / 2), 0);
    }

    void stretchedPictureMatchesTheFullOne_data() {
        QTest::addColumn<QSize>("shape");
        QTest::addColumn<double>("corner");
        QTest::addColumn<double>("sigma");
        QTest::newRow("wide capsule") << QSize(420, 28) << 14.0 << 4.2;
        QTest::newRow("panel") << QSize(300, 180) << 16.0 << 8.4;
        QTest::newRow("tall bar") << QSize(6, 240) << 3.0 << 2.0;
        QTest::newRow("square corners") << QSize(200, 90) << 0.0 << 5.7;
        QTest::newRow("small, one picture") << QSize(20, 20) << 10.0 << 3.0;
    }
    void stretchedPictureMatchesTheFullOne() {
        QFETCH(QSize, shape);
        QFETCH(double, corner);
        QFETCH(double, sigma);
        const int margin = ui::glowMargin(sigma);
        const QSize size = shape + QSize(2 * margin, 2 * margin);
        const ui::GlowLayout layout =
            ui::glowLayout(shape, corner, sigma, QRectF(QPointF(), QSizeF(size)));
        QVERIFY(layout.canonicalShape.width() <= shape.width());
        QVERIFY(layout.canonicalShape.height() <= shape.height());

        const QImage exact =
            ui::tintCoverage(ui::roundedRectGlow(shape, corner, sigma, 0), Qt::white);
        const QImage stretched =
            compose(ui::tintCoverage(ui::roundedRectGlow(layout.canonicalShape, corner, sigma, 0),
                                     Qt::white),
                    layout.parts, size);
        int worst = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                worst = std::max(
                    worst, std::abs(qAlpha(exact.pixel(x, y)) - qAlpha(stretched.pixel(x, y))));
            }
        }
        QVERIFY2(worst <= 3, qPrintable(QString::number(worst)));
    }

    void spreadStrengthensAndDesaturationGreys() {
        QImage coverage(3, 1, QImage::Format_Alpha8);
        coverage.scanLine(0)[0] = 0;
        coverage.scanLine(0)[1] = 100;
        coverage.scanLine(0)[2] = 200;
        ui::spreadCoverage(coverage, 0.5);
        QCOMPARE(at(coverage, 0, 0), 0);
        QCOMPARE(at(coverage, 1, 0), 200);
        QCOMPARE(at(coverage, 2, 0), 255);

        const QColor cyan = QColor::fromRgbF(0.2f, 0.8f, 1.0f, 0.5f);
        QCOMPARE(ui::desaturated(cyan, 0), cyan);
        const QColor grey = ui::desaturated(cyan, 1);
        QCOMPARE(grey.red(), grey.green());
        QCOMPARE(grey.green(), grey.blue());
        QCOMPARE(grey.alphaF(), cyan.alphaF());
        QCOMPARE(ui::desaturated(cyan, std::nan("")), cyan);
    }

    void softGlowDrawsAndBlursOnlyWhenItsShapeChanges() {
        QQuickWindow window;
        window.setColor(Qt::black);
        window.resize(400, 200);
        ui::SoftGlowItem glow(window.contentItem());
        glow.setPosition({50, 80});
        glow.setSize({300, 40});
        glow.setCornerRadius(20);
        glow.setDeviation(6);
        glow.setColor(QColor(255, 0, 0));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(glow.pictures(), 1);

        // Red around the shape, fading out; nothing far away.
        QImage shot = window.grabWindow();
        QVERIFY(qRed(shot.pixel(200, 100)) > 200); // inside
        QVERIFY(qRed(shot.pixel(200, 74)) > 20);   // 6 above the top edge
        QVERIFY(qRed(shot.pixel(200, 74)) < qRed(shot.pixel(200, 80)));
        QCOMPARE(qRed(shot.pixel(200, 20)), 0);

        // Its alpha and a longer shape reuse the picture; a new corner does not.
        glow.setColor(QColor(255, 0, 0, 64));
        glow.setWidth(320);
        shot = window.grabWindow();
        QVERIFY(qRed(shot.pixel(200, 100)) < 80);
        QVERIFY(qRed(shot.pixel(368, 100)) > 20); // the longer shape's end
        QCOMPARE(glow.pictures(), 1);
        glow.setCornerRadius(4);
        (void)window.grabWindow();
        QTRY_COMPARE(glow.pictures(), 2);
    }

    // A long glow, on pixels and between them, as the scene draws it: its
    // uniform middle is drawn unfiltered (no texture smoothed over the whole
    // middle each frame), and the window shows the same picture as the glow
    // blurred at its full size.
    void aGlowsMiddleIsDrawnUnfilteredToTheSamePicture_data() {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("on pixels") << QPointF(40, 50) << QColor(0, 0, 0, 204);
        QTest::newRow("between pixels") << QPointF(40.5, 49.5) << QColor(40, 220, 255, 128);
    }
    void aGlowsMiddleIsDrawnUnfilteredToTheSamePicture() {
        QFETCH(QPointF, at);
        QFETCH(QColor, colour);
        GlowOnWhite scene(at);
        NodeWatchingGlow& glow = scene.glow;
        glow.setColor(colour);
        QVERIFY(scene.shown());
        const QImage shot = scene.shot();

        int unfiltered = 0;
        const QSGNode* node = glow.node;
        QVERIFY(node != nullptr);
        for (const QSGNode* part = node->firstChild(); part != nullptr;
             part = part->nextSibling()) {
            const auto* image = dynamic_cast<const QSGImageNode*>(part);
            QVERIFY(image != nullptr);
            unfiltered += image->filtering() == QSGTexture::Nearest ? 1 : 0;
        }
        QCOMPARE(unfiltered, 1);

        const QImage expected = scene.expected(scene.coverage(), colour);
        const auto [worst, where] = largestColourGap(shot, expected);
        // Between pixels the unfiltered middle's edge falls on a whole pixel
        // where a smoothed one blends across two: a few levels along its seam.
        QVERIFY2(worst <= 8, qPrintable(QStringLiteral("%1 at %2, %3: %4 against %5")
                                            .arg(worst)
                                            .arg(where.x())
                                            .arg(where.y())
                                            .arg(shot.pixel(where), 0, 16)
                                            .arg(expected.pixel(where), 0, 16)));
    }

    // A hollow glow (around a see-through card) draws no part of its picture
    // over the card's clear middle, and shows the same picture as its whole
    // picture drawn at its full size.
    void aHollowGlowDrawsNothingOverItsClearMiddle() {
        const QPointF at(40, 50);
        GlowOnWhite scene(at);
        NodeWatchingGlow& glow = scene.glow;
        const QColor colour(0, 0, 0, 204);
        glow.setHollow(true);
        glow.setColor(colour);
        QVERIFY(scene.shown());
        const QImage shot = scene.shot();

        const QPointF middle = at + QPointF(scene.shape.width(), scene.shape.height()) / 2;
        int parts = 0;
        QVERIFY(glow.node != nullptr);
        for (const QSGNode* part = glow.node->firstChild(); part != nullptr;
             part = part->nextSibling()) {
            const auto* image = dynamic_cast<const QSGImageNode*>(part);
            QVERIFY(image != nullptr);
            QVERIFY(!image->rect().contains(middle - glow.position()));
            ++parts;
        }
        QCOMPARE(parts, 8); // the corners and the edges

        QImage coverage = scene.coverage();
        const int margin = ui::glowMargin(scene.sigma);
        ui::clearShape(coverage, scene.shape, scene.corner, QPointF(margin, margin));
        const QImage expected = scene.expected(coverage, colour);
        QCOMPARE(shot.pixel(middle.toPoint()), qRgb(255, 255, 255));
        const auto [worst, where] = largestColourGap(shot, expected);
        QVERIFY2(
            worst <= 8,
            qPrintable(QStringLiteral("%1 at %2, %3").arg(worst).arg(where.x()).arg(where.y())));
    }

    void sourceGlowFollowsItsSource() {
        GlowingBlock<Block> scene;
        QQuickWindow& window = scene.window;
        auto* source = scene.source;
        ui::SourceGlowItem& glow = scene.glow;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(glow.grabs() >= 1);
        QTRY_VERIFY(qGreen(window.grabWindow().pixel(100, 55)) > 20); // 5 above the source
        QCOMPARE(qRed(window.grabWindow().pixel(100, 55)), 0);

        // A new revision or size takes a fresh picture; several changes at
        // once take one.
        const int before = glow.grabs();
        glow.setRevision(1);
        source->setHeight(30);
        QTRY_COMPARE(glow.grabs(), before + 1);
        QTRY_VERIFY(qGreen(window.grabWindow().pixel(100, 94)) > 20); // below the taller source
    }

    // A painted source (a glyph, a canvas) draws its picture for the glow
    // itself: its glow is there in a window that never shows (the window
    // render of the test hooks).
    void aPaintedSourceGlowsInAWindowNeverShown() {
        GlowingBlock<Block> scene;
        QTRY_VERIFY(scene.glow.grabs() >= 1);
        QVERIFY(!scene.window.isVisible());
        QTRY_VERIFY(qGreen(scene.window.grabWindow().pixel(100, 55)) > 20); // 5 above the source
    }

    // A source grabbed from the scene (a line of text) whose glow first asks
    // before the window shows is taken once the window shows, and glows.
    void aGrabbedSourceGlowsOnceItsWindowShows() {
        GlowingBlock<Plate> scene;
        QCoreApplication::processEvents(); // the glow asks for its first picture
        scene.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        QTRY_VERIFY(qGreen(scene.window.grabWindow().pixel(100, 55)) > 20); // 5 above the source
    }

    void sourceGlowKeepsNoGrabOnceItsPictureIsTaken() {
        // A label whose text changes every bar takes a picture each time:
        // none of the grabs may stay behind.
        QQuickWindow window;
        window.resize(200, 200);
        auto* source = new Plate(window.contentItem());
        source->setSize({80, 20});
        ui::SourceGlowItem glow(window.contentItem());
        glow.setSize(source->size());
        glow.setColor(QColor(0, 255, 0));
        glow.setSource(source);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(glow.grabs() >= 1);

        const GrabWatch watch;
        for (int revision = 1; revision <= 6; ++revision) {
            const int before = glow.grabs();
            glow.setRevision(revision);
            QTRY_COMPARE(glow.grabs(), before + 1);
        }
        QVERIFY(watch.seen() >= 6);
        QTRY_COMPARE(watch.alive(), 0);

        // A change while a picture is taken is not lost: one more follows.
        const int before = glow.grabs();
        glow.setRevision(7);
        QCoreApplication::processEvents();
        glow.setRevision(8);
        QTRY_COMPARE(glow.grabs(), before + 2);
        QTRY_COMPARE(watch.alive(), 0);
    }
};

VELMORIN_TEST(tst_glow, GlowTest, Gui)
#include "tst_glow.moc"
