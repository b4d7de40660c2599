/*
 * Draws counts per key role and tempo band as a grid of shaded cells and turns pointer events into
 * a marked cell or a browse request. Data arrives through reload(), which rebuilds the band list
 * from report() and asks for a repaint; paint() then reads the same report again, so nothing of it
 * is copied. Painting, hit testing and the hover outline share cellRect(), which keeps what is
 * seen and what is clicked in step. The hovered cell is remembered by its key and the pressed one
 * by its indices. Cell pictures are cached per brightness level and dropped when the cell size or
 * pixel ratio changes.
 */
#include "HeatGrid.h"

#include "library/model/HealthRules.h"
#include "library/model/LibraryModel.h"
#include "library/model/LibraryTexts.h"
#include "library/model/LibraryTypes.h"
#include "ui/Colors.h"
#include "ui/LaneColors.h"
#include "ui/Theme.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QHoverEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace library {

namespace {

// Shared by the fill, the glow, the cut-out under the fill and the borders, so that their corners
// coincide.
constexpr double cellRadius = 3;
constexpr double hoverRadius = 2.5;
// Brightness steps of the cached cell looks: finer than the eye can tell.
constexpr int tileLevels = 128;
// Goes both to the glow drawing and to the margin calculation; the two must agree or the glow
// would be cut off at the tile's edge.
constexpr double cellGlowBlur = 3;
// Room round a cell's look for its glow.
double glowMargin() {
    // A tile is larger than its cell by this much on each side, and paint() moves it back by the
    // same amount, so both places have to use this function.
    return ui::GlowPictures::reach(cellGlowBlur);
}

QColor white(double opacity) {
    return ui::withAlpha(Qt::white, opacity);
}

// The low counts in the cells and the sample "8" in the legend share this colour, which is what
// makes the legend explain the cells.
const QColor& thinColor() {
    static const QColor color(255, 155, 203);
    return color;
}

// A static object, so that report() can hand out a reference even when there is no data.
const engine::LibHealth& emptyReport() {
    static const engine::LibHealth report;
    return report;
}

// A rounded rectangle's outline drawn inside its edge.
void innerBorder(QPainter* painter, const QRectF& r, double radius, double width,
                 const QBrush& brush) {
    // A pen covers half its width on either side of the path, so the path moves in by that half
    // and the corner radius shrinks with it: width 0.6 and radius 3 give an inset of 0.3 and a
    // radius of 2.7.
    const double half = width / 2;
    painter->setPen(QPen(brush, width));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(r.adjusted(half, half, -half, -half), radius - half, radius - half);
}

} // namespace

HeatGrid::HeatGrid(QQuickItem* parent)
    : ui::ShownPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    // The height depends only on the fixed rows and measures, so it can be set once here; the
    // width is left to the layout.
    setImplicitHeight(gridHeight());
    // Columns are worked out from an empty report, so the grid can be laid out and painted before
    // a library is set.
    bands_ = gridBands(emptyReport());
}

// The old model's connection goes before the pointer is replaced, otherwise its reports would
// still trigger reloads here. The QPointer turns null when the model is destroyed, hence the check
// before disconnecting.
void HeatGrid::setLibrary(LibraryModel* library) {
    if (library_ == library) {
        return;
    }
    if (library_) {
        disconnect(&library_->requests(), nullptr, this, nullptr);
    }
    library_ = library;
    if (library_) {
        connect(&library_->requests(), &LibraryRequests::healthChanged, this, &HeatGrid::reload);
    }
    emit libraryChanged();
    reload();
}

// A report set here takes precedence over the library's from then on, since nothing resets own_.
// Clicks still go to the library, and without one they do nothing.
void HeatGrid::setHealth(const engine::LibHealth& health) {
    own_ = health;
    reload();
}

const engine::LibHealth& HeatGrid::report() const {
    if (own_) {
        return *own_;
    }
    // A library that has no report yet is treated like no library at all.
    if (library_ && library_->requests().health()) {
        return *library_->requests().health();
    }
    return emptyReport();
}

// The bands must be renewed before the signal, because tooltip() and hoverRect() search them when
// their readers ask again. The signal is sent although the key is unchanged: the count in the
// tooltip or the column's place may differ now.
void HeatGrid::reload() {
    bands_ = gridBands(report());
    // The hovered key stays: the cell stays marked while the data change.
    emit hoverChanged();
    update();
}

