#pragma once

// The engine's reading of typed intent text ("parse" block and the reply to
// "summon" with {"text"}) and the SUMMON state ("summon" block).

#include "engine/wire/IntentWire.h"
#include "engine/wire/JsonFwd.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace engine {

// One thing the reader understood.
struct ParseItem {
    QString field; // as the reader names it, "bpm" or "mood.bright"
    QString value; // numbers and Booleans written as text
    QString from;  // the words it came from

    bool operator==(const ParseItem&) const = default;
};

// A reading of typed text.
struct ParseWire {
    QList<ParseItem> understood;
    QStringList unsure;
    QStringList ignored; // "ignored", else "unknown"
    std::optional<QString> text;
    std::optional<QString> keySource;
    std::optional<QString> keyCaption;

    bool operator==(const ParseWire&) const = default;
};

// The reading the engine keeps from the last text it read.
struct LastParseWire {
    std::optional<QString> text;
    std::optional<QString> keySource;
    std::optional<QString> keyCaption;

    bool operator==(const LastParseWire&) const = default;
};

// The SUMMON block; its presence tells that the engine supports SUMMON.
struct SummonWire {
    bool open = false;
    std::optional<LastParseWire> lastParse;

    bool operator==(const SummonWire&) const = default;
};

// A reply to a text reading: the reading and, when the reply carries one, the
// intent it leads to (taken as sent, not clamped).
struct ParseReply {
    ParseWire reading;
    std::optional<Intent> intent;

    bool operator==(const ParseReply&) const = default;
};

ParseItem decodeParseItem(simdjson::dom::object json);
ParseWire decodeParseWire(simdjson::dom::object json);
LastParseWire decodeLastParseWire(simdjson::dom::object json);
SummonWire decodeSummonWire(simdjson::dom::object json);

// The reply body of "summon" with {"text"}. The reading comes from the first
// of the top object, its "parse" and its "result" that holds "understood" or
// "unsure"; nothing when none does or the body is not a JSON object.
std::optional<ParseReply> decodeParseReply(QByteArrayView body);

} // namespace engine
