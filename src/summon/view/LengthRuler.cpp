/*
 * Draws a scale of bar counts with a thumb at the draft's length, and sets that length from the
 * pointer. A press or move goes through setFrom to the draft; intentChanged asks for a repaint
 * when the length differs from the one last painted, and paint reads the draft afresh and records
 * what it showed. The drawing is placed by the offered height, which may differ from the item's
 * own.
 */
#include "summon/view/LengthRuler.h"

#include "summon/model/SummonDraft.h"
#include "summon/model/TempoLengthRules.h"
#include "summon/view/CardPaint.h"
#include "ui/Colors.h"

#include <QCursor>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace summon {

namespace {

// Shared by the overhang and the drawing, so the room kept and the glow cast agree.
constexpr double thumbGlowBlur = 5;

} // namespace

LengthRuler::LengthRuler(QQuickItem* parent)
    : DraftItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    // The thumb's glow goes past the ruler's ends and top.
    setOverhang(ui::GlowPictures::reach(thumbGlowBlur));
    setAcceptHoverEvents(true);
    setCursor(Qt::SizeHorCursor);
}

void LengthRuler::setOfferedHeight(double height) {
    if (offeredHeight_ != height) {
        offeredHeight_ = height;
        emit offeredHeightChanged();
        // paint places the scale and the thumb from this height, not from the item's own, so a
        // change moves them even if the item keeps its size.
        update();
    }
}

bool LengthRuler::contains(const QPointF& point) const {
    // The right and bottom edges are outside. With 60 offered and a height of 44, the pointer
    // counts down to just short of 44.
    return point.x() >= 0 && point.y() >= 0 && point.x() < width() &&
           point.y() < std::min(offeredHeight(), height());
}

void LengthRuler::intentChanged() {
    // Changes to the draft's other fields cost no repaint. Without a draft it repaints, to fall
    // back to the shortest length.
    if (!draft() || draft()->intent().lengthBars != shownBars_) {
        update();
    }
}

void LengthRuler::paint(QPainter* painter) {
    const double w = width();
    const qint64 bars = draft() ? draft()->intent().lengthBars : shortestBars;
    shownBars_ = bars;
    // An offered height of 50 puts the line at 19 and the thumb from 6 to 32.
    const double y = 0.38 * offeredHeight();
    painter->setRenderHint(QPainter::Antialiasing);
    const QFont numbers = cardFont(true, true, 9.5, ui::FontWeight::regular);
    for (const RulerMark& mark : rulerMarks(bars, w)) {
        const QColor colour = mark.lit ? cardColour(0x8FEFFF, mark.labelled ? 0.85 : 0.55)
                                       : ui::whiteOpacity(mark.labelled ? 0.45 : 0.2);
        painter->setPen(QPen(colour, 1));
        painter->drawLine(QPointF(mark.x, y - mark.half), QPointF(mark.x, y + mark.half));
        if (mark.labelled) {
            paintCentredText(*painter, QString::number(mark.bars), QPointF(mark.x, y + 17), numbers,
                             ui::whiteOpacity(0.45));
        }
    }
    // The thumb, with its light.
    const double x = rulerX(static_cast<double>(bars), w);
    const QRectF thumb(x - 4, y - 13, 8, 26);
    glows_.draw(painter, thumb, 4, thumbGlowBlur, cardColour(ui::rgb::cyan, 0.7));
    QLinearGradient fill(thumb.topLeft(), thumb.bottomLeft());
    fill.setColorAt(0, cardColour(0xE8EBF0));
    fill.setColorAt(1, cardColour(0x8D929C));
    painter->setPen(QPen(ui::whiteOpacity(0.7), 0.5));
    painter->setBrush(fill);
    // Inset by half the pen's width, with the corner radius reduced to match, so the border stays
    // within the 8 by 26 thumb.
    painter->drawRoundedRect(thumb.adjusted(0.25, 0.25, -0.25, -0.25), 3.75, 3.75);
}

void LengthRuler::setFrom(double x) {
    if (!draft()) {
        return;
    }
    const qint64 bars = rulerBars(x, width());
    // Many pointer positions give the same bar count, so a drag writes only when the count
    // changes.
    if (bars != draft()->intent().lengthBars) {
        draft()->setLengthBars(bars);
    }
}

void LengthRuler::mousePressEvent(QMouseEvent* event) {
    setKeepMouseGrab(true);
    setFrom(event->position().x());
    event->accept();
}

void LengthRuler::mouseMoveEvent(QMouseEvent* event) {
    // The grab keeps moves coming once the pointer has left the ruler, so x can be negative or
    // beyond the width when it reaches rulerBars.
    setFrom(event->position().x());
    event->accept();
}

void LengthRuler::mouseReleaseEvent(QMouseEvent* event) {
    // Writes no length: the last press or move has already set it.
    setKeepMouseGrab(false);
    event->accept();
}

// A press taken away (a popup, the window losing focus) ends the drag where
// it is.
void LengthRuler::mouseUngrabEvent() {
    setKeepMouseGrab(false);
}

} // namespace summon
