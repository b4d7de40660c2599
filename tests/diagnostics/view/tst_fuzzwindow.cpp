// The snapshot self-test's own window: frames pushed through it leave
// nothing behind for an event loop the run never enters.

#include "TestClass.h"
#include "app/QmlModules.h"
#include "app/selftest/SnapshotFuzzApp.h"
#include "diagnostics/model/SnapshotFuzzRun.h"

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
