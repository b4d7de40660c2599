/*
 * Turns pointer events and modifier keys over the map into a hover and at most one drag at a time,
 * and hands the finished gesture to the review, the drafts or the energy editor. Press, move and
 * release all run through dragChange, which picks the kind of drag on its first call and updates
 * it on later ones; dragEnd then carries out the operation and clears the drag. Positions arrive
 * in view coordinates and become bars through the layer's scroll, which is brought up to the
 * present playhead before each lookup. While a drag is recorded the overlay gets no hover from the
 * pointer.
 */
#include "songmap/view/MapGestureArea.h"

#include "engine/model/EngineClient.h"
#include "songmap/model/MapCaptions.h"
#include "songmap/model/MapDrafts.h"
#include "songmap/model/MapGeometry.h"
#include "songmap/model/MapGestureRules.h"
#include "songmap/model/Review.h"
#include "songmap/view/StaticMapLayer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>
#include <cmath>

namespace songmap {

namespace {

Qt::CursorShape cursorShapeOf(MapCursor cursor) {
    switch (cursor) {
    case MapCursor::arrow:
        return Qt::ArrowCursor;
    case MapCursor::pointingHand:
        return Qt::PointingHandCursor;
    case MapCursor::crosshair:
        return Qt::CrossCursor;
    case MapCursor::resizeLeftRight:
        return Qt::SizeHorCursor;
    case MapCursor::resizeUpDown:
        return Qt::SizeVerCursor;
    case MapCursor::closedHand:
        return Qt::ClosedHandCursor;
    }
    return Qt::ArrowCursor;
}

bool optionIn(Qt::KeyboardModifiers mods) {
    return mods.testAnyFlags(Qt::AltModifier | Qt::MetaModifier);
}

// The keys that hold ⌥ as the map reads it (Meta is often a Super key).
bool optionKey(int key) {
    return key == Qt::Key_Alt || key == Qt::Key_AltGr || key == Qt::Key_Meta ||
           key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

} // namespace

MapGestureArea::MapGestureArea(QQuickItem* parent)
    : QQuickItem(parent) {
    // A QQuickItem gets no hover events unless it asks for them, and without them neither captions
    // nor cursor would follow an unpressed pointer.
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

void MapGestureArea::setClient(engine::EngineClient* client) {
    if (client_ != client) {
        // The old client's connection goes first, otherwise its forced hover would keep signalling
        // through this item after the switch.
        disconnect(followHover_);
        client_ = client;
        if (client_) {
            followHover_ = connect(client_->feedback(), &engine::PlayFeedback::debugHoverChanged,
                                   this, &MapGestureArea::hoverChanged);
        }
        emit inputsChanged();
    }
}

void MapGestureArea::setReview(Review* review) {
    if (review_ != review) {
        review_ = review;
        emit inputsChanged();
    }
}

void MapGestureArea::setDrafts(MapDrafts* drafts) {
    if (drafts_ != drafts) {
        drafts_ = drafts;
        emit inputsChanged();
    }
}

void MapGestureArea::setSummon(QObject* summon) {
    if (summon_ != summon) {
        summon_ = summon;
        // The interface is not a QObject and cannot be tracked by a QPointer, so the raw pointer
        // is kept beside summon_ and must be read through energyEditor(), which gives null once
        // the object is gone. An object without the interface also leaves it null.
        energy_ = qobject_cast<summon::MapEnergyEditor*>(summon);
        emit inputsChanged();
    }
}

void MapGestureArea::setMapLayer(StaticMapLayer* layer) {
    if (layer_ != layer) {
        layer_ = layer;
        emit inputsChanged();
    }
}

QVariant MapGestureArea::debugHover() const {
    return client_ ? client_->feedback()->debugHoverValue() : QVariant();
}

void MapGestureArea::setDebugHover(const QVariant& value) {
    if (!client_) {
        return;
    }
    // An invalid, null or non-numeric value leaves this empty, which clears the forced hover and
    // gives the pointer its say again.
    std::optional<qint64> next;
    if (value.isValid() && !value.isNull()) {
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);
        if (ok) {
            next = number;
        }
    }
    client_->feedback()->setDebugHover(next);
}

QString MapGestureArea::hoverText() const {
    // Built from what the overlay would draw now, not from the stored hover_, so it honours the
    // forced hover and is empty during a drag.
    const std::optional<MapHover> shown = overlayHover();
    if (!shown) {
        return {};
    }
    const QString index = QString::number(shown->index);
    switch (shown->kind) {
    case MapHover::Kind::node:
        return QStringLiteral("node ") + index;
    case MapHover::Kind::ghost:
        return QStringLiteral("ghost ") + index;
    case MapHover::Kind::header:
        return QStringLiteral("header ") + index;
    case MapHover::Kind::bar:
        return QStringLiteral("bar ") + index;
    case MapHover::Kind::playhead:
        return QStringLiteral("playhead");
    }
    return {};
}

bool MapGestureArea::canSeek() const {
    return client_ != nullptr && client_->engineHasTransport();
}

bool MapGestureArea::canReview() const {
    return review_ != nullptr && review_->available();
}

bool MapGestureArea::optionDown() const {
    // The keyboard as it is now: a pointer event's flags are those of its
    // moment, and a still pointer sends none when Alt goes up or down.
    return optionIn(QGuiApplication::queryKeyboardModifiers());
}

// Const, yet it moves the layer: the position is set to the playhead's bar at this moment and
// synced before the scroll is read. Without that step a lookup would use the scroll of the last
// sync, and a point over a moving map would resolve to the wrong bar.
double MapGestureArea::currentScroll() const {
    if (layer_ == nullptr) {
        return 0;
    }
    if (client_ != nullptr) {
        layer_->setPosition(client_->playheadBarAt(client_->now()));
    }
    layer_->sync();
    return layer_->scroll();
}

double MapGestureArea::barAt(double viewX) const {
    if (layer_ == nullptr) {
        return 0;
    }
    // Taken before the layout and model are read, since this call syncs the layer they come from.
    const double scroll = currentScroll();
    return mapViewXToBar(viewX, scroll, layer_->layout().size.width(), layer_->model().songBars);
}

std::optional<MapHover> MapGestureArea::hoverAt(const QPointF& point) const {
    if (layer_ == nullptr || client_ == nullptr) {
        return std::nullopt;
    }
    const double scroll = currentScroll();
    const MapLayout& layout = layer_->layout();
    const engine::SongMapModel& model = layer_->model();
    // With the overlay telling where it draws the hovered step's options,
    // they answer there; else the hidden ones of that step on their own labels.
    std::optional<qsizetype> revealed;
    // The previous hover feeds the next hit test. Hovering a step reveals its options, and moving
    // on to one of them keeps the same step revealed through the label's owner; otherwise the
    // option would vanish as soon as the pointer reached it.
    if (!shownPills_ && hover_ && hover_->kind == MapHover::Kind::node) {
        revealed = hover_->index;
    } else if (!shownPills_ && hover_ && hover_->kind == MapHover::Kind::ghost &&
               hover_->index >= 0 && hover_->index < layout.labels.size()) {
        revealed = layout.labels.at(hover_->index).owner;
    }
    std::optional<double> playheadX;
    // The playhead can be hit only when the engine can seek, as grabbing it would do nothing
    // otherwise.
    if (canSeek()) {
        playheadX = mapContentX(client_->playheadBarAt(client_->now()), layout.size.width(),
                                model.songBars);
    }
    const std::optional<MapHover> hit =
        mapHitTest(model, layout, QPointF(point.x() + scroll, point.y()), playheadX, revealed,
                   shownPills_.value_or(QList<ShownPill>{}));
    // Without seeking only steps answer the pointer; bars, headers and ghosts count as no hover,
    // so they get no caption either.
    if (canSeek() || (hit && hit->kind == MapHover::Kind::node)) {
        return hit;
    }
    return std::nullopt;
}

void MapGestureArea::setShownPills(const QList<ShownPill>& pills) {
    // An empty list is not the same as none: after the first call the overlay's pills decide, even
    // when it shows none, and hoverAt no longer reveals hidden options by itself.
    shownPills_ = pills;
}

std::optional<MapHover> MapGestureArea::overlayHover() const {
    if (const std::optional<qint64> forced =
            client_ ? client_->feedback()->debugHover() : std::nullopt) {
        const qint64 v = *forced;
        // The order of the tests matters: headers come before ghosts because every header value is
        // also below -100. For example -1002 gives header 2 and -103 gives ghost 3, while -1 or
        // -50 passes every test and forces no hover.
        if (v >= 0) {
            return MapHover::node(v);
        }
        if (v == -2) {
            return MapHover::playhead();
        }
        if (v <= -1000) {
            return MapHover::header(-v - 1000);
        }
        if (v <= -100) {
            return MapHover::ghost(-v - 100);
        }
        return std::nullopt;
    }
    if (drag_ || !pointer_) {
        return std::nullopt;
    }
    return hoverAt(*pointer_);
}

std::optional<double> MapGestureArea::scrubBar() const {
    if (drag_) {
        if (const auto* scrub = std::get_if<Scrub>(&*drag_)) {
            return scrub->bar;
        }
    }
    return std::nullopt;
}

void MapGestureArea::setHover(const std::optional<MapHover>& hover) {
    if (hover != hover_) {
        hover_ = hover;
        emit hoverChanged();
    }
}

void MapGestureArea::setCursorShape(Qt::CursorShape shape) {
    if (cursorShape_ != shape) {
        cursorShape_ = shape;
        setCursor(QCursor(shape));
        emit cursorChanged();
    }
}

void MapGestureArea::setCursorFor(const std::optional<MapHover>& hover) {
    const qsizetype steps = layer_ != nullptr ? layer_->layout().steps.size() : 0;
    setCursorShape(cursorShapeOf(mapCursorFor(hover, canSeek(), canReview(), steps)));
}

void MapGestureArea::setDrag(const std::optional<Drag>& drag) {
    // Both comparisons are made before drag_ is overwritten, and the signals come after it, so a
    // slot that reads dragging() or drag() sees the new state.
    const bool wasDragging = drag_.has_value();
    const bool changed = drag != drag_;
    drag_ = drag;
    if (changed) {
        emit dragChanged();
    }
    if (wasDragging != drag_.has_value()) {
        emit hoverChanged(); // captions hide during a drag and come back after
    }
}

void MapGestureArea::pointerMoved(const QPointF& point) {
    if (drag_) {
        // The button is up: whatever drag is recorded is stale.
        dragOrigin_.reset();
        setDrag(std::nullopt);
    }
    // pointer_ is empty only until the first move after entering, so the hint is offered once per
    // visit of the pointer. This has to run before pointer_ is set below.
    if (!pointer_ && review_ != nullptr && layer_ != nullptr) {
        review_->hintPill()->maybeShowDragHint(barAt(point.x()));
    }
    pointer_ = point;
    const std::optional<MapHover> hover = hoverAt(point);
    setHover(hover);
    setCursorFor(hover);
    emit hoverChanged(); // the caption follows the pointer within one hover too
}

void MapGestureArea::hoverEnterEvent(QHoverEvent* event) {
    pointerMoved(event->position());
}

void MapGestureArea::hoverMoveEvent(QHoverEvent* event) {
    pointerMoved(event->position());
}

void MapGestureArea::hoverLeaveEvent(QHoverEvent* /*event*/) {
    pointer_.reset();
    // A drag may leave the item and go on, so its hover and cursor stay until it ends; dragEnd
    // sets both afresh.
    if (!drag_) {
        setHover(std::nullopt);
        setCursorShape(Qt::ArrowCursor);
    }
    emit hoverChanged();
}

void MapGestureArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    pressAt_ = event->position();
    // The press itself already opens the drag, with start and location equal, so a scrub, loop or
    // energy edit takes effect before the pointer moves.
    dragChange(pressAt_, event->position(), event->modifiers());
}

void MapGestureArea::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // Hover moves may not come while the button is down, so the pointer is kept current here;
    // captions then resume at the right place after the drag.
    pointer_ = event->position();
    dragChange(pressAt_, event->position(), event->modifiers());
}

