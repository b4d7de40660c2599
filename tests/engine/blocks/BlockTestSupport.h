#pragma once

// Small helpers for the block record tests: read a record from JSON text the
// way the snapshot decoder does, and build expected records in one line.

#include "engine/wire/JsonDocument.h"

#include <QByteArray>
#include <optional>

namespace blocktest {

// The record read from a JSON object text; nothing when the text is not one.
template <class Decode> auto decodeJson(const QByteArray& json, Decode&& decode) {
    return engine::wire::readJsonObject(QByteArrayView(json), decode);
}

// A default record changed by `change`.
template <class Record, class Change> Record with(Change&& change) {
    Record record;
    change(record);
    return record;
}

} // namespace blocktest
