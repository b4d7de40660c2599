#pragma once

// The song's intent: what the user asks the song to be. The same value is the
// SUMMON draft, the engine's current intent ("intent" block of a snapshot, and
// replies) and what the action "summon" sends.

#include "engine/wire/JsonFwd.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace engine {

// The six lanes a palette offers, in this order.
const QStringList& paletteLanes();

// Key names by pitch class: C, C♯, D, E♭, E, F, F♯, G, A♭, A, B♭, B.
const std::array<QString, 12>& noteNames();

// What the engine found in a seed file.
struct SeedDetected {
    std::optional<qint64> tonic; // 0..11
    std::optional<bool> minor;
    std::optional<double> bpm;
    std::optional<double> confidence; // of the tempo, 0..1

    bool operator==(const SeedDetected&) const = default;
};

// Seed audio for a song. `note` and `label` live in the app only.
struct SeedInfo {
    QString path;
    std::optional<SeedDetected> detected;
    bool useAsLayer = false;
    bool recorded = false;
    std::optional<QString> note;
    std::optional<QString> label;

    bool operator==(const SeedInfo&) const = default;
};

struct Intent {
    QString text;
    QString genre = QStringLiteral("vocal_pop_lofi");
    QString profile = QStringLiteral("tzok");
    double bright = 0.5;
    double intense = 0.4;
    qint64 tonic = 9; // pitch class, C = 0
    bool minor = true;
    double bpm = 90;
    qint64 lengthBars = 64;
    QList<double> energyArc; // one energy per arc section, 0..1
    QMap<QString, bool> palette = defaultPalette();
    double swing = 0;
    double loose = 0.3;
    bool halfTime = false;
    std::optional<SeedInfo> seed;

    // Every palette lane on but "vocal".
    static QMap<QString, bool> defaultPalette();

    // The key as text, for example "A minor".
    QString keyName() const;

    bool operator==(const Intent&) const = default;
};

// Members that are missing, null or of the wrong kind take their defaults; a
// nested object of the wrong kind leaves every field it carries at its default.
Intent decodeIntent(simdjson::dom::object json);
SeedInfo decodeSeedInfo(simdjson::dom::object json);
SeedDetected decodeSeedDetected(simdjson::dom::object json);

// The clamps of an intent that arrives in a snapshot (an intent read from a
// reply is taken as sent).
void sanitizeIntent(Intent& intent);

// The value of the action "summon": all eleven members, reals to three
// decimals, the palette over exactly the six palette lanes, "seed" null
// without a seed.
QJsonObject intentWireDictionary(const Intent& intent);
// The "seed" member: path, use_as_layer and detected (null without values).
QJsonObject seedWireDictionary(const SeedInfo& seed);

// The seed's name as the seed card shows it.
QString seedDisplayLabel(const SeedInfo& seed);

} // namespace engine
