#pragma once

#include "lanes/model/Devices.h"
#include "lanes/model/Mixer.h"
#include "lanes/model/Recorder.h"
#include "lanes/model/VocalSpace.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The lanes' model types as QML sees them, so views declare
// `property Mixer mixer` and qmllint and qmlcachegen check every read.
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

} // namespace lanes::qml
