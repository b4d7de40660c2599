#include "MenuKeys.h"

#include <QJSValue>
#include <QKeyEvent>
#include <QQuickWindow>
#include <utility>

namespace ui {

namespace {

constexpr Qt::KeyboardModifiers chordModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool typedCharacter(const QString& text) {
    return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace();
}

// "ppp": one letter typed again and again.
bool oneLetterRepeated(const QString& typed) {
    for (const QChar c : typed) {
        if (c.toCaseFolded() != typed.at(0).toCaseFolded()) {
            return false;
        }
    }
    return true;
}

} // namespace

int TypeAhead::next(const QStringList& rows, int current, const QString& text, qint64 msecs) {
    const int count = static_cast<int>(rows.size());
    if (text.isEmpty() || count == 0) {
        return -1;
    }
    if (typed_.isEmpty() || msecs - typedAt_ > pauseMs) {
        typed_.clear();
    }
    typedAt_ = msecs;
    typed_ += text;
    // One letter again and again: the next row with it after the lit one;
    // else the lit row while it still begins with all that was typed.
    const bool stepping = oneLetterRepeated(typed_);
    const QString prefix = stepping ? typed_.left(1) : typed_;
    const int from = current >= 0 && current < count ? current : (stepping ? -1 : 0);
    for (int i = stepping ? 1 : 0; i <= count; ++i) {
        const int row = ((from + i) % count + count) % count;
        const QString& shown = rows.at(row);
        if (!shown.isEmpty() && shown.startsWith(prefix, Qt::CaseInsensitive)) {
            return row;
        }
    }
    return -1;
}

MenuKeys::MenuKeys(QQuickItem* parent)
    : QQuickItem(parent) {
    setActiveFocusOnTab(false);
    clock_.start();
}

MenuKeys::~MenuKeys() = default;

QString MenuKeys::textIn(const QVariantList& rows, int row) {
    if (row < 0 || row >= rows.size()) {
        return {};
    }
    const QVariant& value = rows.at(row);
    if (value.metaType() == QMetaType::fromType<QJSValue>()) {
        const QJSValue js = value.value<QJSValue>();
        return js.isString() ? js.toString() : QString();
    }
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool MenuKeys::choosable(int row) const {
    return !textIn(rows_, row).isEmpty();
}

void MenuKeys::setRows(const QVariantList& rows) {
    if (rows == rows_) {
        return;
    }
    const QString was = textIn(rows_, current_);
    rows_ = rows;
    emit rowsChanged();
    int next = -1;
    if (pointerRow_ >= 0) {
        // The row now under the resting pointer is the one a click reaches.
        next = choosable(pointerRow_) ? pointerRow_ : -1;
    } else if (!was.isEmpty()) {
        for (int row = 0; row < rows_.size(); ++row) {
            if (textIn(rows_, row) == was) {
                next = row;
                break;
            }
        }
    }
    // Set even when the number is the same: another row may stand there.
    current_ = -2;
    setCurrent(next);
}

void MenuKeys::setCurrent(int row) {
    const int next = row >= 0 && row < rows_.size() ? row : -1;
    if (next == current_) {
        return;
    }
    current_ = next;
    emit currentChanged();
}

void MenuKeys::setActive(bool active) {
    if (active == active_) {
        return;
    }
    active_ = active;
    if (active_) {
        holdFocus();
    } else {
        pointerRow_ = -1;
        typing_.clear();
        setCurrent(-1);
        giveBackFocus();
    }
    emit activeChanged();
}

void MenuKeys::pointer(int row, bool inside) {
    if (!inside) {
        if (pointerRow_ == row) {
            pointerRow_ = -1;
        }
        return;
    }
    pointerRow_ = row;
    if (choosable(row)) {
        setCurrent(row);
    }
}

void MenuKeys::step(int direction) {
    const int count = static_cast<int>(rows_.size());
    if (count == 0 || direction == 0) {
        return;
    }
    const int start = current_ >= 0 ? current_ : (direction > 0 ? -1 : count);
    for (int i = 1; i <= count; ++i) {
        const int row = ((start + direction * i) % count + count) % count;
        if (choosable(row)) {
            setCurrent(row);
            return;
        }
    }
}

void MenuKeys::first() {
    setCurrent(-1);
    step(1);
}

void MenuKeys::last() {
    setCurrent(-1);
    step(-1);
}

void MenuKeys::type(const QString& text, qint64 msecs) {
    QStringList texts;
    texts.reserve(rows_.size());
    for (int row = 0; row < rows_.size(); ++row) {
        texts << textIn(rows_, row);
    }
    if (const int found = typing_.next(texts, current_, text, msecs); found >= 0) {
        setCurrent(found);
    }
}

void MenuKeys::choose() {
    if (choosable(current_)) {
        emit chosen(current_);
    }
}

bool MenuKeys::takes(const QKeyEvent& event) {
    if (event.modifiers() & chordModifiers) {
        return false;
    }
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return typedCharacter(event.text());
    }
}

void MenuKeys::keyPressEvent(QKeyEvent* event) {
    if (!takes(*event)) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        step(-1);
        break;
    case Qt::Key_Down:
        step(1);
        break;
    case Qt::Key_Home:
        first();
        break;
    case Qt::Key_End:
        last();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat()) {
            choose();
        }
        break;
    default:
        type(event->text(), clock_.elapsed());
        break;
    }
    event->accept();
}

