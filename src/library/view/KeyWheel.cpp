/*
 * Paints counts per key as two rings of sectors, with the fixed shapes kept apart from the
 * changing data. makeTiles() renders each sector and all outlines into images for one size and
 * pixel ratio; paint() only picks an image and an opacity by count, then writes the texts. Both
 * walk rings() and keyRing() in the same order, since tiles are matched to sectors by position
 * alone. New counts therefore cost a repaint but no new shapes.
 */
#include "KeyWheel.h"

#include "library/model/HealthRules.h"
#include "library/model/LibraryModel.h"
#include "library/model/LibraryTexts.h"
#include "ui/Colors.h"
#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <numbers>

namespace library {

namespace {

// At a radius of 100 the rings run from 66 to 100 and from 34 to 64. That leaves 2 units between
// them and a hole of radius 34 for the word in the middle.
struct Ring {
    bool minor;
    double inner; // share of R
    double outer;
    double nameSize;
    QColor color;
};

// The order matters: tiles_ is filled and read along this list, majors first.
const std::array<Ring, 2>& rings() {
    static const std::array<Ring, 2> list{Ring{false, 0.66, 1.0, 8.5, ui::Theme::cyan()},
                                          Ring{true, 0.34, 0.64, 7.5, ui::Theme::aqua()}};
    return list;
}

// A sector between two radii and two angles (degrees clockwise from the x
// axis, y down); QPainterPath's angles turn the other way, hence the signs.
QPainterPath sectorPath(QPointF c, double inner, double outer, double start, double end) {
    const QRectF outerBox(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer);
    const QRectF innerBox(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner);
    const double sweep = end - start;
    QPainterPath path;
    // For a sector from -15 to 15 the outer arc runs from Qt angle 15 by -30, and the inner one
    // from -15 back by 30. arcTo() joins the two arcs with a straight line, and closing the path
    // adds the other straight side.
    path.arcMoveTo(outerBox, -start);
    path.arcTo(outerBox, -start, -sweep);
    path.arcTo(innerBox, -end, sweep);
    path.closeSubpath();
    return path;
}

// The size is in device pixels, while painters on the image work in item units because of the
// ratio. The fill is needed as a new QImage holds undefined pixels.
QImage blankImage(QSize size, double dpr) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

KeyWheel::KeyWheel(QQuickItem* parent)
    : ui::ShownPaintedItem(parent) {
    setAntialiasing(true);
}

void KeyWheel::setLibrary(LibraryModel* library) {
    if (library_ == library) {
        return;
    }
    if (library_) {
        disconnect(&library_->requests(), nullptr, this, nullptr);
    }
    library_ = library;
    if (library_) {
        // Passing this as the context ties the lambda to the wheel, so the disconnect above finds
        // it and it is dropped when the wheel is destroyed.
        connect(&library_->requests(), &LibraryRequests::healthChanged, this, [this] { update(); });
    }
    emit libraryChanged();
    update();
}

// These counts win over the library's from now on, as nothing resets own_.
void KeyWheel::setKeys(const QMap<QString, qint64>& keys) {
    own_ = keys;
    update();
}

QMap<QString, qint64> KeyWheel::keys() const {
    if (own_) {
        return *own_;
    }
    if (library_ && library_->requests().health()) {
        return library_->requests().health()->keys;
    }
    return {};
}

void KeyWheel::makeTiles(double dpr) {
    tiles_.clear();
    tileSize_ = size();
    tileDpr_ = dpr;
    const QPointF c(width() / 2, height() / 2);
    // The same formula as in paint(); if they differed, the texts would drift off the sectors. The
    // 1 taken off leaves room for the outline and its soft edge.
    const double radius = std::min(width(), height()) / 2 - 1;
    outlines_ = blankImage(QSize(static_cast<int>(std::ceil(width() * dpr)),
                                 static_cast<int>(std::ceil(height() * dpr))),
                           dpr);
    QPainter lines(&outlines_);
    lines.setRenderHint(QPainter::Antialiasing);
    const QPen outline(ui::withAlpha(Qt::white, 0.06), 0.6);
    for (const Ring& ring : rings()) {
        // Empty counts will do, because only the angles are used here.
        for (const KeySector& sector : keyRing({}, ring.minor)) {
            const QPainterPath path = sectorPath(c, ring.inner * radius, ring.outer * radius,
                                                 sector.startDegrees, sector.endDegrees);
            lines.strokePath(path, outline);
            // Widened to whole units and by 1 more on each side for the smoothed edge: a path from
            // 10.3 to 50.6 gets a box from 9 to 52.
            const QRect box = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
            SectorTile tile;
            tile.at = box.topLeft();
            const QSize pixels(static_cast<int>(std::ceil(box.width() * dpr)),
                               static_cast<int>(std::ceil(box.height() * dpr)));
            // Both colours are prepared, so a key going from empty to filled just switches images.
            for (QImage* image : {&tile.colour, &tile.white}) {
                *image = blankImage(pixels, dpr);
                QPainter p(image);
                p.setRenderHint(QPainter::Antialiasing);
                // Moves the wheel's coordinates so that the box's corner falls on the image's
                // origin; tile.at later undoes this.
                p.translate(-box.topLeft());
                p.fillPath(path, image == &tile.colour ? ring.color : QColor(Qt::white));
            }
            tiles_ << tile;
        }
    }
}

void KeyWheel::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    const QPointF c(w / 2, h / 2);
    const double radius = std::min(w, h) / 2 - 1;
    // Nothing is drawn for an item up to 2 units wide or high, and no tiles are made for it.
    if (radius <= 0) {
        return;
    }
    const double dpr = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    if (tiles_.isEmpty() || tileSize_ != size() || tileDpr_ != dpr) {
        makeTiles(dpr);
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QMap<QString, qint64> counts = keys();
    const QLocale locale;
    const QFont countFont = ui::Theme::font(true, true, false, 6.5, ui::Theme::Regular);
    const QFontMetricsF countMetrics(countFont);

    // The fills, their outlines over them, then the names and counts.
    qsizetype t = 0;
    for (const Ring& ring : rings()) {
        for (const KeySector& sector : keyRing(counts, ring.minor)) {
            // The index runs on across both rings, so the inner ring goes on where the outer one
            // stopped.
            const SectorTile& tile = tiles_.at(t++);
            painter->setOpacity(sector.count > 0 ? sector.fillOpacity : 0.035);
            painter->drawImage(tile.at, sector.count > 0 ? tile.colour : tile.white);
        }
    }
    // Without this the outlines and texts would take on the opacity of the last sector.
    painter->setOpacity(1);
    painter->drawImage(QPointF(0, 0), outlines_);
    for (const Ring& ring : rings()) {
        const double inner = ring.inner * radius;
        const double outer = ring.outer * radius;
        const QFont nameFont =
            ui::Theme::font(true, false, false, ring.nameSize, ui::Theme::Semibold);
        const QFontMetricsF nameMetrics(nameFont);
        for (const KeySector& sector : keyRing(counts, ring.minor)) {
            const double angle = sector.centreDegrees * std::numbers::pi / 180;
            const double mid = (inner + outer) / 2;
            // The middle of the ring on the sector's centre line; at radius 100 the outer ring's
            // is 83 from the centre. With y pointing down, -90 degrees is straight up.
            const QPointF p(c.x() + mid * std::cos(angle), c.y() + mid * std::sin(angle));
            painter->setFont(nameFont);
            painter->setPen(ui::withAlpha(Qt::white, sector.count > 0 ? 0.92 : 0.3));
            const double nameHeight = nameMetrics.height();
            // The name is centred 4 units above the point and the count 5 below it. An empty key
            // keeps its name in the same place, only fainter.
            painter->drawText(QRectF(p.x() - 20, p.y() - 4 - nameHeight / 2, 40, nameHeight),
                              Qt::AlignCenter, sector.label);
            if (sector.count > 0) {
                painter->setFont(countFont);
                painter->setPen(ui::withAlpha(Qt::white, 0.6));
                const double countHeight = countMetrics.height();
                painter->drawText(QRectF(p.x() - 20, p.y() + 5 - countHeight / 2, 40, countHeight),
                                  Qt::AlignCenter, formatCount(sector.count, locale));
            }
        }
    }
    painter->setFont(ui::Theme::font(true, false, false, 8, ui::Theme::Medium));
    painter->setPen(ui::withAlpha(Qt::white, 0.4));
    painter->drawText(QRectF(c.x() - 30, c.y() - 8, 60, 16), Qt::AlignCenter,
                      QStringLiteral("KEYS"));
}

} // namespace library
