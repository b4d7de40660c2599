#pragma once

// Strict JSON parsing of one engine message or reply body.
//
//   const std::optional<Foo> foo = wire::readJsonObject(bytes, decodeFoo);
//
// `read` is called with the top-level object when the bytes are strict
// RFC 8259 JSON (NaN and Infinity are not) whose value is an object;
// otherwise nothing is returned. Integers beyond the 64-bit range and reals
// too large for a double are valid JSON: they are read as reals (the latter
// as infinities, while the largest finite double still reads as itself), so
// they never make a message fail. Each thread keeps its own parser; calls may
// nest and may run on any thread.

#include "engine/wire/TextPool.h"

#include <QByteArrayView>
#include <optional>
#include <simdjson.h>
#include <type_traits>
#include <utility>

namespace engine::wire {

namespace detail {

// Messages up to this size reuse the thread's parser; a larger one gets a
// parser of its own so that one huge message does not pin its memory.
inline constexpr qsizetype kSharedParserLimit = 8 * 1024 * 1024;

// One parsed message. The parser holds no infinities: a real beyond the
// double range is handed to it as ±overflowMarker, a magnitude that no other
// number of the message has (absent when nothing overflowed).
struct ParsedJson {
    simdjson::dom::element root;
    std::optional<double> overflowMarker;
};

// Parses `bytes` into `parser`; gives the top-level element, or nothing when
// the bytes are not strict JSON.
std::optional<ParsedJson> parseStrict(simdjson::dom::parser& parser, QByteArrayView bytes);

// The overflow marker of the message being read on this thread, or nullptr.
const double* currentOverflowMarker();

// Puts a message's overflow marker in scope on this thread for its lifetime
// (an absent one suspends the marker in scope); the previous one is restored
// afterwards. The real readers take ±marker for ±infinity.
class OverflowScope {
public:
    explicit OverflowScope(std::optional<double> marker);
    ~OverflowScope();
    OverflowScope(const OverflowScope&) = delete;
    OverflowScope& operator=(const OverflowScope&) = delete;

private:
    std::optional<double> marker_;
    const double* previous_;
};

// The calling thread's parser, or nullptr while it is in use further up the
// stack (the caller then uses a parser of its own).
simdjson::dom::parser* claimThreadParser();
void releaseThreadParser();

} // namespace detail

template <class Read>
auto readJsonObject(QByteArrayView bytes, Read&& read)
    -> std::optional<std::invoke_result_t<Read, simdjson::dom::object>> {
    using Result = std::invoke_result_t<Read, simdjson::dom::object>;
    // A text pool of an enclosing read holds views into that read's document;
    // this document is another one.
    const TextPoolScope suspendPool(nullptr);
    const auto readWith = [&](simdjson::dom::parser& parser) -> std::optional<Result> {
        const std::optional<detail::ParsedJson> parsed = detail::parseStrict(parser, bytes);
        simdjson::dom::object object;
        if (!parsed || parsed->root.get_object().get(object) != simdjson::SUCCESS) {
            return std::nullopt;
        }
        const detail::OverflowScope overflow(parsed->overflowMarker);
        return read(object);
    };
    simdjson::dom::parser* shared =
        bytes.size() <= detail::kSharedParserLimit ? detail::claimThreadParser() : nullptr;
    if (shared) {
        struct Release {
            ~Release() { detail::releaseThreadParser(); }
        } release;
        return readWith(*shared);
    }
    simdjson::dom::parser own;
    return readWith(own);
}

} // namespace engine::wire
