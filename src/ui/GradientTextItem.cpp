/*
 * Paints a line of text with a gradient pen and sizes the item to fit it. The setters pass new
 * values on with the one change signal, which leads to measuring the text again and asking for a
 * repaint.
 */
#include "ui/GradientTextItem.h"

#include "engine/model/ChangeOnly.h"
#include "ui/TextFit.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace ui {

GradientTextItem::GradientTextItem(QQuickItem* parent)
    : ShownPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &GradientTextItem::lookChanged, this, &GradientTextItem::changed);
    // Called directly as well, so an item whose properties are never set still has the height of a
    // line.
    changed();
}

void GradientTextItem::setText(const QString& text) {
    engine::publishIfChanged(this, text_, text, &GradientTextItem::lookChanged);
}

void GradientTextItem::setFont(const QFont& font) {
    engine::publishIfChanged(this, font_, font, &GradientTextItem::lookChanged);
}

void GradientTextItem::setTopColor(const QColor& color) {
    engine::publishIfChanged(this, top_, color, &GradientTextItem::lookChanged);
}

void GradientTextItem::setBottomColor(const QColor& color) {
    engine::publishIfChanged(this, bottom_, color, &GradientTextItem::lookChanged);
}

void GradientTextItem::changed() {
    setImplicitSize(std::ceil(textLineWidth(font_, text_, TextSetting::painter)),
                    std::ceil(QFontMetricsF(font_).height()));
    update();
}

void GradientTextItem::paint(QPainter* painter) {
    if (text_.isEmpty()) {
        return;
    }
    painter->setRenderHint(QPainter::TextAntialiasing);
    // The gradient spans the item's height, so an item taller than its line shows only the upper
    // part of it.
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, top_);
    fill.setColorAt(1, bottom_);
    painter->setFont(font_);
    painter->setPen(QPen(QBrush(fill), 0));
    // Text is placed by its baseline; the ascent brings the top of the line to 0.
    painter->drawText(QPointF(0, QFontMetricsF(font_).ascent()), text_);
}

} // namespace ui
