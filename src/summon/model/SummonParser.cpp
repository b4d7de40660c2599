/*
 * Turns a typed song description into an engine Intent and a report of how its words were read.
 * parse() gives the text and a base intent to a Reading, which splits the text into words and runs
 * its rules in a fixed order. A rule marks the words it uses as consumed, and later rules start
 * only at words still free, so the order decides who gets a word that two rules could claim. Genre
 * runs before tempo and mood, which override or shift its values, and length needs the final
 * tempo. The word tables are built once and shared by all calls.
 */
#include "summon/model/SummonParser.h"

#include "engine/wire/BlockReading.h"
#include "engine/wire/DecimalText.h"
#include "summon/model/Genre.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace summon {

namespace {

using engine::Intent;
using engine::ParseItem;
using engine::ParseWire;
using engine::wire::twoDecimals;

// ---- Vocabulary ---------------------------------------------------------------

struct Vocabulary {
    QHash<QString, QString> instruments; // word to palette lane
    // Shifts added to the song's brightness and intensity, not levels: "dark" lowers brightness by
    // 0.3 and leaves intensity alone.
    struct Mood {
        double bright;
        double intense;
    };
    QHash<QString, Mood> moods;
    // A run of adjacent words that names a genre. Each entry in words has to equal one whole
    // lower-case word of the text.
    struct Phrase {
        QStringList words;
        QString genre;
    };
    QList<Phrase> genrePhrases;                      // in the order they are tried
    // Spares genreMentions() from trying every phrase at every word: "bass" leads straight to rows
    // 6 ("bass music") and 35 ("bass"), counted from 0.
    QHash<QString, QList<qsizetype>> phrasesByFirst; // first word to phrase indices, in order
    // Unlike a Mood, this value is a level that replaces the old one.
    struct Feel {
        QString field;
        double value;
    };
    QHash<QString, Feel> feels;
    // Read by length() for counts such as "two minutes"; the tempo rule takes digits only.
    QHash<QString, double> numberWords;
    // Of the rules, only ignored() looks here, so a stop word can still serve an earlier rule: "a"
    // is the tonic in "a minor".
    QSet<QString> stopWords;
    // Semitones above C, which key() then moves by one for a sharp or a flat.
    QHash<QChar, int> keyLetters;
    // The words the rules below look for by name (palette, tempo, key,
    // length and arc words).
    QStringList ruleWords;

