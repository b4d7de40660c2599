#include "ClientSetters.h"
#include "LinkRig.h"
#include "PageServer.h"
#include "TestClass.h"
#include "engine/link/EngineProcess.h"

#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

using engine::EnginePhase;
using Kind = engine::EnginePhase::Kind;

class EngineLinkTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    rig::Engines engines_;

    QString path(const QString& name) const { return scratch_.filePath(name); }

    // A run.sh that records its environment and folder, then starts the
    // simulated engine with the given flags.
    QString wrapperScript(const QString& name, const QStringList& flags, bool execEngine = true) {
        const QString script = path(name + QStringLiteral("/run.sh"));
        QByteArray text = "#!/bin/bash\n";
        text += "env > '" + path(name + QStringLiteral("/env.txt")).toUtf8() + "'\n";
        text += "pwd > '" + path(name + QStringLiteral("/pwd.txt")).toUtf8() + "'\n";
        text += (execEngine ? "exec " : "") + QByteArray("/bin/bash '") + rig::simRunSh().toUtf8() +
                "'";
        for (const QString& flag : flags) {
            text += " '" + flag.toUtf8() + "'";
        }
        text += "\n";
        rig::writeFile(script, text, true);
        return script;
    }

    QMap<QString, QString> readEnv(const QString& name) {
        QMap<QString, QString> env;
        for (const QString& line : rig::readLines(path(name + QStringLiteral("/env.txt")))) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0) {
                env.insert(line.left(eq), line.mid(eq + 1));
            }
        }
        return env;
    }

