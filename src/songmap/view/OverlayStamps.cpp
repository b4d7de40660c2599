#include "songmap/view/OverlayStamps.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace songmap {

namespace {

// Stamps unused for this many frames are let go; a frame never keeps more
// than this many in all.
constexpr int keptFrames = 90;
constexpr int mostStamps = 512;
// Rows copied at once.
constexpr int bandRows = 48;

// A device coordinate split into whole pixels and a quarter-pixel phase.
struct Split {
    int whole = 0;
    int quarters = 0;
};

Split split(double v) {
    Split s{static_cast<int>(std::floor(v)), 0};
    s.quarters = static_cast<int>(std::lround((v - s.whole) * 4));
    if (s.quarters == 4) {
        ++s.whole;
        s.quarters = 0;
    }
    return s;
}

} // namespace

StampKey& StampKey::operator<<(double value) {
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    return *this;
}

StampKey& StampKey::operator<<(const QString& text) {
    bytes_.append(text.toUtf8());
    bytes_.append('\0');
    return *this;
}

StampKey& StampKey::operator<<(const QPointF& point) {
    return *this << point.x() << point.y();
}

StampKey& StampKey::operator<<(const QRectF& rect) {
    return *this << rect.x() << rect.y() << rect.width() << rect.height();
}

StampKey& StampKey::operator<<(const QColor& colour) {
    return *this << static_cast<double>(colour.rgba64());
}

void OverlayStamps::draw(QPainter& p, const StampKey& key, const QRectF& bounds, double opacity,
                         const Drawing& drawing) {
    if (opacity <= 0 || bounds.isEmpty()) {
        return;
    }
    const QTransform toDevice = p.transform();
    if (toDevice.type() > QTransform::TxTranslate) {
        p.save();
        p.setOpacity(p.opacity() * opacity);
        drawing(p);
        p.restore();
        return;
    }
    const double scale = p.device() != nullptr ? p.device()->devicePixelRatioF() : 1.0;
    const QPointF origin = toDevice.map(QPointF(0, 0)) * scale;
    const Split x = split(origin.x());
    const Split y = split(origin.y());
    QByteArray id = key.bytes();
    id.append(static_cast<char>(x.quarters));
    id.append(static_cast<char>(y.quarters));
    id.append(reinterpret_cast<const char*>(&scale), sizeof scale);
    auto found = stamps_.find(id);
    if (found == stamps_.end()) {
        // The stamp's pixels, from the painter's whole-pixel origin, with a
        // pixel to spare on every side.
        const int left = static_cast<int>(std::floor(bounds.left() * scale)) - 1;
        const int top = static_cast<int>(std::floor(bounds.top() * scale)) - 1;
        const int right = static_cast<int>(std::ceil(bounds.right() * scale)) + 2;
        const int bottom = static_cast<int>(std::ceil(bounds.bottom() * scale)) + 2;
        Stamp stamp;
        stamp.origin = QPoint(left, top);
        stamp.image = QImage(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
        stamp.image.fill(Qt::transparent);
        stamp.image.setDevicePixelRatio(scale);
        {
            QPainter painter(&stamp.image);
            painter.setRenderHints(p.renderHints());
            painter.translate((x.quarters / 4.0 - left) / scale, (y.quarters / 4.0 - top) / scale);
            drawing(painter);
        }
        if (stamps_.size() >= mostStamps) {
            stamps_.clear();
        }
        found = stamps_.insert(id, stamp);
    }
    found->used = frame_;
    p.save();
    p.resetTransform();
    p.setOpacity(p.opacity() * opacity);
    // In bands of a few rows: the raster engine hands taller copies to
    // helper threads, which costs more than it saves at this size.
    const QImage& image = found->image;
    const QPointF at(found->origin.x() + x.whole, found->origin.y() + y.whole);
    for (int row = 0; row < image.height(); row += bandRows) {
        const int rows = std::min(bandRows, image.height() - row);
        p.drawImage(
            QRectF(at.x() / scale, (at.y() + row) / scale, image.width() / scale, rows / scale),
            image, QRectF(0, row, image.width(), rows));
    }
    p.restore();
}

void OverlayStamps::endFrame() {
    ++frame_;
    for (auto it = stamps_.begin(); it != stamps_.end();) {
        if (frame_ - it->used > keptFrames) {
            it = stamps_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace songmap
