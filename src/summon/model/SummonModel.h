#pragma once

// The observable model behind the SUMMON panel: the intent the user is
// shaping (the draft), which of its cards the user has made their own, the
// engine's current intent, the feedback of the last reading of the user's
// words, the seed's state, a pending mid-song landing, and the energy arc the
// song map shows while the user edits it. It also holds the operations that
// shape the draft without talking to the engine. One instance per client,
// owned by it; everything runs on the main thread.

#include "engine/model/TimeBase.h"
#include "engine/wire/IntentWire.h"
#include "engine/wire/SongCoreRecords.h"
#include "engine/wire/SummonWire.h"
#include "summon/model/MapEnergyEditor.h"
#include "summon/model/SeedPlayer.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <limits>
#include <optional>

namespace engine {
class EngineClient;
struct Snapshot;
} // namespace engine

namespace summon {

struct Genre;
class MockSummon;

// A hold that only something else ends.
inline constexpr double distantFuture = std::numeric_limits<double>::infinity();

// What the model asks of the features beside it: the song's recovery offer,
// the Library panel and the panel's speech input. Entries left empty read as
// the feature being absent (no offer, no hold, Library closed).
struct SummonNeighbours {
    std::function<bool()> recoverOfferShowing;
    // Until when a fresh song does not open the panel by itself.
    std::function<double()> recoverHoldUntil;
    std::function<bool()> libraryOpen;
    std::function<void()> closeLibrary;
    // Ends listening; without one the model only clears `listening`.
    std::function<void()> stopSpeech;
};

class SummonModel final : public QObject, public MapEnergyEditor {
    Q_OBJECT
    Q_INTERFACES(summon::MapEnergyEditor)

    Q_PROPERTY(bool open READ open NOTIFY openChanged)
    Q_PROPERTY(QVariantMap draft READ draftValue NOTIFY draftChanged)
    Q_PROPERTY(bool dirty READ dirty NOTIFY dirtyChanged)
    Q_PROPERTY(QStringList touched READ touchedValue NOTIFY touchedChanged)
    Q_PROPERTY(QVariant serverIntent READ serverIntentValue NOTIFY serverIntentChanged)
    Q_PROPERTY(bool supported READ supported NOTIFY supportedChanged)
    Q_PROPERTY(bool fieldFocused READ fieldFocused WRITE setFieldFocused NOTIFY fieldFocusedChanged)
    Q_PROPERTY(bool parsing READ parsing NOTIFY parsingChanged)
    Q_PROPERTY(QString lastParsedText READ lastParsedText NOTIFY lastParsedTextChanged)
    Q_PROPERTY(QVariantList understood READ understoodValue NOTIFY understoodChanged)
    Q_PROPERTY(QStringList unsure READ unsure NOTIFY unsureChanged)
    Q_PROPERTY(QStringList ignored READ ignored NOTIFY ignoredChanged)
    Q_PROPERTY(QVariantMap captions READ captionsValue NOTIFY captionsChanged)
    Q_PROPERTY(QStringList unsureSections READ unsureSectionsValue NOTIFY unsureSectionsChanged)
    Q_PROPERTY(QVariant keyCaption READ keyCaptionValue NOTIFY keyCaptionChanged)
    Q_PROPERTY(QVariant keySource READ keySourceValue NOTIFY keySourceChanged)
    Q_PROPERTY(QVariant feedbackAt READ feedbackAtValue NOTIFY feedbackAtChanged)
    Q_PROPERTY(bool glowing READ glowing NOTIFY glowingChanged)
    Q_PROPERTY(QVariant parseNote READ parseNoteValue NOTIFY parseNoteChanged)
    Q_PROPERTY(bool listening READ listening NOTIFY listeningChanged)
    Q_PROPERTY(QString transcript READ transcript NOTIFY transcriptChanged)
    Q_PROPERTY(QVariant speechNote READ speechNoteValue NOTIFY speechNoteChanged)
    Q_PROPERTY(QList<double> spokenPeaks READ spokenPeaks NOTIFY spokenPeaksChanged)
    Q_PROPERTY(QVariant seedBusy READ seedBusyValue NOTIFY seedBusyChanged)
    Q_PROPERTY(QList<double> seedPeaks READ seedPeaks NOTIFY seedPeaksChanged)
    Q_PROPERTY(QVariant seedPeaksPath READ seedPeaksPathValue NOTIFY seedPeaksPathChanged)
    Q_PROPERTY(bool seedRecording READ seedRecording NOTIFY seedRecordingChanged)
    Q_PROPERTY(bool seedPlaying READ seedPlaying NOTIFY seedPlayingChanged)
    Q_PROPERTY(QVariant pendingSince READ pendingSinceValue NOTIFY pendingSinceChanged)
    Q_PROPERTY(QVariant pendingDue READ pendingDueValue NOTIFY pendingDueChanged)
    Q_PROPERTY(QVariant arcDragging READ arcDraggingValue WRITE setArcDraggingValue NOTIFY
                   arcDraggingChanged)
    Q_PROPERTY(
        bool showMapEnergy READ showMapEnergy WRITE setShowMapEnergy NOTIFY showMapEnergyChanged)
    Q_PROPERTY(int tapCount READ tapCount NOTIFY tapCountChanged)
    Q_PROPERTY(bool menuOpen READ menuOpen WRITE setMenuOpen NOTIFY menuOpenChanged)
    Q_PROPERTY(int arcShape READ arcShape WRITE setArcShape NOTIFY arcShapeChanged)