void MapGestureArea::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A release where the pointer last was ends the gesture with what it
    // showed: the map may have moved under the still pointer since, and the
    // bar under it with the map.
    if (!drag_ || event->position() != lastChangeAt_) {
        dragChange(pressAt_, event->position(), event->modifiers());
    }
    dragEnd(event->position());
}

void MapGestureArea::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // Key events go to the window, not to this item, so the filter follows the item from
        // window to window. The new window is null when the item leaves the scene, and a destroyed
        // one has already reset keysOf_.
        if (keysOf_ != nullptr) {
            keysOf_->removeEventFilter(this);
        }
        keysOf_ = value.window;
        if (keysOf_ != nullptr) {
            keysOf_->installEventFilter(this);
        }
    }
}

bool MapGestureArea::eventFilter(QObject* watched, QEvent* event) {
    // ⌥ going down or up under a still pointer changes what a click would
    // do: the captions tell it at once, also while the map rests. Told once
    // the window has taken the key, so the keyboard's flags include it.
    if (watched == keysOf_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        optionKey(static_cast<QKeyEvent*>(event)->key()) && pointer_) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked again because the call is queued: the pointer may have left or a drag
                // begun since the key event.
                if (pointer_ && !drag_) {
                    emit hoverChanged();
                }
            },
            Qt::QueuedConnection);
    }
    // The key is only observed, never consumed here, so shortcuts and text input in the window
    // still receive it.
    return QQuickItem::eventFilter(watched, event);
}

