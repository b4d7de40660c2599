#pragma once

// Field readers and clamps shared by the block records (recording, mix,
// review, ATMOS, song, intent, summon and library). They extend the common
// lenient readers with the few kinds those records add: flags that also take
// a number, lists and maps of whole numbers, maps of Booleans, short texts
// that may arrive as numbers, and the cut to a number of visible characters.

#include "engine/wire/JsonFwd.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace engine::blocks {

// A whole number as a list element or map value: a JSON number that is
// integral and lies within ±1e9. Anything else is nothing.
std::optional<qint64> strictWholeNumber(simdjson::dom::element value);

// A flag that also takes a number: true and false, else a lenient integer that
// is not zero reads as true and zero as false; nothing otherwise.
std::optional<bool> flagOrNumber(simdjson::dom::element value);

// Lists and maps read all or nothing: one element or value of the wrong kind
// gives nothing for the whole field. Map keys are taken as sent.
std::optional<QList<qint64>> readWholeList(simdjson::dom::element value);
std::optional<QMap<QString, qint64>> readCountMap(simdjson::dom::element value);
std::optional<QMap<QString, QMap<QString, qint64>>> readCountGrid(simdjson::dom::element value);
std::optional<QMap<QString, bool>> readBooleanMap(simdjson::dom::element value);

// A short text that may arrive as a number: a string as sent, an integral
// number below 1e9 in magnitude as its integer text, any other finite number
// as the shortest text that reads back as the same real. Then trimmed at both
// ends; nothing when nothing is left; cut to at most `limit` visible
// characters.
std::optional<QString> lenientText(simdjson::dom::element value, qsizetype limit);

// The shortest text that reads back as the same real, written the way the
// engine's own tools write reals: "2.5", "1000000000.0", "1e+16", "1.5e-05".
QString shortestRealText(double x);

// The last component of a path: a trailing separator is ignored, the root
// alone gives "/", an empty path gives "".
QString lastPathComponent(const QString& path);
// The path without its last component: "/a/b.wav" gives "/a", "/b.wav" gives
// "/", a bare name gives "".
QString deletingLastPathComponent(const QString& path);

// A whole number reduced to its non-negative remainder modulo 12.
inline qint64 pitchClassOf(qint64 value) {
    return ((value % 12) + 12) % 12;
}

} // namespace engine::blocks
