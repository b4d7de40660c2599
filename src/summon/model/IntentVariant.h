#pragma once

// Intents and readings in the shape QML reads: maps and lists of plain
// values.

#include "engine/wire/IntentWire.h"
#include "engine/wire/SummonWire.h"

#include <QList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace summon {

// text, genre, profile, bright, intense, tonic, minor, bpm, lengthBars,
// energyArc, palette, swing, loose, halfTime, keyName, and seed (null
// without one; else path, useAsLayer, recorded, note, label, displayLabel
// and detected with tonic, minor, bpm, confidence, each null when missing).
QVariantMap intentToVariant(const engine::Intent& intent);
QVariantMap seedToVariant(const engine::SeedInfo& seed);

// field, value, from.
QVariantMap parseItemToVariant(const engine::ParseItem& item);
QVariantList parseItemsToVariant(const QList<engine::ParseItem>& items);

// Null for nothing.
template <typename T> QVariant optionalToVariant(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace summon
