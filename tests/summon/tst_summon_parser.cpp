/*
 * Feeds short English music descriptions to SummonParser and checks both the Intent it returns and
 * its record of the words it understood, was unsure of or ignored. The table-driven tests run
 * parse() on a row's text and a base Intent, flatten the understood items with itemsText() and
 * compare them with the expected strings, then check the Intent fields. splitWords() and
 * readNumber() are also tested alone, because the parse cases depend on how they cut words and
 * accept numbers. No state is shared between tests: each builds its own base Intent, whose values
 * show through wherever the text says nothing.
 */
#include "TestClass.h"
#include "summon/model/SummonParser.h"

#include <QTest>
#include <cmath>

using engine::Intent;
using summon::SummonParser;

namespace {

// "field=value<from", one per understood item, in order.
QStringList itemsText(const engine::ParseWire& parse) {
    // Keeps the order of parse.understood, so comparing the list checks reading order as well as
    // content. The value is the parser's display text, such as 0.20, so the Intent's own number
    // has to be checked separately.
    QStringList out;
    for (const engine::ParseItem& item : parse.understood) {
        out << item.field + QLatin1Char('=') + item.value + QLatin1Char('<') + item.from;
    }
    return out;
}

// Lanes stored as false are skipped, so a lane switched off and a lane that is absent look the
// same in the result. The names come in the palette's iteration order, and the expected lists in
// palette_data() are written alphabetically to match.
QStringList lanesOn(const Intent& intent) {
    QStringList out;
    for (auto it = intent.palette.cbegin(); it != intent.palette.cend(); ++it) {
        if (it.value()) {
            out << it.key();
        }
    }
    return out;
}

// The base tempo matters even for texts that never mention one, because lengths given in minutes
// or seconds are turned into bars with it.
Intent baseAt(double bpm) {
    Intent base;
    base.bpm = bpm;
    return base;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name without that suffix, so the two must be renamed together. Q_OBJECT in a
// .cpp file also requires the .moc include at the end.
class SummonParserTest : public QObject {
    Q_OBJECT

private slots:
    void workedSentence();
    void emptyText();
    void splitting_data();
    void splitting();
    void numbers_data();
    void numbers();
    void keys_data();
    void keys();
    void darkWordsMakeMinorOnlyWithoutAKey_data();
    void darkWordsMakeMinorOnlyWithoutAKey();
    void lengths_data();
    void lengths();
    void moods_data();
    void moods();
    void feel_data();
    void feel();
    void arcs_data();
    void arcs();
    void tempoFeels();
    void genres_data();
    void genres();
    void palette_data();
    void palette();
    void ignoredWords_data();
    void ignoredWords();
};

// Covers one sentence that touches mood, key, tempo, length, feel and palette at once. Mood words
// add to a running value while the others set theirs: brightness starts at 0.5, Dark takes it to
// 0.2 and heavy to 0.1, and heavy also lifts intensity from 0.4 to 0.65.
void SummonParserTest::workedSentence() {
    const QString text =
        QStringLiteral("Dark and heavy in F# minor, 120 bpm, 32 bars, loose swing, no drums");
    const SummonParser::Result r = SummonParser::parse(text, Intent());
    // The extra parentheses around the list are needed because the preprocessor would otherwise
    // treat the commas inside the braces as separators between macro arguments.
    QCOMPARE(itemsText(r.parse), (QStringList{
                                     QStringLiteral("mood.bright=0.20<Dark"),
                                     QStringLiteral("mood.bright=0.10<heavy"),
                                     QStringLiteral("mood.intense=0.65<heavy"),
                                     QStringLiteral("key=F\u266F minor<in F# minor"),
                                     QStringLiteral("bpm=120<120 bpm"),
                                     QStringLiteral("length_bars=32<32 bars"),
                                     QStringLiteral("feel.loose=0.75<loose"),
                                     QStringLiteral("feel.swing=0.70<swing"),
                                     QStringLiteral("palette.drums=off<no drums"),
                                 }));
    // Filler words such as "and" and "in" must not turn up as ignored, so a sentence that is read
    // completely leaves both lists empty.
    QVERIFY(r.parse.unsure.isEmpty());
    QVERIFY(r.parse.ignored.isEmpty());
    QVERIFY(!r.parse.text);
    QCOMPARE(r.parse.keySource, QStringLiteral("said"));
    QCOMPARE(r.parse.keyCaption, QStringLiteral("F\u266F minor \u00B7 as you said"));

    Intent expected;
    expected.text = text;
    expected.bright = 0.1;
    expected.intense = 0.65;
    expected.tonic = 6;
    expected.minor = true;
    expected.bpm = 120;
    expected.lengthBars = 32;
    expected.swing = 0.7;
    expected.loose = 0.75;
    expected.palette.insert(QStringLiteral("drums"), false);
    // Brightness and intensity are sums of decimal steps and may carry rounding error, so they are
    // checked with a tolerance first. The parsed values are then copied into expected, which lets
    // the whole-Intent comparison below test the remaining fields without failing on the last
    // bits.
    QVERIFY(std::abs(r.intent.bright - 0.1) < 1e-9);
    QVERIFY(std::abs(r.intent.intense - 0.65) < 1e-9);
    expected.bright = r.intent.bright;
    expected.intense = r.intent.intense;
    QVERIFY(r.intent == expected);
}

// With no words, parse() still clamps the base and still fills in the key source and caption. The
// caption is built from the base key: tonic 4 counts semitones up from C, which gives E, and minor
// false gives major.
void SummonParserTest::emptyText() {
    Intent base;
    base.tonic = 4;
    base.minor = false;
    base.bright = 1.7; // clamped even without words
    const SummonParser::Result r = SummonParser::parse(QString(), base);
    QVERIFY(r.parse.understood.isEmpty());
    QVERIFY(r.parse.unsure.isEmpty());
    QVERIFY(r.parse.ignored.isEmpty());
    QCOMPARE(r.parse.keySource, QStringLiteral("genre_default"));
    QCOMPARE(r.parse.keyCaption, QStringLiteral("E major \u00B7 the genre's usual key"));
    QCOMPARE(r.intent.bright, 1.0);
    QCOMPARE(r.intent.tonic, 4);
}

void SummonParserTest::splitting_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("joiners stay in words")
        << QStringLiteral("lo-fi, r&b (F#) don't 120bpm A\u266D")
        << QStringList{QStringLiteral("lo-fi"),  QStringLiteral("r&b"),
                       QStringLiteral("F#"),     QStringLiteral("don't"),
                       QStringLiteral("120bpm"), QStringLiteral("A\u266D")};
    // The full stop is not part of a number here, so decimals cannot be written in a description:
    // 1.5 becomes the words 1 and 5. tempoFeels() relies on this when 92.5 is read as 92.
    QTest::newRow("a full stop splits numbers")
        << QStringLiteral("1.5/bars") << QStringList{"1", "5", "bars"};
    // These script letters each take two UTF-16 units, so the splitter has to classify whole code
    // points; testing single QChars would find surrogates instead of letters and break the word
    // apart.
    QTest::newRow("letters beyond the basic plane")
        << QStringLiteral("\U0001D49C\U0001D49E \u00E9t\u00E9!")
        << QStringList{QStringLiteral("\U0001D49C\U0001D49E"), QStringLiteral("\u00E9t\u00E9")};
    // The clef also lies beyond the basic plane but is a symbol, not a letter, so it separates
    // words. The flat sign in the first row is a symbol too, yet it stays in its word because key
    // names need it.
    QTest::newRow("music symbols separate")
        << QStringLiteral("a\U0001D11Eb") << QStringList{"a", "b"};
    QTest::newRow("nothing but separators") << QStringLiteral(" ,.;  ") << QStringList{};
}

void SummonParserTest::splitting() {
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(SummonParser::splitWords(text), words);
}

// The whole word must form a number, so 90bpm is refused here and the joined form has to be
// handled by the tempo reading. Exponents, signs, hexadecimal and infinity are accepted, which
// means callers must range-check what they get. Where reads is false, the value column is a filler
// that is not compared.
void SummonParserTest::numbers_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << "90" << true << 90.0;
    QTest::newRow("exponent") << "1e2" << true << 100.0;
    QTest::newRow("negative") << "-5" << true << -5.0;
    QTest::newRow("hexadecimal") << "0x10" << true << 16.0;
    QTest::newRow("infinity") << "inf" << true << qInf();
    QTest::newRow("trailing letters") << "90bpm" << false << 0.0;
    QTest::newRow("half an exponent") << "1e" << false << 0.0;
    QTest::newRow("other digits") << QStringLiteral("\u0661\u0662") << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
}

