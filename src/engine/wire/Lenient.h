#pragma once

// Lenient reading of engine records from strict JSON (simdjson DOM values).
//
// A field read gives a value or nothing: a missing key, a null or a value of
// the wrong kind all give nothing, and the record then keeps its default or
// leaves an optional field absent. A failed read never fails the record.
//
// Writing a record decoder:
//
//   // Header (no JSON reader needed there):
//   #include "engine/wire/JsonFwd.h"
//   struct LoopSpan { qint64 start = 0; qint64 bars = 4; bool operator==(const LoopSpan&) const =
//   default; }; LoopSpan decodeLoopSpan(simdjson::dom::object json);
//
//   // Source:
//   #include "engine/wire/Lenient.h"
//   LoopSpan decodeLoopSpan(simdjson::dom::object json) {
//       static constexpr std::array<std::string_view, 2> names{"start", "bars"};
//       const wire::Fields f(json, names);   // one pass over the object's keys
//       LoopSpan loop;
//       wire::assign(loop.start, f.lenientInt("start"));
//       wire::assign(loop.bars, f.lenientInt("bars"));
//       return loop;
//   }
//
// - Field names are written in lower camel case, exactly as the record's
//   fields are named. Engine keys are matched after the snake_case to
//   camelCase conversion (`camelKey`): "song_bars", "SONG_BARS" and "songBars"
//   all match "songBars". Keys that match no name are ignored.
// - Optional fields take the read as is: `lane.mute = f.boolean("mute");`.
//   Defaulted fields keep their default when the read gives nothing:
//   `wire::assign(field, read)`.
// - Alias keys: `wire::firstOf({f.text("role"), f.text("target"), f.text("takeRole")})`
//   gives the first read that gave a value, in the order written.
// - Presence (null included): `f.has("atmos")`.
// - Nested records, lists and maps take a decoder `R (simdjson::dom::object)`:
//   `f.record("loop", decodeLoopSpan)`, `f.recordList("path", decodePathStep)`,
//   `f.recordMap("mixer", decodeMixerRoleWire)`. Lists and maps read all or
//   nothing: one element of the wrong kind gives nothing for the whole field.
// - Keys of data maps (`textMap`, `realMap`, `recordMap`) are taken as sent.
// - Texts shown to the player that pass through cleanLogLine:
//   `f.cleanedText("label")`, `f.cleanedTextList("labels")`.
// - Everything here is pure and reentrant; decoders may run on any thread.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <simdjson.h>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine::wire {

// ---- Single values -------------------------------------------------------

// The nearest integer to a finite real of magnitude at most 1e9 (tested
// before rounding), halves away from zero; nothing otherwise.
std::optional<qint64> roundedInt(double x);

// A JSON integer within ±1e9, or any other number through `roundedInt`
// (integers beyond the 64-bit range take that real path). Nothing for
// anything that is not a number.
std::optional<qint64> lenientInt(simdjson::dom::element value);

// Any finite JSON number as a real (integers converted). Nothing for a
// non-finite value or anything that is not a number.
std::optional<double> lenientDouble(simdjson::dom::element value);

// Only true and false.
std::optional<bool> readBoolean(simdjson::dom::element value);

// Only JSON strings, as they stand.
std::optional<QString> readText(simdjson::dom::element value);
// The same passed through cleanLogLine (engine texts shown to the player).
std::optional<QString> readCleanedText(simdjson::dom::element value);

// The strict element rules used inside lists and maps: a real element must be
// a JSON number (integers converted; a number too large for a real reads as
// an infinity), a text element a JSON string.
bool isNumber(simdjson::dom::element value);
double realValue(simdjson::dom::element value); // only for numbers

std::optional<QStringList> readTextList(simdjson::dom::element value);
std::optional<QStringList> readCleanedTextList(simdjson::dom::element value); // each cleaned
std::optional<QList<double>> readRealList(simdjson::dom::element value);
std::optional<QMap<QString, QString>> readTextMap(simdjson::dom::element value);
std::optional<QMap<QString, double>> readRealMap(simdjson::dom::element value);

namespace detail {
QString keyText(std::string_view key); // a data map's key, as sent
} // namespace detail

template <class Decode> using DecodedRecord = std::invoke_result_t<Decode, simdjson::dom::object>;

template <class Decode>
std::optional<DecodedRecord<Decode>> readRecord(simdjson::dom::element value, Decode&& decode) {
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return decode(object);
}

template <class Decode>
std::optional<QList<DecodedRecord<Decode>>> readRecordList(simdjson::dom::element value,
                                                           Decode&& decode) {
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    // Every element must be an object before anything is decoded.
    for (const simdjson::dom::element element : array) {
        if (!element.is_object()) {
            return std::nullopt;
        }
    }
    QList<DecodedRecord<Decode>> records;
    records.reserve(static_cast<qsizetype>(array.size()));
    for (const simdjson::dom::element element : array) {
        records.emplaceBack(decode(simdjson::dom::object(element)));
    }
    return records;
}

template <class Decode>
std::optional<QMap<QString, DecodedRecord<Decode>>> readRecordMap(simdjson::dom::element value,
                                                                  Decode&& decode) {
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    for (const simdjson::dom::key_value_pair entry : object) {
        if (!entry.value.is_object()) {
            return std::nullopt;
        }
    }
    QMap<QString, DecodedRecord<Decode>> records;
    for (const simdjson::dom::key_value_pair entry : object) {
        records.insert(detail::keyText(entry.key), decode(simdjson::dom::object(entry.value)));
    }
    return records;
}

// ---- Helpers for record decoders -----------------------------------------