void MapGestureArea::mouseUngrabEvent() {
    // Taken away mid-gesture: it ends without an operation.
    if (drag_ && std::holds_alternative<Loop>(*drag_) && drafts_ != nullptr &&
        drafts_->loopDraft() && drafts_->loopDraft()->live) {
        drafts_->clearLoopDraft();
    }
    dragOrigin_.reset();
    setDrag(std::nullopt);
}

void MapGestureArea::writeLiveDraft(double a, double b) {
    if (drafts_ == nullptr || layer_ == nullptr) {
        return;
    }
    const MapLoopRequest span = mapLoopSpan(a, b, layer_->model().songBars);
    const auto& current = drafts_->loopDraft();
    // Pointer moves within one bar often give the same span, and those are not written again.
    if (current && current->live && current->span.start == span.start &&
        current->span.bars == span.bars) {
        return;
    }
    drafts_->setLiveLoopDraft(span.start, span.bars);
}

void MapGestureArea::dragChange(const QPointF& start, const QPointF& location,
                                Qt::KeyboardModifiers mods) {
    lastChangeAt_ = location;
    // The press point identifies a gesture: a drag recorded with another start, or with none, is
    // left over from an earlier one and is dropped before a new kind is chosen.
    if (drag_ && (!dragOrigin_ || *dragOrigin_ != start)) {
        setDrag(std::nullopt);
    }
    if (!drag_ && review_ != nullptr && review_->branchCard()->mapConfirm()) {
        // A press while the branch card shows only dismisses the card.
        review_->clearMapConfirm();
        dragOrigin_ = start;
        // A click without a hover does nothing in dragEnd, and recording it keeps the later moves
        // of this press from starting a real gesture.
        setDrag(Click{std::nullopt, start, false});
        return;
    }
    if (!drag_) {
        dragOrigin_ = start;
        const double startBar = barAt(start.x());
        // The event's flags and the keyboard's present state are joined, so a modifier known to
        // either one counts. Ctrl is tested before Shift, so both together shape energy; Shift
        // without seeking falls through to a playhead grab or a click.
        const Qt::KeyboardModifiers held = mods | QGuiApplication::queryKeyboardModifiers();
        if (held.testFlag(Qt::ControlModifier)) {
            summon::MapEnergyEditor* editor = energyEditor();
            // Floored to the whole bar the press lies in, so 7.9 asks for the section at bar 7.
            // The section is fixed here for the whole drag, however far the pointer moves
            // sideways.
            const int section =
                editor != nullptr ? editor->mapSectionAt(static_cast<qint64>(std::floor(startBar)))
                                  : 0;
            setDrag(Energy{section});
            setCursorShape(Qt::SizeVerCursor);
        } else if (held.testFlag(Qt::ShiftModifier) && canSeek()) {
            setDrag(Loop{startBar, startBar});
            writeLiveDraft(startBar, startBar);
            setCursorShape(Qt::CrossCursor);
        } else {
            const std::optional<MapHover> under = hoverAt(start);
            if (under && under->kind == MapHover::Kind::playhead) {
                setDrag(Scrub{startBar});
                setCursorShape(Qt::ClosedHandCursor);
            } else {
                setDrag(Click{under, start, optionIn(held)});
            }
        }
    }
    // Looked up anew at each change, as the map may have scrolled since the press. A click has no
    // branch below: it keeps its first hover, and how far it moved is judged at the end.
    const double v = barAt(location.x());
    if (std::holds_alternative<Scrub>(*drag_)) {
        setDrag(Scrub{v});
    } else if (const auto* loop = std::get_if<Loop>(&*drag_)) {
        // Copied out first, since setDrag rewrites the drag that loop points into and signals
        // while doing so.
        const double anchor = loop->anchor;
        setDrag(Loop{anchor, v});
        writeLiveDraft(anchor, v);
    } else if (const auto* energy = std::get_if<Energy>(&*drag_)) {
        if (summon::MapEnergyEditor* editor = energyEditor();
            editor != nullptr && layer_ != nullptr) {
            const double h = layer_->layout().size.height();
            // The bottom 20 points lie below zero and the value reaches 1 at 30% of the height
            // from the top. With h = 200, y = 180 gives 0 / 120 = 0 and y = 60 gives 120 / 120 =
            // 1; y = 0 gives 1.5, as nothing is clamped here. The floor of 1.0 keeps the divisor
            // positive on a very low map.
            editor->setMapEnergyPoint(energy->section,
                                      (h - 20 - location.y()) / std::max(0.7 * h - 20, 1.0));
        }
    }
}

