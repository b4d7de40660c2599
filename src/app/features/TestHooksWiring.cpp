/*
 * Builds the callbacks through which the diagnostics hooks drive the running app, and hands them
 * over with pointers to the features when the platform switch is on. installTestHooksFor gathers
 * the targets, appActions supplies the application's own operations and mapAccess the map's steps
 * and ghost labels. The callbacks hold the window and the shell through QPointer and look up
 * window items at call time, so once either is gone they do nothing or give an empty result
 * instead of reaching a dead object.
 */
#include "app/features/TestHooksWiring.h"

#include "app/features/Features.h"
#include "app/help/HelpWindow.h"
#include "app/shell/AppShell.h"
#include "app/shell/RootViewRender.h"
#include "diagnostics/model/MockAtmos.h"
#include "diagnostics/model/TestHooks.h"
#include "diagnostics/view/WindowHooks.h"
#include "platform/UserDefaults.h"
#include "songmap/view/MapGestureArea.h"
#include "songmap/view/StaticMapLayer.h"

#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>
#include <memory>

namespace app {
namespace {

// Searches the window's item tree breadth first, taking from the front and appending children at
// the back, so a match nearer the content item wins over a deeper one. Gives null without a window
// or a match.
template <class T> T* findItem(QQuickWindow* window) {
    if (window == nullptr) {
        return nullptr;
    }
    QList<QQuickItem*> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (auto* found = qobject_cast<T*>(item)) {
            return found;
        }
        pending << item->childItems();
    }
    return nullptr;
}

// A QML object of the window by the start of its type's name.
QObject* findQmlObject(QQuickWindow* window, const char* typeName) {
    if (window == nullptr) {
        return nullptr;
    }
    const QList<QObject*> all = window->findChildren<QObject*>();
    for (QObject* object : all) {
        // QML-defined types carry a generated suffix in their class name, such as
        // AboutDialog_QMLTYPE_12, so only the start is compared. A longer type name with the same
        // start matches too, and the first one found is returned.
        if (QString::fromLatin1(object->metaObject()->className())
                .startsWith(QLatin1String(typeName))) {
            return object;
        }
    }
    return nullptr;
}

// The callbacks share the layout lookup, which finds the map layer again on each call and so keeps
// no pointer to a layer that may be replaced. Without a layer the count is 0, the step queries
// give no value and the click returns false.
diagnostics::MapAccess mapAccess(const QPointer<QQuickWindow>& window) {
    diagnostics::MapAccess map;
    const auto layout = [window]() -> const songmap::MapLayout* {
        const songmap::StaticMapLayer* layer = findItem<songmap::StaticMapLayer>(window);
        return layer != nullptr ? &layer->layout() : nullptr;
    };
    map.stepCount = [layout] {
        const songmap::MapLayout* l = layout();
        return l != nullptr ? static_cast<int>(l->steps.size()) : 0;
    };
    map.stepNumber = [layout](int index) -> std::optional<qint64> {
        const songmap::MapLayout* l = layout();
        if (l == nullptr || index < 0 || index >= l->steps.size()) {
            return std::nullopt;
        }
        return l->steps.at(index).step;
    };
    map.stepBar = [layout](int index) -> std::optional<qint64> {
        const songmap::MapLayout* l = layout();
        if (l == nullptr || index < 0 || index >= l->steps.size()) {
            return std::nullopt;
        }
        return l->steps.at(index).bar;
    };
    map.clickGhost = [window, layout](int n) {
        const songmap::MapLayout* l = layout();
        songmap::MapGestureArea* area = findItem<songmap::MapGestureArea>(window);
        if (l == nullptr || area == nullptr) {
            return false;
        }
        int seen = 0;
        for (qsizetype i = 0; i < l->labels.size(); ++i) {
            const songmap::MapLabel& label = l->labels.at(i);
            // The short circuit lets seen advance only on visible ghost labels, so n counts those
            // alone, from 0. With a hidden ghost, a ghost, another kind and a ghost, n = 1 picks
            // index 3; branchOnGhost receives that index into all labels, not n.
            if (label.kind == songmap::MapLabel::Kind::ghost && label.visible && seen++ == n) {
                area->branchOnGhost(i);
                return true;
            }
        }
        return false;
    };
    return map;
}

diagnostics::AppHookActions appActions(AppShell& shell, const QPointer<QQuickWindow>& window) {
    diagnostics::AppHookActions a;
    const QPointer<AppShell> app(&shell);
    // The help window is found through the content item's QML engine. Without a window or an
    // engine this gives null, and the help actions then do nothing or return false.
    const auto help = [window]() -> HelpWindow* {
        QQmlEngine* engine = window != nullptr ? qmlEngine(window->contentItem()) : nullptr;
        return engine != nullptr ? HelpWindow::forEngine(engine) : nullptr;
    };
    a.showHelp = [help](const QString& page) {
        if (HelpWindow* h = help()) {
            // The name "help" stands for the page whose file is "index"; other names pass through
            // unchanged.
            h->show(page == u"help" ? QStringLiteral("index") : page);
        }
    };
    a.runHelpScript = [help](const QString& script) {
        HelpWindow* h = help();
        QObject* view = h != nullptr ? h->webView() : nullptr;
        // True tells that the call could be made on the view, not that the script succeeded; its
        // result is not passed back.
        return view != nullptr &&
               QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, script));
    };
    a.probeHelp = [help](const QString& folder) {
        if (HelpWindow* h = help()) {
            h->probeForTest(folder);
        }
    };
    a.showAbout = [window] {
        if (QObject* about = findQmlObject(window, "AboutDialog")) {
            QMetaObject::invokeMethod(about, "open");
        }
    };
    a.openPreferences = [app] {
        if (app) {
            app->showPreferences();
        }
    };
    a.renderPreferences = [window](const QString& path) {
        // A pane of its own over the window's preferences and scorer rows.
        QObject* prefs = findQmlObject(window, "PreferencesWindow");
        QQmlEngine* engine = window != nullptr ? qmlEngine(window.data()) : nullptr;
        if (prefs == nullptr || engine == nullptr) {
            return false;
        }
        const QImage image =
            renderPreferencesPane(*engine, prefs->property("preferences").value<QObject*>(),
                                  prefs->property("scorerRows").value<QObject*>());
        return !image.isNull() && image.save(path, "PNG");
    };
    a.popFileMenu = [window] {
        // The menu bar's File menu, which opens below its title.
        QObject* menu =
            window != nullptr ? window->findChild<QObject*>(QStringLiteral("fileMenu")) : nullptr;
        if (menu == nullptr) {
            return false;
        }
        QMetaObject::invokeMethod(menu, "open");
        // Closes by itself after six seconds, as a checker cannot.
        QTimer::singleShot(6000, menu, [menu] { QMetaObject::invokeMethod(menu, "close"); });
        return true;
    };
    a.quit = [app] {
        if (app) {
            app->quit()->requestQuit();
        }
    };
    a.requestQuit = a.quit;
    a.relaunch = [app] {
        if (app) {
            app->relaunch();
        }
    };
    a.toggleExportMenu = [app] {
        if (app) {
            app->windowState()->toggleExportMenu();
        }
    };
    return a;
}

} // namespace

