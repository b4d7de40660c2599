// The static song map layer: slices drawn from the layout, repainted only
// when what they show changes, and only the slices near the view alive.

#include "MapSongs.h"
#include "Screenshots.h"
#include "TestClass.h"
#include "engine/model/EngineClient.h"
#include "engine/model/TimingProbes.h"
#include "platform/Folders.h"
#include "songmap/model/MapGeometry.h"
#include "songmap/model/StaticMapGeometry.h"
#include "songmap/view/StaticMapLayer.h"
#include "songmap/view/StaticMapSlice.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

using songmap::StaticMapLayer;

namespace {

const QColor background(0x07, 0x08, 0x1A);

// The layer alone in a window of its own size, on the map's dark ink.
struct MapRig {
    std::unique_ptr<QQuickWindow> window;
    StaticMapLayer* layer = nullptr;

    MapRig(double width, double height) {
        window = std::make_unique<QQuickWindow>();
        window->setColor(background);
        window->resize(static_cast<int>(std::max(width, 1.0)),
                       static_cast<int>(std::max(height, 1.0)));
        layer = new StaticMapLayer(window->contentItem());
        layer->setFontsFolder(QStringLiteral(VELMORIN_SOURCE_DIR "/resources/Fonts"));
        layer->setSize(QSizeF(width, height));
        window->show();
    }

    QImage show(const engine::SongMapModel& model, double position) {
        layer->setModel(model);
        layer->setPosition(position);
        return grab();
    }

    // The window once every slice has its picture.
    QImage grab() {
        layer->sync();
        if (!QTest::qWaitFor([this] { return layer->painting() == 0; }, 20000)) {
            qWarning("slices still painting");
        }
        return window->grabWindow().convertToFormat(QImage::Format_RGB32);
    }

    // A map point in window pixels.
    QPoint pixelOf(const QPointF& mapPoint) const {
        return QPointF(mapPoint.x() - layer->scroll(), mapPoint.y()).toPoint();
    }
};

// The test hooks' probes as the layer sees them: the counters it bumps, in
// order.
class CountingProbes final : public engine::TimingProbes {
public:
    using engine::TimingProbes::TimingProbes;
    QList<std::pair<QString, QString>> bumps;

    void logRingTiming(qint64, std::optional<double>, bool, double, double) override {}
    void recordRingFrame(bool, qint64, double, double) override {}
    void logFrameRate() override {}
    void bumpFrameCounter(const QString& name, const QString& note) override {
        bumps.append({name, note});
    }
};

// Saves a render for a person to look at, when the run asks for pictures.
void keep(const QImage& image, const QString& name) {
    QVERIFY(kit::screenshot(image, name));
}

int brightness(QRgb rgb) {
    return std::max({qRed(rgb), qGreen(rgb), qBlue(rgb)});
}

} // namespace

class TestStaticMap : public QObject {
    Q_OBJECT

private slots:
    void renders_data() {
        QTest::addColumn<engine::SongMapModel>("model");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("position");
        QTest::addColumn<QList<int>>("slices");

        QTest::newRow("empty") << mapsongs::empty() << 1000.0 << 0.0 << QList<int>{0};
        QTest::newRow("eight-options")
            << mapsongs::eightOptions() << 1000.0 << 6.0 << QList<int>{0};
        QTest::newRow("ghosts-five-labels")
            << mapsongs::ghostsAtOneBar() << 1000.0 << 10.0 << QList<int>{0};
        QTest::newRow("one-bar-loop") << mapsongs::oneBarLoop() << 1000.0 << 5.0 << QList<int>{0};
        // 2520 pt of song: scrolled to 1184, slices 0 to 2 within reach.
        QTest::newRow("song64-scrolled")
            << mapsongs::song64() << 1000.0 << 40.0 << QList<int>{0, 1, 2};
        QTest::newRow("song64-start") << mapsongs::song64() << 1000.0 << 0.0 << QList<int>{0, 1};
        QTest::newRow("synthetic") << mapsongs::synthetic() << 1000.0 << 0.0 << QList<int>{0};
        QTest::newRow("wide-window")
            << mapsongs::eightOptions() << 1500.0 << 6.0 << QList<int>{0, 1};
    }

