#pragma once

// The microphone symbol of the mic orb and the transcript strip's note, and
// the orb's waveform while listening, drawn in one colour into a square.

#include <QColor>
#include <QRectF>

class QPainter;

namespace summon {

// A microphone; crossed out when `slashed`. `weight` scales the strokes
// (light 0.75).
void paintMicGlyph(QPainter* painter, const QRectF& box, bool slashed, const QColor& color,
                   double weight = 1.0);

// Five bars of a waveform; with `phase` set, the bars light one after the
// other (one round a second), the rest at a third of the colour's opacity.
void paintWaveGlyph(QPainter* painter, const QRectF& box, const QColor& color, double phase = -1);

} // namespace summon
