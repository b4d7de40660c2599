#pragma once

#include "engine/link/Reveal.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

// What the preferences window shows and changes: where exports and takes go,
// the two switches for starting and quitting, and the remembered inputs. Every
// change goes through the preferences store, which keeps it at once; a folder
// change is also sent to the engine.
namespace songfiles {

class Prefs;

class PreferencesModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString outDir READ outDir NOTIFY foldersChanged)
    Q_PROPERTY(QString outDirShown READ outDirShown NOTIFY foldersChanged)
    Q_PROPERTY(QString outDirNote READ outDirNote CONSTANT)
    Q_PROPERTY(QString takesDir READ takesDir NOTIFY foldersChanged)
    Q_PROPERTY(QString takesDirShown READ takesDirShown NOTIFY foldersChanged)
    Q_PROPERTY(QString takesDirNote READ takesDirNote NOTIFY foldersChanged)
    Q_PROPERTY(bool takesDirChosen READ takesDirChosen NOTIFY foldersChanged)
    Q_PROPERTY(QVariant engineReply READ engineReplyValue NOTIFY engineReplyChanged)
    Q_PROPERTY(bool quitEngineWithApp READ quitEngineWithApp WRITE setQuitEngineWithApp NOTIFY
                   quitEngineWithAppChanged)
    Q_PROPERTY(bool openLastSong READ openLastSong WRITE setOpenLastSong NOTIFY openLastSongChanged)
    Q_PROPERTY(QString rememberedInputDetail READ rememberedInputDetail NOTIFY inputsChanged)
    Q_PROPERTY(bool canForgetInputs READ canForgetInputs NOTIFY inputsChanged)

public:
    // `pushPrefs` sends the folders to the engine.
    PreferencesModel(Prefs& prefs, std::function<void()> pushPrefs, QObject* parent = nullptr);
    ~PreferencesModel() override;

    // Where REVEAL shows folders (the desktop's file manager by default).
    void setDesktop(std::unique_ptr<engine::Desktop> desktop);
    // The input devices connected now (the last snapshot's list).
    void setInputs(const QStringList& inputs);
    const QStringList& inputs() const { return inputs_; }

    QString outDir() const;
    QString outDirShown() const;
    QString outDirNote() const;
    QString takesDir() const; // the Takes folder in effect
    QString takesDirShown() const;
    QString takesDirNote() const;
    bool takesDirChosen() const;
    QVariant engineReplyValue() const;
    bool quitEngineWithApp() const;
    void setQuitEngineWithApp(bool on);
    bool openLastSong() const;
    void setOpenLastSong(bool on);
    QString rememberedInputDetail() const;
    bool canForgetInputs() const;

    // A folder chosen in the folder dialog (a file URL or a path; nothing
    // chosen changes nothing and sends nothing). Choosing the Takes folder
    // always makes it the player's choice, even when it is the default one.
    Q_INVOKABLE void chooseOutputFolder(const QVariant& chosen);
    Q_INVOKABLE void chooseTakesFolder(const QVariant& chosen);
    // DEFAULT: takes go into the Output folder again.
    Q_INVOKABLE void useDefaultTakesFolder();
    // CLEAR: every remembered input is forgotten.
    Q_INVOKABLE void forgetRememberedInputs();
    // REVEAL: the folder is made when missing, then shown.
    Q_INVOKABLE void revealFolder(const QString& path);
    Q_INVOKABLE void revealOutputFolder() { revealFolder(outDir()); }
    Q_INVOKABLE void revealTakesFolder() { revealFolder(takesDir()); }

signals:
    void foldersChanged();
    void engineReplyChanged();
    void quitEngineWithAppChanged();
    void openLastSongChanged();
    void inputsChanged();

private:
    Prefs& prefs_;
    std::function<void()> pushPrefs_;
    std::unique_ptr<engine::Desktop> desktop_;
    QStringList inputs_;
};

} // namespace songfiles
