#pragma once

#include "ui/GlowPictures.h"
#include "ui/Overhang.h"
#include "ui/TickingItem.h"

#include <QtQml/qqmlregistration.h>

namespace library {

// The level bars of the file that plays once: three aqua capsules, bottom-
// aligned, each swinging at its own speed with the engine's level. Redraws at
// most 20 times a second while visible; a browse row holds one only while its
// file plays, so it rests otherwise. The group glows, past the item's frame.
class PlayingBars : public ui::TickingItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double level READ level WRITE setLevel NOTIFY levelChanged)

public:
    explicit PlayingBars(QQuickItem* parent = nullptr);

    double level() const { return level_; }
    void setLevel(double level);

    void paint(QPainter* painter) override;

signals:
    void levelChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    double level_ = 0;
    QPointer<ui::Overhang> overhang_;
    ui::GlowPictures glows_;
};

} // namespace library
