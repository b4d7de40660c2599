/*
 * Shows the song position as a large bar number, a smaller beat, "/4" and a beat lamp in one line.
 * Position isn't stored: each reading asks the client's clock for the current beats and passes
 * them with the optional end bar to barBeat. The stored state is the running and paused flags and
 * the end bar, whose setters call changed() only for a real difference. The size is worked out for
 * the widest bar number, so the layout around the item stays put as the song advances.
 */
#include "play/view/BarBeatReadoutItem.h"

#include "engine/model/EngineClient.h"
#include "play/model/RecordFaces.h"
#include "play/view/ControlPaint.h"
#include "ui/Colors.h"
#include "ui/ThemeFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRadialGradient>

namespace play {

using namespace paint;

namespace {

// The widest bar number a song reaches, in digits of the width of every digit.
constexpr qint64 kWidestBar = 8888;

// Bars up to 99 use size 40; from 100 on, size 31 makes room for the extra digits.
QFont barFont(qint64 bar) {
    return ui::themeFont({false, true, false, bar > 99 ? 31.0 : 40.0, ui::FontWeight::thin});
}
QFont beatFont() {
    return ui::themeFont({false, true, false, 21, ui::FontWeight::light});
}
QFont slashFont() {
    return ui::themeFont({true, false, false, 11, ui::FontWeight::light});
}

} // namespace

BarBeatReadoutItem::BarBeatReadoutItem(QQuickItem* parent)
    : ControlItem(parent) {
    setBleed(10);
    setFrameRate(30);
    // Display only: with no buttons accepted, clicks go to whatever lies beneath.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    changed();
}

void BarBeatReadoutItem::clientAttached() {
    if (engine::EngineClient* client = engineClient()) {
        // A new anchor can move the readout while the transport is still.
        connect(client, &engine::EngineClient::mapChanged, this, &BarBeatReadoutItem::changed);
        connect(client, &engine::EngineClient::runningChanged, this, &BarBeatReadoutItem::changed);
    }
}

void BarBeatReadoutItem::changed() {
    // Wide enough for the widest bar it shows: songs run to 4096 bars, so
    // four digits at the smaller size, the lamp still beside them.
    const QFontMetricsF bar(barFont(kWidestBar));
    // The sum follows the order in which paint() advances x, ending with a gap of 4 and the lamp's
    // 6. A change to the spacing there has to be repeated here.
    const double width = bar.horizontalAdvance(QString::number(kWidestBar)) + 2 +
                         QFontMetricsF(beatFont()).horizontalAdvance(QStringLiteral(".8")) + 2 +
                         QFontMetricsF(slashFont()).horizontalAdvance(QStringLiteral("/4")) + 2 +
                         4 + 6;
    // The height comes from the larger font, so it stays the same when the bar number switches to
    // the smaller one.
    setImplicitSize(width + 2 * bleed(), QFontMetricsF(barFont(1)).height() + 2 * bleed());
    emit lookChanged();
    refresh();
}

void BarBeatReadoutItem::setRunning(bool running) {
    if (running_ != running) {
        running_ = running;
        changed();
    }
}

void BarBeatReadoutItem::setPaused(bool paused) {
    if (paused_ != paused) {
        paused_ = paused;
        changed();
    }
}

QVariant BarBeatReadoutItem::endBarValue() const {
    return endBar_ ? QVariant(*endBar_) : QVariant();
}

// An invalid, null or non-numeric value clears the end bar, so QML can pass undefined or null to
// remove it.
void BarBeatReadoutItem::setEndBar(const QVariant& bar) {
    bool ok = false;
    const qint64 value = bar.toLongLong(&ok);
    const std::optional<qint64> next =
        bar.isValid() && !bar.isNull() && ok ? std::optional(value) : std::nullopt;
    if (next != endBar_) {
        endBar_ = next;
        changed();
    }
}

double BarBeatReadoutItem::beatsNow() const {
    const engine::EngineClient* client = engineClient();
    // Without a client the readout shows the position at beat 0.
    return client ? client->clock().beats(now()) : 0;
}

QString BarBeatReadoutItem::barText() const {
    return QString::number(barBeat(beatsNow(), endBar_).bar);
}

QString BarBeatReadoutItem::beatText() const {
    return QStringLiteral(".%1").arg(barBeat(beatsNow(), endBar_).beat);
}

double BarBeatReadoutItem::lampOpacity() const {
    // A still transport reports full opacity here; paint() gives the lamp its dim white by itself.
    if (!running_) {
        return 1;
    }
    return barBeat(beatsNow(), endBar_).bright ? 1 : 0.45;
}

bool BarBeatReadoutItem::animating(double t) const {
    Q_UNUSED(t);
    // Continuous frames are requested only while running without an end bar; in other cases
    // repaints rely on changed().
    return running_ && !endBar_;
}

void BarBeatReadoutItem::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Read once per paint, so the bar, the beat and the lamp belong to the same instant even if
    // the clock crosses a beat while drawing.
    const BarBeat shown = barBeat(beatsNow(), endBar_);
    const QColor cyan = ui::color24(ui::rgb::cyan);
    const QFont big = barFont(shown.bar);
    const QFontMetricsF bigMetrics(big);
    // Taken from the larger font whatever the bar, so the line doesn't jump between bar 99 and bar
    // 100.
    const double baseline = face().top() + QFontMetricsF(barFont(1)).ascent();
    double x = face().left();

    const QString bar = QString::number(shown.bar);
    glowText(painter, glows_, QPointF(x, baseline), big, bar, rgb(0xE6FBFF, paused_ ? 0.55 : 1),
             withAlpha(cyan, paused_ ? 0.25 : 0.75), 9);
    x += bigMetrics.horizontalAdvance(bar) + 2;

    const QFont beat = beatFont();
    const QString beatString = QStringLiteral(".%1").arg(shown.beat);
    painter->setFont(beat);
    painter->setPen(withAlpha(cyan, 0.85));
    painter->drawText(QPointF(x, baseline), beatString);
    x += QFontMetricsF(beat).horizontalAdvance(beatString) + 2;

    const QFont slash = slashFont();
    painter->setFont(slash);
    painter->setPen(ui::whiteOpacity(0.6));
    painter->drawText(QPointF(x, baseline), QStringLiteral("/4"));
    x += QFontMetricsF(slash).horizontalAdvance(QStringLiteral("/4")) + 2 + 4;

    // The lamp: its bottom on the baseline, moved 18 up.
    const QRectF lamp(x, baseline - 18 - 6, 6, 6);
    painter->setPen(Qt::NoPen);
    if (running_) {
        const double opacity = shown.bright ? 1 : 0.45;
        QRadialGradient glow(lamp.center(), 7);
        // The lamp's radius is 3 and the glow's is 7, so the fade starts at the lamp's edge.
        glow.setColorAt(3.0 / 7, withAlpha(cyan, 0.9 * opacity * 0.6));
        glow.setColorAt(1, withAlpha(cyan, 0));
        painter->setBrush(glow);
        painter->drawEllipse(lamp.center(), 7, 7);
        painter->setBrush(withAlpha(cyan, opacity));
    } else {
        painter->setBrush(ui::whiteOpacity(0.25));
    }
    painter->drawEllipse(lamp);
}

} // namespace play