    void renders() {
        QFETCH(engine::SongMapModel, model);
        QFETCH(double, width);
        QFETCH(double, position);
        QFETCH(QList<int>, slices);
        MapRig rig(width, 360);
        const QImage image = rig.show(model, position);
        keep(image, QStringLiteral("map-") + QString::fromLatin1(QTest::currentDataTag()));

        QList<int> alive;
        for (const songmap::MapSlice& slice : rig.layer->slices()) {
            alive.append(slice.index);
            const auto* item = rig.layer->sliceItem(slice.index);
            QVERIFY(item != nullptr);
            // Each slice sits at its start, shifted by the scroll.
            QCOMPARE(item->x(), slice.x0 - rig.layer->scroll());
            QCOMPARE(item->width(), slice.width);
            QCOMPARE(item->height(), 360.0);
        }
        QCOMPARE(alive, slices);
        const songmap::MapScroll expected =
            songmap::mapScrollOffset(position, width, model.songBars);
        QCOMPARE(rig.layer->scroll(), expected.offset);
        QCOMPARE(rig.layer->fullWidth(), expected.fullWidth);
        QCOMPARE(rig.layer->layout().size, QSizeF(expected.fullWidth, 360));
        QCOMPARE(rig.layer->repaints(), alive.size());
        QCOMPARE(rig.layer->layoutBuilds(), 1);
    }

