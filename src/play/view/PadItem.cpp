/*
 * Paints a pad as layers of glass, light and text, and turns presses into a click signal. No
 * per-frame state is kept: a change of the hit counter stores one time, and flash, sweep and scale
 * are worked out from the time since then whenever paint runs. A click only emits clicked; the
 * flash follows once the counter comes back changed through setHit, which is why a key press can
 * look the same.
 */
#include "play/view/PadItem.h"

#include "engine/model/ChangeOnly.h"
#include "play/model/Motion.h"
#include "ui/Colors.h"
#include "ui/ThemeFont.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace play {

using namespace paint;

namespace {

constexpr double corner = 10;
constexpr double settleSeconds = 1.2;

} // namespace

PadItem::PadItem(QQuickItem* parent)
    : ControlItem(parent) {
    // Room for the glass's shadow (blur 18, 10 down) to fade out below.
    setBleed(30);
    connect(this, &PadItem::lookChanged, this, [this] { update(); });
}

void PadItem::setLabel(const QString& label) {
    engine::publishIfChanged(this, label_, label, &PadItem::lookChanged);
}
void PadItem::setKeyCap(const QString& key) {
    engine::publishIfChanged(this, keyCap_, key, &PadItem::lookChanged);
}
void PadItem::setColor(const QColor& color) {
    engine::publishIfChanged(this, color_, color, &PadItem::lookChanged);
}

// With 7 as the first value nothing flashes; 8 then stores the hit time, a second 8 returns early,
// and a drop to 0 counts as a hit too, since only inequality is tested.
void PadItem::setHit(int hit) {
    // The first value is the counter as it stands: no flash on first display.
    const bool first = !hitSeen_;
    hitSeen_ = hit;
    if (!first && hit == hit_) {
        return;
    }
    const bool changed = !first && hit != hit_;
    hit_ = hit;
    if (changed) {
        hitAt_ = now();
    }
    // The hit time is stored before the signal goes out, because the flash property is notified by
    // it and reads that time.
    emit hitChanged();
    refresh();
}

double PadItem::flashAt(double t) const {
    if (!hitAt_) {
        return 0;
    }
    return 1 - motion::easeOut(t - *hitAt_, 0.5);
}

// The band's position in pad widths, from -0.7 to 1.3. Without a hit it is the end value, and
// paint draws the band only below that.
double PadItem::sweepAt(double t) const {
    if (!hitAt_) {
        return 1.3;
    }
    return -0.7 + 2.0 * motion::easeOut(t - *hitAt_, 0.45);
}

double PadItem::scaleAt(double t) const {
    if (!hitAt_) {
        return 1;
    }
    const double since = t - *hitAt_;
    constexpr double hold = 0.09;
    if (since < hold) {
        return 1 - 0.05 * motion::spring(since, 0.08, 0.825);
    }
    // The dip may not have reached its full 0.05 after 0.09 s, so the return starts from the value
    // the first spring has at that moment; a fixed 0.95 could make the pad jump.
    const double start = 1 - 0.05 * motion::spring(hold, 0.08, 0.825);
    return start + (1 - start) * motion::spring(since - hold, 0.3, 0.5);
}

// The 1.2 s outlast the 0.5 s flash and the 0.45 s sweep, which leaves the return spring time to
// settle.
bool PadItem::responding(double t) const {
    return hitAt_ && t - *hitAt_ < settleSeconds;
}

void PadItem::mousePressEvent(QMouseEvent* event) {
    if (!hits(event->position())) {
        event->ignore();
        return;
    }
    pressing_ = true;
    event->accept();
}

void PadItem::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs both press and release on the pad; leaving it and coming back in between still
    // counts, as no move handler clears pressing_.
    const bool click = pressing_ && hits(event->position());
    pressing_ = false;
    if (click) {
        emit clicked();
    }
}

void PadItem::mouseUngrabEvent() {
    // Losing the grab ends the press, so a later release cannot turn it into a click.
    pressing_ = false;
}

