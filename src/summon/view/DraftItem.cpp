#include "summon/view/DraftItem.h"

#include "summon/model/SummonDraft.h"

namespace summon {

DraftItem::DraftItem(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

QObject* DraftItem::draftObject() const {
    return draft_;
}

void DraftItem::setDraftObject(QObject* draft) {
    auto* typed = qobject_cast<SummonDraft*>(draft);
    if (typed == draft_) {
        return;
    }
    disconnect(follow_);
    draft_ = typed;
    if (draft_) {
        follow_ = connect(draft_, &SummonDraft::intentChanged, this, &DraftItem::intentChanged);
    }
    emit draftChanged();
    intentChanged();
}

void DraftItem::intentChanged() {
    update();
}

} // namespace summon
