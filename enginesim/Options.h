#pragma once

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

namespace enginesim {

// How the script file behaves once its last line has been sent.
enum class ScriptEnd { RepeatLast, Stop, Loop };

// Everything the command line and the launch environment decide.
struct Options {
    int port = 8777;           // VELMORIN_PORT; 0 when it names no usable port
    bool portFallback = false; // VELMORIN_PORT_FALLBACK == "1"
    bool keepEngine = false;   // VELMORIN_KEEP_ENGINE == "1", reported in the engine block
    quint64 seed = 1;
    int intervalMs = 200;
    QString requestLog;
    QString scriptPath;
    ScriptEnd scriptEnd = ScriptEnd::RepeatLast;
    bool binary = false;
    int stallAfter = -1;
    int closeAfter = -1;
    // The first N stream sockets are closed as they open, before any snapshot.
    int closeFirst = 0;
    // The first N stream sockets get, as their first message, a snapshot of one byte
    // over the client's 32 MiB limit.
    int oversizeFirst = 0;
    int exitAfterMs = -1;
    int exitStatus = 1;
    bool announceShutdown = false;
    int readyAfterMs = 0;
    int probeStatus = 200;
    int actionDelayMs = 0;
    int exportMs = 0; // how long an export renders before it is written and answered
    QStringList failActions;
    // Actions answered with a status of their own and {"ok": false, "error": text}.
    struct Refusal {
        int status = 400;
        QString error;
        bool operator==(const Refusal&) const = default;
    };
    QMap<QString, Refusal> refusedActions;
    QStringList missingActions;
    QString outDir;
    bool startStopped = false;
    double bpm = 0;    // 0: the seed picks the tempo
    QString probeText; // replaces the probe page when set
    QString failStart; // when set: write it to engine-error.txt and exit 1 at once
    // No sample folders: the library reports a first run.
    bool libraryEmpty = false;
    // When above 0: one scanned folder of this many invented files.
    int libraryFiles = 0;
    // Long runs with a song of constant size: at most this many steps (0: no limit), and
    // options labelled anew at every bar line.
    int holdSteps = 0;
    bool freshLabels = false;

    // An older engine without listening back and ATMOS.
    bool noReviewAtmos = false;
    // An engine that leaves the length out of its export answer and export block.
    bool exportWithoutSeconds = false;
    // An engine that writes every mix to the one file velmorin-mix.wav, replacing the last.
    bool exportOverwrite = false;

    // An older engine without recording answers its actions with this status (404 or 405);
    // 0 is an engine with recording.
    int noRecording = 0;
    bool noInput = false; // start with no audio input chosen
    int noSummon = 0;     // 404 or 405: an older engine without SUMMON

    bool operator==(const Options&) const = default;
};

struct ParsedOptions {
    std::optional<Options> options; // absent on an error or when help was asked
    QString message;                // the error, or the help text
    bool help = false;
};

// Reads a port the way the client does: an optional sign, then decimal digits only.
std::optional<qint64> parsePortText(const QString& text);

// Arguments as given (without the program name); the environment supplies the port, the
// fallback switch and extra arguments in VELMORIN_ENGINESIM_ARGS, which come first.
ParsedOptions parseOptions(const QStringList& arguments, const QProcessEnvironment& environment);

} // namespace enginesim
