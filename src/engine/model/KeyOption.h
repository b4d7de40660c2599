#pragma once

#include "engine/wire/SongCoreRecords.h"

#include <QMetaType>
#include <QObject>
#include <QStringList>

namespace engine {

// One lit key as shown, identified by its index 0..7.
struct KeyOption {
    Q_GADGET
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString move MEMBER move)
    Q_PROPERTY(QString why MEMBER why)
    Q_PROPERTY(double energy MEMBER energy)
    Q_PROPERTY(QString hue MEMBER hue)
    Q_PROPERTY(QStringList newLanes MEMBER newLanes)
    Q_PROPERTY(QStringList goneLanes MEMBER goneLanes)
    Q_PROPERTY(QStringList stackAfter MEMBER stackAfter)

public:
    qint64 id = 0;
    QString label;
    QString move;
    QString why;
    double energy = 0;
    QString hue;            // the engine's hue, else the move family
    QStringList newLanes;   // lane roles the move adds
    QStringList goneLanes;  // lane roles the move removes
    QStringList stackAfter; // roles playing after the move

    bool operator==(const KeyOption&) const = default;
};

// Key number `index` from an option. `playing` is the roles sounding now
// (the keys of the snapshot's layers); it matters only when the engine sent
// no stack of its own.
KeyOption keyOptionFrom(const Option& option, qint64 index, const QStringList& playing);

// Roles sorted by lane order, stably.
void sortByLaneOrder(QStringList& roles);

} // namespace engine

Q_DECLARE_METATYPE(engine::KeyOption)