void MenuKeys::componentComplete() {
    QQuickItem::componentComplete();
    if (active_) {
        holdFocus();
    }
}

void MenuKeys::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange && data.window == nullptr && active_) {
        // The menu went with its view while open: the keys go back.
        giveBackFocus();
    } else if ((change == ItemSceneChange && data.window != nullptr && active_) ||
               (change == ItemEnabledHasChanged && data.boolValue && active_)) {
        holdFocus();
    }
}

void MenuKeys::holdFocus() {
    QQuickWindow* w = window();
    if (w == nullptr || !isComponentComplete()) {
        return;
    }
    window_ = w;
    if (QQuickItem* before = w->activeFocusItem(); before != this && !isAncestorOf(before)) {
        focusBefore_ = before;
    }
    // The menu's own holders, which keep the keys when it goes with its
    // view (a Loader that drops it is no longer its ancestor by then).
    holders_.clear();
    for (QQuickItem* up = parentItem(); up != nullptr; up = up->parentItem()) {
        holders_ << up;
    }
    forceActiveFocus(Qt::PopupFocusReason);
}

void MenuKeys::giveBackFocus() {
    const QPointer<QQuickItem> before = std::exchange(focusBefore_, nullptr);
    const QList<QPointer<QQuickItem>> holders = std::exchange(holders_, {});
    if (window_ == nullptr) {
        return;
    }
    QQuickItem* const now = window_->activeFocusItem();
    // Only keys still held here (or dropped with the menu) go back; keys
    // taken elsewhere while the menu was open stay there.
    const bool heldHere = now == nullptr || now == this || now->isAncestorOf(this) ||
                          now == window_->contentItem() || holders.contains(now);
    if (!heldHere) {
        return;
    }
    QList<QQuickItem*> chain{this};
    for (const QPointer<QQuickItem>& holder : holders) {
        if (holder != nullptr) {
            chain << holder.data();
        }
    }
    giveKeysTo(*window_, before, chain);
}

void giveKeysTo(QQuickWindow& window, QQuickItem* before, const QList<QQuickItem*>& chain) {
    QQuickItem* const content = window.contentItem();
    if (content == nullptr) {
        return; // the window itself is going
    }
    QQuickItem* const target =
        before != nullptr && before->isVisible() && before->window() == &window ? before : content;
    // The chain lets go up to where the keys go back: an item that holds it
    // (the window's content, a panel) keeps its own focus all along, and has
    // the keys again only once nothing below it has the focus.
    for (QQuickItem* item : chain) {
        if (item == target || item->isAncestorOf(target)) {
            break;
        }
        if (item->hasFocus()) {
            item->setFocus(false, Qt::PopupFocusReason);
        }
    }
    target->forceActiveFocus(Qt::PopupFocusReason);
}

} // namespace ui
