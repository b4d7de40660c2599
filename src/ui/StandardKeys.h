#pragma once

// The desktop's own key sequences for the window commands, as a QML Shortcut
// takes them (Ctrl+W and Ctrl+F4 for Close on most Linux desktops). QML
// reaches the same bindings as `StandardKey.Close`, but the linter of this Qt
// cannot resolve that enum; these typed lists can be checked.

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ui {

class StandardKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList close READ close CONSTANT)
    Q_PROPERTY(QVariantList quit READ quit CONSTANT)
    Q_PROPERTY(QVariantList helpContents READ helpContents CONSTANT)
    // What closes a secondary window: Escape (Cancel) and the Close keys.
    Q_PROPERTY(QVariantList dismiss READ dismiss CONSTANT)

public:
    using QObject::QObject;

    static QVariantList close();
    static QVariantList quit();
    static QVariantList helpContents();
    static QVariantList dismiss();
};

} // namespace ui
