#pragma once

// The map's texts drawn from pictures made once per text, face, colour,
// scale and sub-pixel offset, and laid 1:1 into the picture: laying out
// and rasterizing the glyphs again on every repaint costs many times more.
// Where the painter's target is not an image under a plain scale and
// translation, the text is drawn directly.

#include <QColor>
#include <QFont>
#include <QString>
#include <cstddef>

class QPainter;
class QPointF;

namespace songmap {

class MapFonts;

// The most the pictures of the map's texts keep, in bytes, counting all each
// one holds. Labels come and go as a song is played (options relabelled at
// every bar), so a long session reaches it; the texts a window's map shows
// at once take about half a megabyte at 1x.
constexpr std::size_t kMapTextSpriteBytes = std::size_t{6} << 20;

struct MapTextStyle {
    double size = 11;
    QFont::Weight weight = QFont::Medium;
    double tracking = 0;
    QColor color;
};

// Draws `text` with its leading edge at at.x, vertically centred on at.y,
// as drawMapText does.
void drawMapTextSprite(QPainter& painter, const MapFonts& fonts, const MapTextStyle& style,
                       const QString& text, const QPointF& at);

// Draws `text` with its bottom right corner at `corner`, as
// drawMapTextBottomRight does.
void drawMapTextSpriteBottomRight(QPainter& painter, const MapFonts& fonts,
                                  const MapTextStyle& style, const QString& text,
                                  const QPointF& corner);

} // namespace songmap
