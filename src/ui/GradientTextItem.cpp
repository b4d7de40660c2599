#include "ui/GradientTextItem.h"

#include "ui/TextFit.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace ui {

GradientTextItem::GradientTextItem(QQuickItem* parent)
    : ShownPaintedItem(parent) {
    setAntialiasing(true);
    changed();
}

void GradientTextItem::setText(const QString& text) {
    if (text_ != text) {
        text_ = text;
        changed();
    }
}

void GradientTextItem::setFont(const QFont& font) {
    if (font_ != font) {
        font_ = font;
        changed();
    }
}

void GradientTextItem::setTopColor(const QColor& color) {
    if (top_ != color) {
        top_ = color;
        changed();
    }
}

void GradientTextItem::setBottomColor(const QColor& color) {
    if (bottom_ != color) {
        bottom_ = color;
        changed();
    }
}

void GradientTextItem::changed() {
    setImplicitSize(std::ceil(textLineWidth(font_, text_, TextSetting::painter)),
                    std::ceil(QFontMetricsF(font_).height()));
    emit lookChanged();
    update();
}

void GradientTextItem::paint(QPainter* painter) {
    if (text_.isEmpty()) {
        return;
    }
    painter->setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, top_);
    fill.setColorAt(1, bottom_);
    painter->setFont(font_);
    painter->setPen(QPen(QBrush(fill), 0));
    painter->drawText(QPointF(0, QFontMetricsF(font_).ascent()), text_);
}

} // namespace ui
