#pragma once

// Layout faults a player sees, found in a loaded window: texts drawn over
// one another, things that stick out of the box that holds them, and texts
// cut short. Each finding is one line naming the items (objectName, else
// type and text) with their rectangles in scene coordinates, so a failing
// check says what to look at.

#include <QList>
#include <QRectF>
#include <QStringList>

class QQuickItem;

namespace kit {

// What a visible item draws, in scene coordinates: a text's glyph box (its
// content placed by its alignment and padding), any other item's bounds;
// cut by every clipping ancestor. Empty when nothing of it shows (hidden,
// fully transparent, zero-sized, clipped away, or in a delegate that its list
// or grid view keeps aside for reuse).
QRectF shownRect(const QQuickItem* item);

// Pairs of shown texts below `root` whose glyph boxes overlap by more than
// `tolerance` points in both directions. Copies of one text on one spot (a
// glow drawn under its text) count once. A cover (a panel drawn over the
// views, with a background of its own) hides the texts drawn before it: a
// text of the cover over such a text is no overlap.
QStringList overlappingTexts(QQuickItem* root, const QList<QQuickItem*>& covers = {},
                             qreal tolerance = 1);

// Shown items below `box` (texts by their glyph boxes) that reach outside
// its bounds by more than `tolerance` points.
QStringList itemsOutside(QQuickItem* box, qreal tolerance = 0.5);
// The same for texts alone, where the box's own decorations (glows, rings)
// may reach past it.
QStringList textsOutside(QQuickItem* box, qreal tolerance = 0.5);

// Shown texts below `root` cut short: elided, or running past their own
// width on one line.
QStringList cutTexts(QQuickItem* root, qreal tolerance = 0.5);

// Shown texts and named items below `root` that a clipping ancestor cuts
// short: what a player can neither see whole nor scroll to. A scrolling
// view's clip is no cut: what it hides is reached by scrolling.
QStringList clippedItems(QQuickItem* root, qreal tolerance = 0.5);

} // namespace kit
