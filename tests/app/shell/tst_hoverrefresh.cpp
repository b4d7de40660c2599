#include "TestClass.h"
#include "app/shell/RestingHoverRefresh.h"

#include <QLibraryInfo>
#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtTest>
#include <dlfcn.h>
#include <memory>

// The pointer resting over a scene that changes every frame (a song playing):
// Qt Quick delivers hover again at each frame, and this Qt's list of the
// handlers a pointer event reached (per device, emptied only by the next
// mouse event) must not grow with the frames.
class HoverRefreshTest : public QObject {
    Q_OBJECT

    // Three hover handlers under the window's centre and an item that turns
    // for ever, so that every frame changes the scene.
    static constexpr const char* kScene = R"(
import QtQuick
Window {
    width: 240; height: 240; visible: true
    Rectangle {
        anchors.fill: parent; color: "black"
        HoverHandler { objectName: "outer"; property point at: point.scenePosition }
        Rectangle {
            anchors.centerIn: parent; width: 160; height: 160; color: "grey"
            HoverHandler {}
            Rectangle {
                anchors.centerIn: parent; width: 80; height: 80; color: "white"
                HoverHandler {}
            }
        }
    }
    Rectangle {
        width: 20; height: 20; color: "red"
        RotationAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite }
    }
}
)";
    static constexpr int kPeriod = 20;
    static constexpr int kHandlers = 3;

    using TargetsOf = QList<QObject*>& (*)(const QInputDevice*);

    // Qt Quick's own list of the handlers the primary pointer's events
    // reached, where this Qt has it; null where it does not.
    static QList<QObject*>* deliveryTargets() {
        void* symbol =
            dlsym(RTLD_DEFAULT,
                  "_ZN27QQuickPointerHandlerPrivate21deviceDeliveryTargetsEPK12QInputDevice");
        if (symbol == nullptr || QLibraryInfo::version().majorVersion() != 6) {
            return nullptr;
        }
        const auto targetsOf = reinterpret_cast<TargetsOf>(symbol);
        return &targetsOf(QPointingDevice::primaryPointingDevice());
    }

    QQmlEngine m_engine;

    std::unique_ptr<QQuickWindow> makeWindow() {
        QQmlComponent component(&m_engine);
        component.setData(kScene, QUrl(QStringLiteral("qrc:/test/HoverScene.qml")));
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
        if (window == nullptr) {
            qWarning() << component.errors();
        }
        return window;
    }

    // Waits until the window has drawn `frames` more frames.
    static bool waitFrames(QQuickWindow* window, int frames) {
        int drawn = 0;
        const QMetaObject::Connection counting =
            QObject::connect(window, &QQuickWindow::afterAnimating, [&drawn] { ++drawn; });
        const bool reached = QTest::qWaitFor([&drawn, frames] { return drawn >= frames; }, 60000);
        QObject::disconnect(counting);
        return reached;
    }

private slots:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // The list holds no more than one period's frames of hover, however long
    // the pointer rests; the refresh is a move at the pointer's position.
    void restingPointerKeepsTargetsBounded() {
        const std::unique_ptr<QQuickWindow> window = makeWindow();
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const app::RestingHoverRefresh refresh(window.get(), kPeriod);
        const QPoint centre(120, 120);
        QTest::mouseMove(window.get(), centre);
        auto* outer = window->findChild<QObject*>(QStringLiteral("outer"));
        QVERIFY(outer != nullptr);
        QTRY_VERIFY(outer->property("hovered").toBool());

        QVERIFY(waitFrames(window.get(), 12 * kPeriod));
        if (QList<QObject*>* targets = deliveryTargets()) {
            // Without the refresh the list here holds every frame's three
            // handlers.
            QVERIFY2(targets->size() <= 2 * kPeriod * kHandlers,
                     qPrintable(QStringLiteral("%1 targets").arg(targets->size())));
        }
        QVERIFY2(refresh.refreshes() >= 5, qPrintable(QString::number(refresh.refreshes())));
        // Still hovered at the same place: the moves changed nothing the items see.
        QVERIFY(outer->property("hovered").toBool());
        QCOMPARE(outer->property("at").toPointF(), QPointF(centre));
    }

    // No move while a button is held (a drag) or once the pointer has left.
    void noMoveWhileHeldOrAway_data() {
        QTest::addColumn<bool>("held");
        QTest::newRow("button held") << true;
        QTest::newRow("pointer left") << false;
    }

    void noMoveWhileHeldOrAway() {
        QFETCH(bool, held);
        const std::unique_ptr<QQuickWindow> window = makeWindow();
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const app::RestingHoverRefresh refresh(window.get(), kPeriod);
        const QPoint centre(120, 120);
        QTest::mouseMove(window.get(), centre);
        if (held) {
            QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, centre);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(window.get(), &leave);
        }
        QVERIFY(waitFrames(window.get(), 4 * kPeriod));
        QCOMPARE(refresh.refreshes(), 0);
        if (held) {
            QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, centre);
        }
    }
};

VELMORIN_TEST(tst_hoverrefresh, HoverRefreshTest, Gui)

#include "tst_hoverrefresh.moc"