void SummonParserTest::numbers() {
    QFETCH(QString, word);
    QFETCH(bool, reads);
    QFETCH(double, value);
    const std::optional<double> n = SummonParser::readNumber(word);
    QCOMPARE(n.has_value(), reads);
    if (reads) {
        QCOMPARE(*n, value);
    }
    // NaN does not equal itself under ==, so it has no row in the table and only the presence of a
    // result is checked. A caller that gets a number back must therefore still expect NaN.
    QVERIFY(SummonParser::readNumber(u"nan").has_value());
}

// Tonics count semitones from C = 0, so A is 9 and B flat is 10. A key needs evidence beyond a
// bare letter: a mode as in "A minor", a lead-in word as in "in c", or a capital with m as in Cm.
void SummonParserTest::keys_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("item"); // empty: no key read
    QTest::addColumn<int>("tonic");
    QTest::addColumn<bool>("minor");
    QTest::addColumn<bool>("unsure");
    // The base is C major (tonic 0, minor false), so an unsure mode leaves
    // minor false and no key leaves tonic 0.
    QTest::newRow("a alone") << "a"
                             << "" << 0 << false << false;
    QTest::newRow("C alone") << "C"
                             << "" << 0 << false << false;
    // Case decides here: lowercase cm alone is no key, while Cm in a later row is C minor.
    QTest::newRow("cm alone") << "cm"
                              << "" << 0 << false << false;
    QTest::newRow("A minor") << "A minor"
                             << "key=A minor<A minor" << 9 << true << false;
    QTest::newRow("Cm") << "Cm"
                        << "key=C minor<Cm" << 0 << true << false;
    // The lead-in word makes even a lowercase letter a key, but the mode is unknown. The item then
    // shows a question mark, the tonic is set, the mode stays as in the base and "key" is added to
    // unsure.
    QTest::newRow("in c") << "in c"
                          << "key=C ?<in c" << 0 << false << true;
    QTest::newRow("in a") << "in a"
                          << "key=A ?<in a" << 9 << false << true;
    QTest::newRow("key of Bb") << "key of Bb" << QStringLiteral("key=B\u266D ?<of Bb") << 10
                               << false << true;
    QTest::newRow("f sharp major")
        << "f sharp major" << QStringLiteral("key=F\u266F major<f sharp major") << 6 << false
        << false;
    QTest::newRow("Ebm") << "Ebm" << QStringLiteral("key=E\u266D minor<Ebm") << 3 << true << false;
    QTest::newRow("Abmaj is too long") << "Abmaj"
                                       << "" << 0 << false << false;
    // C flat lies one semitone below 0 and has to wrap round to 11, where it is written as B, not
    // as C flat.
    QTest::newRow("Cbmaj wraps below C") << "in Cb maj"
                                         << "key=B major<in Cb maj" << 11 << false << false;
    // The displayed name comes from the tonic number and not from the typed spelling: G sharp is
    // 8, which is written A flat, while 6 is written F sharp.
    QTest::newRow("G♯m is written A♭")
        << QStringLiteral("G\u266Fm") << QStringLiteral("key=A\u266D minor<G\u266Fm") << 8 << true
        << false;
    QTest::newRow("bass is no key") << "bass"
                                    << "" << 0 << false << false;
    QTest::newRow("and is no key") << "and"
                                   << "" << 0 << false << false;
    // Unlike tempo and genre, where a later word replaces an earlier one, the first key read stays
    // and later ones add no item.
    QTest::newRow("only the first key") << "Dm then Em"
                                        << "key=D minor<Dm" << 2 << true << false;
}

