#include "engine/wire/JsonDocument.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <locale.h>
#include <string>
#include <vector>

namespace engine::wire {

namespace {

struct ThreadParser {
    simdjson::dom::parser parser;
    bool inUse = false;
};

ThreadParser& threadParser() {
    thread_local ThreadParser instance;
    return instance;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the strict JSON number at `text`, or 0 when none starts there.
// Sets `integral` when it has neither fraction nor exponent.
std::size_t strictNumberLength(std::string_view text, bool& integral) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && text[i] == '-') {
        ++i;
    }
    if (i >= n || !isDigit(text[i])) {
        return 0;
    }
    if (text[i] == '0') {
        ++i;
    } else {
        while (i < n && isDigit(text[i])) {
            ++i;
        }
    }
    integral = true;
    if (i < n && text[i] == '.') {
        ++i;
        if (i >= n || !isDigit(text[i])) {
            return 0;
        }
        while (i < n && isDigit(text[i])) {
            ++i;
        }
        integral = false;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (i >= n || !isDigit(text[i])) {
            return 0;
        }
        while (i < n && isDigit(text[i])) {
            ++i;
        }
        integral = false;
    }
    return i;
}

bool fitsInteger(std::string_view token) {
    if (token.front() == '-') {
        long long v = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), v);
        return error == std::errc() && end == token.data() + token.size();
    }
    unsigned long long v = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), v);
    return error == std::errc() && end == token.data() + token.size();
}

// The value of a strict JSON number token, read in the C locale whatever the
// process locale is: ±inf when it is too large for a double.
double tokenValue(std::string_view token) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const std::string text(token);
    return strtod_l(text.c_str(), nullptr, cLocale);
}

// A real written in its shortest form, which the parser always takes.
void appendReal(std::string& out, double x, std::string_view original) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x);
    if (error != std::errc()) {
        out.append(original);
        return;
    }
    const std::string_view written(buffer, static_cast<std::size_t>(end - buffer));
    out.append(written);
    if (written.find_first_of(".eE") == std::string_view::npos) {
        out.append(".0"); // stays a real
    }
}

// A number token of the text that is handed to the parser as a real.
struct RealToken {
    std::size_t at = 0;
    std::size_t end = 0;
    double value = 0; // ±inf when beyond the double range
};

// The largest magnitude that no finite real of the message has: reals beyond
// the double range are written as ±this, and read back as infinities.
double overflowMarkerFor(const std::vector<RealToken>& tokens) {
    std::vector<double> taken;
    for (const RealToken& token : tokens) {
        if (std::isfinite(token.value) && std::fabs(token.value) >= DBL_MAX / 2) {
            taken.push_back(std::fabs(token.value));
        }
    }
    std::sort(taken.begin(), taken.end(), std::greater<>());
    double marker = DBL_MAX;
    for (const double x : taken) {
        if (x < marker) {
            break;
        }
        if (x == marker) {
            marker = std::nextafter(marker, 0.0);
        }
    }
    return marker;
}

struct Rewritten {
    std::string text;
    std::optional<double> overflowMarker;
};

// Rewrites the reals and the integers beyond the 64-bit range of `text`;
// everything else (strings, integers in range, invalid tokens) is copied as
// it stands, so invalid JSON stays invalid. Gives nothing when there was
// nothing to rewrite.
std::optional<Rewritten> rewriteOutOfRangeNumbers(std::string_view text) {
    std::vector<RealToken> tokens;
    bool overflow = false;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == '"') {
            ++i;
            while (i < n && text[i] != '"') {
                i += text[i] == '\\' ? 2 : 1;
            }
            ++i;
            continue;
        }
        if (c != '-' && !isDigit(c)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && (isDigit(text[end]) || text[end] == '-' || text[end] == '+' ||
                           text[end] == '.' || text[end] == 'e' || text[end] == 'E')) {
            ++end;
        }
        const std::string_view token = text.substr(i, end - i);
        bool integral = false;
        if (strictNumberLength(token, integral) == token.size() &&
            (!integral || !fitsInteger(token))) {
            // Every real is rewritten (the parser refuses some valid
            // spellings: reals beyond the double range, extreme exponents on
            // very long digit strings); reals too small become zero.
            double x = tokenValue(token);
            if (std::isnan(x)) {
                x = 0;
            }
            overflow = overflow || std::isinf(x);
            tokens.push_back(RealToken{i, end, x});
        }
        i = end;
    }
    if (tokens.empty()) {
        return std::nullopt;
    }
    Rewritten out;
    if (overflow) {
        out.overflowMarker = overflowMarkerFor(tokens);
    }
    out.text.reserve(text.size() + 64);
    std::size_t copiedTo = 0;
    for (const RealToken& token : tokens) {
        out.text.append(text.substr(copiedTo, token.at - copiedTo));
        const double x =
            std::isinf(token.value) ? std::copysign(*out.overflowMarker, token.value) : token.value;
        appendReal(out.text, x, text.substr(token.at, token.end - token.at));
        copiedTo = token.end;
    }
    out.text.append(text.substr(copiedTo));
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The code unit of the escape "\uXXXX" at `at`, or nothing when no complete
// escape of that form starts there.
std::optional<int> unicodeEscapeAt(std::string_view text, std::size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') {
        return std::nullopt;
    }
    int unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const int digit = hexValue(text[i]);
        if (digit < 0) {
            return std::nullopt;
        }
        unit = unit * 16 + digit;
    }
    return unit;
}

