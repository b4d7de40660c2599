#pragma once

#include "summon/model/SummonDraft.h"
#include "summon/view/DraftItem.h"

#include <QQuickItem>
#include <optional>

namespace summon {

// The tempo card's readout as a drag surface: dragging up raises the
// draft's tempo by 1 BPM for every 4 points (down lowers it), whole BPM in
// 50..200, from the tempo the drag began at. A drag starts after 2 points.
class TempoReadoutDrag : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(summon::SummonDraft* draft READ draftObject WRITE setDraftObject NOTIFY draftChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)

public:
    explicit TempoReadoutDrag(QQuickItem* parent = nullptr);

    SummonDraft* draftObject() const;
    void setDraftObject(SummonDraft* draft);
    bool dragging() const { return anchor_.has_value(); }

signals:
    void draftChanged();
    void draggingChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    void endDrag();

    QPointer<SummonDraft> draft_;
    std::optional<QPointF> pressAt_;
    std::optional<double> anchor_; // the tempo the drag began at
};

// The tempo card's fine wheel: a scale of whole tempos under a fixed needle,
// 24 steps across. Dragging sideways moves the scale with the pointer, one
// BPM per step (right lowers), from the tempo the drag began at. Repaints
// only when the draft's tempo changes.
class FineWheel : public summon::DraftItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FineWheel(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

protected:
    void intentChanged() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    double shownBpm_ = -1;
    std::optional<QPointF> pressAt_;
    std::optional<double> anchor_;
};

} // namespace summon
