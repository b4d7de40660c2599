#pragma once

// The SUMMON feature as one object: the panel's opening and closing, the
// snapshot's SUMMON blocks, and the parts it is made of. The parts that hold
// state (the draft and its touches, the conversation with the engine, the
// seed, the energy arc, the speech input) and those that act (shaping the
// draft, reading the words, summoning and its landing, the arc against the
// song, the seed's requests) are made here and reach each other through it.
// It is the song map's MapEnergyEditor. One instance per client, owned by
// it; everything runs on the main thread.

#include "summon/model/DraftShaping.h"
#include "summon/model/MapEnergyEditor.h"
#include "summon/model/SeedPlayer.h"
#include "summon/model/SeedRequests.h"
#include "summon/model/SongEnergy.h"
#include "summon/model/SpeechInput.h"
#include "summon/model/SummonArc.h"
#include "summon/model/SummonConversation.h"
#include "summon/model/SummonDraft.h"
#include "summon/model/SummonLanding.h"
#include "summon/model/SummonSeed.h"
#include "summon/model/WordsReading.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <limits>

namespace engine {
class EngineClient;
struct Snapshot;
} // namespace engine

namespace songmap {
class ListeningBack;
}

namespace summon {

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

    // The parts that hold the panel's state.
    Q_PROPERTY(summon::SummonDraft* draft READ draftObject CONSTANT)
    Q_PROPERTY(summon::SummonConversation* conversation READ conversationObject CONSTANT)
    Q_PROPERTY(summon::SummonSeed* seed READ seedObject CONSTANT)
    Q_PROPERTY(summon::SummonArc* arc READ arcObject CONSTANT)
    // The speech input (set once by the install function).
    Q_PROPERTY(summon::SpeechInput* speech READ speech CONSTANT)
    // The parts that act on them.
    Q_PROPERTY(summon::DraftShaping* shaping READ shapingObject CONSTANT)
    Q_PROPERTY(summon::WordsReading* words READ wordsObject CONSTANT)
    Q_PROPERTY(summon::SummonLanding* landing READ landingObject CONSTANT)
    Q_PROPERTY(summon::SeedRequests* seedRequests READ seedRequestsObject CONSTANT)

    // The genre table as views read it (Genre::toVariant, in table order).
    Q_PROPERTY(QVariantList genres READ genres CONSTANT)
    // The nine card ids.
    Q_PROPERTY(QStringList cardIds READ cardIds CONSTANT)

public:
    // Parented to the client, whose time, map, status and engine energy the
    // parts read.
    explicit SummonModel(engine::EngineClient& client);
    ~SummonModel() override;
    SummonModel(const SummonModel&) = delete;
    SummonModel& operator=(const SummonModel&) = delete;

    engine::EngineClient& client() const { return client_; }
    // The client's time.
    double now() const;

    // ---- The panel -------------------------------------------------------------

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
    // Ends listening.
    void stopSpeech();

    // The snapshot's "intent", "summon" and "parse" blocks, and the panel's
    // opening by itself on a fresh song. Registered as the SUMMON applier.
    void applySummonSnapshot(const engine::Snapshot& snapshot);

    // No step played, transport stopped, song not complete, not listening
    // back.
    bool isTransportStopped() const;

    // ---- Energy edits on the song map (a vertical ⌘-drag) ----------------------

    // The arc section holding a bar; 0 before the first or without sections.
    Q_INVOKABLE int mapSectionAt(qint64 bar) const override;
    // Sets one section's energy (clamped into 0..1, two decimals) on the map
    // and in the draft's arc; the draft stays clean or dirty as it was.
    Q_INVOKABLE void setMapEnergyPoint(int index, double energy) override;
    // Sends the engine its own intent with the edited arc.
    Q_INVOKABLE void commitMapEnergy() override;

    // ---- Seams -------------------------------------------------------------------

    SummonNeighbours& neighbours() { return neighbours_; }
    // Listening back: the transport does not read as stopped while it is on
    // (none: never listening back).
    void setListeningBack(const songmap::ListeningBack* listening);
    // Turns the mock summon mode on for this model's life.
    MockSummon* startMockSummon();
    MockSummon* mockSummon() const { return mock_; }
    bool hasMockSummon() const { return mock_ != nullptr; }

    // ---- The parts -------------------------------------------------------------

    SummonDraft& draft() { return *draft_; }
    const SummonDraft& draft() const { return *draft_; }
    SummonConversation& conversation() { return *talk_; }
    const SummonConversation& conversation() const { return *talk_; }
    SummonSeed& seed() { return *seed_; }
    const SummonSeed& seed() const { return *seed_; }
    SummonArc& arc() { return *arc_; }
    const SummonArc& arc() const { return *arc_; }
    DraftShaping& shaping() { return *shaping_; }
    WordsReading& words() { return *words_; }
    SummonLanding& landing() { return *landing_; }
    SeedRequests& seedRequests() { return *seedRequests_; }
    SongEnergy& energy() { return *energy_; }
    const SongEnergy& energy() const { return *energy_; }

    SpeechInput* speech() const { return speech_; }
    void setSpeech(SpeechInput* speech) { speech_ = speech; }

    // The genre table as views read it, and the nine card ids.
    QVariantList genres() const;
    QStringList cardIds() const;

    // ---- Plain state (never notifies) ----------------------------------------

    bool freshShown = false; // opened once for a fresh song

private:
    // The parts as QML reads them.
    SummonDraft* draftObject() const { return draft_; }
    SummonConversation* conversationObject() const { return talk_; }
    SummonSeed* seedObject() const { return seed_; }
    SummonArc* arcObject() const { return arc_; }
    DraftShaping* shapingObject() const { return shaping_; }
    WordsReading* wordsObject() const { return words_; }
    SummonLanding* landingObject() const { return landing_; }
    SeedRequests* seedRequestsObject() const { return seedRequests_; }

    void followTransport();
    void sendSummonOpen(bool open);
    void handleMapEnergyReply(int status, const QString& body);

    engine::EngineClient& client_;

    bool panelAvailable_ = true;
    SummonDraft* draft_;
    SummonConversation* talk_;
    SummonSeed* seed_;
    SummonArc* arc_;
    SongEnergy* energy_;
    DraftShaping* shaping_;
    WordsReading* words_;
    SummonLanding* landing_;
    SeedRequests* seedRequests_;

    MockSummon* mock_ = nullptr;
    SpeechInput* speech_ = nullptr;
    SummonNeighbours neighbours_;
    QPointer<const songmap::ListeningBack> listening_;
};

} // namespace summon