// Header, one gap, a cell and a gap per row, then the legend: 11 + 2 + 15 per row + 14. The legend
// in paint() is placed by the same sum, so a change here has to be made there too.
double HeatGrid::gridHeight() {
    const auto rows = static_cast<double>(keyRoles().size());
    return headerHeight + spacing + rows * (cellHeight + spacing) + legendHeight;
}

// The bands share what the labels, the totals and n + 1 gaps leave over. At width 400 with 10
// bands that is (400 - 80 - 22) / 10 = 29.8 each, and band 1 starts at 48 + 31.8 = 79.8. At least
// one band is needed, as n is the divisor. The width is held at 0 or more, so an item that is too
// narrow gets cells that contain no point.
QRectF HeatGrid::cellRect(int row, int band) const {
    const auto n = static_cast<double>(bands_.size());
    const double share = (width() - labelWidth - totalWidth - spacing * (n + 1)) / n;
    return {labelWidth + spacing + band * (share + spacing),
            headerHeight + spacing + row * (cellHeight + spacing), std::max(share, 0.0),
            cellHeight};
}

// Rows are sorted out by height first, top edge included and bottom edge not. Row 0 covers 13 to
// 26 and row 1 starts at 28, so a point at 27 lies in the gap and belongs to no cell.
std::pair<int, int> HeatGrid::cellAt(QPointF point) const {
    const auto rows = static_cast<int>(keyRoles().size());
    for (int row = 0; row < rows; ++row) {
        const QRectF first = cellRect(row, 0);
        if (point.y() < first.top() || point.y() >= first.bottom()) {
            continue;
        }
        for (int band = 0; band < bands_.size(); ++band) {
            if (cellRect(row, band).contains(point)) {
                return {row, band};
            }
        }
    }
    return {-1, -1};
}

