#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <optional>

// The listening-back view state: what the engine (or the in-app imitation)
// says about listening back, the map's pending branch card and its hint pill.
namespace songmap {

// An optional value as QML reads it: the value, or undefined.
template <typename T> QVariant optionalValue(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

// Listening back as the engine reports it, or as the in-app imitation plays
// it. Bars count from 0.
struct ReviewUI {
    Q_GADGET
    Q_PROPERTY(bool active MEMBER active)
    Q_PROPERTY(qint64 bar MEMBER bar)
    Q_PROPERTY(qint64 frontier MEMBER frontier)
    Q_PROPERTY(bool atFrontier MEMBER atFrontier)
    Q_PROPERTY(QVariant stepsAfter READ stepsAfterValue)
    Q_PROPERTY(bool mock MEMBER mock)

public:
    bool active = false;
    qint64 bar = 0;      // the bar being listened to
    qint64 frontier = 0; // composed up to this bar
    bool atFrontier = false;
    std::optional<qint64> stepsAfter;
    bool mock = false; // from the in-app imitation

    QVariant stepsAfterValue() const { return stepsAfter ? QVariant(*stepsAfter) : QVariant(); }
    bool operator==(const ReviewUI&) const = default;
};

// A ghost (an option not taken earlier) that a map branch would take.
struct GhostTake {
    Q_GADGET
    Q_PROPERTY(qint64 stepIndex MEMBER stepIndex)
    Q_PROPERTY(qint64 step MEMBER step)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(qint64 labelIndex MEMBER labelIndex)
    Q_PROPERTY(QString full MEMBER full)

public:
    qint64 stepIndex = 0;  // the map path step that owns the label
    qint64 step = 0;       // that step's number (the owner index when it has none)
    QString label;         // as shown
    qint64 labelIndex = 0; // the label's index in the map layout
    QString full;          // uncut

    bool operator==(const GhostTake&) const = default;
};

// The map's pending "branch here?" card.
struct MapBranchConfirm {
    Q_GADGET
    Q_PROPERTY(qint64 bar MEMBER bar)
    Q_PROPERTY(QVariant step READ stepValue)
    Q_PROPERTY(qint64 discards MEMBER discards)
    Q_PROPERTY(double at MEMBER at)
    Q_PROPERTY(bool hasGhost READ hasGhost)
    Q_PROPERTY(songmap::GhostTake ghost READ ghostValue)

public:
    qint64 bar = 0;
    std::optional<qint64> step;
    qint64 discards = 0; // committed steps after bar, which the branch erases
    double at = 0;
    std::optional<GhostTake> ghost;

    QVariant stepValue() const { return step ? QVariant(*step) : QVariant(); }
    bool hasGhost() const { return ghost.has_value(); }
    GhostTake ghostValue() const { return ghost.value_or(GhostTake{}); }
    bool operator==(const MapBranchConfirm&) const = default;
};

// A short hint pill on the map at a bar position; every hint has its own id.
struct MapHint {
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(double bar MEMBER bar)
    Q_PROPERTY(double at MEMBER at)
    Q_PROPERTY(QUuid id MEMBER id)

public:
    QString text;
    double bar = 0;
    double at = 0;
    QUuid id;

    bool operator==(const MapHint&) const = default;
};

} // namespace songmap

Q_DECLARE_METATYPE(songmap::ReviewUI)
Q_DECLARE_METATYPE(songmap::GhostTake)
Q_DECLARE_METATYPE(songmap::MapBranchConfirm)
Q_DECLARE_METATYPE(songmap::MapHint)