// Only items starting with "key=" are collected, so a row tests the key reading without depending
// on other readings of the same text. An empty item column means that no key item may appear at
// all.
void SummonParserTest::keys() {
    QFETCH(QString, text);
    QFETCH(QString, item);
    QFETCH(int, tonic);
    QFETCH(bool, minor);
    QFETCH(bool, unsure);
    Intent base;
    base.tonic = 0;
    base.minor = false;
    const SummonParser::Result r = SummonParser::parse(text, base);
    QStringList keyItems;
    for (const QString& line : itemsText(r.parse)) {
        if (line.startsWith(QLatin1String("key="))) {
            keyItems << line;
        }
    }
    QCOMPARE(keyItems, item.isEmpty() ? QStringList{} : QStringList{item});
    QCOMPARE(r.intent.tonic, tonic);
    QCOMPARE(r.intent.minor, minor);
    QCOMPARE(r.parse.unsure.contains(QStringLiteral("key")), unsure);
    QCOMPARE(r.parse.keySource,
             item.isEmpty() ? QStringLiteral("genre_default") : QStringLiteral("said"));
}

void SummonParserTest::darkWordsMakeMinorOnlyWithoutAKey_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("minor");
    QTest::newRow("dark") << "dark" << true;
    QTest::newRow("moody") << "moody" << true;
    QTest::newRow("cold") << "cold" << true;
    QTest::newRow("sad") << "sad" << true;
    QTest::newRow("warm") << "warm" << false;
    QTest::newRow("dark with a key") << "dark in C major" << false;
    // A key that is read without a mode still blocks the dark words from choosing minor, so the
    // base's major stays.
    QTest::newRow("dark with an unsure key") << "dark in c" << false;
}

