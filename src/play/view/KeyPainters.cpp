/*
 * Draws the parts of a branch key with plain QPainter calls: glass face, glow, countdown ring,
 * stack diagram and icons. The face and the glow first render their soft gradients into a
 * half-resolution image through softLayer, lay that image down scaled up, and then add the crisp
 * lines at full resolution on top. Outlines come from keyShape, so strokes, fills and clips agree
 * on the corners. The painters bracket their changes to the caller's painter with save and
 * restore, and early returns come before the save. Nothing is remembered between calls except the
 * parsed icons in SymbolCache.
 */
#include "play/view/KeyPainters.h"

#include "ui/Colors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace play {

namespace {

// The end stop of the fades below: the same colour at zero alpha, so a gradient names its own hue
// even where it has vanished.
QColor clear(const QColor& c) {
    return ui::withAlpha(c, 0);
}

// A circle of radius r about c trimmed from `from` to `to` (fractions of a
// turn, clockwise from twelve o'clock).
QPainterPath arc(QPointF c, double r, double from, double to) {
    // Qt counts arc angles in degrees anticlockwise from three o'clock, hence the start at 90 and
    // the negative sweep. From 0 to 0.25 starts at 90 and sweeps -90, ending at three o'clock.
    // Without arcMoveTo, arcTo would first draw a line from the path's origin to the start of the
    // arc.
    QPainterPath path;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    path.arcMoveTo(box, 90 - from * 360);
    path.arcTo(box, 90 - from * 360, -(to - from) * 360);
    return path;
}

// The round caps reach half the width past each end, so a 2.2 pt arc looks 1.1 pt longer at both
// ends than its path. strokePath takes the pen directly and leaves the painter's own pen as it
// was.
void strokeArc(QPainter& painter, const QPainterPath& path, const QColor& color, double width) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    painter.strokePath(path, pen);
}

// A soft halo around a stroke, from a few wider, fainter strokes instead of
// a blur: `radius` is how far it reaches beyond the line.
void glowArc(QPainter& painter, const QPainterPath& path, const QColor& color, double width,
             double radius, double strength) {
    // The strokes run from wide and faint to narrow and stronger, and their alphas build up
    // towards the line. A 2.2 pt line with a radius of 4 gets strokes 10.2, 7.16 and 4.6 pt wide.
    // The line itself is not drawn here; the caller strokes it afterwards, on top.
    constexpr double steps[] = {1.0, 0.62, 0.3};
    constexpr double alphas[] = {0.10, 0.16, 0.24};
    for (int i = 0; i < 3; ++i) {
        strokeArc(painter, path, ui::withAlpha(color, color.alphaF() * strength * alphas[i]),
                  width + 2 * radius * steps[i]);
    }
}

