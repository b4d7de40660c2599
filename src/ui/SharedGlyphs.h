#pragma once

#include "ui/GlyphShape.h"
#include "ui/GlyphTable.h"

#include <QPainterPath>
#include <QString>
#include <QStringList>

namespace ui {

// The glyphs every module draws alike, filled in one colour on the 24 × 24
// grid: the surface chrome's "checkmark.circle.fill",
// "exclamationmark.triangle.fill", "info.circle.fill", "xmark",
// "chevron.left", "chevron.right", "plus" and
// "externaldrive.badge.exclamationmark", and the "play.fill" and "stop.fill"
// of the small play buttons.

// The glyph's outline in a 24 × 24 box; empty for an unknown name.
QPainterPath sharedGlyph(const QString& name, double weight = 1.0);

// The names GlyphTable::shared() holds, and its painter: the glyph's pieces,
// which the table lays down as one shape.
QStringList sharedGlyphNames();
void paintSharedGlyph(QPainter& painter, const QString& name, const QRectF& box,
                      const QColor& color, double weight);

} // namespace ui