    // The genre table as views read it (Genre::toVariant, in table order).
    Q_PROPERTY(QVariantList genres READ genres CONSTANT)
    // The nine card ids.
    Q_PROPERTY(QStringList cardIds READ cardIds CONSTANT)
    // The mock summon mode answers in the app ("MOCK SUMMON" badge).
    Q_PROPERTY(bool mock READ hasMockSummon NOTIFY mockChanged)
    // A fresh song: a summon sets the song's intent instead of landing on the
    // next bar.
    Q_PROPERTY(bool transportStopped READ isTransportStopped NOTIFY transportStoppedChanged)

public:
    // One arc section: a plan section or an equal slice of the song.
    using Section = engine::PlanSection;

    // Parented to the client, whose time, map, status and engine energy the
    // operations read.
    explicit SummonModel(engine::EngineClient& client);
    ~SummonModel() override;
    SummonModel(const SummonModel&) = delete;
    SummonModel& operator=(const SummonModel&) = delete;

    engine::EngineClient& client() const { return client_; }

    // ---- Cards --------------------------------------------------------------

    // Marks a card as set by the user: the draft is dirty, the card joins
    // `touched` and loses its caption and unsure mark; "key" also drops the
    // key caption and source while a caption shows. Unknown ids do nothing.
    Q_INVOKABLE void touch(const QString& card);

    // The card that shows a reading's field, or "" when none does.
    Q_INVOKABLE QString cardForField(const QString& field) const;

    // Puts the draft back to where a fresh panel starts: the intent for the
    // draft, no touched cards and no reading feedback (the key caption and
    // source, parse note and feedback time stay).
    Q_INVOKABLE void resetDraft();

    // ---- Shaping the draft ----------------------------------------------------

    // A genre chosen on the genre card or in the menu: id and profile, and
    // its tempo, mood and palette where the user has not set them. Never the
    // key, length, arc, feel or seed.
    void pickGenre(const Genre& genre);
    // By id; an id outside the table does nothing.
    Q_INVOKABLE void pickGenre(const QString& id);

    // An arc edited on the arc card: the draft's arc and the song map's
    // override, held without end.
    Q_INVOKABLE void setDraftArc(const QList<double>& arc);

    // One tap of the tempo card's tap button.
    Q_INVOKABLE void tapTempo();

    // Folds a reading of the user's words into the draft and the feedback:
    // captions, unsure marks, key caption, touched cards, and a 3 s glow.
    void applyReading(const std::optional<engine::Intent>& intent, const engine::ParseWire& reading,
                      const std::optional<QString>& note = std::nullopt);

    // ---- The draft and the song's energy -------------------------------------

    // The intent a fresh draft starts from: the engine's intent (with the
    // held arc override), else one built from the song's configuration.
    engine::Intent intentForDraft() const;

    // The arc's sections: the plan's when it has `count` of them (without a
    // count: all of them, 9 slices when there is no plan), else `count`
    // equal slices of the song.
    QList<Section> arcSections(std::optional<qint64> count = std::nullopt) const;
    // For views: name, start and bars of each; a negative count means none.
    Q_INVOKABLE QVariantList arcSectionList(int count = -1) const;

    // An arc spread over the song's bars (one value per section), smoothed.
    QList<double> perBarEnergy(const QList<double>& arc) const;
    // The engine's per-bar energy averaged over `count` arc sections; the
    // sections' typical energies when the engine sent none.
    QList<double> sectionEnergyFromServer(qint64 count) const;
    // The arc a song-map energy edit starts from.
    QList<double> editableArc() const;

