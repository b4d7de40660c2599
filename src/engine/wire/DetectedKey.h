#pragma once

#include "engine/wire/JsonFwd.h"

#include <QtGlobal>

namespace engine {

// A key detected in audio (inside a lane and the recording block).
struct DetectedKey {
    qint64 tonic = 0; // pitch class, C 0 .. B 11
    bool minor = false;
    double confidence = 0;

    bool operator==(const DetectedKey&) const = default;
};

// `tonic` takes a number (reduced modulo 12 into 0..11) or a note name.
DetectedKey decodeDetectedKey(simdjson::dom::object json);

// Confidence made a unit value; tonic and mode stay.
void sanitizeDetectedKey(DetectedKey& key);

} // namespace engine
