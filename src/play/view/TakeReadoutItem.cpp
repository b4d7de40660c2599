/*
 * Draws one of three record readouts, picked by face_, from the current time and the values its
 * setters store. Setters end in changed(), which sets bleed, frame rate and implicit size for the
 * face and then signals and refreshes. Each frame paint() reads the clock once and hands that time
 * to the painter of the face, which works out number, flash or pulse anew, so no animation state
 * is carried between frames. shownText() makes the same calculation for a reader outside painting.
 */
#include "play/view/TakeReadoutItem.h"

#include "engine/model/EngineClient.h"
#include "play/model/RecordFaces.h"
#include "play/view/ControlPaint.h"
#include "ui/Colors.h"
#include "ui/ThemeFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace play {

using namespace paint;

namespace {

// Missing, null, non-numeric, NaN and infinite values all become an empty optional, so 0 stays a
// real number and not a sign for "nothing". For an integer T the fraction is cut off: 3.9 gives 3.
template <typename T> std::optional<T> optionalNumber(const QVariant& value) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!value.isValid() || value.isNull() || !ok || !std::isfinite(number)) {
        return std::nullopt;
    }
    return static_cast<T>(number);
}

// An empty optional becomes an invalid QVariant, which QML sees as undefined, the counterpart of
// what optionalNumber() accepts as missing.
template <typename T> QVariant variantOf(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

QFont headerFont() {
    QFont font = ui::themeFont({true, false, false, 10.5, ui::FontWeight::semibold});
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return font;
}

// The count-in's flash at its height: the number grown by 1.24 and its glow
// 4 + 14 blurred; the face leaves room for both to fade out.
constexpr double flashScale = 1.24;
constexpr double flashBlur = 18;
// Scaling about the centre pushes each side out by half the growth: 0.24 / 2 * 46 = 5.52. The
// height 46 is used because it is the longer side of the 34 by 46 number box.
double countInBleed() {
    return std::ceil(ui::GlowPictures::reach(flashBlur) + (flashScale - 1) / 2 * 46);
}

QFont numberFont() {
    return ui::themeFont({false, true, false, 50, ui::FontWeight::semibold});
}
QFont barsFont() {
    return ui::themeFont({false, true, false, 34, ui::FontWeight::light});
}
QFont tailFont() {
    return ui::themeFont({false, true, false, 18, ui::FontWeight::light});
}
QFont barWordFont() {
    QFont font = ui::themeFont({false, false, false, 9.5, ui::FontWeight::semibold});
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    return font;
}

} // namespace

// The item takes no clicks or hover, so they reach whatever lies beneath it. The closing changed()
// sizes it for the default CountIn face, whose own bleed replaces the 8.
TakeReadoutItem::TakeReadoutItem(QQuickItem* parent)
    : ControlItem(parent) {
    setBleed(8);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    changed();
}

void TakeReadoutItem::changed() {
    switch (face_) {
    case Face::CountIn:
        setBleed(countInBleed());
        setFrameRate(60);
        // Number box 34, gap 10 and dot 5 wide, 46 high; paintCountIn() lays out with the same
        // numbers, so change both together. setBleed() has to come first because bleed() is read
        // here.
        setImplicitSize(34 + 10 + 5 + 2 * bleed(), 46 + 2 * bleed());
        break;
    case Face::Elapsed:
        setBleed(8);
        setFrameRate(30);
        // Room for four digits of bars and of the loop's length (a song
        // runs to 4096 bars), "BAR" still beside them.
        setImplicitSize(
            QFontMetricsF(barsFont()).horizontalAdvance(QStringLiteral("8888")) + 3 +
                QFontMetricsF(tailFont()).horizontalAdvance(QStringLiteral("/8888")) + 3 +
                QFontMetricsF(barWordFont()).horizontalAdvance(QStringLiteral("BAR")) + 2 * bleed(),
            QFontMetricsF(barsFont()).height() + 2 * bleed());
        break;
    case Face::Armed:
        setBleed(8);
        setFrameRate(30);
        // The width asks for the text at its full size, so this size depends on text_ and
        // setText() must pass through changed().
        setImplicitSize(QFontMetricsF(headerFont()).horizontalAdvance(text_) + 2 * bleed(),
                        QFontMetricsF(headerFont()).height() + 2 * bleed());
        break;
    }
    emit lookChanged();
    refresh();
}