    // The first call builds the tables and later calls share them. They never change afterwards,
    // so a Reading can hold a plain reference.
    static const Vocabulary& get() {
        static const Vocabulary vocabulary;
        return vocabulary;
    }

private:
    Vocabulary() {
        const auto lane = [this](const char* name, std::initializer_list<const char*> words) {
            for (const char* word : words) {
                instruments.insert(QString::fromUtf8(word), QString::fromLatin1(name));
            }
        };
        // A lane word counts only after "no", "without", "just", "only" or "with". On its own,
        // "bass" is left to the genre phrases and "piano" ends up among the ignored words.
        lane("drums", {"drums", "drum", "percussion"});
        lane("bass", {"bass", "bassline"});
        lane("chords", {"chords", "keys", "piano"});
        lane("pads", {"pads", "pad", "strings"});
        lane("lead", {"lead", "leads", "melody", "synth"});
        lane("vocal", {"vocal", "vocals", "voice", "singing", "vox"});

        // A brightness of -0.2 or lower does one thing more: in mood() it makes a song without a
        // named key minor. "moody" at -0.2 does so, "angry" at -0.15 does not.
        const std::array<std::pair<const char*, Mood>, 27> moodRows{{
            {"dark", {-0.3, 0}},          {"darker", {-0.35, 0}},
            {"bright", {0.3, 0}},         {"brighter", {0.35, 0}},
            {"happy", {0.3, 0.05}},       {"sad", {-0.25, -0.1}},
            {"warm", {0.1, -0.05}},       {"cold", {-0.2, 0}},
            {"icy", {-0.25, 0.05}},       {"calm", {0, -0.3}},
            {"chill", {0, -0.25}},        {"mellow", {0, -0.2}},
            {"soft", {0, -0.2}},          {"gentle", {0.05, -0.25}},
            {"intense", {0, 0.3}},        {"heavy", {-0.1, 0.25}},
            {"aggressive", {-0.1, 0.35}}, {"hard", {-0.05, 0.25}},
            {"energetic", {0.1, 0.3}},    {"dreamy", {0.1, -0.2}},
            {"moody", {-0.2, 0}},         {"melancholic", {-0.25, -0.1}},
            {"uplifting", {0.3, 0.1}},    {"euphoric", {0.3, 0.25}},
            {"angry", {-0.15, 0.35}},     {"peaceful", {0.1, -0.3}},
            {"haunting", {-0.25, 0.05}},
        }};
        for (const auto& [word, mood] : moodRows) {
            moods.insert(QString::fromLatin1(word), mood);
        }

        // Among rows with the same first word the longer has to come first. Were "glitch" above
        // "glitch pop", it would match at once and leave "pop" to count as a second genre. Rows
        // are lower case and split at spaces, which must agree with splitWords(): "r&b" and
        // "lo-fi" are one word each, "drum & bass" is three.
        const std::array<std::pair<const char*, const char*>, 36> phraseRows{{
            {"drum and bass", "drum_and_bass"},
            {"drum & bass", "drum_and_bass"},
            {"drum n bass", "drum_and_bass"},
            {"dnb", "drum_and_bass"},
            {"d&b", "drum_and_bass"},
            {"jungle", "drum_and_bass"},
            {"bass music", "electronic_bass"},
            {"electronic bass", "electronic_bass"},
            {"dubstep", "electronic_bass"},
            {"wobble", "electronic_bass"},
            {"riddim", "electronic_bass"},
            {"vocal pop", "vocal_pop_lofi"},
            {"chill beats", "lofi"},
            {"lo-fi", "lofi"},
            {"lo fi", "lofi"},
            {"lofi", "lofi"},
            {"chillhop", "lofi"},
            {"r&b", "rnb"},
            {"rnb", "rnb"},
            {"r and b", "rnb"},
            {"neo soul", "soul"},
            {"soul", "soul"},
            {"glitch pop", "glitch_pop"},
            {"hyperpop", "glitch_pop"},
            {"glitch", "glitch_pop"},
            {"trap", "trap"},
            {"house", "house"},
            {"techno", "house"},
            {"ambient", "ambient"},
            {"drone", "ambient"},
            {"cinematic", "cinematic"},
            {"film score", "cinematic"},
            {"orchestral", "cinematic"},
            {"indie", "indie"},
            {"pop", "vocal_pop_lofi"},
            {"bass", "electronic_bass"},
        }};
        for (const auto& [phrase, genre] : phraseRows) {
            Phrase row{QString::fromLatin1(phrase).split(QLatin1Char(' ')),
                       QString::fromLatin1(genre)};
            // The size before the append is the index the new row is about to get.
            phrasesByFirst[row.words.first()].append(genrePhrases.size());
            genrePhrases.append(std::move(row));
        }

        // feel() treats each field other than "feel.swing" as looseness, so a third kind of field
        // would need its own branch there.
        const std::array<std::pair<const char*, Feel>, 12> feelRows{{
            {"swung", {QStringLiteral("feel.swing"), 0.7}},
            {"swing", {QStringLiteral("feel.swing"), 0.7}},
            {"swingy", {QStringLiteral("feel.swing"), 0.7}},
            {"shuffle", {QStringLiteral("feel.swing"), 0.8}},
            {"straight", {QStringLiteral("feel.swing"), 0.05}},
            {"loose", {QStringLiteral("feel.loose"), 0.75}},
            {"human", {QStringLiteral("feel.loose"), 0.7}},
            {"sloppy", {QStringLiteral("feel.loose"), 0.85}},
            {"laid-back", {QStringLiteral("feel.loose"), 0.7}},
            {"tight", {QStringLiteral("feel.loose"), 0.1}},
            {"quantized", {QStringLiteral("feel.loose"), 0.05}},
            {"robotic", {QStringLiteral("feel.loose"), 0}},
        }};
        for (const auto& [word, feel] : feelRows) {
            feels.insert(QString::fromLatin1(word), feel);
        }

        numberWords = {{QStringLiteral("one"), 1},   {QStringLiteral("two"), 2},
                       {QStringLiteral("three"), 3}, {QStringLiteral("four"), 4},
                       {QStringLiteral("five"), 5},  {QStringLiteral("half"), 0.5}};

        // "one" is also a number word. It stands here so that a leftover "one" is not reported as
        // ignored, while a leftover "two" is.
        for (const char* word :
             {"a",    "an",   "the",     "and",   "with",   "that",  "something", "some",
              "of",   "in",   "it",      "its",   "is",     "like",  "for",       "to",
              "but",  "very", "really",  "kind",  "sort",   "bit",   "little",    "more",
              "less", "feel", "feeling", "vibe",  "song",   "track", "beat",      "i",
              "want", "me",   "my",      "make",  "please", "at",    "on",        "by",
              "be",   "this", "so",      "maybe", "around", "about", "key",       "tempo",
              "bpm",  "or",   "too",     "quite", "lot",    "one",   "kinda"}) {
            stopWords.insert(QString::fromLatin1(word));
        }

        // These words feed vocabulary() alone. The rules compare against literals of their own, so
        // a word added to a rule has to be added here as well to appear in the vocabulary.
        for (const char* word :
             {"no",     "without",  "just",        "only",    "with",   "half-time", "half",
              "time",   "halftime", "double-time", "double",  "bpm",    "sharp",     "flat",
              "minor",  "min",      "m",           "major",   "maj",    "in",        "of",
              "key",    "bars",     "bar",         "minutes", "minute", "mins",      "seconds",
              "secs",   "sec",      "short",       "long",    "epic",   "slow",      "burn",
              "builds", "building", "rising"}) {
            ruleWords.append(QString::fromLatin1(word));
        }

        keyLetters = {{QLatin1Char('c'), 0}, {QLatin1Char('d'), 2}, {QLatin1Char('e'), 4},
                      {QLatin1Char('f'), 5}, {QLatin1Char('g'), 7}, {QLatin1Char('a'), 9},
                      {QLatin1Char('b'), 11}};
    }
};

// The signs beside letters and digits keep "r&b", "f#" and "lo-fi" in one piece. A point is not
// among them, so "120.5" splits into "120" and "5".
bool isWordCharacter(char32_t c) {
    return QChar::isLetterOrNumber(c) || c == U'&' || c == U'#' || c == U'\u266F' ||
           c == U'\u266D' || c == U'-' || c == U'\'';
}

// The code point at `i` and how many UTF-16 units it takes (a lone
// surrogate counts as a code point of its own).
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype i) {
    const QChar c = text.at(i);
    // The size check keeps a high surrogate at the very end from reading past the text.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        return {QChar::surrogateToUcs4(c, text.at(i + 1)), 2};
    }
    return {c.unicode(), 1};
}

