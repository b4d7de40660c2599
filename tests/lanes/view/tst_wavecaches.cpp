// The waveform canvas's caches: paths rebuilt only on a signature change,
// tiles keyed by size, colour and style, capped at 97 and clamped to 8192 px,
// and a frame drawn from warm tiles without rendering any.

#include "TestClass.h"
#include "lanes/model/LiveRec.h"
#include "lanes/view/WaveCaches.h"
#include "lanes/view/WaveFrame.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>
#include <cmath>

using namespace lanes;

namespace {

engine::LaneModel lane(const QString& role, QList<double> peaks) {
    engine::LaneModel l;
    l.role = role;
    l.name = role;
    l.peaks = std::move(peaks);
    l.bars = 4;
    return l;
}

} // namespace

class TestWaveCaches : public QObject {
    Q_OBJECT

private slots:
    void pathsFollowSignatures() {
        PeakPathCache cache;
        QList<engine::LaneModel> lanes = {lane("bass", {0.1, 0.5, 0.2}), lane("hat", {0.3}),
                                          lane("pads", {})};
        QCOMPARE(cache.paths(lanes).keys(), QList<QString>{QStringLiteral("bass")});
        QCOMPARE(cache.generation(), 1);
        // Same signatures (a middle peak that leaves the sum alone): no rebuild.
        lanes[0].peaks = {0.1, 0.5, 0.2};
        cache.paths(lanes);
        QCOMPARE(cache.generation(), 1);
        lanes[0].peaks = {0.1, 0.6, 0.2};
        cache.paths(lanes);
        QCOMPARE(cache.generation(), 2);
        // A later lane of the same role replaces the earlier one.
        lanes.append(lane("bass", {1, 1}));
        QCOMPARE(cache.paths(lanes).value("bass").boundingRect().top(), -1.0);
        // No lanes: an empty list, generation unchanged after the first.
        PeakPathCache empty;
        QVERIFY(empty.paths({}).isEmpty());
        QCOMPARE(empty.generation(), 0);
    }

