#pragma once

#include "engine/model/ExportUI.h"
#include "engine/model/Toast.h"

#include <optional>

// The notice that announces one export result.
namespace engine {

// The mix and failure notices for an export result, with how long they stay.
// Results with stems are announced by the stems notice of the lanes feature.
struct ExportNotice {
    Toast toast;
    double seconds = 0;
};
std::optional<ExportNotice> exportNotice(const ExportUI& exportState, bool stemsAsked);

} // namespace engine
