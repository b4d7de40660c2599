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
};

VELMORIN_TEST(tst_surfacetooltips, SurfaceToolTipsTest, Gui)
#include "tst_surfacetooltips.moc"
