/*
 * Turns one LiveMapFrame into pixels, back to front, in two coordinate systems: the sticky header
 * lies in the view, the rest in map coordinates shifted left by the scroll. Parts that hold still
 * between frames go through stamp, which draws them from pictures kept under a key; parts that
 * change with the clock are mostly drawn afresh. Where pills, flag and captions lie is worked out
 * by const methods from the frame alone, so drawing, pointer hits and the placing of other pills
 * use the same rectangles. paint has to record the view's transform before anything is drawn,
 * because noteDrawn measures captions against it.
 */
#include "songmap/view/LiveMapPainter.h"

#include "engine/model/LaneTables.h"
#include "songmap/model/MapGeometry.h"
#include "songmap/model/MapGestureRules.h"
#include "songmap/model/MapLabels.h"
#include "songmap/model/MapRiver.h"
#include "songmap/model/StaticMapGeometry.h"
#include "songmap/view/MapBlur.h"
#include "songmap/view/MapPalette.h"
#include "ui/Colors.h"
#include "ui/GlassShapeItem.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace songmap {

using namespace ink;

namespace {

// Used twice by drawParticles: to thin the dots where the view holds many bars, and as a hard
// stop, since the rounding to whole dots per bar can exceed the estimate.
constexpr int maxParticles = 400;

// Flat caps keep dashes at their given length; QPen's default square caps would lengthen them by
// the pen's width.
QPen pen(const QColor& colour, double width, bool round = false) {
    QPen result(colour, width);
    result.setCapStyle(round ? Qt::RoundCap : Qt::FlatCap);
    result.setJoinStyle(round ? Qt::RoundJoin : Qt::MiterJoin);
    result.setMiterLimit(10);
    return result;
}

QPen dashed(const QColor& colour, double width, double on, double off, double phase = 0) {
    QPen result = pen(colour, width);
    // Qt's dash lengths are in units of the pen width.
    const double w = width > 0 ? width : 1;
    // A dash of 3 at width 1.2 becomes 3 / 1.2 = 2.5 units. The fallback of 1 keeps a zero-width
    // pen from dividing by zero.
    result.setDashPattern({on / w, off / w});
    result.setDashOffset(phase / w);
    return result;
}

// Leaves the step and reaches the ghost horizontally, as the control points share the heights of
// the two ends. They also lie between the ends, so the curve stays inside the rectangle from
// `from` to `to`, on which stampFork's bounds rely.
QPainterPath forkCurve(const GhostFork& fork) {
    const double dx = fork.to.x() - fork.from.x();
    QPainterPath path(fork.from);
    path.cubicTo(QPointF(fork.from.x() + 0.3 * dx, fork.from.y()),
                 QPointF(fork.from.x() + 0.4 * dx, fork.to.y()), fork.to);
    return path;
}

// The radius is cut to half the shorter side: a cell 5 wide asked for 8 gets 2.5. A rectangle of
// negative size falls back to 0.
QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    const double r = std::min({radius, rect.width() / 2, rect.height() / 2});
    path.addRoundedRect(rect, std::max(r, 0.0), std::max(r, 0.0));
    return path;
}

// The section of the plan the position lies in: the last one starting at
// or before it.
const engine::PlanSection* sectionAt(const engine::SongMapModel& model, double pos) {
    // Stays null before the first section and for an empty plan. The result points into the model
    // passed in, so it is good for as long as that frame is.
    const engine::PlanSection* found = nullptr;
    for (const engine::PlanSection& section : model.plan) {
        if (static_cast<double>(section.start) <= pos) {
            found = &section;
        }
    }
    return found;
}

// True once the section's name, which starts 10 right of its edge, has slid past 6 in the view
// while more than 110 of the section is left. At scroll 500 a section from 495 to 700 qualifies:
// 505 < 506 and 200 > 110. `section` is set even when the answer is false.
bool stickyShown(const LiveMapFrame& f, const engine::PlanSection*& section) {
    section = sectionAt(f.model, f.pos);
    if (section == nullptr) {
        return false;
    }
    const double xs =
        mapContentX(static_cast<double>(section->start), f.fullWidth, f.model.songBars);
    const double xe = mapContentX(static_cast<double>(section->start + section->bars), f.fullWidth,
                                  f.model.songBars);
    return xs + 10 < f.scroll + 6 && xe - f.scroll > 110;
}

// Filled by position: two of the booleans swapped would still compile and give wrong captions.
CaptionContext captionContext(const LiveMapFrame& f) {
    return {f.frontierBar, f.model.reviewing, f.optionDown, f.canReview, f.canSeek};
}

// The flag of the frontier: the closed triangle from its pole top.
QPolygonF flagTriangle(double fx) {
    // FrontierMark::flagRect repeats this extent, 13 wide and 9 high from y 30, and makeFlagGlow
    // moves it by its top at 30; the three change together.
    return QPolygonF({QPointF(fx, 30), QPointF(fx + 13, 34.5), QPointF(fx, 39)});
}

// The flag's soft glow, made once: the triangle filled at 0.3, blurred by 3 pt.
constexpr double flagGlowPad = 10;
// Pixels per point of the picture: (13 + 20) * 2 by (9 + 20) * 2, that is 66 by 58 pixels shown at
// 33 by 29 points.
constexpr double flagGlowScale = 2;

QImage makeFlagGlow() {
    const int w = static_cast<int>((13 + 2 * flagGlowPad) * flagGlowScale);
    const int h = static_cast<int>((9 + 2 * flagGlowPad) * flagGlowScale);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter has a block of its own, so that it has ended before the blur works on the
        // pixels.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(flagGlowScale, flagGlowScale);
        // Given after the scale and so in points: the triangle's top at 30 lands at the pad, 10.
        p.translate(flagGlowPad, flagGlowPad - 30);
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(frontierCream, 0.3));
        p.drawPolygon(flagTriangle(0));
    }
    blurImage(image, 3 * flagGlowScale);
    // Set after the painting: a painter opened on an image with a ratio of 2 scales by it too, and
    // the triangle would come out twice as large.
    image.setDevicePixelRatio(flagGlowScale);
    return image;
}

// An empty name or an unreadable file gives a null image, which drawStar takes as a star without
// its sprite.
QImage makeSprite(const QString& file) {
    if (file.isEmpty()) {
        return {};
    }
    const QImage art(file);
    if (art.isNull()) {
        return {};
    }
    QImage sprite = art.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                        .scaled(96, 96, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    sprite.setDevicePixelRatio(2);
    return sprite;
}

// The caption pill's text box, measured within 600 x 40.
QRectF captionTextBounds(const QFont& font, const QString& text) {
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, 600, 40), Qt::AlignLeft | Qt::AlignTop,
                                            text);
}

// The dash pattern (on, off) along a polyline from a phase into the pattern,
// as the pieces drawn (a piece may turn a corner).
QList<QPolygonF> dashPieces(const QPolygonF& line, double on, double off, double phase) {
    QList<QPolygonF> pieces;
    const double period = on + off;
    double at = std::fmod(phase, period); // the place in the pattern
    // fmod keeps the sign of a negative phase; after this `at` lies from 0 up to the period.
    if (at < 0) {
        at += period;
    }
    QPolygonF piece;
    // The line begins inside a dash, so the piece needs the line's first point; otherwise a piece
    // is opened where a gap ends.
    if (at < on) {
        piece << line.first();
    }
    for (int i = 1; i < line.size(); ++i) {
        const QPointF a = line.at(i - 1);
        const QPointF b = line.at(i);
        const double length = QLineF(a, b).length();
        double done = 0;
        // A segment of no length is passed over here, which also keeps done / length from dividing
        // by zero. `at` is carried over the corner, so the pattern runs on unbroken.
        while (done < length) {
            const bool inDash = at < on;
            const double step = std::min(inDash ? on - at : period - at, length - done);
            done += step;
            at += step;
            const QPointF p = a + (b - a) * (done / length);
            if (inDash) {
                // Reached at a dash's end and also at a corner inside one; the corner stays in the
                // piece as a middle point.
                piece << p;
                if (at >= on) {
                    pieces << piece;
                    piece.clear();
                }
            } else if (at >= period) {
                at = 0;
                piece << p;
            }
        }
    }
    // The line ended within a dash. A lone point, from a dash that would begin just at the end, is
    // dropped.
    if (piece.size() > 1) {
        pieces << piece;
    }
    return pieces;
}

// The loop bracket's two polylines (as loopBracketPath draws them).
std::array<QPolygonF, 2> bracketLines(const QRectF& r) {
    // Both sides run from the top arm's inner end, down, to the bottom arm's inner end. The shared
    // direction makes the dashes of both march alike, and drawMarchingBracket counts on the sides
    // going downwards.
    return {QPolygonF({QPointF(r.left() + 12, r.top()), r.topLeft(), r.bottomLeft(),
                       QPointF(r.left() + 12, r.bottom())}),
            QPolygonF({QPointF(r.right() - 12, r.top()), r.topRight(), r.bottomRight(),
                       QPointF(r.right() - 12, r.bottom())})};
}

