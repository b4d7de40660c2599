/*
 * Turns the reader's vocabulary into the word list and grammar for a recogniser, and turns what
 * was heard back into typed text. The map in smallNumbers serves both directions, so a number word
 * it holds can be both listened for and written as digits. On the way back, spokenToTyped walks
 * the words from left to right, and the number helpers return a value with the count of words it
 * used, which tells the walk where to go on.
 */
#include "summon/model/SpokenWords.h"

#include "summon/model/SummonParser.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace summon {

namespace {

// Built once, on the first call, and shared after that. It holds 1 to 19 and the tens from 20 to
// 90; "hundred" is left out because spokenNumber treats it as a multiplier.
const QHash<QString, int>& smallNumbers() {
    static const QHash<QString, int> numbers = [] {
        QHash<QString, int> n;
        const char* const ones[] = {"one", "two",   "three", "four", "five",
                                    "six", "seven", "eight", "nine"};
        for (int i = 0; i < 9; ++i) {
            n.insert(QString::fromLatin1(ones[i]), i + 1);
        }
        const char* const teens[] = {"ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                     "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
        for (int i = 0; i < 10; ++i) {
            n.insert(QString::fromLatin1(teens[i]), 10 + i);
        }
        const char* const tens[] = {"twenty", "thirty",  "forty",  "fifty",
                                    "sixty",  "seventy", "eighty", "ninety"};
        for (int i = 0; i < 8; ++i) {
            n.insert(QString::fromLatin1(tens[i]), 20 + 10 * i);
        }
        return n;
    }();
    return numbers;
}

// An index past the end gives nothing, so callers can look ahead without checking the length
// first.
std::optional<int> small(const QStringList& words, qsizetype i) {
    if (i >= words.size()) {
        return std::nullopt;
    }
    const auto found = smallNumbers().constFind(words.at(i));
    if (found == smallNumbers().cend()) {
        return std::nullopt;
    }
    return *found;
}

// A number below 100 from `i` on ("ninety", "forty five", "twelve"); how many
// words it took.
std::optional<std::pair<int, qsizetype>> belowHundred(const QStringList& words, qsizetype i) {
    const std::optional<int> first = small(words, i);
    if (!first) {
        return std::nullopt;
    }
    // Only a round ten takes a unit after it: "forty five" gives 45 from two words, while "twenty
    // twelve" gives 20 from one word and leaves "twelve" for the next number.
    if (*first >= 20 && *first % 10 == 0) {
        if (const std::optional<int> unit = small(words, i + 1); unit && *unit < 10) {
            return std::pair{*first + *unit, qsizetype(2)};
        }
    }
    return std::pair{*first, qsizetype(1)};
}

// A whole spoken number from `i` on: "one hundred (and) twenty", "one twenty"
// (the way tempos are said), "hundred", "ninety five".
std::optional<std::pair<int, qsizetype>> spokenNumber(const QStringList& words, qsizetype i) {
    const QString hundred = QStringLiteral("hundred");
    if (words.at(i) == hundred) {
        qsizetype used = 1;
        int value = 100;
        qsizetype next = i + 1;
        // The "and" is used up only when a number follows: "hundred and five" is 105 from three
        // words, but in "hundred and bass" the "and" stays in the text.
        if (next < words.size() && words.at(next) == QLatin1String("and") &&
            belowHundred(words, next + 1)) {
            ++next;
        }
        if (const auto rest = belowHundred(words, next)) {
            value += rest->first;
            used = next - i + rest->second;
        }
        return std::pair{value, used};
    }
    const auto head = belowHundred(words, i);
    if (!head) {
        return std::nullopt;
    }
    if (head->second == 1 && head->first < 10) {
        const qsizetype next = i + 1;
        if (next < words.size() && words.at(next) == hundred) {
            // For "two hundred and ten" this call returns 110 over three words, so the result is 2
            // * 100 + 110 - 100 = 210 over four. It starts at "hundred", so it has a value and
            // goes no deeper.
            const auto rest = spokenNumber(words, next);
            return std::pair{head->first * 100 + rest->first - 100, 1 + rest->second};
        }
        // "one twenty", "one forty five": a hundred and more.
        if (head->first == 1) {
            // The rest must be at least 10, so "one five" stays 1 and 5 instead of becoming 105.
            if (const auto rest = belowHundred(words, next); rest && rest->first >= 10) {
                return std::pair{100 + rest->first, 1 + rest->second};
            }
        }
    }
    return head;
}

} // namespace

QStringList spokenVocabulary() {
    QStringList words;
    QSet<QString> seen;
    const auto add = [&](const QString& word) {
        if (!word.isEmpty() && !seen.contains(word)) {
            seen.insert(word);
            words.append(word);
        }
    };
    // Apostrophes stay inside a word; digits and other signs split it, so an entry made only of
    // digits adds nothing here.
    static const QRegularExpression notLetters(QStringLiteral("[^a-z']+"));
    for (const QString& word : SummonParser::vocabulary()) {
        const QString lower = word.toLower();
        if (lower.contains(QLatin1Char('&'))) {
            add(QStringLiteral("and"));
        }
        for (const QString& part : lower.split(notLetters, Qt::SkipEmptyParts)) {
            add(part);
        }
    }
    QStringList numbers = smallNumbers().keys();
    // A hash gives its keys in no fixed order; sorting keeps the word list, and a grammar made
    // from it, the same between runs.
    numbers.sort();
    for (const QString& number : std::as_const(numbers)) {
        add(number);
    }
    for (const char* word : {"hundred", "b", "p", "m", "beats", "per", "minute"}) {
        add(QString::fromLatin1(word));
    }
    return words;
}

QString spokenGrammar(const QStringList& words) {
    QString grammar = QStringLiteral("#JSGF V1.0;\ngrammar summon;\npublic <said> = <word>+;\n");
    grammar +=
        QStringLiteral("<word> = ") + words.join(QStringLiteral(" | ")) + QStringLiteral(";\n");
    return grammar;
}

QString spokenToTyped(const QString& heard) {
    const QStringList words = heard.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList typed;
    // The loop header has no step because each branch moves i on by the words it used. The "bpm"
    // phrases span three words, so they are tried before the single-word fallback could split
    // them.
    for (qsizetype i = 0; i < words.size();) {
        const QString& word = words.at(i);
        const auto at = [&](qsizetype k, const char* w) {
            return i + k < words.size() && words.at(i + k) == QLatin1String(w);
        };
        // "b" and "be" sound the same.
        if ((at(0, "b") || at(0, "be")) && at(1, "p") && at(2, "m")) {
            typed.append(QStringLiteral("bpm"));
            i += 3;
        } else if (at(0, "beats") && at(1, "per") && at(2, "minute")) {
            typed.append(QStringLiteral("bpm"));
            i += 3;
        } else if (const auto number = spokenNumber(words, i)) {
            typed.append(QString::number(number->first));
            i += number->second;
        } else {
            // Recognisers mark other pronunciations as "word(2)".
            const qsizetype variant = word.indexOf(QLatin1Char('('));
            // A bracket at the very start leaves no word before it, so such a word stays whole.
            typed.append(variant > 0 ? word.left(variant) : word);
            ++i;
        }
    }
    return typed.join(QLatin1Char(' '));
}

} // namespace summon
