#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ui {

// Springs given as the look asks for them, by their response (the period of
// the undamped spring, in seconds) and damping fraction, turned into the
// pull and drag of Qt Quick's spring animation. That animation steps every
// 16 ms: each step adds pull × distance − drag × velocity to the velocity and
// then moves by velocity × 16 ms. The pull and drag below make those steps
// land exactly on the spring's own curve (the same decay and period per
// step), so the motion overshoots and settles as that spring does.
class SpringSteps : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static double pull(double response, double damping);
    Q_INVOKABLE static double drag(double response, double damping);
};

} // namespace ui