void TakeReadoutItem::setFaceKind(Face face) {
    if (face_ != face) {
        face_ = face;
        changed();
    }
}
QVariant TakeReadoutItem::serverValue() const {
    return variantOf(server_);
}
// No comparison with the old value, so each write signals and refreshes, unlike setFaceKind() or
// setBpm().
void TakeReadoutItem::setServer(const QVariant& value) {
    server_ = optionalNumber<int>(value);
    changed();
}
void TakeReadoutItem::setRecorder(lanes::Recording* recorder) {
    recorder_ = recorder;
    changed();
}
// A recorder wins over the item's own times and tempo. Its live take is read at each call, so a
// stop or a new tempo shows in the next frame without a signal. When the recorder is destroyed the
// QPointer turns null and the stored values take over.
double TakeReadoutItem::takeBeats(double t) const {
    if (recorder_) {
        const lanes::LiveRec& live = recorder_->live();
        return elapsedBeats(live.startedAt, live.stoppedAt, live.bpm, t);
    }
    return elapsedBeats(startedAt_, stoppedAt_, bpm_, t);
}
QVariant TakeReadoutItem::startedAtValue() const {
    return variantOf(startedAt_);
}
void TakeReadoutItem::setStartedAt(const QVariant& value) {
    startedAt_ = optionalNumber<double>(value);
    changed();
}
QVariant TakeReadoutItem::stoppedAtValue() const {
    return variantOf(stoppedAt_);
}
void TakeReadoutItem::setStoppedAt(const QVariant& value) {
    stoppedAt_ = optionalNumber<double>(value);
    changed();
}
void TakeReadoutItem::setBpm(double bpm) {
    if (bpm_ != bpm) {
        bpm_ = bpm;
        changed();
    }
}
QVariant TakeReadoutItem::loopBarsValue() const {
    return variantOf(loopBars_);
}
void TakeReadoutItem::setLoopBars(const QVariant& value) {
    loopBars_ = optionalNumber<qint64>(value);
    changed();
}
void TakeReadoutItem::setFinishing(bool finishing) {
    if (finishing_ != finishing) {
        finishing_ = finishing;
        changed();
    }
}
void TakeReadoutItem::setText(const QString& text) {
    if (text_ != text) {
        text_ = text;
        changed();
    }
}

// Without a client there is no clock to ask; the fixed 4 beats then no longer move with t.
double TakeReadoutItem::beatsToNextBar(double t) const {
    const engine::EngineClient* client = engineClient();
    return client ? client->clock().beatsToNextBar(t) : 4;
}

// Works from its own now(), and lookChanged tells of changed inputs, not of passing time, so a
// reader must ask again for a later value. The Armed text comes back whole even where paintArmed()
// cuts it.
QString TakeReadoutItem::shownText() const {
    const double t = now();
    switch (face_) {
    case Face::CountIn:
        return QString::number(countInNumber(beatsToNextBar(t), server_));
    case Face::Elapsed: {
        const ElapsedBarsText text = elapsedBarsText(takeBeats(t), loopBars_, finishing_);
        return text.bars + text.tail;
    }
    case Face::Armed:
        return text_;
    }
    return {};
}

bool TakeReadoutItem::animating(double t) const {
    Q_UNUSED(t);
    return true; // each face moves for as long as it is shown
}

void TakeReadoutItem::paint(QPainter* painter) {
    const double t = now();
    painter->setRenderHint(QPainter::Antialiasing, true);
    switch (face_) {
    case Face::CountIn:
        paintCountIn(painter, t);
        break;
    case Face::Elapsed:
        paintElapsed(painter, t);
        break;
    case Face::Armed:
        paintArmed(painter, t);
        break;
    }
}