void MapGestureArea::dragEnd(const QPointF& location) {
    if (!drag_) {
        return;
    }
    // Worked on as a copy, because the calls below can set off signals that change drag_ before
    // the operation is done.
    const Drag drag = *drag_;
    const qint64 songBars = layer_ != nullptr ? layer_->model().songBars : 0;
    if (const auto* loop = std::get_if<Loop>(&drag)) {
        if (drafts_ != nullptr) {
            // A press and release without movement still asks for a loop, with the anchor as both
            // ends of the span.
            const MapLoopRequest span = mapLoopSpan(loop->anchor, loop->current, songBars);
            drafts_->requestLoop(static_cast<double>(span.start), static_cast<double>(span.bars));
        }
    } else if (std::holds_alternative<Energy>(drag)) {
        if (summon::MapEnergyEditor* editor = energyEditor()) {
            editor->commitMapEnergy();
        }
    } else if (const auto* scrub = std::get_if<Scrub>(&drag)) {
        if (review_ != nullptr) {
            // Scrubbing seeks only here, on release; until then the dragged bar is just exposed
            // through scrubBar(). It goes the way of a plain click on a bar, with no step and no
            // ⌥.
            review_->branchCard()->mapClickBar(scrubTargetBar(scrub->bar, songBars), std::nullopt,
                                               false);
        }
    } else if (const auto* click = std::get_if<Click>(&drag)) {
        const QPointF moved = location - click->origin;
        // Less than 5 points from the press counts as a click: an offset of (3, 3) is about 4.2
        // and passes, (3, 4) is exactly 5 and does not.
        const bool still = std::hypot(moved.x(), moved.y()) < 5;
        if (still && canSeek() && click->hover && review_ != nullptr && layer_ != nullptr) {
            const MapLayout& layout = layer_->layout();
            const engine::SongMapModel& model = layer_->model();
            // The target is the one under the press, not under the release. The layout or plan may
            // have changed in between, so indices into them are checked again below; for a bar the
            // index is the bar itself.
            const qint64 index = click->hover->index;
            switch (click->hover->kind) {
            case MapHover::Kind::node:
                if (index >= 0 && index < layout.steps.size()) {
                    const engine::PathStep& step = layout.steps.at(index);
                    // The step's own number is passed on where it has one, else its place in the
                    // layout.
                    review_->branchCard()->mapClickBar(
                        step.bar, std::optional<qint64>(step.step.value_or(index)), click->option);
                }
                break;
            case MapHover::Kind::ghost:
                branchOnGhost(index);
                break;
            case MapHover::Kind::header:
                if (index >= 0 && index < model.plan.size()) {
                    review_->branchCard()->mapClickBar(model.plan.at(index).start, std::nullopt,
                                                       click->option);
                }
                break;
            case MapHover::Kind::bar:
                review_->branchCard()->mapClickBar(index, std::nullopt, click->option);
                break;
            case MapHover::Kind::playhead:
                break;
            }
        }
    }
    // The hover is settled before the drag is cleared, so the hoverChanged that setDrag emits at
    // the end already finds the new one.
    const std::optional<MapHover> after = hoverAt(location);
    setHover(after);
    setCursorFor(after);
    dragOrigin_.reset();
    setDrag(std::nullopt);
}

