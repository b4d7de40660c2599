// Distances to the river read from a grid twice as coarse as the pixels, and
// colours laid over pixels by their distance, four at a time.

#include "TestClass.h"
#include "songmap/view/CoarseDistance.h"
#include "songmap/view/PackedPixels.h"
#include "songmap/view/PolylineDistance.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <vector>

using namespace songmap;

namespace {

constexpr float kUnset = -1;

// Every pixel's squared distance from a run callback, kUnset where none came;
// `twice` counts pixels delivered more than once.
struct Field {
    QRect area;
    std::vector<float> squared;
    int twice = 0;

    explicit Field(const QRect& r)
        : area(r)
        , squared(static_cast<std::size_t>(r.width()) * static_cast<std::size_t>(r.height()),
                  kUnset) {}
    float& at(int x, int y) {
        return squared[static_cast<std::size_t>(y - area.top()) *
                           static_cast<std::size_t>(area.width()) +
                       static_cast<std::size_t>(x - area.left())];
    }
    auto collector() {
        return [this](int y, int left, int right, const float* values) {
            for (int x = left; x < right; ++x) {
                float& v = at(x, y);
                twice += v != kUnset ? 1 : 0;
                v = values[x - left];
            }
        };
    }
};

QPolygonF curve(double bend) {
    // A smooth wave whose tightest bend has a radius of about 1 / bend.
    QPolygonF line;
    for (double x = 20; x <= 380; x += 1.5) {
        line.append(QPointF(x, 100 + std::sin(x * std::sqrt(bend / 40)) * 40));
    }
    return line;
}

} // namespace

class TestMapDistance : public QObject {
    Q_OBJECT

private slots:
    // Away from the line the interpolated distances follow the exact ones to
    // a few hundredths of a pixel (at most a pixel where the nearest point
    // jumps, on the inner side of a bend), and every pixel within reach is
    // delivered exactly once.
    void coarseFollowsTheExactField_data() {
        QTest::addColumn<QPolygonF>("line");
        QTest::addColumn<QRect>("clip");
        QTest::newRow("diagonal") << QPolygonF({{30, 20}, {370, 180}}) << QRect(0, 0, 400, 200);
        QTest::newRow("gentle wave") << curve(0.01) << QRect(0, 0, 400, 200);
        QTest::newRow("tight wave") << curve(0.04) << QRect(0, 0, 400, 200);
        QTest::newRow("odd clip") << curve(0.02) << QRect(37, 51, 251, 97);
        QTest::newRow("past the edges")
            << QPolygonF({{-30, -10}, {200, 90}, {430, 210}}) << QRect(0, 0, 400, 200);
    }
    void coarseFollowsTheExactField() {
        QFETCH(QPolygonF, line);
        QFETCH(QRect, clip);
        constexpr double kReach = 46;
        Field exact(clip);
        PolylineDistance(QList<QPolygonF>{line}, kReach, clip).forEachRun(exact.collector());
        Field coarse(clip);
        CoarseDistance(QList<QPolygonF>{line}, kReach, clip).forEachRun(coarse.collector());
        QCOMPARE(coarse.twice, 0);

        int compared = 0;
        int beyondTypical = 0;
        double largest = 0;
        for (int y = clip.top(); y <= clip.bottom(); ++y) {
            for (int x = clip.left(); x <= clip.right(); ++x) {
                const float e = exact.at(x, y);
                if (e == kUnset || e >= (kReach - 1) * (kReach - 1)) {
                    continue;
                }
                const float c = coarse.at(x, y);
                if (c == kUnset) {
                    QFAIL(qPrintable(
                        QStringLiteral("pixel %1,%2 within reach left out").arg(x).arg(y)));
                }
                const double d = std::sqrt(e);
                if (d < 4) {
                    continue; // the core's pixels: drawn from the exact field
                }
                const double error = std::abs(std::sqrt(static_cast<double>(c)) - d);
                largest = std::max(largest, error);
                // Where the field is smooth, the squared distances differ by
                // less than a pixel²: the distances by less than 1 / 2d.
                beyondTypical += error > 0.5 / d + 0.02 ? 1 : 0;
                ++compared;
            }
        }
        QVERIFY(compared > 1000);
        QVERIFY2(largest <= 1.0, qPrintable(QString::number(largest)));
        // Pixels where the nearest point jumps across a bend's inner side
        // are few.
        QVERIFY2(beyondTypical <= compared / 50,
                 qPrintable(QStringLiteral("%1 of %2").arg(beyondTypical).arg(compared)));
    }

    // Four at a time lays exactly what one by one lays: pixels out of reach
    // untouched, runs of any length, any colour under.
    void overByDistanceMatchesOneByOne_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("four") << 4;
        QTest::newRow("seven") << 7;
        QTest::newRow("many") << 1003;
    }
    void overByDistanceMatchesOneByOne() {
        QFETCH(int, count);
        QRandomGenerator random(17 + static_cast<quint32>(count));
        const auto colour = [&random] {
            const auto a = static_cast<float>(random.bounded(256)) / 255.0f;
            return packed({static_cast<float>(random.bounded(256)) * a,
                           static_cast<float>(random.bounded(256)) * a,
                           static_cast<float>(random.bounded(256)) * a, a});
        };
        constexpr float kLimit = 100;
        constexpr float kPer = 64 / kLimit;
        std::vector<quint32> table(65);
        for (quint32& entry : table) {
            entry = colour();
        }
        std::vector<float> squared(static_cast<std::size_t>(count));
        std::vector<quint32> pixels(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            // About a third out of reach, some far beyond it.
            squared[static_cast<std::size_t>(i)] =
                i % 5 == 0 ? 1e30f : static_cast<float>(random.generateDouble() * 1.4 * kLimit);
            pixels[static_cast<std::size_t>(i)] = colour();
        }
        if (count > 3) {
            squared[3] = kLimit; // just out
            squared[2] = 0;
        }
        std::vector<quint32> expected = pixels;
        for (int i = 0; i < count; ++i) {
            const float d2 = squared[static_cast<std::size_t>(i)];
            if (d2 < kLimit) {
                const quint32 src = table[static_cast<std::size_t>(d2 * kPer)];
                quint32& p = expected[static_cast<std::size_t>(i)];
                p = src + byteMul(p, 255u - (src >> 24));
            }
        }
        overByDistance(pixels.data(), squared.data(), count, table.data(), kPer, kLimit);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(pixels[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]);
        }
    }
};

VELMORIN_TEST(tst_mapdistance, TestMapDistance, Core)
#include "tst_mapdistance.moc"
