#pragma once

#include "play/model/CountdownRingFace.h"
#include "play/model/StackDiagram.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QSizeF>
#include <QString>
#include <QSvgRenderer>
#include <memory>

class QPainter;

namespace play {

// The drawings of a branch key, as plain painter calls shared by the key's
// items and the benchmark. Sizes are points; every drawing starts at the
// painter's origin.

inline constexpr double keyCornerRadius = 14;

// Our icons draw their glyph in the middle of a 24-unit box with a margin:
// a symbol set at a font size of n points takes a box of n × symbolBox.
inline constexpr double symbolBox = 1.35;

// The key shape: a rounded rectangle with 14 pt corners.
QPainterPath keyShape(const QRectF& rect, double radius = keyCornerRadius);

// The glass face with, for a key that has an option, its two tints, the
// rim and the inner highlight. `color` is the key colour.
void paintKeyFace(QPainter& painter, QSizeF size, const QColor& color, bool hasOption, bool armed);

// The glow around and under a key at full strength (l = 1): the canvas is
// the key grown by 14 pt on every side. Every colour of the glow scales with
// l, so the view shows it at opacity l. Nothing for a key without an option.
void paintKeyGlow(QPainter& painter, QSizeF canvas, const QColor& color, bool armed, bool enabled,
                  double level = 1.0);

// Our SVG icons ("play.fill", "pause.fill", "arrow.uturn.forward", …),
// drawn in white, each read once. One cache per item: items paint on the
// render thread.
class SymbolCache {
public:
    // Fits the icon into rect; nothing when it is missing.
    void paint(QPainter& painter, const QString& name, const QRectF& rect);

private:
    QHash<QString, std::shared_ptr<QSvgRenderer>> renderers_;
};

// The resource path of an icon by its symbol name ("play.fill" is
// icons/play-fill.svg in the shared look's module).
QString symbolResource(const QString& name);

// The countdown ring about `centre`, 28 pt across.
void paintCountdownRing(QPainter& painter, QPointF centre, const QColor& color,
                        const RingFace& face, const QFont& numeralFont, SymbolCache* symbols);

// The lane-stack diagram in a `size` area (46 pt tall in the key).
void paintStackDiagram(QPainter& painter, QSizeF size, const QColor& color,
                       const QList<StackRow>& rows, const QFont& deltaFont);

} // namespace play
