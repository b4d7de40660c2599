#pragma once

#include "ui/GlyphTable.h"

#include <QtQml/qqmlregistration.h>

namespace lanes {

// The lanes panel's own glyphs, drawn in one colour on the 24 × 24 grid:
// "mic.fill", "chevron.up", "chevron.down", "xmark", "speaker.slash.fill",
// "speaker.wave.2.fill", "headphones", "waveform", "waveform.and.mic",
// "square.stack.3d.down.right", "arrow.left.and.right", "circle",
// "largecircle.fill.circle" and "exclamationmark.triangle.fill". The shared
// table answers the rest ("plus", "play.fill", "stop.fill").
class LaneGlyphs : public ui::GlyphTable {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit LaneGlyphs(QObject* parent = nullptr);

    // The table for the lanes' painted items.
    static const ui::GlyphTable& table();
};

} // namespace lanes
