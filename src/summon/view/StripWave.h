#pragma once

#include "ui/WaveItem.h"

#include <QtQml/qqmlregistration.h>

namespace summon {

// The transcript strip's level wave: one bar per level, right-aligned when
// there are fewer than 40, with a soft aqua glow (stronger while the levels
// are live); a flat line when there are none.
class StripWave : public ui::WaveItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY lookChanged)

public:
    explicit StripWave(QQuickItem* parent = nullptr);

    static const Look look;

    bool live() const { return live_; }
    void setLive(bool live);

private:
    bool live_ = false;
};

} // namespace summon
