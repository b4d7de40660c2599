#pragma once

// Pictures of the overlay's parts that stay the same from one frame to the
// next (the loop's body and bracket, the draft's body, hover highlights and
// captions, the frontier flag): each is drawn once into a small picture at
// the frame's quarter-pixel phase and then copied at whole pixels, with an
// opacity for the parts that pulse. Copies are cheap; big antialiased fills
// and strokes, drawn afresh, are not.

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <functional>

class QPainter;

namespace songmap {

// What a stamp shows, as the numbers and texts it is drawn from.
class StampKey {
public:
    explicit StampKey(const char* what)
        : bytes_(what) {}
    StampKey& operator<<(double value);
    StampKey& operator<<(const QString& text);
    StampKey& operator<<(const QPointF& point);
    StampKey& operator<<(const QRectF& rect);
    StampKey& operator<<(const QColor& colour);
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

class OverlayStamps {
public:
    using Drawing = std::function<void(QPainter&)>;

    // Draws what `drawing` draws in the painter's coordinates within `bounds`
    // (which must hold all of it), at `opacity`, from the stamp with this key.
    // A painter that rotates or scales gets the drawing itself.
    void draw(QPainter& p, const StampKey& key, const QRectF& bounds, double opacity,
              const Drawing& drawing);

    // Ends a frame: stamps not used for a while are let go.
    void endFrame();

    int size() const { return static_cast<int>(stamps_.size()); }

private:
    struct Stamp {
        QImage image;
        QPoint origin; // device pixels, from the painter's whole-pixel origin
        int used = 0;
    };
    QHash<QByteArray, Stamp> stamps_;
    int frame_ = 0;
};

} // namespace songmap
