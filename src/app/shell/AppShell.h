#pragma once

#include "app/shell/QuitGuard.h"
#include "app/shell/WindowState.h"
#include "engine/model/EngineClient.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class QJSEngine;
class QQmlEngine;

namespace app {

class Features;
class WindowMotionWatcher;

// The main window's identity (its objectName), set when it is configured.
inline constexpr auto mainWindowIdentifier = "velmorin.configured";

// The short version and the build of this copy, "1.0" and "0" unless the
// build names them.
QString appShortVersion();
QString appBuildVersion();

// True unless VELMORIN_NO_LOOP is present in the environment (any value,
// the empty one included) or Qt Quick draws with its software renderer.
bool loopVideoWanted();

// The application seen from the views: the one engine client (made the first
// time a view reads it), the root view's appear action, the window's set-up
// and state, the quit question and the About texts. One per process; QML
// reaches it as the singleton AppShell.
class AppShell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(engine::EngineClient* client READ client CONSTANT)
    Q_PROPERTY(app::Features* features READ features CONSTANT)
    Q_PROPERTY(app::QuitGuard* quit READ quit CONSTANT)
    Q_PROPERTY(app::WindowState* windowState READ windowState CONSTANT)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QUrl loopVideo READ loopVideo CONSTANT)

public:
    // What the client factory makes: the client and, for the real client, its
    // installed features (the keyboard, the quit guard and the views use them).
    struct ClientParts {
        ClientParts(engine::EngineClient* made = nullptr, Features* installed = nullptr)
            : client(made)
            , features(installed) {}
        engine::EngineClient* client;
        Features* features;
    };
    using ClientFactory = std::function<ClientParts(QObject* parent)>;
    using ClientStarter = std::function<void(QObject* client)>;

    // Not default-constructible, so QML takes the process's shell from create().
    explicit AppShell(QObject* parent);
    ~AppShell() override;

    // The process's shell, when one was made.
    static AppShell* instance();
    static AppShell* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // Composition, before the window loads: how the client is made and
    // started.
    void setClientFactory(ClientFactory factory) { factory_ = std::move(factory); }
    void setClientStarter(ClientStarter starter) { starter_ = std::move(starter); }
    void setRelaunch(std::function<void()> relaunch) { relaunch_ = std::move(relaunch); }
    // The window is only ever rendered off screen (the snapshot self-test's):
    // its appearance starts nothing.
    void setRendersOffScreen(bool offScreen) { rendersOffScreen_ = offScreen; }

    engine::EngineClient* client();
    // Made with the client; null for a client without features (view tests).
    Features* features();
    QuitGuard* quit() const { return quit_; }
    // The main window's state; it follows the engine client once one is made.
    WindowState* windowState() const { return windowState_; }
    QString versionText() const;
    // The looping background video, or an empty URL when it is switched off
    // or missing.
    QUrl loopVideo() const;

    // The root view appeared in its window: start the client, install the
    // keyboard monitor and the test hooks and configure the window, each
    // only once; nothing for a window rendered off screen.
    Q_INVOKABLE void rootViewShown(QQuickWindow* window);

    // RELAUNCH: find or start the engine again.
    Q_INVOKABLE void relaunch();

    // A large panel has gone: give the memory its views freed back.
    Q_INVOKABLE void releaseFreedMemory();

    // Restores the remembered frame, else a 1440 × 900 content area (under
    // the menu bar) centred; a remembered frame narrower than 1200 is
    // replaced by the default.
    static void placeWindow(QWindow* window, const QRect& remembered, int menuBarHeight);

    QQuickWindow* mainWindow() const { return window_; }

signals:
    void preferencesRequested();

public slots:
    // Edit ▸ Preferences…: the preferences window listens for this.
    void showPreferences() { emit preferencesRequested(); }

private:
    void configureWindow(QQuickWindow* window);
    void saveGeometry();

    ClientFactory factory_;
    ClientStarter starter_;
    std::function<void()> relaunch_;
    QPointer<engine::EngineClient> client_;
    QPointer<Features> features_;
    bool clientMade_ = false;
    bool started_ = false;
    bool rendersOffScreen_ = false;
    QuitGuard* quit_;
    WindowState* windowState_;
    QPointer<QQuickWindow> window_;
    WindowMotionWatcher* motion_ = nullptr;
};

} // namespace app
