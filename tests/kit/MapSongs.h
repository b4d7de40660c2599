#pragma once

// Songs to draw: the fixtures of the song map's view tests and benchmark.

#include "MapBuilders.h"
#include "engine/model/SongMapModel.h"

#include <QString>
#include <QStringList>
#include <cmath>
#include <limits>

namespace mapsongs {

using mapfixtures::ghost;
using mapfixtures::option;
using mapfixtures::step;

inline QList<engine::PlanSection> plan(std::initializer_list<engine::PlanSection> sections) {
    return QList<engine::PlanSection>(sections);
}

inline QList<double> wave(qint64 count, double low, double high) {
    QList<double> values;
    for (qint64 i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(std::max<qint64>(count, 1));
        values.append(low + (high - low) * (0.5 - 0.5 * std::cos(t * 6.2831853 * 1.5)));
    }
    return values;
}

inline const QStringList& moves() {
    static const QStringList list{"build", "drop",      "swap", "lift",
                                  "fill",  "breakdown", "stop", "hold"};
    return list;
}

// No steps, options or energy: the ruler and the head's glow only.
inline engine::SongMapModel empty() {
    engine::SongMapModel m;
    m.songBars = 16;
    return m;
}

// A short path with eight options at the head, the fourth armed.
inline engine::SongMapModel eightOptions() {
    engine::SongMapModel m;
    m.songBars = 16;
    m.plan = plan({{"intro", 0, 4}, {"verse", 4, 8}, {"chorus", 12, 4}});
    m.path = {step(0, "intro", 0.2, "hold"), step(2, "add bass", 0.35, "add"),
              step(4, "lift", 0.55, "lift"), step(6, "drop", 0.4, "drop")};
    m.energy = wave(16, 0.2, 0.7);
    for (qint64 i = 0; i < 8; ++i) {
        m.options.append(option(i, moves()[i], 0.1 + 0.1 * static_cast<double>(i), moves()[i]));
    }
    m.armed = 3;
    m.bar = 6;
    return m;
}

// Five ghost texts at one bar: three show, two stay hidden.
inline engine::SongMapModel ghostsAtOneBar() {
    engine::SongMapModel m;
    m.songBars = 16;
    m.plan = plan({{"intro", 0, 8}, {"drop", 8, 8}});
    m.path = {step(0, "intro", 0.3), step(4, "build", 0.5), step(8, "drop", 0.8, "drop"),
              step(10, "swap", 0.6, "swap")};
    m.path[2].substituted = {QStringLiteral("bass")};
    m.ghosts = {ghost(4, {"half time", "stop", "swap drums", "fill", "breakdown"})};
    m.energy = wave(16, 0.3, 0.8);
    m.bar = 10;
    return m;
}

// A loop of one bar.
inline engine::SongMapModel oneBarLoop() {
    engine::SongMapModel m;
    m.songBars = 16;
    m.plan = plan({{"verse", 0, 16}});
    m.path = {step(0, "verse", 0.4), step(2, "lift", 0.6, "lift"), step(4, "fill", 0.5, "fill")};
    m.loop = engine::LoopSpan{5, 1};
    m.energy = wave(16, 0.4, 0.6);
    m.bar = 5;
    return m;
}

// 64 bars played up to bar 40, with ghosts, options, a loop and sections.
inline engine::SongMapModel song64() {
    engine::SongMapModel m;
    m.songBars = 64;
    m.plan = plan({{"intro", 0, 8},
                   {"verse", 8, 16},
                   {"chorus", 24, 16},
                   {"bridge", 40, 8},
                   {"outro", 48, 16}});
    for (qint64 bar = 0; bar <= 40; bar += 2) {
        const QString move = moves()[(bar / 2) % moves().size()];
        m.path.append(step(bar, move + QStringLiteral(" part"),
                           0.2 + 0.6 * static_cast<double>((bar * 7) % 10) / 10, move));
        if (bar % 8 == 4) {
            m.ghosts.append(ghost(bar, {"swap drums", "drop the bass", "half time", "stop"}));
        }
    }
    for (qint64 i = 0; i < 8; ++i) {
        m.options.append(option(i, moves()[i], 0.1 * static_cast<double>(i + 1), moves()[i]));
    }
    m.armed = 3;
    m.loop = engine::LoopSpan{32, 4};
    m.energy = wave(64, 0.25, 0.85);
    m.bar = 40;
    m.transport = QStringLiteral("playing");
    return m;
}

// Energy projected from the plan: no steps, the note at the bottom right.
inline engine::SongMapModel synthetic() {
    engine::SongMapModel m;
    m.songBars = 16;
    m.plan = plan({{"intro", 0, 4}, {"build", 4, 4}, {"drop", 8, 8}});
    m.energy = {0.2, 0.2, 0.2, 0.2, 0.4, 0.5, 0.6, 0.7, 0.9, 0.9, 0.85, 0.8, 0.8, 0.7, 0.6, 0.5};
    m.synthetic = true;
    return m;
}

// A very long song with steps all along it.
inline engine::SongMapModel huge() {
    engine::SongMapModel m;
    m.songBars = 4096;
    for (qint64 bar = 0; bar < 4096; bar += 3) {
        m.path.append(
            step(bar, moves()[bar % 8], static_cast<double>(bar % 11) / 10, moves()[bar % 8]));
    }
    m.energy = wave(4096, 0.1, 0.9);
    m.loop = engine::LoopSpan{2000, 4096};
    m.plan = plan({{"long", 0, 4096}});
    m.bar = 2048;
    return m;
}

// Inputs that must be clamped, not drawn inside out.
inline engine::SongMapModel degenerate() {
    engine::SongMapModel m;
    m.songBars = 0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    m.path = {step(0, QString(200, QChar(0x4E2D)), nan),
              step(0, QStringLiteral("مرحبا بالعالم وداعا"), -3),
              step(3, QStringLiteral("👩‍👩‍👧‍👦🎹 e\u0301\u0301 ﷽"), 7)};
    m.energy = {nan, -1, 2, std::numeric_limits<double>::infinity()};
    m.options = {option(0, QString(300, QLatin1Char('W')), nan, QStringLiteral("lift"))};
    m.loop = engine::LoopSpan{-5, 0};
    m.bar = -7;
    return m;
}

} // namespace mapsongs
