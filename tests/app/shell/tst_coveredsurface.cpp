// SUMMON and the Library over the main window, against the simulated engine:
// while a panel is open, the main surface under it gets no pointer input. A
// control hovered when the panel opens is hovered no longer, and the wheel
// steps the panel's lists leave at their ends stop at the panel instead of
// reaching the control under it.
#include "LinkRig.h"
#include "MainWindowRig.h"
#include "TestClass.h"
#include "ViewHarness.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

namespace {

// The list of the window that scrolls under a point: the last visible
// flickable there (the one drawn on top) whose content is taller than it.
QQuickItem* scrollingListAt(QQuickItem* item, QPointF scenePoint) {
    if (!item->isVisible() || item->opacity() <= 0) {
        return nullptr;
    }
    QQuickItem* found = nullptr;
    if (item->inherits("QQuickFlickable") && item->contains(item->mapFromScene(scenePoint)) &&
        item->property("contentHeight").toDouble() > item->height()) {
        found = item;
    }
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* inner = scrollingListAt(child, scenePoint)) {
            found = inner;
        }
    }
    return found;
}

} // namespace

class CoveredSurfaceTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    rig::Engines engines_;
    std::unique_ptr<kit::MainWindowRig> app_;

    quint64 wheelTime_ = 0;

    // One notch of a mouse wheel, a tenth of a second after the last.
    void wheelDown(QPointF at) {
        QWheelEvent wheel(at, app_->window()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        wheelTime_ += 100;
        wheel.setTimestamp(wheelTime_);
        QGuiApplication::sendEvent(app_->window(), &wheel);
    }

private slots:
    void initTestCase() {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        qputenv("VELMORIN_NO_LOOP", "1");
        QVERIFY(scratch_.isValid());
        QVERIFY(QFileInfo::exists(rig::simRunSh()));
    }

    void init() { rig::clearSupportFolder(); }

    void cleanup() {
        app_.reset();
        engines_.stopAll();
    }

    void surfaceUnderThePanelTakesNoPointer_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("panel");
        QTest::newRow("SUMMON") << int(Qt::Key_K) << QStringLiteral("summonPanel");
        QTest::newRow("Library") << int(Qt::Key_L) << QStringLiteral("libraryPanel");
    }
    void surfaceUnderThePanelTakesNoPointer() {
        QFETCH(int, key);
        QFETCH(QString, panel);
        const int port = rig::freePort();
        QVERIFY(port > 0);
        // A library long enough to scroll, on a song under way.
        engines_.start(port, {QStringLiteral("--interval-ms"), QStringLiteral("50"),
                              QStringLiteral("--library-files"), QStringLiteral("300"),
                              QStringLiteral("--out-dir"), scratch_.path()});
        QTRY_VERIFY_WITH_TIMEOUT(rig::listening(port), 10000);
        app_ = std::make_unique<kit::MainWindowRig>(port);
        QQuickWindow* window = app_->window();
        QVERIFY(window != nullptr);
        // The smallest window, where the panels' lists scroll.
        window->resize(1180, 740 + window->property("menuBarHeight").toInt());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(window->width(), 1180);
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_VERIFY_WITH_TIMEOUT(app_->client()->connected() && app_->client()->ready(), 20000);
        app_->link()->press(0);

        QQuickItem* knob = nullptr;
        QTRY_VERIFY((knob = app_->item("knobWander")) != nullptr && knob->isVisible());
        // The knob's hover on its dial, and on its face, which shows the
        // tooltip.
        const auto hovered = [knob] {
            return knob->property("hovered").toBool() || knob->property("faceHovered").toBool();
        };
        // Hovered before the panel opens (the pointer follows the knob while
        // the window settles); the hover ends as it opens.
        const auto pointAtKnob = [window, knob] {
            // A move to where the pointer already is counts for nothing.
            QTest::mouseMove(window, kit::centreOf(knob) + QPoint(1, 1));
            QTest::mouseMove(window, kit::centreOf(knob));
            return knob->property("hovered").toBool();
        };
        QTRY_VERIFY(pointAtKnob());
        const QPoint over = kit::centreOf(knob);
        QTest::keyClick(window, static_cast<Qt::Key>(key), Qt::ControlModifier);
        QTRY_VERIFY(app_->shown(panel));
        QTRY_VERIFY(!hovered());

        // The wheel scrolls the panel's list to its end; the steps after it
        // go no further.
        QQuickItem* list = nullptr;
        QTRY_VERIFY((list = scrollingListAt(window->contentItem(), over)) != nullptr);
        QVERIFY(!list->property("atYEnd").toBool());
        const auto stepDown = [this, over, &hovered] {
            wheelDown(over);
            return !hovered();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!stepDown() || list->property("atYEnd").toBool(), 30000);
        QVERIFY(!hovered());
        for (int step = 0; step < 10; ++step) {
            QVERIFY2(stepDown(), qPrintable(QStringLiteral("wheel step %1 at the end").arg(step)));
        }
        QTest::mouseMove(window, over + QPoint(0, 40));
        QVERIFY(!hovered());
        QVERIFY(app_->shown(panel));
    }
};

VELMORIN_TEST(tst_coveredsurface, CoveredSurfaceTest, Gui)
#include "tst_coveredsurface.moc"
