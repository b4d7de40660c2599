#pragma once

#include "ui/TickingItem.h"

#include <QtQml/qqmlregistration.h>

namespace library {

// The level bars of the file that plays once: three aqua capsules, bottom-
// aligned, each swinging at its own speed with the engine's level. Redraws at
// most 20 times a second while visible; a browse row holds one only while its
// file plays, so it rests otherwise.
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

private:
    double level_ = 0;
};

} // namespace library
