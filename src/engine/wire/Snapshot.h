#pragma once

// One engine state message, decoded and sanitised.

#include "engine/wire/AtmosWire.h"
#include "engine/wire/ExportWire.h"
#include "engine/wire/IntentWire.h"
#include "engine/wire/LibraryWire.h"
#include "engine/wire/MixWire.h"
#include "engine/wire/RecordingWire.h"
#include "engine/wire/ReviewWire.h"
#include "engine/wire/SongCoreRecords.h"
#include "engine/wire/SongWire.h"
#include "engine/wire/SummonWire.h"

#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace engine {

// The engine's whole state as one message carries it. Plain value, no
// equality of its own (its parts have one).
struct Snapshot {
    Cfg cfg;
    bool ready = false;
    bool running = false;
    qint64 bar = 0;
    double beat = 0;
    std::optional<double> bpm;
    std::optional<double> beatsToNextBar;
    qint64 brainBar = 0;
    qint64 songBars = 64; // the configuration's song length when not sent
    QString section = QStringLiteral("-");
    qint64 sectionStart = 0;
    qint64 sectionBars = 0;
    QList<PlanSection> plan;
    QList<Option> options;
    std::optional<qint64> armed;
    QMap<QString, QString> layers; // lane role to display name, roles as sent
    std::optional<QList<Lane>> lanes;
    std::optional<WireMap> map;
    std::optional<Knobs> knobs;
    std::optional<QList<Pad>> pads;
    QList<HistoryItem> history;
    qint64 underruns = 0;
    double latencyMs = 0;
    QStringList log; // oldest first, each line cleaned
    qint64 barFlash = 0;
    std::optional<QString> transport;
    std::optional<ExportWire> exportWire; // "export"
    std::optional<bool> songComplete;
    std::optional<AudioWire> audio;
    std::optional<RecWire> rec;
    std::optional<MonitorWire> monitor;
    std::optional<MasterWire> master;
    std::optional<MixerWire> mixer;
    std::optional<QMap<QString, double>> gainDefaults; // lane role to dB, roles as sent
    std::optional<ReviewWire> review;
    std::optional<Intent> intent;
    std::optional<SummonWire> summon;
    std::optional<ParseWire> parse;
    std::optional<LibraryWire> library;
    std::optional<AtmosWire> atmos;
    bool sendsAtmos = false; // the message has the key "atmos", whatever its value
    std::optional<VocalSpaceWire> vocalSpace;
    std::optional<SongWire> song;
    std::optional<EngineWire> engine;
};

// One message into a sanitised snapshot; nothing when the bytes are not
// strict JSON or their value is not an object. Pure; safe from any thread.
std::optional<Snapshot> decodeSnapshot(QByteArrayView bytes);

// Reads the snapshot's keys from an object (no sanitising).
Snapshot readSnapshot(simdjson::dom::object json);

// Brings every value of a decoded snapshot into the range its readers rely
// on. Running it twice changes nothing more.
void sanitizeSnapshot(Snapshot& snapshot);

} // namespace engine
