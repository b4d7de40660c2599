/*
 * Stands in for the engine client in QML: a test pushes a state through set(), bindings reread it
 * on changed, and relaunch() is only counted.
 */
#pragma once

#include "engine/model/EnginePhase.h"

#include <QObject>

// The part of the engine client the root and warming views read.
class FakeClient : public QObject {
    Q_OBJECT
    Q_PROPERTY(engine::EnginePhase phase MEMBER phase NOTIFY changed)
    Q_PROPERTY(bool connected MEMBER connected NOTIFY changed)
    Q_PROPERTY(bool ready MEMBER ready NOTIFY changed)

public:
    engine::EnginePhase phase;
    bool connected = false;
    bool ready = false;
    int relaunches = 0;

    // All three values are in place before the one signal, so no binding sees a mix.
    void set(const engine::EnginePhase& p, bool c, bool r) {
        phase = p;
        connected = c;
        ready = r;
        emit changed();
    }

    Q_INVOKABLE QObject* feature(const QString&) const { return nullptr; }
    Q_INVOKABLE void relaunch() { ++relaunches; }

signals:
    void changed();
};
