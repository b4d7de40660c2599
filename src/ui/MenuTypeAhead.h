#pragma once

// Typed letters in an open menu of Qt Quick Controls (the menu bar's menus,
// Open Recent) light the next item whose text begins with them, as in
// MenuKeys; the menu's own keys (the arrows, Return) stay its own. However
// the menu closes, the keys go back to where they were when it opened
// (unless they went on to something else meanwhile, a dialog a pick opened),
// and Escape in a menu of the menu bar leaves the bar as a click on its
// title does.

#include "MenuKeys.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace ui {

class MenuTypeAhead : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The Menu it types into.
    Q_PROPERTY(QObject* menu READ menu WRITE setMenu NOTIFY menuChanged)

public:
    explicit MenuTypeAhead(QObject* parent = nullptr);

    QObject* menu() const { return menu_; }
    void setMenu(QObject* menu);

signals:
    void menuChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void watchKeys();
    void giveKeysBack();

private:
    // The menu's title in a menu bar, or nullptr.
    QQuickItem* title() const;

    QPointer<QObject> menu_;
    QPointer<QQuickItem> watched_;
    // Where the keys were when the menu opened, in its window.
    QPointer<QQuickItem> keysBefore_;
    QPointer<QQuickWindow> window_;
    TypeAhead typing_;
    QElapsedTimer clock_;
};

} // namespace ui
