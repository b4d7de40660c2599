/*
 * Gives view tests their means of loading QML windows, finding items in them, and acting on them
 * as a pointer would. The lookups share one depth-first walk over childItems() and differ in
 * whether they stop early or prefer a visible match. The mouse helpers all pass through sendMouse,
 * which moves QTest's shared event clock on, so the order and spacing of calls decide what the
 * window takes for a click or a double click. The waiting helpers poll while the event loop runs
 * and report a timeout through their return value.
 */
#include "ViewHarness.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace kit {
namespace {

// Tests the children, not the item passed in, so a root with the wanted name is not found itself.
// A parent is added before its descendants. With firstOnly the check at the top of each round ends
// every level of the recursion once something is found.
void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found, bool firstOnly) {
    for (QQuickItem* child : item->childItems()) {
        if (firstOnly && !found.isEmpty()) {
            return;
        }
        if (child->objectName() == name) {
            found.append(child);
        }
        collect(child, name, found, firstOnly);
    }
}

// The tooltips are QObject children of the items that declare them.
void collectToolTips(QQuickItem* item, QSet<QObject*>& found) {
    // Two walks are needed: children() finds the tooltips an item declares, childItems() leads on
    // to the next items. A popup is no QQuickItem, so the second list would not contain it.
    for (QObject* child : item->children()) {
        if (child->inherits("QQuickToolTip")) {
            found.insert(child);
        }
    }
    for (QQuickItem* child : item->childItems()) {
        collectToolTips(child, found);
    }
}

// The texts of the window's tooltips whose property of that name is true.
QStringList toolTipsWith(QQuickWindow* window, const char* property) {
    // A set has no fixed order, so with several tooltips the order of the returned texts may vary
    // from run to run.
    QSet<QObject*> tips;
    if (window != nullptr) {
        collectToolTips(window->contentItem(), tips);
    }
    QStringList texts;
    for (QObject* tip : std::as_const(tips)) {
        if (tip->property(property).toBool()) {
            texts << tip->property("text").toString();
        }
    }
    return texts;
}

} // namespace

QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (root == nullptr) {
        return nullptr;
    }
    QList<QQuickItem*> found;
    collect(root, name, found, true);
    // value(0) yields nullptr for an empty list, where at(0) would assert.
    return found.value(0);
}

QList<QQuickItem*> findItems(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> found;
    if (root != nullptr) {
        collect(root, name, found, false);
    }
    return found;
}

QQuickItem* findVisibleItem(QQuickItem* root, const QString& name) {
    const QList<QQuickItem*> found = findItems(root, name);
    for (QQuickItem* item : found) {
        // isVisible() is the effective state: an item below a hidden parent counts as hidden even
        // when its own property was never set to false.
        if (item->isVisible()) {
            return item;
        }
    }
    return found.value(0);
}

QQuickItem* findItem(QQuickWindow* window, const QString& name) {
    return window == nullptr ? nullptr : findItem(window->contentItem(), name);
}

