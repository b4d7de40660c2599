/*
 * Follows one draft at a time and turns its intent changes into repaints through a virtual hook
 * that derived controls can narrow.
 */
#include "summon/view/DraftItem.h"

#include "summon/model/SummonDraft.h"

namespace summon {

DraftItem::DraftItem(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

SummonDraft* DraftItem::draftObject() const {
    return draft_;
}

void DraftItem::setDraftObject(SummonDraft* draft) {
    if (draft == draft_) {
        return;
    }
    // Cut first, or the former draft would go on triggering repaints here.
    disconnect(follow_);
    draft_ = draft;
    if (draft_) {
        follow_ = connect(draft_, &SummonDraft::intentChanged, this, &DraftItem::intentChanged);
    }
    emit draftChanged();
    // A new draft, or none, counts as a change of what is shown.
    intentChanged();
}

void DraftItem::setOverhang(double room) {
    delete overhang_;
    overhang_ = new ui::Overhang(this, room);
}

QSGNode* DraftItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) {
    // Only controls that asked for extra room paint through the overhang.
    if (overhang_) {
        return overhang_->passOn(old);
    }
    return QQuickPaintedItem::updatePaintNode(old, data);
}

void DraftItem::intentChanged() {
    update();
}

} // namespace summon