bool isHighSurrogate(int unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(int unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Rewrites each escape of half a surrogate pair that has no other half (an
// engine's file name in a foreign encoding, written by a lenient JSON writer)
// as the escape of U+FFFD, so that the one text it sits in reads with a
// replacement character. Everything else is copied as it stands, so invalid
// JSON stays invalid. Gives nothing when there was nothing to rewrite.
std::optional<std::string> replaceLoneSurrogateEscapes(std::string_view text) {
    std::string out;
    std::size_t copiedTo = 0;
    bool inString = false;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (!inString) {
            inString = c == '"';
            ++i;
            continue;
        }
        if (c == '"') {
            inString = false;
            ++i;
            continue;
        }
        if (c != '\\') {
            ++i;
            continue;
        }
        const std::optional<int> unit = unicodeEscapeAt(text, i);
        if (!unit) {
            i += 2; // another escape (or a broken one, left for the parser)
            continue;
        }
        if (isHighSurrogate(*unit)) {
            const std::optional<int> next = unicodeEscapeAt(text, i + 6);
            if (next && isLowSurrogate(*next)) {
                i += 12; // a whole pair
                continue;
            }
        }
        if (isHighSurrogate(*unit) || isLowSurrogate(*unit)) {
            if (out.empty()) {
                out.reserve(text.size());
            }
            out.append(text.substr(copiedTo, i - copiedTo));
            out.append("\\uFFFD");
            copiedTo = i + 6;
        }
        i += 6;
    }
    if (copiedTo == 0) {
        return std::nullopt;
    }
    out.append(text.substr(copiedTo));
    return out;
}

thread_local const double* overflowMarkerInScope = nullptr;

} // namespace

namespace detail {

std::optional<ParsedJson> parseStrict(simdjson::dom::parser& parser, QByteArrayView bytes) {
    if (bytes.isEmpty()) {
        return std::nullopt; // not JSON (and no buffer to hand on)
    }
    ParsedJson parsed;
    // The parser reads from `text`; a repair below makes it point at `held`.
    std::string_view text(bytes.data(), static_cast<std::size_t>(bytes.size()));
    std::string held;
    bool numbersRewritten = false;
    bool surrogatesReplaced = false;
    for (;;) {
        const simdjson::error_code error = parser.parse(text.data(), text.size()).get(parsed.root);
        if (error == simdjson::SUCCESS) {
            return parsed;
        }
        // Valid JSON may still hold what the parser refuses: numbers beyond
        // its range (read as reals) and escapes of half a surrogate pair (read
        // as U+FFFD). Each repair runs at most once, and only when a parse has
        // failed for its reason, so a message without either costs nothing.
        if (error == simdjson::NUMBER_ERROR && !numbersRewritten) {
            numbersRewritten = true;
            std::optional<Rewritten> rewritten = rewriteOutOfRangeNumbers(text);
            if (!rewritten) {
                return std::nullopt;
            }
            held = std::move(rewritten->text);
            parsed.overflowMarker = rewritten->overflowMarker;
        } else if (error == simdjson::STRING_ERROR && !surrogatesReplaced) {
            surrogatesReplaced = true;
            std::optional<std::string> replaced = replaceLoneSurrogateEscapes(text);
            if (!replaced) {
                return std::nullopt;
            }
            held = std::move(*replaced);
        } else {
            return std::nullopt;
        }
        text = held;
    }
}

const double* currentOverflowMarker() {
    return overflowMarkerInScope;
}

OverflowScope::OverflowScope(std::optional<double> marker)
    : marker_(marker)
    , previous_(overflowMarkerInScope) {
    overflowMarkerInScope = marker_ ? &*marker_ : nullptr;
}

OverflowScope::~OverflowScope() {
    overflowMarkerInScope = previous_;
}

simdjson::dom::parser* claimThreadParser() {
    ThreadParser& shared = threadParser();
    if (shared.inUse) {
        return nullptr;
    }
    shared.inUse = true;
    return &shared.parser;
}

void releaseThreadParser() {
    threadParser().inUse = false;
}

} // namespace detail

} // namespace engine::wire
