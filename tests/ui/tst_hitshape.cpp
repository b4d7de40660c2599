// A control's hit shape: the circle, capsule or rounded rectangle inside its
// rectangle, and the same shape answering presses, hover, tooltips and the
// cursor once it is a control's containment mask.
#include "TestClass.h"
#include "ViewHarness.h"
#include "ui/HitShape.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Tests hit shapes in two stages: as plain geometry through ui::hitShapeContains, one table row at
// a time, and then as the containment mask of two live controls. The second stage loads a QML
// window, brings the pointer just outside and then just inside each shape's edge, and compares the
// cursor, the hover state and the click counts. The import macro links the static QML plugin into
// the test program, without which the window's import of Velmorin.UI would not resolve.
Q_IMPORT_QML_PLUGIN(VelmorinUIPlugin)

using ui::HitForm;

class HitShapeTest : public QObject {
    Q_OBJECT

private slots:
    // Points are in the control's own coordinates, with the origin at its top left corner. The
    // form travels as an int and shapes() casts it back.
    void shapes_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inside");
        const auto circle = int(HitForm::Circle);
        const auto capsule = int(HitForm::Capsule);
        const auto rounded = int(HitForm::Rounded);
        const auto rect = int(HitForm::Rectangle);
        // A 54-point round button: its centre, its rim, a corner 31 from the centre.
        QTest::newRow("circle centre")
            << circle << QSizeF(54, 54) << 0.0 << QPointF(27, 27) << true;
        // The point is 26.5 from the centre (27, 27), half a point inside the radius of 27.
        QTest::newRow("circle rim") << circle << QSizeF(54, 54) << 0.0 << QPointF(27, 0.5) << true;
        QTest::newRow("circle corner") << circle << QSizeF(54, 54) << 0.0 << QPointF(5, 5) << false;
        // The circle inscribed in a frame taller than wide (a 19 × 24 M button).
        QTest::newRow("inscribed above")
            << circle << QSizeF(19, 24) << 0.0 << QPointF(9.5, 1) << false;
        // The radius is half the shorter side, 9.5, about the middle (9.5, 12). The row before
        // asks for a point 11 above that middle: in the frame, yet outside the circle.
        QTest::newRow("inscribed middle")
            << circle << QSizeF(19, 24) << 0.0 << QPointF(9.5, 12) << true;
        // A 100 × 24 capsule: its straight middle, its round ends.
        QTest::newRow("capsule top edge")
            << capsule << QSizeF(100, 24) << 0.0 << QPointF(50, 0.5) << true;
        // The left end is a half circle of radius 12 about (12, 12), and (2, 2) lies 14.1 from
        // there.
        QTest::newRow("capsule corner")
            << capsule << QSizeF(100, 24) << 0.0 << QPointF(2, 2) << false;
        // At mid-height the round end reaches the frame's edge, so a point 11 from (12, 12) is
        // inside.
        QTest::newRow("capsule end") << capsule << QSizeF(100, 24) << 0.0 << QPointF(1, 12) << true;
        QTest::newRow("capsule outside")
            << capsule << QSizeF(100, 24) << 0.0 << QPointF(101, 12) << false;
        // The corner's arc has its centre at (14, 14); (2, 2) is 17 away, beyond the radius of 14.
        QTest::newRow("rounded corner")
            << rounded << QSizeF(80, 60) << 14.0 << QPointF(2, 2) << false;
        // At x = 14 the arc has just met the straight top edge, so half a point below that edge is
        // inside.
        QTest::newRow("rounded edge")
            << rounded << QSizeF(80, 60) << 14.0 << QPointF(14, 0.5) << true;
        // A radius beyond half the short side is a capsule.
        QTest::newRow("rounded huge")
            << rounded << QSizeF(80, 20) << 99.0 << QPointF(1, 10) << true;
        // The origin itself counts as inside a rectangle, which has no corner to cut off.
        QTest::newRow("rect corner") << rect << QSizeF(80, 60) << 0.0 << QPointF(0, 0) << true;
        // An empty control holds no point, not even its own origin, although that point is at
        // distance 0 from the centre of a circle of radius 0.
        QTest::newRow("empty") << circle << QSizeF(0, 0) << 0.0 << QPointF(0, 0) << false;
    }
    void shapes() {
        QFETCH(int, form);
        QFETCH(QSizeF, size);
        QFETCH(double, radius);
        QFETCH(QPointF, point);
        QFETCH(bool, inside);
        QCOMPARE(ui::hitShapeContains(static_cast<HitForm>(form), size, radius, point), inside);
    }

    // A round button made of handlers and a capsule made of a mouse area: a
    // press, the hover and the cursor all stop at the shape's edge.
    void controlsAnswerInsideTheirShapeOnly() {
        // Declared before the window, so that it is destroyed after it: the window's items need
        // their engine while they live.
        QQmlEngine engine;
        QString error;
        const auto window = kit::loadWindow(engine, R"(
            import QtQuick
            import Velmorin.UI
            Window {
                width: 300; height: 120
                property int roundTaps: 0
                property int capsuleClicks: 0
                Item {
                    objectName: "round"
                    x: 10; y: 10; width: 54; height: 54
                    containmentMask: HitShape { shape: HitShape.Circle }
                    HoverHandler { objectName: "roundHover"; cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: roundTaps++ }
                }
                MouseArea {
                    objectName: "capsule"
                    x: 100; y: 10; width: 120; height: 24
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    containmentMask: HitShape { shape: HitShape.Capsule }
                    onClicked: capsuleClicks++
                }
            }
        )",
                                            {}, &error);
        // Stops here with the loader's message if the QML did not load; the lines below use the
        // window unchecked.
        QVERIFY2(window, qPrintable(error));
        window->show();
        // Pointer events are sent only once the window is on screen and can take them.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QQuickItem* round = kit::findItem(window.get(), QStringLiteral("round"));
        QQuickItem* capsule = kit::findItem(window.get(), QStringLiteral("capsule"));
        QVERIFY(round && capsule);
        // A handler is a QObject but not an item, so it is looked up among the button's children
        // and not with kit::findItem.
        QObject* roundHover = round->findChild<QObject*>(QStringLiteral("roundHover"));
        QVERIFY(roundHover);

        // The round button's corner: 31 from its centre, outside its radius of 27.
        const QPointF corner = round->mapToScene(QPointF(27 - 22, 27 - 22));
        // The cursor is asked for first, and the hover state read next belongs to the same point.
        QCOMPARE(kit::cursorAt(window.get(), corner), Qt::ArrowCursor);
        QVERIFY(!roundHover->property("hovered").toBool());
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, corner.toPoint());
        // A click that must not count gives nothing to wait for, so the counter is compared at
        // once; the tap that must count is waited for below.
        QCOMPARE(window->property("roundTaps").toInt(), 0);
        // 24 above the centre, inside the radius of 27.
        const QPointF rim = round->mapToScene(QPointF(27, 3));
        QCOMPARE(kit::cursorAt(window.get(), rim), Qt::PointingHandCursor);
        QTRY_VERIFY(roundHover->property("hovered").toBool());
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, rim.toPoint());
        QTRY_COMPARE(window->property("roundTaps").toInt(), 1);

        // The same corner as in the table: 14.1 from (12, 12), where the end's radius is 12.
        const QPointF capsuleCorner = capsule->mapToScene(QPointF(2, 2));
        QCOMPARE(kit::cursorAt(window.get(), capsuleCorner), Qt::ArrowCursor);
        QVERIFY(!capsule->property("containsMouse").toBool());
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, capsuleCorner.toPoint());
        QCOMPARE(window->property("capsuleClicks").toInt(), 0);
        // On the straight part, which runs from x = 12 to x = 108, so one point below the top edge
        // is already inside.
        const QPointF capsuleEdge = capsule->mapToScene(QPointF(60, 1));
        QCOMPARE(kit::cursorAt(window.get(), capsuleEdge), Qt::PointingHandCursor);
        QVERIFY(capsule->property("containsMouse").toBool());
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, capsuleEdge.toPoint());
        QTRY_COMPARE(window->property("capsuleClicks").toInt(), 1);
    }
};

VELMORIN_TEST(tst_hitshape, HitShapeTest, Gui)
#include "tst_hitshape.moc"
