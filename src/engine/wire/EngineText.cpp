#include "engine/wire/EngineText.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace engine {

namespace {

// The cleaning expressions, compiled once for the whole run; one that does
// not compile is left out.
const QList<QRegularExpression>& cleanLogLinePatterns() {
    static const QList<QRegularExpression> patterns = [] {
        const QStringList sources{
            QStringLiteral(
                R"(^\s*[A-Z][A-Za-z.'-]+(?:\s+[A-Z][A-Za-z.'-]+)?\s*\[[A-Z]{2,}\]\s*:?\s*)"),
            QStringLiteral(R"(\s*\[[A-Z]{2,}\]\s*:?\s*)"),
            QStringLiteral(R"(\s*\(\s*[A-Z][a-z]+(?:\s+[A-Z]?\d+)?(?:\s*:[^()]*)?\s*\))"),
        };
        QList<QRegularExpression> compiled;
        for (const QString& source : sources) {
            QRegularExpression expression(source, QRegularExpression::UseUnicodePropertiesOption);
            if (expression.isValid()) {
                expression.optimize();
                compiled.append(expression);
            }
        }
        return compiled;
    }();
    return patterns;
}

const QRegularExpression& spaceBeforePunctuation() {
    static const QRegularExpression expression = [] {
        QRegularExpression e(QStringLiteral(R"(\s+([.,;:]))"),
                             QRegularExpression::UseUnicodePropertiesOption);
        e.optimize();
        return e;
    }();
    return expression;
}

const QRegularExpression& spaceRuns() {
    static const QRegularExpression expression = [] {
        QRegularExpression e(QStringLiteral(R"(\s{2,})"),
                             QRegularExpression::UseUnicodePropertiesOption);
        e.optimize();
        return e;
    }();
    return expression;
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
    for (const QRegularExpression& pattern : cleanLogLinePatterns()) {
        cleaned.replace(pattern, QStringLiteral(" "));
    }
    cleaned.replace(spaceBeforePunctuation(), QStringLiteral("\\1"));
    cleaned.replace(spaceRuns(), QStringLiteral(" "));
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

} // namespace engine
