#pragma once

// The recording, audio-device and input-monitoring blocks of a snapshot
// ("rec", "audio", "monitor").

#include "engine/wire/DetectedKey.h"
#include "engine/wire/JsonFwd.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace engine {

// The recording state.
struct RecWire {
    QString state = QStringLiteral("idle"); // "idle", "armed", "counting", "recording", "finishing"
    double level = 0;
    std::optional<qint64> countinBeats;
    std::optional<double> compensationMs;
    qint64 passes = 0;
    std::optional<DetectedKey> detectedKey;
    std::optional<double> inSongKey;
    QList<double> livePeaks;
    std::optional<qint64> startBar;
    std::optional<double> elapsedBars;
    std::optional<double> peaksPerBar;
    std::optional<QString> error;
    std::optional<bool> monitor;
    std::optional<double> monitorLatencyMs;
    std::optional<double> inputLatencyMs; // "latency": {"input_ms": …}
    std::optional<QString> nextRole;      // its presence tells the engine records into roles
    std::optional<bool> nextOverdub;
    std::optional<qint64> nextPass;
    std::optional<QString> role; // "role", else "target", else "take_role"
    std::optional<bool> overdub;
    std::optional<QString> inDevice;
    std::optional<QString> outDevice;
    std::optional<bool> twoClock;
    std::optional<double> compMs;
    std::optional<double> trimMs;

    bool operator==(const RecWire&) const = default;
};

// The audio devices.
struct AudioWire {
    std::optional<QStringList> inputs;
    std::optional<QString> input;
    std::optional<double> inputLatencyMs;
    std::optional<QString> state;
    std::optional<QString> device;
    std::optional<QStringList> devices;
    std::optional<bool> followDefault;
    std::optional<QString> systemDefault;

    bool operator==(const AudioWire&) const = default;
};

// Input monitoring.
struct MonitorWire {
    bool on = false;
    std::optional<double> latencyMs;

    bool operator==(const MonitorWire&) const = default;
};

RecWire decodeRecWire(simdjson::dom::object json);
AudioWire decodeAudioWire(simdjson::dom::object json);
MonitorWire decodeMonitorWire(simdjson::dom::object json);

// Brings the recording block into range; `songBars` is the sanitised song
// length that bar positions are clamped against.
void sanitizeRecWire(RecWire& rec, qint64 songBars);

} // namespace engine