QPoint centreOf(const QQuickItem* item) {
    // toPoint() rounds to the nearest pixel: an item of 25 by 11 at the scene's origin gives 12.5,
    // 5.5 and so the point 13, 6.
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

QStringList shownToolTips(QQuickWindow* window) {
    return toolTipsWith(window, "visible");
}

QStringList askedToolTips(QQuickWindow* window) {
    return toolTipsWith(window, "hovered");
}

bool drawFrames(QQuickWindow* window, int frames, int timeoutMs) {
    // The spy starts counting here, so frames drawn before the call do not count. The window must
    // not be null.
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    return QTest::qWaitFor(
        [&] {
            // Asked for on every poll, because one update() yields one frame at most and a still
            // window would then stop short of the count.
            window->update();
            return swapped.size() >= frames;
        },
        timeoutMs);
}

QStringList textsWhileFading(const QQuickItem* fading, const QList<QQuickItem*>& texts,
                             int timeoutMs) {
    QStringList seen;
    const bool gone = QTest::qWaitFor(
        [&] {
            // The reading is taken before the opacity is tested, so the texts at the moment the
            // fade ends are included. Only the last reading is compared: a text that changes from
            // A to B and back is listed as A, B, A. A change that lasts less than one poll can be
            // missed.
            QStringList now;
            for (const QQuickItem* text : texts) {
                now << text->property("text").toString();
            }
            const QString reading = now.join(QStringLiteral(" | "));
            if (seen.isEmpty() || seen.last() != reading) {
                seen << reading;
            }
            return fading->opacity() <= 0;
        },
        timeoutMs);
    return gone ? seen : QStringList();
}

Qt::CursorShape cursorAt(QQuickWindow* window, const QPointF& scenePos) {
    QTest::mouseMove(window, scenePos.toPoint());
    QCoreApplication::processEvents();
    return window->cursor().shape();
}

void sendMouse(QQuickWindow* window, QEvent::Type type, QPoint at, int afterMs) {
    // The clock moves before the event is sent, so the event carries the new time. It is QTest's
    // own counter, shared with QTest::mouseMove and its kin.
    QTest::lastMouseTimestamp += afterMs;
    // These are the buttons down after the event, while `button` below is the one that caused it.
    // A move therefore has the left button held but none as its cause.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), held, button, type, {},
                        QTest::lastMouseTimestamp);
    QCoreApplication::processEvents();
}

void handDoubleClick(QQuickWindow* window, QPoint at) {
    // The full interval before the first press keeps it from pairing with an earlier click. The
    // second press comes 40 + 30 = 70 ms after the first, and the small offset stays within a
    // double click's reach.
    sendMouse(window, QEvent::MouseButtonPress, at, QTest::mouseDoubleClickInterval);
    sendMouse(window, QEvent::MouseButtonRelease, at, 40);
    sendMouse(window, QEvent::MouseButtonPress, at + QPoint(3, 1), 30);
    sendMouse(window, QEvent::MouseButtonRelease, at + QPoint(3, 1), 40);
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

void heldClick(QQuickWindow* window, QPoint at, int holdMs,
               const std::function<void(double)>& elapse) {
    sendMouse(window, QEvent::MouseButtonPress, at, QTest::mouseDoubleClickInterval);
    // A real wait, since long-press timers run on the wall clock. The event clock gets the same
    // holdMs with the release below, so both agree on the length of the press.
    QTest::qWait(holdMs);
    if (elapse) {
        // Runs before the release, in seconds: a hold of 800 ms passes 0.8.
        elapse(holdMs / 1000.0);
    }
    sendMouse(window, QEvent::MouseButtonRelease, at, holdMs);
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

QQuickWindow* topLevelWindow(const QString& name) {
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->objectName() == name) {
            // The first window of that name decides: if it is no QQuickWindow the result is
            // nullptr, and no later window is tried.
            return qobject_cast<QQuickWindow*>(w);
        }
    }
    return nullptr;
}

QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Velmorin/qml/Main.qml")));
    if (engine.rootObjects().isEmpty()) {
        return nullptr;
    }
    // The engine owns its root objects, so the window lives no longer than the engine. The cast
    // gives nullptr when the root is not a Window.
    return qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
}

std::unique_ptr<QQuickWindow> loadWindow(QQmlEngine& engine, const QByteArray& qml,
                                         const QVariantMap& properties, QString* error,
                                         const QString& url) {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(url));
    // The initial properties are set before creation completes, so required properties are met and
    // bindings see them from the start. The component may go out of scope afterwards; the engine
    // must outlive the window.
    QObject* made =
        component.isReady() ? component.createWithInitialProperties(properties) : nullptr;
    if (made == nullptr) {
        if (error != nullptr) {
            *error = component.errorString();
        }
        return nullptr;
    }
    auto* window = qobject_cast<QQuickWindow*>(made);
    if (window == nullptr) {
        // Nothing owns the created object yet, so a root of the wrong type has to be deleted here.
        // The function then returns an empty pointer with the reason in `error`.
        delete made;
        if (error != nullptr) {
            *error = QStringLiteral("the root of the views is not a Window");
        }
    }
    return std::unique_ptr<QQuickWindow>(window);
}

} // namespace kit
