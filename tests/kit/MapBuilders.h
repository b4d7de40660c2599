#pragma once

// Small builders for song map models: steps, ghosts, key options, songs.
// The song map's tests, its view tests and the drawing benchmarks share them.

#include "engine/model/SongMapModel.h"

#include <QString>
#include <QStringList>

namespace mapfixtures {

inline engine::PathStep step(qint64 bar, const QString& label, double energy = 0.5,
                             const QString& move = QStringLiteral("build")) {
    engine::PathStep s;
    s.bar = bar;
    s.label = label;
    s.energy = energy;
    s.move = move;
    return s;
}

inline engine::Ghost ghost(qint64 bar, const QStringList& labels) {
    engine::Ghost g;
    g.bar = bar;
    g.labels = labels;
    return g;
}

inline engine::KeyOption option(qint64 id, const QString& label, double energy,
                                const QString& hue = QStringLiteral("build")) {
    engine::KeyOption o;
    o.id = id;
    o.label = label;
    o.energy = energy;
    o.hue = hue;
    o.move = hue;
    return o;
}

inline engine::SongMapModel song(qint64 bars) {
    engine::SongMapModel m;
    m.songBars = bars;
    return m;
}

// Eight options with the given energy, labelled "opt 1" … "opt 8".
inline QList<engine::KeyOption> eightOptions(double energy) {
    QList<engine::KeyOption> options;
    for (qint64 i = 0; i < 8; ++i) {
        options.append(option(i, QStringLiteral("opt %1").arg(i + 1), energy));
    }
    return options;
}

} // namespace mapfixtures