void installTestHooksFor(AppShell& shell, Features& features, QQuickWindow* window) {
    if (!platform::testHooksSwitch()) {
        return;
    }
    const QPointer<QQuickWindow> mainWindow(window);
    diagnostics::HookTargets targets;
    targets.client = features.client();
    targets.link = features.link();
    targets.mixer = features.mixer();
    targets.recorder = features.recorder();
    targets.vocalSpace = features.vocalSpace();
    targets.review = features.review();
    targets.drafts = features.drafts();
    targets.atmos = features.atmos();
    // Features holds no pointer to the ATMOS mock, so it is looked up among the client's children;
    // the target is null when there is none.
    targets.mockAtmos = features.client()->findChild<diagnostics::MockAtmos*>();
    targets.library = features.library();
    targets.summon = features.summon();
    targets.songFiles = features.songFiles();
    targets.app = appActions(shell, mainWindow);
    // A null image means the window is gone or has no QML engine to render the root view with.
    const auto renderContent = [mainWindow](QSize size) {
        QQmlEngine* engine = mainWindow != nullptr ? qmlEngine(mainWindow.data()) : nullptr;
        return engine != nullptr ? renderRootView(*engine, size) : QImage();
    };
    diagnostics::installTestHooks(
        targets,
        std::make_unique<diagnostics::WindowHooks>(window, mapAccess(mainWindow), renderContent),
        &features);
}

} // namespace app
