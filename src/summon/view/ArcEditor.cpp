/*
 * Draws the draft's energy curve over the song's sections and lets the mouse drag one of its
 * points up or down. Painting and dragging both start from inputs(), so the handle a press picks
 * sits where paint() drew it. A drag writes a whole new arc into the model; the draft's change
 * signal then comes back through draftChanged() and asks for the repaint. Which handle is held
 * lives in the model's arc object, while this item keeps only the x of the press. The dashed
 * engine curve is cached as a separate image, so a drag does not redraw it.
 */
#include "summon/view/ArcEditor.h"

#include "engine/model/EngineClient.h"
#include "engine/wire/DecimalText.h"
#include "songmap/model/MapGeometry.h"
#include "summon/model/ArcRules.h"
#include "summon/model/CardHelpers.h"
#include "summon/model/SummonModel.h"
#include "summon/view/CardPaint.h"
#include "ui/Colors.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

namespace summon {

namespace {

// Used both for the room asked of the overhang and for the glow itself. The two must agree, or the
// glow could outgrow its room and be cut off.
constexpr double lineGlowBlur = 5;

} // namespace

ArcEditor::ArcEditor(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , overhang_(new ui::Overhang(this, ui::GlowPictures::reach(lineGlowBlur))) {
    setAntialiasing(true);
    // A Qt Quick item accepts no mouse buttons by default, so without this no press would arrive
    // and no drag could start.
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setCursor(Qt::SizeVerCursor);
}

QSGNode* ArcEditor::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    // The base class is not called: the overhang supplies the node, because the item's own
    // rectangle has no room for the glow.
    return overhang_->passOn(old);
}

SummonModel* ArcEditor::summonObject() const {
    return model_;
}

void ArcEditor::setSummonObject(SummonModel* model) {
    if (model == model_) {
        return;
    }
    // The connections go to objects reached through the model (draft, arc, client), so
    // disconnecting from the model alone would miss them. Each one is kept in follow_ and cut here
    // before the new model is followed.
    for (const QMetaObject::Connection& c : follow_) {
        disconnect(c);
    }
    follow_.clear();
    model_ = model;
    if (model_) {
        auto repaint = [this] { update(); };
        follow_ << connect(&model_->draft(), &SummonDraft::intentChanged, this,
                           &ArcEditor::draftChanged)
                << connect(&model_->arc(), &SummonArc::draggingChanged, this, repaint)
                << connect(&model_->arc(), &SummonArc::showMapEnergyChanged, this, repaint)
                << connect(&model_->client(), &engine::EngineClient::mapChanged, this, repaint)
                << connect(&model_->client(), &engine::EngineClient::serverEnergyChanged, this,
                           [this] {
                               // New engine energy shows only in the dashed curve, so it needs no
                               // repaint while that curve is hidden.
                               if (model_->arc().showMapEnergy()) {
                                   update();
                               }
                           });
    }
    emit summonChanged();
    update();
}

// The intent also changes for reasons this editor does not show. Comparing with what paint() last
// stored drops those repaints.
void ArcEditor::draftChanged() {
    const engine::Intent& intent = model_->draft().intent();
    if (intent.energyArc != paintedArc_ || intent.genre != paintedGenre_) {
        update();
    }
}

// Without a model the three lists stay empty, and both paint() and dragTo() stop before indexing
// them.
ArcEditor::Inputs ArcEditor::inputs() const {
    Inputs in;
    if (!model_) {
        return in;
    }
    const engine::Intent& intent = model_->draft().intent();
    in.arc = intent.energyArc;
    // With no arc in the draft, the genre's curve stands in, made for as many values as the song
    // has sections. The draft is not touched here; the curve enters it only when a drag writes it.
    if (in.arc.isEmpty()) {
        in.arc =
            genreArcCurve(intent.genre, static_cast<int>(model_->energy().arcSections().size()));
    }
    // The arc is settled first because its length is the number of sections asked for. The x
    // positions then follow from those sections, the song's bars and the item's width.
    in.sections = model_->energy().arcSections(in.arc.size());
    in.xs = arcHandleXs(in.sections, model_->client().map().songBars, width());
    return in;
}

const QImage& ArcEditor::engineLayer(double dpr) {
    // With PREVIEW off the curve counts as empty, so switching it either way changes the cache key
    // and the image is rebuilt, blank or with the curve.
    const QList<double> energy =
        model_->arc().showMapEnergy() ? model_->client().serverEnergy() : QList<double>{};
    const QSize pixels = (size() * dpr).toSize();
    // The image is reused only while pixel size, pixel ratio and curve all match. The ratio is
    // compared too, since the same number of pixels can stand for a different size in points.
    if (engineLayer_.size() == pixels && engineLayer_.devicePixelRatio() == dpr &&
        engineLayerCurve_ == energy) {
        return engineLayer_;
    }
    engineLayerCurve_ = energy;
    engineLayer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    engineLayer_.setDevicePixelRatio(dpr);
    engineLayer_.fill(Qt::transparent);
    // One value would make `last` zero and the x below a division of zero by zero. With 5 values
    // and a width of 200, the points fall at x 0, 50, 100, 150 and 200.
    if (energy.size() > 1) {
        QPainter p(&engineLayer_);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width();
        const double h = height();
        QList<QPointF> points;
        const auto last = static_cast<double>(energy.size() - 1);
        for (qsizetype i = 0; i < energy.size(); ++i) {
            points << QPointF(w * static_cast<double>(i) / last, arcY(energy.at(i), h));
        }
        QPen dashed(cardColour(ui::rgb::aqua, 0.28), 1);
        dashed.setDashPattern({3, 3});
        p.setPen(dashed);
        p.setBrush(Qt::NoBrush);
        p.drawPath(songmap::smoothCurvePath(points));
    }
    return engineLayer_;
}

void ArcEditor::paint(QPainter* painter) {
    if (!model_) {
        return;
    }
    const double w = width();
    const double h = height();
    const Inputs in = inputs();
    paintedArc_ = model_->draft().intent().energyArc;
    paintedGenre_ = model_->draft().intent().genre;
    const std::optional<qint64> dragged = model_->arc().dragging();
    painter->setRenderHint(QPainter::Antialiasing);

    // 1. The engine's curve, dashed, while PREVIEW is on.
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    painter->drawImage(QPointF(0, 0), engineLayer(dpr));

    // 2. The rest only when the arc matches its sections.
    if (in.arc.isEmpty() || in.arc.size() != in.sections.size()) {
        return;
    }
    const double top = arcTop;
    const double bottom = arcBottom(h);
    // The first and last values are repeated at the left and right edges so the line spans the
    // full width. Three sections therefore give five points.
    QList<QPointF> through{QPointF(0, arcY(in.arc.first(), h))};
    for (qsizetype i = 0; i < in.arc.size(); ++i) {
        through << QPointF(in.xs.at(i), arcY(in.arc.at(i), h));
    }
    through << QPointF(w, arcY(in.arc.last(), h));
    const QPainterPath line = songmap::smoothCurvePath(through);

    // 3–4. The area under the arc.
    QPainterPath area = line;
    // The line ends at the right edge, so going down, back left and closing up the left side
    // encloses what lies under it.
    area.lineTo(w, bottom);
    area.lineTo(0, bottom);
    area.closeSubpath();
    QLinearGradient areaFill(QPointF(0, top), QPointF(0, bottom));
    areaFill.setColorAt(0, cardColour(ui::rgb::cyan, 0.22));
    areaFill.setColorAt(1, cardColour(ui::rgb::cyan, 0));
    painter->setPen(Qt::NoPen);
    painter->fillPath(area, areaFill);

    // 5. The section guides.
    for (qsizetype i = 0; i < in.xs.size(); ++i) {
        // `dragged` is an optional: while it is empty it equals no index, so no guide is lit.
        QPen guide(ui::whiteOpacity(dragged == i ? 0.35 : 0.1), 1);
        guide.setDashPattern({2, 3});
        painter->setPen(guide);
        painter->drawLine(QPointF(in.xs.at(i), top - 4), QPointF(in.xs.at(i), bottom));
    }

    // 6. The arc line, glowing (past the editor's ends).
    QPainterPathStroker stroke;
    stroke.setWidth(1.8);
    stroke.setCapStyle(Qt::RoundCap);
    // Describes the line by its size and every point, so the text changes once a point moves by
    // about a hundredth. A new input to the line's shape would have to be added here too.
    QString shape = QStringLiteral("arc %1 %2").arg(w, 0, 'f', 1).arg(h, 0, 'f', 1);
    for (const QPointF& at : std::as_const(through)) {
        shape += QStringLiteral(" %1,%2").arg(at.x(), 0, 'f', 2).arg(at.y(), 0, 'f', 2);
    }
    glows_.path(painter, shape, stroke.createStroke(line), cardColour(ui::rgb::cyan, 0.8),
                lineGlowBlur);
    painter->setBrush(Qt::NoBrush);
    QLinearGradient silver(QPointF(0, 0), QPointF(w, 0));
    silver.setColorAt(0, cardColour(0xC9CDD5));
    silver.setColorAt(0.5, cardColour(0xB8F4FF));
    silver.setColorAt(1, cardColour(0xC9CDD5));
    painter->setPen(QPen(QBrush(silver), 1.8, Qt::SolidLine, Qt::RoundCap));
    painter->drawPath(line);

    // 7. The section labels.
    const std::optional<qsizetype> peak = arcPeak(in.arc);
    static const QFont plain = cardFont(true, false, 8.5, ui::FontWeight::regular, 0.4);
    static const QFont strong = cardFont(true, false, 8.5, ui::FontWeight::semibold, 0.4);
    for (qsizetype i = 0; i < in.sections.size(); ++i) {
        // The peak stays lit during a drag, so two labels can be lit at once.
        const bool lit = peak == i || dragged == i;
        paintCentredText(*painter, arcSectionLabel(in.sections.at(i).name, i),
                         QPointF(in.xs.at(i), 9), lit ? strong : plain,
                         lit ? cardColour(0xB8F4FF) : ui::whiteOpacity(0.42));
    }

    // 8. The handles; the dragged one large, with its value.
    for (qsizetype i = 0; i < in.arc.size(); ++i) {
        const QPointF at(in.xs.at(i), arcY(in.arc.at(i), h));
        if (dragged == i) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(cardColour(ui::rgb::cyan, 0.22));
            painter->drawEllipse(at, 13.5, 13.5);
            painter->setPen(QPen(Qt::white, 1.3));
            painter->setBrush(cardColour(0x8FEFFF));
            painter->drawEllipse(at, 6.5, 6.5);
        } else {
            painter->setPen(QPen(ui::whiteOpacity(0.75), 1.3));
            painter->setBrush(cardColour(0x0F1135));
            painter->drawEllipse(at, 4.5, 4.5);
        }
    }
    // The held index comes from the model and the arc can have changed length since the press, so
    // the range is checked before the index is used.
    if (dragged && *dragged >= 0 && *dragged < in.arc.size()) {
        const auto i = static_cast<qsizetype>(*dragged);
        const QPointF at(in.xs.at(i), arcY(in.arc.at(i), h));
        const QString text = engine::wire::printfFixed(in.arc.at(i), 2);
        static const QFont font = cardFont(true, true, 9.5, ui::FontWeight::semibold);
        const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
        const ArcValueSpot spot = arcValueSpot(at.x(), at.y(), w);
        // paintCentredText() wants the middle of the text, while the spot may name its left or
        // right end. A leading spot at x 10 with text 20 wide gives a centre of 20, so the text
        // runs from 10 to 30.
        double centreX = spot.x;
        if (spot.anchor == ArcValueSpot::Anchor::leading) {
            centreX += textWidth / 2;
        } else if (spot.anchor == ArcValueSpot::Anchor::trailing) {
            centreX -= textWidth / 2;
        }
        paintCentredText(*painter, text, QPointF(centreX, spot.y), font, ui::whiteOpacity(0.92));
    }
}

