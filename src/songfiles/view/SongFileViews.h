#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What the song files' views need beside the feature: the name the save
// dialog shows first, the song file filter and the shortcuts as the menus show them.
namespace songfiles {

class SongFileViews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList songFilters READ songFilters CONSTANT)

public:
    using QObject::QObject;

    // The open and save dialogs' only filter.
    static QStringList songFilters();
    // `name` with the song extension, as the save dialog first shows it.
    Q_INVOKABLE static QString saveFileName(const QString& name);
    // A portable key sequence ("Ctrl+Shift+S") as the menus write it here.
    Q_INVOKABLE static QString shortcutText(const QString& sequence);
};

} // namespace songfiles
