#include "app/features/Features.h"

namespace app {

Features::Features(engine::EngineClient& client, engine::ClientLink& link)
    : QObject(&client)
    , client_(&client)
    , link_(&link) {}

Features* installFeatures(engine::EngineClient& client, engine::ClientLink& link) {
    auto* features = new Features(client, link);
    // Each subsystem's install function goes here, in the order its appliers
    // and hooks depend on one another, and its result into its property:
    //   features->review_ = songmap::installReview(client, link);
    return features;
}

} // namespace app
