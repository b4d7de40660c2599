#include "app/shell/KeyboardMonitor.h"

#include "ui/MenuKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace app {

KeyboardMonitor& KeyboardMonitor::shared() {
    static KeyboardMonitor* monitor = new KeyboardMonitor(qApp);
    return *monitor;
}

KeyboardMonitor::KeyboardMonitor(QObject* parent)
    : QObject(parent) {}

KeyboardMonitor::~KeyboardMonitor() {
    if (installed_ && qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
}

void KeyboardMonitor::install(QWindow* mainWindow, std::unique_ptr<KeyboardTarget> target,
                              QObject* owner) {
    window_ = mainWindow;
    target_ = std::move(target);
    owner_ = owner;
    if (!installed_ && qApp != nullptr) {
        qApp->installEventFilter(this);
        installed_ = true;
    }
}

std::optional<KeyFocus> KeyboardMonitor::focusOf(QWindow* window) {
    if (window == nullptr || QGuiApplication::modalWindow() != nullptr) {
        return std::nullopt;
    }
    auto* quick = qobject_cast<QQuickWindow*>(window);
    if (quick == nullptr) {
        return KeyFocus::surface;
    }
    QQuickItem* focus = quick->activeFocusItem();
    for (QQuickItem* item = focus; item != nullptr; item = item->parentItem()) {
        // Popups, menus and dialogs of Qt Quick Controls live in the window's
        // overlay; while one holds the focus, keys belong to it.
        if (item->inherits("QQuickPopupItem")) {
            return std::nullopt;
        }
    }
    // A read-only text holds the focus only to select and copy from it: the
    // instrument's keys still play, and Copy (a Control chord) reaches it.
    if (focus != nullptr &&
        (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit")) &&
        !focus->property("readOnly").toBool()) {
        return KeyFocus::textField;
    }
    return KeyFocus::surface;
}

bool KeyboardMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || watched != window_ || window_ == nullptr) {
        return false;
    }
    if (owner_ == nullptr || target_ == nullptr) {
        return false; // the client is gone: every key passes
    }
    const std::optional<KeyFocus> focus = focusOf(window_);
    if (!focus) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // An open menu on the surface holds the keys (the export menu, SUMMON's
    // intent menu): its arrows, Return and typed letters go to it.
    if (const auto* quick = qobject_cast<QQuickWindow*>(window_.data());
        quick != nullptr && qobject_cast<ui::MenuKeys*>(quick->activeFocusItem()) != nullptr &&
        ui::MenuKeys::takes(*key)) {
        return false;
    }
    const KeyPress press{key->key(), key->nativeScanCode(), key->modifiers(), key->text(),
                         key->isAutoRepeat()};
    return handleKeyDown(press, *focus, *target_);
}

} // namespace app
