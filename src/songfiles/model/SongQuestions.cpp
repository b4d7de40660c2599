#include "songfiles/model/SongQuestions.h"

#include "songfiles/model/SongNames.h"

#include <QDir>
#include <QUrl>

namespace songfiles {

SongQuestions::SongQuestions(QObject* parent)
    : QObject(parent) {}

SongQuestions::~SongQuestions() = default;

QString SongQuestions::saveChangesDetail() const {
    return songfiles::saveChangesDetail();
}

void SongQuestions::askSaveChanges(const QString& songTitle, ChoiceAnswer answer) {
    if (saveChanges_) {
        answerSaveChanges(Cancel);
    }
    saveChanges_ = std::move(answer);
    saveChangesMessage_ = songfiles::saveChangesMessage(songTitle);
    emit saveChangesChanged();
}

void SongQuestions::askOpenPath(const QString& folder, PathAnswer answer) {
    if (openPanel_) {
        answerOpenPanel(QVariant());
    }
    openPanel_ = std::move(answer);
    openPanelFolder_ = folder;
    emit openPanelChanged();
}

void SongQuestions::askSavePath(const QString& folder, const QString& name, PathAnswer answer) {
    if (savePanel_) {
        answerSavePanel(QVariant());
    }
    savePanel_ = std::move(answer);
    savePanelFolder_ = folder;
    savePanelName_ = name;
    emit savePanelChanged();
}

void SongQuestions::answerSaveChanges(int choice) {
    if (!saveChanges_) {
        return;
    }
    const ChoiceAnswer answer = std::move(saveChanges_);
    saveChanges_ = nullptr;
    emit saveChangesChanged();
    answer(choice == Save ? Save : choice == DontSave ? DontSave : Cancel);
}

void SongQuestions::answerOpenPanel(const QVariant& chosen) {
    if (!openPanel_) {
        return;
    }
    const PathAnswer answer = std::move(openPanel_);
    openPanel_ = nullptr;
    emit openPanelChanged();
    answer(chosenPath(chosen));
}

void SongQuestions::answerSavePanel(const QVariant& chosen) {
    if (!savePanel_) {
        return;
    }
    const PathAnswer answer = std::move(savePanel_);
    savePanel_ = nullptr;
    emit savePanelChanged();
    answer(chosenPath(chosen));
}

std::optional<QString> SongQuestions::chosenPath(const QVariant& chosen) {
    if (!chosen.isValid() || chosen.isNull()) {
        return std::nullopt;
    }
    QUrl url;
    if (chosen.userType() == QMetaType::QUrl) {
        url = chosen.toUrl();
    } else {
        const QString text = chosen.toString();
        if (text.isEmpty()) {
            return std::nullopt;
        }
        if (!text.startsWith(QLatin1String("file:"))) {
            return QDir::isAbsolutePath(text) ? std::optional<QString>(text) : std::nullopt;
        }
        url = QUrl(text);
    }
    if (!url.isLocalFile()) {
        return std::nullopt;
    }
    const QString path = url.toLocalFile();
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

} // namespace songfiles