    // The per-bar energy of the held arc override, or nothing. Drops an
    // override whose hold has passed while the panel is closed.
    std::optional<QList<double>> mapSectionEnergy();
    // The song map's energy follows the override, else the engine's energy.
    void refreshMapEnergy();

    // ---- The conversation with the engine ------------------------------------

    // The snapshot's "intent", "summon" and "parse" blocks, and the panel's
    // opening by itself on a fresh song. Registered as the SUMMON applier.
    void applySummonSnapshot(const engine::Snapshot& snapshot);

    // Summons the draft: a fresh song takes it at once (the panel closes); mid
    // song it lands on the next bar, announced when it does. Ignored while a
    // landing is pending.
    Q_INVOKABLE void summonNow();

    // Opens the panel (closing the Library first); a clean draft starts over
    // from the song's intent, a dirty one keeps the user's arc on the map.
    // Does nothing while no panel can show it.
    Q_INVOKABLE void openSummon();
    // Whether a SUMMON panel is there to show the model (true unless the
    // application has none): without one the panel never opens, so it cannot
    // hold the keys behind something the player cannot see.
    void setPanelAvailable(bool available) { panelAvailable_ = available; }
    bool panelAvailable() const { return panelAvailable_; }
    // Closes the panel; `afterSummon` keeps the summoned arc on the map for a
    // while, otherwise the map goes back to the engine's energy. Cancels a
    // pending landing's announcement.
    Q_INVOKABLE void closeSummon(bool afterSummon = false);
    // Escape while the panel is open: closes the intent menu, else stops
    // listening, else closes the panel.
    Q_INVOKABLE void summonEscape();
    // Tells the engine whether the panel is open (only an engine that takes
    // SUMMON, and never in mock mode).
    void sendSummonOpen(bool open);

    // Asks the engine to read the user's words (trimmed; only white space does
    // nothing). An engine that cannot is answered by the in-app reader.
    Q_INVOKABLE void parseSummonText(const QString& words);

    // No step played, transport stopped, song not complete, not listening
    // back.
    bool isTransportStopped() const;

    // The replies; each checks the request it belongs to is still wanted.
    void handleParseReply(int status, const QString& body, const QString& words);
    void handleSummonReply(int status, const QString& body, const engine::Intent& intent,
                           bool fresh, double sentAt);
    void configureFallback(const engine::Intent& intent, bool fresh);
    void handleMapEnergyReply(int status, const QString& body);

    // ---- Energy edits on the song map (a vertical ⌘-drag) ----------------------

    // The arc section holding a bar; 0 before the first or without sections.
    Q_INVOKABLE int mapSectionAt(qint64 bar) const override;
    // Sets one section's energy (clamped into 0..1, two decimals) on the map
    // and in the draft's arc; the draft stays clean or dirty as it was.
    Q_INVOKABLE void setMapEnergyPoint(int index, double energy) override;
    // Sends the engine its own intent with the edited arc.
    Q_INVOKABLE void commitMapEnergy() override;

    // ---- The seed ------------------------------------------------------------------

    // A file chosen or dropped: it becomes the seed and the engine analyses it.
    Q_INVOKABLE void analyseSeed(const QUrl& file);
    // REC on the seed card: starts recording a seed from the input (8 bars at
    // most), or stops it.
    Q_INVOKABLE void toggleSeedRecording();
    void handleSeedReply(int status, const QString& body, const std::optional<QString>& path,
                         bool recorded);
    // Puts a seed with its detected values into the draft.
    void applySeed(const QString& path, const std::optional<engine::SeedDetected>& detected,
                   bool recorded, const std::optional<QString>& note);
    Q_INVOKABLE void toggleSeedLayer();
    Q_INVOKABLE void clearSeed();
    // Plays the seed file once, or stops it. Ends with the player's own end,
    // or stopped after 60 s.
    Q_INVOKABLE void toggleSeedPlayback();
    // Reads the file's peaks off the main thread; kept only while the path is
    // still `seedPeaksPath`.
    void loadSeedPeaks(const QString& path);
    // Ends a mock seed recording.
    void finishMockSeedRecording();

    // ---- Seams -------------------------------------------------------------------

    SummonNeighbours& neighbours() { return neighbours_; }
    // Replaces how seed players are made (tests; the build's own otherwise).
    void setSeedPlayerFactory(SeedPlayerFactory factory);
    // Turns the mock summon mode on for this model's life.
    MockSummon* startMockSummon();
    MockSummon* mockSummon() const { return mock_; }
    bool hasMockSummon() const { return mock_ != nullptr; }

    // ---- Observed state --------------------------------------------------------

