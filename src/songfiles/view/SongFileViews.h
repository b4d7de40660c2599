#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What the song files' views need beside the feature: the dialogs' paths and
// URLs, the song file filter and the shortcuts as the menus show them.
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
    // A dialog's answer (a file URL, a path or nothing) as a local path; empty
    // when it names no local file.
    Q_INVOKABLE static QString localPath(const QVariant& chosen);
    Q_INVOKABLE static QUrl folderUrl(const QString& folder);
    // The save dialog's first choice: `name` with the song extension in `folder`.
    Q_INVOKABLE static QUrl saveFileUrl(const QString& folder, const QString& name);
    // `name` with the song extension, as the save dialog first shows it.
    Q_INVOKABLE static QString saveFileName(const QString& name);
    // The file a name typed into Qt's own save dialog stands for: in the
    // dialog's `folder` (a typed absolute path stands for itself), with the
    // song extension when it has none yet; empty when nothing is typed. Read
    // from the name itself, since the dialog's own answer is a URL made of it
    // where a "#" or "?" in the name starts a fragment or query and the
    // extension lands in front of it.
    Q_INVOKABLE static QString typedSaveFile(const QUrl& folder, const QString& typed);
    // A portable key sequence ("Ctrl+Shift+S") as the menus write it here.
    Q_INVOKABLE static QString shortcutText(const QString& sequence);
};

} // namespace songfiles
