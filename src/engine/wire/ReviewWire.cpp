/*
 * Turns the review object of a message into a ReviewWire and, as a second step, brings it into
 * range; the steps are apart because the second needs the song length, which sanitizeSnapshot
 * settles first.
 */
#include "engine/wire/ReviewWire.h"

#include "engine/wire/Lenient.h"
#include "engine/wire/SanitizeRules.h"

namespace engine {

ReviewWire decodeReviewWire(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 6> names{
        "active", "bar", "frontier", "atFrontier", "stepsAfter", "returningBar"};
    const wire::Fields f(json, names);
    ReviewWire review;
    wire::assign(review.active, f.boolean("active"));
    wire::assign(review.bar, f.lenientInt("bar"));
    wire::assign(review.frontier, f.lenientInt("frontier"));
    wire::assign(review.atFrontier, f.boolean("atFrontier"));
    review.stepsAfter = f.lenientInt("stepsAfter");
    review.sendsReturning = f.has("returningBar");
    review.returningBar = f.lenientInt("returningBar");
    return review;
}

void sanitizeReviewWire(ReviewWire& review, qint64 songBars) {
    review.bar = wire::clampInt(review.bar, 0, songBars);
    review.frontier = wire::clampInt(review.frontier, 0, songBars);
    // A count of -3 becomes 0, but an absent count stays absent. There is no upper limit here,
    // unlike the bar numbers.
    if (review.stepsAfter && *review.stepsAfter < 0) {
        review.stepsAfter = 0;
    }
    wire::clampPresent(review.returningBar, 0, songBars);
}

} // namespace engine
