#pragma once

#include "engine/link/ClientLink.h"
#include "lanes/model/Devices.h"
#include "lanes/model/Mixer.h"
#include "lanes/model/OutputUI.h"
#include "lanes/model/RecRecords.h"
#include "lanes/model/Recorder.h"
#include "lanes/model/Recording.h"
#include "lanes/model/VocalSpace.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The lanes' model types as QML sees them, and the engine link the export
// menu starts exports through, so views declare `property Mixer mixer` and
// qmllint and qmlcachegen check every read.
namespace lanes::qml {

struct MixerType {
    Q_GADGET
    QML_FOREIGN(lanes::Mixer)
    QML_NAMED_ELEMENT(Mixer)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct RecorderType {
    Q_GADGET
    QML_FOREIGN(lanes::Recorder)
    QML_NAMED_ELEMENT(Recorder)
    QML_UNCREATABLE("made by the application, handed to views")
};

// The recorder's base: what the transport reads of it.
struct RecordingType {
    Q_GADGET
    QML_FOREIGN(lanes::Recording)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct RecUIType {
    Q_GADGET
    QML_FOREIGN(lanes::RecUI)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct InputUIType {
    Q_GADGET
    QML_FOREIGN(lanes::InputUI)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct OutputUIType {
    Q_GADGET
    QML_FOREIGN(lanes::OutputUI)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct DevicesType {
    Q_GADGET
    QML_FOREIGN(lanes::Devices)
    QML_NAMED_ELEMENT(Devices)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct VocalSpaceType {
    Q_GADGET
    QML_FOREIGN(lanes::VocalSpace)
    QML_NAMED_ELEMENT(VocalSpace)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct ClientLinkType {
    Q_GADGET
    QML_FOREIGN(engine::ClientLink)
    QML_NAMED_ELEMENT(ClientLink)
    QML_UNCREATABLE("made by the application, handed to views")
};

} // namespace lanes::qml
