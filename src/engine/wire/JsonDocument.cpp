#include "engine/wire/JsonDocument.h"

#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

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

// A strict JSON number written as a real the parser takes, in its shortest
// form: integers beyond the 64-bit range become the nearest real; reals
// beyond the double range become ±DBL_MAX, which the value readers take for
// the infinity it stands for; reals too small become zero.
void appendAsReal(std::string& out, std::string_view token) {
    double x = tokenValue(token);
    if (std::isinf(x)) {
        x = x > 0 ? DBL_MAX : -DBL_MAX;
    } else if (std::isnan(x)) {
        x = 0;
    }
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x);
    if (error != std::errc()) {
        out.append(token);
        return;
    }
    const std::string_view written(buffer, static_cast<std::size_t>(end - buffer));
    out.append(written);
    if (written.find_first_of(".eE") == std::string_view::npos) {
        out.append(".0"); // stays a real
    }
}

// Rewrites the reals and the integers beyond the 64-bit range of `text`;
// everything else (strings, integers in range, invalid tokens) is copied as
// it stands, so invalid JSON stays invalid. Gives nothing when there was
// nothing to rewrite.
std::optional<std::string> rewriteOutOfRangeNumbers(std::string_view text) {
    std::string out;
    bool changed = false;
    std::size_t copiedTo = 0;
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
            if (!changed) {
                out.reserve(text.size() + 64);
                changed = true;
            }
            out.append(text.substr(copiedTo, i - copiedTo));
            // Every real is written in its shortest form, which the parser
            // always takes (it refuses some valid spellings: reals beyond the
            // double range, extreme exponents on very long digit strings).
            appendAsReal(out, token);
            copiedTo = end;
        }
        i = end;
    }
    if (!changed) {
        return std::nullopt;
    }
    out.append(text.substr(copiedTo));
    return out;
}

} // namespace

namespace detail {

std::optional<simdjson::dom::element> parseStrict(simdjson::dom::parser& parser,
                                                  QByteArrayView bytes) {
    if (bytes.isEmpty()) {
        return std::nullopt; // not JSON (and no buffer to hand on)
    }
    simdjson::dom::element root;
    simdjson::error_code error =
        parser.parse(bytes.data(), static_cast<std::size_t>(bytes.size())).get(root);
    if (error == simdjson::NUMBER_ERROR) {
        // Valid JSON may still hold numbers the parser refuses (integers
        // beyond 64 bits, reals beyond the double range): read them as reals.
        const std::optional<std::string> rewritten = rewriteOutOfRangeNumbers(
            std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())));
        if (!rewritten) {
            return std::nullopt;
        }
        error = parser.parse(rewritten->data(), rewritten->size()).get(root);
    }
    if (error != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return root;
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