qsizetype codePointCount(QStringView text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); i += codePointAt(text, i).second) {
        ++count;
    }
    return count;
}

// NaN is handled first because its comparisons are all false, so std::clamp would hand it back
// unchanged.
double unitClamp(double x) {
    if (std::isnan(x)) {
        return 0;
    }
    return std::clamp(x, 0.0, 1.0) + 0.0; // + 0.0 turns -0 into 0
}

// Drops the fraction instead of rounding. The value has to fit a qint64; the tempo rule passes 50
// to 200.
QString wholeText(double x) {
    return QString::number(static_cast<qint64>(std::trunc(x)));
}

// The list entries are compared as Latin-1, so the musical sharp and flat signs cannot go in it
// and are compared separately in key().
bool isOneOf(const QString& word, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(),
                       [&](const char* item) { return word == QLatin1String(item); });
}

// A genre phrase found in the text: the index of its first word, the genre it stands for and the
// words as typed.
struct Mention {
    qsizetype position;
    QString genre;
    QString from;
};

// One call's working state and its rules, in the order they run.
class Reading {
public:
    // Brightness, intensity and tempo start from the base and are worked on outside the intent
    // until the rules that settle them are done. typed_, lower_ and consumed_ run in parallel: one
    // word index is valid in all three.
    Reading(const QString& text, const Intent& base)
        : v_(Vocabulary::get())
        , intent_(base)
        , bright_(base.bright)
        , intense_(base.intense)
        , tempo_(base.bpm) {
        intent_.text = text;
        typed_ = SummonParser::splitWords(text);
        lower_.reserve(typed_.size());
        for (const QString& word : std::as_const(typed_)) {
            lower_.append(word.toLower());
        }
        consumed_.assign(static_cast<std::size_t>(typed_.size()), false);
    }

    // Works once per object, because result() moves the intent and the items out. Changing the
    // order of the calls changes which rule gets a word, and key() has to run before mood(), which
    // reads noKey_.
    SummonParser::Result run() {
        paletteWords();
        onlyLanes();
        genreMentions();
        genre();
        tempo();
        key();
        mood();
        length();
        feel();
        arc();
        ignored();
        return result();
    }

private:
    qsizetype count() const { return typed_.size(); }
    bool free(qsizetype i) const { return !consumed_[static_cast<std::size_t>(i)]; }
    // Null past the last word, so rules can look ahead without a bounds check of their own. A
    // negative index is not caught.
    const QString* lowerAt(qsizetype i) const { return i < count() ? &lower_.at(i) : nullptr; }

