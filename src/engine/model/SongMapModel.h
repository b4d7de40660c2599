#pragma once

#include "engine/model/KeyOption.h"
#include "engine/wire/SongCoreRecords.h"

#include <QMetaType>
#include <QObject>
#include <QVariant>
#include <optional>

namespace engine {

class LiveClock;

// Everything the song map draws.
struct SongMapModel {
    Q_GADGET
    Q_PROPERTY(qint64 songBars MEMBER songBars)
    Q_PROPERTY(QList<double> energy MEMBER energy)
    Q_PROPERTY(bool hasLoop READ hasLoop)
    Q_PROPERTY(qint64 loopStart READ loopStart)
    Q_PROPERTY(qint64 loopBars READ loopBars)
    Q_PROPERTY(QVariant armed READ armedValue)
    Q_PROPERTY(qint64 bar MEMBER bar)
    Q_PROPERTY(QString section MEMBER section)
    Q_PROPERTY(bool synthetic MEMBER synthetic)
    Q_PROPERTY(QString transport MEMBER transport)
    Q_PROPERTY(bool songComplete MEMBER songComplete)
    Q_PROPERTY(bool reviewing MEMBER reviewing)
    Q_PROPERTY(qint64 frontier MEMBER frontier)
    Q_PROPERTY(bool atFrontier MEMBER atFrontier)

public:
    qint64 songBars = 64; // at least 1
    QList<PlanSection> plan;
    QList<PathStep> path;
    QList<Ghost> ghosts;
    QList<double> energy; // per bar, 0..1
    std::optional<LoopSpan> loop;
    QList<KeyOption> options;
    std::optional<qint64> armed;
    qint64 bar = 0;
    QString section;
    bool synthetic = false; // derived from the plan and the history
    QString transport = QStringLiteral("stopped");
    bool songComplete = false;
    bool reviewing = false;
    qint64 frontier = 0;
    bool atFrontier = false;

    bool operator==(const SongMapModel&) const = default;

    // The playhead in bars at moment t: never past the song's end, never
    // past the frontier while listening back, at the end once the song is
    // complete.
    double playheadBar(const LiveClock& clock, double t) const;

    bool hasLoop() const { return loop.has_value(); }
    qint64 loopStart() const { return loop ? loop->start : 0; }
    qint64 loopBars() const { return loop ? loop->bars : 0; }
    QVariant armedValue() const { return armed ? QVariant(*armed) : QVariant(); }
};

} // namespace engine

Q_DECLARE_METATYPE(engine::SongMapModel)
