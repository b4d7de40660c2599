#pragma once

// The key and tempo a seed file's name suggests, the way sample packs name
// their loops ("Loop_Am_120bpm.wav"): used when the engine cannot listen to
// the seed itself.

#include "engine/wire/IntentWire.h"

#include <QString>

namespace summon {

// Reads no file and never fails. The confidence is 0.8 when the name gives a
// tempo (50 to 200), else 0.3; key and mode are absent when it shows no key.
engine::SeedDetected analyseFileName(const QString& path);

} // namespace summon
