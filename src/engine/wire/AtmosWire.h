#pragma once

// The ATMOS texture block of a snapshot ("atmos").

#include "engine/wire/JsonFwd.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace engine {

struct AtmosWire {
    QString name;
    QString pack;
    std::optional<double> fit;
    QString kind;
    std::optional<qint64> sinceBar;
    QString state = QStringLiteral("on");
    std::optional<double> gainDb;
    std::optional<qint64> pendingBar;
    std::optional<QString> nextName;
    QStringList recent;

    bool operator==(const AtmosWire&) const = default;
};

AtmosWire decodeAtmosWire(simdjson::dom::object json);

// Fit a unit value, bars into 0..songBars, gain into -120..24 dB, at most 64
// recent names.
void sanitizeAtmosWire(AtmosWire& atmos, qint64 songBars);

} // namespace engine
