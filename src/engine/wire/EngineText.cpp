#include "engine/wire/EngineText.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <optional>

namespace engine {

namespace {

bool isAsciiUpper(QChar c) {
    return c >= u'A' && c <= u'Z';
}
bool isAsciiLower(QChar c) {
    return c >= u'a' && c <= u'z';
}

// Quick tests that tell when an expression cannot match, so that most texts
// skip the expression engine. Each is implied by its expression (any match
// holds what the test looks for); they may pass where the expression then
// finds nothing. QChar::isSpace() covers every character that \s matches.

// "[" then two or more capitals then "]".
bool mayHoldCode(QStringView text) {
    for (qsizetype i = text.indexOf(u'['); i >= 0; i = text.indexOf(u'[', i + 1)) {
        qsizetype end = i + 1;
        while (end < text.size() && isAsciiUpper(text[end])) {
            ++end;
        }
        if (end - i > 2 && end < text.size() && text[end] == u']') {
            return true;
        }
    }
    return false;
}

// "(" then spaces, a capital and a lower-case letter.
bool mayHoldAside(QStringView text) {
    for (qsizetype i = text.indexOf(u'('); i >= 0; i = text.indexOf(u'(', i + 1)) {
        qsizetype at = i + 1;
        while (at < text.size() && text[at].isSpace()) {
            ++at;
        }
        if (at + 1 < text.size() && isAsciiUpper(text[at]) && isAsciiLower(text[at + 1])) {
            return true;
        }
    }
    return false;
}

// A space right before ".", ",", ";" or ":".
bool mayHoldSpaceBeforePunctuation(QStringView text) {
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if ((c == u'.' || c == u',' || c == u';' || c == u':') && text[i - 1].isSpace()) {
            return true;
        }
    }
    return false;
}

// Two spaces in a row.
bool mayHoldSpaceRun(QStringView text) {
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i].isSpace() && text[i - 1].isSpace()) {
            return true;
        }
    }
    return false;
}

struct CleaningStep {
    QRegularExpression expression;
    bool (*mayMatch)(QStringView);
    QString replacement;
};

QRegularExpression compiled(const QString& pattern) {
    QRegularExpression expression(pattern, QRegularExpression::UseUnicodePropertiesOption);
    if (expression.isValid()) {
        expression.optimize();
    }
    return expression;
}

// The cleaning expressions in their order, compiled once for the whole run:
// the three removals (`cleanLogLinePatterns`), then the space before
// punctuation and the runs of spaces. One that does not compile is left out.
const QList<CleaningStep>& cleaningSteps() {
    static const QList<CleaningStep> steps = [] {
        const QString space = QStringLiteral(" ");
        const QList<CleaningStep> all{
            {compiled(QStringLiteral(
                 R"(^\s*[A-Z][A-Za-z.'-]+(?:\s+[A-Z][A-Za-z.'-]+)?\s*\[[A-Z]{2,}\]\s*:?\s*)")),
             mayHoldCode, space},
            {compiled(QStringLiteral(R"(\s*\[[A-Z]{2,}\]\s*:?\s*)")), mayHoldCode, space},
            {compiled(
                 QStringLiteral(R"(\s*\(\s*[A-Z][a-z]+(?:\s+[A-Z]?\d+)?(?:\s*:[^()]*)?\s*\))")),
             mayHoldAside, space},
            {compiled(QStringLiteral(R"(\s+([.,;:]))")), mayHoldSpaceBeforePunctuation,
             QStringLiteral("\\1")},
            {compiled(QStringLiteral(R"(\s{2,})")), mayHoldSpaceRun, space},
        };
        QList<CleaningStep> valid;
        for (const CleaningStep& step : all) {
            if (step.expression.isValid()) {
                valid.append(step);
            }
        }
        return valid;
    }();
    return steps;
}

// Spaces, tabs and the other Unicode space separators; not line breaks.
bool isHorizontalSpace(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedHorizontally(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(text.at(begin))) {
        ++begin;
    }
    while (end > begin && isHorizontalSpace(text.at(end - 1))) {
        --end;
    }
    return (begin == 0 && end == text.size()) ? text : text.mid(begin, end - begin);
}

// Length in code units of the first user-perceived character.
qsizetype firstCharacterLength(const QString& text, qsizetype from = 0) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(from);
    const qsizetype next = finder.toNextBoundary();
    return next < 0 ? text.size() - from : next - from;
}

