#pragma once

namespace engine {
class EngineClient;
class ClientLink;
} // namespace engine

namespace songmap {

class MapDrafts;
class Review;

// Installs listening back on the client: the feature (owned by the client),
// its snapshot applier right after the clock anchor, what the apply step and
// the motion rule read of it, and the play actions' hooks (a key pressed while
// listening back, the frontier hint of a refused seek, CLEAR ending the
// imitation, live changes). The imitation is on when its switch is.
Review* installReview(engine::EngineClient& client, engine::ClientLink& link);

// The same with the imitation switched explicitly (tests, diagnostics).
Review* installReview(engine::EngineClient& client, engine::ClientLink& link, bool mock);

// Installs the map's own requests (loop drafts, take branches) on the client;
// a confirmed branch onto a ghost take in `review` goes through them, which
// flash the label and read the engine's answer.
MapDrafts* installMapDrafts(engine::EngineClient& client, Review& review);

} // namespace songmap
