/*
 * Keeps at most one waiting callback for each kind of question, and that callback being set is
 * what makes the question count as open. Asking stores the callback with its texts and signals the
 * view; answering clears it, signals again and then calls it. Dialog answers first pass through
 * chosenPath, which turns a URL or text into an absolute local path or nothing.
 */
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
    // The earlier caller hears Cancel before its callback is overwritten; otherwise it would wait
    // for an answer that never comes.
    if (saveChanges_) {
        answerSaveChanges(Cancel);
    }
    saveChanges_ = std::move(answer);
    saveChangesMessage_ = songfiles::saveChangesMessage(songTitle);
    emit saveChangesChanged();
}

void SongQuestions::askReplace(const QString& folderName, ReplaceAnswer answer) {
    if (replace_) {
        answerReplace(false);
    }
    replace_ = std::move(answer);
    replaceMessage_ = replaceSongMessage(folderName);
    emit replaceChanged();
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
    // With nothing waiting the answer is ignored, so a second answer to the same question has no
    // effect.
    if (!saveChanges_) {
        return;
    }
    // The callback is taken out and the member cleared before the call, so it may ask the same
    // kind of question again without that one being cancelled or wiped. The explicit null is
    // needed because a moved-from std::function is not guaranteed to be empty.
    const ChoiceAnswer answer = std::move(saveChanges_);
    saveChanges_ = nullptr;
    emit saveChangesChanged();
    // A number outside the enum, such as 7, becomes Cancel, so no unknown value reaches the
    // callback.
    answer(choice == Save ? Save : choice == DontSave ? DontSave : Cancel);
}

void SongQuestions::answerReplace(bool replace) {
    if (!replace_) {
        return;
    }
    const ReplaceAnswer answer = std::move(replace_);
    replace_ = nullptr;
    emit replaceChanged();
    answer(replace);
}

void SongQuestions::answerOpenPanel(const QVariant& chosen) {
    if (!openPanel_) {
        return;
    }
    const PathAnswer answer = std::move(openPanel_);
    openPanel_ = nullptr;
    emit openPanelChanged();
    const std::optional<QString> path = chosenPath(chosen);
    if (!path && !chosen.toString().isEmpty()) {
        emit choiceRefused(false);
    }
    answer(path);
}

void SongQuestions::answerSavePanel(const QVariant& chosen) {
    if (!savePanel_) {
        return;
    }
    const PathAnswer answer = std::move(savePanel_);
    savePanel_ = nullptr;
    emit savePanelChanged();
    const std::optional<QString> path = chosenPath(chosen);
    if (!path && !chosen.toString().isEmpty()) {
        emit choiceRefused(true);
    }
    answer(path);
}

namespace {

std::optional<QString> absolutePath(const QString& path) {
    // A relative path would depend on the process's working directory, so it counts as no choice.
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) {
        return std::nullopt;
    }
    return path;
}

// A URL as a local path. Qt's own file dialog hands back a typed name as a
// URL without a scheme whose text is the absolute path; a "#" or "?" typed
// in the name then splits that text into fragment or query, so the path is
// put back together from all three.
std::optional<QString> urlPath(const QUrl& url) {
    if (url.isLocalFile()) {
        // A file on another machine reads as "//host/…": not a place here.
        if (!url.host().isEmpty() && url.host() != QLatin1String("localhost")) {
            return std::nullopt;
        }
        return absolutePath(url.path(QUrl::FullyDecoded));
    }
    if (!url.scheme().isEmpty() || !url.authority().isEmpty()) {
        return std::nullopt;
    }
    QString path = url.path(QUrl::FullyDecoded);
    // Query goes before fragment, as in the URL: "/m/a?b#c" splits into "/m/a", "b" and "c" and is
    // joined back to the same text. Testing for presence rather than content keeps a trailing "?"
    // or "#".
    if (url.hasQuery()) {
        path += u'?' + url.query(QUrl::FullyDecoded);
    }
    if (url.hasFragment()) {
        path += u'#' + url.fragment(QUrl::FullyDecoded);
    }
    return absolutePath(path);
}

} // namespace

std::optional<QString> SongQuestions::chosenPath(const QVariant& chosen) {
    if (!chosen.isValid() || chosen.isNull()) {
        return std::nullopt;
    }
    if (chosen.userType() == QMetaType::QUrl) {
        return urlPath(chosen.toUrl());
    }
    const QString text = chosen.toString();
    // Only text starting with "file:" is parsed as a URL and percent-decoded; in a plain path,
    // "%20" or "#" stays as typed.
    if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        return urlPath(QUrl(text));
    }
    return absolutePath(text);
}

} // namespace songfiles
