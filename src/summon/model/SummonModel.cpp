/*
 * Builds the parts, keeps the conversation's view of the transport in step with the client, and
 * moves the panel between open and closed. Opening either puts a dirty draft's arc back on the map
 * or resets a clean draft. Closing ends speech, seed playback and any pending landing, then
 * decides which arc the map keeps and for how long. The engine is told of both moves only when the
 * conversation reports support and no mock is running.
 */
#include "summon/model/SummonModel.h"

#include "engine/model/EngineClient.h"
#include "songmap/model/ListeningBack.h"
#include "summon/model/Genre.h"
#include "summon/model/MockSummon.h"
#include "summon/model/SummonCards.h"

#include <QJsonObject>

// The feature's construction, its parts, the panel's opening and closing and
// the tables views read. The snapshot's blocks are in SummonSnapshot.cpp, the
// song map's energy edits in MapEnergyEdit.cpp; each part has its own file.

namespace summon {

namespace {

constexpr double summonHold = 4.0; // the summoned arc stays on the map

} // namespace

// The client is the parent and deletes the model. Members are initialised in the order the header
// declares them, so a part's constructor must not use a part declared after it through the model.
SummonModel::SummonModel(engine::EngineClient& client)
    : QObject(&client)
    , client_(client)
    , draft_(new SummonDraft(client.timeBase(), this))
    , talk_(new SummonConversation(this))
    , seed_(new SummonSeed(client.timeBase(), this))
    , arc_(new SummonArc(this))
    , energy_(new SongEnergy(*this))
    , shaping_(new DraftShaping(*this))
    , words_(new WordsReading(*this))
    , landing_(new SummonLanding(*this))
    , seedRequests_(new SeedRequests(*this)) {
    // The stored flag gets its first value here and is renewed by the signals below; the callback
    // lets the conversation work out the current state on demand.
    talk_->setTransportStopped(isTransportStopped());
    talk_->readTransportStopped = [this] { return isTransportStopped(); };
    connect(&client, &engine::EngineClient::mapChanged, this, &SummonModel::followTransport);
    connect(&client, &engine::EngineClient::transportChanged, this, &SummonModel::followTransport);
    connect(&client, &engine::EngineClient::songCompleteChanged, this,
            &SummonModel::followTransport);
}

void SummonModel::followTransport() {
    talk_->setTransportStopped(isTransportStopped());
}

// Pending tasks only hold guarded pointers to the model, so nothing needs
// cancelling here (the client's time base may already be gone).
SummonModel::~SummonModel() = default;

// Repeated calls return the same mock; nothing here turns it off again.
MockSummon* SummonModel::startMockSummon() {
    if (!mock_) {
        mock_ = new MockSummon(*this);
        talk_->setMock(true);
    }
    return mock_;
}

double SummonModel::now() const {
    return client_.timeBase().now();
}

// The flag is cleared even when no speech callback is installed.
void SummonModel::stopSpeech() {
    if (neighbours_.stopSpeech) {
        neighbours_.stopSpeech();
    }
    talk_->setListening(false);
}

void SummonModel::setListeningBack(const songmap::ListeningBack* listening) {
    listening_ = listening;
}

bool SummonModel::isTransportStopped() const {
    // The guarded pointer reads null once the listening object is gone, which counts as not
    // listening back.
    const bool listeningBack = listening_ && listening_->review().active;
    return client_.map().path.isEmpty() && client_.transport() == QLatin1String("stopped") &&
           !client_.songComplete() && !listeningBack;
}

// ---- Opening and closing ------------------------------------------------------

void SummonModel::openSummon() {
    if (!panelAvailable_) {
        return;
    }
    if (neighbours_.libraryOpen && neighbours_.closeLibrary && neighbours_.libraryOpen()) {
        neighbours_.closeLibrary();
    }
    const QString arc = QStringLiteral("arc");
    // A dirty draft's arc goes to the map only if its card was touched or has a caption; otherwise
    // the map's override stays as it is. The old hold is removed because the open panel now keeps
    // the arc.
    if (draft_->dirty()) {
        if (draft_->touched().contains(arc) || draft_->captions().contains(arc)) {
            arc_->arcOverride = draft_->intent().energyArc;
            arc_->arcHoldUntil.reset();
            energy_->refreshMapEnergy();
        }
    } else {
        // The reset comes first, so that the seed part follows the new draft's seed and not the
        // old one.
        shaping_->resetDraft();
        seed_->followDraft(draft_->intent().seed);
    }
    talk_->setOpen(true);
    sendSummonOpen(true);
}

void SummonModel::sendSummonOpen(bool open) {
    if (talk_->supported() && !mock_) {
        client_.act(QStringLiteral("summon"), QJsonObject{{QStringLiteral("open"), open}});
    }
}

// The panel is marked closed before the map is refreshed, because mapSectionEnergy() checks the
// hold only while it is closed.
void SummonModel::closeSummon(bool afterSummon) {
    if (talk_->listening()) {
        stopSpeech();
    }
    seed_->stopPlayback();
    talk_->setOpen(false);
    landing_->cancel();
    arc_->setDragging(std::nullopt);
    if (afterSummon) {
        draft_->setDirty(false);
        // Closing at time 20 holds the arc until 24; with the mock it stays until something else
        // replaces or clears it.
        arc_->arcHoldUntil = mock_ ? distantFuture : now() + summonHold;
    } else {
        // A mock that has taken a summon gets its own arc back on the map, without an end time. In
        // the other case override and hold are both cleared.
        if (mock_ && mock_->intent) {
            arc_->arcOverride = mock_->intent->energyArc;
        } else {
            arc_->arcOverride.reset();
        }
        arc_->arcHoldUntil =
            arc_->arcOverride ? std::optional<double>(distantFuture) : std::nullopt;
    }
    energy_->refreshMapEnergy();
    sendSummonOpen(false);
}

// Each press deals with one layer: with the menu open while listening, the third press closes the
// panel.
void SummonModel::summonEscape() {
    if (talk_->menuOpen()) {
        talk_->setMenuOpen(false);
        return;
    }
    if (talk_->listening()) {
        stopSpeech();
        return;
    }
    closeSummon(false);
}

// ---- Tables ---------------------------------------------------------------------

QVariantList SummonModel::genres() const {
    // Views read this through a CONSTANT property, so the table must stay the same for the model's
    // life.
    QVariantList out;
    for (const Genre& genre : Genre::table()) {
        out.append(genre.toVariant());
    }
    return out;
}

QStringList SummonModel::cardIds() const {
    return summonCardIds();
}

} // namespace summon
