#pragma once

#include "engine/wire/SongCoreRecords.h"

#include <QMetaType>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <optional>

// What the song map draws of the take-branch and loop requests it started.
namespace songmap {

// A branch onto an earlier take, flashed on the map while the engine answers.
struct BranchFlash {
    Q_GADGET
    Q_PROPERTY(qint64 stepIndex MEMBER stepIndex)
    Q_PROPERTY(qint64 labelIndex MEMBER labelIndex)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(double at MEMBER at)
    Q_PROPERTY(Result result MEMBER result)

public:
    enum class Result { Sent, Ok, NotFound, Unsupported };
    Q_ENUM(Result)

    qint64 stepIndex = 0;  // map step holding the ghost take
    qint64 labelIndex = 0; // the ghost label within that step
    QString label;
    double at = 0; // when it was asked; identifies this flash
    Result result = Result::Sent;

    bool operator==(const BranchFlash&) const = default;
};

// A loop span being asked for on the map: the whole-bar span to show and,
// for a fractional or snapped request, the bracket the user dragged.
struct LoopDraft {
    Q_GADGET
    Q_PROPERTY(qint64 start READ start)
    Q_PROPERTY(qint64 bars READ bars)
    Q_PROPERTY(bool live MEMBER live)
    Q_PROPERTY(double at MEMBER at)
    Q_PROPERTY(bool answered MEMBER answered)

public:
    static constexpr double morphSeconds = 0.45;

    engine::LoopSpan span;
    bool live = false; // written by the map while its drag is under way
    double at = 0;     // identifies the draft
    std::optional<double> reqStart;
    std::optional<double> reqBars;
    std::optional<double> morphAt; // easing from the request to the applied span began
    bool answered = false;

    bool operator==(const LoopDraft&) const = default;

    qint64 start() const { return span.start; }
    qint64 bars() const { return span.bars; }

    // The bracket to draw at `now` as (start, bars): the span; the requested
    // bracket before the answer; easing (cubic out, 0.45 s) onto the span
    // after a snap.
    QPointF shownSpan(double now) const;
};

// A count of bars as the loop toast writes it: whole numbers without
// decimals, others with one ("3", "3.2").
QString barNumberText(double value);

} // namespace songmap

Q_DECLARE_METATYPE(songmap::BranchFlash)
Q_DECLARE_METATYPE(songmap::LoopDraft)