// The playhead moves while the song plays, and while it waits at the
// frontier listening back; otherwise it stands, with its paused caption.
bool playheadMoves(const LiveMapFrame& f) {
    // Compared by exact text, so a transport word other than "paused" counts as moving. pausedPill
    // asks the same question, which keeps the caption and a moving playhead apart.
    return f.model.transport != QStringLiteral("paused") ||
           (f.model.reviewing && f.model.atFrontier);
}

} // namespace

// The sprite and the glow are made here once, since loading, smooth scaling and blurring are too
// much work for a frame.
LiveMapPainter::LiveMapPainter(std::shared_ptr<const MapFonts> fonts, const QString& glowSprite)
    : fonts_(std::move(fonts))
    , sprite_(makeSprite(glowSprite))
    , flagGlow_(makeFlagGlow()) {}

QFont LiveMapPainter::font(double size, QFont::Weight weight, double tracking) const {
    return fonts_->font(size, weight, tracking, nullptr);
}

double LiveMapPainter::textWidth(const QString& text, double size, QFont::Weight weight,
                                 double tracking) const {
    return QFontMetricsF(font(size, weight, tracking)).horizontalAdvance(text);
}

// x is the pill's left edge and cy its middle; the text gets 6.5 at the sides and 3 above and
// below. A text of 50 by 14 at x 100, cy 44 gives the rectangle 100, 34, 63 by 20.
// stampCaptionPill and captionPillRect repeat these sums, and a change here has to reach them, or
// the noted and placed rectangles leave the drawn pill.
void LiveMapPainter::drawCaptionPill(QPainter& p, const QString& text, const QColor& colour,
                                     double size, double x, double cy) const {
    const QFont f = font(size, QFont::DemiBold, 0.5);
    const QFontMetricsF metrics(f);
    const QRectF bounds = captionTextBounds(f, text);
    const double tw = bounds.width();
    const double th = bounds.height();
    const QRectF rect(x, cy - th / 2 - 3, tw + 13, th + 6);
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, rgb(ui::rgb::glassTop, 0.94));
    fill.setColorAt(1, rgb(ui::rgb::mapPanel, 0.96));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(roundedRect(rect, rect.height() / 2));
    const QRectF inner = rect.adjusted(1, 1, -1, -1);
    // Ends at the middle of the pill and stays transparent beyond, so the ring drawn with it shows
    // in the upper half alone.
    QLinearGradient highlight(rect.topLeft(), QPointF(rect.left(), rect.center().y()));
    highlight.setColorAt(0, white(ui::whites::glassHighlight));
    highlight.setColorAt(1, white(0));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(highlight), 1));
    p.drawPath(roundedRect(inner, rect.height() / 2 - 1));
    p.setPen(pen(withOpacity(colour, 0.5), 1));
    // Moved in by half the line's width, with the radius cut by the same, so the rim lies wholly
    // inside the pill and follows its curve.
    p.drawPath(roundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), rect.height() / 2 - 0.5));
    p.setFont(f);
    p.setPen(colour);
    // Centres the span from ascent to descent on cy: with 10 and 3 the baseline is cy + 3.5, and
    // the text reaches from cy - 6.5 to cy + 6.5.
    const double baseline = cy + (metrics.ascent() - metrics.descent()) / 2;
    p.drawText(QPointF(x + 6.5, baseline), text);
}

// Maps through the painter's present transform and back out of the one paint began with, which
// leaves view coordinates: at scroll 500 a caption at 530 is noted at 30. That covers extra shifts
// such as drawHandle's too, but the painter passed has to be the frame's own, not the one a stamp
// is drawn with.
void LiveMapPainter::noteDrawn(const QPainter& p, const QString& text, const QRectF& rect,
                               qsizetype label) {
    drawn_.append({text, (p.transform() * viewTransform_.inverted()).mapRect(rect), label});
}

void LiveMapPainter::stampCaptionPill(QPainter& p, const LiveMapFrame& f, const QString& text,
                                      const QColor& colour, double size, double x, double cy,
                                      qsizetype label) {
    // Measured once per text and size: the measure costs more than the copy.
    const QString measureKey = text + QChar(0) + QString::number(size);
    // The zero character parts text from size, so that "1" at 10 and "11" at 0 could not share an
    // entry. Weight and tracking are the same for these pills and are left out.
    auto measured = captionBoxes_.constFind(measureKey);
    if (measured == captionBoxes_.cend()) {
        // Emptied before the insertion, whose iterator replaces the old one; clearing after it
        // would leave `measured` pointing at nothing.
        if (captionBoxes_.size() > 256) {
            captionBoxes_.clear();
        }
        measured = captionBoxes_.insert(measureKey,
                                        captionTextBounds(font(size, QFont::DemiBold, 0.5), text));
    }
    const QRectF box = *measured;
    noteDrawn(p, text, QRectF(x, cy - box.height() / 2 - 3, box.width() + 13, box.height() + 6),
              label);
    // Two points more than the pill on each side (13 + 4 wide, 6 + 4 high), as room for
    // antialiased edges.
    const QRectF bounds(x - 2, cy - box.height() / 2 - 5, box.width() + 17, box.height() + 10);
    stamp(p, f, StampKey("caption") << text << colour << size << x << cy, bounds, 1,
          [&](QPainter& q) { drawCaptionPill(q, text, colour, size, x, cy); });
}

// The key has to hold whatever the drawing depends on except the opacity, which is applied from
// outside. This lets a pulsing part keep one picture, while a value missing from the key would
// show an outdated one.
void LiveMapPainter::stamp(QPainter& p, const LiveMapFrame& f, StampKey key, QRectF bounds,
                           double opacity, const OverlayStamps::Drawing& drawing) {
    // A part wider than the view is kept only around it, in steps of a band,
    // so that no stamp grows with the song.
    constexpr double band = 512;
    // With a view of 1000 this begins above a width of 1512. At scroll 1300 the start is floor(788
    // / 512) * 512 = 512 and the part kept reaches to 512 + 1000 + 1536 = 3048, which leaves 788
    // spare on the left and 748 on the right.
    if (bounds.width() > f.viewWidth + band) {
        const double left = p.transform().inverted().map(QPointF(0, 0)).x();
        const double start = std::floor((left - band) / band) * band;
        bounds &= QRectF(start, bounds.top(), f.viewWidth + 3 * band, bounds.height());
        // The part changes with the start, so the start belongs in the key; otherwise the picture
        // of one stretch would be used for the next.
        key << start;
    }
    stamps_.draw(p, key, bounds, opacity, drawing);
}

QRectF LiveMapPainter::captionPillRect(const QString& text, double size, double x,
                                       double cy) const {
    const QRectF bounds = captionTextBounds(font(size, QFont::DemiBold, 0.5), text);
    return {x, cy - bounds.height() / 2 - 3, bounds.width() + 13, bounds.height() + 6};
}

