/*
 * Checks the functions that turn simdjson elements into optional Qt and C++ values, with an empty
 * result where a value has the wrong kind or size. readValue wraps a piece of JSON in an object,
 * parses it with readJsonObject and hands the element to one reader. Elements belong to the parsed
 * document, so the tests read inside the callback and let just plain values out. Further cases
 * cover key conversion, refused documents, shared texts and a parse within a parse.
 */
#include "TestClass.h"
#include "engine/wire/BlockReading.h"
#include "engine/wire/JsonDocument.h"
#include "engine/wire/Lenient.h"
#include "engine/wire/TextPool.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace engine;

namespace {

// Reads the value under "v" of {"v": <json>} with `read`.
template <class Read> auto readValue(const QByteArray& json, Read read) {
    using Result = decltype(read(std::declval<simdjson::dom::element>()));
    // readJsonObject accepts only an object at the top, so a bare number or list has to be wrapped
    // first.
    const QByteArray document = "{\"v\": " + json + "}";
    // The element is read inside the callback, while the parsed document is still there. The key v
    // is always present, which lets value_unsafe skip the error check.
    const auto result = wire::readJsonObject(
        document, [&](simdjson::dom::object object) { return read(object["v"].value_unsafe()); });
    // A refused document and a value the reader turned down both end as an empty result here, so a
    // table row that expects one does not tell which happened; strictDocuments tests refusal by
    // itself.
    return result.value_or(Result{});
}

using OptInt = std::optional<qint64>;
using OptReal = std::optional<double>;

struct Probe {
    qint64 count = 0;
    bool operator==(const Probe&) const = default;
};
Probe decodeProbe(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 1> names{"count"};
    const wire::Fields f(json, names);
    Probe p;
    // A missing or wrongly typed count leaves the 0 of the declaration; the record itself still
    // counts as read.
    wire::assign(p.count, f.lenientInt("count"));
    return p;
}

} // namespace

Q_DECLARE_METATYPE(OptInt)
Q_DECLARE_METATYPE(OptReal)

