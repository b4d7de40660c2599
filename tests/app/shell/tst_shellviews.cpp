// The root view, the warming view and the surface skeleton in a real window.
// With VELMORIN_SHOT_DIR set, each state is also saved there as a PNG.
#include "ClientSetters.h"
#include "Screenshots.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "app/QmlModules.h"
#include "app/shell/AppShell.h"
#include "app/shell/WindowMotionWatcher.h"
#include "engine/model/EngineClient.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

using engine::EnginePhase;

class ShellViewsTest : public QObject {
    Q_OBJECT

    QQmlEngine* engine_ = nullptr;
    app::AppShell* shell_ = nullptr;
    // A real client without an engine or features: the test sets the phase
    // and the connection as the link would.
    engine::EngineClient* client_ = nullptr;
    int relaunches_ = 0;
    std::unique_ptr<QQuickWindow> window_;

    static QQuickItem* findIn(QQuickItem* item, const QString& name) {
        return kit::findItem(item, name);
    }

    QQuickItem* find(const char* name) const {
        QQuickItem* item = findIn(window_->contentItem(), QString::fromLatin1(name));
        if (item == nullptr) {
            qFatal("no item named %s", name);
        }
        return item;
    }

    void show(int w, int h) {
        window_->resize(w, h);
        QTRY_COMPARE(window_->width(), w);
        QTRY_COMPARE(window_->height(), h);
    }

    void setClient(const EnginePhase& phase, bool connected, bool ready) {
        kit::ClientSetters set(*client_);
        set.setPhase(phase);
        set.setConnected(connected);
        set.setReady(ready);
    }

