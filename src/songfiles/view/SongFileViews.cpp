#include "SongFileViews.h"

#include "songfiles/model/SongQuestions.h"

#include <QDir>
#include <QKeySequence>

namespace songfiles {

QStringList SongFileViews::songFilters() {
    return {QStringLiteral("Velmorin song (*.velmorin)")};
}

QString SongFileViews::localPath(const QVariant& chosen) {
    return SongQuestions::chosenPath(chosen).value_or(QString());
}

QUrl SongFileViews::folderUrl(const QString& folder) {
    if (folder.isEmpty()) {
        return {};
    }
    return QUrl::fromLocalFile(folder);
}

QUrl SongFileViews::saveFileUrl(const QString& folder, const QString& name) {
    return QUrl::fromLocalFile(
        QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(saveFileName(name)));
}

QString SongFileViews::saveFileName(const QString& name) {
    return name.endsWith(QStringLiteral(".velmorin")) ? name : name + QStringLiteral(".velmorin");
}

QString SongFileViews::typedSaveFile(const QUrl& folder, const QString& typed) {
    if (typed.trimmed().isEmpty() || !folder.isLocalFile()) {
        return {};
    }
    return saveFileName(QDir::cleanPath(QDir(folder.toLocalFile()).absoluteFilePath(typed)));
}

QString SongFileViews::shortcutText(const QString& sequence) {
    return QKeySequence(sequence, QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

} // namespace songfiles