void SummonParserTest::darkWordsMakeMinorOnlyWithoutAKey() {
    QFETCH(QString, text);
    QFETCH(bool, minor);
    Intent base;
    base.minor = false;
    QCOMPARE(SummonParser::parse(text, base).intent.minor, minor);
}

// Time becomes bars as minutes times bpm divided by 4, rounded to a multiple of 8 and held between
// 16 and 256. Three minutes at 120 give 90 bars, which round to 88; 30 seconds give 15, which
// round to 16; two minutes give 60, halfway between 56 and 64, and go up to 64.
void SummonParserTest::lengths_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("bpm");
    QTest::addColumn<int>("bars");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("unsure");
    QTest::addColumn<QStringList>("ignored");
    QTest::newRow("3 minutes at 120")
        << "3 minutes" << 120.0 << 88 << QStringList{"length_bars=88<3 minutes"} << QStringList{}
        << QStringList{};
    QTest::newRow("30 seconds at 120")
        << "30 seconds" << 120.0 << 16 << QStringList{"length_bars=16<30 seconds"} << QStringList{}
        << QStringList{};
    QTest::newRow("2 minutes at 90")
        << "2 minutes" << 90.0 << 48 << QStringList{"length_bars=48<2 minutes"} << QStringList{}
        << QStringList{};
    QTest::newRow("two minutes at 120")
        << "two minutes" << 120.0 << 64 << QStringList{"length_bars=64<two minutes"}
        << QStringList{} << QStringList{};
    QTest::newRow("8 bars is raised")
        << "8 bars" << 90.0 << 16 << QStringList{"length_bars=16<8 bars"} << QStringList{}
        << QStringList{};
    QTest::newRow("500 bars is lowered")
        << "500 bars" << 90.0 << 256 << QStringList{"length_bars=256<500 bars"} << QStringList{}
        << QStringList{};
    // The unit word decides the meaning. After 90, "mins" does not make a length, so 90 is taken
    // as a tempo, "mins" is ignored and the length stays at the default 64. "minutes" in the next
    // row does make a length: 2700 bars, lowered to 256.
    QTest::newRow("90 mins is a tempo") << "90 mins" << 120.0 << 64 << QStringList{"bpm=90<90"}
                                        << QStringList{} << QStringList{"mins"};
    QTest::newRow("90 minutes is a length")
        << "90 minutes" << 120.0 << 256 << QStringList{"length_bars=256<90 minutes"}
        << QStringList{} << QStringList{};
    // The tempo follows the length in the text but still counts, so the conversion to bars has to
    // wait until the tempo is known: 3 minutes at 60 give 45 bars, rounded to 48. With the base
    // tempo of 120 the result would be 88. The items nevertheless keep the order of the text.
    QTest::newRow("the tempo said counts")
        << "3 minutes at 60 bpm" << 120.0 << 48
        << QStringList{"length_bars=48<3 minutes", "bpm=60<60 bpm"} << QStringList{}
        << QStringList{};
    // A vague word sets a fixed length and marks length_bars as unsure, while a stated number of
    // bars or minutes does not.
    QTest::newRow("short") << "short" << 90.0 << 32 << QStringList{"length_bars=32<short"}
                           << QStringList{"length_bars"} << QStringList{};
    QTest::newRow("Epic") << "Epic" << 90.0 << 128 << QStringList{"length_bars=128<Epic"}
                          << QStringList{"length_bars"} << QStringList{};
    // A huge or infinite count has to be limited to 256 while it is still a double, because
    // converting an out-of-range double to int is undefined in C++.
    QTest::newRow("endless minutes")
        << "1e300 minutes" << 90.0 << 256 << QStringList{"length_bars=256<1e300 minutes"}
        << QStringList{} << QStringList{};
    QTest::newRow("inf bars") << "inf bars" << 90.0 << 256
                              << QStringList{"length_bars=256<inf bars"} << QStringList{}
                              << QStringList{};
    // NaN passes readNumber() but gives no length, so the default 64 stays. The word itself is not
    // reported as ignored because it counts as a number; only "bars" is.
    QTest::newRow("nan bars is not read")
        << "nan bars" << 90.0 << 64 << QStringList{} << QStringList{} << QStringList{"bars"};
    QTest::newRow("a number last")
        << "bars 8" << 90.0 << 64 << QStringList{} << QStringList{} << QStringList{"bars"};
}