// The key is the level alone, which works because all cells of one layout have the same size;
// another size or pixel ratio empties the cache first. The reference points into the hash, so use
// it before the next call, which may insert or clear.
const QImage& HeatGrid::cellTile(int level, QSizeF size, double dpr) {
    if (size != tileSize_ || dpr != tileDpr_) {
        tiles_.clear();
        tileSize_ = size;
        tileDpr_ = dpr;
    }
    const auto found = tiles_.constFind(level);
    if (found != tiles_.constEnd()) {
        return *found;
    }
    const double x = static_cast<double>(level) / tileLevels;
    const QSizeF outer(size.width() + 2 * glowMargin(), size.height() + 2 * glowMargin());
    // The image is sized in device pixels, rounded up so that a fraction of a pixel is not lost;
    // with the ratio set below, the drawing itself stays in item units.
    QImage tile(static_cast<int>(std::ceil(outer.width() * dpr)),
                static_cast<int>(std::ceil(outer.height() * dpr)),
                QImage::Format_ARGB32_Premultiplied);
    tile.setDevicePixelRatio(dpr);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(glowMargin(), glowMargin(), size.width(), size.height());
    const QColor cyan = ui::Theme::cyan();

    QLinearGradient base(r.topLeft(), r.bottomLeft());
    base.setColorAt(0, ui::withAlpha(ui::Theme::glassTop(), 0.7));
    base.setColorAt(1, ui::withAlpha(ui::Theme::glassBottom(), 0.8));
    // Level 90 is the first to glow, as 90 / 128 = 0.703 while 89 / 128 = 0.695.
    if (level > 0 && x > 0.7) {
        // The glow of a bright cell, around it only (the cell's fill lets
        // what lies under it show).
        cellGlow_.draw(&p, r, cellRadius, cellGlowBlur, ui::withAlpha(cyan, 0.45));
        // DestinationOut erases the glow where the cell will be; only the alpha of the black brush
        // counts. The normal mode has to come back before the fills, or they would erase as well.
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(r, cellRadius, cellRadius);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(base);
    p.drawRoundedRect(r, cellRadius, cellRadius);
    if (level > 0) {
        // Brightness is the opacity of the cyan layer: level 64 gives 0.5 * 0.78 = 0.39. Level 0
        // skips it and shows only the glass base.
        p.setBrush(ui::withAlpha(cyan, x * 0.78));
        p.drawRoundedRect(r, cellRadius, cellRadius);
    }
    QLinearGradient edge(r.topLeft(), r.bottomLeft());
    edge.setColorAt(0, white(0.1));
    edge.setColorAt(1, ui::withAlpha(cyan, x * 0.3 + 0.06));
    innerBorder(&p, r, cellRadius, 0.6, QBrush(edge));
    // Painting ends before the image is copied into the cache, so what is stored is the finished
    // picture.
    p.end();
    return *tiles_.insert(level, tile);
}

// The key is searched for instead of being taken apart, so the row and band come from the present
// lists. When the hovered band is no longer among them, the text is empty.
QString HeatGrid::tooltip() const {
    const auto rows = static_cast<int>(keyRoles().size());
    for (int row = 0; row < rows; ++row) {
        for (int band = 0; band < bands_.size(); ++band) {
            const QString& role = keyRoles().at(row);
            if (cellKey(role, bands_.at(band)) == hoverKey_) {
                return cellTooltip(role, bands_.at(band),
                                   cellCount(report(), role, bands_.at(band)));
            }
        }
    }
    return {};
}

QRectF HeatGrid::hoverRect() const {
    const auto rows = static_cast<int>(keyRoles().size());
    for (int row = 0; row < rows; ++row) {
        for (int band = 0; band < bands_.size(); ++band) {
            if (cellKey(keyRoles().at(row), bands_.at(band)) == hoverKey_) {
                return cellRect(row, band);
            }
        }
    }
    return {};
}

// Moves within one cell stop at the comparison, so they cause neither a signal nor a repaint. An
// empty key stands for no cell and brings back the arrow cursor.
void HeatGrid::setHover(const QString& key) {
    if (hoverKey_ != key) {
        hoverKey_ = key;
        setCursor(key.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        emit hoverChanged();
        update();
    }
}

// The pointer coming onto a cell marks it at once, as moving over it does.
void HeatGrid::hoverEnterEvent(QHoverEvent* event) {
    hoverMoveEvent(event);
}

void HeatGrid::hoverMoveEvent(QHoverEvent* event) {
    const auto [row, band] = cellAt(event->position());
    if (row >= 0) {
        setHover(cellKey(keyRoles().at(row), bands_.at(band)));
    } else {
        setHover({});
    }
}

void HeatGrid::hoverLeaveEvent(QHoverEvent*) {
    setHover({});
}

void HeatGrid::mousePressEvent(QMouseEvent* event) {
    pressed_ = cellAt(event->position());
    // A press beside the cells is refused, so it passes on to whatever lies beneath the grid.
    event->setAccepted(pressed_.first >= 0);
}

void HeatGrid::mouseReleaseEvent(QMouseEvent* event) {
    const std::pair<int, int> released = cellAt(event->position());
    const std::pair<int, int> pressed = pressed_;
    // Cleared before the checks, so each release ends the press whether or not it browses. Only a
    // release on the cell that was pressed counts; sliding to another cell cancels the click.
    pressed_ = {-1, -1};
    if (released.first < 0 || released != pressed || !library_) {
        return;
    }
    library_->browseCell(keyRoles().at(released.first), bands_.at(released.second));
}

// A press taken away (the card scrolling, the window losing focus) browses
// nothing.
void HeatGrid::mouseUngrabEvent() {
    pressed_ = {-1, -1};
}

void HeatGrid::paint(QPainter* painter) {
    const engine::LibHealth& health = report();
    const qint64 top = gridTop(health, bands_);
    // A set of cell keys, looked up below with the same cellKey() that hovering uses.
    const QSet<QString> thin = thinCells(health);
    const QLocale locale;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);

    const QFont headerFont = ui::Theme::font(true, true, false, 8.5, ui::Theme::Regular);
    const QFont roleFont = ui::Theme::trackedFont(true, false, false, 8.5, ui::Theme::Medium, 0.5);
    const QFont totalFont = ui::Theme::font(true, true, false, 9, ui::Theme::Regular);
    const QFont countFont = ui::Theme::font(true, true, false, 8, ui::Theme::Semibold);

    // The band header.
    painter->setFont(headerFont);
    painter->setPen(white(0.38));
    for (int band = 0; band < bands_.size(); ++band) {
        const QString label = bandHeaderLabel(bands_.at(band), band);
        if (label.isEmpty()) {
            continue;
        }
        const QRectF cell = cellRect(0, band);
        painter->drawText(QRectF(cell.left(), 0, cell.width(), headerHeight), Qt::AlignCenter,
                          label);
    }

    // Only noted in the loop and outlined after it, so that the tiles of later cells cannot cover
    // the outline.
    QRectF hovered;
    const auto rows = static_cast<int>(keyRoles().size());
    const double dpr = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    for (int row = 0; row < rows; ++row) {
        const QString& role = keyRoles().at(row);
        // Only the top of this cell is used. The name and the total get 2 units more above and
        // below than the cell, which leaves their middle on the row's middle.
        const QRectF first = cellRect(row, 0);

        painter->setFont(roleFont);
        painter->setPen(ui::withAlpha(ui::laneColor(role), 0.85));
        painter->drawText(QRectF(0, first.top() - 2, labelWidth, cellHeight + 4),
                          Qt::AlignLeft | Qt::AlignVCenter, role.toUpper());

        for (int band = 0; band < bands_.size(); ++band) {
            const QString& name = bands_.at(band);
            const QRectF r = cellRect(row, band);
            const qint64 n = cellCount(health, role, name);
            // Runs into both the tile level and the choice of label. An x of 0.5 gives level 64;
            // an x of 0.002 would round to 0, but a cell with a count is raised to level 1 so that
            // it never looks empty.
            const double x = cellIntensity(n, top);
            const QString key = cellKey(role, name);
            const bool isHovered = key == hoverKey_;

            // Base, fill, glow and edge come from the cell's cached look.
            const int level =
                n >= 1 ? std::max(1, static_cast<int>(std::lround(x * tileLevels))) : 0;
            painter->drawImage(QPointF(r.left() - glowMargin(), r.top() - glowMargin()),
                               cellTile(level, r.size(), dpr));
            // The pink border is for empty cells in the thin set; thin cells with something in
            // them are told by the colour of their figure.
            if (n == 0 && thin.contains(key)) {
                innerBorder(painter, r, cellRadius, 0.8, ui::withAlpha(ui::Theme::pink(), 0.4));
            }
            switch (cellLabel(n, x, isHovered)) {
            case CellLabel::None:
                break;
            case CellLabel::Thin:
                painter->setFont(countFont);
                painter->setPen(thinColor());
                painter->drawText(r, Qt::AlignCenter, QString::number(n));
                break;
            case CellLabel::Ink:
                painter->setFont(countFont);
                painter->setPen(ui::withAlpha(ui::Theme::ink(), 0.85));
                painter->drawText(r, Qt::AlignCenter, QString::number(n));
                break;
            case CellLabel::White:
                painter->setFont(countFont);
                painter->setPen(white(0.9));
                painter->drawText(r, Qt::AlignCenter, QString::number(n));
                break;
            }
            if (isHovered) {
                hovered = r;
            }
        }

        const qint64 total = roleTotal(health, role);
        painter->setFont(totalFont);
        painter->setPen(white(total > 0 ? 0.6 : 0.25));
        painter->drawText(QRectF(width() - totalWidth, first.top() - 2, totalWidth, cellHeight + 4),
                          Qt::AlignRight | Qt::AlignVCenter, formatCount(total, locale));
    }
    if (!hovered.isNull()) {
        innerBorder(painter, hovered, hoverRadius, 1, white(0.7));
    }

    // The legend.
    const double legendTop = headerHeight + spacing + rows * (cellHeight + spacing) + 2;
    // Starts 2 units below the last row's gap and is 2 units shorter, so it ends exactly at
    // gridHeight().
    const QRectF legend(0, legendTop, width(), legendHeight - 2);
    painter->setFont(ui::Theme::font(true, false, false, 8.5, ui::Theme::Medium));
    painter->setPen(white(0.3));
    painter->drawText(legend, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("BPM"));
    const QFont legendFont = ui::Theme::font(true, false, false, 8.5, ui::Theme::Regular);
    const QString browse = QStringLiteral("click a cell to browse it");
    // The 10 is plain text and is not read from the rules.
    const QString thinWords = QStringLiteral("thin, under 10");
    const QFontMetricsF metrics(legendFont);
    const double browseWidth = metrics.horizontalAdvance(browse);
    const double thinWidth = metrics.horizontalAdvance(thinWords);
    painter->setFont(legendFont);
    painter->drawText(legend, Qt::AlignRight | Qt::AlignVCenter, browse);
    // The legend's right side is built from right to left: the hint at the edge, 10 units of
    // space, the thin words, 4 units, the sample figure. With a width of 300 and texts of 100 and
    // 50, the words run from 140 to 190 and the figure ends at 136.
    const double thinRight = legend.right() - browseWidth - 10;
    painter->setPen(white(0.35));
    painter->drawText(QRectF(thinRight - thinWidth, legend.top(), thinWidth, legend.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, thinWords);
    const QFont eightFont = ui::Theme::font(true, false, false, 8, ui::Theme::Semibold);
    const double eightWidth = QFontMetricsF(eightFont).horizontalAdvance(QStringLiteral("8"));
    painter->setFont(eightFont);
    painter->setPen(thinColor());
    painter->drawText(
        QRectF(thinRight - thinWidth - 4 - eightWidth, legend.top(), eightWidth, legend.height()),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("8"));
}

} // namespace library
