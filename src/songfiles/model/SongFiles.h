#pragma once

#include "engine/wire/SongWire.h"
#include "songfiles/model/Autosave.h"
#include "songfiles/model/RecentMenu.h"
#include "songfiles/model/RecoverOffer.h"
#include "songfiles/model/SongQuestions.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace engine {
class EngineClient;
struct Snapshot;
} // namespace engine

// Songs are the engine's files: it writes, reads and lists them at the paths
// this feature chooses. SongFiles asks for them (new, open, save, save as,
// recent songs), saves without asking once a minute and after each step,
// offers an autosaved song back after the engine or the application ended
// while it was played, asks before unsaved changes would be lost, and keeps
// the engine told where exports and takes go.
namespace songfiles {

class Prefs;
class PreferencesModel;

class SongFiles final : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("songfiles/model/PreferencesModel.h")
    Q_PROPERTY(bool hasSong READ hasSong NOTIFY songChanged)
    Q_PROPERTY(QString songTitle READ songTitle NOTIFY songChanged)
    Q_PROPERTY(QString songPath READ songPath NOTIFY songChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY songChanged)
    Q_PROPERTY(QString chipTooltip READ chipTooltip NOTIFY songChanged)
    Q_PROPERTY(QString unsavedDotTooltip READ unsavedDotTooltip CONSTANT)
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY hasUnsavedChangesChanged)
    Q_PROPERTY(bool unsavedMark READ unsavedMark NOTIFY unsavedMarkChanged)
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY windowTitleChanged)
    Q_PROPERTY(QVariantList recentMenu READ recentMenuValue NOTIFY recentChanged)
    Q_PROPERTY(bool hasRecoverOffer READ hasRecoverOffer NOTIFY recoverOfferChanged)
    Q_PROPERTY(QString recoverDetail READ recoverDetailText NOTIFY recoverOfferChanged)
    Q_PROPERTY(QString recoverHeadline READ recoverHeadlineText CONSTANT)
    Q_PROPERTY(QString startFreshTooltip READ startFreshTooltipText CONSTANT)
    Q_PROPERTY(QString recoverTooltip READ recoverTooltipText CONSTANT)
    Q_PROPERTY(songfiles::SongQuestions* questions READ questions CONSTANT)
    Q_PROPERTY(songfiles::PreferencesModel* preferences READ preferences CONSTANT)

