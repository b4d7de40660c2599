#include "summon/view/FeelSlider.h"

#include "summon/model/PaletteFeelRules.h"
#include "summon/model/SummonDraft.h"
#include "summon/view/CardPaint.h"
#include "ui/Colors.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace summon {

namespace {

// The blur of the fill's glow and of the knob's shadow, and how far the
// shadow falls.
constexpr double glowBlur = 3;
constexpr double shadowDrop = 2;

} // namespace

FeelSlider::FeelSlider(QQuickItem* parent)
    : DraftItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    // The knob reaches the slider's ends; its shadow and the fill's glow go
    // past them.
    setOverhang(ui::GlowPictures::reach(glowBlur) + shadowDrop);
}

void FeelSlider::setField(const QString& field) {
    if (field_ != field) {
        field_ = field;
        emit fieldChanged();
        intentChanged();
    }
}

double FeelSlider::value() const {
    if (!draft()) {
        return 0;
    }
    return field_ == QLatin1String("loose") ? draft()->intent().loose : draft()->intent().swing;
}

void FeelSlider::intentChanged() {
    const double v = value();
    if (v != shown_) {
        shown_ = v;
        emit valueChanged();
        update();
    }
}

void FeelSlider::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    const double kx = feelKnobX(value(), w);
    painter->setRenderHint(QPainter::Antialiasing);
    // Track.
    const QRectF track(0, h / 2 - 2, w, 4);
    painter->setPen(QPen(ui::whiteOpacity(0.08), 1));
    painter->setBrush(QColor(0, 0, 0, 128));
    painter->drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
    // Fill up to the knob, lit, with its glow.
    const QRectF fill(0, h / 2 - 2, std::max(kx, 4.0), 4);
    glows_.draw(painter, fill, 2, glowBlur, cardColour(ui::rgb::cyan, 0.5));
    QLinearGradient lit(fill.topLeft(), fill.topRight());
    lit.setColorAt(0, cardColour(0x8D929C));
    lit.setColorAt(1, cardColour(0x8FEFFF));
    painter->setPen(Qt::NoPen);
    painter->setBrush(lit);
    painter->drawRoundedRect(fill, 2, 2);
    // Knob, with its shadow.
    const QRectF knob(kx - 8, h / 2 - 12, 16, 24);
    glows_.draw(painter, knob, 5, glowBlur, QColor(0, 0, 0, 153), shadowDrop);
    QLinearGradient face(knob.topLeft(), knob.bottomLeft());
    face.setColorAt(0, cardColour(0xE8EBF0));
    face.setColorAt(1, cardColour(0x868B95));
    painter->setPen(QPen(ui::whiteOpacity(0.6), 0.5));
    painter->setBrush(face);
    painter->drawRoundedRect(knob.adjusted(0.25, 0.25, -0.25, -0.25), 4.75, 4.75);
}

void FeelSlider::setFrom(double x) {
    if (!draft()) {
        return;
    }
    const double v = feelDragValue(x, width());
    if (v == value()) {
        return;
    }
    if (field_ == QLatin1String("loose")) {
        draft()->setFeelLoose(v);
    } else {
        draft()->setFeelSwing(v);
    }
}

void FeelSlider::mousePressEvent(QMouseEvent* event) {
    setKeepMouseGrab(true);
    setFrom(event->position().x());
    event->accept();
}

void FeelSlider::mouseMoveEvent(QMouseEvent* event) {
    setFrom(event->position().x());
    event->accept();
}

void FeelSlider::mouseReleaseEvent(QMouseEvent* event) {
    setKeepMouseGrab(false);
    event->accept();
}

// A press taken away (a popup, the window losing focus) ends the drag where
// it is.
void FeelSlider::mouseUngrabEvent() {
    setKeepMouseGrab(false);
}

} // namespace summon