    // The newest node's white core, an older node's core, and the head's
    // glow when there are no steps.
    void nodeCentres() {
        MapRig rig(1000, 360);
        const QImage image = rig.show(mapsongs::eightOptions(), 6);
        const songmap::MapLayout& layout = rig.layer->layout();
        QCOMPARE(layout.nodes.size(), 4);
        for (const QPointF& node : layout.nodes) {
            // The white core is 2.8 or 3.6 pt across: its brightest pixel.
            const QPoint centre = rig.pixelOf(node);
            int whitest = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb pixel = image.pixel(centre + QPoint(dx, dy));
                    whitest =
                        std::max(whitest, std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}));
                }
            }
            QVERIFY2(whitest > 220, qPrintable(QString::number(whitest)));
        }
        // The halo of the newest node (a drop: violet) fades out by 12 pt.
        const QPointF newest = layout.nodes.last();
        const QRgb halo = image.pixel(rig.pixelOf(newest + QPointF(0, 7)));
        QVERIFY2(qBlue(halo) > qGreen(halo) && qBlue(halo) > 60, qPrintable(QColor(halo).name()));

        const QImage none = rig.show(mapsongs::empty(), 0);
        const QRgb head = none.pixel(rig.pixelOf(rig.layer->layout().head));
        QVERIFY2(brightness(head) > 200, qPrintable(QColor(head).name()));
        const QRgb glow = none.pixel(rig.pixelOf(rig.layer->layout().head + QPointF(5, 0)));
        QVERIFY2(qBlue(glow) > 50 && qBlue(glow) < 200, qPrintable(QColor(glow).name()));
    }

    // Between two nodes, 20 pt off the river, only its faint outer band lies
    // over the map: the river is stroked, never filled (a song with ghost
    // forks, whose dots are filled just before it).
    void riverIsStroked() {
        MapRig rig(1000, 360);
        const QImage image = rig.show(mapsongs::ghostsAtOneBar(), 10);
        const songmap::MapLayout& layout = rig.layer->layout();
        QCOMPARE(layout.nodes.size(), 4);
        const QPointF between = (layout.nodes[1] + layout.nodes[2]) / 2 + QPointF(0, 20);
        const QRgb pixel = image.pixel(rig.pixelOf(between));
        QVERIFY2(brightness(pixel) < 60, qPrintable(QColor(pixel).name()));
    }

    // A one-bar loop: the region starts 12 pt before the bar and is at least
    // 24 pt wide past it; the bracket's sides are aqua.
    void loopBracket() {
        MapRig rig(1000, 360);
        const QImage image = rig.show(mapsongs::oneBarLoop(), 5);
        const double xs = songmap::mapXOf(5, rig.layer->fullWidth(), 16);
        const double xe = songmap::mapXOf(6, rig.layer->fullWidth(), 16);
        QVERIFY(xe - xs > 24); // 57 pt per bar on this map
        const QRectF region(xs - 12, 28, xe - xs + 12, 360 - 46);
        for (const QPointF& side : {QPointF(region.left(), 180), QPointF(region.right(), 180),
                                    QPointF(region.left() + 6, region.top()),
                                    QPointF(region.right() - 6, region.bottom())}) {
            const QRgb pixel = image.pixel(rig.pixelOf(side));
            QVERIFY2(qGreen(pixel) > 170 && qBlue(pixel) > 150 && qRed(pixel) < 150,
                     qPrintable(QStringLiteral("%1 at %2,%3")
                                    .arg(QColor(pixel).name())
                                    .arg(side.x())
                                    .arg(side.y())));
        }
        // Inside the region, away from the bracket: only the faint wash.
        const QRgb inside = image.pixel(rig.pixelOf(QPointF(region.center().x(), 60)));
        QVERIFY2(brightness(inside) < 60, qPrintable(QColor(inside).name()));
        // The loop title and the number 1/1 are aqua labels inside the map.
        QVERIFY(std::any_of(rig.layer->layout().labels.cbegin(), rig.layer->layout().labels.cend(),
                            [](const songmap::MapLabel& label) {
                                return label.text == QLatin1String("1/1") && label.visible;
                            }));
    }

    // The projected map's note sits at the right end of the full map, its
    // bottom right corner 12 pt from the right and 6 pt from the bottom.
    void syntheticNote() {
        MapRig rig(1000, 360);
        engine::SongMapModel model = mapsongs::synthetic();
        const QImage withNote = rig.show(model, 0);
        model.synthetic = false;
        const QImage without = rig.show(model, 0);
        QRect changed;
        int brightest = 0;
        for (int y = 0; y < withNote.height(); ++y) {
            for (int x = 0; x < withNote.width(); ++x) {
                if (withNote.pixel(x, y) != without.pixel(x, y)) {
                    changed |= QRect(x, y, 1, 1);
                    brightest = std::max(brightest, brightness(withNote.pixel(x, y)));
                }
            }
        }
        QVERIFY(!changed.isEmpty());
        QVERIFY2(changed.right() <= 1000 - 12 && changed.right() >= 1000 - 16,
                 qPrintable(QString::number(changed.right())));
        QVERIFY2(changed.bottom() <= 360 - 6 && changed.top() >= 360 - 6 - 14,
                 qPrintable(QStringLiteral("%1 to %2").arg(changed.top()).arg(changed.bottom())));
        QVERIFY2(changed.width() > 200 && changed.width() < 320,
                 qPrintable(QString::number(changed.width())));
        // White at 0.22 shows over the dark map.
        QVERIFY2(brightest > 50, qPrintable(QString::number(brightest)));
    }

    // Only the playhead moves: the slices move with the scroll, nothing is
    // drawn again. A change the layer does not draw (the transport) draws
    // nothing either; a new bar redraws every live slice.
    void playheadMovesRepaintNothing() {
        MapRig rig(1000, 360);
        engine::SongMapModel model = mapsongs::song64();
        rig.show(model, 40);
        const int painted = rig.layer->repaints();
        QCOMPARE(painted, 3);
        const double scrollBefore = rig.layer->scroll();
        for (const double position : {40.05, 40.5, 41.0, 41.75}) {
            rig.layer->setPosition(position);
            rig.grab();
            QCOMPARE(rig.layer->sliceCount(), 3);
        }
        QVERIFY(rig.layer->scroll() > scrollBefore);
        QCOMPARE(rig.layer->sliceItem(1)->x(), 1024 - rig.layer->scroll());
        QCOMPARE(rig.layer->repaints(), painted);
        for (const int index : {0, 1, 2}) {
            QCOMPARE(rig.layer->sliceItem(index)->paints(), 1);
        }

        model.transport = QStringLiteral("paused");
        rig.show(model, 41.75);
        QCOMPARE(rig.layer->repaints(), painted);
        QCOMPARE(rig.layer->layoutBuilds(), 2); // the cache rebuilds, the picture stays

        model.bar = 41;
        rig.show(model, 41.75);
        QCOMPARE(rig.layer->repaints(), painted + 3);
    }

    // While listening back the current bar is the frontier: the playback bar
    // moving back and forth redraws nothing.
    void listeningBackFollowsTheFrontier() {
        MapRig rig(1000, 360);
        engine::SongMapModel model = mapsongs::song64();
        model.reviewing = true;
        model.frontier = 40;
        model.bar = 10;
        rig.show(model, 10);
        const int painted = rig.layer->repaints();
        model.bar = 12;
        rig.show(model, 12);
        QCOMPARE(rig.layer->repaints(), painted);
    }

    // Scrolling far brings new slices into reach and lets old ones go; only
    // the new ones are drawn.
    void slicesComeAndGo() {
        MapRig rig(1000, 360);
        const engine::SongMapModel model = mapsongs::huge();
        rig.show(model, 0);
        QCOMPARE(rig.layer->sliceCount(), 2);
        QCOMPARE(rig.layer->repaints(), 2);
        rig.layer->setPosition(2048);
        const QImage image = rig.grab();
        keep(image, QStringLiteral("map-huge-4096"));
        const double scroll = rig.layer->scroll();
        const QList<songmap::MapSlice> slices = rig.layer->slices();
        QVERIFY(slices.size() <= 3);
        for (const songmap::MapSlice& slice : slices) {
            QVERIFY(slice.x0 + slice.width >= scroll - 512);
            QVERIFY(slice.x0 <= scroll + 1000 + 512);
        }
        QCOMPARE(rig.layer->repaints(), 2 + static_cast<int>(slices.size()));
        // Back to the start: the first slices are drawn anew.
        rig.layer->setPosition(0);
        rig.grab();
        QCOMPARE(rig.layer->firstSlice(), 0);
        QCOMPARE(rig.layer->repaints(), 4 + static_cast<int>(slices.size()));
    }

    // Degenerate inputs are clamped: nothing crashes, nothing is drawn inside out.
    void degenerateInputs_data() {
        QTest::addColumn<engine::SongMapModel>("model");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");

        QTest::newRow("clamped-values") << mapsongs::degenerate() << 1000.0 << 360.0;
        QTest::newRow("narrow") << mapsongs::eightOptions() << 60.0 << 360.0;
        QTest::newRow("just-usable") << mapsongs::song64() << 89.0 << 360.0;
        QTest::newRow("short") << mapsongs::song64() << 1000.0 << 40.0;
        QTest::newRow("no-size") << mapsongs::song64() << 0.0 << 0.0;
        QTest::newRow("huge") << mapsongs::huge() << 1000.0 << 360.0;
    }

    void degenerateInputs() {
        QFETCH(engine::SongMapModel, model);
        QFETCH(double, width);
        QFETCH(double, height);
        MapRig rig(width, height);
        const QImage image = rig.show(model, 1e9);
        keep(image,
             QStringLiteral("map-degenerate-") + QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(rig.layer->sliceCount() >= 1 && rig.layer->sliceCount() <= 3);
        for (const songmap::MapSlice& slice : rig.layer->slices()) {
            QVERIFY(slice.width >= 0 && slice.width <= 1024);
        }
        QVERIFY(rig.layer->scroll() >= 0 && rig.layer->scroll() <= rig.layer->maxScroll());
        QVERIFY(std::isfinite(rig.layer->fullWidth()));
    }

    // With the test hooks on, every slice picture is counted by the client's
    // probes with its drawn size, and every rebuilt layout writes its line to
    // labels.log.
    void testHooksReportRedraws() {
        MapRig rig(1000, 360);
        rig.layer->setTestHooks(true);
        engine::EngineClient client;
        auto* probes = new CountingProbes(&client);
        client.setProbes(probes);
        rig.layer->setClient(&client);
        rig.show(mapsongs::song64(), 40);
        QTRY_COMPARE(probes->bumps.size(), 3);
        QStringList sizes;
        for (const auto& [name, note] : std::as_const(probes->bumps)) {
            QCOMPARE(name, QStringLiteral("static map redraws"));
            sizes.append(note);
        }
        sizes.sort();
        QCOMPARE(sizes, (QStringList{"1024x360", "1024x360", "472x360"}));
        QFile log(QDir(platform::logsFolder()).filePath(QStringLiteral("labels.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QLatin1String(" steps 21 labels ")));
    }

    // The conversions the overlay uses agree with the slices.
    void barToViewX() {
        MapRig rig(1000, 360);
        rig.show(mapsongs::song64(), 40);
        // 38 pt a bar, scrolled to 1184: bar 40 sits at 38 % of the width.
        QCOMPARE(rig.layer->barToViewX(40), 380.0);
        QCOMPARE(rig.layer->viewXToBar(380), 40.0);
        QCOMPARE(rig.layer->pixelsPerBar(), 38.0);
    }
};

VELMORIN_TEST(tst_staticmap, TestStaticMap, Gui)
#include "tst_staticmap.moc"
