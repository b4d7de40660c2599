#pragma once

// The answers of library requests, read from the reply body. The envelopes
// are strict: a field that is absent or null is absent, but a field of the
// wrong kind fails the whole answer (the requester then ignores it). The
// records inside stay lenient.

#include "engine/wire/LibraryRecords.h"

#include <QByteArrayView>
#include <QList>
#include <optional>

namespace engine {

// The answer of "roots", "add_root" and "remove_root".
struct RootsAnswer {
    std::optional<QList<LibRoot>> roots;

    bool operator==(const RootsAnswer&) const = default;
};

// The answer of "browse".
struct BrowseAnswer {
    std::optional<qint64> total;
    std::optional<QList<LibRow>> rows;

    bool operator==(const BrowseAnswer&) const = default;
};

// The answer of "relabel" and "clear_override".
struct RowAnswer {
    std::optional<LibRow> row;

    bool operator==(const RowAnswer&) const = default;
};

std::optional<RootsAnswer> decodeRootsAnswer(QByteArrayView body);
std::optional<BrowseAnswer> decodeBrowseAnswer(QByteArrayView body);
std::optional<RowAnswer> decodeRowAnswer(QByteArrayView body);
// The answer of "health" is the report itself, lenient like every record.
std::optional<LibHealth> decodeHealthAnswer(QByteArrayView body);

} // namespace engine