void SummonParserTest::lengths() {
    QFETCH(QString, text);
    QFETCH(double, bpm);
    QFETCH(int, bars);
    QFETCH(QStringList, items);
    QFETCH(QStringList, unsure);
    QFETCH(QStringList, ignored);
    const SummonParser::Result r = SummonParser::parse(text, baseAt(bpm));
    QCOMPARE(r.intent.lengthBars, bars);
    QCOMPARE(itemsText(r.parse), items);
    QCOMPARE(r.parse.unsure, unsure);
    QCOMPARE(r.parse.ignored, ignored);
}

void SummonParserTest::moods_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<double>("bright");
    QTest::addColumn<double>("intense");
    QTest::newRow("happy") << "happy"
                           << QStringList{"mood.bright=0.80<happy", "mood.intense=0.45<happy"}
                           << 0.8 << 0.45;
    QTest::newRow("calm moves intensity only")
        << "calm" << QStringList{"mood.intense=0.10<calm"} << 0.5 << 0.1;
    // The items show values clamped to 0..1 while the running sum goes on unclamped: 0.5 becomes
    // 0.2, then -0.1, then -0.4, with the last two shown as 0.00. The Intent is clamped once at
    // the end.
    QTest::newRow("clamped per item and at the end")
        << "dark dark Darker"
        << QStringList{"mood.bright=0.20<dark", "mood.bright=0.00<dark", "mood.bright=0.00<Darker"}
        << 0.0 << 0.4;
    // Shows why the running sum must not be clamped at each step: three times sad gives 0.5 - 0.75
    // = -0.25, and bright adds 0.3 to reach 0.05. Clamping after each word would end at 0.3
    // instead.
    QTest::newRow("the running value goes on below zero")
        << "sad sad sad bright"
        << QStringList{"mood.bright=0.25<sad",   "mood.intense=0.30<sad", "mood.bright=0.00<sad",
                       "mood.intense=0.20<sad",  "mood.bright=0.00<sad",  "mood.intense=0.10<sad",
                       "mood.bright=0.05<bright"}
        << 0.05 << 0.1;
    QTest::newRow("euphoric uplifting")
        << "euphoric uplifting"
        << QStringList{"mood.bright=0.80<euphoric", "mood.intense=0.65<euphoric",
                       "mood.bright=1.00<uplifting", "mood.intense=0.75<uplifting"}
        << 1.0 << 0.75;
    // Brightness ends at 0.6 and not at the default 0.5 although no mood.bright item is listed:
    // the genre's mood enters the Intent without items of its own.
    QTest::newRow("a genre sets the mood first")
        << "ambient chill" << QStringList{"genre=ambient<ambient", "mood.intense=0.00<chill"} << 0.6
        << 0.0;
}

void SummonParserTest::moods() {
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QFETCH(double, bright);
    QFETCH(double, intense);
    const SummonParser::Result r = SummonParser::parse(text, Intent());
    QCOMPARE(itemsText(r.parse), items);
    QVERIFY2(std::abs(r.intent.bright - bright) < 1e-9,
             qPrintable(QString::number(r.intent.bright)));
    QVERIFY2(std::abs(r.intent.intense - intense) < 1e-9,
             qPrintable(QString::number(r.intent.intense)));
    // Negative zero passes the tolerance checks above, so the sign bit is tested separately;
    // clamping must yield plain zero.
    QVERIFY(!std::signbit(r.intent.bright) && !std::signbit(r.intent.intense));
}

// Feel words set a value outright instead of adding to it, so with several words for the same
// field the last one stands. The field that a row does not mention keeps its default, 0 for swing
// and 0.3 for loose.
void SummonParserTest::feel_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<double>("swing");
    QTest::addColumn<double>("loose");
    QTest::newRow("swung") << "swung" << QStringList{"feel.swing=0.70<swung"} << 0.7 << 0.3;
    QTest::newRow("a later word wins")
        << "Shuffle then straight"
        << QStringList{"feel.swing=0.80<Shuffle", "feel.swing=0.05<straight"} << 0.05 << 0.3;
    QTest::newRow("laid-back and robotic")
        << "laid-back robotic"
        << QStringList{"feel.loose=0.70<laid-back", "feel.loose=0.00<robotic"} << 0.0 << 0.0;
    QTest::newRow("tight") << "tight" << QStringList{"feel.loose=0.10<tight"} << 0.0 << 0.1;
}

