#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

namespace ui {

// Soft shadows and glows drawn by painted items into their own pictures,
// blurred once per shape and colour and then reused (drawn at the colour's
// alpha): shadows of rounded rectangles (circles when the radius is half the
// side), glows of text and of symbols (any filled path). Each item keeps its
// own; a few pictures per item.
class GlowPictures {
public:
    // Blurred by `blur` points, `dy` down, in `color` at its alpha.
    void draw(QPainter* painter, const QRectF& rect, double radius, double blur,
              const QColor& color, double dy = 0);
    // The glow of a line of text set at `baseline`.
    void text(QPainter* painter, const QPointF& baseline, const QFont& font, const QString& text,
              const QColor& color, double blur);
    // The glow of a filled path; `key` names the path (it is only drawn once
    // per key, size and colour).
    void path(QPainter* painter, const QString& key, const QPainterPath& path, const QColor& color,
              double blur);
    int size() const { return static_cast<int>(images_.size()); }

    // How far (points) beyond its shape a glow of `blur` reaches before it
    // has faded to nothing: the room an item leaves around what glows.
    static double reach(double blur);

private:
    struct Entry {
        QString key;
        QImage image;
        QPointF offset; // where the picture's origin goes, from the shape's
    };
    // The picture for a key, made from the path `shape` gives (in its own
    // coordinates) on first use: a path is only worked out when needed.
    const Entry& picture(QPainter* painter, const QString& key,
                         const std::function<QPainterPath()>& shape, const QColor& color,
                         double blur);
    QList<Entry> images_;
};

} // namespace ui
