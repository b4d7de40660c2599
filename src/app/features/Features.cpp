#include "app/features/Features.h"

#include "lanes/model/LanesInstall.h"
#include "play/model/AtmosInstall.h"
#include "songmap/model/ReviewInstall.h"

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
    // The recording state comes first in the apply order; the mixer, lanes
    // and vocal space are installed with it.
    const lanes::LanesFeatures lanesFeatures = lanes::installLanes(client, link);
    features->recorder_ = lanesFeatures.recorder;
    features->review_ = songmap::installReview(client, link);
    // ATMOS changes made while listening back go through its branch.
    features->atmos_ = play::installAtmos(client, link, *features->review_);
    return features;
}

} // namespace app
