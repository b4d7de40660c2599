/*
 * Rewrites engine log lines into plain words or rejects them, and finds the newest line that
 * survives. Each line passes through a fixed order of steps: strip the time, tidy dashes and
 * spaces, drop tempo echoes, translate known phrases, then reject what still looks technical. The
 * order matters, because later patterns are anchored to the start of the cleaned text and the
 * final filters judge the rewritten line. The compiled patterns are shared by all calls.
 */
#include "engine/model/ReadableLogLine.h"

#include <QRegularExpression>

namespace engine {

namespace {

struct LogLinePatterns {
    QRegularExpression timestamp{QStringLiteral(R"(^\s*\d{1,2}:\d{2}:\d{2}\s+)")};
    // Matches a status word, a key and a tempo at the start, as in "playing Am 90 BPM"; text after
    // that does not prevent the match.
    QRegularExpression statusEcho{
        QStringLiteral(R"(^[a-z_]{2,12} +[A-G][#b♯♭]?m? +\d+(\.\d+)? *BPM)")};
    QRegularExpression frontier{QStringLiteral(R"(\(frontier (\d+)\))")};
    QRegularExpression coreAudio{QStringLiteral(R"(\s*\(CoreAudio[^)]*\))")};
    // One match anywhere rejects the line, apart from the alternatives that begin with ^, which
    // look only at its start.
    QRegularExpression noise{QStringLiteral(
        R"(\bNone\b|\bTrue\b|\bFalse\b|\bpools?\b|drum pack|[=\[\]{}]|Traceback|Errno|)"
        R"(\b[A-Z][A-Za-z]*(Error|Exception)\b|\.py\b|/act/|127\.0\.0\.1|\bstream\(s\)|\(s\)|)"
        R"(\bcallbacks?\b|supervisor|warm-up|committed but|wanted but|\bsteps? \d|\bstep \d|±|)"
        R"(contract limit|unknown knob|^knob |^bar +\d|^pads? |^clock wanted|failed|\bhung\b|)"
        R"(re-scan|^audio follow|^input:)")};
    QRegularExpression runsOfSpace{QStringLiteral(R"(\s{2,})")};

    // Whitespace, digit and word-boundary classes read Unicode, as the
    // engine's texts do; matching stays case-sensitive.
    LogLinePatterns() {
        for (QRegularExpression* re :
             {&timestamp, &statusEcho, &frontier, &coreAudio, &noise, &runsOfSpace}) {
            // Options go in before optimize, since changing them afterwards would call for a new
            // compilation.
            re->setPatternOptions(QRegularExpression::UseUnicodePropertiesOption);
            re->optimize();
        }
    }
};

// Compiled once, on first use (thread-safe function-local static).
const LogLinePatterns& patterns() {
    static const LogLinePatterns p;
    return p;
}

void replaceLeading(QString& text, QLatin1String prefix, const QString& replacement) {
    if (text.startsWith(prefix)) {
        text.replace(0, prefix.size(), replacement);
    }
}

} // namespace

std::optional<QString> readableLogLine(const QString& line) {
    const LogLinePatterns& p = patterns();
    QString text = line;
    // Comes first so that patterns and prefixes tied to the line start see the message itself. A
    // pattern that is not valid skips its step here and below.
    if (p.timestamp.isValid()) {
        text.remove(p.timestamp);
    }
    // Spaced dashes go before bare ones: "drums — muted" becomes "drums: muted", while "a—b"
    // becomes "a·b".
    text.replace(QStringLiteral(" — "), QStringLiteral(": "));
    text.replace(QStringLiteral("—"), QStringLiteral("·"));
    text.replace(p.runsOfSpace, QStringLiteral(" "));
    text = text.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    if (p.statusEcho.isValid() && p.statusEcho.match(text).hasMatch()) {
        return std::nullopt;
    }
    // Must return before the noise test, which rejects the word "pools".
    if (text.startsWith(QLatin1String("library: pools rebuilt"))) {
        return QStringLiteral("library: the keys now use your latest scan");
    }
    if (p.frontier.isValid()) {
        // Keeps the bar number: "(frontier 12)" becomes "(you were at bar 12)".
        text.replace(p.frontier, QStringLiteral(R"((you were at bar \1))"));
    }
    text.replace(QLatin1String("back to the frontier"), QLatin1String("back to the end"));
    text.replace(QLatin1String("at the frontier"), QLatin1String("at the end"));
    text.replace(QLatin1String("the frontier"), QLatin1String("the end"));
    replaceLeading(text, QLatin1String("clock running"), QStringLiteral("ready"));
    replaceLeading(text, QLatin1String("atmos:"), QStringLiteral("ATMOS:"));
    replaceLeading(text, QLatin1String("engine "), QStringLiteral("the sound engine is "));
    // Removed before the noise test, so that an equals sign or bracket inside this detail does not
    // reject the whole line.
    if (p.coreAudio.isValid()) {
        text.remove(p.coreAudio);
    }
    // A "frontier" that none of the rewrites above covered drops the line.
    if (text.contains(QLatin1String("frontier"))) {
        return std::nullopt;
    }
    if (p.noise.isValid() && p.noise.match(text).hasMatch()) {
        return std::nullopt;
    }
    return text;
}

QString lastReadableLogLine(const QList<QString>& log) {
    // Walks from the newest entry back and stops at the first survivor, so older lines are not
    // processed.
    for (auto it = log.crbegin(); it != log.crend(); ++it) {
        if (auto readable = readableLogLine(*it)) {
            return *std::move(readable);
        }
    }
    return {};
}

} // namespace engine
