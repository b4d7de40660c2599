#include "summon/model/SummonModel.h"

#include "engine/model/EngineClient.h"
#include "summon/model/Genre.h"
#include "summon/model/MockSummon.h"
#include "summon/model/SummonCards.h"

// The feature's construction, its parts and the tables views read. The
// operations live in SummonShaping.cpp (the draft against the song),
// SummonEnergy.cpp, SummonRequests.cpp, SummonSnapshot.cpp, MapEnergyEdit.cpp
// and SeedAnalysis.cpp.

namespace summon {

SummonModel::SummonModel(engine::EngineClient& client)
    : QObject(&client)
    , client_(client)
    , draft_(new SummonDraft(client.timeBase(), this))
    , talk_(new SummonConversation(this))
    , seed_(new SummonSeed(client.timeBase(), this))
    , arc_(new SummonArc(this)) {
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

QVariantList SummonModel::genres() const {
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