// Also callable from QML, so nothing about the index is taken for granted: it must name a ghost
// label whose owner is a step of the present layout, else the call does nothing. It only asks; the
// card it raises takes the answer.
void MapGestureArea::branchOnGhost(qint64 label) {
    if (review_ == nullptr || layer_ == nullptr) {
        return;
    }
    const MapLayout& layout = layer_->layout();
    if (label < 0 || label >= layout.labels.size()) {
        return;
    }
    const MapLabel& ghostLabel = layout.labels.at(label);
    if (ghostLabel.kind != MapLabel::Kind::ghost || ghostLabel.owner < 0 ||
        ghostLabel.owner >= layout.steps.size()) {
        return;
    }
    const engine::PathStep& step = layout.steps.at(ghostLabel.owner);
    GhostTake take;
    take.stepIndex = ghostLabel.owner;
    take.step = step.step.value_or(ghostLabel.owner);
    // The raw text is preferred as the take's label, and the full text stands in when it is empty.
    take.label = ghostLabel.raw.isEmpty() ? ghostLabel.full : ghostLabel.raw;
    take.labelIndex = label;
    take.full = ghostLabel.full;
    review_->branchCard()->askGhostBranch(take, step.bar);
}

// The bar is placed on the full map width, then shifted by the scroll the caller passes in, so
// this does not sync the layer. Without a layer the card sits in the middle of the view.
double MapGestureArea::cardCentreX(qint64 bar, double scroll) const {
    if (layer_ == nullptr) {
        return width() / 2;
    }
    return mapCardCentreX(bar, layer_->fullWidth(), layer_->model().songBars, scroll, width());
}

double MapGestureArea::hintCentreX(double bar, double textWidth, double scroll) const {
    if (layer_ == nullptr) {
        return width() / 2;
    }
    return mapHintCentreX(bar, textWidth, layer_->fullWidth(), layer_->model().songBars, scroll,
                          width());
}

QString MapGestureArea::cardTitle(qint64 bar) const {
    return mapBranchCardTitle(bar);
}

QString MapGestureArea::cardDetail(qint64 discards) const {
    return branchDiscardsDetail(discards);
}

QString MapGestureArea::cardTakes(const QString& full) const {
    return mapBranchCardTakes(full);
}

} // namespace songmap
