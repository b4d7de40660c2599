#pragma once

// The listening-back block of a snapshot ("review").

#include "engine/wire/JsonFwd.h"

#include <QtGlobal>
#include <optional>

namespace engine {

struct ReviewWire {
    bool active = false;
    qint64 bar = 0;
    qint64 frontier = 0;
    bool atFrontier = false;
    std::optional<qint64> stepsAfter;
    // The engine sent "returning_bar" at all, null or unreadable included.
    bool sendsReturning = false;
    std::optional<qint64> returningBar;

    bool operator==(const ReviewWire&) const = default;
};

ReviewWire decodeReviewWire(simdjson::dom::object json);

// Bars into 0..songBars; a negative step count becomes 0.
void sanitizeReviewWire(ReviewWire& review, qint64 songBars);

} // namespace engine
