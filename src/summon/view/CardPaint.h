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

// Where text set in `font` starts on its baseline to be centred on a point.
QPointF centredBaseline(const QString& text, QPointF centre, const QFont& font);

// Text centred on a point; with `shadow`, a dark copy under it first.
void paintCentredText(QPainter& painter, const QString& text, QPointF centre, const QFont& font,
                      const QColor& colour, const QColor& shadow = QColor());

} // namespace summon
