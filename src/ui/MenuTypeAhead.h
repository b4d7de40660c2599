#pragma once

// Typed letters in an open menu of Qt Quick Controls (the menu bar's menus,
// Open Recent) light the next item whose text begins with them, as in
// MenuKeys; the menu's own keys (the arrows, Return) stay its own.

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

private:
    QPointer<QObject> menu_;
    QPointer<QQuickItem> watched_;
    TypeAhead typing_;
    QElapsedTimer clock_;
};

} // namespace ui