void SummonParserTest::feel() {
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QFETCH(double, swing);
    QFETCH(double, loose);
    const SummonParser::Result r = SummonParser::parse(text, Intent());
    QCOMPARE(itemsText(r.parse), items);
    // QCOMPARE allows doubles only a relative difference, so an expected 0 has to be met exactly.
    // That works here because feel values are assigned, not summed as moods are.
    QCOMPARE(r.intent.swing, swing);
    QCOMPARE(r.intent.loose, loose);
}

void SummonParserTest::arcs_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<double>>("baseArc");
    QTest::addColumn<QList<double>>("arc");
    QTest::addColumn<QStringList>("items");
    // The rising curve is 0.8 * x^1.4 + 0.15, with x running evenly from 0 to 1. The last point
    // does not follow it: the formula would give 0.95 at x = 1, but the arc drops to 0.3 there.
    const double k1 = 0.8 * std::pow(1.0 / 3.0, 1.4) + 0.15;
    const double k2 = 0.8 * std::pow(2.0 / 3.0, 1.4) + 0.15;
    // The base arc has two points and the result four, so a short arc is lengthened before the
    // curve is laid over it. The six-point base in the next row keeps its six points, with x
    // advancing by 0.2.
    QTest::newRow("slow burn over a short arc")
        << "a slow burn" << QList<double>{0.5, 0.5} << QList<double>{0.15, k1, k2, 0.3}
        << QStringList{"energy_arc=rising<slow burn"};
    QTest::newRow("rising keeps a longer arc's length")
        << "Rising" << QList<double>{0, 0, 0, 0, 0, 0}
        << QList<double>{0.15,
                         0.8 * std::pow(0.2, 1.4) + 0.15,
                         0.8 * std::pow(0.4, 1.4) + 0.15,
                         0.8 * std::pow(0.6, 1.4) + 0.15,
                         0.8 * std::pow(0.8, 1.4) + 0.15,
                         0.3}
        << QStringList{"energy_arc=rising<Rising"};
    // "slow" only counts as part of "slow burn"; alone it leaves the base arc as it was, here
    // empty.
    QTest::newRow("slow alone is no arc")
        << "slow" << QList<double>{} << QList<double>{} << QStringList{};
}

void SummonParserTest::arcs() {
    QFETCH(QString, text);
    QFETCH(QList<double>, baseArc);
    QFETCH(QList<double>, arc);
    QFETCH(QStringList, items);
    Intent base;
    base.energyArc = baseArc;
    const SummonParser::Result r = SummonParser::parse(text, base);
    QCOMPARE(itemsText(r.parse), items);
    // QCOMPARE leaves the test on a mismatch, so the loop below cannot index past the end of the
    // parsed arc.
    QCOMPARE(r.intent.energyArc.size(), arc.size());
    for (qsizetype i = 0; i < arc.size(); ++i) {
        QVERIFY2(std::abs(r.intent.energyArc.at(i) - arc.at(i)) < 1e-12,
                 qPrintable(QString::number(i)));
    }
    // The expected values in the table come from a formula, so the two middle points are also
    // pinned to plain numbers: 0.8 * 0.2148 + 0.15 = 0.3218 and 0.8 * 0.5669 + 0.15 = 0.6035.
    if (text == QLatin1String("a slow burn")) {
        QVERIFY(std::abs(r.intent.energyArc.at(1) - 0.3218) < 1e-4);
        QVERIFY(std::abs(r.intent.energyArc.at(2) - 0.6035) < 1e-4);
    }
}

