#pragma once

namespace engine {
class EngineClient;
class ClientLink;
} // namespace engine

namespace summon {

class SummonModel;

// Creates the client's SUMMON model (owned by the client): its snapshot
// applier in the SUMMON place of the apply order, the user's energy arc for
// the song map while it holds, and the mock summon mode when it is switched on
// for this run ("VelmorinMockSummon" or VELMORIN_MOCK_SUMMON=1). Its requests
// go through the client's action senders, which the link installs.
SummonModel* installSummon(engine::EngineClient& client, engine::ClientLink& link);

} // namespace summon
