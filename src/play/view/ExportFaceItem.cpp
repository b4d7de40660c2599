/*
 * Measures, draws and hit-tests the export capsule from the client's export state and the menu
 * flag. The row's width sets the capsule's width, which in turn sets the implicit size, the hit
 * shape and the painted outline. changed() is the common path for state changes: it resizes the
 * item, notifies bindings and asks for a refresh. paint() layers shadow, glass, light band, ring
 * and content in that order, and takes the time once so that band, spinner and elapsed text agree.
 */
#include "play/view/ExportFaceItem.h"

#include "engine/model/EngineClient.h"
#include "play/model/ExportFace.h"
#include "ui/Colors.h"
#include "ui/ThemeFont.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <cmath>
#include <numbers>

namespace play {

using namespace paint;
using State = engine::ExportUI::State;

namespace {

constexpr double faceHeight = 30;
constexpr double minWidth = 150;
constexpr double facePadding = 16;
constexpr double faceSpacing = 8;

QFont exportFont() {
    QFont font = ui::themeFont({false, false, false, 11, ui::FontWeight::semibold});
    // Absolute spacing is part of the measured advance: the six letters of EXPORT add 9.6 to the
    // row. Measuring and drawing must therefore use this same font.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    return font;
}

QFont renderingFont() {
    QFont font = ui::themeFont({true, true, false, 11, ui::FontWeight::semibold});
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return font;
}

} // namespace

ExportFaceItem::ExportFaceItem(QQuickItem* parent)
    : ButtonItem(parent) {
    // The bleed is the margin around the capsule that leaves room for its shadow and its open-menu
    // glow.
    setBleed(12);
    setFrameRate(30);
    changed();
}

void ExportFaceItem::clientAttached() {
    if (engine::EngineClient* client = engineClient()) {
        connect(client, &engine::EngineClient::exportChanged, this, &ExportFaceItem::changed);
    }
    changed();
}

void ExportFaceItem::setMenuOpen(bool open) {
    if (menuOpen_ != open) {
        menuOpen_ = open;
        changed();
    }
}

void ExportFaceItem::changed() {
    // The size is set before lookChanged, so bindings that answer the signal already find the new
    // one. A capsule 150 wide gives an item of 174 by 54 with the bleed of 12 on each side.
    setImplicitSize(faceWidth() + 2 * bleed(), faceHeight + 2 * bleed());
    emit lookChanged();
    refresh();
}

bool ExportFaceItem::rendering() const {
    const engine::EngineClient* client = engineClient();
    return client && client->exportState().state == State::Rendering;
}

QString ExportFaceItem::tooltip() const {
    const engine::EngineClient* client = engineClient();
    return exportTooltip(client ? client->exportState() : engine::ExportUI{});
}

double ExportFaceItem::contentWidth() const {
    if (rendering()) {
        const engine::EngineClient* client = engineClient();
        // The client can be used unchecked here because rendering() is true only when there is
        // one. These widths and gaps repeat the steps of x in paint(); change both together or the
        // row drifts off centre.
        return 12 + faceSpacing +
               QFontMetricsF(renderingFont())
                   .horizontalAdvance(renderingText(client->exportState(), now()));
    }
    return 11.5 + faceSpacing +
           QFontMetricsF(exportFont()).horizontalAdvance(QStringLiteral("EXPORT")) + faceSpacing +
           8;
}

double ExportFaceItem::faceWidth() const {
    // A row 100 wide would need 132 with its padding and gets 150; from 118 upwards the row
    // decides.
    return std::max(contentWidth() + 2 * facePadding, minWidth);
}

QRectF ExportFaceItem::capsule() const {
    const QRectF f = face();
    const double w = faceWidth();
    return {f.center().x() - w / 2, f.center().y() - faceHeight / 2, w, faceHeight};
}

bool ExportFaceItem::hits(const QPointF& point) const {
    // Tests the capsule itself, so the bleed and the corners outside the round ends do not count
    // as the button.
    return onShape(ui::HitForm::Capsule, capsule(), point);
}

bool ExportFaceItem::animating(double t) const {
    Q_UNUSED(t);
    return rendering();
}

void ExportFaceItem::mouseReleaseEvent(QMouseEvent* event) {
    if (rendering()) {
        // A click while rendering does nothing at all.
        ButtonItem::mouseUngrabEvent();
        // The base release handler is skipped so that no click comes of it; the ungrab call before
        // it ends the press that the base class may still hold.
        return;
    }
    ButtonItem::mouseReleaseEvent(event);
}

void ExportFaceItem::paint(QPainter* painter) {
    const double t = now();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const engine::EngineClient* client = engineClient();
    const engine::ExportUI state = client ? client->exportState() : engine::ExportUI{};
    const bool open = menuOpen_;
    const QRectF c = capsule();
    const double r = faceHeight / 2;
    const QColor cyan = ui::color24(ui::rgb::cyan);
    const QColor teal = ui::color24(ui::rgb::teal);

    if (open) {
        shadows_.draw(painter, c, r, 8, withAlpha(cyan, 0.3));
    } else {
        shadows_.draw(painter, c, r, 4, QColor(0, 0, 0, 102), 3);
    }
    glass(painter, c, r, cyan, 0, 0.7);

    const bool isRendering = state.state == State::Rendering;
    if (isRendering) {
        // The light band, once across every 1/0.6 s.
        painter->save();
        QPainterPath clip;
        clip.addRoundedRect(c, r, r);
        painter->setClipPath(clip);
        const double w = c.width();
        // f runs from 0 to 1 in each sweep. At 0 the band lies just left of the capsule and at 1
        // just right of it, so the jump back is hidden by the clip. For a width of 150 the band is
        // 52.5 wide and its left edge goes from -52.5 to 150, passing 48.75 at the midpoint.
        const double f = 0.6 * t - std::floor(0.6 * t);
        const QRectF band(c.left() + f * 1.35 * w - 0.35 * w, c.top(), 0.35 * w, faceHeight);
        QLinearGradient light(band.topLeft(), band.topRight());
        light.setColorAt(0, withAlpha(teal, 0));
        light.setColorAt(0.5, withAlpha(teal, 0.35));
        light.setColorAt(1, withAlpha(teal, 0));
        painter->setPen(Qt::NoPen);
        painter->setBrush(light);
        painter->drawRoundedRect(band, r, r);
        painter->restore();
    }
    const ExportRing ring = exportRing(state.state, open);
    painter->setPen(QPen(rgb(ring.color, ring.opacity), 1));
    painter->setBrush(Qt::NoBrush);
    // Moving the outline in by half the pen's width keeps the whole 1 pt stroke inside the
    // capsule, and the radius shrinks by the same half to stay concentric.
    painter->drawRoundedRect(c.adjusted(0.5, 0.5, -0.5, -0.5), r - 0.5, r - 0.5);

    // The content row, centred in the capsule however much wider than the
    // row the capsule's least width makes it.
    double x = c.center().x() - contentWidth() / 2;
    const double cy = c.center().y();
    if (isRendering) {
        const QRectF spinner(x, cy - 6, 12, 12);
        painter->save();
        painter->translate(spinner.center());
        // Six radians a second is one turn in about 1.05 s. The remainder keeps the angle small
        // however large the clock has grown.
        painter->rotate(qRadiansToDegrees(std::fmod(6 * t, 2 * std::numbers::pi)));
        QPen pen(teal, 1.8);
        pen.setCapStyle(Qt::RoundCap);
        painter->setPen(pen);
        // Qt counts arcs in sixteenths of a degree, so this is 252 degrees clockwise. The radius
        // of 5.1 plus half the 1.8 pen just fills the 12 pt box.
        painter->drawArc(QRectF(-5.1, -5.1, 10.2, 10.2), 0, -static_cast<int>(0.7 * 360 * 16));
        painter->restore();
        x += 12 + faceSpacing;
        const QFont font = renderingFont();
        painter->setFont(font);
        painter->setPen(teal);
        const QFontMetricsF metrics(font);
        // drawText() takes a baseline. With an ascent of 10 and a descent of 3 it sits 3.5 below
        // the centre, which leaves 6.5 of the line on either side.
        painter->drawText(QPointF(x, cy + (metrics.ascent() - metrics.descent()) / 2),
                          renderingText(state, t));
        return;
    }
    const bool failed = state.state == State::Failed;
    const QRectF icon(x, cy - 5.75, 11.5, 11.5);
    symbol(painter,
           failed ? QStringLiteral("exclamationmark.triangle.fill")
                  : QStringLiteral("square.and.arrow.up"),
           icon, failed ? ui::color24(ui::rgb::pink) : withAlpha(cyan, 0.85), 1.1);
    x += 11.5 + faceSpacing;
    const QFont font = exportFont();
    const QFontMetricsF metrics(font);
    painter->setFont(font);
    painter->setPen(ui::whiteOpacity(0.88));
    painter->drawText(QPointF(x, cy + (metrics.ascent() - metrics.descent()) / 2),
                      QStringLiteral("EXPORT"));
    x += metrics.horizontalAdvance(QStringLiteral("EXPORT")) + faceSpacing;
    symbol(painter, open ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
           QRectF(x, cy - 4, 8, 8), ui::whiteOpacity(0.5), 1.5);
}

} // namespace play
