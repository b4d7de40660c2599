#pragma once

namespace engine {
class EngineClient;
class ClientLink;
} // namespace engine

namespace summon {

class SummonModel;

// Creates the client's SUMMON model (owned by the client) and gives the song
// map the user's energy arc while it holds.
SummonModel* installSummon(engine::EngineClient& client, engine::ClientLink& link);

} // namespace summon
