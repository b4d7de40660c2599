#pragma once

// Small drawing helpers the painted SUMMON cards share.

#include "ui/ThemeFont.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace summon {

// An sRGB colour written as 0xRRGGBB, at an opacity.
QColor cardColour(quint32 rgb, double opacity = 1);

// A theme font with letter tracking (points).
QFont cardFont(bool textFace, bool fixedDigits, double size, ui::FontWeight weight,
               double tracking = 0);

// A soft light of `colour` around a point, fading out over `radius` (the
// look of a shadow without offset round a small shape).
void paintGlow(QPainter& painter, QPointF centre, double radius, const QColor& colour);

// Text centred on a point; with `shadow`, a dark copy under it first.
void paintCentredText(QPainter& painter, const QString& text, QPointF centre, const QFont& font,
                      const QColor& colour, const QColor& shadow = QColor());

} // namespace summon