class TestLenient : public QObject {
    Q_OBJECT

private slots:
    void roundedInt_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<OptInt>("expected");
        const double inf = std::numeric_limits<double>::infinity();
        // Halves go away from zero on both sides, unlike a half-up rule, which would give -2 for
        // -2.5.
        QTest::newRow("half up") << 2.5 << OptInt(3);
        QTest::newRow("half down") << -2.5 << OptInt(-3);
        QTest::newRow("0.5") << 0.5 << OptInt(1);
        QTest::newRow("-0.5") << -0.5 << OptInt(-1);
        QTest::newRow("-0.49") << -0.49 << OptInt(0);
        // This would round down to the bound of 1000000000, but the unrounded value is already
        // past it and is refused. The next row starts inside and may round up onto the bound.
        QTest::newRow("bound tested before rounding") << 1000000000.4 << OptInt();
        QTest::newRow("rounds up to the bound") << 999999999.5 << OptInt(1000000000);
        QTest::newRow("999999999.6") << 999999999.6 << OptInt(1000000000);
        QTest::newRow("negative bound") << -1e9 << OptInt(-1000000000);
        QTest::newRow("infinity") << inf << OptInt();
        QTest::newRow("minus infinity") << -inf << OptInt();
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << OptInt();
    }
    void roundedInt() {
        QFETCH(double, x);
        QFETCH(OptInt, expected);
        QCOMPARE(wire::roundedInt(x), expected);
    }

    void lenientInt_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<OptInt>("expected");
        QTest::newRow("7") << QByteArray("7") << OptInt(7);
        QTest::newRow("7.0") << QByteArray("7.0") << OptInt(7);
        QTest::newRow("7.5") << QByteArray("7.5") << OptInt(8);
        QTest::newRow("-7.5") << QByteArray("-7.5") << OptInt(-8);
        QTest::newRow("1e9") << QByteArray("1e9") << OptInt(1000000000);
        QTest::newRow("-1e9") << QByteArray("-1e9") << OptInt(-1000000000);
        QTest::newRow("integer at the bound") << QByteArray("1000000000") << OptInt(1000000000);
        QTest::newRow("1000000001") << QByteArray("1000000001") << OptInt();
        QTest::newRow("-1000000001") << QByteArray("-1000000001") << OptInt();
        QTest::newRow("1e10") << QByteArray("1e10") << OptInt();
        QTest::newRow("1e30") << QByteArray("1e30") << OptInt();
        // 2 to the power of 64, the first whole number that no 64-bit integer type holds; the next
        // row is the largest that the unsigned type holds. Neither may wrap to a small value.
        QTest::newRow("beyond unsigned 64-bit") << QByteArray("18446744073709551616") << OptInt();
        QTest::newRow("unsigned 64-bit") << QByteArray("18446744073709551615") << OptInt();
        QTest::newRow("beyond 64-bit") << QByteArray("123456789012345678901234567890") << OptInt();
        QTest::newRow("real overflow") << QByteArray("1e400") << OptInt();
        // Too small for a double, so it reads as 0, while a number too large is refused.
        QTest::newRow("tiny real") << QByteArray("1e-400") << OptInt(0);
        // The exponent outweighs the 5001 digits: the value is about 1.8 times 10 to the 5000,
        // divided by 10 to the 999999999, so it reads as 0.
        QTest::newRow("long digits, extreme exponent")
            << QByteArray("1" + QByteArray(5000, '7') + "e-999999999") << OptInt(0);
        // The digits alone are 2.5 times 10 to the -401, below any double. With e401 the value is
        // 2.5, which rounds to 3, so digits and exponent have to be judged together.
        QTest::newRow("long digits, exponent back in range")
            << QByteArray("0." + QByteArray(400, '0') + "25e401") << OptInt(3);
        QTest::newRow("-0") << QByteArray("-0") << OptInt(0);
        // Number forms are taken freely but kinds are not converted: a text that spells 7 and a
        // true do not become numbers.
        QTest::newRow("text") << QByteArray("\"7\"") << OptInt();
        QTest::newRow("true") << QByteArray("true") << OptInt();
        QTest::newRow("null") << QByteArray("null") << OptInt();
        QTest::newRow("list") << QByteArray("[7]") << OptInt();
        QTest::newRow("object") << QByteArray("{\"a\":7}") << OptInt();
    }
    void lenientInt() {
        QFETCH(QByteArray, json);
        QFETCH(OptInt, expected);
        QCOMPARE(readValue(json, wire::lenientInt), expected);
    }

    void lenientDouble_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<OptReal>("expected");
        QTest::newRow("3") << QByteArray("3") << OptReal(3.0);
        QTest::newRow("0.25") << QByteArray("0.25") << OptReal(0.25);
        QTest::newRow("-1.5e3") << QByteArray("-1.5e3") << OptReal(-1500.0);
        // Refused as an integer in the table above, but as a real it is kept, at the nearest
        // double.
        QTest::newRow("beyond 64-bit")
            << QByteArray("123456789012345678901234567890") << OptReal(1.2345678901234568e29);
        QTest::newRow("beyond signed 64-bit")
            << QByteArray("9223372036854775808") << OptReal(9223372036854775808.0);
        QTest::newRow("overflow is not finite") << QByteArray("1e400") << OptReal();
        QTest::newRow("negative overflow") << QByteArray("-1e400") << OptReal();
        // The largest double has to stay apart from overflow: a reader that treats this value as a
        // sign of infinity would drop it.
        QTest::newRow("largest finite")
            << QByteArray("1.7976931348623157e308") << OptReal(std::numeric_limits<double>::max());
        QTest::newRow("negative largest finite") << QByteArray("-1.7976931348623157e308")
                                                 << OptReal(-std::numeric_limits<double>::max());
        // 18 digits and 291 zeros are 309 digits, the same number as above written out without an
        // exponent.
        QTest::newRow("largest finite as a 309-digit integer")
            << QByteArray("179769313486231570" + QByteArray(291, '0'))
            << OptReal(std::numeric_limits<double>::max());
        QTest::newRow("text") << QByteArray("\"0.25\"") << OptReal();
        QTest::newRow("false") << QByteArray("false") << OptReal();
        QTest::newRow("null") << QByteArray("null") << OptReal();
    }
    void lenientDouble() {
        QFETCH(QByteArray, json);
        QFETCH(OptReal, expected);
        QCOMPARE(readValue(json, wire::lenientDouble), expected);
    }

    void plainKinds() {
        QCOMPARE(readValue("true", wire::readBoolean), std::optional<bool>(true));
        QCOMPARE(readValue("1", wire::readBoolean), std::optional<bool>());
        QCOMPARE(readValue("\"true\"", wire::readBoolean), std::optional<bool>());
        QCOMPARE(readValue("\"a\\u00e9\\n\"", wire::readText),
                 std::optional<QString>(QStringLiteral("a\u00e9\n")));
        // A leading byte-order mark is part of the text, in values and keys.
        const QString bom(QChar(0xFEFF));
        // The literal is split because a hex escape takes in each hex digit that follows: BF and a
        // would run together into one escape. The k and v further down are no hex digits, so they
        // need no split.
        QCOMPARE(readValue("\"\xEF\xBB\xBF"
                           "a\"",
                           wire::readText),
                 std::optional<QString>(bom + "a"));
        QCOMPARE(readValue("\"\\ufeff\"", wire::readText), std::optional<QString>(bom));
        QCOMPARE(readValue("[\"\\ufeffa\"]", wire::readTextList),
                 std::optional<QStringList>(QStringList{bom + "a"}));
        QCOMPARE(readValue("{\"\xEF\xBB\xBFk\": \"\xEF\xBB\xBFv\"}", wire::readTextMap),
                 (std::optional<QMap<QString, QString>>({{bom + "k", bom + "v"}})));
        QCOMPARE(readValue("{\"\xEF\xBB\xBFk\": 2}", blocks::readCountMap),
                 (std::optional<QMap<QString, qint64>>({{bom + "k", 2}})));
        QCOMPARE(readValue("{\"\xEF\xBB\xBFk\": true}", blocks::readBooleanMap),
                 (std::optional<QMap<QString, bool>>({{bom + "k", true}})));
        {
            wire::TextPool pool; // pooled texts keep it too
            const wire::TextPoolScope scope(&pool);
            QCOMPARE(wire::messageText("\xEF\xBB\xBF"
                                       "a"),
                     bom + "a");
            QCOMPARE(wire::cleanedMessageText("\xEF\xBB\xBF"
                                              "a"),
                     bom + "a");
        }
        QCOMPARE(readValue("5", wire::readText), std::optional<QString>());
        QCOMPARE(readValue("null", wire::readText), std::optional<QString>());
    }

    // Lists and maps read all or nothing.
    void listsAndMaps() {
        using Reals = std::optional<QList<double>>;
        QCOMPARE(readValue("[0.5, 1]", wire::readRealList), Reals(QList<double>{0.5, 1.0}));
        QCOMPARE(readValue("[0.5, 1, null]", wire::readRealList), Reals());
        QCOMPARE(readValue("[0.5, \"1\"]", wire::readRealList), Reals());
        // An empty list is a value of its own, apart from the empty result that a wrong kind such
        // as {} gives.
        QCOMPARE(readValue("[]", wire::readRealList), Reals(QList<double>{}));
        QCOMPARE(readValue("{}", wire::readRealList), Reals());
        // Inside a list an overflow is kept as infinity, where lenientDouble refuses it. The list
        // keeps its length, and the caller has to expect values that are not finite.
        const Reals overflow = readValue("[1e400, 0.5]", wire::readRealList);
        QVERIFY(overflow && overflow->size() == 2 && std::isinf(overflow->at(0)));
        // Overflows and the largest finite reals side by side keep apart.
        const double max = std::numeric_limits<double>::max();
        const double inf = std::numeric_limits<double>::infinity();
        // Infinity and the largest double stand next to each other with both signs. The last
        // number is the double just below the largest, which nextafter gives.
        QCOMPARE(readValue("[1e400, 1.7976931348623157e308, -1e999, -1.7976931348623157e308, "
                           "1.7976931348623155e308]",
                           wire::readRealList),
                 Reals(QList<double>{inf, max, -inf, -max, std::nextafter(max, 0.0)}));
        using RealMap = std::optional<QMap<QString, double>>;
        QCOMPARE(readValue("{\"a\": 1.7976931348623157e308, \"b\": 2e308}", wire::readRealMap),
                 RealMap(QMap<QString, double>{{"a", max}, {"b", inf}}));

        using Texts = std::optional<QStringList>;
        QCOMPARE(readValue("[\"a\", \"b\"]", wire::readTextList), Texts(QStringList{"a", "b"}));
        QCOMPARE(readValue("[\"a\", null]", wire::readTextList), Texts());
        QCOMPARE(readValue("[\"a\", 3]", wire::readTextList), Texts());

        using Probes = std::optional<QList<Probe>>;
        const auto probes = [](simdjson::dom::element e) {
            return wire::readRecordList(e, decodeProbe);
        };
        QCOMPARE(readValue("[{}, {}]", probes), Probes(QList<Probe>{{}, {}}));
        // A wrong field harms just its own record, which keeps the default 0, while a list item
        // that is no object drops the whole list, as the next rows show.
        QCOMPARE(readValue("[{\"count\": 2}, {\"count\": \"x\"}]", probes),
                 Probes(QList<Probe>{{2}, {}}));
        QCOMPARE(readValue("[{}, 3]", probes), Probes());
        QCOMPARE(readValue("[{}, null]", probes), Probes());

        using RealMap = std::optional<QMap<QString, double>>;
        QCOMPARE(readValue("{\"drums\": -3, \"bass\": \"x\"}", wire::readRealMap), RealMap());
        // Map keys are names from the sender and stay as they are: lead_synth does not become
        // leadSynth, as a record's key would.
        QCOMPARE(readValue("{\"lead_synth\": -3, \"Bass\": 2}", wire::readRealMap),
                 RealMap(QMap<QString, double>{{"lead_synth", -3.0}, {"Bass", 2.0}}));
        using TextMap = std::optional<QMap<QString, QString>>;
        QCOMPARE(readValue("{\"you_2\": \"Take 2\"}", wire::readTextMap),
                 TextMap(QMap<QString, QString>{{"you_2", "Take 2"}}));
        QCOMPARE(readValue("{\"drums\": \"Drums\", \"bass\": 1}", wire::readTextMap), TextMap());
        QCOMPARE(readValue("[]", wire::readTextMap), TextMap());

        using ProbeMap = std::optional<QMap<QString, Probe>>;
        const auto probeMap = [](simdjson::dom::element e) {
            return wire::readRecordMap(e, decodeProbe);
        };
        QCOMPARE(readValue("{\"a_b\": {\"count\": 1}}", probeMap),
                 ProbeMap(QMap<QString, Probe>{{"a_b", {1}}}));
        QCOMPARE(readValue("{\"a\": {}, \"b\": 2}", probeMap), ProbeMap());
    }

    void camelKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("snake") << "beats_to_next_bar"
                               << "beatsToNextBar";
        // With an underscore between words, letters are made small and each word after the first
        // gets a capital: SONG_BARS becomes song and bars, then songBars.
        QTest::newRow("capitals") << "SONG_BARS"
                                  << "songBars";
        QTest::newRow("mixed case words") << "sOnG_bArS"
                                          << "songBars";
        QTest::newRow("no underscore unchanged") << "songBars"
                                                 << "songBars";
        // Without an underscore between words the key is left alone, capitals included.
        // recordFields relies on that where SongBars matches nothing.
        QTest::newRow("no underscore keeps case") << "SongBars"
                                                  << "SongBars";
        // Underscores at the ends are kept in number, here two before and one behind; only those
        // between words vanish.
        QTest::newRow("leading and trailing kept") << "__song_bars_"
                                                   << "__songBars_";
        QTest::newRow("doubled underscore") << "song__bars"
                                            << "songBars";
        QTest::newRow("only leading underscore") << "_bar"
                                                 << "_bar";
        QTest::newRow("underscores only") << "___"
                                          << "___";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("hyphen is not a separator") << "song-bars"
                                                   << "song-bars";
        QTest::newRow("digits") << "you_2"
                                << "you2";
    }
    void camelKey() {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(wire::camelKey(key.toStdString())), expected);
    }

    // Record keys go through the conversion; aliases and presence.
    void recordFields() {
        // Holds the answers as plain values, so nothing points into the parsed document once the
        // callback has returned.
        struct Read {
            std::optional<qint64> songBars;
            bool hasAtmos = false;
            std::optional<double> alias;
            std::optional<QString> label;
        };
        const auto read = [](const QByteArray& json) {
            return wire::readJsonObject(json,
                                        [](simdjson::dom::object object) {
                                            // Each name later asked of f is in this list, in its
                                            // converted form: the sent key song_bars is looked up
                                            // as songBars.
                                            static constexpr std::array<std::string_view, 6> names{
                                                "songBars",      "atmos",         "defaultDb",
                                                "defaultGainDb", "gainDefaultDb", "label"};
                                            const wire::Fields f(object, names);
                                            // firstOf takes the first entry with a value, in the
                                            // order written here and not in that of the message.
                                            return Read{
                                                f.lenientInt("songBars"), f.has("atmos"),
                                                wire::firstOf({f.lenientDouble("defaultDb"),
                                                               f.lenientDouble("defaultGainDb"),
                                                               f.lenientDouble("gainDefaultDb")}),
                                                f.text("label")};
                                        })
                .value();
        };
        QCOMPARE(read(R"({"song_bars": 32})").songBars, OptInt(32));
        QCOMPARE(read(R"({"songBars": 32})").songBars, OptInt(32));
        QCOMPARE(read(R"({"SONG_BARS": 32})").songBars, OptInt(32));
        QCOMPARE(read(R"({"SongBars": 32})").songBars, OptInt());
        QCOMPARE(read(R"({"song-bars": 32})").songBars, OptInt());
        QCOMPARE(read(R"({"atmos": null})").hasAtmos, true);
        // The key was sent, and has asks for no more than that, so null and a wrong kind count as
        // present.
        QCOMPARE(read(R"({"atmos": 5})").hasAtmos, true);
        QCOMPARE(read(R"({})").hasAtmos, false);
        QCOMPARE(read(R"({"default_db": "x", "default_gain_db": -6})").alias, OptReal(-6));
        // default_db wins though it was sent second.
        QCOMPARE(read(R"({"gain_default_db": -2, "default_db": -1})").alias, OptReal(-1));
        QCOMPARE(read(R"({"gain_default_db": -2})").alias, OptReal(-2));
        QCOMPARE(read(R"({"default_db": null})").alias, OptReal());
        // Runs of underscores vanish; a converted key longer than any name
        // matches nothing.
        QCOMPARE(read("{\"song" + QByteArray(200, '_') + "bars\": 32}").songBars, OptInt(32));
        QCOMPARE(read("{\"" + QByteArray(200, 'a') + "_b\": \"x\"}").label,
                 std::optional<QString>());
    }

    void strictDocuments_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("object");
        QTest::newRow("object") << QByteArray("{}") << true;
        QTest::newRow("list") << QByteArray("[]") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("text") << QByteArray("\"text\"") << false;
        QTest::newRow("number") << QByteArray("5") << false;
        QTest::newRow("NaN") << QByteArray("{\"a\": NaN}") << false;
        QTest::newRow("Infinity") << QByteArray("{\"a\": Infinity}") << false;
        QTest::newRow("trailing comma") << QByteArray("{\"a\": 1,}") << false;
        QTest::newRow("bad number stays bad") << QByteArray("{\"a\": 1.e5}") << false;
        // Room for oversized numbers must not widen the grammar: 01 is refused also when a big
        // number stands beside it.
        QTest::newRow("bad number beside a big one")
            << QByteArray("{\"a\": 123456789012345678901234567890, \"b\": 01}") << false;
        QTest::newRow("big number inside a string untouched")
            << QByteArray("{\"a\": \"123456789012345678901234567890\", \"b\": 1e999}") << true;
        QTest::newRow("big integer")
            << QByteArray("{\"a\": -123456789012345678901234567890}") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("two values") << QByteArray("{} {}") << false;
    }
    void strictDocuments() {
        QFETCH(QByteArray, json);
        QFETCH(bool, object);
        const auto read = wire::readJsonObject(json, [](simdjson::dom::object) { return true; });
        QCOMPARE(read.has_value(), object);
    }

    // A big number in a string must come through as sent.
    void rewriteKeepsStrings() {
        // The escaped quote does not end the string, so the 1e999 behind it is still text, while
        // the one after n is a number too large for a double. Both kinds in one message show that
        // they are kept apart.
        const QByteArray json = "{\"t\": \"12345678901234567890123 \\\" 1e999\", \"n\": 1e999}";
        const auto text = wire::readJsonObject(json, [](simdjson::dom::object object) {
            return wire::readText(object["t"].value_unsafe());
        });
        QCOMPARE(text.value(), std::optional<QString>("12345678901234567890123 \" 1e999"));
    }

    // Equal texts of one message come out as one shared string, whatever the
    // number of distinct texts; nothing leaks between messages.
    void textPool() {
        // Three special texts come first, then t0 to t19999 twice over. Entry 3 + i is therefore t
        // followed by i modulo 20000, and equal texts stand 20000 apart.
        QByteArray json =
            "{\"v\": [\"Kit [DR] hit\", \"Kit [DR] hit\", \"" + QByteArray(100, 'x') + "\"";
        for (int i = 0; i < 40000; ++i) {
            json += ",\"t" + QByteArray::number(i % 20000) + "\"";
        }
        json += "]}";
        const auto read = wire::readJsonObject(json, [](simdjson::dom::object object) {
            // Declared before the scope that points to it, since locals are destroyed in reverse
            // order and the pool has to outlive the scope.
            wire::TextPool pool;
            const wire::TextPoolScope scope(&pool);
            const simdjson::dom::element v = object["v"].value_unsafe();
            return std::make_pair(wire::readTextList(v).value(),
                                  wire::readCleanedTextList(v).value());
        });
        QVERIFY(read);
        const QStringList& texts = read->first;
        const QStringList& cleaned = read->second;
        QCOMPARE(texts.size(), 40003);
        QCOMPARE(cleaned[0], QStringLiteral("Hit"));
        QVERIFY(cleaned[0].isSharedWith(cleaned[1]));
        QCOMPARE(texts[2], QString(100, u'x'));
        // Asks just for the right content of the whole list; sharing is asked below for t5 alone,
        // which the pool met early.
        for (int i = 0; i < 40000; ++i) {
            QCOMPARE(texts[i + 3], QStringLiteral("t%1").arg(i % 20000));
        }
        // Many distinct texts: the pool stops growing but answers stay right.
        QVERIFY(texts[3 + 5].isSharedWith(texts[3 + 20005]));
        // The scope ended with the callback, so no pool may be current any more.
        QCOMPARE(wire::TextPool::current(), nullptr);
    }

    // Reading may nest (a decoder parsing an inner document).
    void nestedDocuments() {
        // Unescaped once by C++ and once by JSON, the inner text is {"v": 4}.
        const auto outer = wire::readJsonObject(
            QByteArray("{\"inner\": \"{\\\"v\\\": 4}\"}"), [](simdjson::dom::object o) {
                const QString inner = wire::readText(o["inner"].value_unsafe()).value();
                // Needs storage apart from the outer parse: simdjson elements point into their
                // parser's document, and a second parse with the same parser would make o invalid.
                const auto v = wire::readJsonObject(inner.toUtf8(), [](simdjson::dom::object i) {
                    return wire::lenientInt(i["v"].value_unsafe());
                });
                // The outer document is still intact after the inner parse.
                return std::make_pair(v.value(), wire::readText(o["inner"].value_unsafe()));
            });
        QCOMPARE(outer->first, OptInt(4));
        QCOMPARE(outer->second, std::optional<QString>("{\"v\": 4}"));
    }
};

VELMORIN_TEST(tst_wire_lenient, TestLenient, Core)
#include "tst_lenient.moc"
