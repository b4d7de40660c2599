// velmorin-enginesim: a stand-in for the Velmorin sound engine. It speaks the engine's
// protocol on one loopback port and plays a deterministic, silent song.

#include "EngineServer.h"
#include "Options.h"
#include "PortSetup.h"
#include "SignalWatcher.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[]) {
    // The client sends our output to a log file; keep lines whole and in order.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qSetMessagePattern(QStringLiteral("enginesim: %{if-warning}warning: %{endif}"
                                      "%{if-critical}error: %{endif}%{message}"));

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmorin-enginesim"));

    const enginesim::ParsedOptions parsed = enginesim::parseOptions(
        QCoreApplication::arguments().mid(1), QProcessEnvironment::systemEnvironment());
    if (parsed.help) {
        QTextStream(stdout) << parsed.message;
        return 0;
    }
    if (!parsed.options) {
        QTextStream(stderr) << "velmorin-enginesim: " << parsed.message << '\n';
        return 2;
    }

    enginesim::SignalWatcher signalWatcher;
    enginesim::EngineServer server(*parsed.options);
    QObject::connect(&server, &enginesim::EngineServer::finished, &app, &QCoreApplication::exit);
    QObject::connect(&signalWatcher, &enginesim::SignalWatcher::received, &server,
                     [&server](int number) {
                         qInfo().noquote() << "signal" << number << "received, shutting down";
                         server.shutdown(0);
                     });

    QString reason;
    if (!server.start(&reason)) {
        qCritical().noquote() << reason;
        enginesim::writeEngineError(reason);
        return 1;
    }
    return QCoreApplication::exec();
}