    bool open() const { return open_; }
    const engine::Intent& draft() const { return draft_; }
    bool dirty() const { return dirty_; }
    const QSet<QString>& touched() const { return touched_; }
    const std::optional<engine::Intent>& serverIntent() const { return serverIntent_; }
    bool supported() const { return supported_; }
    bool fieldFocused() const { return fieldFocused_; }
    bool parsing() const { return parsing_; }
    const QString& lastParsedText() const { return lastParsedText_; }
    const QList<engine::ParseItem>& understood() const { return understood_; }
    const QStringList& unsure() const { return unsure_; }
    const QStringList& ignored() const { return ignored_; }
    const QMap<QString, QString>& captions() const { return captions_; }
    const QSet<QString>& unsureSections() const { return unsureSections_; }
    const std::optional<QString>& keyCaption() const { return keyCaption_; }
    const std::optional<QString>& keySource() const { return keySource_; }
    std::optional<double> feedbackAt() const { return feedbackAt_; }
    bool glowing() const { return glowing_; }
    const std::optional<QString>& parseNote() const { return parseNote_; }
    bool listening() const { return listening_; }
    const QString& transcript() const { return transcript_; }
    const std::optional<QString>& speechNote() const { return speechNote_; }
    const QList<double>& spokenPeaks() const { return spokenPeaks_; }
    const std::optional<QString>& seedBusy() const { return seedBusy_; }
    const QList<double>& seedPeaks() const { return seedPeaks_; }
    const std::optional<QString>& seedPeaksPath() const { return seedPeaksPath_; }
    bool seedRecording() const { return seedRecording_; }
    bool seedPlaying() const { return seedPlaying_; }
    std::optional<double> pendingSince() const { return pendingSince_; }
    std::optional<double> pendingDue() const { return pendingDue_; }
    std::optional<qint64> arcDragging() const { return arcDragging_; }
    bool showMapEnergy() const { return showMapEnergy_; }
    int tapCount() const { return tapCount_; }
    bool menuOpen() const { return menuOpen_; }
    int arcShape() const { return arcShape_; }

    // Every setter stores and notifies only on a real change. The draft's
    // tonic is kept in 0..11.
    void setOpen(bool open);
    void setDraft(const engine::Intent& draft);
    // An edit made in place on the draft: always notifies.
    void editDraft(const std::function<void(engine::Intent&)>& edit);
    void setDirty(bool dirty);
    // Set values hold card ids only; others are dropped.
    void setTouched(const QSet<QString>& touched);
    void setServerIntent(const std::optional<engine::Intent>& intent);
    void setSupported(bool supported);
    void setFieldFocused(bool focused);
    void setParsing(bool parsing);
    void setLastParsedText(const QString& text);
    void setUnderstood(const QList<engine::ParseItem>& items);
    void setUnsure(const QStringList& fields);
    void setIgnored(const QStringList& words);
    void setCaptions(const QMap<QString, QString>& captions);
    void setUnsureSections(const QSet<QString>& cards);
    void setKeyCaption(const std::optional<QString>& caption);
    void setKeySource(const std::optional<QString>& source);
    void setFeedbackAt(std::optional<double> at);
    void setGlowing(bool glowing);
    void setParseNote(const std::optional<QString>& note);
    void setListening(bool listening);
    void setTranscript(const QString& transcript);
    void setSpeechNote(const std::optional<QString>& note);
    void setSpokenPeaks(const QList<double>& peaks);
    void setSeedBusy(const std::optional<QString>& busy);
    void setSeedPeaks(const QList<double>& peaks);
    void setSeedPeaksPath(const std::optional<QString>& path);
    void setSeedRecording(bool recording);
    void setSeedPlaying(bool playing);
    void setPendingSince(std::optional<double> at);
    void setPendingDue(std::optional<double> at);
    void setArcDragging(std::optional<qint64> index);
    void setShowMapEnergy(bool show);
    void setMenuOpen(bool open);
    void setArcShape(int shape);

    // QML forms of the record, set and optional values.
    QVariantMap draftValue() const;
    QStringList touchedValue() const;
    QVariant serverIntentValue() const;
    QVariantList understoodValue() const;
    QVariantMap captionsValue() const;
    QStringList unsureSectionsValue() const;
    QVariant keyCaptionValue() const;
    QVariant keySourceValue() const;
    QVariant feedbackAtValue() const;
    QVariant parseNoteValue() const;
    QVariant speechNoteValue() const;
    QVariant seedBusyValue() const;
    QVariant seedPeaksPathValue() const;
    QVariant pendingSinceValue() const;
    QVariant pendingDueValue() const;
    QVariant arcDraggingValue() const;
    void setArcDraggingValue(const QVariant& index);
    QVariantList genres() const;
    QStringList cardIds() const;

