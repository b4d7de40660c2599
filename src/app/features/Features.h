#pragma once

#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "lanes/model/Devices.h"
#include "lanes/model/Mixer.h"
#include "lanes/model/Recorder.h"
#include "lanes/model/VocalSpace.h"
#include "library/model/LibraryModel.h"
#include "play/model/Atmos.h"
#include "songfiles/model/SongFiles.h"
#include "songmap/model/MapDrafts.h"
#include "songmap/model/Review.h"
#include "summon/model/SummonModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace app {

// The features installed into the one engine client, each as a typed pointer:
// C++ (keyboard, quit guard, footer) calls their operations directly, and QML
// binds to their properties through this object (AppShell.features). Every
// pointer is set once, by installFeatures, before any view reads it.
class Features : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by installFeatures")

    Q_PROPERTY(engine::EngineClient* client READ client CONSTANT)
    Q_PROPERTY(engine::ClientLink* link READ link CONSTANT)
    Q_PROPERTY(lanes::Mixer* mixer READ mixer CONSTANT)
    Q_PROPERTY(lanes::Recorder* recorder READ recorder CONSTANT)
    Q_PROPERTY(lanes::Devices* devices READ devices CONSTANT)
    Q_PROPERTY(songmap::MapDrafts* drafts READ drafts CONSTANT)
    Q_PROPERTY(lanes::VocalSpace* vocalSpace READ vocalSpace CONSTANT)
    Q_PROPERTY(songmap::Review* review READ review CONSTANT)
    Q_PROPERTY(play::Atmos* atmos READ atmos CONSTANT)
    Q_PROPERTY(library::LibraryModel* library READ library CONSTANT)
    Q_PROPERTY(summon::SummonModel* summon READ summon CONSTANT)
    Q_PROPERTY(songfiles::SongFiles* songFiles READ songFiles CONSTANT)

public:
    Features(engine::EngineClient& client, engine::ClientLink& link);

    engine::EngineClient* client() const { return client_; }
    engine::ClientLink* link() const { return link_; }
    lanes::Mixer* mixer() const { return mixer_; }
    lanes::Recorder* recorder() const { return recorder_; }
    lanes::Devices* devices() const { return devices_; }
    songmap::MapDrafts* drafts() const { return drafts_; }
    lanes::VocalSpace* vocalSpace() const { return vocalSpace_; }
    songmap::Review* review() const { return review_; }
    play::Atmos* atmos() const { return atmos_; }
    library::LibraryModel* library() const { return library_; }
    summon::SummonModel* summon() const { return summon_; }
    songfiles::SongFiles* songFiles() const { return songFiles_; }

private:
    friend Features* installFeatures(engine::EngineClient& client, engine::ClientLink& link);

    engine::EngineClient* client_;
    engine::ClientLink* link_;
    lanes::Mixer* mixer_ = nullptr;
    lanes::Recorder* recorder_ = nullptr;
    lanes::Devices* devices_ = nullptr;
    songmap::MapDrafts* drafts_ = nullptr;
    lanes::VocalSpace* vocalSpace_ = nullptr;
    songmap::Review* review_ = nullptr;
    play::Atmos* atmos_ = nullptr;
    library::LibraryModel* library_ = nullptr;
    summon::SummonModel* summon_ = nullptr;
    songfiles::SongFiles* songFiles_ = nullptr;
};

// The one composition point of the features: makes the registry (a child of
// the client), calls each subsystem's install function in order and connects
// the features that call one another. Called once, by the application's
// client factory.
Features* installFeatures(engine::EngineClient& client, engine::ClientLink& link);

} // namespace app