// The gradient stays circular about the centre while the rectangle only decides which part of it
// is filled, so a narrow rectangle cuts a slice out of a round glow. The lower bound keeps the
// gradient's radius above zero. The painter is left with no pen and this brush set.
void fillEllipse(QPainter& painter, const QRectF& rect, QPointF centre, double radius,
                 const QColor& inner, const QColor& middle, const QColor& outer) {
    QRadialGradient g(centre, std::max(radius, 1e-3));
    g.setColorAt(0, inner);
    g.setColorAt(0.5, middle);
    g.setColorAt(1, outer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(g);
    painter.drawEllipse(rect);
}

// Soft layers (fills and glows without edges of their own) are painted at
// this fraction of the resolution and scaled up.
constexpr double softScale = 0.5;

template <typename Paint> QImage softLayer(QSizeF size, Paint&& paint) {
    // Sizes round up and never fall below one pixel, because QPainter cannot paint on an empty
    // image: 101 × 50 points become 51 × 25 pixels.
    QImage image(std::max(1, static_cast<int>(std::ceil(size.width() * softScale))),
                 std::max(1, static_cast<int>(std::ceil(size.height() * softScale))),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the layers are translucent, so leftovers would
    // show through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The callback can go on working in points; the scale turns them into the layer's pixels.
    p.scale(softScale, softScale);
    paint(p);
    return image;
}

} // namespace

QPainterPath keyShape(const QRectF& rect, double radius) {
    QPainterPath path;
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

void paintKeyFace(QPainter& painter, QSizeF size, const QColor& c, bool hasOption, bool armed) {
    const QRectF bounds(QPointF(0, 0), size);
    if (bounds.isEmpty()) {
        return;
    }
    const double w = bounds.width();
    const double h = bounds.height();

    // The fills are smooth: they are painted at half resolution and laid
    // into the key shape in one pass, with its edge drawn at full resolution.
    const QImage fills = softLayer(size, [&](QPainter& p) {
        QLinearGradient glass(0, 0, 0, h);
        glass.setColorAt(0, ui::color24(ui::rgb::glassTop, 0.55));
        glass.setColorAt(1, ui::color24(ui::rgb::glassBottom, 0.72));
        // The fills cover the whole rectangle, corners included; the rounding comes later, when
        // the image is used as a brush for the key shape.
        p.fillRect(bounds, glass);
        // Tints: a glow rising from just below the bottom edge, a wash at the top.
        if (hasOption) {
            const QPointF centre(0.5 * w, 1.12 * h);
            // The gradient runs from a focal circle of 2 pt out to 175 pt about the same centre.
            // The reach is fixed in points while the centre follows the height: a key 200 pt high
            // has its centre at 224, so the tint ends at about y = 49.
            QRadialGradient rise(centre, 175, centre, 2);
            rise.setColorAt(0, ui::withAlpha(c, armed ? 0.4 : 0.3));
            rise.setColorAt(0.5, ui::withAlpha(c, armed ? 0.12 : 0.08));
            rise.setColorAt(1, clear(c));
            p.fillRect(bounds, rise);
            QLinearGradient wash(0, 0, 0, 0.28 * h);
            wash.setColorAt(0, ui::withAlpha(c, armed ? 0.16 : 0.08));
            wash.setColorAt(1, clear(c));
            // The extra point takes in the row where the gradient ends. The wash is already clear
            // there, so the edge of the rectangle leaves no seam.
            p.fillRect(QRectF(0, 0, w, 0.28 * h + 1), wash);
        }
    });
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QBrush fillBrush(fills);
    // Undoes softScale: each pixel of the half-size image covers 2 × 2 points. Both factors come
    // from the one constant, so changing it keeps the fills in place.
    fillBrush.setTransform(QTransform::fromScale(1 / softScale, 1 / softScale));
    painter.fillPath(keyShape(bounds), fillBrush);

    // Rim, inside the shape.
    const double rim = armed ? 1.3 : 1.0;
    QLinearGradient rimGradient(0, 0, 0, h);
    rimGradient.setColorAt(0, ui::whiteOpacity(hasOption ? 0.16 : 0.08));
    rimGradient.setColorAt(0.5, ui::withAlpha(c, hasOption ? 0.1 : 0.02));
    rimGradient.setColorAt(1, ui::withAlpha(c, hasOption ? (armed ? 0.85 : 0.38) : 0.06));
    // A stroke straddles its path, so the path moves in by half the rim to keep the whole line
    // inside the key. The radius shrinks by as much to keep the curves concentric: armed, the
    // inset is 0.65 and the radius 13.35.
    painter.strokePath(
        keyShape(bounds.adjusted(rim / 2, rim / 2, -rim / 2, -rim / 2), keyCornerRadius - rim / 2),
        QPen(QBrush(rimGradient), rim));

    // Inner highlight: the shape inset by 1 pt, bright at the top; only its
    // upper part shows.
    const QRectF inner = bounds.adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient highlight(0, 0, 0, 0.3 * h);
    highlight.setColorAt(0, ui::whiteOpacity(ui::whites::glassHighlight));
    highlight.setColorAt(1, ui::whiteOpacity(0));
    // Below 0.3 h the gradient continues with its transparent last stop, so the clip cuts off
    // nothing visible. It holds until the restore.
    painter.setClipRect(QRectF(0, 0, w, 0.3 * h + 1));
    painter.strokePath(keyShape(inner, keyCornerRadius - 1.5), QPen(QBrush(highlight), 1.0));
    painter.restore();
}

void paintKeyGlow(QPainter& painter, QSizeF canvas, const QColor& c, bool armed, bool enabled,
                  double l) {
    const double w = canvas.width() - 28;
    const double h = canvas.height() - 28;
    // Written as !(l > 0) so that a NaN level is turned away along with zero and negative ones.
    if (!enabled || w <= 0 || h <= 0 || !(l > 0)) {
        return;
    }
    const QRectF key(14, 14, w, h);
    const QPainterPath outline = keyShape(key);

    // Everything but the thin bottom line is soft: painted at half
    // resolution and scaled up.
    const QImage soft = softLayer(canvas, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, true);
        if (armed) {
            // Only an armed key glows outside its shape. The widest stroke reaches 11 pt past the
            // outline and so fits in the 14 pt margin of the canvas.
            p.strokePath(outline, QPen(ui::withAlpha(c, 0.07 * l), 22));
            p.strokePath(outline, QPen(ui::withAlpha(c, 0.14 * l), 11));
            p.strokePath(outline, QPen(ui::withAlpha(c, 0.35 * l), 4));
        }
        // Underglow, clipped to the key.
        p.setClipPath(outline);
        // Moves the origin to 6 pt below the middle of the bottom edge and flattens what follows,
        // so the three glows are plain circles and ellipses about (0, 0). With w = 100 the first
        // one reaches 78 pt sideways but about 56 pt up.
        p.translate(14 + w / 2, 14 + h + 6);
        p.scale(1, 0.72);
        const QPointF o(0, 0);
        fillEllipse(p, QRectF(-0.78 * w, -0.78 * w, 1.56 * w, 1.56 * w), o, 0.78 * w,
                    ui::withAlpha(c, 0.9 * l), ui::withAlpha(c, 0.28 * l), clear(c));
        // A narrow plume: the gradient fades over 1.5 h while the ellipse is only 0.32 w wide.
        // Flattened, it rises 1.08 h from the origin, so at h = 100 it ends 102 pt above the
        // bottom edge, and the clip trims the rest.
        fillEllipse(p, QRectF(-0.16 * w, -1.5 * h, 0.32 * w, 3 * h), o, 1.5 * h,
                    ui::withAlpha(c, 0.38 * l), ui::withAlpha(c, 0.1 * l), clear(c));
        fillEllipse(p, QRectF(-0.26 * w, -0.13 * w, 0.52 * w, 0.26 * w), o, 0.26 * w,
                    ui::whiteOpacity(0.4 * l), ui::withAlpha(c, 0.25 * l), clear(c));
    });
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(QPointF(0, 0), canvas), soft);

    // Bottom highlight.
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double cx = 14 + w / 2;
    // The line fills the last 1.5 pt inside the key and 64% of its width, centred.
    const QRectF line(cx - 0.32 * w, 14 + h - 1.5, 0.64 * w, 1.5);
    QLinearGradient across(line.left(), 0, line.right(), 0);
    across.setColorAt(0, clear(c));
    across.setColorAt(0.5, ui::whiteOpacity(0.7 * l));
    across.setColorAt(1, clear(c));
    painter.fillPath(keyShape(line, 0.75), across);
    painter.restore();
}

