#pragma once

// The main window as main.cpp composes it: the app shell, the one client with
// its link and features, and the window from Main.qml. On a port of the
// test's own (the link starts with the window and the engine it launches ends
// with the rig), or on a client that stays offline and sends its actions to
// the kit's fake sender.

#include "engine/model/EnginePhase.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class QQmlApplicationEngine;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace app {
class AppShell;
class Features;
} // namespace app

namespace engine {
class ClientLink;
class EngineClient;
} // namespace engine

namespace kit {

class Wire;

class MainWindowRig {
public:
    using Kind = engine::EnginePhase::Kind;

    // On this loopback port, with the link's short test timings.
    explicit MainWindowRig(int port);
    // On a client that is never started; its actions go to wire().
    static std::unique_ptr<MainWindowRig> offline();
    ~MainWindowRig();

    MainWindowRig(const MainWindowRig&) = delete;
    MainWindowRig& operator=(const MainWindowRig&) = delete;

    QQuickWindow* window() const { return window_; }
    QQmlEngine* qml() const;
    app::AppShell& shell() const { return *shell_; }
    engine::EngineClient* client() const { return client_; }
    engine::ClientLink* link() const { return link_; }
    app::Features* features() const { return features_; }
    Wire& wire() const { return *wire_; }
    // How often the shell asked to end the application.
    int terminated() const { return terminated_; }

    // The first visible item of that name, else the first, else nullptr.
    QQuickItem* item(const QString& name) const;
    QQuickItem* item(const char* name) const { return item(QString::fromLatin1(name)); }
    // An item's text, empty while the item is not there (yet).
    QString text(const char* name) const;
    // There, visible and not faded out. Items of loaders and popups come and
    // go: they are looked up anew, never kept.
    bool shown(const QString& name) const;
    bool shown(const char* name) const { return shown(QString::fromLatin1(name)); }
    // The offline client connected and ready: the surface shows, faded in
    // over the start-up view. False when it did not.
    bool showSurface();
    // A JavaScript expression evaluated in Main.qml (its ids and the window's
    // properties in scope).
    QVariant eval(const QString& expression) const;

    Kind kind() const;
    // The phases the client went through since the start or clearPhases(),
    // repeats folded.
    QList<Kind> kinds() const;
    void clearPhases() { phases_.clear(); }

private:
    MainWindowRig(int port, bool offline);

    std::unique_ptr<app::AppShell> shell_;
    std::unique_ptr<QQmlApplicationEngine> qml_;
    QQuickWindow* window_ = nullptr;
    engine::EngineClient* client_ = nullptr;
    engine::ClientLink* link_ = nullptr;
    app::Features* features_ = nullptr;
    std::shared_ptr<Wire> wire_;
    QList<Kind> phases_;
    int terminated_ = 0;
};

} // namespace kit