    // Fades and the first video frames take their time.
    void shoot(const QString& name) { QVERIFY(kit::screenshot(window_.get(), name, 900)); }

private slots:
    void initTestCase() {
        // The looping video plays only when pictures are wanted: a media
        // back end is more than these checks need.
        if (!kit::screenshotsWanted()) {
            qputenv("VELMORIN_NO_LOOP", "1");
        }
        shell_ = new app::AppShell(this);
        client_ = new engine::EngineClient({}, this);
        shell_->setClientFactory([this](QObject*) { return client_; });
        shell_->setRelaunch([this] { ++relaunches_; });
        engine_ = new QQmlEngine(this);
        engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(engine_);
        component.setData(R"(
            import QtQuick
            import Velmorin
            Window {
                width: 1440; height: 900; visible: true; color: "#0A0B0F"
                RootView { objectName: "rootView"; anchors.fill: parent; client: AppShell.client }
                AboutDialog { objectName: "about" }
                QuitDialog { }
            })",
                          QUrl());
        window_.reset(qobject_cast<QQuickWindow*>(component.create()));
        QVERIFY2(window_, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void warmingPhases_data() {
        QTest::addColumn<EnginePhase>("phase");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("relaunch");
        QTest::addColumn<QString>("shot");
        QTest::newRow("probing") << EnginePhase::probing() << false
                                 << "Looking for the sound engine" << false << "warming-probing";
        QTest::newRow("launching 7 s")
            << EnginePhase::launching(7) << false << "Starting the sound engine · 7 s" << false
            << "warming-launching";
        QTest::newRow("connected, not ready")
            << EnginePhase::live() << true << "Getting your sounds ready for the keys" << false
            << "";
        QTest::newRow("failed")
            << EnginePhase::failed("The sound engine stopped and could not be started again. "
                                   "Its log is in ~/.local/share/Velmorin/logs/server.log.")
            << false
            << "The sound engine stopped and could not be started again. Its log is in "
               "~/.local/share/Velmorin/logs/server.log."
            << true << "warming-failed";
    }
    void warmingPhases() {
        QFETCH(EnginePhase, phase);
        QFETCH(bool, connected);
        QFETCH(QString, status);
        QFETCH(bool, relaunch);
        QFETCH(QString, shot);
        show(1440, 900);
        setClient(phase, connected, false);
        QTRY_VERIFY(find("warmingLayer")->isVisible());
        QTRY_VERIFY(!find("surfaceLayer")->isVisible());
        QCOMPARE(find("warmingStatus")->property("text").toString(), status);
        QCOMPARE(find("warmingStatus")->width() <= 520, true);
        QCOMPARE(find("relaunchButton")->isVisible(), relaunch);
        if (relaunch) {
            const int before = relaunches_;
            QQuickItem* button = find("relaunchButton");
            QTest::mouseClick(
                window_.get(), Qt::LeftButton, {},
                button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
            QCOMPARE(relaunches_, before + 1);
        }
        if (!shot.isEmpty()) {
            shoot(shot);
        }
    }

    void surfaceSkeleton_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("knobColumn");
        QTest::newRow("1440 x 900") << 1440 << 900 << 386.4;
        QTest::newRow("minimum 1180 x 740") << 1180 << 740 << 352.0;
    }
    void surfaceSkeleton() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, knobColumn);
        show(w, h);
        setClient(EnginePhase::live(), true, true);
        QTRY_VERIFY(find("surfaceLayer")->isVisible());
        QTRY_VERIFY(!find("warmingLayer")->isVisible());
        QCOMPARE(find("topBarSlot")->height(), 44.0);
        QCOMPARE(find("overviewSlot")->height(), 38.0);
        QVERIFY(find("songMapSlot")->height() >= 170);
        QCOMPARE(find("laneRow")->height(), 262.0);
        QTRY_COMPARE(find("laneRow")->width(), w - 60.0);
        QCOMPARE(find("transportSlot")->width(), 370.0);
        QVERIFY(qAbs(find("knobColumn")->width() - knobColumn) < 1e-6);
        QCOMPARE(find("footerSlot")->height(), 38.0);
        QCOMPARE(find("footerSlot")->width(), w - 28.0);
        // The column fills the window exactly, once the key row has taken the
        // height its width gives it.
        const QQuickItem* footer = find("footerSlot");
        QTRY_COMPARE(footer->mapToScene(QPointF(0, footer->height())).y(), double(h));
        QCOMPARE(find("noticeColumn")->y(), 50.0);
        shoot(QStringLiteral("surface-%1x%2").arg(w).arg(h));
    }

    void aboutDialog() {
        show(1440, 900);
        setClient(EnginePhase::probing(), false, false);
        auto* about = window_->contentItem()->findChild<QObject*>(QStringLiteral("about"));
        QVERIFY(about);
        QMetaObject::invokeMethod(about, "open");
        QTRY_VERIFY(about->property("opened").toBool());
        QCOMPARE(find("aboutVersion")->property("text").toString(),
                 QStringLiteral("Version 1.0 (build 0)"));
        shoot(QStringLiteral("about"));
        QMetaObject::invokeMethod(about, "close");
        QTRY_VERIFY(!about->property("visible").toBool());
    }

    // The quit question: Keep Going stays, the warning is the client's.
    void quitQuestion() {
        app::QuitGuard* guard = shell_->quit();
        int terminated = 0;
        guard->setTerminate([&terminated] { ++terminated; });
        emit guard->question(QStringLiteral("An export is still rendering."));
        QTRY_VERIFY(findIn(window_->contentItem(), QStringLiteral("quitWarning")) != nullptr);
        QTRY_COMPARE(find("quitWarning")->property("text").toString(),
                     QStringLiteral("An export is still rendering."));
        shoot(QStringLiteral("quit-question"));
        QQuickItem* keep = find("keepGoing");
        QTest::mouseClick(
            window_.get(), Qt::LeftButton, {},
            keep->mapToScene(QPointF(keep->width() / 2, keep->height() / 2)).toPoint());
        QTRY_VERIFY(!keep->isVisible());
        QCOMPARE(terminated, 0);
    }

    // Hiding the window stops the surface's motion; showing it again
    // restores it. Other windows are not watched.
    void windowMotion() {
        QList<bool> seen;
        app::WindowMotionWatcher watcher(window_.get(), [&seen](bool v) { seen << v; });
        QVERIFY(watcher.visible());
        window_->hide();
        QTRY_COMPARE(seen, QList<bool>{false});
        window_->show();
        QTRY_COMPARE(seen, (QList<bool>{false, true}));
        // Another window shown and hidden changes nothing. The window system
        // reports in order: once the other window's hiding has come back,
        // the late reports about the main window's own hiding and showing
        // above have been handled too.
        QWindow other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.hide();
        QTRY_VERIFY(!other.isExposed());
        QCOMPARE(seen, (QList<bool>{false, true}));
    }

    // Before the engine is live the surface's motion is off, yet the warming
    // view is what the player looks at: its ring turns and its video plays
    // while the window is on screen, and both stop while it is hidden.
    void warmingRunsWhileShown_data() {
        QTest::addColumn<EnginePhase>("phase");
        QTest::newRow("probing") << EnginePhase::probing();
        QTest::newRow("launching") << EnginePhase::launching(3);
        QTest::newRow("connecting") << EnginePhase::connecting();
    }
    void warmingRunsWhileShown() {
        QFETCH(EnginePhase, phase);
        show(1440, 900);
        find("rootView")->setProperty("motion", false);
        setClient(phase, false, false);
        QTRY_VERIFY(find("warmingLayer")->isVisible());
        QQuickItem* ring = find("warmingRing");
        QQuickItem* video = find("nebulaLoop");
        QTRY_VERIFY(ring->property("animating").toBool());
        const double before = ring->property("t").toDouble();
        QTRY_VERIFY(ring->property("t").toDouble() > before);
        QVERIFY(video->property("motion").toBool());

        window_->hide();
        QTRY_VERIFY(!ring->property("animating").toBool());
        QVERIFY(!video->property("motion").toBool());

        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QTRY_VERIFY(ring->property("animating").toBool());
        QVERIFY(video->property("motion").toBool());

        // A failed engine leaves the ring still and dim.
        setClient(EnginePhase::failed(QStringLiteral("gone")), false, false);
        QTRY_VERIFY(!ring->property("animating").toBool());
        find("rootView")->setProperty("motion", true);
        setClient(phase, false, false);
    }

    // Connected but not ready shows the warming view only; losing the
    // connection brings it back.
    void rootSwitching() {
        show(1440, 900);
        setClient(EnginePhase::live(), true, true);
        QTRY_VERIFY(find("surfaceLayer")->isVisible());
        setClient(EnginePhase::live(), true, false);
        QTRY_VERIFY(find("warmingLayer")->isVisible());
        QTRY_VERIFY(!find("surfaceLayer")->isVisible());
        setClient(EnginePhase::live(), false, true);
        QTRY_VERIFY(!find("surfaceLayer")->isVisible());
        QCOMPARE(find("warmingStatus")->property("text").toString(), QString());
        QCOMPARE(find("summonLayerSlot")->isVisible(), false);
    }
};

VELMORIN_TEST(tst_shellviews, ShellViewsTest, Gui)
#include "tst_shellviews.moc"
