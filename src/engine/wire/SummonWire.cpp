/*
 * Decodes the engine's reading of typed intent text and the SUMMON state. decodeParseWire builds a
 * full reading from its items, while decodeSummonWire carries the short form made by
 * decodeLastParseWire. decodeParseReply first finds which object of a reply holds the reading,
 * then decodes that object and looks for an intent inside it or at the top.
 */
#include "engine/wire/SummonWire.h"

#include "engine/wire/DecimalText.h"
#include "engine/wire/JsonDocument.h"
#include "engine/wire/Lenient.h"

#include <cmath>

namespace engine {

namespace {

// Tries text, then number, then Boolean; a value that is none of these, such as a list, gives an
// empty string.
QString itemValueText(simdjson::dom::element value) {
    if (std::optional<QString> text = wire::readText(value)) {
        return std::move(*text);
    }
    if (wire::isNumber(value)) {
        const double x = wire::realValue(value);
        // Whole numbers print without decimals, so 120.0 gives "120" while 0.5 goes to
        // twoDecimals. The 1e15 bound keeps the cast to qint64 in range; an infinity passes the
        // floor test and is stopped only by this bound.
        if (std::floor(x) == x && std::fabs(x) < 1e15) {
            return QString::number(static_cast<qint64>(x));
        }
        return wire::twoDecimals(x);
    }
    if (const std::optional<bool> flag = wire::readBoolean(value)) {
        return *flag ? QStringLiteral("on") : QStringLiteral("off");
    }
    return {};
}

} // namespace

ParseItem decodeParseItem(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 3> names{"field", "value", "from"};
    const wire::Fields f(json, names);
    ParseItem item;
    wire::assign(item.field, f.text("field"));
    if (const std::optional<simdjson::dom::element> value = f.value("value")) {
        item.value = itemValueText(*value);
    }
    wire::assign(item.from, f.text("from"));
    return item;
}

ParseWire decodeParseWire(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 7> names{
        "understood", "unsure", "ignored", "unknown", "text", "keySource", "keyCaption"};
    const wire::Fields f(json, names);
    ParseWire reading;
    wire::assign(reading.understood, f.recordList("understood", decodeParseItem));
    wire::assign(reading.unsure, f.textList("unsure"));
    wire::assign(reading.ignored, wire::firstOf({f.textList("ignored"), f.textList("unknown")}));
    reading.text = f.text("text");
    reading.keySource = f.text("keySource");
    reading.keyCaption = f.text("keyCaption");
    return reading;
}

LastParseWire decodeLastParseWire(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 3> names{"text", "keySource", "keyCaption"};
    const wire::Fields f(json, names);
    LastParseWire last;
    last.text = f.text("text");
    last.keySource = f.text("keySource");
    last.keyCaption = f.text("keyCaption");
    return last;
}

SummonWire decodeSummonWire(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 2> names{"open", "lastParse"};
    const wire::Fields f(json, names);
    SummonWire summon;
    wire::assign(summon.open, f.boolean("open"));
    summon.lastParse = f.record("lastParse", decodeLastParseWire);
    return summon;
}

std::optional<ParseReply> decodeParseReply(QByteArrayView body) {
    const auto read = [](simdjson::dom::object top) -> std::optional<ParseReply> {
        // One list serves the top object and the nested ones, as `consider` looks for the same
        // names in each.
        static constexpr std::array<std::string_view, 5> names{"understood", "unsure", "intent",
                                                               "parse", "result"};
        const wire::Fields topFields(top, names);
        std::optional<simdjson::dom::object> candidate;
        std::optional<simdjson::dom::element> intentValue;
        // Once a candidate is set, later calls do nothing, so the order of the calls below decides
        // which object wins. The candidate's own intent is taken along with it.
        const auto consider = [&](simdjson::dom::object object) {
            if (candidate) {
                return;
            }
            const wire::Fields fields(object, names);
            if (fields.has("understood") || fields.has("unsure")) {
                candidate = object;
                intentValue = fields.value("intent");
            }
        };
        consider(top);
        for (const std::string_view nested :
             {std::string_view("parse"), std::string_view("result")}) {
            if (const std::optional<simdjson::dom::element> value = topFields.value(nested)) {
                simdjson::dom::object object;
                // A "parse" or "result" that is not an object is passed over without failing the
                // reply.
                if (value->get_object().get(object) == simdjson::SUCCESS) {
                    consider(object);
                }
            }
        }
        if (!candidate) {
            return std::nullopt;
        }
        // A nested reading may have its intent beside it instead of inside: with "parse" holding
        // "unsure" and "intent" at the top level, the top one is used. An intent inside the
        // candidate takes precedence.
        if (!intentValue) {
            intentValue = topFields.value("intent");
        }
        ParseReply reply{decodeParseWire(*candidate), std::nullopt};
        if (intentValue) {
            reply.intent = wire::readRecord(*intentValue, decodeIntent);
        }
        return reply;
    };
    // An unreadable body and a body without a reading both end as an empty result.
    if (std::optional<std::optional<ParseReply>> reply = wire::readJsonObject(body, read)) {
        return *reply;
    }
    return std::nullopt;
}

} // namespace engine
