#pragma once

#include "ui/GlyphTable.h"

#include <QtQml/qqmlregistration.h>

namespace songfiles {

// The song files' views' own glyphs, drawn in one colour on the 24 × 24 grid:
// "arrow.counterclockwise.circle.fill" (the recover card), "folder", "power",
// "mic", "sparkles", "ellipsis", "arrow.uturn.backward" and "xmark".
class SongFileGlyphs : public ui::GlyphTable {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SongFileGlyphs(QObject* parent = nullptr);
};

} // namespace songfiles
