/*
 * Builds the backdrop in two stages, so that moving the nebula does not repeat the costly work.
 * setSize prepares what depends on the size: the gradient column, the graded nebula and the glows
 * with the vignette. composeInto then stacks these layers, shifting only the nebula, and lays the
 * grain on top. A size must therefore be set before composing; with an empty one the result is a
 * null image.
 */
#include "app/shell/BackdropPicture.h"

#include "ui/Colors.h"
#include "ui/Theme.h"

#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {

namespace {

// The extra tenth leaves a margin of 5% on each side, more than the 3% of the width and 1.2% of
// the height that driftOffset can reach. For a width of 1000 that is 50 pixels against 30, so the
// nebula's edge stays out of view. Raising the drift means raising this too.
constexpr double nebulaScale = 1.1;
constexpr double nebulaOpacity = 0.12;
constexpr double grainOpacity = 0.12;
constexpr double contrast = 1.6;
constexpr double saturation = 1.3;

// A radial gradient filling the whole picture.
void fillRadial(QPainter& p, QSize size, QPointF centre, double radius,
                const QGradientStops& stops) {
    QRadialGradient gradient(centre, std::max(1.0, radius));
    gradient.setStops(stops);
    p.fillRect(QRect(QPoint(0, 0), size), gradient);
}

// The grade can leave 0…1: contrast takes white to 1.3 and black to -0.3, which end here as 255
// and 0.
int channel(double v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// The picture decoded straight at the size that fills `frame` (aspect kept).
QImage readFilling(const QString& path, QSize frame) {
    QImageReader reader(path);
    const QSize full = reader.size();
    // A 4000 × 2000 file filling 1100 × 1100 is decoded at 2200 × 1100. When the reader cannot
    // tell the size beforehand, the file is decoded in full and gradedNebula does the scaling.
    if (full.isValid() && !full.isEmpty()) {
        reader.setScaledSize(full.scaled(frame, Qt::KeepAspectRatioByExpanding));
    }
    return reader.read();
}

} // namespace

// nebulaReadable_ is worked out from nebulaPath_, so the path must stay declared before it in the
// class.
BackdropPicture::BackdropPicture(QString nebulaPath, QImage grain)
    : nebulaPath_(std::move(nebulaPath))
    , nebulaReadable_(!nebulaPath_.isEmpty() && QImageReader(nebulaPath_).canRead())
    , grain_(grain.isNull() ? QImage()
                            : grain.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {}

// One swing takes 60 s. For 2000 × 1000 the offset is (-60, 12) at 15 s, zero at 30 s and (60,
// -12) at 45 s.
QPointF BackdropPicture::driftOffset(QSizeF size, double seconds) {
    const double s = std::sin(2 * std::numbers::pi * seconds / 60.0);
    return {-0.03 * size.width() * s, 0.012 * size.height() * s};
}

// Contrast comes first, and the luma is taken from its result. (0.6, 0.5, 0.4) becomes (0.66, 0.5,
// 0.34) with a luma near 0.52, and then about (0.70, 0.49, 0.29). The result is not clamped here;
// channel() does that.
void BackdropPicture::grade(double& r, double& g, double& b) {
    r = (r - 0.5) * contrast + 0.5;
    g = (g - 0.5) * contrast + 0.5;
    b = (b - 0.5) * contrast + 0.5;
    // The weights add up to 1, so a grey has its own value as luma and saturation leaves it
    // unchanged.
    const double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    r = luma + (r - luma) * saturation;
    g = luma + (g - luma) * saturation;
    b = luma + (b - luma) * saturation;
}

QImage BackdropPicture::gradedNebula(const QImage& source, QSize frame) {
    if (source.isNull() || frame.isEmpty()) {
        return {};
    }
    // Scale to fill, then crop the middle.
    const QImage scaled =
        source.scaled(frame, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // A 2200 × 1100 picture for an 1100 × 1100 frame is cut from x = 550. RGB32 stores each pixel
    // as one QRgb, which the cast of the scan lines below relies on.
    QImage image = scaled
                       .copy((scaled.width() - frame.width()) / 2,
                             (scaled.height() - frame.height()) / 2, frame.width(), frame.height())
                       .convertToFormat(QImage::Format_RGB32);
    // The grade through a table per channel value would not do: saturation
    // mixes the channels. A picture of a few million pixels is graded once.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            double r = qRed(line[x]) / 255.0;
            double g = qGreen(line[x]) / 255.0;
            double b = qBlue(line[x]) / 255.0;
            grade(r, g, b);
            line[x] = qRgb(channel(r), channel(g), channel(b));
        }
    }
    return image;
}

void BackdropPicture::setSize(QSize size) {
    if (size == size_) {
        return;
    }
    size_ = size;
    // The old layers are dropped before new ones are made, so two sets are not held at once.
    under_ = {};
    nebula_ = {};
    over_ = {};
    if (size.isEmpty()) {
        return;
    }
    const double w = size.width();
    const double h = size.height();
    const double big = std::max(w, h);
    const double small = std::min(w, h);

    // The vertical gradient, one pixel wide: each row is one colour.
    under_ = QImage(1, size.height(), QImage::Format_RGB32);
    {
        QPainter p(&under_);
        QLinearGradient gradient(0, 0, 0, h);
        gradient.setColorAt(0, ui::Theme::ink());
        gradient.setColorAt(1, ui::Theme::backdropInk());
        p.fillRect(under_.rect(), gradient);
    }

    if (nebulaReadable_) {
        // A 1440 × 900 picture gets a nebula of 1584 × 990.
        const QSize frame(static_cast<int>(std::lround(w * nebulaScale)),
                          static_cast<int>(std::lround(h * nebulaScale)));
        nebula_ = gradedNebula(readFilling(nebulaPath_, frame), frame);
    }

    over_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    over_.fill(Qt::transparent);
    {
        QPainter p(&over_);
        const QColor cyan = ui::Theme::cyan();
        const QColor violet = ui::Theme::violet();
        fillRadial(p, size, {0.5 * w, -0.05 * h}, 0.55 * big,
                   {{0, ui::withAlpha(cyan, 0.14)},
                    {0.5, ui::withAlpha(cyan, 0.04)},
                    {1, Qt::transparent}});
        fillRadial(p, size, {0.92 * w, h}, 0.5 * big,
                   {{0, ui::withAlpha(violet, 0.2)},
                    {0.5, ui::withAlpha(violet, 0.06)},
                    {1, Qt::transparent}});
        // Clear out to 0.45 × the smaller side, then darkening to the larger.
        const double radius = 0.8 * big;
        // At 1440 × 900 the radius is 1152 and the clear part ends at 405, a stop of about 0.35.
        // The corners lie some 849 from the centre, so they get about 0.21 of black, not the full
        // 0.35.
        const double clear = std::clamp(0.45 * small / radius, 0.0, 1.0);
        fillRadial(p, size, {0.5 * w, 0.5 * h}, radius,
                   {{0, Qt::transparent},
                    {clear, Qt::transparent},
                    {1, ui::withAlpha(QColor(Qt::black), 0.35)}});
    }
}

QImage BackdropPicture::compose(QPoint drift) const {
    QImage out;
    composeInto(out, drift);
    return out;
}

void BackdropPicture::composeInto(QImage& out, QPoint drift) const {
    if (size_.isEmpty()) {
        out = {};
        return;
    }
    // Drawing into shared pixels would make Qt copy them first, only for the copy to be
    // overwritten, so a new image is made instead.
    if (out.size() != size_ || out.format() != QImage::Format_RGB32 || !out.isDetached()) {
        out = QImage(size_, QImage::Format_RGB32);
    }
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Every pixel of the row is replaced, so a reused image needs no clearing.
        std::fill(line, line + out.width(), under_.pixel(0, y));
    }
    QPainter p(&out);
    if (!nebula_.isNull()) {
        // Plus only brightens: at opacity 0.12 a nebula channel of 200 adds 24 to what lies below.
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.setOpacity(nebulaOpacity);
        // At 1440 wide the nebula starts at -72; a drift of -43 puts it at -115, and its right
        // edge at 1469 still covers the picture.
        p.drawImage(QPoint((size_.width() - nebula_.width()) / 2 + drift.x(),
                           (size_.height() - nebula_.height()) / 2 + drift.y()),
                    nebula_);
        p.setOpacity(1);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(QPoint(0, 0), over_);
    if (!grain_.isNull()) {
        p.setCompositionMode(QPainter::CompositionMode_Overlay);
        p.setOpacity(grainOpacity);
        // The brush tiles from the picture's corner, so the grain stays still while the nebula
        // drifts.
        p.fillRect(out.rect(), QBrush(grain_));
    }
    p.end();
}

} // namespace app