constexpr int letterPitchClass(char32_t letter) {
    switch (letter) {
    case U'C':
        return 0;
    case U'D':
        return 2;
    case U'E':
        return 4;
    case U'F':
        return 5;
    case U'G':
        return 7;
    case U'A':
        return 9;
    case U'B':
        return 11;
    default:
        return -1;
    }
}

} // namespace

QString cleanLogLine(const QString& text) {
    if (!text.contains(u'[') && !text.contains(u'(')) {
        return text;
    }
    QString cleaned = text;
    for (const CleaningStep& step : cleaningSteps()) {
        if (step.mayMatch(cleaned)) {
            cleaned.replace(step.expression, step.replacement);
        }
    }
    cleaned = trimmedHorizontally(cleaned);
    if (!cleaned.isEmpty()) {
        const qsizetype length = cleaned.at(0).isHighSurrogate() && cleaned.size() > 1 ? 2 : 1;
        const char32_t first = QStringView(cleaned).left(length).toUcs4().value(0);
        if (QChar::isLower(first)) {
            cleaned.replace(0, length, cleaned.left(length).toUpper());
        }
    }
    return cleaned;
}

std::optional<int> pitchClassFromName(const QString& name) {
    if (name.isEmpty()) {
        return std::nullopt;
    }
    const qsizetype firstLength = firstCharacterLength(name);
    const QString first = name.left(firstLength).toUpper();
    if (first.size() != 1) {
        return std::nullopt;
    }
    int pitch = letterPitchClass(first.at(0).unicode());
    if (pitch < 0) {
        return std::nullopt;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    finder.setPosition(firstLength);
    qsizetype at = firstLength;
    while (at < name.size()) {
        qsizetype next = finder.toNextBoundary();
        if (next < 0) {
            next = name.size();
        }
        if (next - at == 1) {
            const QChar c = name.at(at);
            if (c == u'#' || c == u'\u266F') {
                ++pitch;
            } else if (c == u'b' || c == u'\u266D') {
                --pitch;
            }
        }
        at = next;
    }
    return ((pitch % 12) + 12) % 12;
}

QString firstCharacters(const QString& text, qsizetype count) {
    if (text.size() <= count) {
        return text; // never more characters than code units
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) {
            return text;
        }
        end = next;
    }
    return end >= text.size() ? text : text.left(end);
}

namespace {

// Below U+0300 nothing joins a character to the one before it (no mark, no
// joiner, no surrogate) except LF after CR.
bool oneCodeUnitPerGrapheme(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() < 0x300 && c != u'\r'; });
}

// The end of the first `codePoints` code points of text[start, end).
qsizetype codePointsEnd(const QString& text, qsizetype start, qsizetype end, qsizetype codePoints) {
    qsizetype at = start;
    for (qsizetype n = 0; at < end && n < codePoints; ++n) {
        const bool pair =
            text.at(at).isHighSurrogate() && at + 1 < end && text.at(at + 1).isLowSurrogate();
        at += pair ? 2 : 1;
    }
    return at;
}

} // namespace

QString cutText(const QString& text, qsizetype graphemes, qsizetype codePoints) {
    if (graphemes <= 0 || codePoints <= 0) {
        return {};
    }
    // Fewer code units than either limit: within both.
    if (text.size() <= std::min(graphemes, codePoints)) {
        return text;
    }
    if (oneCodeUnitPerGrapheme(text)) {
        return text.size() <= graphemes ? text : text.left(graphemes);
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // Built only once a character loses code points; until then the kept
    // part is a prefix of the text.
    std::optional<QString> rebuilt;
    qsizetype start = 0;
    for (qsizetype count = 0; count < graphemes && start < text.size(); ++count) {
        qsizetype next = finder.toNextBoundary();
        if (next < 0 || next > text.size()) {
            next = text.size();
        }
        const qsizetype kept = codePointsEnd(text, start, next, codePoints);
        if (kept < next && !rebuilt) {
            rebuilt = text.left(start);
        }
        if (rebuilt) {
            rebuilt->append(QStringView(text).sliced(start, kept - start));
        }
        start = next;
    }
    if (rebuilt) {
        return *rebuilt;
    }
    return start >= text.size() ? text : text.left(start);
}

} // namespace engine
