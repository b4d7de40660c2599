/*
 * Reads the "export" object into an ExportWire, whose fields other than the state stay optional so
 * that absent can be told from empty, and limits its one number in a separate step.
 */
#include "engine/wire/ExportWire.h"

#include "engine/wire/Lenient.h"
#include "engine/wire/SanitizeRules.h"

namespace engine {

ExportWire decodeExportWire(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 6> names{"state", "path",  "seconds",
                                                           "error", "stems", "folder"};
    const wire::Fields f(json, names);
    ExportWire exportWire;
    wire::assign(exportWire.state, f.text("state"));
    exportWire.path = f.text("path");
    exportWire.seconds = f.lenientDouble("seconds");
    exportWire.error = f.text("error");
    exportWire.stems = f.textList("stems");
    exportWire.folder = f.text("folder");
    return exportWire;
}

void sanitizeExportWire(ExportWire& exportWire) {
    // Only a length that is present is limited: -5 becomes 0, an absent one stays absent.
    wire::clampPresent(exportWire.seconds, 0.0, 10'000'000.0);
}

} // namespace engine
