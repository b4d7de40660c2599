#pragma once

#include "ui/GlyphShape.h"
#include "ui/GlyphTable.h"

#include <QPainterPath>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace library {

// The Library's own glyphs, in one colour on the 24 × 24 grid:
// "books.vertical.fill", "folder", "folder.fill", "folder.badge.plus",
// "minus", "arrow.clockwise", "line.3.horizontal.decrease", "checkmark",
// "exclamationmark", "sparkles", "list.bullet", and for the health and browse
// cards "waveform.path.ecg", "square.grid.3x3", "clock.arrow.circlepath",
// "list.bullet.rectangle", "chevron.down", "chevron.up", "magnifyingglass",
// "xmark.circle.fill", "circle", "pencil", "arrow.uturn.backward",
// "info.circle", "exclamationmark.circle", "exclamationmark.triangle",
// "checkmark.seal", "checkmark.seal.fill" and
// "arrow.triangle.2.circlepath". The shared table answers the rest ("plus",
// "xmark", "play.fill", "stop.fill", the offline drive).
class LibraryGlyphs : public ui::GlyphTable {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit LibraryGlyphs(QObject* parent = nullptr);
};

// The glyph's pieces in a 24 × 24 box; none for a name not in the table.
ui::GlyphShape libraryGlyph(const QString& name, double weight = 1.0);

} // namespace library