public:
    // Seconds the quit-time save may block the application's end.
    static constexpr double terminateSaveTimeout = 2.0;
    // How long a fresh, empty song counts as one being brought back.
    static constexpr double recoverHoldWhileAsking = 30;
    static constexpr double recoverHoldAfterSuccess = 1.5;
    static constexpr double recoverHoldAfterFailure = 8;
    static constexpr double offerMotionSeconds = 1.0;

    // What other features provide; an empty entry falls back as noted.
    struct Hooks {
        // CLEAR for a new song (the play actions' clearSong); without it the
        // action "stop" is sent.
        std::function<void()> clearSong;
        // The input devices listed now and the chosen one; without them, the
        // last snapshot's "audio" block.
        std::function<QStringList()> inputs;
        std::function<std::optional<QString>()> chosenInput;
        // Shows a restored input as chosen before the engine confirms it.
        std::function<void(const QString& name)> showChosenInput;
        // The inputs are an in-app imitation's: none is restored.
        std::function<bool()> inputsImitated;
    };

    SongFiles(engine::EngineClient& client, Prefs& prefs, QObject* parent = nullptr);
    ~SongFiles() override;

    Hooks& hooks() { return hooks_; }
    engine::EngineClient& client() const { return client_; }
    Prefs& prefs() const { return prefs_; }
    SongQuestions* questions() const { return questions_; }
    PreferencesModel* preferences() const { return preferences_; }

    // ---- The apply step ------------------------------------------------------

    // For each snapshot with a song block, before the summon step.
    void applyRecoverOffer(const engine::Snapshot& snapshot);
    // For every snapshot, last: the song, the once-per-connection pushes, the
    // open-last step and the after-step autosave.
    void applySongSnapshot(const engine::Snapshot& snapshot);
    // The socket failed: the next connection pushes and restores again.
    void connectionLost();

    // ---- Queries -------------------------------------------------------------

    const std::optional<engine::SongWire>& song() const { return song_; }
    bool hasSong() const { return song_.has_value(); }
    QString songTitle() const;
    QString songPath() const;
    bool saved() const;
    QString chipTooltip() const;
    QString unsavedDotTooltip() const;
    // Connected, a song, dirty, and at least one committed step.
    bool hasUnsavedChanges() const { return hasUnsavedChanges_; }
    // The window title's "*" and the title chip's dot: unsaved changes, and
    // also, once the engine went away with them, until the song is saved,
    // recovered, replaced or started afresh (the work then lives only in the
    // engine's autosaved copy).
    bool unsavedMark() const { return hasUnsavedChanges_ || unsavedAtLoss_; }
    QString windowTitle() const { return windowTitle_; }
    const QList<engine::RecentSong>& recent() const { return recent_; }
    QVariantList recentMenuValue() const;
    const std::optional<engine::SongAutosave>& recoverOffer() const { return offers_.offer(); }
    bool hasRecoverOffer() const { return offers_.offer().has_value(); }
    QString recoverDetailText() const;
    QString recoverHeadlineText() const { return recoverHeadline(); }
    QString startFreshTooltipText() const { return startFreshTooltip(); }
    QString recoverTooltipText() const { return recoverTooltip(); }
    // Until then a fresh, empty song is one being brought back (the
    // fresh-start SUMMON panel waits); client time.
    double recoverHoldUntil() const { return recoverHoldUntil_; }
    // Key presses wait while the recover card asks.
    bool keysHeld() const { return hasRecoverOffer(); }
    AutosaveSchedule& autosave() { return autosave_; }

    // ---- Song commands ---------------------------------------------------------

    using Completion = std::function<void(bool ok)>;

    // Opens the song at the path; with askToSave, unsaved changes are asked
    // about first.
    Q_INVOKABLE void openSong(const QString& path, bool askToSave);
    // Open…: asks for a song file or folder.
    Q_INVOKABLE void showOpenPanel();
    // A chosen file, or a folder holding "song.velmorin".
    Q_INVOKABLE void openChosenPath(const QString& path);
    // A song handed in from outside (the command line, a later start, the
    // file manager): opened as a chosen path once the engine has said what
    // it holds; before that, it takes the place of opening the last song.
    void openFromOutside(const QString& path);
    void saveSong(const QString& path, bool autosave, Completion completion = {});
    // Save: in place when the song has a file, else as Save As….
    Q_INVOKABLE void save();
    // Save As…: asks for a file; `completion` hears false when cancelled or
    // when there is nothing to save.
    void showSavePanel(Completion completion = {});
    Q_INVOKABLE void saveAs() { showSavePanel(); }
    // New: asks about unsaved changes, then clears the song.
    Q_INVOKABLE void startNewSong();
    // The unsaved-changes question, and acting on its answer before a command.
    void confirmSaveChanges(SongQuestions::ChoiceAnswer answer);
    void handleSaveChangesChoice(SongQuestions::SaveChoice choice, std::function<void()> pending);
    // Sends the output and takes folders to the engine.
    Q_INVOKABLE void pushPrefs();

    // ---- Autosave and recovery -------------------------------------------------

    // Saves the song to its own file when it has one and has changes.
    Q_INVOKABLE void autosaveTick();
    // RECOVER and START FRESH of the recover card.
    Q_INVOKABLE void recoverSong();
    Q_INVOKABLE void startFresh();

    // ---- Quitting --------------------------------------------------------------

    // The unsaved-changes step of quitting: `proceed` hears true to go on
    // quitting, false to stay (Cancel, or a save that failed or was cancelled).
    void unsavedChangesStep(std::function<void(bool proceed)> proceed);
    // The application is ending. When it ends without the unsaved-changes
    // question having been answered (the system asked it to end), a song with
    // its own file and unsaved changes is saved there, waiting at most
    // terminateSaveTimeout; a song without a file is left to the engine's
    // autosaved copy. Returns whether a save was asked for and acknowledged.
    bool saveBeforeTerminate();

signals:
    void songChanged();
    void hasUnsavedChangesChanged();
    void unsavedMarkChanged();
    void windowTitleChanged();
    void recentChanged();
    void recoverOfferChanged();

private:
    void setSong(std::optional<engine::SongWire> song);
    void setRecent(const QList<engine::RecentSong>& recent);
    void refreshUnsaved();
    void setUnsavedAtLoss(bool kept);
    void requestRecent(bool openLast);
    void handleRecentReply(const QString& body, bool openLast);
    void sendOpenSong(const QString& path);
    void saveCurrent(Completion completion);
    // A path chosen in the save dialog: saved at once, unless it would write
    // into a song folder that is already there (not the song's own), which
    // is asked about first; Cancel leaves the song unsaved.
    void saveAfterAsking(const QString& path, Completion completion);
    void startNewSongNow();
    void handlePrefsReply(const QString& body);
    void restoreInput(const engine::Snapshot& snapshot);
    QStringList currentInputs(const engine::Snapshot& snapshot) const;
    double now() const;

    engine::EngineClient& client_;
    Prefs& prefs_;
    Hooks hooks_;
    SongQuestions* questions_;
    PreferencesModel* preferences_;
    AutosaveSchedule autosave_;
    RecoverOffers offers_;

    std::optional<engine::SongWire> song_;
    QList<engine::RecentSong> recent_;
    bool hasUnsavedChanges_ = false;
    bool unsavedAtLoss_ = false;
    QString windowTitle_;
    bool prefsSentForConnect_ = false;
    bool inputRestoreTried_ = false;
    bool openLastTried_ = false;
    std::optional<QString> outsidePath_; // waiting for the first ready song snapshot
    bool quitQuestionAnswered_ = false;
    double recoverHoldUntil_;
};

} // namespace songfiles