// Half time sets a flag and leaves bpm alone, so the base's 100 stays. The item is filed under bpm
// and marked unsure, since such words describe a feel and not a number.
void SummonParserTest::tempoFeels() {
    Intent base;
    base.bpm = 100;
    SummonParser::Result r = SummonParser::parse(QStringLiteral("halftime"), base);
    QVERIFY(r.intent.halfTime);
    QCOMPARE(r.intent.bpm, 100.0);
    QCOMPARE(itemsText(r.parse), QStringList{"bpm=half-time feel<halftime"});
    QCOMPARE(r.parse.unsure, QStringList{"bpm"});

    // Double time does not clear a half-time flag set earlier in the text. Both phrases are
    // listed, but "bpm" goes into unsure only once.
    r = SummonParser::parse(QStringLiteral("half time and double time"), base);
    QVERIFY(r.intent.halfTime);
    QCOMPARE(itemsText(r.parse),
             (QStringList{"bpm=half-time feel<half time", "bpm=double-time feel<double time"}));
    QCOMPARE(r.parse.unsure, QStringList{"bpm"});

    r = SummonParser::parse(QStringLiteral("double-time"), base);
    QVERIFY(!r.intent.halfTime);
    QCOMPARE(itemsText(r.parse), QStringList{"bpm=double-time feel<double-time"});

    // The last usable tempo wins. 92.5 splits into 92 and 5, where 92 replaces 128 and 5 is
    // neither a tempo nor an ignored word, because numbers are not reported as ignored.
    r = SummonParser::parse(QStringLiteral("128BPM then 92.5"), base);
    QCOMPARE(r.intent.bpm, 92.0);
    QCOMPARE(itemsText(r.parse), (QStringList{"bpm=128<128BPM", "bpm=92<92"}));
    QCOMPARE(r.parse.ignored, QStringList{"then"});

    // None of these is accepted as a tempo: 40 is too low even with bpm after it, 250 is too high,
    // and -90 must not be read as 90 by dropping its sign. The base tempo therefore stays.
    r = SummonParser::parse(QStringLiteral("40 bpm 250 -90"), base);
    QCOMPARE(r.intent.bpm, 100.0);
    QVERIFY(r.parse.understood.isEmpty());
}

// A genre brings its own profile and tempo into the Intent. Its name, its profile and the words
// that select it can all differ, so each has its own column.
void SummonParserTest::genres_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("genre");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<double>("bpm");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("unsure");
    // The last genre wins, and the earlier item is rewritten with "(not chosen)" so that the
    // conflict stays visible. Naming two different genres also makes the genre unsure, while
    // repeating one, as in the next row, does neither.
    QTest::newRow("house then lofi")
        << "house then lofi"
        << "lofi"
        << "lofi" << 80.0 << QStringList{"genre=house (not chosen)<house", "genre=lofi<lofi"}
        << QStringList{"genre"};
    QTest::newRow("house house") << "house house"
                                 << "house"
                                 << "house" << 124.0 << QStringList{"genre=house<house"}
                                 << QStringList{};
    QTest::newRow("drum & bass") << "Drum & Bass"
                                 << "drum_and_bass"
                                 << "drum_and_bass" << 174.0
                                 << QStringList{"genre=drum_and_bass<Drum & Bass"} << QStringList{};
    QTest::newRow("r&b") << "R&B"
                         << "rnb"
                         << "rnb" << 92.0 << QStringList{"genre=rnb<R&B"} << QStringList{};
    QTest::newRow("vocal pop takes the preset's profile")
        << "vocal pop"
        << "vocal_pop_lofi"
        << "tzok" << 90.0 << QStringList{"genre=vocal_pop_lofi<vocal pop"} << QStringList{};
    // The longer genre phrase takes precedence over "with bass", so no palette.bass item may
    // appear. In palette_data(), "with bass" has nothing after it and does switch the lane on.
    QTest::newRow("with bass music names a genre")
        << "with bass music"
        << "electronic_bass"
        << "zelkor" << 140.0 << QStringList{"genre=electronic_bass<bass music"} << QStringList{};
    QTest::newRow("a tempo after the genre wins")
        << "trap 70 bpm"
        << "trap"
        << "trap" << 70.0 << QStringList{"genre=trap<trap", "bpm=70<70 bpm"} << QStringList{};
}

void SummonParserTest::genres() {
    QFETCH(QString, text);
    QFETCH(QString, genre);
    QFETCH(QString, profile);
    QFETCH(double, bpm);
    QFETCH(QStringList, items);
    QFETCH(QStringList, unsure);
    const SummonParser::Result r = SummonParser::parse(text, Intent());
    QCOMPARE(r.intent.genre, genre);
    QCOMPARE(r.intent.profile, profile);
    QCOMPARE(r.intent.bpm, bpm);
    QCOMPARE(itemsText(r.parse), items);
    QCOMPARE(r.parse.unsure, unsure);
}