    // Quotes the words from `from` up to but not including `to`, in their typed case and joined by
    // single spaces, so punctuation is lost: "With, Piano" gives "With Piano".
    QString phrase(qsizetype from, qsizetype to) const {
        QString out;
        for (qsizetype i = from; i < to; ++i) {
            if (i > from) {
                out.append(QLatin1Char(' '));
            }
            out.append(typed_.at(i));
        }
        return out;
    }
    // Marks the half-open range as used. The caller keeps `to` within count(), since nothing is
    // checked here.
    void take(qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            consumed_[static_cast<std::size_t>(i)] = true;
        }
    }
    // Records one thing understood. The position is a word index, kept beside the item so that
    // result() can put the report in text order.
    void item(qsizetype position, QString field, QString value, QString from) {
        items_.append({position, ParseItem{std::move(field), std::move(value), std::move(from)}});
    }
    // The palette lane that the word at `i` names, if there is one; `i` must be a valid index.
    std::optional<QString> lane(qsizetype i) const {
        const auto found = v_.instruments.constFind(lower_.at(i));
        if (found == v_.instruments.cend()) {
            return std::nullopt;
        }
        return *found;
    }
    static QString paletteField(const QString& lane) { return QStringLiteral("palette.") + lane; }

    // 1. "no"/"without", "just"/"only" and "with" with instrument words.
    void paletteWords() {
        qsizetype i = 0;
        while (i < count()) {
            const QString& word = lower_.at(i);
            if (word == QLatin1String("no") || word == QLatin1String("without")) {
                // When no lane word follows, "no" stays free and the scan moves on by one word.
                if (i + 1 < count()) {
                    if (const std::optional<QString> l = lane(i + 1)) {
                        take(i, i + 2);
                        intent_.palette.insert(*l, false);
                        item(i, paletteField(*l), QStringLiteral("off"), phrase(i, i + 2));
                        i += 2;
                        continue;
                    }
                }
            } else if (word == QLatin1String("just") || word == QLatin1String("only")) {
                QStringList lanes;
                qsizetype j = i + 1;
                // Gathers lanes across filler words and stops at the first other word. In "just
                // drums and some piano please" it collects drums and chords and stops at "please".
                // This rule runs before the genre rule, so "just drum and bass" means two lanes,
                // not the genre.
                for (; j < count(); ++j) {
                    if (const std::optional<QString> l = lane(j)) {
                        lanes.append(*l);
                    } else if (!isOneOf(lower_.at(j), {"and", "a", "some", "the", "&"})) {
                        break;
                    }
                }
                // Without a lane, as in "just a dark song", nothing is consumed and the words stay
                // open to the later rules.
                if (!lanes.isEmpty()) {
                    take(i, j);
                    const QString from = phrase(i, j);
                    // Each lane gets its own item, but all of them share the position and the
                    // quoted phrase. The palette itself is set in onlyLanes().
                    for (const QString& l : std::as_const(lanes)) {
                        onlyLanes_.append(l);
                        item(i, paletteField(l), QStringLiteral("on"), from);
                    }
                    i = j;
                    continue;
                }
            } else if (word == QLatin1String("with") && i + 1 < count()) {
                if (const std::optional<QString> l = lane(i + 1)) {
                    // "with bass" names the lane only at the very end, so that
                    // "with bass music" can name a genre.
                    if (*l != QLatin1String("bass") || i + 2 == count()) {
                        take(i, i + 2);
                        intent_.palette.insert(*l, true);
                        // Remembered apart from the palette because onlyLanes() and genre()
                        // rewrite the palette and must then know which lanes were asked for.
                        withLanes_.append(*l);
                        item(i, paletteField(*l), QStringLiteral("on"), phrase(i, i + 2));
                        i += 2;
                        continue;
                    }
                }
            }
            ++i;
        }
    }

    // 2. Lanes named after "just"/"only" are the only ones on. Lanes that
    // "with" switched on stay on: the reading reports them on.
    void onlyLanes() {
        if (onlyLanes_.isEmpty()) {
            return;
        }
        // The last test matters when a lane is named twice: after "with drums" a later "no drums"
        // has set the palette to false, and the lane stays off.
        for (const QString& l : engine::paletteLanes()) {
            intent_.palette.insert(l, onlyLanes_.contains(l) ||
                                          (withLanes_.contains(l) && intent_.palette.value(l)));
        }
    }

    // 3. Genre phrases, longest first where the table says so.
    void genreMentions() {
        qsizetype i = 0;
        while (i < count()) {
            bool matched = false;
            const auto candidates = v_.phrasesByFirst.constFind(lower_.at(i));
            // The first word must be free, so lane words used by the palette rule, such as
            // "vocals" in "no vocals", cannot also start a genre.
            if (candidates != v_.phrasesByFirst.cend() && free(i)) {
                for (const qsizetype index : *candidates) {
                    const Vocabulary::Phrase& p = v_.genrePhrases.at(index);
                    const qsizetype n = p.words.size();
                    // A phrase that would run past the last word cannot match; a shorter one later
                    // in the list still may.
                    if (i + n > count()) {
                        continue;
                    }
                    bool all = true;
                    for (qsizetype k = 0; k < n && all; ++k) {
                        all = free(i + k) && lower_.at(i + k) == p.words.at(k);
                    }
                    if (all) {
                        take(i, i + n);
                        mentions_.append({i, p.genre, phrase(i, i + n)});
                        // Jumps past the whole phrase, so the "pop" of "vocal pop" is not counted
                        // as a mention of its own.
                        i += n;
                        matched = true;
                        break;
                    }
                }
            }
            if (!matched) {
                ++i;
            }
        }
    }

    // 4. The last genre named wins.
    void genre() {
        if (mentions_.isEmpty()) {
            return;
        }
        const Mention& chosen = mentions_.constLast();
        const Genre* g = Genre::lookup(chosen.genre);
        // A genre that the lookup does not know changes nothing and is not reported.
        if (!g) {
            return;
        }
        intent_.genre = g->id;
        intent_.profile = g->profile;
        // These replace the base's values. tempo() may still overwrite the tempo, and mood() adds
        // its shifts to the genre's brightness and intensity.
        tempo_ = g->bpm;
        bright_ = g->bright;
        intense_ = g->intense;
        // After "just" or "only" the words have already fixed the whole palette, so the genre's is
        // left out.
        if (onlyLanes_.isEmpty()) {
            // The genre's palette takes over, but lanes that are off stay off, whether the base or
            // a "no" turned them off. In "trap no vocals" the vocal lane is off whatever the
            // genre's palette holds. Lanes that are merely on in the base are not carried over.
            const QMap<QString, bool> stood = intent_.palette;
            QMap<QString, bool> palette = g->palette;
            for (auto l = stood.cbegin(); l != stood.cend(); ++l) {
                if (!l.value()) {
                    palette.insert(l.key(), false);
                }
            }
            // Lanes the words switched on with "with" stay on.
            for (const QString& l : std::as_const(withLanes_)) {
                if (stood.value(l)) {
                    palette.insert(l, true);
                }
            }
            intent_.palette = palette;
        }
        // Compares genres, not phrases: "dnb jungle" names drum_and_bass twice and is no conflict,
        // while "trap house" picks house and is marked unsure.
        const bool several = std::any_of(mentions_.cbegin(), mentions_.cend(),
                                         [&](const Mention& m) { return m.genre != chosen.genre; });
        if (several) {
            // Stops before the last mention, which is the chosen one.
            for (qsizetype m = 0; m + 1 < mentions_.size(); ++m) {
                const Mention& mention = mentions_.at(m);
                if (mention.genre != chosen.genre) {
                    item(mention.position, QStringLiteral("genre"),
                         mention.genre + QStringLiteral(" (not chosen)"), mention.from);
                }
            }
            unsure_.append(QStringLiteral("genre"));
        }
        item(chosen.position, QStringLiteral("genre"), chosen.genre, chosen.from);
    }

    // NaN fails both comparisons and is out of range.
    static bool inTempoRange(double x) { return x >= 50 && x <= 200; }

    // Tells a duration from a tempo by the word after the number.
    bool lengthUnitAfter(qsizetype i) const {
        const QString* next = lowerAt(i + 1);
        return next &&
               isOneOf(*next, {"bars", "bar", "minutes", "minute", "min", "seconds", "sec"});
    }

    // 5. Numbers as tempo, "120bpm", half-time and double-time.
    void tempo() {
        // The flag is true for half-time and false for double-time. Both the hyphenated and the
        // two-word spellings are needed, since splitWords() keeps a hyphen inside its word.
        static const std::array<std::pair<QStringList, bool>, 5> feels{{
            {{QStringLiteral("half-time")}, true},
            {{QStringLiteral("half"), QStringLiteral("time")}, true},
            {{QStringLiteral("halftime")}, true},
            {{QStringLiteral("double-time")}, false},
            {{QStringLiteral("double"), QStringLiteral("time")}, false},
        }};
        for (qsizetype i = 0; i < count(); ++i) {
            if (!free(i)) {
                continue;
            }
            const QString& word = lower_.at(i);
            const bool hasHyphen = word.contains(QLatin1Char('-'));
            std::optional<double> n = SummonParser::readNumber(word);
            qsizetype end = i + 1;
            bool found = false;
            // Numbers outside 50 to 200, such as the 32 of "32 bars", are left for length(). A
            // word with a hyphen is refused even if it reads as a number, as "1000e-1" does with
            // 100.
            if (n && inTempoRange(*n) && !hasHyphen) {
                // "90 seconds" is a duration, so both words stay free for length().
                if (lengthUnitAfter(i)) {
                    continue;
                }
                const QString* next = lowerAt(i + 1);
                if (next && *next == QLatin1String("bpm")) {
                    end = i + 2;
                }
                // readNumber() wants the whole word to be a number, so "120bpm" gave nothing above
                // and is read again without its last three characters. The size test makes sure
                // that something is left to read.
                found = true;
            } else if (word.size() > 3 && word.endsWith(QLatin1String("bpm")) && !hasHyphen) {
                n = SummonParser::readNumber(QStringView(word).chopped(3));
                if (n && inTempoRange(*n)) {
                    if (lengthUnitAfter(i)) {
                        continue;
                    }
                    found = true;
                }
            }
            if (found) {
                take(i, end);
                // Overrides the genre's or the base's tempo. Of several tempos the last one wins,
                // though each is reported.
                tempo_ = *n;
                item(i, QStringLiteral("bpm"), wholeText(*n), phrase(i, end));
                continue;
            }
            for (const auto& [words, half] : feels) {
                const qsizetype len = words.size();
                // The length test comes first, so that "half" as the last word does not read past
                // the end.
                bool all = i + len <= count();
                for (qsizetype k = 0; k < len && all; ++k) {
                    all = free(i + k) && lower_.at(i + k) == words.at(k);
                }
                if (all) {
                    take(i, i + len);
                    // Half-time is kept as a flag; tempo_ is not halved.
                    if (half) {
                        intent_.halfTime = true;
                    }
                    item(i, QStringLiteral("bpm"),
                         half ? QStringLiteral("half-time feel")
                              : QStringLiteral("double-time feel"),
                         phrase(i, i + len));
                    unsure_.append(QStringLiteral("bpm"));
                    break;
                }
            }
        }
    }

    // 6. The first word that reads as a key.
    void key() {
        for (qsizetype i = 0; i < count(); ++i) {
            if (!free(i)) {
                continue;
            }
            const QString& word = lower_.at(i);
            // A word such as "in" before a letter is a hint that the letter is meant as a key,
            // which the acceptance test below needs.
            const bool prev = i > 0 && isOneOf(lower_.at(i - 1), {"in", "of", "key"});
            const qsizetype length = codePointCount(word);
            if (word.isEmpty() || length > 4) {
                continue;
            }
            const auto letter = v_.keyLetters.constFind(word.at(0));
            if (letter == v_.keyLetters.cend()) {
                continue;
            }
            int tonic = *letter;
            QStringView rest = QStringView(word).mid(1);
            qsizetype end = i + 1;
            bool accidental = false;
            const QString* next = lowerAt(i + 1);
            // A sign inside the word is cut off, so that only a mode can remain: "f#m" goes from 5
            // to 6 and leaves "m".
            if (rest.startsWith(QLatin1Char('#')) || rest.startsWith(QChar(0x266F))) {
                tonic += 1;
                rest = rest.mid(1);
                accidental = true;
            } else if ((rest.startsWith(QLatin1Char('b')) || rest.startsWith(QChar(0x266D))) &&
                       (rest.size() == 1 || rest.mid(1) == QLatin1String("m") ||
                        rest.mid(1) == QLatin1String("min") ||
                        rest.mid(1) == QLatin1String("maj"))) {
                // A "b" counts as a flat only at the end of the word or before a mode, so "Bb"
                // gives 10 and "Ebm" gives 3 with "m" left, while "abc" is not read as A flat.
                tonic -= 1;
                rest = rest.mid(1);
                accidental = true;
            } else if (next) {
                // The sign may be a word of its own: "C sharp minor" gives tonic 1 and moves the
                // end past "sharp". A word was found at i + 1, so the end cannot pass the last
                // word.
                if (isOneOf(*next, {"sharp", "#"}) || *next == QStringLiteral("\u266F")) {
                    tonic += 1;
                    accidental = true;
                    end = i + 2;
                } else if (*next == QLatin1String("flat") || *next == QStringLiteral("\u266D")) {
                    tonic -= 1;
                    accidental = true;
                    end = i + 2;
                }
            }
            // True is minor, false is major, and empty means the text names no mode.
            std::optional<bool> mode;
            if (rest == QLatin1String("m") || rest == QLatin1String("min")) {
                mode = true;
            } else if (rest == QLatin1String("maj")) {
                mode = false;
            } else if (!rest.isEmpty()) {
                // Other letters after the note mean an ordinary word, such as "cat" or "dad".
                continue;
            } else if (const QString* after = lowerAt(end)) {
                // The mode may follow as the next word, after the note or after its separate sign,
                // and then belongs to the phrase.
                if (isOneOf(*after, {"minor", "min", "m"})) {
                    mode = true;
                    ++end;
                } else if (isOneOf(*after, {"major", "maj"})) {
                    mode = false;
                    ++end;
                }
            }
            // Case is read from the typed words because lower_ has lost it.
            const bool upper = typed_.at(i).at(0).isUpper();
            // Keeps everyday words from becoming keys. A lone letter needs a hint before it, a
            // mode or an accidental: "a minor" passes, the "a" of "a dark song" does not. A longer
            // form needs a mode or an accidental and also a capital or a hint: "Am" and "in am"
            // pass, the "am" of "i am" does not.
            const bool accept =
                length == 1 ? (prev || mode || accidental)
                            : (length >= 2 && (upper || prev) && (accidental || mode.has_value()));
            if (!accept) {
                continue;
            }
            // The hint word is consumed and quoted too, as in "in D minor".
            const qsizetype start = prev ? i - 1 : i;
            take(start, end);
            // The tonic can be -1 here for C flat or 12 for B sharp, so it goes through
            // pitchClassOf before it serves as an index into the note names.
            intent_.tonic = engine::blocks::pitchClassOf(tonic);
            // If no mode was named, the intent keeps the one it had, and the key is reported with
            // "?" and marked unsure.
            if (mode) {
                intent_.minor = *mode;
            }
            const QString& note = engine::noteNames()[static_cast<std::size_t>(intent_.tonic)];
            const QString modeText = !mode   ? QStringLiteral("?")
                                     : *mode ? QStringLiteral("minor")
                                             : QStringLiteral("major");
            item(i, QStringLiteral("key"), note + QLatin1Char(' ') + modeText, phrase(start, end));
            if (!mode) {
                unsure_.append(QStringLiteral("key"));
            }
            // Words of a second key stay free for the later rules.
            return;
        }
        noKey_ = true;
    }

    // 7. Mood words move brightness and intensity.
    void mood() {
        for (qsizetype i = 0; i < count(); ++i) {
            if (!free(i)) {
                continue;
            }
            const auto found = v_.moods.constFind(lower_.at(i));
            if (found == v_.moods.cend()) {
                continue;
            }
            take(i, i + 1);
            const QString from = typed_.at(i);
            // The running sum is not clamped, only what is reported. From 0.9, "happy" gives 1.2
            // and "dark" brings it back to 0.9; clamping at each step would end at 0.7. The order
            // of mood words therefore does not change the outcome beyond rounding.
            bright_ += found->bright;
            // A word is reported only for the side it moves: "dark" makes one item, "happy" two.
            if (found->bright != 0) {
                item(i, QStringLiteral("mood.bright"), twoDecimals(unitClamp(bright_)), from);
            }
            intense_ += found->intense;
            if (found->intense != 0) {
                item(i, QStringLiteral("mood.intense"), twoDecimals(unitClamp(intense_)), from);
            }
            // A dark word without a key named makes the song minor.
            if (found->bright <= -0.2 && noKey_) {
                intent_.minor = true;
            }
        }
        // Runs without mood words as well, so values from the genre or the base are also held to 0
        // to 1.
        intent_.bright = unitClamp(bright_);
        intent_.intense = unitClamp(intense_);
    }

    // 8. "3 minutes", "30 seconds", "32 bars"; "short", "long", "epic".
    void length() {
        for (qsizetype i = 0; i < count(); ++i) {
            if (!free(i)) {
                continue;
            }
            const QString& word = lower_.at(i);
            // A count needs a unit after it, so the last word is not tried as a number.
            if (i + 1 < count()) {
                std::optional<double> n = SummonParser::readNumber(word);
                if (!n) {
                    const auto named = v_.numberWords.constFind(word);
                    if (named != v_.numberWords.cend()) {
                        n = *named;
                    }
                }
                if (n) {
                    const QString& unit = lower_.at(i + 1);
                    std::optional<double> bars;
                    if (isOneOf(unit, {"minutes", "minute", "min", "mins"})) {
                        // Seconds times tempo over 240 gives bars of four beats, rounded here to a
                        // multiple of 8. "3 minutes" at 120 is 90 bars, or 11.25 groups of eight,
                        // which rounds to 11 and gives 88. tempo_ has to be final by now.
                        bars = std::round(tempo_ * (*n * 60) / 240 * 0.125) * 8;
                    } else if (isOneOf(unit, {"seconds", "secs", "sec"})) {
                        // Short times round to a multiple of 4 instead: "30 seconds" at 120 is 15
                        // bars, or 3.75 groups of four, and gives 16.
                        bars = std::round(tempo_ * *n / 240 * 0.25) * 4;
                    } else if (isOneOf(unit, {"bars", "bar"})) {
                        bars = std::trunc(*n);
                    }
                    // A count that is not a number at all ("nan bars") is not
                    // read; endless ones are held to the range like any other.
                    if (bars && !std::isnan(*bars)) {
                        // Clamping comes before the conversion because an infinite value has no
                        // integer form. "8 bars" becomes 16 and "1e999 bars" becomes 256.
                        const qint64 whole = static_cast<qint64>(std::clamp(*bars, 16.0, 256.0));
                        take(i, i + 2);
                        intent_.lengthBars = whole;
                        item(i, QStringLiteral("length_bars"), QString::number(whole),
                             phrase(i, i + 2));
                        continue;
                    }
                }
            }
            // Vague words get a fixed length that does not depend on the tempo, and are marked
            // unsure.
            qint64 bars = 0;
            if (word == QLatin1String("short")) {
                bars = 32;
            } else if (word == QLatin1String("long") || word == QLatin1String("epic")) {
                bars = 128;
            } else {
                continue;
            }
            take(i, i + 1);
            // The last length in the text wins, whether it was counted or vague.
            intent_.lengthBars = bars;
            item(i, QStringLiteral("length_bars"), QString::number(bars), typed_.at(i));
            unsure_.append(QStringLiteral("length_bars"));
        }
    }

    // 9. Swing and looseness words; a later one wins.
    void feel() {
        for (qsizetype i = 0; i < count(); ++i) {
            if (!free(i)) {
                continue;
            }
            const auto found = v_.feels.constFind(lower_.at(i));
            if (found == v_.feels.cend()) {
                continue;
            }
            take(i, i + 1);
            // Swing and looseness are separate, so "swung" and "tight" can both apply; a later
            // word replaces only a value of its own kind.
            if (found->field == QLatin1String("feel.swing")) {
                intent_.swing = found->value;
            } else {
                intent_.loose = found->value;
            }
            item(i, found->field, twoDecimals(found->value), typed_.at(i));
        }
    }

    // 10. "slow burn", "builds", "building", "rising": a rising arc that
    // falls back at the end.
    void arc() {
        for (qsizetype i = 0; i < count(); ++i) {
            if (!free(i)) {
                continue;
            }
            qsizetype end = i;
            const QString& word = lower_.at(i);
            // "slow" counts only together with "burn"; alone it stays free and ends up among the
            // ignored words.
            if (word == QLatin1String("slow") && i + 1 < count() && free(i + 1) &&
                lower_.at(i + 1) == QLatin1String("burn")) {
                end = i + 2;
            } else if (isOneOf(word, {"builds", "building", "rising"})) {
                end = i + 1;
            } else {
                continue;
            }
            take(i, end);
            // Keeps the arc's number of points but uses at least four, which also keeps the
            // division by n - 1 away from zero.
            const qsizetype n = std::max<qsizetype>(intent_.energyArc.size(), 4);
            QList<double> arc;
            arc.reserve(n);
            for (qsizetype k = 0; k < n; ++k) {
                // Climbs from 0.15 towards 0.95, slowly at first because of the exponent. With
                // four points the values are about 0.15, 0.32, 0.60 and 0.95.
                arc.append(0.8 *
                               std::pow(static_cast<double>(k) / static_cast<double>(n - 1), 1.4) +
                           0.15);
            }
            // Replaces the peak at the last point, so four points end as 0.15, 0.32, 0.60, 0.30.
            arc.last() = 0.3;
            intent_.energyArc = arc;
            item(i, QStringLiteral("energy_arc"), QStringLiteral("rising"), phrase(i, end));
        }
    }

    // 11. Words left over that mean something to the user.
    void ignored() {
        for (qsizetype i = 0; i < count(); ++i) {
            // Numbers that no rule used are passed over silently, and so are "inf" and "nan",
            // which readNumber() accepts.
            if (!free(i) || v_.stopWords.contains(lower_.at(i)) ||
                SummonParser::readNumber(lower_.at(i))) {
                continue;
            }
            // Compares the typed form, so "Banjo" and "banjo" are both listed, but a repeated
            // "banjo" only once.
            if (!ignored_.contains(typed_.at(i))) {
                ignored_.append(typed_.at(i));
            }
        }
    }

    // 12-13.
    SummonParser::Result result() {
        // Items were added rule by rule and are now put in the order of the text. The sort has to
        // be stable because items can share a position: the lanes of one "just" phrase, or the
        // brightness and intensity of one mood word, keep the order they were added in.
        std::stable_sort(items_.begin(), items_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        ParseWire parse;
        parse.understood.reserve(items_.size());
        bool said = false;
        for (auto& [position, parsed] : items_) {
            // The head is the field up to its first dot: "mood.bright" gives "mood", and "key" is
            // its own head.
            const qsizetype dot = parsed.field.indexOf(QLatin1Char('.'));
            const QStringView head =
                dot < 0 ? QStringView(parsed.field) : QStringView(parsed.field).first(dot);
            said = said || head == QLatin1String("key") || head == QLatin1String("tonic") ||
                   head == QLatin1String("minor");
            // The head is a view into parsed.field, so the item may be moved only after the
            // comparisons above.
            parse.understood.append(std::move(parsed));
        }
        // Several rules or words can doubt the same field, as two "half-time" do; it is listed
        // once, in the order of first doubt.
        for (const QString& name : std::as_const(unsure_)) {
            if (!parse.unsure.contains(name)) {
                parse.unsure.append(name);
            }
        }
        parse.ignored = ignored_;
        // The tempo goes back into the intent only here, after the genre and tempo rules have
        // settled it and length() has used it.
        intent_.bpm = tempo_;
        parse.keySource = said ? QStringLiteral("said") : QStringLiteral("genre_default");
        // Has to be built before the return below moves the intent away.
        parse.keyCaption =
            intent_.keyName() + (said ? QStringLiteral(" \u00B7 as you said")
                                      : QStringLiteral(" \u00B7 the genre's usual key"));
        return {std::move(intent_), std::move(parse)};
    }

    const Vocabulary& v_;
    QStringList typed_;
    QStringList lower_;
    // One flag per word, true once a rule has used it.
    std::vector<bool> consumed_;
    Intent intent_;
    // Word index and item, in the order the rules added them until result() sorts them.
    QList<std::pair<qsizetype, ParseItem>> items_;
    QStringList unsure_;
    QStringList ignored_;
    QStringList onlyLanes_;
    QStringList withLanes_;
    QList<Mention> mentions_;
    // Brightness and intensity may leave the range 0 to 1 while mood words add up; mood() clamps
    // them into the intent.
    double bright_;
    double intense_;
    double tempo_;
    // Set when key() finds nothing, so that a dark mood word cannot override a key the user named.
    bool noKey_ = false;
};

} // namespace