void ArcEditor::dragTo(QPointF point) {
    if (!model_ || !pressX_) {
        return;
    }
    const Inputs in = inputs();
    if (in.sections.isEmpty()) {
        return;
    }
    SummonArc& arc = model_->arc();
    qsizetype index = 0;
    // The first call after a press finds no handle held and takes the one nearest the press. Later
    // moves keep that index, so drifting sideways over another section does not switch handles.
    if (arc.dragging()) {
        index = static_cast<qsizetype>(*arc.dragging());
    } else {
        index = nearestHandle(in.xs, *pressX_).value_or(0);
        arc.setDragging(index);
    }
    if (index < 0 || index >= in.arc.size()) {
        return;
    }
    // Starts from the arc as drawn. If that was the genre's curve, the first write puts all of its
    // values into the draft with this one replaced.
    QList<double> next = in.arc;
    next[index] = arcValueAt(point.y(), height());
    // Moves that leave the arc unchanged are not written, which spares the model and its followers
    // needless changes.
    if (next != model_->draft().intent().energyArc) {
        model_->shaping().setDraftArc(next);
    }
}

// Runs on release and on loss of the grab, and both can follow one press. A second run finds the
// press and the held handle already cleared.
void ArcEditor::endDrag() {
    pressX_.reset();
    setKeepMouseGrab(false);
    if (model_ && model_->arc().dragging()) {
        model_->arc().setDragging(std::nullopt);
    }
}

void ArcEditor::mousePressEvent(QMouseEvent* event) {
    pressX_ = event->position().x();
    // Keeps a parent that scrolls, such as a Flickable, from taking over the mouse during a
    // vertical drag.
    setKeepMouseGrab(true);
    if (model_) {
        // Clears any handle still held, so that dragTo() chooses again from this press. It already
        // sets the value, so a plain click moves the handle to the pointer's height.
        model_->arc().setDragging(std::nullopt);
    }
    dragTo(event->position());
    event->accept();
}

void ArcEditor::mouseMoveEvent(QMouseEvent* event) {
    dragTo(event->position());
    event->accept();
}

void ArcEditor::mouseReleaseEvent(QMouseEvent* event) {
    endDrag();
    event->accept();
}

void ArcEditor::mouseUngrabEvent() {
    endDrag();
}

} // namespace summon
