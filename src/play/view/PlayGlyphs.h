#pragma once

#include "ui/GlyphTable.h"

#include <QtQml/qqmlregistration.h>

namespace play {

// The play controls' symbols (paint::symbol), drawn in the box they are
// given: the transport keys draw them into their faces, small QML pieces
// such as the undo-pass button through the glyph item.
class PlayGlyphs : public ui::GlyphTable {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PlayGlyphs(QObject* parent = nullptr);
};

} // namespace play
