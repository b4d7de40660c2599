// The overview strip: its still picture follows the song, its marker the
// playhead; each is redrawn only when what it shows changes.

#include "MapSongs.h"
#include "Screenshots.h"
#include "TestClass.h"
#include "songmap/model/MapGeometry.h"
#include "songmap/view/OverviewStripItems.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

using songmap::OverviewMarker;
using songmap::OverviewStripCanvas;

namespace {

// Checks the overview strip by rendering its canvas and marker in a real window, then reading
// pixels and the items' paint counters. StripRig stacks the two items at full window size, the
// marker above because it is created later; both are children of the window's content item and go
// with the window. show hands the model to both but the position to the marker alone, then grabs.
// A change must be followed by a grab before its effect on paints() can be read.
struct StripRig {
    std::unique_ptr<QQuickWindow> window;
    OverviewStripCanvas* canvas = nullptr;
    OverviewMarker* marker = nullptr;

    StripRig(double width, double height) {
        window = std::make_unique<QQuickWindow>();
        window->setColor(QColor(0x07, 0x08, 0x1A));
        window->resize(static_cast<int>(width), static_cast<int>(height));
        canvas = new OverviewStripCanvas(window->contentItem());
        marker = new OverviewMarker(window->contentItem());
        for (QQuickItem* item :
             {static_cast<QQuickItem*>(canvas), static_cast<QQuickItem*>(marker)}) {
            item->setSize(QSizeF(width, height));
        }
        window->show();
    }

    QImage show(const engine::SongMapModel& model, double position) {
        canvas->setModel(model);
        marker->setModel(model);
        marker->setPosition(position);
        return grab();
    }

    // Grabbing renders the scene, so pending repaints have happened by the time the counters are
    // compared.
    QImage grab() { return window->grabWindow().convertToFormat(QImage::Format_RGB32); }
};

void keepStrip(const QImage& image, const QString& name) {
    // QVERIFY returns from this helper only: a failed save marks the test as failed, but the
    // caller carries on.
    QVERIFY(kit::screenshot(image, name));
}

} // namespace

// Each test, and each data row of renders, builds its own rig, so the paint counts start afresh.
class TestOverviewStrip : public QObject {
    Q_OBJECT

private slots:
    void renders_data() {
        QTest::addColumn<engine::SongMapModel>("model");
        QTest::addColumn<double>("position");
        QTest::newRow("empty") << mapsongs::empty() << 0.0;
        QTest::newRow("eight-options") << mapsongs::eightOptions() << 6.5;
        QTest::newRow("ghosts-five-labels") << mapsongs::ghostsAtOneBar() << 10.0;
        QTest::newRow("one-bar-loop") << mapsongs::oneBarLoop() << 5.5;
        QTest::newRow("song64-scrolled") << mapsongs::song64() << 40.0;
        QTest::newRow("synthetic") << mapsongs::synthetic() << 0.0;
        engine::SongMapModel reviewing = mapsongs::song64();
        reviewing.reviewing = true;
        reviewing.frontier = 40;
        QTest::newRow("listening-back") << reviewing << 20.0;
        // The position lies before the start of the song.
        QTest::newRow("degenerate") << mapsongs::degenerate() << -4.0;
        QTest::newRow("huge") << mapsongs::huge() << 2048.0;
    }

    void renders() {
        QFETCH(engine::SongMapModel, model);
        QFETCH(double, position);
        StripRig rig(1000, 38);
        const QImage image = rig.show(model, position);
        keepStrip(image, QStringLiteral("strip-") + QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(rig.canvas->paints(), 1);
        QCOMPARE(rig.marker->paints(), 1);
        // The marker's window starts where the map's view does.
        const songmap::MapScroll scroll = songmap::mapScrollOffset(position, 1000, model.songBars);
        // The offset is in pixels, so dividing by pixels per bar gives bars: song64 at bar 40
        // scrolls to 1184 at 38 a bar, about bar 31.2. A scale of zero would divide by zero, so
        // bar 0 is expected there.
        QCOMPARE(rig.marker->firstBar(),
                 scroll.pixelsPerBar > 0 ? scroll.offset / scroll.pixelsPerBar : 0.0);
        QVERIFY(rig.marker->window().width() >= 16);
    }

    // Played bars are coloured up to the bar after the current one; the rest
    // are faint lavender.
    void playedBars() {
        StripRig rig(1000, 38);
        engine::SongMapModel model = mapsongs::song64();
        model.bar = 10;
        const QImage image = rig.show(model, 60); // the marker far away
        const double played = songmap::mapXOf(10.5, 1000, 64);
        const double unplayed = songmap::mapXOf(20, 1000, 64);
        int playedBlue = 0;
        int unplayedBlue = 255;
        // Takes the strongest blue of twelve columns around the bar, in row 19, halfway down the
        // 38 high strip, so no exact pixel has to be known.
        for (int x = static_cast<int>(played) - 6; x < static_cast<int>(played) + 6; ++x) {
            playedBlue = std::max(playedBlue, qBlue(image.pixel(x, 19)));
        }
        // The search for a maximum must start from 0; from 255 it could never drop and the check
        // below 70 would fail.
        unplayedBlue = 0;
        for (int x = static_cast<int>(unplayed) - 6; x < static_cast<int>(unplayed) + 6; ++x) {
            unplayedBlue = std::max(unplayedBlue, qBlue(image.pixel(x, 19)));
        }
        QVERIFY2(playedBlue > 150, qPrintable(QString::number(playedBlue)));
        // The window's own colour has a blue of 26 (0x1A), so 70 leaves room for a faint tint.
        QVERIFY2(unplayedBlue < 70, qPrintable(QString::number(unplayedBlue)));
    }

    // The playhead moving within a pixel repaints nothing; moving the marker
    // repaints the marker only, never the strip.
    void repaintsOnlyWhatMoved() {
        StripRig rig(1000, 38);
        const engine::SongMapModel model = mapsongs::song64();
        rig.show(model, 40);
        QCOMPARE(rig.canvas->paints(), 1);
        QCOMPARE(rig.marker->paints(), 1);
        rig.marker->setPosition(41);
        rig.grab();
        QCOMPARE(rig.canvas->paints(), 1);
        QCOMPARE(rig.marker->paints(), 2);
        rig.marker->setPosition(41); // unchanged
        rig.grab();
        QCOMPARE(rig.marker->paints(), 2);

        // The model differs but the strip's picture does not, so the canvas count has to stay at
        // 1.
        engine::SongMapModel paused = model;
        paused.transport = QStringLiteral("paused");
        rig.canvas->setModel(paused);
        rig.grab();
        QCOMPARE(rig.canvas->paints(), 1);
        // The transport stays paused, so the second paint can come only from the new bar.
        paused.bar = 41;
        rig.canvas->setModel(paused);
        rig.grab();
        QCOMPARE(rig.canvas->paints(), 2);
    }
};

VELMORIN_TEST(tst_overviewstrip, TestOverviewStrip, Gui)
#include "tst_overviewstrip.moc"
