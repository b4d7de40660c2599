/*
 * Turns the reply bodies of library requests into answer structs. The roots, browse and row
 * decoders hand readAnswer a lambda that looks up its keys through Fields, reads them with
 * strictField and gives nothing if a field failed. The health report skips this strict path and
 * goes straight to its record decoder. No state is kept between calls.
 */
#include "engine/wire/LibraryAnswers.h"

#include "engine/wire/JsonDocument.h"
#include "engine/wire/Lenient.h"

#include <cmath>

namespace engine {

namespace {

// A strict envelope field: absent for a missing key or null, nothing at all
// (the answer fails) for a value of the wrong kind.
template <class T> struct Strict {
    // True only when a value other than null was sent and the reader refused it, so `value` is
    // then empty.
    bool failed = false;
    std::optional<T> value;
};

template <class Fields, class Reader>
auto strictField(const Fields& f, std::string_view name, Reader reader)
    -> Strict<typename decltype(reader(std::declval<simdjson::dom::element>()))::value_type> {
    const std::optional<simdjson::dom::element> value = f.value(name);
    // Null has to be caught before the reader runs: the readers used here refuse it as a wrong
    // kind, which would fail the whole answer.
    if (!value || value->is_null()) {
        return {};
    }
    auto read = reader(*value);
    return {!read.has_value(), std::move(read)};
}

// An integral number that fits a 64-bit integer.
std::optional<qint64> integralNumber(simdjson::dom::element value) {
    if (!wire::isNumber(value)) {
        return std::nullopt;
    }
    const double x = wire::realValue(value);
    // The bound sits just under 2^63 (about 9.223e18), so the cast below stays in range. 4.0 gives
    // 4, while 4.5 gives nothing instead of being rounded as lenientInt would.
    if (!std::isfinite(x) || std::floor(x) != x || std::fabs(x) >= 9.2e18) {
        return std::nullopt;
    }
    return static_cast<qint64>(x);
}

template <class Read>
auto readAnswer(QByteArrayView body, Read&& read)
    -> std::invoke_result_t<Read, simdjson::dom::object> {
    if (auto answer = wire::readJsonObject(body, read)) {
        return *answer;
    }
    return std::nullopt;
}

} // namespace

std::optional<RootsAnswer> decodeRootsAnswer(QByteArrayView body) {
    return readAnswer(body, [](simdjson::dom::object json) -> std::optional<RootsAnswer> {
        static constexpr std::array<std::string_view, 1> names{"roots"};
        const wire::Fields f(json, names);
        // An empty array gives a present, empty list, while a single element that is not an object
        // fails the answer.
        auto roots = strictField(f, "roots", [](simdjson::dom::element v) {
            return wire::readRecordList(v, decodeLibRoot);
        });
        if (roots.failed) {
            return std::nullopt;
        }
        return RootsAnswer{std::move(roots.value)};
    });
}

std::optional<BrowseAnswer> decodeBrowseAnswer(QByteArrayView body) {
    return readAnswer(body, [](simdjson::dom::object json) -> std::optional<BrowseAnswer> {
        static constexpr std::array<std::string_view, 2> names{"total", "rows"};
        const wire::Fields f(json, names);
        auto total = strictField(f, "total", integralNumber);
        auto rows = strictField(f, "rows", [](simdjson::dom::element v) {
            return wire::readRecordList(v, decodeLibRow);
        });
        // One bad field drops both: a good row list is lost when total arrives as the text "12".
        if (total.failed || rows.failed) {
            return std::nullopt;
        }
        return BrowseAnswer{total.value, std::move(rows.value)};
    });
}

std::optional<RowAnswer> decodeRowAnswer(QByteArrayView body) {
    return readAnswer(body, [](simdjson::dom::object json) -> std::optional<RowAnswer> {
        static constexpr std::array<std::string_view, 1> names{"row"};
        const wire::Fields f(json, names);
        auto row = strictField(
            f, "row", [](simdjson::dom::element v) { return wire::readRecord(v, decodeLibRow); });
        if (row.failed) {
            return std::nullopt;
        }
        return RowAnswer{std::move(row.value)};
    });
}

std::optional<LibHealth> decodeHealthAnswer(QByteArrayView body) {
    return wire::readJsonObject(body, decodeLibHealth);
}

} // namespace engine
