#pragma once

#include "engine/link/ClientLink.h"
#include "lanes/model/Recording.h"
#include "play/model/Atmos.h"
#include "songmap/model/ListeningBack.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The types play's views read as QML sees them: ATMOS, listening back (the
// song map's interface), recording (the lanes' interface) and the engine
// link, so views declare `property Atmos atmos` and qmllint and qmlcachegen
// check every read.
namespace play::qml {

struct AtmosType {
    Q_GADGET
    QML_FOREIGN(play::Atmos)
    QML_NAMED_ELEMENT(Atmos)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct ListeningBackType {
    Q_GADGET
    QML_FOREIGN(songmap::ListeningBack)
    QML_NAMED_ELEMENT(ListeningBack)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct ReviewUIType {
    Q_GADGET
    QML_FOREIGN(songmap::ReviewUI)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct RecordingType {
    Q_GADGET
    QML_FOREIGN(lanes::Recording)
    QML_NAMED_ELEMENT(Recording)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct RecUIType {
    Q_GADGET
    QML_FOREIGN(lanes::RecUI)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct ClientLinkType {
    Q_GADGET
    QML_FOREIGN(engine::ClientLink)
    QML_NAMED_ELEMENT(ClientLink)
    QML_UNCREATABLE("made by the application, handed to views")
};

} // namespace play::qml
