#pragma once

// The SUMMON feature: the objects the panel's parts edit (the draft and its
// touches, the conversation with the engine, the seed, the energy arc) and
// the operations that span them: opening and closing the panel, reading the
// user's words, summoning and its landing, the energy arc against the song,
// map energy edits and the seed's requests. One instance per client, owned by
// it; everything runs on the main thread.

#include "engine/model/TimeBase.h"
#include "engine/wire/IntentWire.h"
#include "engine/wire/SongCoreRecords.h"
#include "engine/wire/SummonWire.h"
#include "summon/model/MapEnergyEditor.h"
#include "summon/model/SeedPlayer.h"
#include "summon/model/SpeechInput.h"
#include "summon/model/SummonArc.h"
#include "summon/model/SummonConversation.h"
#include "summon/model/SummonDraft.h"
#include "summon/model/SummonSeed.h"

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

namespace songmap {
class ListeningBack;
}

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

    Q_PROPERTY(summon::SummonDraft* draft READ draftObject CONSTANT)
    Q_PROPERTY(summon::SummonConversation* conversation READ conversationObject CONSTANT)
    Q_PROPERTY(summon::SummonSeed* seed READ seedObject CONSTANT)
    Q_PROPERTY(summon::SummonArc* arc READ arcObject CONSTANT)
    // The speech input (set once by the install function).
    Q_PROPERTY(summon::SpeechInput* speech READ speech CONSTANT)

    // The genre table as views read it (Genre::toVariant, in table order).
    Q_PROPERTY(QVariantList genres READ genres CONSTANT)
    // The nine card ids.
    Q_PROPERTY(QStringList cardIds READ cardIds CONSTANT)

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

    // ---- The draft ------------------------------------------------------------

    // Puts the draft back to where a fresh panel starts: the intent for the
    // draft, no touched cards and no reading feedback (the key caption and
    // source, parse note and feedback time stay).
    Q_INVOKABLE void resetDraft();

    // The intent menu's rows. Starting again from the song: a clean draft of
    // the song's intent with no touched cards, no reading and no held arc.
    Q_INVOKABLE void startFromSong();
    // A built-in preset: nothing stays protected, the genre's values come in
    // and its usual energy arc spreads over the song's sections; the words
    // stay. An id outside the table does nothing.
    Q_INVOKABLE void applyPreset(const QString& genre);
    // Empties the words and what the reading made of them; the cards' values,
    // the touched cards and the unsure fields stay.
    Q_INVOKABLE void clearWords();

    // ---- Shaping the draft ----------------------------------------------------

    // An arc edited on the arc card: the draft's arc and the song map's
    // override, held without end.
    Q_INVOKABLE void setDraftArc(const QList<double>& arc);
    // The arc card's shape button: the next of the six shapes over the
    // draft's sections (at least two).
    Q_INVOKABLE void cycleArcShape();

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

    // Return in the prompt field: the words (trimmed) are read first; once
    // the reading has come back for them, the draft is summoned. An empty
    // field summons at once; words still being read are sent again.
    Q_INVOKABLE void submitWords();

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
    // Whether the draft's seed names a file that is there to play.
    Q_INVOKABLE bool seedFileExists() const;
    // Ends a mock seed recording.
    void finishMockSeedRecording();

    // ---- Seams -------------------------------------------------------------------

    SummonNeighbours& neighbours() { return neighbours_; }
    // Listening back: the transport does not read as stopped while it is on
    // (none: never listening back).
    void setListeningBack(const songmap::ListeningBack* listening);
    // Turns the mock summon mode on for this model's life.
    MockSummon* startMockSummon();
    MockSummon* mockSummon() const { return mock_; }
    bool hasMockSummon() const { return mock_ != nullptr; }

    // ---- The parts the panel edits ---------------------------------------------

    SummonDraft& draft() { return *draft_; }
    const SummonDraft& draft() const { return *draft_; }
    SummonConversation& conversation() { return *talk_; }
    const SummonConversation& conversation() const { return *talk_; }
    SummonSeed& seed() { return *seed_; }
    const SummonSeed& seed() const { return *seed_; }
    SummonArc& arc() { return *arc_; }
    const SummonArc& arc() const { return *arc_; }

    SummonDraft* draftObject() const { return draft_; }
    SummonConversation* conversationObject() const { return talk_; }
    SummonSeed* seedObject() const { return seed_; }
    SummonArc* arcObject() const { return arc_; }
    SpeechInput* speech() const { return speech_; }
    void setSpeech(SpeechInput* speech) { speech_ = speech; }

    // The genre table as views read it, and the nine card ids.
    QVariantList genres() const;
    QStringList cardIds() const;

    // ---- Plain state (never notifies) ----------------------------------------

    bool freshShown = false;                          // opened once for a fresh song
    std::optional<engine::ParseWire> lastSnapParse;   // the last reading seen in a snapshot
    std::optional<engine::LastParseWire> lastSnapKey; // the last key caption seen in one
    std::optional<double> awaitingParse;              // a reading request is on its way since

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
    void followTransport();
    void stopSpeech();
    void readInApp(const QString& words, const QString& note);
    void startLanding(double sentAt, double due, qint64 bar, const engine::Intent& intent);
    void landingDue(double sentAt);
    void announceLanding();
    void cancelLanding();
    void summonFailed(double sentAt);
    void toast(const QString& title, const QString& detail, double seconds);

    engine::EngineClient& client_;

    bool panelAvailable_ = true;
    SummonDraft* draft_;
    SummonConversation* talk_;
    SummonSeed* seed_;
    SummonArc* arc_;

    std::optional<Landing> landing_;
    std::optional<double> lastSummonAt_; // when the latest summon was sent
    MockSummon* mock_ = nullptr;
    SpeechInput* speech_ = nullptr;
    SummonNeighbours neighbours_;
    QPointer<const songmap::ListeningBack> listening_;
};

} // namespace summon