// Lists each known word once: genre words in table order, then the other tables, each sorted, then
// the key letters. A word in several tables keeps its first place, so "bass" stands with the genre
// words and not with the instruments.
QStringList SummonParser::vocabulary() {
    const Vocabulary& v = Vocabulary::get();
    QStringList words;
    QSet<QString> seen;
    const auto add = [&](const QString& word) {
        if (!seen.contains(word)) {
            seen.insert(word);
            words.append(word);
        }
    };
    for (const Vocabulary::Phrase& phrase : v.genrePhrases) {
        for (const QString& word : phrase.words) {
            add(word);
        }
    }
    for (const auto& table : {v.instruments.keys(), v.moods.keys(), v.feels.keys(),
                              v.numberWords.keys(), v.stopWords.values(), v.ruleWords}) {
        QStringList sorted = table;
        // Hash tables give their keys in no fixed order; sorting makes the list the same from run
        // to run.
        sorted.sort();
        for (const QString& word : std::as_const(sorted)) {
            add(word);
        }
    }
    QList<QChar> letters = v.keyLetters.keys();
    std::sort(letters.begin(), letters.end());
    for (const QChar letter : std::as_const(letters)) {
        add(QString(letter));
    }
    return words;
}

// Cuts the text at each character that is not a word character. Separators are dropped and no
// empty words arise, so a text of spaces gives an empty list.
QStringList SummonParser::splitWords(const QString& text) {
    QStringList words;
    // The start of the open word in UTF-16 units, or -1 between words.
    qsizetype start = -1;
    qsizetype i = 0;
    while (i < text.size()) {
        const auto [c, units] = codePointAt(text, i);
        if (isWordCharacter(c)) {
            if (start < 0) {
                start = i;
            }
        } else if (start >= 0) {
            words.append(text.mid(start, i - start));
            start = -1;
        }
        // Steps over both halves of a surrogate pair, so that a letter outside the basic plane is
        // judged whole.
        i += units;
    }
    // The last word has no separator after it to close it.
    if (start >= 0) {
        words.append(text.mid(start));
    }
    return words;
}