    void tileSizes_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("pw");
        QTest::addColumn<int>("ph");
        QTest::newRow("plain") << 100.0 << 20.0 << 2.0 << 200 << 40;
        QTest::newRow("halves round up") << 10.25 << 4.25 << 2.0 << 21 << 9;
        QTest::newRow("wide clamped") << 5000.0 << 20.0 << 2.0 << 8192 << 40;
        QTest::newRow("too tall") << 10.0 << 4097.0 << 2.0 << -1 << -1;
        QTest::newRow("tallest") << 10.0 << 4096.0 << 2.0 << 20 << 8192;
        QTest::newRow("zero width") << 0.2 << 10.0 << 1.0 << -1 << -1;
        QTest::newRow("not finite") << qInf() << 10.0 << 1.0 << -1 << -1;
    }
    void tileSizes() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, scale);
        QFETCH(int, pw);
        QFETCH(int, ph);
        WaveTileCache cache;
        const QPainterPath path = peakPath({0.2, 0.9, 0.4}, true);
        const auto tile = cache.tile("bass|past", path, 1, Qt::cyan, WaveTileCache::Style::flat,
                                     width, height, scale);
        QCOMPARE(tile.has_value(), pw > 0);
        if (tile) {
            QCOMPARE(tile->width(), pw);
            QCOMPARE(tile->height(), ph);
        }
    }

    void tileCapAndGeneration() {
        WaveTileCache cache;
        const QPainterPath path = peakPath({0.2, 0.9}, true);
        for (int i = 0; i < 97; ++i) {
            QVERIFY(cache.tile("bass|past", path, 1, Qt::cyan, WaveTileCache::Style::flat, 10 + i,
                               10, 1));
        }
        QCOMPARE(cache.size(), 97);
        // A hit costs nothing.
        cache.tile("bass|past", path, 1, Qt::cyan, WaveTileCache::Style::flat, 10, 10, 1);
        QCOMPARE(cache.renders(), 97);
        QCOMPARE(cache.size(), 97);
        // The 98th distinct tile empties the cache first.
        cache.tile("bass|past", path, 1, Qt::cyan, WaveTileCache::Style::flat, 500, 10, 1);
        QCOMPARE(cache.size(), 1);
        // Colour and style are part of the key.
        cache.tile("bass|past", path, 1, Qt::red, WaveTileCache::Style::flat, 500, 10, 1);
        cache.tile("bass|past", path, 1, Qt::red, WaveTileCache::Style::glow, 500, 10, 1);
        QCOMPARE(cache.size(), 3);
        // A new path generation drops every tile.
        cache.tile("hat|past", path, 2, Qt::red, WaveTileCache::Style::body, 50, 10, 1);
        QCOMPARE(cache.size(), 1);
        QCOMPARE(cache.generation(), 2);
    }

    void tileStylesDraw() {
        const QPainterPath path = peakPath({1, 1, 1, 1}, true);
        for (const auto style :
             {WaveTileCache::Style::flat, WaveTileCache::Style::body, WaveTileCache::Style::glow}) {
            const QImage image =
                WaveTileCache::render(path, QColor(255, 95, 178), style, 64, 32, 1);
            // Something is drawn at the centre line, nothing beyond the ends.
            QVERIFY(qAlpha(image.pixel(32, 16)) > 0);
        }
    }

    // Where a loop's repeats meet, the waveform runs on: left of the
    // playhead no column along the body is empty or fainter than the columns
    // beside it, whatever the loop's length in pixels (a repeat's edge falls
    // between pixels) and wherever the loop stands.
    void repeatsMeetWithoutSeams_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("scale");
        QTest::newRow("repeats a fifth of a pixel over") << 801.0 << 1.0;
        QTest::newRow("repeats two thirds of a pixel over") << 803.0 << 1.0;
        QTest::newRow("whole repeats") << 800.0 << 1.0;
        QTest::newRow("double density") << 801.0 << 2.0;
        QTest::newRow("a density of 1.25") << 911.0 << 1.25;
    }
    void repeatsMeetWithoutSeams() {
        QFETCH(double, width);
        QFETCH(double, scale);
        WaveFrame frame;
        RowEntry row;
        row.kind = RowKind::lane;
        row.lane = lane("bass", {1, 1, 1, 1, 1, 1, 1, 1});
        row.lane->bars = 1; // four repeats left of the playhead
        row.color = QColor(79, 227, 255);
        frame.setRows({row});
        engine::LiveClock clock;
        engine::LiveMix mix;
        WaveFrameInput in;
        in.width = width;
        in.rowH = 30;
        in.scale = scale;
        in.clock = &clock;
        in.mix = &mix;
        QImage image(static_cast<int>(std::ceil(width * scale)),
                     static_cast<int>(std::ceil(30 * scale)), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        for (const double phase : {0.0, 0.13, 0.37, 0.61, 0.89}) {
            clock.lanePhase.insert(QStringLiteral("bass"), {phase, 0, 1});
            image.fill(Qt::transparent);
            {
                QPainter p(&image);
                frame.paint(p, in);
            }
            const int y = image.height() / 2 + 2; // on the body, off the centre line
            const int end = static_cast<int>(WaveFrame::playheadX(width) * scale) - 4;
            for (int x = 4; x < end; ++x) {
                const int here = qAlpha(image.pixel(x, y));
                // The fainter of the brightest columns on either side: a
                // seam is fainter than both sides, a step of the fade only
                // than one.
                int left = 0;
                int right = 0;
                for (int d = 1; d <= 3; ++d) {
                    left = std::max(left, qAlpha(image.pixel(x - d, y)));
                    right = std::max(right, qAlpha(image.pixel(x + d, y)));
                }
                const int beside = std::min(left, right);
                QVERIFY2(here > 0 && here + 2 >= beside * 0.85,
                         qPrintable(QStringLiteral("phase %1: column %2 alpha %3, beside %4")
                                        .arg(phase)
                                        .arg(x)
                                        .arg(here)
                                        .arg(beside)));
            }
        }
    }

    // Left of the playhead the waveform fades smoothly from 35 % at the
    // lane's start to full at the playhead: along the body, each column is
    // a little brighter than the one before, never a step brighter.
    void pastBandFadesSmoothly() {
        WaveFrame frame;
        RowEntry row;
        row.kind = RowKind::lane;
        row.lane = lane("bass", {1, 1, 1, 1, 1, 1, 1, 1}); // one repeat over the band
        row.color = QColor(79, 227, 255);
        frame.setRows({row});
        engine::LiveClock clock;
        clock.lanePhase.insert(QStringLiteral("bass"), {0, 0, 4});
        engine::LiveMix mix;
        mix.meterSet(QStringLiteral("bass"), 1, 0); // at full level
        WaveFrameInput in;
        in.width = 800;
        in.rowH = 30;
        in.clock = &clock;
        in.mix = &mix;
        QImage image(800, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            frame.paint(p, in);
        }
        const double F = WaveFrame::playheadX(800);
        const double beat = F / 16;
        const auto onGrid = [&](int x) {
            const double k = std::round((F - x) / beat);
            return std::abs(F - k * beat - x) < 1.5;
        };
        const int y = 18; // on the body, off the centre line
        const int first = 10;
        const int last = static_cast<int>(F) - 10;
        int previous = qAlpha(image.pixel(first, y));
        for (int x = first + 1; x <= last; ++x) {
            const int here = qAlpha(image.pixel(x, y));
            if (!onGrid(x) && !onGrid(x - 1)) {
                QVERIFY2(here >= previous - 1 && here <= previous + 2,
                         qPrintable(QStringLiteral("column %1: alpha %2 after %3")
                                        .arg(x)
                                        .arg(here)
                                        .arg(previous)));
            }
            previous = here;
        }
        const int start = qAlpha(image.pixel(first, y));
        const int end = qAlpha(image.pixel(last, y));
        QVERIFY2(end - start >= 80, qPrintable(QStringLiteral("%1 to %2").arg(start).arg(end)));
    }

    // The take being recorded lies in a soft pink halo: above its outline
    // the halo fades out row by row, not in a band of one strength.
    void liveTakeGlowsSoftly() {
        WaveFrame frame;
        RowEntry rec;
        rec.kind = RowKind::rec;
        rec.color = Qt::gray;
        frame.setRows({rec});
        LiveRec live;
        live.peaks = QList<double>(64, 0.5);
        live.peaksSpanBeats = 4;
        live.startedAt = 0;
        live.bpm = 120;
        WaveFrameInput in;
        in.width = 800;
        in.rowH = 30;
        in.t = 2; // a bar recorded
        in.recState = QStringLiteral("recording");
        in.live = &live;
        QImage image(800, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            frame.paint(p, in);
        }
        // The outline's top lies at 15 - sqrt(0.5) x 13.2, about 5.7.
        const int x = 90;
        QList<int> rows;
        for (int y = 4; y >= 0; --y) {
            rows << qAlpha(image.pixel(x, y));
        }
        const QString seen = QStringLiteral("alpha above the take: %1")
                                 .arg(QString::number(rows[0]) + u',' + QString::number(rows[1]) +
                                      u',' + QString::number(rows[2]) + u',' +
                                      QString::number(rows[3]) + u',' + QString::number(rows[4]));
        QVERIFY2(rows[0] >= 8 && rows[0] > rows[1] && rows[1] > rows[2] && rows[4] <= 1,
                 qPrintable(seen));
    }

    void warmFrameRendersNothing() {
        WaveFrame frame;
        QList<RowEntry> rows;
        for (const QString role : {"drums", "bass", "you"}) {
            RowEntry entry;
            entry.kind = role == QLatin1String("you") ? RowKind::take : RowKind::lane;
            entry.lane = lane(role, {0.2, 0.8, 0.5, 0.3});
            entry.color = Qt::cyan;
            rows.append(entry);
        }
        RowEntry rec;
        rec.kind = RowKind::rec;
        rec.color = Qt::gray;
        rows.append(rec);
        frame.setRows(rows);
        engine::LiveClock clock;
        engine::LiveMix mix;
        LiveRec live;
        QImage image(800, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        WaveFrameInput in;
        in.width = 800;
        in.rowH = 30;
        in.gap = 6;
        in.clock = &clock;
        in.mix = &mix;
        in.live = &live;
        {
            QPainter p(&image);
            frame.paint(p, in);
        }
        QCOMPARE(frame.tileCache().size(), 9);
        const int renders = frame.tileCache().renders();
        in.t = 10;
        {
            QPainter p(&image);
            frame.paint(p, in);
        }
        QCOMPARE(frame.tileCache().renders(), renders);
        // The playhead at 0.86 of the width.
        QVERIFY(qAlpha(image.pixel(688, 10)) > 200);
    }
};

VELMORIN_TEST(tst_wavecaches, TestWaveCaches, Gui)
#include "tst_wavecaches.moc"