void PadItem::paint(QPainter* painter) {
    const double t = now();
    const double flash = flashAt(t);
    const double sweep = sweepAt(t);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF pad = face();
    if (pad.isEmpty()) {
        return;
    }
    const double scale = scaleAt(t);
    if (!qFuzzyCompare(scale, 1.0)) {
        painter->translate(pad.center());
        painter->scale(scale, scale);
        painter->translate(-pad.center());
    }
    QPainterPath shape;
    shape.addRoundedRect(pad, corner, corner);

    // The flash's glow around the pad, and the glass's own shadow.
    shadows_.draw(painter, pad, corner, 18, withAlpha(color_, 0.55 * flash));
    shadows_.draw(painter, pad, corner, 18, QColor(0, 0, 0, 115), 10);

    // 1. Glass, 2. the glow from the bottom, 3. the white flash.
    glass(painter, pad, corner, color_, 0.18 + 0.5 * flash, 0.6);
    // Gradient stops are fractions of the radius, so distances are divided by reach: at rest the
    // strong colour holds for 2 of 62 pt (0.032) and the middle stop lies at 32 of 62 (0.516). In
    // full flash reach is 92.
    const double reach = 62 + 30 * flash;
    QRadialGradient glow(QPointF(pad.left() + 0.5 * pad.width(), pad.top() + 1.05 * pad.height()),
                         reach);
    glow.setColorAt(2 / reach, withAlpha(color_, 0.58 + 0.4 * flash));
    glow.setColorAt((2 + reach) / 2 / reach, withAlpha(color_, 0.14));
    glow.setColorAt(1, withAlpha(color_, 0));
    painter->fillPath(shape, glow);
    if (flash > 0) {
        painter->save();
        painter->setCompositionMode(QPainter::CompositionMode_Plus);
        painter->fillPath(shape, ui::whiteOpacity(0.22 * flash));
        painter->restore();
    }

    // 4. The sweep: a slanted band of light crossing from left to right.
    if (sweep < 1.3 && sweep > -0.7 - 0.45) {
        painter->save();
        painter->setClipPath(shape);
        painter->setCompositionMode(QPainter::CompositionMode_Plus);
        const double w = pad.width();
        const double h = pad.height();
        // The band is 1.6 pad heights long and centred vertically on the pad (-0.3 + 0.8 = 0.5),
        // so its ends stay outside when it is tilted by 18°. On a pad 100 wide the untilted band
        // travels from -92..-47 to 108..153.
        const QRectF band(0, 0, w * 0.45, h * 1.6);
        painter->translate(pad.left() + w * sweep - w * 0.22 + band.width() / 2,
                           pad.top() - 0.3 * h + band.height() / 2);
        painter->rotate(18);
        painter->translate(-band.width() / 2, -band.height() / 2);
        QLinearGradient light(band.topLeft(), band.topRight());
        light.setColorAt(0, withAlpha(color_, 0));
        light.setColorAt(0.25, withAlpha(color_, 0.35));
        light.setColorAt(0.5, ui::whiteOpacity(0.55));
        light.setColorAt(0.75, withAlpha(color_, 0.35));
        light.setColorAt(1, withAlpha(color_, 0));
        painter->fillRect(band, light);
        painter->restore();
    }

    // 5. The rim.
    QLinearGradient rim(pad.topLeft(), pad.bottomLeft());
    rim.setColorAt(0, ui::whiteOpacity(0.22));
    rim.setColorAt(0.5, withAlpha(color_, 0.1));
    rim.setColorAt(1, withAlpha(color_, 0.45));
    painter->setPen(QPen(QBrush(rim), 1));
    painter->setBrush(Qt::NoBrush);
    // Inset by 1 with the radius reduced by 1 as well, so the rim's corners stay concentric with
    // the glass.
    painter->drawRoundedRect(pad.adjusted(1, 1, -1, -1), corner - 1, corner - 1);

    // The label at the top left, shrinking to fit one line.
    QFont labelFont = ui::themeFont({true, false, false, 13.5, ui::FontWeight::medium});
    labelFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    const QString label = label_.toUpper();
    const double room = pad.width() - 24;
    const FittedLine& line = labelLine_.fit(labelFont, label, room, 0.6);
    const QFontMetricsF labelMetrics(line.font());
    glowText(painter, glows_, QPointF(pad.left() + 12, pad.top() + 12 + labelMetrics.ascent()),
             line.font(), line.elided(), ui::whiteOpacity(0.94), withAlpha(color_, 0.6), 6);

    // The key cap at the bottom right.
    const QFont keyFont = ui::themeFont({false, true, false, 10, ui::FontWeight::semibold});
    const QFontMetricsF keyMetrics(keyFont);
    const QSizeF capSize(keyMetrics.horizontalAdvance(keyCap_) + 10, keyMetrics.height() + 4);
    const QRectF cap(pad.right() - 12 - capSize.width(), pad.bottom() - 12 - capSize.height(),
                     capSize.width(), capSize.height());
    painter->setPen(QPen(ui::whiteOpacity(0.22), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(cap.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter->setFont(keyFont);
    painter->setPen(ui::whiteOpacity(0.62));
    painter->drawText(cap, Qt::AlignCenter, keyCap_);
}

} // namespace play