// Gives the option pills of the hovered step or ghost in drawing order. On a ghost hover the
// hovered pill comes last, and drawGhostHover relies on that. The same list serves the pointer's
// hit areas and the info pill's placing.
QList<LiveMapPainter::RevealedPill> LiveMapPainter::revealedPills(const LiveMapFrame& f) const {
    QList<RevealedPill> out;
    const MapLayout& layout = f.layout;
    if (!f.hover ||
        (f.hover->kind != MapHover::Kind::node && f.hover->kind != MapHover::Kind::ghost)) {
        return out;
    }
    const qint64 index = f.hover->index;
    const bool ghost = f.hover->kind == MapHover::Kind::ghost;
    // A hover whose index the layout does not hold yields no pills instead of reading past the
    // lists.
    if (ghost && (index < 0 || index >= layout.labels.size())) {
        return out;
    }
    if (!ghost && (index < 0 || index >= layout.nodes.size() || index >= layout.steps.size())) {
        return out;
    }
    // A hovered ghost leads back to the step it belongs to, and from there to its siblings.
    const qint64 owner = ghost ? layout.labels.at(index).owner : index;
    // The step's options: the labels of its forks (and the hovered one).
    QList<qsizetype> options;
    // Added by itself, so that the hovered label is there even when no fork names it; the contains
    // check below then keeps it from coming twice.
    if (ghost) {
        options.append(index);
    }
    for (const GhostFork& fork : layout.forks) {
        if (fork.owner == owner && fork.label >= 0 && fork.label < layout.labels.size() &&
            !options.contains(fork.label)) {
            options.append(fork.label);
        }
    }
    // Every option has one place, whichever of them the pointer is on, with
    // room for its hovered look: a pill the pointer moves onto stays under
    // it. Visible labels claim theirs first (on their own label where that
    // is free), then the hidden ones in the layout's order.
    std::sort(options.begin(), options.end());
    // The sort undoes the hovered label's place at the front and the stable partition keeps the
    // order within both groups. Hovering 7 among 3, 5 and 7, with 5 visible, gives 7, 3, 5, then
    // 3, 5, 7, then 5, 3, 7, and hovering 3 ends the same.
    std::stable_partition(options.begin(), options.end(),
                          [&](qsizetype l) { return layout.labels.at(l).visible; });
    const auto hoveredText = [](const MapLabel& label) {
        return label.full + QStringLiteral("  ▸");
    };
    QList<QRectF> room;
    for (const qsizetype l : std::as_const(options)) {
        const MapLabel& label = layout.labels.at(l);
        // Measured with the hovered text at 9.5, the larger of the two looks. Starting 6 left of
        // the label, the padding of 6.5 puts the words half a point from label.at.
        room.append(captionPillRect(hoveredText(label), 9.5, label.at.x() - 6, label.at.y()));
    }
    // Rooms, options and results are matched by position, so the lists must stay in one order and
    // `placed` must hold a rectangle for each option.
    const QList<QRectF> placed =
        placeRevealedPills(layout, room, options, QRectF(f.scroll, 0, f.viewWidth, f.height));
    std::optional<RevealedPill> hovered;
    for (qsizetype k = 0; k < options.size(); ++k) {
        const qsizetype l = options.at(k);
        const MapLabel& label = layout.labels.at(l);
        const QRectF& at = placed.at(k);
        // Both looks keep the left edge and the middle of the room found, so a pill grows to the
        // right when the pointer comes onto it and does not jump away.
        if (ghost && l == index) {
            // The hovered option, drawn last, over its siblings.
            const QString text = hoveredText(label);
            hovered = RevealedPill{text, rgb(ui::rgb::lavender), 9.5,
                                   captionPillRect(text, 9.5, at.x(), at.center().y()), l};
        } else if (!ghost || !label.visible) {
            // A step hover shows all its options; a ghost hover the hidden ones.
            out.append({label.full, rgb(ui::rgb::lavender, ghost ? 0.8 : 0.9), 9,
                        captionPillRect(label.full, 9, at.x(), at.center().y()), l});
        }
    }
    if (hovered) {
        out.append(*hovered);
    }
    return out;
}

// In map coordinates, like the layout, not in the view's. The overlay hands these to the gesture
// area whenever it gathers a frame.
QList<ShownPill> LiveMapPainter::shownPills(const LiveMapFrame& f) const {
    QList<ShownPill> out;
    for (const RevealedPill& pill : revealedPills(f)) {
        out.append({pill.label, pill.rect});
    }
    return out;
}

QList<QRectF> LiveMapPainter::revealedRects(const LiveMapFrame& f) const {
    QList<QRectF> out;
    for (const RevealedPill& pill : revealedPills(f)) {
        out.append(pill.rect);
    }
    return out;
}

// Picks text, colour and anchor from the hovered step or ghost and leaves the position to
// placeMapInfoPill. Other hovers, and indices outside the layout, give no pill. It reads nothing
// but the frame and the fonts, so it can be asked outside of painting too.
std::optional<InfoPill> LiveMapPainter::infoPill(const LiveMapFrame& f) const {
    if (!f.hover) {
        return std::nullopt;
    }
    const MapLayout& layout = f.layout;
    const CaptionContext context = captionContext(f);
    QString text;
    QColor colour;
    QPointF anchor;
    double preferred = 0;
    if (f.hover->kind == MapHover::Kind::node) {
        const qint64 i = f.hover->index;
        if (i < 0 || i >= layout.nodes.size() || i >= layout.steps.size()) {
            return std::nullopt;
        }
        const engine::PathStep& step = layout.steps.at(i);
        anchor = layout.nodes.at(i);
        // Kept at least 170 right of the view's left edge: at scroll 500 a node at 520 asks for
        // 670, one at 900 for 900.
        preferred = std::max(anchor.x(), f.scroll + 170);
        colour = mapMoveColor(engine::moveFamily(step.move));
        text = stepPillText(step, i == layout.nodes.size() - 1, mapStepsAfter(f.model, step.bar),
                            context);
    } else if (f.hover->kind == MapHover::Kind::ghost) {
        const qint64 j = f.hover->index;
        // A flash brings a caption of its own, so the ghost's pill gives way while one is set.
        if (f.flash || j < 0 || j >= layout.labels.size()) {
            return std::nullopt;
        }
        const MapLabel& label = layout.labels.at(j);
        const qint64 o = label.owner;
        if (o < 0 || o >= layout.steps.size()) {
            return std::nullopt;
        }
        // An owner without a node falls back to the label's own place; the step itself has to
        // exist, because the text needs its bar.
        anchor = o < layout.nodes.size() ? layout.nodes.at(o) : label.at;
        preferred = std::max(anchor.x(), f.scroll + 220);
        colour = rgb(ui::rgb::lavender);
        text = ghostPillText(label.full, layout.steps.at(o).bar);
    } else {
        return std::nullopt;
    }
    const double width = mapInfoPillWidth(textWidth(text, 10, QFont::DemiBold, 0.5));
    // The revealed pills and the frontier's flag and words are not in the layout, so they are
    // handed to the placing separately.
    QList<QRectF> shown = revealedRects(f);
    if (const std::optional<FrontierMark> mark = frontierMark(f)) {
        shown << mark->flagRect() << mark->labelRect();
    }
    return InfoPill{
        text, colour,
        placeMapInfoPill(layout, anchor, preferred, width, f.scroll, f.viewWidth, shown)};
}

void LiveMapPainter::paint(QPainter& p, const LiveMapFrame& f) {
    device_ = p.device();
    // Taken before the shift by the scroll: this is what noteDrawn calls the view.
    viewTransform_ = p.transform();
    // Starts the list afresh, so that it holds the captions of one frame and does not grow.
    drawn_.clear();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const std::optional<InfoPill> pill = infoPill(f);

    // Lies under everything else, while the name it backs is drawn near the end, over the map's
    // moving parts. Both are in view coordinates and so stand outside the saved, shifted stretch.
    drawStickyBacking(p, f);
    p.save();
    p.translate(-f.scroll, 0);

    double barPulse = 0;
    double beatPulse = 0.3;
    if (f.clock.running) {
        const double beats = f.clock.beats(f.t);
        // The beat within a bar of four, from 0 up to 4; floor keeps this true for negative beats.
        // At beat 9.5, q is 1.5, barPulse exp(-2.1), about 0.12, and beatPulse exp(-1.6), about
        // 0.20. Both are 1 on their beat and fade from there.
        const double q = beats - 4 * std::floor(beats / 4);
        barPulse = std::exp(-1.4 * q);
        beatPulse = std::exp(-3.2 * (q - std::floor(q)));
    }
    const bool moving = playheadMoves(f);
    const double hx = mapContentX(f.pos, f.fullWidth, f.model.songBars);

    drawLoop(p, f, barPulse);
    // A standing clock or playhead leaves the dots without a beat, although beatPulse itself rests
    // at 0.3 for the other parts.
    drawParticles(p, f, moving && f.clock.running ? beatPulse : 0, hx);
    if (f.hover && f.hover->kind == MapHover::Kind::header) {
        drawHeaderHover(p, f, f.hover->index);
    } else if (f.hover && f.hover->kind == MapHover::Kind::bar) {
        drawBarHover(p, f, f.hover->index);
    }
    drawLoopDraft(p, f);
    drawFrontier(p, f);
    drawPlayhead(p, f, hx, moving, beatPulse);
    if ((f.hover && f.hover->kind == MapHover::Kind::playhead) || f.scrubBar) {
        drawHandle(p, f, hx);
    }
    const std::optional<FrontierMark> mark = frontierMark(f);
    // With a frontier mark its own answer counts, even an empty one, because that pill was placed
    // clear of the flag. Without a mark there is no flag to avoid.
    if (const std::optional<QRectF> paused = mark ? mark->pausedPill : pausedPill(f, {})) {
        // The pill breathes in its colour alone: drawn afresh.
        const double breath = 0.6 + 0.4 * (0.55 + 0.45 * std::sin(2.4 * f.t));
        // The breath runs between 0.6 + 0.4 * 0.1 = 0.64 and 1, once in about 2.6 seconds. As a
        // stamp, each shade would need a picture of its own.
        drawCaptionPill(p, pausedCaption(), rgb(ui::rgb::lavender, breath), 10, paused->left(), 30);
        noteDrawn(p, pausedCaption(), *paused);
    }
    drawStar(p, f, hx, moving, beatPulse);
    drawRipple(p, f, barPulse);
    if (f.hover && f.hover->kind == MapHover::Kind::ghost) {
        drawGhostHover(p, f, f.hover->index);
    }
    drawFlash(p, f);
    if (f.hover && f.hover->kind == MapHover::Kind::node) {
        drawStepHover(p, f, f.hover->index, pill);
    }
    // Ends the shift by the scroll; the header below is placed in the view, and drawInfoPill makes
    // the shift again for itself.
    p.restore();

    drawStickyHeader(p, f);
    if (pill) {
        drawInfoPill(p, f, *pill);
    }
    // Comes after the frame's last stamp, the info pill's.
    stamps_.endFrame();
}

