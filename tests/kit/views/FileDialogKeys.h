#pragma once

// Qt's widget file dialog of a view's FileChooser, driven by keys alone as a
// player without a mouse would: what has the keyboard, typing into it, and
// the names the dialog lists.

#include "ui/FileChooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>

namespace kit {

// The chooser's dialog once it is shown and active, or nothing.
inline QFileDialog* shownFileDialog(QObject* chooser) {
    auto* typed = qobject_cast<ui::FileChooser*>(chooser);
    if (typed == nullptr) {
        return nullptr;
    }
    QFileDialog* dialog = typed->dialog();
    return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
}

// The widget that has the keyboard.
inline QWidget* keyboardWidget() {
    return QApplication::focusWidget();
}

// The dialog's name or path field, when it has the keyboard.
inline QLineEdit* focusedNameField(QFileDialog* dialog) {
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return field != nullptr && dialog != nullptr && dialog->isAncestorOf(field) ? field : nullptr;
}

// Types `text` into whatever has the keyboard (after selecting all of it
// with `replace`), key by key.
inline void typeKeys(const QString& text, bool replace = true) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) {
        return;
    }
    if (replace) {
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    }
    QTest::keyClicks(QApplication::focusWidget(), text);
}

// Sends one key to whatever has the keyboard.
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    if (QWidget* target = QApplication::focusWidget()) {
        QTest::keyClick(target, key, modifiers);
    }
}

// The names the dialog's list shows now.
inline QStringList listedNames(QFileDialog* dialog) {
    QStringList names;
    auto* list =
        dialog != nullptr ? dialog->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
    if (list == nullptr || list->model() == nullptr) {
        return names;
    }
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row) {
        names << list->model()->index(row, 0, root).data().toString();
    }
    return names;
}

} // namespace kit
