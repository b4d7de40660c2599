#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// The questions the song commands put to the player and wait on: the
// unsaved-changes question and the open and save dialogs. The view shows
// whichever is asked and answers it; each waits for exactly one answer. A new
// question of the same kind first answers the one still waiting as cancelled.
namespace songfiles {

// Not final: its QML declaration (QML_FOREIGN) derives from it.
class SongQuestions : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool saveChangesOpen READ saveChangesOpen NOTIFY saveChangesChanged)
    Q_PROPERTY(QString saveChangesMessage READ saveChangesMessage NOTIFY saveChangesChanged)
    Q_PROPERTY(QString saveChangesDetail READ saveChangesDetail CONSTANT)
    Q_PROPERTY(bool replaceOpen READ replaceOpen NOTIFY replaceChanged)
    Q_PROPERTY(QString replaceMessage READ replaceMessage NOTIFY replaceChanged)
    Q_PROPERTY(bool openPanelOpen READ openPanelOpen NOTIFY openPanelChanged)
    Q_PROPERTY(QString openPanelFolder READ openPanelFolder NOTIFY openPanelChanged)
    Q_PROPERTY(bool savePanelOpen READ savePanelOpen NOTIFY savePanelChanged)
    Q_PROPERTY(QString savePanelFolder READ savePanelFolder NOTIFY savePanelChanged)
    Q_PROPERTY(QString savePanelName READ savePanelName NOTIFY savePanelChanged)

public:
    // The answers to the unsaved-changes question.
    enum SaveChoice { Save = 0, DontSave = 1, Cancel = 2 };
    Q_ENUM(SaveChoice)

    using ChoiceAnswer = std::function<void(SaveChoice)>;
    // True for Replace, false for Cancel.
    using ReplaceAnswer = std::function<void(bool replace)>;
    // A chosen local path, or nothing when the dialog was cancelled.
    using PathAnswer = std::function<void(std::optional<QString>)>;

    explicit SongQuestions(QObject* parent = nullptr);
    ~SongQuestions() override;

    // "Do you want to save the changes to “title”?" with Save, Don’t Save, Cancel.
    void askSaveChanges(const QString& songTitle, ChoiceAnswer answer);
    // "“name” already exists. Replace it?" with Replace and Cancel, before a
    // save writes into a song folder that is already there.
    void askReplace(const QString& folderName, ReplaceAnswer answer);
    // "Open a song": a song file or a song folder, starting in `folder`.
    void askOpenPath(const QString& folder, PathAnswer answer);
    // "Save the song": a new song file, starting in `folder` with `name`.
    void askSavePath(const QString& folder, const QString& name, PathAnswer answer);

    // The view's answers. The first button maps to Save (0), the second to
    // Don’t Save (1), anything else to Cancel. A dialog answers with a file
    // URL or a path; an empty value, or a URL of no local file, cancels.
    Q_INVOKABLE void answerSaveChanges(int choice);
    Q_INVOKABLE void answerReplace(bool replace);
    Q_INVOKABLE void answerOpenPanel(const QVariant& chosen);
    Q_INVOKABLE void answerSavePanel(const QVariant& chosen);

    bool saveChangesOpen() const { return static_cast<bool>(saveChanges_); }
    QString saveChangesMessage() const { return saveChangesMessage_; }
    QString saveChangesDetail() const;
    bool replaceOpen() const { return static_cast<bool>(replace_); }
    QString replaceMessage() const { return replaceMessage_; }
    bool openPanelOpen() const { return static_cast<bool>(openPanel_); }
    QString openPanelFolder() const { return openPanelFolder_; }
    bool savePanelOpen() const { return static_cast<bool>(savePanel_); }
    QString savePanelFolder() const { return savePanelFolder_; }
    QString savePanelName() const { return savePanelName_; }

    // A chosen value as a local path: a file URL, an absolute path, or a URL
    // without a scheme holding an absolute path. Nothing for an empty value, a
    // relative path or a URL of another scheme.
    static std::optional<QString> chosenPath(const QVariant& chosen);

signals:
    void saveChangesChanged();
    void replaceChanged();
    void openPanelChanged();
    void savePanelChanged();
    // A dialog was accepted with a choice that is no place on this computer
    // (another scheme, a relative path); it is answered as cancelled.
    void choiceRefused(bool saving);

private:
    ChoiceAnswer saveChanges_;
    QString saveChangesMessage_;
    ReplaceAnswer replace_;
    QString replaceMessage_;
    PathAnswer openPanel_;
    QString openPanelFolder_;
    PathAnswer savePanel_;
    QString savePanelFolder_;
    QString savePanelName_;
};

} // namespace songfiles
