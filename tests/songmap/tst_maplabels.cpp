#include "MapFixtures.h"
#include "TestClass.h"
#include "songmap/model/MapLabels.h"
#include "songmap/model/MapTextMetrics.h"

#include <QDir>
#include <QTest>
#include <cmath>

using namespace mapfixtures;
using songmap::MapLabelPlacer;

class MapLabelsTest : public QObject {
    Q_OBJECT
private slots:
    void shortens_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "drop"
                               << "DROP";
        QTest::newRow("fourteen") << "abcdefghijklmn"
                                  << "ABCDEFGHIJKLMN";
        QTest::newRow("fifteen") << "abcdefghijklmno" << QStringLiteral("ABCDEFGHIJKLM\u2026");
        QTest::newRow("sharp s grows past fourteen")
            << QStringLiteral("straßenbahnhof") << QStringLiteral("STRASSENBAHNH\u2026");
        // Combining marks belong to their letter: 14 characters in 28 units.
        QTest::newRow("combining marks")
            << QString("e\u0301").repeated(14) << QString("E\u0301").repeated(14);
        QTest::newRow("combining marks, fifteen")
            << QString("e\u0301").repeated(15) << QString("E\u0301").repeated(13) + QChar(0x2026);
        // A family emoji is one character of 11 UTF-16 units.
        QTest::newRow("emoji clusters")
            << QString::fromUtf8("👩‍👩‍👧‍👦").repeated(15)
            << QString::fromUtf8("👩‍👩‍👧‍👦").repeated(13) + QChar(0x2026);
        QTest::newRow("cjk") << QString::fromUtf8("日本語のラベルがとても長いですね")
                             << QString::fromUtf8("日本語のラベルがとても長い…");
        QTest::newRow("empty") << ""
                               << "";
    }
    void shortens() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(songmap::shortenMapLabel(text), shown);
        QVERIFY(songmap::graphemeCount(songmap::shortenMapLabel(text)) <= 14);
    }

    void countsCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("count");
        QTest::newRow("ascii") << "LOOP 4" << qsizetype(6);
        QTest::newRow("crlf is one") << "a\r\nb" << qsizetype(3);
        QTest::newRow("flag pair") << QString::fromUtf8("🇩🇪🇫🇷") << qsizetype(2);
        QTest::newRow("hangul jamo") << QString::fromUtf8("\u1100\u1161\u11A8") << qsizetype(1);
    }
    void countsCharacters() {
        QFETCH(QString, text);
        QFETCH(qsizetype, count);
        QCOMPARE(songmap::graphemeCount(text), count);
    }

    void measuresWithTheShippedFace() {
        const songmap::MapTextMetrics& m = metrics();
        QVERIFY(m.fromFiles());
        QCOMPARE(m.scale(), 0.98);
        // Loading the files again gives the very same widths.
        const songmap::MapTextMetrics again = songmap::MapTextMetrics::load(
            QStringLiteral("VMin"), 0.98, QStringLiteral(VELMORIN_SOURCE_DIR "/resources/Fonts"));
        const QString text = QStringLiteral("8  DROP");
        QCOMPARE(again.width(text, 9, true, 0.4), m.width(text, 9, true, 0.4));
        const double medium = m.width(text, 9, false, 0.4);
        const double semibold = m.width(text, 9, true, 0.4);
        QVERIFY2(medium > 25 && medium < 50, qPrintable(QString::number(medium)));
        // The semibold face has its own advances (in this family barely
        // different from the medium ones).
        QVERIFY(semibold != medium);
        // Tracking is added once per character; size scales the set width
        // (nearly in proportion: each size is set as it is drawn).
        QCOMPARE(m.width(text, 9, false, 1.4) - medium, 7.0);
        QVERIFY(std::abs(m.width(text, 18, false, 0) / m.width(text, 9, false, 0) - 2) < 0.02);
        // A box is the set width rounded up, plus 2, plus the style's extra.
        QCOMPARE(songmap::mapLabelWidth(m, QStringLiteral("ALT"), songmap::ghostLabelStyle()),
                 std::ceil(m.width(QStringLiteral("ALT"), 9, false, 0.5)) + 12);
        QCOMPARE(m.width(QString(), 9, false, 3), 0.0);
    }

    void missingFacesFallBack() {
        const songmap::MapTextMetrics m =
            songmap::MapTextMetrics::load(QStringLiteral("NoSuchFace"), 0.98, QDir::tempPath());
        QVERIFY(!m.fromFiles());
        QCOMPARE(m.scale(), 1.0);
        QVERIFY(m.width(QStringLiteral("DROP"), 9, false, 0) > 0);
        const songmap::MapTextMetrics system =
            songmap::MapTextMetrics::load(std::nullopt, 1.0, QString());
        QVERIFY(!system.fromFiles());
    }

    void fitsTheLabelArea_data() {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<bool>("fits");
        // A 400 x 200 map: labels between y 28 and 183, x 2 and 398.
        QTest::newRow("inside") << QRectF(100, 100, 40, 12) << true;
        QTest::newRow("top edge") << QRectF(100, 28, 40, 12) << true;
        QTest::newRow("above the top") << QRectF(100, 27.5, 40, 12) << false;
        QTest::newRow("bottom edge") << QRectF(100, 171, 40, 12) << true;
        QTest::newRow("below the bottom") << QRectF(100, 171.5, 40, 12) << false;
        QTest::newRow("left edge") << QRectF(2, 100, 40, 12) << true;
        QTest::newRow("left of it") << QRectF(1.5, 100, 40, 12) << false;
        QTest::newRow("right edge") << QRectF(358, 100, 40, 12) << true;
        QTest::newRow("right of it") << QRectF(358.5, 100, 40, 12) << false;
        // The occupied box (200, 100, 20, 12) keeps 2 pt clear left and right
        // and 1 pt above and below.
        QTest::newRow("2 pt left of a box") << QRectF(158, 100, 40, 12) << true;
        QTest::newRow("closer on the left") << QRectF(158.5, 100, 40, 12) << false;
        QTest::newRow("1 pt above a box") << QRectF(200, 87, 20, 12) << true;
        QTest::newRow("closer above") << QRectF(200, 87.5, 20, 12) << false;
        QTest::newRow("1 pt below a box") << QRectF(200, 113, 20, 12) << true;
        QTest::newRow("2 pt right of a box") << QRectF(222, 100, 20, 12) << true;
    }
    void fitsTheLabelArea() {
        QFETCH(QRectF, box);
        QFETCH(bool, fits);
        MapLabelPlacer placer(400, 200, metrics());
        placer.occupy(QRectF(200, 100, 20, 12));
        QCOMPARE(placer.fits(box), fits);
    }

    void visibleLabelsClaimTheirBoxes() {
        MapLabelPlacer placer(4000, 200, metrics());
        songmap::MapLabel hidden;
        hidden.visible = false;
        hidden.rect = QRectF(3000, 100, 40, 12);
        placer.add(hidden);
        QVERIFY(placer.fits(QRectF(3000, 100, 40, 12)));
        songmap::MapLabel shown;
        shown.rect = QRectF(3000, 100, 40, 12);
        QCOMPARE(placer.add(shown), 1);
        QVERIFY(!placer.fits(QRectF(3030, 105, 40, 12)));
        // Far away along a wide map the box is not in the way.
        QVERIFY(placer.fits(QRectF(100, 100, 40, 12)));
        // Boxes beyond the map's sides are still seen by their neighbours.
        placer.occupy(QRectF(-500, 60, 520, 12));
        QVERIFY(!placer.fits(QRectF(10, 60, 20, 12)));
        placer.occupy(QRectF(3990, 140, 400, 12));
        QVERIFY(!placer.fits(QRectF(3960, 140, 30, 12)));
    }

    void intersectionNeedsArea_data() {
        QTest::addColumn<QRectF>("a");
        QTest::addColumn<QRectF>("b");
        QTest::addColumn<bool>("intersect");
        QTest::newRow("overlap") << QRectF(0, 0, 10, 10) << QRectF(5, 5, 10, 10) << true;
        QTest::newRow("touching sides") << QRectF(0, 0, 10, 10) << QRectF(10, 0, 10, 10) << false;
        QTest::newRow("rows 12 apart") << QRectF(0, 0, 10, 12) << QRectF(0, 12, 10, 12) << false;
        QTest::newRow("apart") << QRectF(0, 0, 10, 10) << QRectF(20, 20, 5, 5) << false;
        QTest::newRow("inside") << QRectF(0, 0, 10, 10) << QRectF(2, 2, 2, 2) << true;
    }
    void intersectionNeedsArea() {
        QFETCH(QRectF, a);
        QFETCH(QRectF, b);
        QFETCH(bool, intersect);
        QCOMPARE(songmap::mapRectsIntersect(a, b), intersect);
        QCOMPARE(songmap::mapRectsIntersect(b, a), intersect);
    }

    void overlapsCountVisiblePairs() {
        QList<songmap::MapLabel> labels(4);
        labels[0].rect = QRectF(0, 0, 10, 12);
        labels[1].rect = QRectF(5, 0, 10, 12);
        labels[2].rect = QRectF(8, 0, 10, 12);
        labels[3].rect = QRectF(0, 0, 30, 12);
        labels[3].visible = false;
        QCOMPARE(songmap::countLabelOverlaps(labels), 3);
    }

    // The frontier flag's label keeps clear of the map's visible labels:
    // right of the flag, else left of the pole, else a row lower; and it
    // stays whole in the view: where the view ends before it does, it goes
    // left of the pole too (where no place in view is free, the first that
    // the view holds).
    void frontierLabelKeepsClear_data() {
        QTest::addColumn<QList<QRectF>>("taken"); // visible labels' boxes
        QTest::addColumn<double>("viewRight");
        QTest::addColumn<QPointF>("at");
        const QRectF right(116, 28.5, 30, 12);
        const QRectF left(64, 28.5, 30, 12);
        const QRectF lowerRight(116, 42.5, 30, 12);
        const QRectF lowerLeft(64, 42.5, 30, 12);
        const double open = qInf();
        QTest::newRow("free") << QList<QRectF>{} << open << QPointF(116, 34.5);
        QTest::newRow("a label right of the flag")
            << QList<QRectF>{right} << open << QPointF(64, 34.5);
        QTest::newRow("both sides") << QList<QRectF>{right, left} << open << QPointF(116, 48.5);
        QTest::newRow("all but lower left")
            << QList<QRectF>{right, left, lowerRight} << open << QPointF(64, 48.5);
        QTest::newRow("a label just clear of it")
            << QList<QRectF>{QRectF(116, 43, 30, 12)} << open << QPointF(116, 34.5);
        QTest::newRow("room to the view's end") << QList<QRectF>{} << 146.0 << QPointF(116, 34.5);
        QTest::newRow("the view ends") << QList<QRectF>{} << 145.0 << QPointF(64, 34.5);
        QTest::newRow("the view ends, a label left")
            << QList<QRectF>{left} << 140.0 << QPointF(64, 48.5);
        QTest::newRow("no free place in view")
            << QList<QRectF>{left, lowerLeft} << 140.0 << QPointF(64, 34.5);
    }
    void frontierLabelKeepsClear() {
        QFETCH(QList<QRectF>, taken);
        QFETCH(double, viewRight);
        QFETCH(QPointF, at);
        QList<songmap::MapLabel> labels;
        for (const QRectF& box : taken) {
            songmap::MapLabel label;
            label.rect = box;
            labels << label;
        }
        // A hidden label takes no room.
        songmap::MapLabel hidden;
        hidden.rect = QRectF(0, 0, 400, 100);
        hidden.visible = false;
        labels << hidden;
        QCOMPARE(songmap::frontierLabelAt(100, 30, labels, false, 0, viewRight), at);
    }

    // The flag's triangle points left of its pole when a step label lies
    // where it would point right, and its words then keep clear of it.
    void frontierFlagKeepsOffLabels() {
        songmap::MapLabel step;
        step.rect = QRectF(104, 29, 60, 12);
        QList<songmap::MapLabel> labels{step};
        QVERIFY(songmap::frontierFlagLeft(100, labels));
        // Its words: not right of the pole, where the step label is; left of
        // the flag, 16 pt from the pole.
        QCOMPARE(songmap::frontierLabelAt(100, 30, labels, true), QPointF(54, 34.5));
        // With labels on both sides it stays as drawn by default.
        songmap::MapLabel other;
        other.rect = QRectF(60, 29, 38, 12);
        labels << other;
        QVERIFY(!songmap::frontierFlagLeft(100, labels));
        // A free side, or a hidden label: pointing right.
        labels[0].visible = false;
        QVERIFY(!songmap::frontierFlagLeft(100, labels));
        QVERIFY(!songmap::frontierFlagLeft(100, {}));
    }
};

VELMORIN_TEST(tst_maplabels, MapLabelsTest, Gui)
#include "tst_maplabels.moc"