std::optional<double> SummonParser::readNumber(QStringView word) {
    // strtod under the C locale: digits, exponents, "inf", "nan", hexadecimal.
    // A word with any other character cannot be read whole.
    if (word.isEmpty()) {
        // Needed because strtod stops at the start of an empty string, which would pass the
        // whole-word test below and read as 0.
        return std::nullopt;
    }
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(word.size()));
    for (const QChar c : word) {
        if (c.unicode() == 0 || c.unicode() > 0x7F) {
            return std::nullopt;
        }
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    // Made once and kept for the life of the process. Naming the locale makes the result
    // independent of the one the application has set, which could use another decimal sign.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char* end = nullptr;
    const double value = strtod_l(ascii.c_str(), &end, cLocale);
    // The whole word has to be used up: "120bpm" stops at the "b" and is no number, while "0x64"
    // reads as 100. A number too large for a double comes back as infinity, so callers need a
    // range check.
    if (end != ascii.c_str() + ascii.size()) {
        return std::nullopt;
    }
    return value;
}

// Each call gets a fresh Reading that works on a copy of the base, so nothing carries over between
// calls and the caller's intent stays as it was.
SummonParser::Result SummonParser::parse(const QString& text, const engine::Intent& base) {
    return Reading(text, base).run();
}

} // namespace summon
