#pragma once

// The WAV export block of a snapshot ("export").

#include "engine/wire/JsonFwd.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace engine {

struct ExportWire {
    QString state = QStringLiteral("idle"); // "idle", "rendering", "done", "failed"
    std::optional<QString> path;
    std::optional<double> seconds;
    std::optional<QString> error;
    std::optional<QStringList> stems;
    std::optional<QString> folder;

    bool operator==(const ExportWire&) const = default;
};

ExportWire decodeExportWire(simdjson::dom::object json);

// The length, when present, into 0..10,000,000 seconds.
void sanitizeExportWire(ExportWire& exportWire);

} // namespace engine
