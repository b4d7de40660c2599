#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace library {

// An area of the window redrawn whole whenever `revision` changes, drawing
// nothing of its own. The software renderer keeps one dirty rectangle for
// each node that moves and merges them one by one; with this whole area
// dirty first, the rectangles of everything that moves inside it fall within
// it and cost nothing. It marks the area without painting a pixel, so a
// frame costs no more than what lies in the area.
class RedrawArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double revision READ revision WRITE setRevision NOTIFY revisionChanged)

public:
    explicit RedrawArea(QQuickItem* parent = nullptr);

    double revision() const { return revision_; }
    void setRevision(double value);

signals:
    void revisionChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    double revision_ = 0;
};

} // namespace library
