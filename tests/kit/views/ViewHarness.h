#pragma once

// The view harness: loads the application's Main.qml over a real client, or
// one module's QML as a window of its own, and finds items by objectName.
// Delegates and popups hang in the item tree, not the object tree, so the
// search walks childItems().

#include <QEvent>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class QQmlApplicationEngine;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace kit {

// The first item below `root` (depth first) with that objectName, or nullptr.
QQuickItem* findItem(QQuickItem* root, const QString& name);
// Every item below `root` with that objectName, depth first.
QList<QQuickItem*> findItems(QQuickItem* root, const QString& name);
// The first visible one of them, else the first.
QQuickItem* findVisibleItem(QQuickItem* root, const QString& name);
// The same below a window's content item (open popups included).
QQuickItem* findItem(QQuickWindow* window, const QString& name);
// The centre of an item in window coordinates.
QPoint centreOf(const QQuickItem* item);
// The texts of the tooltips the window shows now (those past their delay).
QStringList shownToolTips(QQuickWindow* window);
// The texts of the tooltips the pointer rests on now (a ChromeToolTip's
// `hovered`), shown or still in their delay.
QStringList askedToolTips(QQuickWindow* window);
// Waits until the window has drawn `frames` more frames (each asked for, as a
// still window draws none): the positive end of a wait that shows something
// did not happen on the way. False when they did not come within `timeoutMs`.
bool drawFrames(QQuickWindow* window, int frames, int timeoutMs = 10000);
// Rests the pointer at `scenePos` (a real move through the window) and returns
// the cursor the window then shows: how a person tells whether a control
// answers there.
Qt::CursorShape cursorAt(QQuickWindow* window, const QPointF& scenePos);
// One mouse event as the window system hands it over, `afterMs` after the one
// before on the test's event clock, so the window tells clicks from double
// clicks as it does for a real mouse: a press or a move holds the left
// button, a release lets it go.
void sendMouse(QQuickWindow* window, QEvent::Type type, QPoint at, int afterMs);
// A hand's double click at `at`: two presses 70 ms apart, the second 3 px
// right and 1 px down of the first; the clock then moves on, so what follows
// is a new gesture, not a third click.
void handDoubleClick(QQuickWindow* window, QPoint at);
// A hand's click at `at` held `holdMs` before it lets go in the same place:
// the hold passes on the test's event clock and on the wall clock alike (it
// is the gesture itself, not a wait for something to happen), so the
// toolkit's long-press timers run as they would for a person. A client on
// hand-moved time is moved on by `elapse` (seconds) while the press is held.
void heldClick(QQuickWindow* window, QPoint at, int holdMs,
               const std::function<void(double)>& elapse = {});
// What `texts` say from now until `fading` has faded out (opacity 0): each
// reading (their texts joined by " | ") once, in the order seen. Empty when
// it did not fade out within `timeoutMs`.
QStringList textsWhileFading(const QQuickItem* fading, const QList<QQuickItem*>& texts,
                             int timeoutMs = 10000);
// A top-level window by objectName (a second window the app opened).
QQuickWindow* topLevelWindow(const QString& name);

// Loads the application's Main.qml into `engine` (the app shell and its client
// factory set up first); its window, or nullptr when it did not load.
QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine);

// Loads a module's views from QML text whose root is a Window, with the
// initial properties given; nullptr, with the errors in `error`, when it fails.
std::unique_ptr<QQuickWindow>
loadWindow(QQmlEngine& engine, const QByteArray& qml, const QVariantMap& properties, QString* error,
           const QString& url = QStringLiteral("qrc:/test/Views.qml"));

} // namespace kit
