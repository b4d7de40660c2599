#pragma once

#include "engine/model/ExportUI.h"

#include <QString>
#include <QtGlobal>

// The EXPORT button's look and tooltip by the export state.
namespace play {

struct ExportRing {
    quint32 color = 0; // 0xRRGGBB
    double opacity = 0;
};

ExportRing exportRing(engine::ExportUI::State state, bool open);
QString exportTooltip(const engine::ExportUI& exportState);
// A click toggles the menu, except while rendering.
bool exportTakesClick(engine::ExportUI::State state);
// "RENDERING  1:05" at time t.
QString renderingText(const engine::ExportUI& exportState, double t);

} // namespace play
