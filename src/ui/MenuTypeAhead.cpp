#include "MenuTypeAhead.h"

#include <QKeyEvent>
#include <QQuickWindow>
#include <utility>

namespace ui {

MenuTypeAhead::MenuTypeAhead(QObject* parent)
    : QObject(parent) {
    clock_.start();
}

void MenuTypeAhead::setMenu(QObject* menu) {
    if (menu == menu_) {
        return;
    }
    if (menu_ != nullptr) {
        disconnect(menu_, nullptr, this, nullptr);
    }
    if (watched_ != nullptr) {
        watched_->removeEventFilter(this);
        watched_ = nullptr;
    }
    menu_ = menu;
    if (menu_ != nullptr) {
        // The menu's item is there once it is made: looked for as it opens.
        connect(menu_, SIGNAL(aboutToShow()), this, SLOT(watchKeys()));
        // After the menu bar has done with its title's focus.
        connect(menu_, SIGNAL(closed()), this, SLOT(giveKeysBack()), Qt::QueuedConnection);
        watchKeys();
    }
    emit menuChanged();
}

void MenuTypeAhead::watchKeys() {
    typing_.clear();
    const auto* content =
        menu_ != nullptr ? menu_->property("contentItem").value<QQuickItem*>() : nullptr;
    // The keys the focused item leaves reach the menu's own item, the
    // parent of its content.
    QQuickItem* menuItem = content != nullptr ? content->parentItem() : nullptr;
    window_ = menuItem != nullptr ? menuItem->window() : nullptr;
    keysBefore_ = window_ != nullptr ? window_->activeFocusItem() : nullptr;
    if (menuItem == watched_) {
        return;
    }
    if (watched_ != nullptr) {
        watched_->removeEventFilter(this);
    }
    watched_ = menuItem;
    if (watched_ != nullptr) {
        watched_->installEventFilter(this);
    }
}

QQuickItem* MenuTypeAhead::title() const {
    auto* parent = menu_ != nullptr ? menu_->property("parent").value<QQuickItem*>() : nullptr;
    return parent != nullptr && parent->inherits("QQuickMenuBarItem") ? parent : nullptr;
}

void MenuTypeAhead::giveKeysBack() {
    const QPointer<QQuickItem> before = std::exchange(keysBefore_, nullptr);
    QQuickWindow* window = window_;
    if (window == nullptr) {
        return;
    }
    // Keys left in the menu, on the menu bar or nowhere go back; keys a
    // pick gave to something else (a dialog) stay there. Without a place to
    // go back to (it went with the menu it was in), only the bar lets go.
    QQuickItem* const now = window->activeFocusItem();
    QList<QQuickItem*> chain;
    bool inMenu = now == nullptr || now == window->contentItem();
    bool onBar = false;
    for (QQuickItem* item = now; item != nullptr; item = item->parentItem()) {
        chain << item;
        inMenu = inMenu || item == watched_;
        onBar = onBar || item->inherits("QQuickMenuBar");
    }
    const bool placeLeft = before != nullptr && before->isVisible();
    if (onBar || (placeLeft && inMenu)) {
        giveKeysTo(*window, placeLeft ? before.data() : nullptr, chain);
    }
}

bool MenuTypeAhead::eventFilter(QObject* watched, QEvent* event) {
    if (watched != watched_ || menu_ == nullptr || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // With the pointer resting on its title, a menu bar closing the menu on
    // Escape stays open for the next title the pointer meets, and takes the
    // title's next click for a close: Escape closes it as that click would.
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        if (QQuickItem* t = title(); t != nullptr && t->property("hovered").toBool()) {
            QMetaObject::invokeMethod(t, "triggered");
            return true;
        }
        return false;
    }
    if (!MenuKeys::takes(*key) || key->text().isEmpty() || !key->text().at(0).isPrint()) {
        return false; // the arrows and Return are the menu's own
    }
    const int count = menu_->property("count").toInt();
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(menu_, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        QString text =
            item != nullptr && item->isEnabled() ? item->property("text").toString() : QString();
        texts << text.remove(QLatin1Char('&'));
    }
    const int found =
        typing_.next(texts, menu_->property("currentIndex").toInt(), key->text(), clock_.elapsed());
    if (found >= 0) {
        menu_->setProperty("currentIndex", found);
    }
    return true;
}

} // namespace ui
