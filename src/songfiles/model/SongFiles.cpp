/*
 * Carries out the song's file work through the engine client: opening, saving, starting anew,
 * recent songs, autosave, recovery and the save step of quitting. Snapshots enter through
 * applySongSnapshot, which stores the song block and runs the steps due once per connection or
 * once per run. Requests go out as "song" commands, and their replies, like the answers to
 * questions, arrive in callbacks that check a QPointer because this object may be gone by then.
 * hasUnsavedChanges_ follows the engine's word, while unsavedAtLoss_ remembers changes that were
 * unsaved when the connection went.
 */
#include "songfiles/model/SongFiles.h"

#include "engine/model/EngineClient.h"
#include "engine/wire/Snapshot.h"
#include "songfiles/model/PreferencesModel.h"
#include "songfiles/model/Prefs.h"
#include "songfiles/model/QuitFlow.h"
#include "songfiles/model/SongNames.h"
#include "songfiles/model/SongReplies.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPointer>
#include <utility>

namespace songfiles {

namespace {

const QString& songAction() {
    static const QString name = QStringLiteral("song");
    return name;
}

// The "path" key is left out altogether when there is none, as for "recent" and "recover".
QJsonObject songCommand(const char* op, const std::optional<QString>& path = std::nullopt) {
    QJsonObject value{{QStringLiteral("op"), QLatin1String(op)}};
    if (path) {
        value.insert(QStringLiteral("path"), *path);
    }
    return value;
}

// Each notice tells the outcome of a request of the player's (a save, an
// open): one that reads like a notice still shown is still news.
void post(engine::EngineClient& client, const Notice& notice) {
    client.announce(notice.toast, notice.seconds);
}

} // namespace

SongFiles::SongFiles(engine::EngineClient& client, Prefs& prefs, QObject* parent)
    : QObject(parent)
    , client_(client)
    , prefs_(prefs)
    , questions_(new SongQuestions(this))
    , preferences_(new PreferencesModel(
          prefs, [this] { pushPrefs(); }, this))
    , autosave_(client.timeBase(), [this] { autosaveTick(); })
    , windowTitle_(songfiles::windowTitle(untitledName()))
    , recoverHoldUntil_(engine::distantPast) {
    // Whether changes are unsaved depends on the connection and the map as well as the song block,
    // so either signal has to trigger a new look.
    connect(&client_, &engine::EngineClient::connectedChanged, this, &SongFiles::refreshUnsaved);
    connect(&client_, &engine::EngineClient::mapChanged, this, &SongFiles::refreshUnsaved);
    connect(questions_, &SongQuestions::choiceRefused, this,
            [this](bool saving) { post(client_, notLocalNotice(saving)); });
    autosave_.startRepeating();
}

SongFiles::~SongFiles() = default;

double SongFiles::now() const {
    return client_.now();
}

// ---- State -------------------------------------------------------------------------

void SongFiles::setSong(std::optional<engine::SongWire> song) {
    // An equal block stops here, so repeated snapshots of an unchanged song emit nothing.
    if (song_ == song) {
        return;
    }
    song_ = std::move(song);
    emit songChanged();
    // A changed block need not mean a changed title, so the title has its own comparison and
    // signal.
    const QString title = songfiles::windowTitle(songTitle());
    if (title != windowTitle_) {
        windowTitle_ = title;
        emit windowTitleChanged();
    }
    refreshUnsaved();
}

void SongFiles::setRecent(const QList<engine::RecentSong>& recent) {
    if (recent_ != recent) {
        recent_ = recent;
        emit recentChanged();
    }
}

void SongFiles::refreshUnsaved() {
    // Four things must hold at once: a connection, a song block, its dirty flag and at least one
    // step on the map. Losing the connection therefore turns this false although nothing was
    // saved, which is why the loss is noted below before hasUnsavedChanges_ is overwritten.
    const bool unsaved =
        client_.connected() && song_ && song_->dirty && !client_.map().path.isEmpty();
    // Read before the flags change and compared again at the end, so the signal goes out only when
    // the mark itself differs.
    const bool mark = unsavedMark();
    // The connection went with changes unsaved: they now live only in the
    // engine's autosaved copy.
    if (hasUnsavedChanges_ && !client_.connected()) {
        unsavedAtLoss_ = true;
    }
    if (unsaved != hasUnsavedChanges_) {
        hasUnsavedChanges_ = unsaved;
        emit hasUnsavedChangesChanged();
    }
    if (mark != unsavedMark()) {
        emit unsavedMarkChanged();
    }
}

void SongFiles::setUnsavedAtLoss(bool kept) {
    const bool mark = unsavedMark();
    unsavedAtLoss_ = kept;
    if (mark != unsavedMark()) {
        emit unsavedMarkChanged();
    }
}

QString SongFiles::songTitle() const {
    return songfiles::songTitle(song_);
}

QString SongFiles::songPath() const {
    return song_ && song_->path ? *song_->path : QString();
}

bool SongFiles::saved() const {
    return song_ && song_->path.has_value();
}

QString SongFiles::chipTooltip() const {
    return saved() ? songPath() : QStringLiteral("Not saved yet (") + saveShortcutText() + u')';
}

QString SongFiles::unsavedDotTooltip() const {
    return QStringLiteral("Unsaved changes (") + saveShortcutText() + u')';
}

QVariantList SongFiles::recentMenuValue() const {
    return songfiles::recentMenuValue(recentMenuItems(recent_));
}

QString SongFiles::recoverDetailText() const {
    const auto& offer = offers_.offer();
    return offer ? recoverDetail(*offer, QDateTime::currentDateTime()) : QString();
}

// ---- The apply step ------------------------------------------------------------------

void SongFiles::applyRecoverOffer(const engine::Snapshot& snapshot) {
    switch (offers_.apply(snapshot, client_.sawEngineDeath())) {
    case RecoverOffers::Change::Offered:
        client_.keepMotion(offerMotionSeconds);
        emit recoverOfferChanged();
        break;
    case RecoverOffers::Change::Withdrawn:
        emit recoverOfferChanged();
        break;
    case RecoverOffers::Change::None:
        break;
    }
}

// The map is read from client_ while the song comes from the snapshot, so the client must have
// taken in this snapshot's map before the call. The recover offer has to be settled first as well:
// a clean song with no offer clears unsavedAtLoss_, and an offer made afterwards would come too
// late to keep it.
void SongFiles::applySongSnapshot(const engine::Snapshot& snapshot) {
    // The client keeps the engine block itself (the link reads it).
    setSong(snapshot.song);
    // The engine reports the song's changes again, or a clean song with no
    // autosaved copy on offer: its word counts from now on.
    if (hasUnsavedChanges_ || (song_ && !song_->dirty && !hasRecoverOffer())) {
        setUnsavedAtLoss(false);
    }
    preferences_->setInputs(currentInputs(snapshot));
    // What follows needs a song block. Leaving here also keeps the flags below unset, so their
    // steps wait for the first snapshot that has one.
    if (!snapshot.song) {
        return;
    }
    // Once per connection: connectionLost clears the flag, so after a reconnect the engine is told
    // the folders again and the recent list is fetched anew.
    if (!prefsSentForConnect_) {
        prefsSentForConnect_ = true;
        pushPrefs();
        requestRecent(false);
    }
    restoreInput(snapshot);
    // Once per run, at the first ready snapshot with a song. connectionLost leaves this flag
    // alone, so a reconnect does not open the last song again.
    if (!openLastTried_ && snapshot.ready) {
        openLastTried_ = true;
        // A path handed in from outside wins over the last-song preference. The exchange empties
        // the slot, so the path is opened once.
        if (outsidePath_) {
            openChosenPath(*std::exchange(outsidePath_, std::nullopt));
        } else if (prefs_.openLastSong() && client_.map().path.isEmpty() && !song_->path) {
            // Reached only with an empty map and a song without a path, so opening the last song
            // cannot replace one already under way.
            requestRecent(true);
        }
    }
    autosave_.noteStepCount(client_.map().path.size(), song_->path.has_value());
}

void SongFiles::connectionLost() {
    prefsSentForConnect_ = false;
    inputRestoreTried_ = false;
    // Noted here without asking the client whether it is still connected, so the loss is kept
    // whichever comes first, this call or the connectedChanged signal.
    if (hasUnsavedChanges_) {
        unsavedAtLoss_ = true;
    }
    refreshUnsaved();
}

QStringList SongFiles::currentInputs(const engine::Snapshot& snapshot) const {
    // An installed hook replaces the snapshot's list entirely, even when it returns no inputs.
    if (hooks_.inputs) {
        return hooks_.inputs();
    }
    return snapshot.audio && snapshot.audio->inputs ? *snapshot.audio->inputs : QStringList();
}

void SongFiles::restoreInput(const engine::Snapshot& snapshot) {
    if (inputRestoreTried_ || !client_.engineHasRecording()) {
        return;
    }
    const QStringList inputs = currentInputs(snapshot);
    if (inputs.isEmpty() || (hooks_.inputsImitated && hooks_.inputsImitated())) {
        return;
    }
    // Set only after the checks above, so a snapshot that comes before recording or real inputs
    // are available does not use up the try. From here on this connection has had its one attempt,
    // whatever the outcome.
    inputRestoreTried_ = true;
    const std::optional<QString> chosen =
        hooks_.chosenInput ? hooks_.chosenInput()
                           : (snapshot.audio ? snapshot.audio->input : std::nullopt);
    // An input already chosen is left alone; the remembered one only fills a gap.
    if (chosen) {
        return;
    }
    const std::optional<QString> remembered = prefs_.rememberedInput(inputs);
    // The remembered name comes from stored preferences and need not be in the list it was filed
    // under, so it is checked before being sent.
    if (!remembered || !inputs.contains(*remembered)) {
        return;
    }
    client_.act(QStringLiteral("audio_input"), *remembered);
    if (hooks_.showChosenInput) {
        hooks_.showChosenInput(*remembered);
    }
}

// ---- Recent songs ------------------------------------------------------------------------

void SongFiles::requestRecent(bool openLast) {
    // openLast travels inside the callback, so a plain refresh and a request to open the last song
    // can be pending together without mixing.
    client_.actWithReply(songAction(), songCommand("recent"),
                         [self = QPointer(this), openLast](int, const QString& body) {
                             if (self) {
                                 self->handleRecentReply(body, openLast);
                             }
                         });
}

void SongFiles::handleRecentReply(const QString& body, bool openLast) {
    const std::optional<engine::RecentReply> reply = engine::decodeRecentReply(body.toUtf8());
    // A reply that does not decode, or carries no list, leaves the recent songs as they were.
    if (!reply || !reply->recent) {
        return;
    }
    setRecent(*reply->recent);
    if (!openLast) {
        return;
    }
    // The first song whose file exists is opened, in the engine's order: with A gone and B and C
    // present, B is opened. If none exists, nothing happens.
    for (const engine::RecentSong& song : recent_) {
        if (song.exists) {
            openSong(song.path, false);
            return;
        }
    }
}

// ---- Open --------------------------------------------------------------------------------

void SongFiles::openSong(const QString& path, bool askToSave) {
    // With unsaved changes the open is parked in a callback. It is sent after Don't Save, or after
    // a save that succeeded; Cancel or a failed save drops it.
    if (askToSave && hasUnsavedChanges()) {
        confirmSaveChanges([self = QPointer(this), path](SongQuestions::SaveChoice choice) {
            if (self) {
                self->handleSaveChangesChoice(choice, [self, path] {
                    if (self) {
                        self->sendOpenSong(path);
                    }
                });
            }
        });
        return;
    }
    sendOpenSong(path);
}

void SongFiles::showOpenPanel() {
    questions_->askOpenPath(prefs_.outDir(),
                            [self = QPointer(this)](const std::optional<QString>& path) {
                                if (self && path) {
                                    self->openChosenPath(*path);
                                }
                            });
}

void SongFiles::openChosenPath(const QString& path) {
    QString file = path;
    // A song may be given as its folder, in which case the song file inside it is meant and must
    // exist. Any other path goes on without a check here, so a bad one shows up in the engine's
    // reply.
    if (QFileInfo(path).isDir()) {
        file = QDir(path).filePath(QStringLiteral("song.velmorin"));
        if (!QFileInfo::exists(file)) {
            post(client_, noSongInFolderNotice());
            return;
        }
    }
    openSong(file, true);
}

void SongFiles::openFromOutside(const QString& path) {
    // Until the first ready snapshot the path is only held, for applySongSnapshot to open. There
    // is one slot, so a second call before then replaces the first.
    if (openLastTried_) {
        openChosenPath(path);
    } else {
        outsidePath_ = path;
    }
}

void SongFiles::sendOpenSong(const QString& path) {
    client_.actWithReply(songAction(), songCommand("open", path),
                         [self = QPointer(this), path](int, const QString& body) {
                             if (!self) {
                                 return;
                             }
                             // The notice is posted for a failed open too, but the unsaved mark
                             // and the recent list change only on success, since a failure leaves
                             // the present song in place.
                             const OpenOutcome outcome = openOutcome(body, path);
                             post(self->client_, outcome.notice);
                             if (outcome.ok) {
                                 self->setUnsavedAtLoss(false);
                                 self->requestRecent(false);
                             }
                         });
}

// ---- Save ----------------------------------------------------------------------------------

void SongFiles::saveSong(const QString& path, bool autosave, Completion completion) {
    if (autosave) {
        // Holds autosaveTick back until the reply, which clears it on success and failure alike.
        // Left set, it would stop every later autosave.
        autosave_.inFlight = true;
    }
    client_.actWithReply(songAction(), songCommand("save", path),
                         [self = QPointer(this), path, autosave,
                          completion = std::move(completion)](int, const QString& body) {
                             if (!self) {
                                 return;
                             }
                             if (autosave) {
                                 self->autosave_.inFlight = false;
                             }
                             const SaveOutcome outcome = saveOutcome(body, path, autosave);
                             if (outcome.notice) {
                                 post(self->client_, *outcome.notice);
                             }
                             // An autosave that succeeds leaves unsavedAtLoss_ and the recent list
                             // untouched; only the other saves update them.
                             if (outcome.ok && !autosave) {
                                 self->setUnsavedAtLoss(false);
                                 self->requestRecent(false);
                             }
                             // Runs last, so waiting work such as opening another song starts
                             // after this save's own state is settled.
                             if (completion) {
                                 completion(outcome.ok);
                             }
                         });
}

void SongFiles::save() {
    if (song_ && song_->path) {
        saveSong(*song_->path, false);
    } else {
        showSavePanel();
    }
}

void SongFiles::showSavePanel(Completion completion) {
    // An empty map has nothing to save. The completion hears false, so an open, a new song or a
    // quit waiting on the save does not go ahead.
    if (client_.map().path.isEmpty()) {
        post(client_, nothingToSaveNotice());
        if (completion) {
            completion(false);
        }
        return;
    }
    QDir().mkpath(prefs_.outDir()); // a folder that cannot be made is the dialog's to show
    questions_->askSavePath(
        saveDialogFolder(song_, prefs_.outDir()),
        saveDialogName(song_, client_.status().cfg, QDateTime::currentDateTime()),
        [self = QPointer(this),
         completion = std::move(completion)](const std::optional<QString>& path) {
            if (!self) {
                return;
            }
            // No path means nothing was chosen. That counts as a failed save for whoever waits on
            // the completion.
            if (!path) {
                if (completion) {
                    completion(false);
                }
                return;
            }
            self->saveAfterAsking(*path, completion);
        });
}

void SongFiles::saveAfterAsking(const QString& path, Completion completion) {
    const QString folder = songFolderFor(path);
    // Saving into the song's own folder again, or into one that does not exist yet, needs no
    // question. A song kept in "/music/A" saves there directly, but choosing an existing
    // "/music/B" asks before replacing it.
    const bool ownFolder = song_ && song_->path && songFolderFor(*song_->path) == folder;
    if (ownFolder || !QFileInfo::exists(folder)) {
        saveSong(path, false, std::move(completion));
        return;
    }
    questions_->askReplace(QFileInfo(folder).fileName(),
                           [self = QPointer(this), path, completion](bool replace) {
                               if (self && replace) {
                                   self->saveSong(path, false, completion);
                               } else if (completion) {
                                   // This covers a refusal and also this object being gone: either
                                   // way nothing was saved.
                                   completion(false);
                               }
                           });
}

// Picks between a known path and the dialog as save does, but passes the result on to the caller
// that waits for it.
void SongFiles::saveCurrent(Completion completion) {
    if (song_ && song_->path) {
        saveSong(*song_->path, false, std::move(completion));
    } else {
        showSavePanel(std::move(completion));
    }
}

// ---- New, and the unsaved-changes question ------------------------------------------------

void SongFiles::startNewSong() {
    if (hasUnsavedChanges()) {
        confirmSaveChanges([self = QPointer(this)](SongQuestions::SaveChoice choice) {
            if (self) {
                self->handleSaveChangesChoice(choice, [self] {
                    if (self) {
                        self->startNewSongNow();
                    }
                });
            }
        });
        return;
    }
    startNewSongNow();
}

void SongFiles::startNewSongNow() {
    // The old song is given up here, saved or not, so changes kept from a lost connection stop
    // counting.
    setUnsavedAtLoss(false);
    // The hook, when installed, takes over clearing the song; otherwise the engine is sent "stop".
    if (hooks_.clearSong) {
        hooks_.clearSong();
    } else {
        client_.act(QStringLiteral("stop"));
    }
    post(client_, newSongNotice());
}

void SongFiles::confirmSaveChanges(SongQuestions::ChoiceAnswer answer) {
    questions_->askSaveChanges(songTitle(), std::move(answer));
}

void SongFiles::handleSaveChangesChoice(SongQuestions::SaveChoice choice,
                                        std::function<void()> pending) {
    switch (choice) {
    case SongQuestions::DontSave:
        if (pending) {
            pending();
        }
        return;
    case SongQuestions::Cancel:
        return;
    case SongQuestions::Save:
        // The pending step is moved into the completion because the save is answered after this
        // call has returned. It runs only if the save succeeded; otherwise the present song stays.
        saveCurrent([pending = std::move(pending)](bool ok) {
            if (ok && pending) {
                pending();
            }
        });
        return;
    }
}

// ---- Folder preferences ---------------------------------------------------------------------

void SongFiles::pushPrefs() {
    // The effective takes folder is sent, so the engine gets one even when the player chose none.
    const QJsonObject value{{QStringLiteral("out_dir"), prefs_.outDir()},
                            {QStringLiteral("takes_dir"), prefs_.effectiveTakesDir()}};
    client_.actWithReply(QStringLiteral("prefs"), value,
                         [self = QPointer(this)](int, const QString& body) {
                             if (self) {
                                 self->handlePrefsReply(body);
                             }
                         });
}

void SongFiles::handlePrefsReply(const QString& body) {
    const std::optional<PrefsOutcome> outcome = prefsOutcome(body, prefs_.outDir());
    // Without an outcome the engine reply already held stays; with one, its reply replaces the
    // earlier.
    if (!outcome) {
        return;
    }
    prefs_.setEngineReply(outcome->engineReply);
    if (outcome->notice) {
        post(client_, *outcome->notice);
    }
}

// ---- Autosave and recovery ---------------------------------------------------------------------

void SongFiles::autosaveTick() {
    // An autosave writes only to a path the song already has, so this timer callback never leads
    // to a dialog. A clean song, or an autosave still unanswered, is left for a later tick.
    if (!client_.connected() || autosave_.inFlight || !song_ || !song_->path || !song_->dirty) {
        return;
    }
    saveSong(*song_->path, true);
}

void SongFiles::recoverSong() {
    // Taking the offer empties the card at once, so a second request finds nothing and sends no
    // second command.
    const std::optional<engine::SongAutosave> offer = offers_.take();
    if (!offer) {
        return;
    }
    emit recoverOfferChanged();
    // Read before it is cleared on the next line, because a failed recovery has to put it back.
    const bool sawDeath = client_.sawEngineDeath();
    client_.forgetEngineDeath();
    // This hold covers the wait for the reply. The reply then sets it afresh from its own time,
    // with a length that depends on the outcome.
    recoverHoldUntil_ = now() + recoverHoldWhileAsking;
    client_.actWithReply(
        songAction(), songCommand("recover"),
        [self = QPointer(this), offer = *offer, sawDeath](int, const QString& body) {
            if (!self) {
                return;
            }
            const RecoverOutcome outcome = recoverOutcome(body, offer);
            if (outcome.ok) {
                self->setUnsavedAtLoss(false);
                self->recoverHoldUntil_ = self->now() + recoverHoldAfterSuccess;
            } else {
                // The song is still to be had: its card may come back.
                self->recoverHoldUntil_ = self->now() + recoverHoldAfterFailure;
                // The two steps work together: forget lifts the rule that a copy is offered once,
                // and noting the death again lets a copy made in this run count as wanted.
                self->offers_.forget(offer);
                if (sawDeath) {
                    self->client_.noteEngineDeath();
                }
            }
            post(self->client_, outcome.notice);
        });
}

void SongFiles::startFresh() {
    setUnsavedAtLoss(false);
    if (offers_.offer()) {
        // Dismissing keeps the copy's identity on record, so the next snapshot does not offer the
        // same one again.
        offers_.dismiss();
        emit recoverOfferChanged();
    }
    // With the death forgotten, an autosave made in this run is no longer a reason for an offer.
    client_.forgetEngineDeath();
}

// ---- Quitting ----------------------------------------------------------------------------------

void SongFiles::unsavedChangesStep(std::function<void(bool)> proceed) {
    // proceed receives true when the quit may go on and false when the song stays open. With
    // nothing unsaved it is called before this method returns, otherwise from the answer's
    // callback.
    if (!proceed) {
        return;
    }
    if (!hasUnsavedChanges()) {
        proceed(true);
        return;
    }
    confirmSaveChanges([self = QPointer(this), proceed](SongQuestions::SaveChoice choice) {
        if (!self) {
            proceed(false);
            return;
        }
        switch (afterSaveChoice(choice)) {
        case AfterSaveChoice::Terminate:
            // The player chose to lose the changes, so saveBeforeTerminate must not save them
            // after all.
            self->quitQuestionAnswered_ = true;
            proceed(true);
            return;
        case AfterSaveChoice::Stay:
            proceed(false);
            return;
        case AfterSaveChoice::SaveThenTerminate:
            self->saveCurrent([self, proceed](bool ok) {
                if (ok && self) {
                    self->quitQuestionAnswered_ = true;
                }
                // A failed or cancelled save passes false on and the quit stops. The flag also
                // stays unset, so a later quit can still save.
                proceed(ok);
            });
            return;
        }
    });
}

bool SongFiles::saveBeforeTerminate() {
    // A last save for an end that came without an answered question. False is also returned when
    // there was nothing to do or the song has no path, so it does not by itself mean a failed
    // save.
    if (quitQuestionAnswered_ || !hasUnsavedChanges() || !song_ || !song_->path) {
        return false;
    }
    // Uses the call with a time limit instead of a reply callback, because the result is needed
    // before this method returns.
    const bool saved = client_.actWithTimeout(songAction(), songCommand("save", *song_->path),
                                              terminateSaveTimeout);
    if (saved) {
        qInfo("Velmorin: saved the song before quitting");
    } else {
        qWarning("Velmorin: the song could not be saved before quitting; the engine's "
                 "autosaved copy remains");
    }
    return saved;
}

} // namespace songfiles