void paintCountdownRing(QPainter& painter, QPointF c, const QColor& color, const RingFace& face,
                        const QFont& numeralFont, SymbolCache* symbols) {
    constexpr double r = 14;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::color24(ui::rgb::glassBottom, 0.55));
    painter.drawEllipse(c, r, r);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ui::whiteOpacity(0.12), 2));
    painter.drawEllipse(c, r, r);

    // The tail is a wide, faint band over the latest stretch only, from tailFrom to the head of
    // the arc. It goes down first so that the glow and the main arc lie over it.
    if (face.fraction > face.tailFrom) {
        strokeArc(painter, arc(c, r, face.tailFrom, face.fraction), ui::withAlpha(color, 0.28), 7);
    }
    if (face.fraction > 0) {
        const QPainterPath main = arc(c, r, 0, face.fraction);
        glowArc(painter, main, ui::withAlpha(color, 0.95), 2.2, 4, 1.0);
        strokeArc(painter, main, color, 2.2);
    }
    if (face.headVisible) {
        // headDegrees runs clockwise from twelve o'clock; with y pointing down, cosine and sine
        // run clockwise from three, hence the -90. A head at 90 degrees gives angle 0 and lands 14
        // pt right of the centre.
        const double angle = (face.headDegrees - 90) * std::numbers::pi / 180;
        const QPointF head(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::withAlpha(color, 0.22));
        painter.drawEllipse(head, 4.2, 4.2);
        painter.setBrush(ui::withAlpha(color, 0.35));
        painter.drawEllipse(head, 3.0, 3.0);
        painter.setBrush(Qt::white);
        painter.drawEllipse(head, 1.8, 1.8);
    }
    // A numeral takes precedence over a glyph. Without a symbol cache the glyph is skipped and the
    // ring is still complete.
    if (!face.numeral.isEmpty()) {
        painter.setFont(numeralFont);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, face.numeral);
    } else if (!face.glyph.isEmpty() && symbols) {
        // A 9.5 pt bold glyph; our icons leave a margin in their box.
        constexpr double box = 9.5 * symbolBox;
        // The box is 9.5 × 1.35 = 12.825 pt square, centred on the ring.
        symbols->paint(painter, face.glyph, QRectF(c.x() - box / 2, c.y() - box / 2, box, box));
    }
    painter.restore();
}

