#pragma once

#include "engine/model/ExportUI.h"
#include "engine/model/Toast.h"

namespace lanes {

// The toast that reports a finished export with its stems: "Exported Song 3/:
// mix + 2 stems · 1:35", the file names as detail, and the folder to reveal.
engine::Toast exportDoneToast(const engine::ExportUI& result);

} // namespace lanes