// Lane wishes have to be applied over the genre's palette wherever they stand in the text, or a
// genre named later would overwrite them.
void SummonParserTest::palette_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("on");
    QTest::addColumn<QStringList>("items");
    // The default base palette has every lane on but vocal.
    QTest::newRow("with bass at the end")
        << "lofi with bass" << QStringList{"bass", "chords", "drums", "pads"}
        << QStringList{"genre=lofi<lofi", "palette.bass=on<with bass"};
    QTest::newRow("with vocals survives the genre")
        << "lofi with vocals" << QStringList{"bass", "chords", "drums", "pads", "vocal"}
        << QStringList{"genre=lofi<lofi", "palette.vocal=on<with vocals"};
    // The drums are requested before the genre is named and must still be on after the genre has
    // set its own lanes.
    QTest::newRow("with drums before the genre")
        << "with drums, ambient" << QStringList{"chords", "drums", "lead", "pads"}
        << QStringList{"palette.drums=on<with drums", "genre=ambient<ambient"};
    // Of two wishes for the same lane the later one counts, but both stay in the items. The lane
    // is off in the end, even with a genre following.
    QTest::newRow("with then no") << "with vocals, no vocals, indie"
                                  << QStringList{"bass", "chords", "drums", "lead"}
                                  << QStringList{"palette.vocal=on<with vocals",
                                                 "palette.vocal=off<no vocals",
                                                 "genre=indie<indie"};
    QTest::newRow("a lane off stays off under a genre")
        << "house without bass" << QStringList{"chords", "drums", "lead", "pads"}
        << QStringList{"genre=house<house", "palette.bass=off<without bass"};
    // "just" switches off every lane it does not name, and a genre that follows cannot bring them
    // back. The phrase covers both lanes, so both items quote the same words, and it is not
    // mistaken for the drum and bass genre.
    QTest::newRow("just drums and bass, whatever the genre")
        << "just drums and bass, house" << QStringList{"bass", "drums"}
        << QStringList{"palette.drums=on<just drums and bass",
                       "palette.bass=on<just drums and bass", "genre=house<house"};
    // A lane added by "with" survives "only", which would otherwise leave chords alone. Lane words
    // are synonyms: piano stands for chords and voice for vocal.
    QTest::newRow("only keeps a with lane")
        << "only piano with voice" << QStringList{"chords", "vocal"}
        << QStringList{"palette.chords=on<only piano", "palette.vocal=on<with voice"};
    QTest::newRow("just without lanes is nothing")
        << "just vibes" << QStringList{"bass", "chords", "drums", "lead", "pads"} << QStringList{};
}

void SummonParserTest::palette() {
    QFETCH(QString, text);
    QFETCH(QStringList, on);
    QFETCH(QStringList, items);
    const SummonParser::Result r = SummonParser::parse(text, Intent());
    QCOMPARE(lanesOn(r.intent), on);
    QCOMPARE(itemsText(r.parse), items);
    // The reading and the intent agree on every lane the reading names.
    QMap<QString, bool> said;
    // A later item for the same lane overwrites an earlier one in the map, which matches the rule
    // that the last wish wins: vocals on and then off are stored as off. The 8 passed to mid() is
    // the length of "palette.".
    for (const engine::ParseItem& item : r.parse.understood) {
        if (item.field.startsWith(QLatin1String("palette."))) {
            said.insert(item.field.mid(8), item.value == QLatin1String("on"));
        }
    }
    for (auto it = said.cbegin(); it != said.cend(); ++it) {
        // value() gives false for a missing key, so a lane said to be off passes whether it is
        // stored as false or not stored at all.
        QVERIFY2(r.intent.palette.value(it.key()) == it.value(), qPrintable(it.key()));
    }
}

void SummonParserTest::ignoredWords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ignored");
    // "with" is not reported although no lane follows it, and neither are 7 or the pieces 1 and 5
    // of 1.5. Repeats are dropped by exact spelling, so funky and Funky both stay but the third
    // one does not.
    QTest::newRow("stop words and numbers are never ignored")
        << "I want a really funky track with 7 or 1.5 more Funky funky"
        << QStringList{"funky", "Funky"};
    QTest::newRow("words as typed, once each")
        << "Groovy groovy GROOVY Groovy" << QStringList{"Groovy", "groovy", "GROOVY"};
    // "two" is reported when no unit follows, although "two minutes" is read as a length in
    // lengths_data(). "one" is passed over like a filler word.
    QTest::newRow("number words other than one") << "one two" << QStringList{"two"};
}

void SummonParserTest::ignoredWords() {
    QFETCH(QString, text);
    QFETCH(QStringList, ignored);
    QCOMPARE(SummonParser::parse(text, Intent()).parse.ignored, ignored);
}

VELMORIN_TEST(tst_summon_parser, SummonParserTest, Core)
#include "tst_summon_parser.moc"