void LiveMapPainter::drawStickyBacking(QPainter& p, const LiveMapFrame& f) const {
    const engine::PlanSection* section = nullptr;
    if (!stickyShown(f, section)) {
        return;
    }
    // Dark at the view's left edge and gone by 120, so that the map's own labels do not end at a
    // hard border.
    QLinearGradient backing(QPointF(0, 0), QPointF(120, 0));
    backing.setColorAt(0, rgb(ui::rgb::mapInk, 0.75));
    backing.setColorAt(1, rgb(ui::rgb::mapInk, 0));
    p.fillRect(QRectF(0, 4, 120, 24), backing);
}

void LiveMapPainter::drawStickyHeader(QPainter& p, const LiveMapFrame& f) {
    const engine::PlanSection* section = nullptr;
    if (!stickyShown(f, section)) {
        return;
    }
    const QFont name = font(11.5, QFont::DemiBold, 2);
    p.setFont(name);
    p.setPen(rgb(ui::rgb::cyan));
    const QFontMetricsF metrics(name);
    const QString text = section->name.toUpper();
    // The top of the text is at 9 and the baseline one ascent below, which matches the rectangle
    // noted next.
    p.drawText(QPointF(14, 9 + metrics.ascent()), text);
    noteDrawn(p, text, QRectF(14, 9, metrics.horizontalAdvance(text), metrics.height()));
}

void LiveMapPainter::drawLoop(QPainter& p, const LiveMapFrame& f, double barPulse) {
    if (!f.model.loop) {
        return;
    }
    const qint64 s = f.model.loop->start;
    const qint64 n = f.model.loop->bars;
    const double H = f.height;
    const double xs = mapContentX(static_cast<double>(s), f.fullWidth, f.model.songBars);
    const double lw = mapContentX(static_cast<double>(s + n), f.fullWidth, f.model.songBars) - xs;
    // Reaches 12 left of the loop, the length of a bracket arm, so the left arms end just where
    // the loop starts: from 100 and 80 wide it spans 88 to 180. A very short loop still gets a
    // width of 36.
    const QRectF region(xs - 12, 28, std::max(lw, 24.0) + 12, H - 46);
    // The loop's bar under the playhead, counted from 0: a loop from 8 with 4 bars and the
    // playhead at 9.6 gives 1. Outside the loop the nearest bar is taken. No bars are handled
    // apart, since clamp needs an upper limit not below the lower.
    const qint64 k =
        n <= 0 ? -1 : std::clamp<qint64>(static_cast<qint64>(std::floor(f.pos)) - s, 0, n - 1);
    const double cellW = lw / static_cast<double>(std::max<qint64>(n, 1));
    // Drawn at full strength once, pulsing by opacity.
    const QRectF cell(xs + static_cast<double>(k) * cellW, 28, cellW, H - 46);
    stamp(p, f, StampKey("loop cell") << cell, cell.adjusted(-1, -1, 1, 1), 0.06 * barPulse + 0.03,
          [&](QPainter& q) {
              q.setPen(Qt::NoPen);
              q.setBrush(rgb(ui::rgb::aqua));
              q.drawPath(roundedRect(cell, 8));
          });
    // A broad coloured line first, then a thin white one on top, both swelling with the bar.
    stampBracket(p, f, region, pen(rgb(ui::rgb::aqua), 6, true), 0.4 * barPulse + 0.14);
    stampBracket(p, f, region, pen(white(1), 1.6, true), 0.6 * barPulse + 0.25);
}

void LiveMapPainter::stampBracket(QPainter& p, const LiveMapFrame& f, const QRectF& region,
                                  const QPen& line, double opacity) {
    const StampKey key = StampKey("bracket") << line.color() << line.widthF();
    const double pad = line.widthF() / 2 + 1;
    if (region.width() < 30) {
        // The arms meet: one stroke, so that they do not overlap.
        stamp(p, f, StampKey(key) << region, region.adjusted(-pad, -pad, pad, pad), opacity,
              [&](QPainter& q) {
                  q.setBrush(Qt::NoBrush);
                  q.setPen(line);
                  q.drawPath(loopBracketPath(region));
              });
        return;
    }
    // Each side on its own: the stamps hold the strokes, not the empty middle.
    for (const QPolygonF& side : bracketLines(region)) {
        const QRectF bounds = side.boundingRect().adjusted(-pad, -pad, pad, pad);
        // The key is copied for each side, because << adds to the key it is used on and the second
        // side would otherwise carry the first one's bounds.
        stamp(p, f, StampKey(key) << bounds, bounds, opacity, [&](QPainter& q) {
            q.setBrush(Qt::NoBrush);
            q.setPen(line);
            q.drawPolyline(side);
        });
    }
}

// Rebuilds the dots from the clock at each call and stores no positions: a dot's place follows
// from its lane, its number and the progress through the bar. The places are gathered into groups
// first and drawn afterwards, so that halos lie below dots across the lanes.
void LiveMapPainter::drawParticles(QPainter& p, const LiveMapFrame& f, double pulse, double hx) {
    lastParticles_ = 0;
    const QList<QPointF>& nodes = f.layout.nodes;
    if (nodes.size() < 2 || f.model.songBars < 1) {
        return;
    }
    const double first = nodes.first().x();
    const double last = nodes.last().x();
    // The view with 8 to spare on both sides, cut to the stretch between the first and last node,
    // where the river has a course to follow.
    const double vs = std::max(first, f.scroll - 8);
    const double ve = std::min(f.scroll + f.viewWidth + 8, last);
    if (vs >= ve) {
        return;
    }
    const double bw = mapUsableWidth(f.fullWidth) / static_cast<double>(f.model.songBars);
    // Estimates the dots in view at 24 a bar. A view of 1200 with bars 20 wide shows 60 bars, so
    // 1440 dots, and the density drops to 400 / 1440, about 0.28.
    const double a = f.viewWidth / std::max(bw, 1.0) * 24;
    const double density = a >= 1 ? std::min(maxParticles / a, 1.0) : 1.0;
    // The share of the bar already played, from four beats: with 3 beats to go it is 0.25.
    const double pr = 1 - f.clock.beatsToNextBar(f.t) / 4;
    const double k = 0.75 + 0.25 * pulse;
    const double b0 = (vs - kMapMargin) / bw;
    const double b1 = (ve - kMapMargin) / bw;

    // Five groups filled in order: the halo, the dim dots of each colour
    // group, the bright dots of each; every dot is a pre-rendered sprite.
    std::array<QList<Dot>, 5> groups;
    int placed = 0;
    for (const Current::Lane& lane : Current::lanes) {
        if (placed >= maxParticles) {
            break;
        }
        // A whole number of dots for a bar, at least one, so that a lane is thinned but does not
        // vanish.
        const double m = std::max(1.0, std::round(density * lane.perBar));
        const double K = lane.shift + pr * lane.speed;
        // Starts at the dot on or just before the left edge. From bar 10 with m = 4 and K = 0.3, j
        // is 39, which gives bar 9.825 and is skipped below; the next, 10.075, is the first one
        // placed. As pr falls from 1 back to 0 the row meets itself only where lane.speed is a
        // whole number.
        for (auto j = static_cast<qint64>(std::floor(b0 * m - K)); placed < maxParticles; ++j) {
            const double c = (K + static_cast<double>(j)) / m;
            if (c > b1) {
                break;
            }
            const double x = kMapMargin + bw * c;
            if (x < vs || x < first || x > last) {
                continue;
            }
            const double y = riverStrandY(nodes, lane, x);
            // The first term brightens the dots around the playhead and fades over 180 points; the
            // second is a wave along the map, different for each phase and lifted by the beat
            // through k.
            const double v =
                0.4 * std::exp(-std::abs(x - hx) / 180) +
                k * lane.bright * (0.3 + 0.7 * (0.5 + 0.5 * std::sin(3 * lane.phase + 0.137 * x)));
            // From 0.8 to 1.9 points, rounded to tenths so that a few sprites serve the many dots.
            const double r = 0.8 + 1.1 * std::min(v, 1.0);
            const int tenths = static_cast<int>(std::lround(r * 10));
            const int group = lane.violet ? 1 : 0;
            if (v > 0.6) {
                // A bright dot is listed twice, as itself and as a halo 2.4 points larger, yet
                // counts once towards the limit.
                groups[3 + group].append({QPointF(x, y), tenths});
                groups[0].append({QPointF(x, y), tenths + 24});
            } else {
                groups[1 + group].append({QPointF(x, y), tenths});
            }
            ++placed;
        }
    }
    lastParticles_ = placed;
    const double scale = p.device() != nullptr ? p.device()->devicePixelRatioF() : 1.0;
    const QTransform toDevice = p.transform();
    p.save();
    // The sprites are set on whole device pixels, so the transform is applied by hand to the dots'
    // places and must not act again on the pictures.
    p.resetTransform();
    const double haloOpacity = 0.1 + 0.08 * pulse;
    for (int g = 0; g < 5; ++g) {
        p.setOpacity(g == 0 ? haloOpacity : 1.0);
        for (const Dot& d : groups[g]) {
            // Device pixels; the sprite is centred on the dot at quarter-pixel phases.
            const QPointF at = toDevice.map(d.at) * scale;
            // At device x 100.6, fx is 100.5, the whole pixel 100 and the phase 2: the sprite
            // whose dot sits half a pixel further right. Dots thus glide in quarter pixels
            // although the pictures are copied to whole ones.
            const double fx = std::floor(at.x() * 4) / 4;
            const double fy = std::floor(at.y() * 4) / 4;
            const int px = static_cast<int>(std::floor(fx));
            const int py = static_cast<int>(std::floor(fy));
            const QImage& sprite = dot(g, d.radius, static_cast<int>((fx - px) * 4),
                                       static_cast<int>((fy - py) * 4), scale);
            // width() counts pixels whatever the ratio, so the division by scale below turns the
            // whole offset into the painter's units.
            const int half = sprite.width() / 2;
            p.drawImage(QPointF(px - half, py - half) / scale, sprite);
        }
    }
    p.restore();
}

