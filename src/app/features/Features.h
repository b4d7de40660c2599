#pragma once

#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "lanes/model/Recorder.h"
#include "play/model/Atmos.h"
#include "songmap/model/Review.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace app {

// The features installed into the one engine client, each as a typed pointer:
// C++ (keyboard, quit guard, footer) calls their operations directly, and QML
// binds to their properties through this object (AppShell.features). Every
// pointer is set once, by installFeatures, before any view reads it; a feature
// that is not installed has no property here yet.
class Features : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by installFeatures")

    Q_PROPERTY(engine::EngineClient* client READ client CONSTANT)
    Q_PROPERTY(engine::ClientLink* link READ link CONSTANT)
    Q_PROPERTY(songmap::Review* review READ review CONSTANT)
    Q_PROPERTY(play::Atmos* atmos READ atmos CONSTANT)
    Q_PROPERTY(lanes::Recorder* recorder READ recorder CONSTANT)
    // A later subsystem adds its feature here, one CONSTANT typed property:
    //   Q_PROPERTY(songmap::Review* review READ review CONSTANT)
    // with its getter and member below, and fills it in installFeatures.

public:
    Features(engine::EngineClient& client, engine::ClientLink& link);

    engine::EngineClient* client() const { return client_; }
    engine::ClientLink* link() const { return link_; }
    songmap::Review* review() const { return review_; }
    play::Atmos* atmos() const { return atmos_; }
    lanes::Recorder* recorder() const { return recorder_; }

private:
    friend Features* installFeatures(engine::EngineClient& client, engine::ClientLink& link);

    engine::EngineClient* client_;
    engine::ClientLink* link_;
    songmap::Review* review_ = nullptr;
    play::Atmos* atmos_ = nullptr;
    lanes::Recorder* recorder_ = nullptr;
};

// The one composition point of the features: makes the registry (a child of
// the client) and calls each subsystem's install function, in order. Called
// once, by the application's client factory.
Features* installFeatures(engine::EngineClient& client, engine::ClientLink& link);

} // namespace app
