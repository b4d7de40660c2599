#pragma once

// The in-app reader of SUMMON text: turns words such as "dark and heavy in
// F# minor, 120 bpm, no drums" into an intent and a reading that tells which
// words it understood, which guesses are uncertain and which words it
// ignored. Used when the engine cannot read text itself, and in the mock
// summon mode. A pure function over a fixed English vocabulary.

#include "engine/wire/IntentWire.h"
#include "engine/wire/SummonWire.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace summon {

class SummonParser {
public:
    struct Result {
        engine::Intent intent;
        engine::ParseWire parse;

        bool operator==(const Result&) const = default;
    };

    // `text` comes trimmed; every field no rule sets stays as in `base`
    // (except `text`, which becomes the words read). Never fails.
    static Result parse(const QString& text, const engine::Intent& base);

    // The words of a text as typed: runs of letters, numbers and & # ♯ ♭ - '.
    static QStringList splitWords(const QString& text);

    // A whole word read as a real number under the C locale's rules ("90",
    // "1e2", "inf"); nothing when any character is left over ("90bpm").
    static std::optional<double> readNumber(QStringView word);

    // Every word the reader looks for, lower case and each once: its genre,
    // mood, lane, feel, number and filler words, the key letters and the
    // words of its rules. The speech input listens for these.
    static QStringList vocabulary();
};

} // namespace summon