    // ---- Plain state (never notifies) ----------------------------------------

    // An arc the user set, drawn on the song map instead of the engine's
    // energy until the engine's intent catches up.
    std::optional<QList<double>> arcOverride;
    // Until when the override is held after a summon.
    std::optional<double> arcHoldUntil;
    bool freshShown = false;                          // opened once for a fresh song
    std::optional<engine::ParseWire> lastSnapParse;   // the last reading seen in a snapshot
    std::optional<engine::LastParseWire> lastSnapKey; // the last key caption seen in one
    std::optional<double> awaitingParse;              // a reading request is on its way since
    QList<double> taps;                               // tempo tap times, oldest first, at most 5

signals:
    void openChanged();
    void draftChanged();
    void dirtyChanged();
    void touchedChanged();
    void serverIntentChanged();
    void supportedChanged();
    void fieldFocusedChanged();
    void parsingChanged();
    void lastParsedTextChanged();
    void understoodChanged();
    void unsureChanged();
    void ignoredChanged();
    void captionsChanged();
    void unsureSectionsChanged();
    void keyCaptionChanged();
    void keySourceChanged();
    void feedbackAtChanged();
    void glowingChanged();
    void parseNoteChanged();
    void listeningChanged();
    void transcriptChanged();
    void speechNoteChanged();
    void spokenPeaksChanged();
    void seedBusyChanged();
    void seedPeaksChanged();
    void seedPeaksPathChanged();
    void seedRecordingChanged();
    void seedPlayingChanged();
    void pendingSinceChanged();
    void pendingDueChanged();
    void arcDraggingChanged();
    void showMapEnergyChanged();
    void tapCountChanged();
    void menuOpenChanged();
    void arcShapeChanged();
    void mockChanged();
    void transportStoppedChanged();

private:
    // A mid-song summon waiting for its bar.
    struct Landing {
        double sentAt = 0;
        qint64 bar = 0;
        engine::Intent intent;
        bool answered = false; // the engine took it (or the mock did)
        bool due = false;      // its bar has come
        std::optional<engine::TimeBase::Handle> task;
    };

    double now() const;
    void startGlow();
    void followTransport();
    void stopSpeech();
    void readInApp(const QString& words, const QString& note);
    void startLanding(double sentAt, double due, qint64 bar, const engine::Intent& intent);
    void landingDue(double sentAt);
    void announceLanding();
    void cancelLanding();
    void summonFailed(double sentAt);
    void stopSeedPlayer();
    void seedPlaybackEnded(quint64 playback);
    void toast(const QString& title, const QString& detail, double seconds);

    engine::EngineClient& client_;

    bool open_ = false;
    bool panelAvailable_ = true;
    engine::Intent draft_;
    bool dirty_ = false;
    QSet<QString> touched_;
    std::optional<engine::Intent> serverIntent_;
    bool supported_ = false;
    bool fieldFocused_ = false;
    bool parsing_ = false;
    QString lastParsedText_;
    QList<engine::ParseItem> understood_;
    QStringList unsure_;
    QStringList ignored_;
    QMap<QString, QString> captions_;
    QSet<QString> unsureSections_;
    std::optional<QString> keyCaption_;
    std::optional<QString> keySource_;
    std::optional<double> feedbackAt_;
    bool glowing_ = false;
    std::optional<QString> parseNote_;
    bool listening_ = false;
    QString transcript_;
    std::optional<QString> speechNote_;
    QList<double> spokenPeaks_;
    std::optional<QString> seedBusy_;
    QList<double> seedPeaks_;
    std::optional<QString> seedPeaksPath_;
    bool seedRecording_ = false;
    bool seedPlaying_ = false;
    std::optional<double> pendingSince_;
    std::optional<double> pendingDue_;
    std::optional<qint64> arcDragging_;
    bool showMapEnergy_ = true;
    int tapCount_ = 0;
    bool menuOpen_ = false;
    int arcShape_ = 0;

    // The running glow timer of the last reading.
    std::optional<engine::TimeBase::Handle> glowTask_;

    std::optional<Landing> landing_;
    std::optional<double> lastSummonAt_; // when the latest summon was sent
    bool transportStopped_ = false;

    // The seed player of the last playback, and which playback it is.
    QPointer<SeedPlayer> player_;
    quint64 playback_ = 0;
    std::optional<engine::TimeBase::Handle> playbackCap_;
    SeedPlayerFactory playerFactory_;

    MockSummon* mock_ = nullptr;
    SummonNeighbours neighbours_;
};

} // namespace summon