// Finds or draws the sprite of one dot. The reference leads into the cache, so it has to be used
// before the next call, which may clear the cache or add to it.
const QImage& LiveMapPainter::dot(int colour, int radiusTenths, int phaseX, int phaseY,
                                  double scale) {
    // The key does not hold the scale, so sprites of another pixel ratio have to go.
    if (scale != dotScale_) {
        dots_.clear();
        dotScale_ = scale;
    }
    // Colour in bits 0 to 3, radius in 4 to 11, the phases from 12 and 16. The largest radius
    // drawn, 19 + 24 = 43 tenths, is well within its eight bits; one above 255 would run into the
    // phase.
    const quint32 key = static_cast<quint32>(colour) | static_cast<quint32>(radiusTenths) << 4 |
                        static_cast<quint32>(phaseX) << 12 | static_cast<quint32>(phaseY) << 16;
    auto found = dots_.find(key);
    if (found != dots_.end()) {
        return *found;
    }
    // In the order of the groups in drawParticles: halo, two dim colours, two bright ones.
    static const std::array<QColor, 5> colours{rgb(ui::rgb::cyan), rgb(ui::rgb::cyan, 0.55),
                                               rgb(ui::rgb::lavender, 0.45), rgb(0xDDFBFF, 0.95),
                                               rgb(ui::rgb::lavender, 0.9)};
    const double r = radiusTenths / 10.0 * scale;
    // The 2 spare pixels take the shift of up to 0.75 and the soft edge. A radius of 1.9 at scale
    // 2 is 3.8, so half is 6 and the sprite 12 by 12.
    const int half = static_cast<int>(std::ceil(r)) + 2;
    QImage image(2 * half, 2 * half, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.at(static_cast<size_t>(colour)));
        painter.drawEllipse(QPointF(half + phaseX / 4.0, half + phaseY / 4.0), r, r);
    }
    image.setDevicePixelRatio(scale);
    return *dots_.insert(key, image);
}

void LiveMapPainter::drawHeaderHover(QPainter& p, const LiveMapFrame& f, qint64 k) {
    if (k < 0 || k >= f.model.plan.size()) {
        return;
    }
    const engine::PlanSection& section = f.model.plan.at(k);
    const double H = f.height;
    const double sx =
        mapContentX(static_cast<double>(section.start), f.fullWidth, f.model.songBars);
    const double sw = mapContentX(static_cast<double>(section.start + section.bars), f.fullWidth,
                                  f.model.songBars) -
                      sx;
    const double nw = textWidth(section.name.toUpper(), 11.5, QFont::DemiBold, 2);
    // The name's width stands in the key and not the name, as the underline alone depends on it.
    // The bounds take the wider of section and underline, because a long name reaches past a short
    // section.
    stamp(p, f, StampKey("header") << sx << sw << H << nw,
          QRectF(sx - 2, 2, std::max(sw, std::ceil(nw) + 14) + 4, H - 16), 1, [&](QPainter& q) {
              q.setBrush(rgb(ui::rgb::cyan, 0.05));
              q.setPen(dashed(rgb(ui::rgb::cyan, 0.35), 1, 3, 3));
              q.drawPath(roundedRect(QRectF(sx, 4, sw, H - 20), 10));
              q.setBrush(Qt::NoBrush);
              q.setPen(pen(rgb(ui::rgb::cyan, 0.9), 1.5));
              q.drawLine(QPointF(sx + 10, 25), QPointF(sx + 10 + std::ceil(nw) + 2, 25));
              q.setPen(dashed(rgb(ui::rgb::cyan, 0.7), 1.2, 3, 3));
              q.drawLine(QPointF(sx, 4), QPointF(sx, H - 16));
          });
    // Held in view when the section starts left of it: at scroll 500 a section from 200 has its
    // caption at 512.
    stampCaptionPill(p, f, headerCaption(section.name, section.start, captionContext(f)),
                     rgb(ui::rgb::cyan), 10, std::max(sx, f.scroll + 8) + 4, 44);
}

void LiveMapPainter::drawBarHover(QPainter& p, const LiveMapFrame& f, qint64 b) {
    const double H = f.height;
    const double bx = mapContentX(static_cast<double>(b), f.fullWidth, f.model.songBars);
    const double bw = mapContentX(static_cast<double>(b + 1), f.fullWidth, f.model.songBars) - bx;
    stamp(p, f, StampKey("bar") << bx << bw << H, QRectF(bx - 1, 27, bw + 2, H - 26), 1,
          [&](QPainter& q) {
              QLinearGradient column(QPointF(0, 28), QPointF(0, H - 16));
              column.setColorAt(0, white(0));
              column.setColorAt(1, rgb(ui::rgb::cyan, 0.06));
              // The column ends at 28 + H - 44 = H - 16, where the brighter strip of 16 takes over
              // down to the bottom edge.
              q.fillRect(QRectF(bx, 28, bw, H - 44), column);
              q.fillRect(QRectF(bx, H - 16, bw, 16), rgb(ui::rgb::cyan, 0.28));
              q.setPen(dashed(rgb(ui::rgb::cyan, 0.75), 1, 3, 3));
              q.drawLine(QPointF(bx, 28), QPointF(bx, H));
          });
    stampCaptionPill(p, f, barHoverCaption(b, mapStepsAfter(f.model, b), captionContext(f)),
                     rgb(ui::rgb::cyan), 9.5, bx + 2, H - 28);
}

void LiveMapPainter::drawLoopDraft(QPainter& p, const LiveMapFrame& f) {
    if (!f.loopDraft) {
        return;
    }
    const OverlayLoopDraft& d = *f.loopDraft;
    const double H = f.height;
    const double xs = mapContentX(d.shownStart, f.fullWidth, f.model.songBars);
    const double w = mapContentX(d.shownStart + d.shownBars, f.fullWidth, f.model.songBars) - xs;
    // At least 8 wide, so that a draft just begun can be seen; the strip and the bar lines keep
    // the true width w.
    const QRectF region(xs, 28, std::max(w, 8.0), H - 46);
    const double pulse = d.live ? 0.75 + 0.25 * std::sin(9 * f.t) : 0.6;
    const qint64 n = d.bars;
    // n and the live flag change the picture without changing the region, so they are in the key;
    // the pulse is not, as it acts through the brackets' opacity.
    stamp(p, f, StampKey("draft") << region << w << static_cast<double>(n) << (d.live ? 1.0 : 0.0),
          QRectF(xs - 1, 27, std::max(w, 8.0) + 2, H - 26), 1, [&](QPainter& q) {
              q.setPen(Qt::NoPen);
              q.setBrush(rgb(ui::rgb::aqua, d.live ? 0.1 : 0.06));
              q.drawPath(roundedRect(region, 10));
              q.fillRect(QRectF(xs, H - 16, w, 16), rgb(ui::rgb::aqua, 0.35));
              // Dotted hairlines: drawn without antialiasing, which keeps
              // them on the raster engine's fast line path.
              q.setRenderHint(QPainter::Antialiasing, false);
              q.setPen(dashed(rgb(ui::rgb::aqua, 0.25), 1, 1, 4));
              // n bars need n - 1 lines between them: 4 bars over 200 points have lines at 50, 100
              // and 150, one bar has none.
              for (qint64 i = 1; i < n; ++i) {
                  const double x = xs + w * static_cast<double>(i) / static_cast<double>(n);
                  q.drawLine(QPointF(x, 28 + 14), QPointF(x, H - 18 - 14));
              }
          });
    stampBracket(p, f, region, pen(rgb(ui::rgb::aqua), 6, true), 0.35 * pulse);
    // The 8 in the fmod is the period of the dashes, 5 on and 3 off in drawMarchingBracket; with
    // another value the march would jump at each wrap.
    if (d.live) {
        // The dashes march 24 pt a second: each is drawn from a stamp of
        // one dash, only those turning a corner afresh.
        drawMarchingBracket(p, f, region, pulse, std::fmod(24 * f.t, 8.0));
    } else {
        stampBracket(p, f, region, pen(rgb(ui::rgb::aqua), 1.6, true), pulse);
    }
    // A draft still being drawn takes the live caption, even if `snapped` is set.
    const LoopDraftPhase phase = d.live
                                     ? LoopDraftPhase::live
                                     : (d.snapped ? LoopDraftPhase::snapped : LoopDraftPhase::sent);
    stampCaptionPill(p, f, loopDraftCaption(d.start, d.bars, phase), rgb(ui::rgb::aqua), 9.5,
                     xs + 2, 40);
}

