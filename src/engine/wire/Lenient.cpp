/*
 * Converts single parsed JSON values into Qt values and matches object keys to field names. The
 * readers that return an optional give nothing for a value of the wrong kind, and a list or map is
 * refused whole over one bad element, so the caller decides what to use instead. Reals pass
 * through realOf, which depends on the overflow marker in scope on the thread, so they have to be
 * read while the message's OverflowScope is alive. Keys take a separate path: matchRecordKey
 * rewrites snake_case to camelCase in a stack buffer and looks the result up in a table of names.
 */
#include "engine/wire/Lenient.h"

#include "engine/wire/JsonDocument.h"
#include "engine/wire/TextPool.h"

#include <cmath>
#include <limits>

namespace engine::wire {

namespace {

// The limit is inclusive on both sides: 1000000000 is accepted, 1000000001 gives nothing.
constexpr double kIntLimit = 1e9;

// Only A to Z change, whatever the locale, so the bytes of a multi-byte UTF-8 character in a key
// pass through intact.
char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

QString toQString(std::string_view text) {
    return messageText(text);
}

} // namespace

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The range is tested before rounding,
// so 1000000000.4 is refused although it would round to the limit. The test must also precede the
// cast, which is undefined for NaN, infinities and values beyond 64 bits.
std::optional<qint64> roundedInt(double x) {
    if (!std::isfinite(x) || std::fabs(x) > kIntLimit) {
        return std::nullopt;
    }
    return static_cast<qint64>(std::round(x));
}

bool isNumber(simdjson::dom::element value) {
    return value.is_number();
}

namespace {

// `marker`: the overflow marker of the message being read, or nullptr.
inline double realOf(simdjson::dom::element value, const double* marker) {
    switch (value.type()) {
    case simdjson::dom::element_type::INT64:
        return static_cast<double>(value.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
        return static_cast<double>(value.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE: {
        // A real too large for a double reaches the reader as ±the message's
        // overflow marker (see JsonDocument.h); it stands for the infinity it is.
        const double x = value.get_double().value_unsafe();
        // Exact equality is enough: the marker is a magnitude no finite real of the message has,
        // and its shortest written form parses back to the same double.
        if (marker && std::fabs(x) == *marker) {
            return std::copysign(std::numeric_limits<double>::infinity(), x);
        }
        return x;
    }
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

inline double realOf(simdjson::dom::element value) {
    return realOf(value, detail::currentOverflowMarker());
}

} // namespace

double realValue(simdjson::dom::element value) {
    return realOf(value);
}

// A signed integer is compared as an integer and returned without a detour through double; a real
// is rounded, so 3.6 reads as 4.
std::optional<qint64> lenientInt(simdjson::dom::element value) {
    switch (value.type()) {
    case simdjson::dom::element_type::INT64: {
        const qint64 n = value.get_int64().value_unsafe();
        if (n < -static_cast<qint64>(kIntLimit) || n > static_cast<qint64>(kIntLimit)) {
            return std::nullopt;
        }
        return n;
    }
    case simdjson::dom::element_type::UINT64: // beyond the signed range: the real path
    case simdjson::dom::element_type::DOUBLE:
        return roundedInt(realOf(value));
    default:
        return std::nullopt;
    }
}

// Unlike realValue, this refuses infinities, so a number such as 1e999 gives nothing here.
std::optional<double> lenientDouble(simdjson::dom::element value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    const double x = realOf(value);
    if (!std::isfinite(x)) {
        return std::nullopt;
    }
    return x;
}

// There is no coercion: 0, 1 and "true" all give nothing.
std::optional<bool> readBoolean(simdjson::dom::element value) {
    bool b = false;
    if (value.get_bool().get(b) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return b;
}

std::optional<QString> readText(simdjson::dom::element value) {
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return toQString(text);
}

std::optional<QString> readCleanedText(simdjson::dom::element value) {
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return cleanedMessageText(text);
}

std::optional<QStringList> readCleanedTextList(simdjson::dom::element value) {
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    // All elements are checked before the first one is converted, so a list that is refused costs
    // no text cleaning.
    for (const simdjson::dom::element element : array) {
        if (!element.is_string()) {
            return std::nullopt;
        }
    }
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(array.size()));
    for (const simdjson::dom::element element : array) {
        texts.append(cleanedMessageText(element.get_string().value_unsafe()));
    }
    return texts;
}

std::optional<QStringList> readTextList(simdjson::dom::element value) {
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(array.size()));
    for (const simdjson::dom::element element : array) {
        std::string_view text;
        if (element.get_string().get(text) != simdjson::SUCCESS) {
            return std::nullopt;
        }
        texts.append(toQString(text));
    }
    return texts;
}

std::optional<QList<double>> readRealList(simdjson::dom::element value) {
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    // Looked up once for the whole list, since the scope cannot change while the loop runs.
    const double* marker = detail::currentOverflowMarker();
    QList<double> reals;
    reals.resize(static_cast<qsizetype>(array.size()));
    double* out = reals.data();
    for (const simdjson::dom::element element : array) {
        // Infinities stay in the list; only an element that is not a number refuses it. An empty
        // array gives an empty list, not nothing.
        if (!element.is_number()) {
            return std::nullopt;
        }
        *out++ = realOf(element, marker);
    }
    return reals;
}

std::optional<QMap<QString, QString>> readTextMap(simdjson::dom::element value) {
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    QMap<QString, QString> texts;
    for (const simdjson::dom::key_value_pair entry : object) {
        std::string_view text;
        if (entry.value.get_string().get(text) != simdjson::SUCCESS) {
            return std::nullopt;
        }
        // A key that occurs twice keeps its last value, because insert replaces the earlier one.
        texts.insert(toQString(entry.key), toQString(text));
    }
    return texts;
}

std::optional<QMap<QString, double>> readRealMap(simdjson::dom::element value) {
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    const double* marker = detail::currentOverflowMarker();
    QMap<QString, double> reals;
    for (const simdjson::dom::key_value_pair entry : object) {
        if (!entry.value.is_number()) {
            return std::nullopt;
        }
        reals.insert(toQString(entry.key), realOf(entry.value, marker));
    }
    return reals;
}

// Turns "use_as_layer" into "useAsLayer" and keeps outer underscores, so "_a_b" becomes "_aB". The
// result views either `key` itself or `buffer`, so both must outlive it, and it is not
// null-terminated.
std::optional<std::string_view> camelKeyInto(std::string_view key, char* buffer,
                                             std::size_t capacity) {
    const std::size_t first = key.find_first_not_of('_');
    if (first == std::string_view::npos) {
        return key; // only underscores, or empty
    }
    const std::size_t last = key.find_last_not_of('_');
    const std::string_view middle = key.substr(first, last - first + 1);
    // Without an inner underscore the key keeps its case: "BPM" stays as it is, while "MAX_BPM"
    // becomes "maxBpm".
    if (middle.find('_') == std::string_view::npos) {
        return key;
    }
    std::size_t length = 0;
    const auto put = [&](char c) {
        if (length < capacity) {
            buffer[length] = c;
        }
        // Counts characters that no longer fit too, so the check at the end can tell a result that
        // was cut off from one that fits.
        ++length;
    };
    for (std::size_t i = 0; i < first; ++i) {
        put('_');
    }
    bool firstWord = true;
    bool wordStart = true;
    for (const char c : middle) {
        if (c == '_') {
            // A run of underscores only sets the flag again, so "a__b" gives "aB" just as "a_b"
            // does.
            wordStart = true;
            continue;
        }
        if (wordStart && !firstWord) {
            put(asciiUpper(c));
        } else {
            put(asciiLower(c));
        }
        wordStart = false;
        firstWord = false;
    }
    for (std::size_t i = last + 1; i < key.size(); ++i) {
        put('_');
    }
    if (length > capacity) {
        return std::nullopt;
    }
    return std::string_view(buffer, length);
}

std::string camelKey(std::string_view key) {
    // The key's own length is always enough, since conversion drops inner underscores and adds
    // nothing.
    std::string buffer(key.size(), '\0');
    const std::optional<std::string_view> converted =
        camelKeyInto(key, buffer.data(), buffer.size());
    // Copies the characters, because the view may point into the local buffer.
    return std::string(converted.value_or(key));
}

namespace detail {

QString keyText(std::string_view key) {
    return messageText(key);
}

int indexOfName(std::string_view name, const std::string_view* names, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// `names` must hold the camelCase spellings, as only the key is converted. `hint` is a guess at
// the index: a right guess costs one comparison, a wrong or out-of-range one falls back to the
// linear search, so it never makes a known key fail.
int matchRecordKey(std::string_view key, const std::string_view* names, std::size_t count,
                   std::size_t hint) {
    bool underscore = false;
    for (const char c : key) { // keys are short: a plain loop beats a library search
        if (c == '_') {
            underscore = true;
            break;
        }
    }
    // Declared outside the branch because `key` may view it until the lookup ends.
    char buffer[96];
    if (underscore) {
        const std::optional<std::string_view> converted = camelKeyInto(key, buffer, sizeof buffer);
        if (!converted) {
            // A converted key longer than 96 characters counts as unknown.
            return -1;
        }
        key = *converted;
    }
    if (hint < count && names[hint] == key) {
        return static_cast<int>(hint);
    }
    return indexOfName(key, names, count);
}

} // namespace detail

} // namespace engine::wire
