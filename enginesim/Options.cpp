/*
 * Turns the command line and a few environment variables into one Options value, or into a message
 * saying why that failed. Every option is first declared on a Qt parser, which then parses the
 * arguments from the environment and those of the caller as a single list. After that the values
 * are read and checked one group at a time, and the first bad one ends the work. The finished
 * options are put into the result only after the last check, so an early return carries a message
 * but no half-filled options.
 */
#include "Options.h"

#include <QCommandLineParser>
#include <QProcess>

namespace enginesim {

namespace {

// Keeps failure apart from a real 0: empty text, text that is no decimal number and a value too
// large for 64 bits all give no value.
std::optional<qint64> parseInteger(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

// Reads one whole-number option with both bounds included. An option that was not given counts as
// success and leaves `out` alone, so the default in Options survives. `error` is written only when
// the result is false.
bool readInt(const QCommandLineParser& parser, const QString& name, int low, int high, int& out,
             QString& error) {
    if (!parser.isSet(name)) {
        return true;
    }
    const auto value = parseInteger(parser.value(name));
    // The range is checked while the value is still 64 bits wide. Narrowing first could turn
    // 4294967296 into 0 and let it pass.
    if (!value || *value < low || *value > high) {
        error = QStringLiteral("--%1 expects a whole number from %2 to %3")
                    .arg(name)
                    .arg(low)
                    .arg(high);
        return false;
    }
    out = static_cast<int>(*value);
    return true;
}

} // namespace

// Accepts one optional sign followed by ASCII digits and nothing else, so spaces around the number
// make it no number. The range is left to the caller: "+8080" gives 8080, "-1" gives -1, " 8080"
// gives nothing.
std::optional<qint64> parsePortText(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Skips the sign, if there is one. The text is known not to be empty here, which front()
    // needs, and a sign with no digits after it is refused just below.
    qsizetype i = (text.front() == u'+' || text.front() == u'-') ? 1 : 0;
    if (i == text.size()) {
        return std::nullopt;
    }
    for (; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9') {
            return std::nullopt;
        }
    }
    // Only a plus is cut off; a minus stays so that the caller sees a negative number and not its
    // positive twin. Digits too many for 64 bits still end as no value in parseInteger.
    const QString digits = text.front() == u'+' ? text.mid(1) : text;
    return parseInteger(digits);
}

// Ends in one of three ways: help is set and the message holds the help text, the message holds an
// error, or the options are filled in. `arguments` must come without the program name, since that
// would be taken for a positional argument and refused.
ParsedOptions parseOptions(const QStringList& arguments, const QProcessEnvironment& environment) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Velmorin simulated sound engine: HTTP actions and a WebSocket snapshot "
                       "stream on one loopback port."));
    // Help is declared like any other option and looked up after parsing, so its text goes back to
    // the caller in the result and nothing is printed or exited here.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    parser.addOption(help);
    // The third argument, the value's name, is what makes the parser demand a value after the
    // option. flagOption leaves it out, so its options take none.
    const auto valueOption = [&](const QString& name, const QString& text, const QString& value) {
        parser.addOption(QCommandLineOption(name, text, value));
    };
    const auto flagOption = [&](const QString& name, const QString& text) {
        parser.addOption(QCommandLineOption(name, text));
    };
    valueOption(QStringLiteral("seed"), QStringLiteral("Seed of the simulated song."),
                QStringLiteral("N"));
    valueOption(QStringLiteral("interval-ms"), QStringLiteral("Time between snapshots."),
                QStringLiteral("MS"));
    valueOption(QStringLiteral("request-log"),
                QStringLiteral("Append one line per HTTP request to FILE."),
                QStringLiteral("FILE"));
    valueOption(QStringLiteral("script"),
                QStringLiteral("Stream the lines of FILE instead of the simulated song."),
                QStringLiteral("FILE"));
    valueOption(QStringLiteral("script-end"),
                QStringLiteral("After the last script line: last (repeat it), stop or loop."),
                QStringLiteral("MODE"));
    flagOption(QStringLiteral("binary"), QStringLiteral("Send snapshots as binary messages."));
    valueOption(QStringLiteral("stall-after"),
                QStringLiteral("After N messages stop sending and stop answering HTTP."),
                QStringLiteral("N"));
    valueOption(QStringLiteral("close-after"),
                QStringLiteral("Close each WebSocket after N messages."), QStringLiteral("N"));
    valueOption(QStringLiteral("close-first"),
                QStringLiteral("Close the first N WebSockets as they open."), QStringLiteral("N"));
    valueOption(QStringLiteral("oversize-first"),
                QStringLiteral("Send the first N WebSockets a first snapshot of 32 MiB + 1 bytes."),
                QStringLiteral("N"));
    valueOption(QStringLiteral("exit-after-ms"), QStringLiteral("Exit after MS milliseconds."),
                QStringLiteral("MS"));
    valueOption(QStringLiteral("exit-status"),
                QStringLiteral("Exit status for --exit-after-ms (default 1)."),
                QStringLiteral("S"));
    flagOption(QStringLiteral("announce-shutdown"),
               QStringLiteral("Send a snapshot saying shutting_down before every exit."));
    valueOption(QStringLiteral("ready-after-ms"),
                QStringLiteral("Report ready only after MS milliseconds."), QStringLiteral("MS"));
    valueOption(QStringLiteral("probe-status"),
                QStringLiteral("HTTP status of the probe page (default 200)."),
                QStringLiteral("CODE"));
    valueOption(QStringLiteral("action-delay-ms"),
                QStringLiteral("Answer every action only after MS milliseconds."),
                QStringLiteral("MS"));
    valueOption(QStringLiteral("export-ms"),
                QStringLiteral("Render each export for MS milliseconds before answering."),
                QStringLiteral("MS"));
    valueOption(QStringLiteral("fail-action"),
                QStringLiteral("Answer the action NAME with status 500 (repeatable)."),
                QStringLiteral("NAME"));
    valueOption(QStringLiteral("refuse-action"),
                QStringLiteral("Answer the action NAME with STATUS and {\"ok\": false, "
                               "\"error\": TEXT} (repeatable)."),
                QStringLiteral("NAME=STATUS:TEXT"));
    valueOption(QStringLiteral("missing-action"),
                QStringLiteral("Answer the action NAME with status 404 (repeatable)."),
                QStringLiteral("NAME"));
    valueOption(QStringLiteral("out-dir"), QStringLiteral("Default export folder."),
                QStringLiteral("DIR"));
    flagOption(QStringLiteral("stopped"), QStringLiteral("Start with the transport stopped."));
    flagOption(QStringLiteral("export-without-seconds"),
               QStringLiteral("Leave \"seconds\" out of the export answer and export block."));
    flagOption(QStringLiteral("export-overwrite"),
               QStringLiteral("Write every mix to velmorin-mix.wav, replacing the last."));
    flagOption(QStringLiteral("no-review-atmos"),
               QStringLiteral("An older engine: no listening back and no ATMOS."));
    flagOption(QStringLiteral("library-empty"),
               QStringLiteral("Start with no sample folders (the library's first run)."));
    valueOption(QStringLiteral("library-files"),
                QStringLiteral(
                    "Start with a large library of N invented files (1-200000) in four folders."),
                QStringLiteral("N"));
    valueOption(QStringLiteral("bpm"), QStringLiteral("Tempo of the song (20-400)."),
                QStringLiteral("BPM"));
    valueOption(QStringLiteral("hold-steps"),
                QStringLiteral("Keep at most N steps: a new step beyond them drops the oldest."),
                QStringLiteral("N"));
    flagOption(QStringLiteral("fresh-labels"),
               QStringLiteral("Label the eight options anew at every bar line."));
    valueOption(QStringLiteral("probe-text"),
                QStringLiteral("Answer the probe with TEXT instead of the page."),
                QStringLiteral("TEXT"));
    flagOption(QStringLiteral("no-recording"),
               QStringLiteral("Be an older engine without recording (404 for its actions)."));
    valueOption(QStringLiteral("no-recording-status"),
                QStringLiteral("Status for the recording actions of --no-recording (404 or 405)."),
                QStringLiteral("CODE"));
    flagOption(QStringLiteral("no-input"), QStringLiteral("Start with no audio input chosen."));
    valueOption(QStringLiteral("no-summon"),
                QStringLiteral("Behave as an engine without SUMMON: answer \"summon\" and "
                               "\"seed\" with STATUS (404 or 405), send no intent."),
                QStringLiteral("STATUS"));
    valueOption(QStringLiteral("fail-start"),
                QStringLiteral("Write TEXT to engine-error.txt and exit with status 1."),
                QStringLiteral("TEXT"));

    // The parser skips the first entry as the program name, so one has to be put there or the
    // first real argument would be lost.
    QStringList all{QStringLiteral("velmorin-enginesim")};
    const QString extra = environment.value(QStringLiteral("VELMORIN_ENGINESIM_ARGS"));
    if (!extra.trimmed().isEmpty()) {
        // The arguments from the environment go in before the caller's. For an option given twice
        // value() returns the last one, so "--seed 1" here and "--seed 2" on the command line give
        // 2. Repeatable options collect from both places, and a flag set here cannot be switched
        // off by the caller. Double quotes keep a value with spaces together.
        all += QProcess::splitCommand(extra);
    }
    all += arguments;

    ParsedOptions result;
    // Catches unknown options and missing values only; what the values say is checked further
    // down.
    if (!parser.parse(all)) {
        result.message = parser.errorText();
        return result;
    }
    // Comes before the value checks, so "--help --bpm 5" still shows the help. An unknown option
    // has already failed above, even next to --help.
    if (parser.isSet(help)) {
        result.help = true;
        result.message = parser.helpText();
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.message = QStringLiteral("unexpected argument: ") + parser.positionalArguments()[0];
        return result;
    }

    Options options;
    if (environment.contains(QStringLiteral("VELMORIN_PORT"))) {
        // Text that is no number is ignored, as the client ignores it; a number outside the
        // port range leaves no usable port (the fallback may still find one).
        const auto port = parsePortText(environment.value(QStringLiteral("VELMORIN_PORT")));
        if (port) {
            // 70000 and -1 both end as 0, while "abc" never gets here and keeps the port Options
            // starts with.
            options.port = *port >= 1 && *port <= 65535 ? static_cast<int>(*port) : 0;
        }
    }
    // Only the exact text "1" switches this on; "true" or "1 " leaves it off, and so does a
    // variable that is not set.
    options.portFallback = environment.value(QStringLiteral("VELMORIN_PORT_FALLBACK")) == u"1";
    options.keepEngine = environment.value(QStringLiteral("VELMORIN_KEEP_ENGINE")) == u"1";

    QString error;
    if (parser.isSet(QStringLiteral("seed"))) {
        bool ok = false;
        // Read apart from the other numbers because a seed may use the full unsigned 64-bit range,
        // which readInt cannot hold.
        options.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
        if (!ok) {
            result.message = QStringLiteral("--seed expects a non-negative whole number");
            return result;
        }
    }
    // One day in milliseconds, 86400000, which still fits an int.
    constexpr int kDay = 24 * 3600 * 1000;
    // The chain stops at the first failure, so `error` names the first bad option in this order,
    // not in the order typed. Fields read before it may already have changed, which does no harm
    // because `options` is then dropped.
    const bool numbersOk =
        readInt(parser, QStringLiteral("interval-ms"), 10, 60000, options.intervalMs, error) &&
        readInt(parser, QStringLiteral("stall-after"), 0, 1 << 30, options.stallAfter, error) &&
        readInt(parser, QStringLiteral("close-after"), 0, 1 << 30, options.closeAfter, error) &&
        readInt(parser, QStringLiteral("close-first"), 0, 1 << 30, options.closeFirst, error) &&
        readInt(parser, QStringLiteral("oversize-first"), 0, 1 << 30, options.oversizeFirst,
                error) &&
        readInt(parser, QStringLiteral("exit-after-ms"), 0, kDay, options.exitAfterMs, error) &&
        readInt(parser, QStringLiteral("exit-status"), 0, 255, options.exitStatus, error) &&
        readInt(parser, QStringLiteral("ready-after-ms"), 0, kDay, options.readyAfterMs, error) &&
        readInt(parser, QStringLiteral("probe-status"), 100, 599, options.probeStatus, error) &&
        readInt(parser, QStringLiteral("action-delay-ms"), 0, kDay, options.actionDelayMs, error) &&
        readInt(parser, QStringLiteral("export-ms"), 0, kDay, options.exportMs, error) &&
        readInt(parser, QStringLiteral("hold-steps"), 1, 1 << 20, options.holdSteps, error);
    if (!numbersOk) {
        result.message = error;
        return result;
    }
    // These options have no default on the parser, so one that was not given reads as an empty
    // string, the same as one given with empty text.
    options.requestLog = parser.value(QStringLiteral("request-log"));
    options.scriptPath = parser.value(QStringLiteral("script"));
    if (parser.isSet(QStringLiteral("script-end"))) {
        const QString mode = parser.value(QStringLiteral("script-end"));
        if (mode == u"last") {
            options.scriptEnd = ScriptEnd::RepeatLast;
        } else if (mode == u"stop") {
            options.scriptEnd = ScriptEnd::Stop;
        } else if (mode == u"loop") {
            options.scriptEnd = ScriptEnd::Loop;
        } else {
            result.message = QStringLiteral("--script-end expects last, stop or loop");
            return result;
        }
    }
    options.binary = parser.isSet(QStringLiteral("binary"));
    options.announceShutdown = parser.isSet(QStringLiteral("announce-shutdown"));
    options.failActions = parser.values(QStringLiteral("fail-action"));
    options.missingActions = parser.values(QStringLiteral("missing-action"));
    // Splits at the first equals sign and the first colon after it, so the text may hold more
    // colons. In "play=409:busy: wait" they sit at 4 and 8, which gives the name "play", the
    // status 409 and the text "busy: wait".
    for (const QString& refusal : parser.values(QStringLiteral("refuse-action"))) {
        const qsizetype equals = refusal.indexOf(u'=');
        const qsizetype colon = refusal.indexOf(u':', equals + 1);
        // The name needs at least one character, hence equals > 0. The colon test also covers a
        // colon that was not found, as indexOf then gives -1.
        const auto status = equals > 0 && colon > equals
                                ? parseInteger(refusal.mid(equals + 1, colon - equals - 1))
                                : std::nullopt;
        if (!status || *status < 200 || *status > 599) {
            result.message =
                QStringLiteral("--refuse-action expects NAME=STATUS:TEXT with a status from 200 "
                               "to 599");
            return result;
        }
        options.refusedActions.insert(
            refusal.left(equals),
            Options::Refusal{static_cast<int>(*status), refusal.mid(colon + 1)});
    }
    options.outDir = parser.value(QStringLiteral("out-dir"));
    options.startStopped = parser.isSet(QStringLiteral("stopped"));
    options.noReviewAtmos = parser.isSet(QStringLiteral("no-review-atmos"));
    options.exportWithoutSeconds = parser.isSet(QStringLiteral("export-without-seconds"));
    options.exportOverwrite = parser.isSet(QStringLiteral("export-overwrite"));
    options.libraryEmpty = parser.isSet(QStringLiteral("library-empty"));
    if (parser.isSet(QStringLiteral("library-files"))) {
        bool ok = false;
        // Written into `options` before the check, which is fine because a refused value returns
        // without handing them on. Text that is no int clears `ok`.
        options.libraryFiles = parser.value(QStringLiteral("library-files")).toInt(&ok);
        if (!ok || options.libraryFiles < 1 || options.libraryFiles > 200000) {
            result.message =
                QStringLiteral("--library-files expects a whole number from 1 to 200000");
            return result;
        }
    }
    options.freshLabels = parser.isSet(QStringLiteral("fresh-labels"));
    if (parser.isSet(QStringLiteral("bpm"))) {
        bool ok = false;
        options.bpm = parser.value(QStringLiteral("bpm")).toDouble(&ok);
        // The range test is negated as a whole so that NaN, which fails both comparisons, is
        // refused too. Exactly 20 and exactly 400 pass.
        if (!ok || !(options.bpm >= 20 && options.bpm <= 400)) {
            result.message = QStringLiteral("--bpm expects a tempo from 20 to 400");
            return result;
        }
    }
    options.probeText = parser.value(QStringLiteral("probe-text"));
    options.failStart = parser.value(QStringLiteral("fail-start"));
    // Either option is enough: --no-recording-status 405 works without --no-recording beside it.
    if (parser.isSet(QStringLiteral("no-recording")) ||
        parser.isSet(QStringLiteral("no-recording-status"))) {
        const QString status = parser.value(QStringLiteral("no-recording-status"));
        // With --no-recording alone the status text is empty and 404 is used. Text that is no
        // number becomes 0, which the next check refuses.
        options.noRecording = status.isEmpty() ? 404 : status.toInt();
        if (options.noRecording != 404 && options.noRecording != 405) {
            result.message = QStringLiteral("--no-recording-status expects 404 or 405");
            return result;
        }
    }
    options.noInput = parser.isSet(QStringLiteral("no-input"));
    if (parser.isSet(QStringLiteral("no-summon"))) {
        const QString status = parser.value(QStringLiteral("no-summon"));
        // Compares the text itself, so "0404" is refused and the conversion below cannot fail.
        if (status != u"404" && status != u"405") {
            result.message = QStringLiteral("--no-summon expects 404 or 405");
            return result;
        }
        options.noSummon = status.toInt();
    }
    // Reached only when every check has passed.
    result.options = options;
    return result;
}

} // namespace enginesim