void LiveMapPainter::drawMarchingBracket(QPainter& p, const LiveMapFrame& f, const QRectF& region,
                                         double opacity, double phase) {
    constexpr double on = 5;
    constexpr double off = 3;
    const QPen line = pen(rgb(ui::rgb::aqua), 1.6, true);
    // A dash from 0 to 5 with 1.5 around it, enough for the round caps of 0.8 and a soft edge.
    const QRectF dashBounds(-1.5, -1.5, 3, on + 3);
    for (const QPolygonF& side : bracketLines(region)) {
        for (const QPolygonF& piece : dashPieces(side, on, off, phase)) {
            const QPointF a = piece.first();
            const QPointF b = piece.last();
            // Exact comparison works for x, since both ends of a side share it and the steps along
            // it add zero. The signed y difference accepts downward dashes of full length.
            if (piece.size() == 2 && a.x() == b.x() && std::abs(b.y() - a.y() - on) < 1e-6) {
                // A whole dash down a side.
                p.save();
                p.translate(a);
                // The key has no position: the translation brings the dash to its place, so whole
                // dashes of both sides share one stamp.
                stamp(p, f, StampKey("dash"), dashBounds, opacity, [&](QPainter& q) {
                    q.setBrush(Qt::NoBrush);
                    q.setPen(line);
                    q.drawLine(QPointF(0, 0), QPointF(0, on));
                });
                p.restore();
                continue;
            }
            // Dashes on the arms, around a corner or cut short by an end are drawn directly.
            // setOpacity replaces the painter's value, so the old one is multiplied in.
            p.save();
            p.setOpacity(p.opacity() * opacity);
            p.setBrush(Qt::NoBrush);
            p.setPen(line);
            p.drawPolyline(piece);
            p.restore();
        }
    }
}

std::optional<LiveMapPainter::FrontierMark>
LiveMapPainter::frontierMark(const LiveMapFrame& f) const {
    // There is a frontier mark only while reviewing, and callers take the empty result as no flag
    // and no words.
    if (!f.model.reviewing) {
        return std::nullopt;
    }
    FrontierMark mark;
    // Bars count from 0 in the model and from 1 in the words, so frontier 16 reads BAR 17.
    mark.x = mapContentX(static_cast<double>(f.model.frontier), f.fullWidth, f.model.songBars);
    mark.label = f.model.songComplete
                     ? QStringLiteral("THE END")
                     : QStringLiteral("BAR ") + QString::number(f.model.frontier + 1);
    mark.font = font(8.5, QFont::Bold, 0.6);
    mark.labelWidth = QFontMetricsF(mark.font).horizontalAdvance(mark.label);
    // The flag points away from a step label; its words lie beside it where
    // no label of the map lies, whole in the view.
    mark.left = frontierFlagLeft(mark.x, f.layout.labels);
    // The order matters: the flag picks its side first, the paused pill then avoids the flag, and
    // the words go last, avoiding both the map's labels and the pill, which joins the list as one
    // more label.
    mark.pausedPill = pausedPill(f, mark.flagRect());
    QList<MapLabel> taken = f.layout.labels;
    if (mark.pausedPill) {
        MapLabel pill;
        pill.rect = *mark.pausedPill;
        taken << pill;
    }
    mark.labelAt = frontierLabelAt(mark.x, mark.labelWidth, taken, mark.left, f.scroll,
                                   f.scroll + f.viewWidth);
    return mark;
}

std::optional<QRectF> LiveMapPainter::pausedPill(const LiveMapFrame& f, const QRectF& flag) const {
    if (playheadMoves(f)) {
        return std::nullopt;
    }
    const double hx = mapContentX(f.pos, f.fullWidth, f.model.songBars);
    // Wanted 2 right of the playhead with its middle at 30, the height at which paint draws it;
    // pausedCaptionPlace then takes the view's right edge and the flag into account.
    return pausedCaptionPlace(captionPillRect(pausedCaption(), 10, hx + 2, 30), hx,
                              f.scroll + f.viewWidth, flag);
}

QRectF LiveMapPainter::FrontierMark::flagRect() const {
    return {left ? x - 13 : x, 30, 13, 9};
}

// labelAt is the left end and the middle line of the words, hence 6 above it and 6 below.
QRectF LiveMapPainter::FrontierMark::labelRect() const {
    return {labelAt.x(), labelAt.y() - 6, labelWidth, 12};
}

void LiveMapPainter::drawFrontier(QPainter& p, const LiveMapFrame& f) {
    const std::optional<FrontierMark> mark = frontierMark(f);
    if (!mark) {
        return;
    }
    const double H = f.height;
    const double fx = mark->x;
    const QString& label = mark->label;
    const QFont& labelFont = mark->font;
    const double labelWidth = mark->labelWidth;
    const bool flagLeft = mark->left;
    const QPointF labelAt = mark->labelAt;
    noteDrawn(p, QStringLiteral("flag"), mark->flagRect());
    noteDrawn(p, label, mark->labelRect());
    // Spans fx - 24 to fx + 24, which holds the glow on either side, as it reaches 13 + 10 from
    // the pole. The words may lie apart from the flag, so their rectangle is joined on.
    const QRectF bounds = QRectF(fx - 13 - flagGlowPad - 1, 18, 2 * flagGlowPad + 28, H - 18)
                              .united(QRectF(labelAt.x() - 1, labelAt.y() - 8, labelWidth + 2, 16));
    stamp(p, f,
          StampKey("frontier") << fx << H << label << labelAt.x() << labelAt.y()
                               << (flagLeft ? 1.0 : 0.0),
          bounds, 1, [&](QPainter& q) {
              q.setPen(dashed(rgb(frontierCream, 0.42), 1, 2, 3));
              q.drawLine(QPointF(fx, 30), QPointF(fx, H - 16));
              q.save();
              if (flagLeft) {
                  // The same flag mirrored about its pole.
                  q.translate(fx, 0);
                  // With the shifts around it this sends x to 2 fx - x: the flag's tip moves from
                  // fx + 13 to fx - 13 and the pole stays.
                  q.scale(-1, 1);
                  q.translate(-fx, 0);
              }
              // The glow picture holds the triangle blurred, padded on every side.
              q.drawImage(QPointF(fx - flagGlowPad, 30 - flagGlowPad), flagGlow_);
              q.setPen(Qt::NoPen);
              q.setBrush(rgb(frontierCream, 0.95));
              q.drawPolygon(flagTriangle(fx));
              q.restore();
              q.setPen(pen(rgb(frontierCream), 1.4));
              q.drawLine(QPointF(fx, 28), QPointF(fx, 41));
              q.fillRect(QRectF(fx - 1, H - 16, 2, 16), rgb(frontierCream, 0.8));
              q.setFont(labelFont);
              q.setPen(rgb(frontierCream, 0.85));
              drawMapText(q, label, labelAt);
          });
}

