#pragma once

// Damaged engine state messages for the snapshot self-test, drawn from one
// seeded generator: about one in twenty is a fixed malformed text; the rest
// are a plausible snapshot with one targeted corruption and one to six random
// ones, written as compact JSON and now and then cut in half. The same
// generator state gives the same draws in the same order, and since objects
// keep their keys sorted the same seed gives the same bytes everywhere.

#include "diagnostics/model/FuzzRandom.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>
#include <span>

namespace diagnostics::SnapshotFuzz {

// One step of a path into a JSON tree: an object key or an array index.
struct PC {
    QString key;
    qsizetype index = -1; // below 0 for a key step

    static PC k(const QString& key) { return {key, -1}; }
    static PC i(qsizetype index) { return {QString(), index}; }
    bool isKey() const { return index < 0; }
    bool operator==(const PC&) const = default;
};
using Path = QList<PC>;

// The 32 hostile values mutations draw from, built once.
const QList<QJsonValue>& oddValues();

// The five fixed malformed texts, in the order of the draw that picks them.
const QList<QByteArray>& malformedFrames();

// The quality block's running job and other scorer states are built for this
// moment (Unix seconds), not the clock, so frames do not depend on the time.
inline constexpr double kQualityNow = 1'800'000'000.0;

// The steps of makeFrame, each drawing from `random` in its fixed order.
QJsonObject baseFrame(FuzzRandom& random);
QJsonValue qualityBlock(FuzzRandom& random);
void targetedMutation(QJsonObject& frame, FuzzRandom& random);
void qualityMutation(QJsonObject& frame, FuzzRandom& random);
// The targeted change `c` (0 to 11) with the odd value `w`, its own further
// draws (changes 2 and 3) from `random`.
void targetedChange(QJsonObject& frame, int c, const QJsonValue& w, FuzzRandom& random);
// Every path of one to six steps, pre-order, at most the first six elements
// of any array.
QList<Path> collectPaths(const QJsonValue& tree);
// The tree with the value at `path` set, or removed when `value` is absent;
// a path that leads nowhere leaves the tree as it is.
QJsonValue setValue(const QJsonValue& tree, std::span<const PC> path,
                    const std::optional<QJsonValue>& value);
// One to six random mutations on the collected paths.
void randomMutations(QJsonObject& frame, FuzzRandom& random);

// One message.
QByteArray makeFrame(FuzzRandom& random);

} // namespace diagnostics::SnapshotFuzz
