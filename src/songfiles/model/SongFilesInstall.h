#pragma once

namespace engine {
class ClientLink;
class EngineClient;
} // namespace engine

namespace songfiles {

class Prefs;
class SongFiles;

// Creates the song files feature on the client (owned by it) over the shared
// preferences store, and wires it in: the recover offer and the song step in
// the apply order, its per-connection flags, its save before the engine is
// shut down at quit, the held keys while the recover card asks, the New
// command's CLEAR, and the quit-the-engine preference for the link.
SongFiles* installSongFiles(engine::EngineClient& client, engine::ClientLink& link);
// The same over a given store (tests).
SongFiles* installSongFiles(engine::EngineClient& client, engine::ClientLink& link, Prefs& prefs);

} // namespace songfiles