// Stores a read into a defaulted field; nothing leaves the default in place.
template <class T, class U> void assign(T& field, std::optional<U>&& read) {
    if (read) {
        field = std::move(*read);
    }
}

// The first read that gave a value, in order (alias keys).
template <class T> std::optional<T> firstOf(std::initializer_list<std::optional<T>> reads) {
    for (const std::optional<T>& read : reads) {
        if (read) {
            return read;
        }
    }
    return std::nullopt;
}

// ---- Record keys -----------------------------------------------------------

// The record key rule: a key holding an underscore is split at each
// underscore (empty words dropped); the first word is lower-cased, every
// further word gets an upper-case first letter and lower-case rest, and the
// words are joined. Leading and trailing underscores stay. A key without an
// underscore is used unchanged. Case mapping is ASCII only (field names are).
std::string camelKey(std::string_view key);

// The same into a caller's buffer; gives nothing when the result would not
// fit (it then cannot match any field name of that length or shorter).
std::optional<std::string_view> camelKeyInto(std::string_view key, char* buffer,
                                             std::size_t capacity);

namespace detail {
// Index of the declared name that `key` matches under the record key rule,
// or -1.
// `hint` is the index to try first.
int matchRecordKey(std::string_view key, const std::string_view* names, std::size_t count,
                   std::size_t hint);
int indexOfName(std::string_view name, const std::string_view* names, std::size_t count);
} // namespace detail

// One JSON object seen through a record's field names. Built with one pass
// over the object's keys; when a name is matched by two keys, the first one
// wins. The names array must outlive the Fields (use a static constexpr).
template <std::size_t N> class Fields {
    static_assert(N <= 64, "a record has at most 64 keyed fields");

public:
    Fields(simdjson::dom::object json, const std::array<std::string_view, N>& names)
        : names_(names) {
        // Engines tend to send the keys in one order: try the name after the
        // last one matched first.
        std::size_t hint = 0;
        for (const simdjson::dom::key_value_pair entry : json) {
            const int index = detail::matchRecordKey(entry.key, names_.data(), N, hint);
            hint = static_cast<std::size_t>(index + 1);
            if (index >= 0 && (present_ & bit(index)) == 0) {
                present_ |= bit(index);
                values_[static_cast<std::size_t>(index)] = entry.value;
            }
        }
    }

    // The key was sent, whatever its value (null included).
    bool has(std::string_view name) const { return slot(name) != nullptr; }

    // The value sent for the key, null included.
    std::optional<simdjson::dom::element> value(std::string_view name) const {
        if (const simdjson::dom::element* v = slot(name)) {
            return *v;
        }
        return std::nullopt;
    }

    std::optional<qint64> lenientInt(std::string_view name) const {
        return read(name, wire::lenientInt);
    }
    std::optional<double> lenientDouble(std::string_view name) const {
        return read(name, wire::lenientDouble);
    }
    std::optional<bool> boolean(std::string_view name) const { return read(name, readBoolean); }
    std::optional<QString> text(std::string_view name) const { return read(name, readText); }
    std::optional<QString> cleanedText(std::string_view name) const {
        return read(name, readCleanedText);
    }
    std::optional<QStringList> textList(std::string_view name) const {
        return read(name, readTextList);
    }
    std::optional<QStringList> cleanedTextList(std::string_view name) const {
        return read(name, readCleanedTextList);
    }
    std::optional<QList<double>> realList(std::string_view name) const {
        return read(name, readRealList);
    }
    std::optional<QMap<QString, QString>> textMap(std::string_view name) const {
        return read(name, readTextMap);
    }
    std::optional<QMap<QString, double>> realMap(std::string_view name) const {
        return read(name, readRealMap);
    }

    template <class Decode>
    std::optional<DecodedRecord<Decode>> record(std::string_view name, Decode&& decode) const {
        if (const simdjson::dom::element* v = slot(name)) {
            return readRecord(*v, decode);
        }
        return std::nullopt;
    }
    template <class Decode>
    std::optional<QList<DecodedRecord<Decode>>> recordList(std::string_view name,
                                                           Decode&& decode) const {
        if (const simdjson::dom::element* v = slot(name)) {
            return readRecordList(*v, decode);
        }
        return std::nullopt;
    }
    template <class Decode>
    std::optional<QMap<QString, DecodedRecord<Decode>>> recordMap(std::string_view name,
                                                                  Decode&& decode) const {
        if (const simdjson::dom::element* v = slot(name)) {
            return readRecordMap(*v, decode);
        }
        return std::nullopt;
    }

private:
    static constexpr std::uint64_t bit(int index) { return std::uint64_t{1} << index; }

    const simdjson::dom::element* slot(std::string_view name) const {
        // Decoders read their fields in the order the names are declared:
        // try the one after the last read first.
        int index = -1;
        if (next_ < N && names_[next_] == name) {
            index = static_cast<int>(next_);
        } else {
            index = detail::indexOfName(name, names_.data(), N);
        }
        next_ = static_cast<std::size_t>(index) + 1;
        if (index < 0 || (present_ & bit(index)) == 0) {
            return nullptr;
        }
        return &values_[static_cast<std::size_t>(index)];
    }

    template <class Reader>
    auto read(std::string_view name, Reader reader) const
        -> decltype(reader(std::declval<simdjson::dom::element>())) {
        if (const simdjson::dom::element* v = slot(name)) {
            return reader(*v);
        }
        return std::nullopt;
    }

    const std::array<std::string_view, N>& names_;
    std::array<simdjson::dom::element, N> values_{};
    std::uint64_t present_ = 0;
    mutable std::size_t next_ = 0;
};

} // namespace engine::wire