// Drawn afresh and not stamped, since its place and, in review, its glow change with almost every
// frame while it moves.
void LiveMapPainter::drawPlayhead(QPainter& p, const LiveMapFrame& f, double hx, bool moving,
                                  double beatPulse) const {
    const double H = f.height;
    const bool reviewing = f.model.reviewing;
    const quint32 P = reviewing ? ui::rgb::teal : ui::rgb::cyan;
    const QLineF line(QPointF(hx, 26), QPointF(hx, H));
    if (moving) {
        if (reviewing) {
            // A broad soft line under the sharp one, its strength between 0.16 and 0.28 with the
            // beat.
            p.setPen(pen(rgb(P, 0.12 * beatPulse + 0.16), 6));
            p.drawLine(line);
        }
        QLinearGradient gradient(line.p1(), line.p2());
        gradient.setColorAt(0, rgb(P, 0.05));
        gradient.setColorAt(0.5, rgb(P, reviewing ? 0.95 : 0.85));
        gradient.setColorAt(1, rgb(P, 0.25));
        QPen gradientPen(QBrush(gradient), reviewing ? 1.5 : 1);
        gradientPen.setCapStyle(Qt::FlatCap);
        p.setPen(gradientPen);
        p.drawLine(line);
    } else {
        p.setPen(dashed(rgb(P, reviewing ? 0.45 : 0.22), 1, 3, 4));
        p.drawLine(line);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(P, moving ? (reviewing ? 1.0 : 0.7) : 0.4));
    p.drawPolygon(QPolygonF({QPointF(hx - 4, 26), QPointF(hx + 4, 26), QPointF(hx, 31)}));
}

void LiveMapPainter::drawHandle(QPainter& p, const LiveMapFrame& f, double hx) {
    const double H = f.height;
    const bool scrubbing = f.scrubBar.has_value();
    // Drawn from the playhead, which holds still on screen while the map scrolls.
    p.save();
    p.translate(hx, 0);
    // The key has no x because the translation carries it, so one picture serves wherever the
    // playhead goes.
    stamp(p, f, StampKey("handle") << H << (scrubbing ? 1.0 : 0.0), QRectF(-9, 18, 18, H - 17), 1,
          [&](QPainter& q) {
              q.setBrush(white(scrubbing ? 0.25 : 0.16));
              q.setPen(pen(white(0.7), 1));
              q.drawPath(roundedRect(QRectF(-7, 20, 14, 13), 4));
              q.setBrush(Qt::NoBrush);
              q.setPen(pen(white(0.12), 6));
              q.drawLine(QPointF(0, 33), QPointF(0, H));
          });
    if (!scrubbing) {
        stampCaptionPill(p, f, playheadHint(f.canReview), white(0.8), 9.5, 6, 44);
    }
    p.restore();
    if (!scrubbing) {
        return;
    }
    // The mark stands at the bar the scrub would land on, while the handle stays with the
    // playhead. It is placed in map coordinates, so the handle's shift has to be undone before.
    const qint64 g = scrubTargetBar(*f.scrubBar, f.model.songBars);
    const double gx = mapContentX(static_cast<double>(g), f.fullWidth, f.model.songBars);
    stamp(p, f, StampKey("scrub") << gx << H, QRectF(gx - 6, 22, 12, H - 21), 1, [&](QPainter& q) {
        q.setPen(pen(rgb(ui::rgb::cyan, 0.25), 7));
        q.drawLine(QPointF(gx, 26), QPointF(gx, H));
        q.setPen(pen(rgb(ui::rgb::cyan), 1.5));
        q.drawLine(QPointF(gx, 26), QPointF(gx, H));
        q.setPen(Qt::NoPen);
        q.setBrush(rgb(ui::rgb::cyan));
        q.drawPolygon(QPolygonF({QPointF(gx - 5, 24), QPointF(gx + 5, 24), QPointF(gx, 31)}));
        q.fillRect(QRectF(gx - 1, H - 16, 2, 16), rgb(ui::rgb::cyan));
    });
    stampCaptionPill(p, f, scrubCaption(g, captionContext(f)), rgb(ui::rgb::cyan), 9.5, gx + 4, 44);
}

void LiveMapPainter::drawStar(QPainter& p, const LiveMapFrame& f, double hx, bool moving,
                              double beatPulse) const {
    const QList<double>& energy = f.model.energy;
    if (energy.isEmpty()) {
        return;
    }
    // One value repeated past the end gives the curve something to run towards at the song's last
    // bar. With 32 values over 64 bars, bar 10 reads at 5 and bar 64 at 32, the added one.
    QList<double> values = energy;
    values.append(energy.last());
    const auto n = static_cast<double>(energy.size());
    double e = smoothEnergyAt(
        values, f.pos * n / static_cast<double>(std::max<qint64>(f.model.songBars, 1)));
    const engine::PlanSection* section = sectionAt(f.model, f.pos);
    if (section != nullptr && section->name.toLower() == QStringLiteral("outro") &&
        section->bars >= 1) {
        const double s = std::clamp((f.pos - static_cast<double>(section->start)) /
                                        static_cast<double>(section->bars),
                                    0.0, 1.0);
        // A smooth fall over the outro: factor 1 at its start, 1 - 0.25 * 2 = 0.5 halfway and 0 at
        // its end, level at both ends.
        e *= 1 - s * s * (3 - 2 * s);
    }
    e = std::clamp(e, 0.0, 1.0);
    // A finished song rests the star at the bottom and dims it; `moving` is a copy, so the
    // playhead is not affected.
    if (f.model.songComplete && !f.model.reviewing) {
        e = 0;
        moving = false;
    }
    const double H = f.height;
    // Energy 0 lies 20 above the bottom, energy 1 at 0.3 of the height: for a height of 200 that
    // is 180 and 60.
    const double y = (H - 20) - ((H - 20) - 0.3 * H) * e;
    const double x = hx;
    const quint32 P = f.model.reviewing ? ui::rgb::teal : ui::rgb::cyan;
    // The star's strength: 0.35 at rest, from 0.65 to 1 while moving. The radius follows from it,
    // about 13.4 at rest and 16.1 on the beat.
    const double i = moving ? 0.65 + 0.35 * beatPulse : 0.35;
    const double r = 14 * (0.85 + 0.3 * i);
    if (!sprite_.isNull()) {
        p.save();
        p.setOpacity(0.55 + 0.45 * i);
        p.drawImage(QRectF(x - 1.6 * r, y - 1.6 * r, 3.2 * r, 3.2 * r), sprite_);
        p.restore();
    }
    QRadialGradient glow(QPointF(x, y), r);
    glow.setColorAt(0, rgb(P, 0.55 * i));
    glow.setColorAt(0.5, rgb(P, 0.12 * i));
    glow.setColorAt(1, rgb(P, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(x, y), r, r);
    QLinearGradient horizontal(QPointF(x - 2.6 * r, y), QPointF(x + 2.6 * r, y));
    horizontal.setColorAt(0, rgb(P, 0));
    horizontal.setColorAt(0.25, rgb(P, 0.7 * i));
    horizontal.setColorAt(0.5, white(0.9 * i));
    horizontal.setColorAt(0.75, rgb(P, 0.7 * i));
    horizontal.setColorAt(1, rgb(P, 0));
    p.fillRect(QRectF(x - 2.6 * r, y - 0.5, 5.2 * r, 1), horizontal);
    QLinearGradient vertical(QPointF(x, y - 1.5 * r), QPointF(x, y + 1.5 * r));
    vertical.setColorAt(0, rgb(P, 0));
    vertical.setColorAt(0.25, rgb(P, 0.6 * i));
    vertical.setColorAt(0.5, white(0.8 * i));
    vertical.setColorAt(0.75, rgb(P, 0.6 * i));
    vertical.setColorAt(1, rgb(P, 0));
    p.fillRect(QRectF(x - 0.5, y - 1.5 * r, 1, 3 * r), vertical);
    p.setBrush(white(0.6 + 0.4 * i));
    p.drawEllipse(QPointF(x, y), 2.4, 2.4);
}

void LiveMapPainter::drawRipple(QPainter& p, const LiveMapFrame& f, double barPulse) const {
    if (f.layout.steps.isEmpty() || f.layout.nodes.isEmpty() || barPulse <= 0.02) {
        return;
    }
    // Grows from 6 to nearly 20 as the pulse fades. The pulse passes 0.02 about 2.8 beats into the
    // bar and the ring ends there; with the clock stopped the pulse is 0 and there is no ring.
    const double radius = (1 - barPulse) * 14 + 6;
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(rgb(ui::rgb::cyan, 0.7 * barPulse), 1.5));
    p.drawEllipse(f.layout.nodes.last(), radius, radius);
}

// Of the look only its name is in the key, so two looks must not share a name. The pad has to
// cover half the halo's width and the end dot's radius: 5 against 2.5 and 3.5 for a hovered ghost.
void LiveMapPainter::stampFork(QPainter& p, const LiveMapFrame& f, const GhostFork& fork,
                               const ForkLook& look) {
    const QRectF bounds =
        QRectF(fork.from, fork.to).normalized().adjusted(-look.pad, -look.pad, look.pad, look.pad);
    stamp(p, f, StampKey(look.name) << fork.from << fork.to, bounds, 1, [&](QPainter& q) {
        const QPainterPath curve = forkCurve(fork);
        q.setBrush(Qt::NoBrush);
        q.setPen(look.halo);
        q.drawPath(curve);
        q.setPen(look.line);
        q.drawPath(curve);
        q.setPen(Qt::NoPen);
        q.setBrush(look.dot);
        q.drawEllipse(fork.to, look.dotRadius, look.dotRadius);
    });
}

