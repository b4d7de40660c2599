/*
 * Chooses the text, style and box of each map label so that labels do not cover one another.
 * MapLabelPlacer works greedily: a placement builds a box, most ask fits whether it is clear, and
 * add records the label and marks its box as occupied if it is visible. Earlier placements are not
 * moved again, so the order of calls decides who gets the space. Occupied boxes are sorted into
 * vertical columns, so that a test looks only at boxes nearby. The free functions handle text
 * shortening, overlap counting and the frontier flag and captions, using finished labels or plain
 * rectangles.
 */
#include "songmap/model/MapLabels.h"

#include "songmap/model/MapGeometry.h"
#include "songmap/model/MapTextMetrics.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>
#include <cmath>

namespace songmap {

namespace {

constexpr qsizetype kMaxShownCharacters = 14;
constexpr double kLabelHeight = 12.0;
// The most columns the occupied boxes are sorted into.
constexpr double kMaxColumns = 65536.0;

// Takes the left edge but the vertical centre: a centre of 40 gives a box from 34 to 46.
QRectF labelBox(double x, double centreY, double width) {
    return QRectF(x, centreY - kLabelHeight / 2, width, kLabelHeight);
}

QPointF anchorOf(const QRectF& box) {
    return QPointF(box.left(), box.center().y());
}

MapLabel labelFor(MapLabel::Kind kind, const MapLabelStyle& style) {
    MapLabel label;
    label.kind = kind;
    label.fontSize = style.size;
    label.bold = style.bold;
    label.tracking = style.tracking;
    return label;
}

} // namespace

MapLabelStyle optionLabelStyle(bool armed) {
    return {9, armed, 0.4, 0};
}
MapLabelStyle loopTitleStyle() {
    return {10, true, 0.8, 0};
}
MapLabelStyle loopNumberStyle() {
    return {9, false, 0, 0};
}
MapLabelStyle pathLabelStyle() {
    return {9.5, true, 0.6, 0};
}
MapLabelStyle ghostLabelStyle() {
    return {9, false, 0.5, 10};
}

// Upper case comes first because it can lengthen a text, as ß becomes SS. Counting is by grapheme,
// so a cut cannot split an accented letter or an emoji.
QString shortenMapLabel(const QString& text) {
    const QString upper = text.toUpper();
    if (upper.size() <= kMaxShownCharacters) {
        return upper; // never more characters than UTF-16 units
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, upper);
    qsizetype count = 0;
    qsizetype cut = -1;
    qsizetype boundary = 0;
    while ((boundary = finder.toNextBoundary()) > 0) {
        ++count;
        // Remembers the end of the 13th character. It is used only once a 15th turns up, so 14
        // characters stay whole and longer texts become 13 plus the ellipsis.
        if (count == kMaxShownCharacters - 1) {
            cut = boundary;
        }
        if (count > kMaxShownCharacters) {
            return upper.left(cut) + QChar(0x2026);
        }
    }
    return upper;
}

QString optionLabelText(const engine::KeyOption& option) {
    // Ids count from 0 and are shown from 1. The number is added after shortening, so it does not
    // use up any of the 14 characters.
    return QString::number(option.id + 1) + QStringLiteral("  ") + shortenMapLabel(option.label);
}

double mapLabelWidth(const MapTextMetrics& metrics, const QString& text,
                     const MapLabelStyle& style) {
    const double set = metrics.width(text, style.size, style.bold, style.tracking);
    // A text measuring 40.3 with an extra width of 10 needs 41 + 2 + 10 = 53.
    return std::ceil(set) + 2.0 + style.extraWidth;
}

// Strict comparisons: boxes that only share an edge do not meet, and neither does a box without
// width or height.
bool mapRectsIntersect(const QRectF& a, const QRectF& b) {
    return std::min(a.right(), b.right()) > std::max(a.left(), b.left()) &&
           std::min(a.bottom(), b.bottom()) > std::max(a.top(), b.top());
}

// Counts pairs, so three labels lying on one another give 3. Sorting by left edge lets the inner
// loop stop at the first box that starts at or beyond the current right edge.
qsizetype countLabelOverlaps(const QList<MapLabel>& labels) {
    std::vector<QRectF> shown;
    for (const MapLabel& label : labels) {
        if (label.visible) {
            shown.push_back(label.rect);
        }
    }
    std::sort(shown.begin(), shown.end(),
              [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    qsizetype pairs = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size() && shown[j].left() < shown[i].right(); ++j) {
            if (mapRectsIntersect(shown[i], shown[j])) {
                ++pairs;
            }
        }
    }
    return pairs;
}

QPointF frontierLabelAt(double poleX, double width, const QList<MapLabel>& labels, bool flagLeft,
                        double viewLeft, double viewRight) {
    // Clear of the flag on either side of the pole.
    const double right = poleX + 16;
    // With the flag on the left the label has to clear its 13 pt as well as the pole, hence 16 and
    // not 6.
    const double left = poleX - (flagLeft ? 16 : 6) - width;
    const std::array<QPointF, 4> tries{QPointF(right, 34.5), QPointF(left, 34.5),
                                       QPointF(right, 48.5), QPointF(left, 48.5)};
    const auto inView = [&](const QPointF& at) {
        return at.x() >= viewLeft && at.x() + width <= viewRight;
    };
    for (const QPointF& at : tries) {
        const QRectF box(at.x(), at.y() - 6, width, 12);
        const bool taken = std::any_of(labels.begin(), labels.end(), [&box](const MapLabel& l) {
            return l.visible && mapRectsIntersect(l.rect.adjusted(-2, -1, 2, 1), box);
        });
        if (!taken && inView(at)) {
            return at;
        }
    }
    // All four places are taken or out of view: being readable in the view now matters more than
    // covering a label, and the first place is the last resort.
    const auto whole = std::find_if(tries.begin(), tries.end(), inView);
    return whole != tries.end() ? *whole : tries.front();
}

QRectF pausedCaptionPlace(const QRectF& right, double playheadX, double viewRight,
                          const QRectF& keepClear) {
    const bool fits =
        right.right() <= viewRight && (keepClear.isEmpty() || !mapRectsIntersect(right, keepClear));
    // Mirrors the caption to the other side so that it ends 2 pt before the playhead: at playhead
    // 500 a caption 60 wide runs from 438 to 498. The mirrored place is not tested again.
    return fits ? right : right.translated(playheadX - 2 - right.width() - right.left(), 0);
}

bool frontierFlagLeft(double poleX, const QList<MapLabel>& labels) {
    const auto taken = [&labels](const QRectF& box) {
        return std::any_of(labels.begin(), labels.end(), [&box](const MapLabel& l) {
            return l.visible && mapRectsIntersect(l.rect.adjusted(-1, -1, 1, 1), box);
        });
    };
    // The flag turns left only if that helps; with both sides taken it stays on the right.
    return taken(QRectF(poleX, 30, 13, 9)) && !taken(QRectF(poleX - 13, 30, 13, 9));
}

MapLabelPlacer::MapLabelPlacer(double width, double height, const MapTextMetrics& metrics)
    : width_(width)
    , height_(height)
    , metrics_(metrics) {
    // Columns are 64 wide until the map would need more than kMaxColumns of them, then they widen,
    // which bounds the memory. A map 1000 wide gets 16 columns and the spare one, which also keeps
    // the list from being empty at width 0.
    columnWidth_ = std::max(64.0, width_ / kMaxColumns);
    columns_.resize(static_cast<std::size_t>(std::ceil(width_ / columnWidth_)) + 1);
}

std::pair<int, int> MapLabelPlacer::bucketRange(double minX, double maxX) const {
    // Boxes beyond the map's sides share the outermost columns; clamping keeps
    // overlapping ranges overlapping, so no neighbour is missed.
    const double last = static_cast<double>(columns_.size() - 1);
    const auto column = [this, last](double x) {
        return static_cast<int>(std::clamp(std::floor(x / columnWidth_), 0.0, last));
    };
    return {column(minX), column(maxX)};
}

// The box is listed in every column it touches, so a test that shares just one column with it
// still finds it.
void MapLabelPlacer::occupy(const QRectF& box) {
    const int index = static_cast<int>(boxes_.size());
    boxes_.push_back(box);
    const auto [first, last] = bucketRange(box.left(), box.right());
    for (int c = first; c <= last; ++c) {
        columns_[static_cast<std::size_t>(c)].push_back(index);
    }
}

// The map's borders are checked with the bare box, the neighbours with a grown one, so labels keep
// 2 pt apart sideways and 1 pt up and down. A box spanning several columns may be compared twice,
// which does no harm.
bool MapLabelPlacer::fits(const QRectF& box) const {
    if (box.top() < 28 || box.bottom() > height_ - 17 || box.left() < 2 ||
        box.right() > width_ - 2) {
        return false;
    }
    const QRectF grown = box.adjusted(-2, -1, 2, 1);
    const auto [first, last] = bucketRange(grown.left(), grown.right());
    for (int c = first; c <= last; ++c) {
        for (const int index : columns_[static_cast<std::size_t>(c)]) {
            if (mapRectsIntersect(grown, boxes_[static_cast<std::size_t>(index)])) {
                return false;
            }
        }
    }
    return true;
}

// Does not test the place itself; callers that care ask fits first. Hidden labels join the list
// without taking up space, and the returned index is the label's position in that list.
qsizetype MapLabelPlacer::add(MapLabel label) {
    if (label.visible) {
        occupy(label.rect);
    }
    labels_.append(std::move(label));
    return labels_.size() - 1;
}

// Placed where the fan puts it without asking fits, so an option can overlap what is there; labels
// tested later keep clear of it if it is visible.
qsizetype MapLabelPlacer::placeOption(const engine::KeyOption& option, bool armed, double width,
                                      double fanX, double rowY) {
    MapLabel label = labelFor(MapLabel::Kind::option, optionLabelStyle(armed));
    label.text = optionLabelText(option);
    label.full = option.label;
    label.rect = labelBox(fanX + 7, rowY, width);
    label.at = QPointF(fanX + 7, rowY);
    label.owner = option.id;
    return add(std::move(label));
}

void MapLabelPlacer::placeLoop(const engine::LoopSpan& loop, qint64 songBars) {
    // Refuses spans that would divide by zero below or make the per-bar loop very long.
    if (loop.bars < 1 || loop.bars > 4096) {
        return;
    }
    const double bars = static_cast<double>(loop.bars);
    const double xs = mapXOf(static_cast<double>(loop.start), width_, songBars);
    const double xe = mapXOf(static_cast<double>(loop.start) + bars, width_, songBars);

    const MapLabelStyle titleStyle = loopTitleStyle();
    MapLabel title = labelFor(MapLabel::Kind::loop, titleStyle);
    title.text = QStringLiteral("LOOP ") + QString::number(loop.bars);
    title.full = title.text;
    title.owner = -1;
    const double titleWidth = mapLabelWidth(metrics_, title.text, titleStyle);
    // The right end of the loop is preferred, then the left. The break has to follow the move, as
    // title is spent by then; if neither place fits, the title is left out and not counted as
    // hidden.
    for (const double x : {xe - 8 - titleWidth, xs + 4}) {
        const QRectF box(x, 32, titleWidth, kLabelHeight);
        if (fits(box)) {
            title.rect = box;
            title.at = anchorOf(box);
            add(std::move(title));
            break;
        }
    }

    const MapLabelStyle numberStyle = loopNumberStyle();
    const QString ofBars = QStringLiteral("/") + QString::number(loop.bars);
    for (qint64 j = 0; j < loop.bars; ++j) {
        MapLabel number = labelFor(MapLabel::Kind::loop, numberStyle);
        number.text = QString::number(j + 1) + ofBars;
        const double w = mapLabelWidth(metrics_, number.text, numberStyle);
        // The middle of bar j: for 4 bars between x 100 and 300, j = 1 gives 100 + 200 * 1.5 / 4 =
        // 175.
        const double centre = xs + (xe - xs) * (static_cast<double>(j) + 0.5) / bars;
        const QRectF box(centre - w / 2, height_ - 31, w, kLabelHeight);
        if (!fits(box)) {
            continue;
        }
        number.full = number.text;
        number.rect = box;
        number.at = anchorOf(box);
        number.owner = j;
        add(std::move(number));
    }
}

void MapLabelPlacer::placePath(const engine::PathStep& step, qsizetype index, qsizetype count,
                               const QPointF& node) {
    if (step.label.isEmpty()) {
        return;
    }
    const MapLabelStyle style = pathLabelStyle();
    MapLabel label = labelFor(MapLabel::Kind::path, style);
    label.text = shortenMapLabel(step.label);
    label.full = step.label.toUpper();
    label.owner = index;
    const double w = mapLabelWidth(metrics_, label.text, style);

    const bool newest = index == count - 1;
    // Sides are counted back from the newest step: with 5 steps, 4, 2 and 0 start above and 3 and
    // 1 below. Adding a step therefore swaps the starting side of all the older ones.
    const bool even = (count - 1 - index) % 2 == 0;
    // Neighbouring steps start on opposite sides of the path; only the newest
    // (always on the even side) tries the outer offsets and the side shifts.
    const std::array<double, 6> offsets = even ? std::array<double, 6>{-15, 15, -29, 29, -43, 43}
                                               : std::array<double, 6>{15, -15, 29, -29, 0, 0};
    const std::size_t tries = newest ? 6 : 4;
    // Centred on the node, then reaching left, then right, with 4 pt still past the node: a label
    // 60 wide starts 30, 56 or 4 to the left of it.
    const std::array<double, 3> shifts{0, 4 - w / 2, w / 2 - 4};
    const std::size_t shiftTries = newest ? 3 : 1;

    for (std::size_t o = 0; o < tries; ++o) {
        for (std::size_t s = 0; s < shiftTries; ++s) {
            const QRectF box(node.x() - w / 2 + shifts[s], node.y() + offsets[o] - 6, w,
                             kLabelHeight);
            if (fits(box)) {
                label.rect = box;
                label.at = anchorOf(box);
                add(std::move(label));
                return;
            }
        }
    }
    // A label without room is still recorded, at the spot 15 above its node, so that its text and
    // box can be looked up.
    label.visible = false;
    label.rect = QRectF(node.x() - w / 2, node.y() - 21, w, kLabelHeight);
    label.at = anchorOf(label.rect);
    ++hidden_;
    add(std::move(label));
}

MapLabelPlacer::Placed MapLabelPlacer::placeGhost(const QString& text, qsizetype m,
                                                  qsizetype anchor, const QPointF& node,
                                                  double forkX) {
    const MapLabelStyle style = ghostLabelStyle();
    MapLabel label = labelFor(MapLabel::Kind::ghost, style);
    label.text = shortenMapLabel(text);
    label.full = text.toUpper();
    label.raw = text;
    label.owner = anchor;
    const double w = mapLabelWidth(metrics_, label.text, style);

    // For m from 0 to 4 the offsets are 30, 56, -30, -56 and -82: two places below the node, the
    // rest stacked upwards.
    double offset = 30;
    if (m == 1) {
        offset = 56;
    } else if (m == 2) {
        offset = -30;
    } else if (m >= 3) {
        offset = -30 - 26 * static_cast<double>(m - 2);
    }
    // The lower limit on the map is applied last, so on a map less than 75 high it wins over the
    // 50.
    const double base = std::min(std::max(node.y() + offset, 50.0), height_ - 25);

    double y = base;
    bool placed = false;
    // From m = 3 on no place is tried, so those labels are recorded as hidden at their base
    // height.
    if (m <= 2) {
        for (const double tryY : {base, base + 14, base - 14}) {
            if (fits(labelBox(forkX - 4, tryY, w))) {
                y = tryY;
                placed = true;
                break;
            }
        }
    }
    label.visible = placed;
    if (!placed) {
        ++hidden_;
    }
    label.rect = labelBox(forkX - 4, y, w);
    // The text starts 10 pt inside the box, which begins at forkX - 4.
    label.at = QPointF(forkX + 6, y);
    // The height is returned for hidden labels as well; it is then the untested base.
    return {add(std::move(label)), y};
}

} // namespace songmap
