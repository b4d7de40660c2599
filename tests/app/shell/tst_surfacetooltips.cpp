// The main surface's help texts as a player meets them: the pointer rests on
// a control and its tooltip, and only that one, shows. The knobs, the pads and
// CLEAR are drawn controls that take the hover themselves; a transport key and
// the footer's key are the other kinds, side by side with them.
#include "MainWindowRig.h"
#include "TestClass.h"
#include "ViewHarness.h"

#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

class SurfaceToolTipsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<kit::MainWindowRig> app_;

    // A point of an item's face (its rectangle less the margin a drawn
    // control keeps for its glow), in window coordinates.
    static QPoint facePoint(const QQuickItem* item, double fx, double fy) {
        const double bleed = item->property("bleed").toDouble();
        const QRectF face =
            QRectF(0, 0, item->width(), item->height()).adjusted(bleed, bleed, -bleed, -bleed);
        return item
            ->mapToScene(QPointF(face.left() + fx * face.width(), face.top() + fy * face.height()))
            .toPoint();
    }

private slots:
    void initTestCase() {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        qputenv("VELMORIN_NO_LOOP", "1");
        app_ = kit::MainWindowRig::offline();
        QVERIFY(app_->window() != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(app_->window()));
        QVERIFY(app_->showSurface());
        app_->window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(app_->window()));
    }

    void cleanupTestCase() { app_.reset(); }

    void restingShowsTheControlsHelp_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QPointF>("at");   // on the control's face, 0 to 1 across and down
        QTest::addColumn<QString>("help"); // how the one tooltip begins

        QTest::newRow("Energy knob, its dial")
            << "knobEnergy" << QPointF(0.5, 0.4) << "Energy: drag up/down";
        QTest::newRow("Wander knob, its title")
            << "knobWander" << QPointF(0.5, 0.9) << "Wander: drag up/down";
        QTest::newRow("first pad")
            << "pad0" << QPointF(0.5, 0.5) << "KICK: one-shot, quantised to the nearest 16th (Z)";
        QTest::newRow("last pad") << "pad3" << QPointF(0.2, 0.8)
                                  << "FILL: one-shot, quantised to the nearest 16th (V)";
        QTest::newRow("CLEAR, its button")
            << "clearButton" << QPointF(0.5, 0.6) << "Clear the song and start again";
        QTest::newRow("CLEAR, its label")
            << "clearButton" << QPointF(0.5, 0.1) << "Clear the song and start again";
        QTest::newRow("play key (control)") << "playKeyFace" << QPointF(0.5, 0.5) << "";
        QTest::newRow("song's key (control)")
            << "footerKey" << QPointF(0.5, 0.5) << "The song's key";
    }
    void restingShowsTheControlsHelp() {
        QFETCH(QString, control);
        QFETCH(QPointF, at);
        QFETCH(QString, help);
        QQuickWindow* window = app_->window();
        QQuickItem* item = app_->item(control);
        QVERIFY(item != nullptr && item->isVisible());

        // From a place without help to the control, where the pointer rests.
        QTest::mouseMove(window, kit::centreOf(app_->item("mapDivider")) + QPoint(0, -8));
        QTRY_VERIFY(kit::shownToolTips(window).isEmpty());
        const QPoint point = facePoint(item, at.x(), at.y());
        QTest::mouseMove(window, point + QPoint(1, 0));
        QTest::mouseMove(window, point);
        QTRY_COMPARE(kit::shownToolTips(window).size(), 1);
        const QString shown = kit::shownToolTips(window).value(0);
        QVERIFY2(shown.startsWith(help), qPrintable(shown));
    }

    // A knob's and a pad's item reaches over its neighbour to give its glow
    // room; the pointer passes through that margin. In the small window the
    // next knob's margin lies over a dial's right edge, and the next pad's
    // over a pad's: resting there shows the control drawn there, its
    // tooltip and its pointing hand.
    void aNeighboursMarginLeavesThePointer_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("neighbour");
        QTest::addColumn<QString>("help");
        QTest::newRow("Energy") << "knobEnergy"
                                << "knobWander"
                                << "Energy: drag up/down";
        QTest::newRow("Wander") << "knobWander"
                                << "knobLength"
                                << "Wander: drag up/down";
        QTest::newRow("Length") << "knobLength"
                                << "knobTone"
                                << "Length: drag up/down";
        QTest::newRow("KICK") << "pad0"
                              << "pad1"
                              << "KICK: one-shot";
        QTest::newRow("SNARE") << "pad1"
                               << "pad2"
                               << "SNARE: one-shot";
        QTest::newRow("HAT") << "pad2"
                             << "pad3"
                             << "HAT: one-shot";
    }
    void aNeighboursMarginLeavesThePointer() {
        QFETCH(QString, control);
        QFETCH(QString, neighbour);
        QFETCH(QString, help);
        QQuickWindow* window = app_->window();
        const QSize was = window->size();
        const int menuBar = window->property("menuBarHeight").toInt();
        window->resize(1180, 740 + menuBar);
        QTRY_COMPARE(window->contentItem()->width(), 1180.0);
        QVERIFY(kit::drawFrames(window, 2));
        QQuickItem* item = app_->item(control);
        QQuickItem* next = app_->item(neighbour);
        QVERIFY(item != nullptr && next != nullptr);
        // The surface may lay itself out for the new width a frame later.
        QTRY_VERIFY(item->mapRectToScene(item->boundingRect()).right() <= window->width() &&
                    next->mapRectToScene(next->boundingRect()).right() <= window->width());

        // 3 points in from the dial's or the pad's right edge, level with
        // its middle.
        QPointF local;
        if (item->property("dialCentre").isValid()) {
            local = item->property("dialCentre").toPointF() + QPointF(44 - 3, 0);
        } else {
            local =
                QPointF(item->width() - item->property("bleed").toDouble() - 3, item->height() / 2);
        }
        const QPoint point = item->mapToScene(local).toPoint();
        // The neighbour's item does reach over it.
        QVERIFY(QRectF(0, 0, next->width(), next->height()).contains(next->mapFromScene(point)));

        QTest::mouseMove(window, kit::centreOf(app_->item("mapDivider")) + QPoint(0, -8));
        QTRY_VERIFY(kit::shownToolTips(window).isEmpty());
        QTest::mouseMove(window, point + QPoint(1, 0));
        QCOMPARE(kit::cursorAt(window, point), Qt::PointingHandCursor);
        QTRY_COMPARE(kit::shownToolTips(window).size(), 1);
        const QString shown = kit::shownToolTips(window).value(0);
        QVERIFY2(shown.startsWith(help), qPrintable(shown));
        window->resize(was);
    }
};

VELMORIN_TEST(tst_surfacetooltips, SurfaceToolTipsTest, Gui)
#include "tst_surfacetooltips.moc"