void LiveMapPainter::drawGhostHover(QPainter& p, const LiveMapFrame& f, qint64 j) {
    const MapLayout& layout = f.layout;
    if (j < 0 || j >= layout.labels.size()) {
        return;
    }
    const QList<RevealedPill> pills = revealedPills(f);
    // The hidden siblings' pills, then the fork, then the label's own pill.
    for (qsizetype k = 0; k + 1 < pills.size(); ++k) {
        const RevealedPill& pill = pills.at(k);
        stampCaptionPill(p, f, pill.text, pill.colour, pill.size, pill.rect.x(),
                         pill.rect.center().y(), pill.label);
    }
    for (const GhostFork& fork : layout.forks) {
        if (fork.label != j) {
            continue;
        }
        stampFork(p, f, fork,
                  {"ghost fork", 5, pen(rgb(ui::rgb::violet, 0.35), 5),
                   pen(rgb(ui::rgb::lavender), 1.4), rgb(ui::rgb::lavender), 3.5});
    }
    if (!pills.isEmpty()) {
        const RevealedPill& own = pills.last();
        stampCaptionPill(p, f, own.text, own.colour, own.size, own.rect.x(), own.rect.center().y(),
                         own.label);
    }
}

void LiveMapPainter::drawFlash(QPainter& p, const LiveMapFrame& f) {
    if (!f.flash || f.flash->stepIndex < 0 || f.flash->stepIndex >= f.layout.nodes.size()) {
        return;
    }
    const OverlayFlash& flash = *f.flash;
    const QPointF node = f.layout.nodes.at(flash.stepIndex);
    const double a = f.t - flash.at;
    // Full strength until 1.45 seconds of age, then a fade to nothing at 1.8; from then on the
    // flash draws nothing, even if the frame still holds it.
    const double G = std::clamp((1.8 - a) / 0.35, 0.0, 1.0);
    if (G <= 0) {
        return;
    }
    const bool failed =
        flash.result == FlashResult::notFound || flash.result == FlashResult::unsupported;
    const quint32 F = failed ? ui::rgb::pink : ui::rgb::lavender;
    p.setBrush(Qt::NoBrush);
    // Three rings, the later two starting about 0.19 and 0.37 seconds after the first. Each grows
    // from 8 to 42 in two thirds of a second and fades as it grows.
    for (const double r : {1.5 * a, 1.5 * a - 0.28, 1.5 * a - 0.56}) {
        if (r > 0 && r < 1) {
            p.setPen(pen(rgb(F, (1 - r) * 0.9 * G), 2));
            p.drawEllipse(node, 34 * r + 8, 34 * r + 8);
        }
    }
    QRadialGradient core(node, 16);
    // The gradient has its first stop at 2, so the core is even up to there and fades out at 16.
    core.setColorAt(2.0 / 16, rgb(F, 0.75 * G));
    core.setColorAt(1, rgb(F, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(core);
    p.drawEllipse(node, 16, 16);
    for (const GhostFork& fork : f.layout.forks) {
        if (fork.label != flash.labelIndex) {
            continue;
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(rgb(F, 0.9 * G), 2));
        p.drawPath(forkCurve(fork));
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(F, G));
        // Starts at 7 and shrinks towards 4, a short swell at the ghost's end.
        const double dot = 3 * std::exp(-3 * a) + 4;
        p.drawEllipse(fork.to, dot, dot);
    }
    const QString text = flashCaption(flash.label, flash.result);
    const double tw = QFontMetricsF(font(10, QFont::DemiBold, 0.5))
                          .boundingRect(QRectF(0, 0, 600, 40), Qt::AlignLeft | Qt::AlignTop, text)
                          .width();
    // The pill is tw + 13 wide, so this centres it on the node to within half a point. The floor
    // of 44 for its middle keeps it from climbing to the top when the node lies high.
    const double cx = node.x() - tw / 2 - 7;
    const double cy = std::max(node.y() - 24, 44.0);
    noteDrawn(p, text, captionPillRect(text, 10, cx, cy));
    p.save();
    p.setOpacity(G);
    drawCaptionPill(p, text, rgb(F), 10, cx, cy);
    p.restore();
}

void LiveMapPainter::drawStepHover(QPainter& p, const LiveMapFrame& f, qint64 i,
                                   const std::optional<InfoPill>& pill) {
    const MapLayout& layout = f.layout;
    if (i < 0 || i >= layout.nodes.size() || i >= layout.steps.size()) {
        return;
    }
    const QPointF node = layout.nodes.at(i);
    const QColor C = keyMoveColor(engine::moveFamily(layout.steps.at(i).move));
    for (const GhostFork& fork : layout.forks) {
        if (fork.owner != i) {
            continue;
        }
        stampFork(p, f, fork,
                  {"step fork", 4, pen(rgb(ui::rgb::violet, 0.18), 4),
                   pen(rgb(ui::rgb::violet, 0.7), 1), rgb(ui::rgb::lavender, 0.85), 2.5});
    }
    // Every option of the step, its pill moved off the map's labels.
    for (const RevealedPill& option : revealedPills(f)) {
        stampCaptionPill(p, f, option.text, option.colour, option.size, option.rect.x(),
                         option.rect.center().y(), option.label);
    }
    std::optional<QLineF> leader;
    // The leader runs from the pill's edge that faces the node and stops 10 from the centre, just
    // outside the ring of radius 9 and its line of 1.5.
    if (pill) {
        const double middle = pill->rect.center().y();
        const bool pillAbove = middle < node.y();
        const double edge = pillAbove ? pill->rect.bottom() : pill->rect.top();
        leader = QLineF(QPointF(node.x(), edge),
                        QPointF(node.x(), pillAbove ? node.y() - 10 : node.y() + 10));
    }
    StampKey key("step");
    key << node << C;
    QRectF bounds(node - QPointF(15, 15), QSizeF(30, 30));
    // The pill can move while the node stays, so the leader's ends enter the key. The line is
    // upright and its rectangle has no width until it is widened by 1 on both sides.
    if (leader) {
        key << leader->p1() << leader->p2();
        bounds |= QRectF(leader->p1(), leader->p2()).normalized().adjusted(-1, -1, 1, 1);
    }
    stamp(p, f, key, bounds, 1, [&](QPainter& q) {
        QRadialGradient halo(node, 14);
        halo.setColorAt(4.0 / 14, withOpacity(C, 0.55));
        halo.setColorAt(1, withOpacity(C, 0));
        q.setPen(Qt::NoPen);
        q.setBrush(halo);
        q.drawEllipse(node, 14, 14);
        q.setBrush(Qt::NoBrush);
        q.setPen(pen(white(0.9), 1.5));
        q.drawEllipse(node, 9, 9);
        if (leader) {
            q.setPen(dashed(withOpacity(C, 0.55), 1, 2, 3));
            q.drawLine(*leader);
        }
    });
}

void LiveMapPainter::drawInfoPill(QPainter& p, const LiveMapFrame& f, const InfoPill& pill) {
    // Kept in map coordinates, where it holds still.
    p.save();
    p.translate(-f.scroll, 0);
    const QRectF rect = pill.rect;
    const QFont pillFont = font(10, QFont::DemiBold, 0.5);
    const QFontMetricsF metrics(pillFont);
    // The width is measured here from the text, with 7.5 on both sides; the placed rectangle gives
    // the corner and the height. Key, noted caption and drawing share this body.
    const double width = metrics.horizontalAdvance(pill.text) + 15;
    const QRectF body(rect.x(), rect.y(), width, rect.height());
    noteDrawn(p, pill.text, body);
    stamp(p, f, StampKey("info pill") << pill.text << pill.color << body,
          body.adjusted(-2, -2, 2, 2), 1, [&](QPainter& q) {
              const QPainterPath capsule = roundedRect(body, body.height() / 2);
              // The frosted body: the glass colours, the rim in the pill's colour.
              QLinearGradient fill(body.topLeft(), body.bottomLeft());
              fill.setColorAt(0, rgb(ui::rgb::glassTop, 0.86));
              fill.setColorAt(1, rgb(ui::rgb::mapPanel, 0.9));
              q.setPen(Qt::NoPen);
              q.setBrush(fill);
              q.drawPath(capsule);
              // The rim inside the edge, on the body.
              q.setBrush(Qt::NoBrush);
              q.setPen(pen(withOpacity(pill.color, 0.46 * 0.62 + 0.2), 1));
              q.drawPath(roundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), body.height() / 2 - 0.5));
              // The glass's inner highlight along its top.
              ui::GlassShapeItem::paintHighlight(&q, body, body.height() / 2);
              q.setFont(pillFont);
              q.setPen(pill.color);
              drawMapText(q, pill.text, QPointF(body.x() + 7.5, body.center().y()));
          });
    p.restore();
}

} // namespace songmap
