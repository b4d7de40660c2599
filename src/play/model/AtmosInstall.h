#pragma once

namespace engine {
class EngineClient;
class ClientLink;
} // namespace engine

namespace songmap {
class ListeningBack;
} // namespace songmap

namespace play {

class Atmos;

// Installs ATMOS on the client: the feature (owned by the client) and its
// snapshot applier near the end of the apply step. ATMOS changes made while
// listening back go through the listening-back feature's branch, so that is
// installed first and handed in.
Atmos* installAtmos(engine::EngineClient& client, engine::ClientLink& link,
                    songmap::ListeningBack& review);

} // namespace play