private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo::exists(rig::simRunSh()), "VELMORIN_ENGINESIM_RUN_SH must name run.sh");
        QVERIFY(scratch_.isValid());
    }

    void init() {
        rig::clearSupportFolder();
        qunsetenv("VELMORIN_RUN_SH");
        qunsetenv("VELMORIN_ENGINESIM_ARGS");
    }

    void cleanup() { engines_.stopAll(); }

    void findsRunningEngineOnConfiguredPort() {
        const int port = rig::freePort();
        const QString log = path(QStringLiteral("found.log"));
        engines_.start(port, {QStringLiteral("--request-log"), log});
        QTRY_VERIFY(rig::listening(port));
        // The engine writes its port file just after it listens: take it away
        // only once written, or the engine finds no folder to write it in.
        QTRY_VERIFY(QFileInfo::exists(platform::appSupportFolder() + QStringLiteral("/port")));
        rig::clearSupportFolder(); // no port file to help

        rig::Client c(port);
        c.link.start();
        QTRY_VERIFY(c.live());
        QCOMPARE(c.kinds(), (QList<Kind>{Kind::Probing, Kind::Connecting, Kind::Live}));
        QVERIFY(!c.link.link().process().isRunning());
        QVERIFY(c.client.connected());
        QVERIFY(rig::readLines(log).contains(QStringLiteral("GET / -")));
        QVERIFY(rig::readLines(log).contains(QStringLiteral("GET /ws -")));
        // A current engine: nothing needs a newer one.
        QTRY_VERIFY(c.client.engineHasTransport() && c.client.engineHasRecording() &&
                    c.client.engineHasMixer());
    }

    void findsEngineOnlyOnPortFilePort() {
        const int configured = rig::freePort();
        const int other = rig::freePort();
        QVERIFY(configured != other);
        const QString log = path(QStringLiteral("portfile.log"));
        engines_.start(other, {QStringLiteral("--request-log"), log});
        QTRY_COMPARE(engine::readPortFile(engine::portFilePath()), std::optional<int>(other));

        rig::Client c(configured);
        c.link.start();
        QTRY_VERIFY(c.live());
        QVERIFY(!c.link.link().process().isRunning());
        QCOMPARE(c.link.link().currentPort(), other);
        // Every later request goes to that port.
        c.link.undo();
        QTRY_COMPARE(rig::actionLines(log, QStringLiteral("undo")),
                     QStringList{QStringLiteral("{\"value\":null}")});
    }

    void launchesWithFreshLogAndExactEnvironment() {
        const int port = rig::freePort();
        const QString script = wrapperScript(QStringLiteral("launch"), {});
        qputenv("VELMORIN_RUN_SH", script.toUtf8());
        qputenv("VELMORIN_LINK_TEST_MARK", "kept");
        rig::writeFile(engine::engineLogFilePath(), "left from an earlier run\n");

        rig::Client c(port);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 15000);
        QVERIFY(c.link.link().process().isRunning());
        const QList<Kind> kinds = c.kinds();
        QCOMPARE(kinds.first(), Kind::Probing);
        QCOMPARE(kinds.mid(kinds.size() - 3),
                 (QList<Kind>{Kind::Launching, Kind::Connecting, Kind::Live}));
        QCOMPARE(c.phases.at(1), EnginePhase::launching(0));

        const auto env = readEnv(QStringLiteral("launch"));
        QCOMPARE(env.value(QStringLiteral("VELMORIN_PORT")), QString::number(port));
        QCOMPARE(env.value(QStringLiteral("VELMORIN_PORT_FALLBACK")), QStringLiteral("1"));
        QCOMPARE(env.value(QStringLiteral("VELMORIN_DEV")), QStringLiteral("1"));
        QVERIFY(!env.contains(QStringLiteral("VELMORIN_KEEP_ENGINE")));
        QCOMPARE(env.value(QStringLiteral("PATH")),
                 QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin:") + qEnvironmentVariable("PATH"));
        QCOMPARE(env.value(QStringLiteral("VELMORIN_LINK_TEST_MARK")), QStringLiteral("kept"));
        QCOMPARE(rig::readLines(path(QStringLiteral("launch/pwd.txt"))),
                 QStringList{QFileInfo(script).absolutePath()});

        const QStringList logLines = rig::readLines(engine::engineLogFilePath());
        QVERIFY(!logLines.contains(QStringLiteral("left from an earlier run")));
        QVERIFY(!logLines.isEmpty());
        qunsetenv("VELMORIN_LINK_TEST_MARK");
    }

    void followsFreshPortFileWhenThePortIsTaken() {
        // Something that is not the engine holds the configured port.
        QTcpServer squatter;
        QVERIFY(squatter.listen(QHostAddress::LocalHost, 0));
        const int port = squatter.serverPort();
        // A stale port file from long ago names a port nobody listens on.
        rig::writeFile(engine::portFilePath(), QByteArray::number(rig::freePort()));
        QFile stale(engine::portFilePath());
        QVERIFY(stale.open(QIODevice::ReadWrite));
        QVERIFY(stale.setFileTime(QDateTime::currentDateTime().addSecs(-600),
                                  QFileDevice::FileModificationTime));
        stale.close();
        qputenv("VELMORIN_RUN_SH", rig::simRunSh().toUtf8());

        rig::Client c(port);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 15000);
        QVERIFY(c.link.link().currentPort() != port);
        QCOMPARE(std::optional<int>(c.link.link().currentPort()),
                 engine::readPortFile(engine::portFilePath()));
    }

    void sendsNothingToAServerOfAnotherUser() {
        // Another user's server answers the probe on the configured port.
        const int port = rig::freePort();
        const QString log = path(QStringLiteral("foreign.log"));
        engines_.start(port, {QStringLiteral("--request-log"), log});
        QTRY_VERIFY(rig::listening(port));
        const QString run = path(QStringLiteral("slow/run.sh"));
        rig::writeFile(run, "#!/bin/bash\nexec sleep 30\n", true);
        qputenv("VELMORIN_RUN_SH", run.toUtf8());
        auto owner = std::make_shared<engine::ListenerCheck>(engine::ListenerCheck::OtherUser);
        rig::Client c(port);
        c.link.link().setListenerOwnerCheck([owner](int) { return *owner; });
        c.link.start();
        QTRY_VERIFY(c.phases.contains(EnginePhase::launching(0)));

        // While the client waits for its own engine, the player acts.
        c.link.press(1);
        kit::ClientSetters(c.client).setEngineHasTransport(true);
        c.link.playPause();
        c.link.startExport(false);
        std::optional<int> status;
        c.link.actions().actWithReply(QStringLiteral("undo"), {},
                                      [&status](int s, const QString&) { status = s; });
        QTRY_COMPARE(status, std::optional<int>(0));
        QTRY_COMPARE(c.client.exportState().state, engine::ExportUI::State::Failed);
        QVERIFY(!c.link.actions().actWithTimeout(QStringLiteral("shutdown"), {}, 0.5));
        // Probes went on meanwhile; nothing else reached that server.
        QTRY_VERIFY(rig::readLines(log).count(QStringLiteral("GET / -")) >= 3);
        QCOMPARE(rig::readLines(log).filter(QStringLiteral("POST ")), QStringList());

        // Once the server counts as ours, the link finds it and requests follow.
        *owner = engine::ListenerCheck::SameUser;
        QTRY_VERIFY(c.live());
        c.link.undo();
        QTRY_COMPARE(rig::actionLines(log, QStringLiteral("undo")),
                     QStringList{QStringLiteral("{\"value\":null}")});
    }

    void aServerThatOnlyNamesTheProductIsReportedAsHoldingThePort() {
        // Its page has the product's name, but it is not the engine: no stream.
        kit::PageServer server("<html><title>Velmorin fan page</title></html>");
        const quint16 port = server.listen();
        QVERIFY(port != 0);
        rig::Client c(port);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.failed(), 15000);
        QCOMPARE(c.message(), engine::portTakenMessage(port));
        QVERIFY(c.message().contains(QStringLiteral("VELMORIN_PORT")));
        QVERIFY(server.requestsStartingWith("GET /ws ").size() >= 2);
        QVERIFY(!c.link.link().process().isRunning());
        // RELAUNCH tries again, and says the same while the port stays taken.
        c.phases.clear();
        c.link.relaunch();
        QTRY_VERIFY_WITH_TIMEOUT(c.kinds().contains(Kind::Connecting) && c.failed(), 15000);
        QCOMPARE(c.message(), engine::portTakenMessage(port));
    }

    // An engine may turn sockets away (busy, at its client limit, restarting)
    // or send a first state over the limit: the watchdog finds it again each
    // time, and it is never taken for another program.
    void anEngineThatTurnsItsFirstSocketsAwayIsFoundAgain_data() {
        QTest::addColumn<QString>("flag");
        QTest::newRow("closes its first three sockets") << QStringLiteral("--close-first");
        QTest::newRow("a first state over the limit, three times")
            << QStringLiteral("--oversize-first");
    }
    void anEngineThatTurnsItsFirstSocketsAwayIsFoundAgain() {
        QFETCH(QString, flag);
        const QString log = path(flag.mid(2) + QStringLiteral(".log"));
        QFile::remove(log);
        const int port = rig::freePort();
        engines_.start(port, {flag, QStringLiteral("3"), QStringLiteral("--request-log"), log});
        QTRY_VERIFY(rig::listening(port));
        rig::Client c(port);
        c.link.start();
        // Three states of 16 MiB and more: a sanitizer build on a busy
        // machine takes its time over each.
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 120000);
        QCOMPARE(rig::readLines(log).count(QStringLiteral("GET /ws -")), 4);
        QVERIFY(!c.kinds().contains(Kind::Failed));
        QVERIFY(!c.link.link().process().isRunning());
    }

    // A probe ended by its own time-out is no answer, even when the status
    // line and the word had come: the window launches its own engine, which
    // takes another port.
    void aProbeCutOffByItsTimeOutIsNoAnswer() {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&holder, &QTcpServer::newConnection, &holder, [&holder] {
            while (QTcpSocket* socket = holder.nextPendingConnection()) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                              "Content-Length: 100000\r\n\r\n<html><title>Velmorin</title>");
            }
        });
        qputenv("VELMORIN_RUN_SH", rig::simRunSh().toUtf8());
        rig::Client c(holder.serverPort());
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 15000);
        QVERIFY(c.link.link().process().isRunning());
        QVERIFY(c.link.link().currentPort() != holder.serverPort());
        QVERIFY(!c.kinds().contains(Kind::Failed));
    }

    // A relative script path is checked from the working folder, and launched
    // from there too, though the engine runs in the script's own folder.
    void aRelativeScriptPathLaunches_data() {
        QTest::addColumn<bool>("fromLocator");
        QTest::newRow("VELMORIN_RUN_SH") << false;
        QTest::newRow("a folder in engine.path") << true;
    }
    void aRelativeScriptPathLaunches() {
        QFETCH(bool, fromLocator);
        wrapperScript(QStringLiteral("relative"), {});
        engine::ScriptLookup lookup;
        if (fromLocator) {
            rig::writeFile(platform::appSupportFolder() + QStringLiteral("/engine.path"),
                           "relative\n");
            lookup.appSupportFolder = platform::appSupportFolder();
        } else {
            lookup.runShVariable = QStringLiteral("relative/run.sh");
        }
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(scratch_.path()));
        const auto restore = qScopeGuard([&before] { QDir::setCurrent(before); });
        rig::Client c(rig::freePort());
        c.link.link().setScriptLookup([lookup] { return lookup; });
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live() || c.failed(), 15000);
        QVERIFY2(c.live(), qPrintable(c.message()));
        QCOMPARE(rig::readLines(path(QStringLiteral("relative/pwd.txt"))),
                 QStringList{path(QStringLiteral("relative"))});
    }

    void launchPhasesAndFailures_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<double>("launchWait");
        QTest::addColumn<QString>("message");
        QTest::newRow("never answers")
            << QByteArray("sleep 30\n") << 1.6 << engine::notStartedInTimeMessage();
        QTest::newRow("exit 127") << QByteArray("exit 127\n") << 20.0
                                  << engine::missingEngineMessage();
        QTest::newRow("runtime missing")
            << QByteArray("") << 20.0 << engine::missingEngineMessage();
        QTest::newRow("no free port") << QByteArray("") << 20.0 << engine::noFreePortMessage();
        QTest::newRow("exit 1 without a message")
            << QByteArray("exit 1\n") << 1.6 << engine::notStartedInTimeMessage();
    }
    void launchPhasesAndFailures() {
        QFETCH(QByteArray, script);
        QFETCH(double, launchWait);
        QFETCH(QString, message);
        QByteArray body = script;
        if (body.isEmpty()) {
            const QByteArray reason = message == engine::missingEngineMessage()
                                          ? "engine runtime not found: python3"
                                          : "no free port between 8777 and 8799";
            body =
                "exec /bin/bash '" + rig::simRunSh().toUtf8() + "' --fail-start '" + reason + "'\n";
        }
        const QString run = path(QStringLiteral("fail/run.sh"));
        rig::writeFile(run, "#!/bin/bash\n" + body, true);
        qputenv("VELMORIN_RUN_SH", run.toUtf8());

        rig::Client c(rig::freePort());
        auto timings = rig::fastTimings();
        timings.launchWait = launchWait;
        c.link.link().setTimings(timings);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.failed(), 10000);
        QCOMPARE(c.message(), message);
        QVERIFY(c.phases.contains(EnginePhase::launching(0)));
        if (message == engine::notStartedInTimeMessage()) {
            QVERIFY(c.phases.contains(EnginePhase::launching(1)));
            QVERIFY(!c.client.engineStopped());
        } else {
            QVERIFY(c.client.engineStopped());
        }
    }

    void relaunchAfterAFailedStartProbesFirst() {
        const QString run = path(QStringLiteral("missing/run.sh"));
        rig::writeFile(run, "#!/bin/bash\nexit 127\n", true);
        qputenv("VELMORIN_RUN_SH", run.toUtf8());
        const int port = rig::freePort();
        rig::Client c(port);
        c.link.start();
        QTRY_VERIFY(c.failed());
        QCOMPARE(c.message(), engine::missingEngineMessage());

        // Meanwhile an engine came up on the port: RELAUNCH finds it, no launch.
        engines_.start(port, {});
        QTRY_VERIFY(rig::listening(port));
        c.phases.clear();
        c.link.relaunch();
        QTRY_VERIFY(c.live());
        QCOMPARE(c.kinds(),
                 (QList<Kind>{Kind::Launching, Kind::Probing, Kind::Connecting, Kind::Live}));
        QVERIFY(!c.link.link().process().isRunning());
        QVERIFY(c.client.sawEngineDeath());
    }

    void immediateLaunchFailure() {
        QTemporaryDir resources; // no engine folder inside
        rig::Client c(rig::freePort());
        c.link.link().setScriptLookup([&resources] {
            engine::ScriptLookup lookup;
            lookup.resourcesFolder = resources.path();
            return lookup;
        });
        c.link.start();
        QTRY_VERIFY(c.failed());
        QVERIFY2(c.message().startsWith(QStringLiteral("Could not start ") +
                                        resources.filePath(QStringLiteral("engine/run.sh")) +
                                        QStringLiteral(": ")),
                 qPrintable(c.message()));
    }

    void watchdogDeclaresStoppedAndRelaunchBringsItBack_data() {
        QTest::addColumn<bool>("announceShutdown");
        QTest::addColumn<QString>("message");
        QTest::newRow("killed") << false << engine::stoppedAnsweringMessage();
        QTest::newRow("announced its shutdown") << true << engine::shutDownMessage();
    }
    void watchdogDeclaresStoppedAndRelaunchBringsItBack() {
        QFETCH(bool, announceShutdown);
        QFETCH(QString, message);
        if (announceShutdown) {
            qputenv("VELMORIN_ENGINESIM_ARGS", "--announce-shutdown");
        }
        qputenv("VELMORIN_RUN_SH", rig::simRunSh().toUtf8());
        rig::Client c(rig::freePort());
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 15000);
        QTRY_VERIFY(c.client.sawFirstSnapshot());

        const qint64 pid = c.link.link().process().processId();
        // A shutdown announced before exiting comes with SIGTERM; otherwise the
        // engine dies at once. (How many probes it takes to notice:
        // watchdogCountsMissedProbes.)
        ::kill(static_cast<pid_t>(pid), announceShutdown ? SIGTERM : SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(c.failed(), 10000);
        QCOMPARE(c.message(), message);
        QVERIFY(c.client.engineStopped());
        QVERIFY(c.client.sawEngineDeath());
        QVERIFY(!c.client.connected());

        // RELAUNCH while the watchdog runs: launched at once, found, streaming again.
        qunsetenv("VELMORIN_ENGINESIM_ARGS");
        c.phases.clear();
        c.link.relaunch();
        QCOMPARE(c.client.phase(), EnginePhase::launching(0));
        QVERIFY(!c.client.engineStopped());
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 15000);
        QVERIFY(c.link.link().process().processId() != pid);
        QVERIFY(!c.link.link().reconnecting());
        QTRY_VERIFY(c.client.connected());
    }

    // A hung engine (its socket closed, its port silent) is declared stopped
    // on the third probe it leaves unanswered, or on the first after it said
    // it was shutting down: counted in its request log.
    void watchdogCountsMissedProbes_data() {
        QTest::addColumn<bool>("announceShutdown");
        QTest::addColumn<int>("misses");
        QTest::addColumn<QString>("message");
        QTest::newRow("stopped answering") << false << 3 << engine::stoppedAnsweringMessage();
        QTest::newRow("announced its shutdown") << true << 1 << engine::shutDownMessage();
    }
    void watchdogCountsMissedProbes() {
        QFETCH(bool, announceShutdown);
        QFETCH(int, misses);
        QFETCH(QString, message);
        const QString scriptPath = path(QStringLiteral("hung.txt"));
        rig::writeFile(scriptPath,
                       announceShutdown
                           ? R"({"transport":"playing","bar":1})"
                             "\n"
                             R"({"transport":"playing","engine":{"shutting_down":true}})"
                             "\n"
                           : R"({"transport":"playing","bar":1})"
                             "\n");
        const QString log = path(QStringLiteral("hung-%1.log").arg(misses));
        QFile::remove(log);
        const int port = rig::freePort();
        // Two messages, then the socket closes and nothing more is answered.
        engines_.start(port,
                       {QStringLiteral("--script"), scriptPath, QStringLiteral("--close-after"),
                        QStringLiteral("2"), QStringLiteral("--stall-after"), QStringLiteral("2"),
                        QStringLiteral("--request-log"), log});
        QTRY_VERIFY(rig::listening(port));

        rig::Client c(port);
        auto timings = rig::fastTimings();
        timings.probeTimeout = 1.5; // time enough for the engine to log each probe
        c.link.link().setTimings(timings);
        // The probes since the stream was opened, when the link gives up.
        std::optional<qsizetype> probesAtFailure;
        QObject::connect(&c.client, &engine::EngineClient::phaseChanged, &c.client, [&] {
            if (c.failed() && !probesAtFailure) {
                const QStringList lines = rig::readLines(log);
                probesAtFailure = lines.mid(lines.lastIndexOf(QStringLiteral("GET /ws -")))
                                      .count(QStringLiteral("GET / -"));
            }
        });
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(probesAtFailure.has_value(), 30000);
        QCOMPARE(*probesAtFailure, qsizetype(misses));
        QCOMPARE(c.message(), message);
        QVERIFY(c.client.engineStopped());
        QCOMPARE(rig::readLines(log).count(QStringLiteral("GET /ws -")), 1);
    }

    void socketLossWhileTheEngineRunsReconnects() {
        const int port = rig::freePort();
        const QString log = path(QStringLiteral("reconnect.log"));
        engines_.start(port, {QStringLiteral("--close-after"), QStringLiteral("3"),
                              QStringLiteral("--interval-ms"), QStringLiteral("50"),
                              QStringLiteral("--request-log"), log});
        QTRY_VERIFY(rig::listening(port));
        rig::Client c(port);
        c.link.start();
        QTRY_VERIFY(c.live());
        // Closed after three messages, found again by the watchdog, each time.
        QTRY_VERIFY_WITH_TIMEOUT(rig::readLines(log).count(QStringLiteral("GET /ws -")) >= 3,
                                 10000);
        QVERIFY(!c.phases.contains(EnginePhase::failed(engine::stoppedAnsweringMessage())));
        QVERIFY(!c.client.engineStopped());
        QVERIFY(!c.link.link().process().isRunning());
    }

    void relaunchFollowsTheFallbackPort() {
        qputenv("VELMORIN_RUN_SH", rig::simRunSh().toUtf8());
        const int port = rig::freePort();
        rig::Client c(port);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 15000);
        ::kill(static_cast<pid_t>(c.link.link().process().processId()), SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(c.failed(), 10000);

        // The port is taken meanwhile: the relaunched engine falls back and
        // names its port in the port file.
        QTcpServer squatter;
        QVERIFY(squatter.listen(QHostAddress::LocalHost, static_cast<quint16>(port)));
        c.link.relaunch();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 15000);
        QVERIFY(c.link.link().currentPort() != port);
    }

    void quitShutsTheEngineDown_data() {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<bool>("execEngine");
        QTest::newRow("acknowledged") << QStringList{} << true;
        // Never answered while the test runs: a quit that waited for the answer
        // would not end.
        QTest::newRow("not acknowledged") << QStringList{"--action-delay-ms", "600000"} << true;
        QTest::newRow("not acknowledged, run.sh keeps its child")
            << QStringList{"--action-delay-ms", "600000"} << false;
    }
    void quitShutsTheEngineDown() {
        QFETCH(QStringList, flags);
        QFETCH(bool, execEngine);
        const QString log = path(QStringLiteral("quit.log"));
        QFile::remove(log);
        qputenv("VELMORIN_RUN_SH",
                wrapperScript(QStringLiteral("quit"),
                              flags + QStringList{QStringLiteral("--request-log"), log}, execEngine)
                    .toUtf8());
        const int port = rig::freePort();
        rig::Client c(port);
        c.link.setQuitEngineWithApp([] { return true; });
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 15000);

        c.link.handleWillTerminate();
        QVERIFY(c.link.link().quitting());
        QTRY_COMPARE(rig::actionLines(log, QStringLiteral("shutdown")),
                     QStringList{QStringLiteral("{\"value\":{\"why\":\"app quit\"}}")});
        // Either it exits by itself or its whole group is told to end.
        QTRY_VERIFY_WITH_TIMEOUT(!c.link.link().process().isRunning(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!rig::listening(port), 5000);
    }

    // Two windows on one engine: each hears that the engine has two clients,
    // and the first to quit leaves it running for the other; the last one
    // shuts it down.
    void quitLeavesAnEngineOtherWindowsUse() {
        const int port = rig::freePort();
        const QString log = path(QStringLiteral("shared.log"));
        engines_.start(port, {QStringLiteral("--request-log"), log});
        QTRY_VERIFY(rig::listening(port));
        rig::Client first(port);
        rig::Client second(port);
        for (rig::Client* c : {&first, &second}) {
            c->link.setQuitEngineWithApp([] { return true; });
            c->link.start();
        }
        QTRY_VERIFY_WITH_TIMEOUT(first.live() && second.live(), 15000);
        QTRY_COMPARE(first.client.engineClients(), 2);
        QTRY_COMPARE(second.client.engineClients(), 2);

        first.link.handleWillTerminate();
        QTRY_COMPARE(second.client.engineClients(), 1);
        QVERIFY(second.live());
        QVERIFY(rig::actionLines(log, QStringLiteral("shutdown")).isEmpty());
        QVERIFY(rig::listening(port));

        second.link.handleWillTerminate();
        QTRY_COMPARE(rig::actionLines(log, QStringLiteral("shutdown")),
                     QStringList{QStringLiteral("{\"value\":{\"why\":\"app quit\"}}")});
        QTRY_VERIFY_WITH_TIMEOUT(!rig::listening(port), 5000);
    }

    // A window on a port of its own keeps to it: the engine the shared port
    // file names is left alone, and its own engine is launched on its port
    // without leave to take another.
    void ownPortNeverFollowsThePortFile() {
        const int shared = rig::freePort();
        const QString sharedLog = path(QStringLiteral("sharedfile.log"));
        engines_.start(shared, {QStringLiteral("--request-log"), sharedLog});
        QTRY_COMPARE(engine::readPortFile(engine::portFilePath()), std::optional<int>(shared));
        qputenv("VELMORIN_RUN_SH", wrapperScript(QStringLiteral("own"), {}).toUtf8());

        const int own = rig::freePort();
        QVERIFY(own != shared);
        rig::Client c(own);
        c.link.link().setPortRule(engine::PortRule::Own);
        c.link.setQuitEngineWithApp([] { return true; });
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 15000);
        QCOMPARE(c.link.link().currentPort(), own);
        QVERIFY(c.link.link().process().isRunning());
        QVERIFY(!readEnv(QStringLiteral("own")).contains(QStringLiteral("VELMORIN_PORT_FALLBACK")));
        QVERIFY(!rig::readLines(sharedLog).contains(QStringLiteral("GET /ws -")));

        c.link.handleWillTerminate();
        QTRY_VERIFY_WITH_TIMEOUT(!c.link.link().process().isRunning(), 5000);
        QVERIFY(rig::actionLines(sharedLog, QStringLiteral("shutdown")).isEmpty());
        QVERIFY(rig::listening(shared));
    }

    // VELMORIN_PORT=0 asks for any free port: the window launches an engine of
    // its own, with leave to take a port, and follows it to the port it took;
    // the engine the older port file names is left to its windows.
    void anyFreePortFollowsItsOwnEngine() {
        const int shared = rig::freePort();
        const QString sharedLog = path(QStringLiteral("anyfree-shared.log"));
        engines_.start(shared, {QStringLiteral("--request-log"), sharedLog});
        QTRY_COMPARE(engine::readPortFile(engine::portFilePath()), std::optional<int>(shared));
        // Written well before this window's launch.
        QFile older(engine::portFilePath());
        QVERIFY(older.open(QIODevice::ReadWrite));
        QVERIFY(older.setFileTime(QDateTime::currentDateTime().addSecs(-600),
                                  QFileDevice::FileModificationTime));
        older.close();
        qputenv("VELMORIN_RUN_SH", wrapperScript(QStringLiteral("anyfree"), {}).toUtf8());
        qputenv("VELMORIN_PORT", "0");
        rig::Client c(0);
        qunsetenv("VELMORIN_PORT");
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 15000);
        QVERIFY(c.link.link().process().isRunning());
        const int taken = c.link.link().currentPort();
        QVERIFY(taken != 0 && taken != shared);
        QCOMPARE(engine::readPortFile(engine::portFilePath()), std::optional<int>(taken));
        const auto env = readEnv(QStringLiteral("anyfree"));
        QCOMPARE(env.value(QStringLiteral("VELMORIN_PORT")), QStringLiteral("0"));
        QCOMPARE(env.value(QStringLiteral("VELMORIN_PORT_FALLBACK")), QStringLiteral("1"));
        QVERIFY(!rig::readLines(sharedLog).contains(QStringLiteral("GET /ws -")));
    }

    void quitWhileNotConnectedEndsTheWholeGroup() {
        // A run.sh that keeps a child instead of handing over to it.
        const QString run = path(QStringLiteral("child/run.sh"));
        rig::writeFile(run, "#!/bin/bash\nsleep 30 &\nwait\n", true);
        qputenv("VELMORIN_RUN_SH", run.toUtf8());
        rig::Client c(rig::freePort());
        c.link.setQuitEngineWithApp([] { return true; });
        c.link.start();
        QTRY_VERIFY(c.link.link().process().isRunning());
        QTRY_VERIFY(c.client.phase().kind() == Kind::Launching);
        const auto group = static_cast<pid_t>(c.link.link().process().processId());
        QCOMPARE(::getpgid(group), group);

        c.link.handleWillTerminate();
        QTRY_VERIFY_WITH_TIMEOUT(!c.link.link().process().isRunning(), 5000);
        // Nothing of the group is left, the child included.
        QTRY_VERIFY_WITH_TIMEOUT(::kill(-group, 0) != 0, 5000);
        // A later exit report changes nothing while quitting.
        QCOMPARE(c.client.phase().kind(), Kind::Launching);
    }

    // The quit comes between the launch and the report of its start: the
    // process is still starting at will-terminate and must end all the same,
    // its whole group with it.
    void quitWhileTheLaunchIsStartingEndsIt() {
        // A run.sh that keeps a child instead of handing over to it.
        const QString run = path(QStringLiteral("starting/run.sh"));
        rig::writeFile(run, "#!/bin/bash\nsleep 30 &\nwait\n", true);
        qputenv("VELMORIN_RUN_SH", run.toUtf8());
        rig::Client c(rig::freePort());
        c.link.setQuitEngineWithApp([] { return true; });
        QSignalSpy ended(&c.link.link().process(), &engine::EngineProcess::ended);

        c.link.link().launchEngine();
        c.link.handleWillTerminate(); // before the event loop reports the start
        const auto group = static_cast<pid_t>(c.link.link().process().processId());
        QVERIFY(group > 1);
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
        QVERIFY(!c.link.link().process().isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(::kill(-group, 0) != 0, 5000);
    }

    // A quit confirmed while connect-or-launch is on its way: its probe still
    // runs, but finding no engine it launches none.
    void aLaunchDueWhenTheQuitBeginsDoesNotHappen() {
        // Looks like the engine but belongs to another user: the probe says no.
        kit::PageServer server("<html><title>Velmorin</title></html>");
        const quint16 port = server.listen();
        QVERIFY(port != 0);
        const QString run = path(QStringLiteral("late/run.sh"));
        rig::writeFile(run, "#!/bin/bash\nexec sleep 30\n", true);
        qputenv("VELMORIN_RUN_SH", run.toUtf8());
        rig::Client c(port);
        bool answered = false;
        // Asked as the probe's answer is read, just before the link acts on it.
        c.link.link().setListenerOwnerCheck([&answered](int) {
            answered = true;
            return engine::ListenerCheck::OtherUser;
        });
        c.link.start();
        c.link.beginQuit();
        QTRY_VERIFY(answered);
        QVERIFY(!c.phases.contains(EnginePhase::launching(0)));
        QVERIFY(!c.link.link().process().isStarting());
        QVERIFY(!c.link.link().process().isRunning());
        // Nor does a launch asked for directly.
        c.link.link().launchEngine();
        QVERIFY(!c.link.link().process().isStarting());
        QVERIFY(!c.link.link().process().isRunning());
    }

    void quitKeepsTheEngineWhenPreferred() {
        const QString log = path(QStringLiteral("keep.log"));
        qputenv(
            "VELMORIN_RUN_SH",
            wrapperScript(QStringLiteral("keep"), {QStringLiteral("--request-log"), log}).toUtf8());
        const int port = rig::freePort();
        rig::Client c(port);
        c.link.setQuitEngineWithApp([] { return false; });
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 15000);
        QCOMPARE(readEnv(QStringLiteral("keep")).value(QStringLiteral("VELMORIN_KEEP_ENGINE")),
                 QStringLiteral("1"));
        c.link.handleWillTerminate();
        // A request after quitting is still answered: the engine was left running.
        int status = 0;
        c.link.actions().actWithReply(QStringLiteral("undo"), {},
                                      [&status](int s, const QString&) { status = s; });
        QTRY_COMPARE(status, 200);
        QVERIFY(c.link.link().process().isRunning());
        QVERIFY(rig::actionLines(log, QStringLiteral("shutdown")).isEmpty());
        QVERIFY(rig::readLines(log).contains(QStringLiteral("GET /ws -")));
    }

    void streamDropsBadMessagesAndKeepsGoing() {
        // Valid, not an object, garbage bytes, valid again.
        QByteArray script;
        script += R"({"transport":"playing","bar":1})"
                  "\n";
        script += "[1,2,3]\n";
        script += QByteArray("\x01\xfe{\"garbage") + "\n";
        script += R"({"transport":"paused","bar":2})"
                  "\n";
        const QString scriptPath = path(QStringLiteral("stream.txt"));
        rig::writeFile(scriptPath, script);
        const int port = rig::freePort();
        engines_.start(port, {QStringLiteral("--script"), scriptPath, QStringLiteral("--binary"),
                              QStringLiteral("--script-end"), QStringLiteral("stop")});
        QTRY_VERIFY(rig::listening(port));

        rig::Client c(port);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.client.transport() == QStringLiteral("paused"), 15000);
        QCOMPARE(c.dropped, 2);
        QVERIFY(c.client.connected());
        QVERIFY(c.link.link().hasSocket());
        QVERIFY(!c.link.link().reconnecting());
        // Nothing more arrives: the connection turns stale.
        QTRY_VERIFY_WITH_TIMEOUT(c.client.stale(), 5000);
    }

    // Half a surrogate pair in one text (a file name in a foreign encoding)
    // costs that character only: every message applies and the link stays fresh.
    void aLoneSurrogateEscapeCostsOnlyItsCharacter() {
        QByteArray script;
        for (int bar = 1; bar <= 3; ++bar) {
            script += R"({"transport":"playing","bar":)" + QByteArray::number(bar) +
                      R"(,"section":"Caf\udce9","log":["loaded Caf\udce9.wav"]})"
                      "\n";
        }
        const QString scriptPath = path(QStringLiteral("surrogate.txt"));
        rig::writeFile(scriptPath, script);
        const int port = rig::freePort();
        engines_.start(port, {QStringLiteral("--script"), scriptPath});
        QTRY_VERIFY(rig::listening(port));
        rig::Client c(port);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 15000);
        QTRY_COMPARE(c.client.map().bar, qint64(3));
        QCOMPARE(c.client.status().section, QStringLiteral("Caf\uFFFD"));
        QCOMPARE(c.client.transport(), QStringLiteral("playing"));
        QCOMPARE(c.dropped, 0);
        QVERIFY(!c.client.stale());
    }

    void aMessageOverTheLimitDropsTheSocketAndTheLinkComesBack() {
        const QString scriptPath = path(QStringLiteral("huge.txt"));
        rig::writeFile(scriptPath, R"({"transport":"paused","bar":2})"
                                   "\n{\"log\":[\"" +
                                       QByteArray(33 * 1024 * 1024, 'a') + "\"]}\n");
        const QString log = path(QStringLiteral("huge.log"));
        const int port = rig::freePort();
        engines_.start(port, {QStringLiteral("--script"), scriptPath, QStringLiteral("--binary"),
                              QStringLiteral("--script-end"), QStringLiteral("stop"),
                              QStringLiteral("--request-log"), log});
        QTRY_VERIFY(rig::listening(port));
        rig::Client c(port);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 15000);
        // The socket is refused by the limit; the watchdog finds the engine and
        // opens a new one.
        QTRY_VERIFY_WITH_TIMEOUT(rig::readLines(log).count(QStringLiteral("GET /ws -")) >= 2,
                                 15000);
        QTRY_VERIFY(c.client.connected());
        QVERIFY(!c.failed());
        QCOMPARE(c.client.transport(), QStringLiteral("paused"));
    }

    void textAndBinaryMessagesGiveTheSameState_data() {
        QTest::addColumn<bool>("binary");
        QTest::newRow("text") << false;
        QTest::newRow("binary") << true;
    }
    void textAndBinaryMessagesGiveTheSameState() {
        QFETCH(bool, binary);
        const QString scriptPath = path(QStringLiteral("kinds.txt"));
        rig::writeFile(scriptPath, R"({"transport":"paused","song_complete":true})"
                                   "\n");
        const int port = rig::freePort();
        QStringList flags{QStringLiteral("--script"), scriptPath};
        if (binary) {
            flags << QStringLiteral("--binary");
        }
        engines_.start(port, flags);
        QTRY_VERIFY(rig::listening(port));
        rig::Client c(port);
        c.link.start();
        QTRY_VERIFY(c.live());
        QTRY_COMPARE(c.client.transport(), QStringLiteral("paused"));
        QVERIFY(c.client.songComplete());
        QCOMPARE(c.dropped, 0);
    }
};

VELMORIN_TEST(tst_link_engine, EngineLinkTest, Core)
#include "tst_enginelink.moc"
