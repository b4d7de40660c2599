#pragma once

#include "summon/model/SummonDraft.h"
#include "ui/Overhang.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace summon {

// A painted card control that shows and edits the SUMMON draft: it follows
// the draft's intent and repaints when what it shows moves.
class DraftItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(summon::SummonDraft* draft READ draftObject WRITE setDraftObject NOTIFY draftChanged)

public:
    explicit DraftItem(QQuickItem* parent = nullptr);

    SummonDraft* draftObject() const;
    void setDraftObject(SummonDraft* draft);
    SummonDraft* draft() const { return draft_; }

signals:
    void draftChanged();

protected:
    // The draft's intent changed, or another draft was set. Repaints by
    // default; controls that can tell override it and repaint only on a
    // change they show.
    virtual void intentChanged();
    // Draws the control with `room` points around it for the glows and
    // shadows that reach past its rectangle (see Overhang).
    void setOverhang(double room);
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    QPointer<ui::Overhang> overhang_;
    QPointer<SummonDraft> draft_;
    QMetaObject::Connection follow_;
};

} // namespace summon
