#pragma once

#include "app/shell/KeyRules.h"
#include "app/shell/KeyboardTarget.h"

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <memory>

namespace app {

// Sees every key-down of the application before any view does (an
// application event filter) and turns the instrument's keys into operations
// on the target. It acts only on key events delivered to the main window
// while no modal window is up and no popup or dialog inside the window has
// the focus; with a field the player types in focused only ⌘K, ⌘L and
// Escape of an open panel act. Everything else continues to the focused
// control and the menus.
class KeyboardMonitor : public QObject {
    Q_OBJECT

public:
    // The one monitor of the process, made on first use.
    static KeyboardMonitor& shared();

    explicit KeyboardMonitor(QObject* parent = nullptr);
    ~KeyboardMonitor() override;

    // Installs the filter once; later calls only update the window and the
    // target. The target is dropped (every key passes) when `owner`, the
    // object it serves, is destroyed.
    void install(QWindow* mainWindow, std::unique_ptr<KeyboardTarget> target, QObject* owner);
    bool installed() const { return installed_; }

    // Where the focus of the window is, for the rules; nothing when keys
    // must pass untouched (a modal window, a popup or dialog in the window).
    static std::optional<KeyFocus> focusOf(QWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool installed_ = false;
    QPointer<QWindow> window_;
    QPointer<QObject> owner_;
    std::unique_ptr<KeyboardTarget> target_;
};

} // namespace app
