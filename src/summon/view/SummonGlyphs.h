#pragma once

#include "ui/GlyphTable.h"

#include <QtQml/qqmlregistration.h>

namespace summon {

// The SUMMON panel's own glyphs, drawn in one colour on the 24 × 24 grid:
// "xmark", "chevron.down", "music.note", "waveform", "sparkles",
// "arrow.uturn.backward", "star", "text.badge.xmark", "checkmark",
// "square.grid.2x2", "face.smiling", "metronome", "ruler",
// "waveform.path.ecg", "waveform.badge.mic", "paintpalette" and "hand.tap",
// and the palette's lanes: "cylinder", "guitars", "square.grid.3x3",
// "water.waves", "pencil.tip", "music.mic" and "circle". The shared table
// answers the rest ("play.fill", "stop.fill").
class SummonGlyphs : public ui::GlyphTable {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SummonGlyphs(QObject* parent = nullptr);
};

} // namespace summon
