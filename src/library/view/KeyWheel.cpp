#include "KeyWheel.h"

#include "library/model/HealthRules.h"
#include "library/model/LibraryModel.h"
#include "library/model/LibraryTexts.h"
#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace library {

namespace {

QColor withAlpha(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

struct Ring {
    bool minor;
    double inner; // share of R
    double outer;
    double nameSize;
    QColor color;
};

} // namespace

KeyWheel::KeyWheel(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void KeyWheel::setLibrary(LibraryModel* library) {
    if (library_ == library) {
        return;
    }
    if (library_) {
        disconnect(library_, nullptr, this, nullptr);
    }
    library_ = library;
    if (library_) {
        connect(library_, &LibraryModel::healthChanged, this, [this] { update(); });
    }
    emit libraryChanged();
    update();
}

void KeyWheel::setKeys(const QMap<QString, qint64>& keys) {
    own_ = keys;
    update();
}

QMap<QString, qint64> KeyWheel::keys() const {
    if (own_) {
        return *own_;
    }
    if (library_ && library_->health()) {
        return library_->health()->keys;
    }
    return {};
}

void KeyWheel::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    const QPointF c(w / 2, h / 2);
    const double radius = std::min(w, h) / 2 - 1;
    if (radius <= 0) {
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QMap<QString, qint64> counts = keys();
    const QLocale locale;
    const QFont countFont = ui::Theme::font(true, true, false, 6.5, ui::Theme::Regular);
    const QFontMetricsF countMetrics(countFont);
    const QPen outline(withAlpha(Qt::white, 0.06), 0.6);
    const QColor emptyFill = withAlpha(Qt::white, 0.035);

    for (const Ring& ring : {Ring{false, 0.66, 1.0, 8.5, ui::Theme::cyan()},
                             Ring{true, 0.34, 0.64, 7.5, ui::Theme::aqua()}}) {
        const double inner = ring.inner * radius;
        const double outer = ring.outer * radius;
        const QRectF outerBox(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer);
        const QRectF innerBox(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner);
        const QFont nameFont =
            ui::Theme::font(true, false, false, ring.nameSize, ui::Theme::Semibold);
        const QFontMetricsF nameMetrics(nameFont);
        for (const KeySector& sector : keyRing(counts, ring.minor)) {
            // Angles grow clockwise on the canvas; QPainterPath's grow
            // counter-clockwise, hence the signs.
            const double sweep = sector.endDegrees - sector.startDegrees;
            QPainterPath path;
            path.arcMoveTo(outerBox, -sector.startDegrees);
            path.arcTo(outerBox, -sector.startDegrees, -sweep);
            path.arcTo(innerBox, -sector.endDegrees, sweep);
            path.closeSubpath();
            painter->fillPath(path, sector.count > 0 ? withAlpha(ring.color, sector.fillOpacity)
                                                     : emptyFill);
            painter->strokePath(path, outline);

            const double angle = sector.centreDegrees * std::numbers::pi / 180;
            const double mid = (inner + outer) / 2;
            const QPointF p(c.x() + mid * std::cos(angle), c.y() + mid * std::sin(angle));
            painter->setFont(nameFont);
            painter->setPen(withAlpha(Qt::white, sector.count > 0 ? 0.92 : 0.3));
            const double nameHeight = nameMetrics.height();
            painter->drawText(QRectF(p.x() - 20, p.y() - 4 - nameHeight / 2, 40, nameHeight),
                              Qt::AlignCenter, sector.label);
            if (sector.count > 0) {
                painter->setFont(countFont);
                painter->setPen(withAlpha(Qt::white, 0.6));
                const double countHeight = countMetrics.height();
                painter->drawText(QRectF(p.x() - 20, p.y() + 5 - countHeight / 2, 40, countHeight),
                                  Qt::AlignCenter, formatCount(sector.count, locale));
            }
        }
    }
    painter->setFont(ui::Theme::font(true, false, false, 8, ui::Theme::Medium));
    painter->setPen(withAlpha(Qt::white, 0.4));
    painter->drawText(QRectF(c.x() - 30, c.y() - 8, 60, 16), Qt::AlignCenter,
                      QStringLiteral("KEYS"));
}

} // namespace library
