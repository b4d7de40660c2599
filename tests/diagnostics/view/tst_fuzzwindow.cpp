// The snapshot self-test's own window: it starts nothing when it appears,
// and frames pushed through it leave nothing behind for an event loop the
// run never enters.

#include "TestClass.h"
#include "app/QmlModules.h"
#include "app/features/Features.h"
#include "app/selftest/SnapshotFuzzApp.h"
#include "app/shell/AppShell.h"
#include "app/shell/KeyboardMonitor.h"
#include "diagnostics/model/SnapshotFuzzRun.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QtTest>

namespace {

// Every object of the self-test's windows.
qsizetype objectCount() {
    qsizetype count = 0;
    for (QWindow* window : QGuiApplication::allWindows()) {
        count += window->findChildren<QObject*>().size();
    }
    return count;
}

} // namespace

class FuzzWindowTest : public QObject {
    Q_OBJECT

private slots:
    // With the test hooks switched on, the window still starts nothing: no
    // keyboard monitor, no hooks (so no probes in the client), and its
    // link's port is 9, where no engine listens.
    void appearingStartsNothing() {
        qputenv("VELMORIN_TEST_HOOKS", "1");
        const app::FuzzWindow window;
        qunsetenv("VELMORIN_TEST_HOOKS");
        QVERIFY(window.loaded());
        QVERIFY(!app::KeyboardMonitor::shared().installed());
        QCOMPARE(window.client().probes(), nullptr);
        app::AppShell* shell = app::AppShell::instance();
        QVERIFY(shell != nullptr);
        QCOMPARE(shell->features()->link()->link().currentPort(), 9);
    }

    // Frames that rebuild the window's lists discard their old delegates;
    // they are gone by the time the run returns, so a long run holds no more
    // than a short one.
    void framesLeaveNothingToDelete() {
        const app::FuzzWindow window;
        QVERIFY(window.loaded());
        const diagnostics::FuzzCounts counts = diagnostics::runSnapshotFuzz(
            window.client(), window.library(), {30, 11, 1}, window.renders(), {});
        QVERIFY(counts.windowRenders > 0);
        const qsizetype after = objectCount();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(objectCount(), after);
    }
};

VELMORIN_TEST(tst_fuzzwindow, FuzzWindowTest, Gui)

#include "tst_fuzzwindow.moc"