void paintStackDiagram(QPainter& painter, QSizeF size, const QColor& c, const QList<StackRow>& rows,
                       const QFont& deltaFont) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen dashed(ui::whiteOpacity(0.4), 0.8);
    // Dash lengths are in pen widths: 2 on, 1.5 off.
    dashed.setDashPattern({2 / 0.8, 1.5 / 0.8});
    for (const StackRow& row : rows) {
        for (const StackCell& cell : row.cells) {
            const QPainterPath shape = keyShape(cell.rect, 2);
            switch (cell.kind) {
            case StackCell::Kind::dropped:
                // Inset by half the 0.8 pt pen, with the radius cut from 2 to 1.6 to match, so the
                // dashes stay inside the cell.
                painter.strokePath(keyShape(cell.rect.adjusted(0.4, 0.4, -0.4, -0.4), 1.6), dashed);
                break;
            case StackCell::Kind::added:
                painter.fillPath(shape, ui::withAlpha(c, 0.85));
                // The halo is a filled shape 2 pt larger on each side, painted over the cell too,
                // so it also deepens the cell's own colour slightly.
                painter.fillPath(keyShape(cell.rect.adjusted(-2, -2, 2, 2), 3),
                                 ui::withAlpha(c, 0.18));
                break;
            case StackCell::Kind::kept: {
                // The gradient uses the cell's own top and bottom, so each kept cell shows the
                // full fade wherever its row lies.
                QLinearGradient g(0, cell.rect.top(), 0, cell.rect.bottom());
                g.setColorAt(0, ui::withAlpha(c, 0.42));
                g.setColorAt(1, ui::withAlpha(c, 0.18));
                painter.fillPath(shape, g);
                break;
            }
            }
        }
        if (row.showsDelta) {
            painter.setFont(deltaFont);
            painter.setPen(ui::whiteOpacity(row.deltaOpacity));
            // A 20 pt box centred on y + 4.5 gives the text room while keeping it level with the
            // row: a row at y = 10 gets a box from 4.5 to 24.5. The text ends 2 pt short of the
            // right edge.
            const QRectF box(0, row.y + 4.5 - 10, size.width() - 2, 20);
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, row.deltaText);
        }
    }
    painter.restore();
}

QString symbolResource(const QString& name) {
    // Works on a copy because replace changes the string in place. The dots become hyphens:
    // "arrow.uturn.forward" looks for arrow-uturn-forward.svg.
    QString file = name;
    file.replace(u'.', u'-');
    return QStringLiteral(":/qt/qml/Velmorin/UI/icons/") + file + QStringLiteral(".svg");
}

void SymbolCache::paint(QPainter& painter, const QString& name, const QRectF& rect) {
    auto it = renderers_.find(name);
    if (it == renderers_.end()) {
        // The renderer is stored even when the icon fails to load, so a missing name is looked up
        // once and then draws nothing. QSvgRenderer is a QObject and cannot be copied, which is
        // why the hash holds shared pointers.
        it = renderers_.insert(name, std::make_shared<QSvgRenderer>(symbolResource(name)));
    }
    if ((*it)->isValid()) {
        (*it)->render(&painter, rect);
    }
}

} // namespace play