void TakeReadoutItem::paintCountIn(QPainter* painter, double t) {
    const double toNextBar = beatsToNextBar(t);
    const int n = countInNumber(toNextBar, server_);
    // With motion off k is 0, which leaves the number at scale 1 with a steady glow of opacity
    // 0.35 and blur 4.
    const double k = motion() ? beatFlash(toNextBar) : 0;
    const QColor pink = ui::color24(ui::rgb::pink);
    const QRectF f = face();
    const QRectF numberBox(f.left(), f.top(), 34, 46);

    painter->save();
    const double scale = 1 + (flashScale - 1) * k;
    // Moving the centre to the origin and back makes the number grow evenly around its middle;
    // scaling alone would also push it right and down.
    painter->translate(numberBox.center());
    painter->scale(scale, scale);
    painter->translate(-numberBox.center());
    const QFont font = numberFont();
    const QFontMetricsF metrics(font);
    const QString text = QString::number(n);
    // Centres the line on its baseline, where text is placed. With ascent 48 and descent 12 the
    // baseline lies 18 below the centre, leaving 30 above and 30 below.
    const QPointF baseline(numberBox.center().x() - metrics.horizontalAdvance(text) / 2,
                           numberBox.center().y() + (metrics.ascent() - metrics.descent()) / 2);
    // The blur moves in steps of 2 from 4 to 18 as k goes from 0 to 1: k = 0.5 gives round(3.5) =
    // 4 and so 12.
    glowText(painter, glows_, baseline, font, text, rgb(0xFF7FC4), withAlpha(pink, 0.35 + 0.65 * k),
             4 + 2 * std::round((flashBlur - 4) / 2 * k));
    // Undoes the flash's scale before the dots, which keep their size.
    painter->restore();

    // Four dots, filling from the top.
    const double x = numberBox.right() + 10;
    // Four dots of 5 and three gaps of 4 make 32, which leaves 7 above and below in the 46; the
    // step of 9 below is one dot and one gap.
    const double top = f.top() + (46 - (4 * 5 + 3 * 4)) / 2;
    painter->setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        const QRectF dot(x, top + i * 9, 5, 5);
        // Dot i stands for the number 4 - i. At n = 3 the top dot (4) has passed and is dim pink,
        // the second (3) is the current one, and the lower two (2 and 1) are still faint white.
        if (4 - i < n) {
            painter->setBrush(ui::whiteOpacity(0.12));
        } else if (4 - i == n) {
            if (k > 0) {
                QRadialGradient glow(dot.center(), 5.5);
                // 0.45 of the radius 5.5 is about 2.5, the dot's own radius, so the glow fades
                // from the dot's rim outwards. It is drawn first and the solid dot covers its
                // middle.
                glow.setColorAt(0.45, withAlpha(pink, 0.6 * k));
                glow.setColorAt(1, withAlpha(pink, 0));
                painter->setBrush(glow);
                painter->drawEllipse(dot.center(), 5.5, 5.5);
            }
            painter->setBrush(pink);
        } else {
            painter->setBrush(withAlpha(pink, 0.55));
        }
        painter->drawEllipse(dot);
    }
}

void TakeReadoutItem::paintElapsed(QPainter* painter, double t) {
    const ElapsedBarsText text = elapsedBarsText(takeBeats(t), loopBars_, finishing_);
    const QColor pink = ui::color24(ui::rgb::pink);
    const QFont bars = barsFont();
    // The three parts share the baseline of the largest font, so the small tail and "BAR" stand on
    // the same line as the digits.
    const double baseline = face().top() + QFontMetricsF(bars).ascent();
    double x = face().left();
    painter->setFont(bars);
    painter->setPen(rgb(0xFF8ACB));
    painter->drawText(QPointF(x, baseline), text.bars);
    // These gaps of 3 are the ones counted in the implicit size in changed(). "BAR" follows the
    // real text width, so it moves right as the numbers gain digits.
    x += QFontMetricsF(bars).horizontalAdvance(text.bars) + 3;
    const QFont tail = tailFont();
    painter->setFont(tail);
    painter->setPen(withAlpha(pink, 0.7));
    painter->drawText(QPointF(x, baseline), text.tail);
    x += QFontMetricsF(tail).horizontalAdvance(text.tail) + 3;
    painter->setFont(barWordFont());
    painter->setPen(withAlpha(pink, 0.6));
    painter->drawText(QPointF(x, baseline), QStringLiteral("BAR"));
}

void TakeReadoutItem::paintArmed(QPainter* painter, double t) {
    const double pulse = motion() ? armedPulse(t) : 1;
    // One line in the face's width: shrunk down to 8/10.5 of its size when
    // it needs to, then cut at its end.
    QFont font = headerFont();
    const double room = face().width();
    const double natural = QFontMetricsF(font).horizontalAdvance(text_);
    // A text 100 wide is drawn at 0.9 of its size in a room of 90, but in a room of 60 it stops at
    // about 0.76 and the rest is cut. The test for natural > 0 keeps an empty text out of the
    // division when the face's width is negative.
    if (natural > room && natural > 0) {
        font.setPointSizeF(font.pointSizeF() * std::max(room / natural, 8 / 10.5));
    }
    // Measured after the shrinking, since both the cut and the vertical centring depend on the
    // final size.
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text_, Qt::ElideRight, room);
    painter->setFont(font);
    painter->setPen(withAlpha(ui::color24(ui::rgb::pink), 0.5 + 0.5 * pulse));
    const double top = face().top() + (face().height() - metrics.height()) / 2;
    painter->drawText(QPointF(face().left(), top + metrics.ascent()), shown);
}

} // namespace play
