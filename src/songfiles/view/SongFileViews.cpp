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
    QString file = name;
    if (!file.endsWith(QStringLiteral(".velmorin"))) {
        file += QStringLiteral(".velmorin");
    }
    return QUrl::fromLocalFile(QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(file));
}

QString SongFileViews::shortcutText(const QString& sequence) {
    return QKeySequence(sequence, QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

} // namespace songfiles
