#include "MenuTypeAhead.h"

#include <QKeyEvent>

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

bool MenuTypeAhead::eventFilter(QObject* watched, QEvent* event) {
    if (watched != watched_ || menu_ == nullptr || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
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
