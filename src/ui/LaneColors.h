#pragma once

#include <QColor>
#include <QString>

namespace ui {

// The colour of a lane by its role: pink for take lanes ("you", "you2"…),
// one colour per known role, grey for any other. Exact, case-sensitive.
QColor laneColor(const QString& role);

// The colour of a move family on the keys and the map.
QColor moveColor(const QString& family);

// The song map's variant of the move colours.
QColor mapMoveColor(const QString& family);

// The colour of drum pad 0…3; other indexes are clamped into that range.
QColor padColor(int index);

} // namespace ui
