#include "ClientSetters.h"
#include "LinkRig.h"
#include "PageServer.h"
#include "TestClass.h"
#include "engine/link/EngineProbe.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

using Kind = engine::EnginePhase::Kind;

// The requests the client sends, as the simulated engine logs them.
class ActionsTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    rig::Engines engines_;
    QString log_;
    int port_ = 0;

    // A simulated engine on a free port, logging every request to log_. Its
    // stream sends one empty state and then nothing, so what a test sets on the
    // client stays as set.
    void startEngine(const QStringList& flags = {}) {
        port_ = rig::freePort();
        log_ = scratch_.filePath(QStringLiteral("requests-%1.log").arg(port_));
        // The engine appends to its request log, and a port can come round
        // again in a later case: each engine starts a log of its own.
        QFile::remove(log_);
        const QString quiet = scratch_.filePath(QStringLiteral("quiet.txt"));
        rig::writeFile(quiet, "{}\n");
        engines_.start(port_, QStringList{QStringLiteral("--request-log"), log_,
                                          QStringLiteral("--script"), quiet,
                                          QStringLiteral("--script-end"), QStringLiteral("stop")} +
                                  flags);
        QTRY_VERIFY(rig::listening(port_));
    }

    // Requests go only to an engine the client has found: start the link and
    // wait for its state (a client on hand-moved time is moved to let it start).
    static void goLive(rig::Client& c, engine::ManualTimeBase* clock = nullptr) {
        c.link.start();
        if (clock != nullptr) {
            clock->advance(0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(c.live(), 15000);
    }

private slots:
    void init() { rig::clearSupportFolder(); }
    void cleanup() { engines_.stopAll(); }

    void sendsTheRequestFormat() {
        // A plain server that passes the probe sees the raw request.
        kit::PageServer server("<html>Velmorin</html>");
        server.setAcceptSockets(true);
        const quint16 port = server.listen();
        QVERIFY(port != 0);
        rig::Client c(port);
        c.link.start();
        QTRY_VERIFY(!server.requestsStartingWith("GET /ws ").isEmpty());
        c.link.actions().act(QStringLiteral("pad"), QJsonObject{{QStringLiteral("id"), 2}});
        QTRY_COMPARE(server.requestsStartingWith("POST ").size(), 1);
        const QByteArray request = server.requestsStartingWith("POST ").first();
        QVERIFY2(request.startsWith("POST /act/pad HTTP/1.1\r\n"), request.constData());
        QVERIFY2(request.contains("\r\nContent-Type: application/json\r\n"), request.constData());
        QVERIFY(request.endsWith("\r\n\r\n{\"value\":{\"id\":2}}"));
    }

    // An answer is read up to 16 MiB; one larger is cut off as it arrives
    // and reported as a failed request with nothing read.
    void answersOverTheLimitAreCut_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("status");
        QTest::newRow("1 MiB") << qint64(1024 * 1024) << 200;
        QTest::newRow("17 MiB") << qint64(17 * 1024 * 1024) << 0;
    }
    void answersOverTheLimitAreCut() {
        QFETCH(qint64, size);
        QFETCH(int, status);
        QByteArray page("<html>Velmorin</html>");
        page.append(size - page.size(), ' ');
        kit::PageServer server(page);
        server.setAcceptSockets(true);
        const quint16 port = server.listen();
        QVERIFY(port != 0);
        rig::Client c(port);
        // The probe reads the whole page too: give it the time a slow build
        // needs for 17 MiB, or it gives up and launches an engine instead.
        auto timings = rig::fastTimings();
        timings.probeTimeout = 20;
        c.link.link().setTimings(timings);
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(!server.requestsStartingWith("GET /ws ").isEmpty(), 30000);
        int answered = -1;
        qsizetype read = -1;
        c.link.actions().actWithReply(QStringLiteral("pad"), 1, [&](int s, const QString& b) {
            answered = s;
            read = b.size();
        });
        QTRY_VERIFY_WITH_TIMEOUT(answered >= 0, 30000);
        QCOMPARE(answered, status);
        QCOMPARE(read, status == 200 ? size : 0);
    }

    void playActionsReachTheEngine() {
        startEngine();
        rig::Client c(port_);
        goLive(c);
        c.link.undo();
        c.link.hitPad(3);
        c.link.hitPad(4); // not a pad
        c.link.clearSong();
        c.link.press(8);  // not a key
        c.link.press(-1); // not a key
        c.link.press(5);
        c.link.seek(2);
        QTRY_COMPARE(rig::actionLines(log_, QStringLiteral("seek")).size(), 1);
        QTRY_COMPARE(rig::actionLines(log_, QStringLiteral("press")).size(), 1);
        QCOMPARE(rig::actionLines(log_, QStringLiteral("undo")), QStringList{"{\"value\":null}"});
        QCOMPARE(rig::actionLines(log_, QStringLiteral("pad")),
                 QStringList{"{\"value\":{\"id\":3}}"});
        QCOMPARE(rig::actionLines(log_, QStringLiteral("stop")), QStringList{"{\"value\":null}"});
        QCOMPARE(rig::actionLines(log_, QStringLiteral("press")), QStringList{"{\"value\":5}"});
        QCOMPARE(rig::actionLines(log_, QStringLiteral("seek")),
                 QStringList{"{\"value\":{\"bar\":2}}"});
        QCOMPARE(c.client.feedback()->keyHits().at(5), 1);
        QCOMPARE(c.client.feedback()->padHits().at(3), 1);
        QCOMPARE(c.client.feedback()->undoHits(), 1);
        QCOMPARE(c.client.feedback()->clearHits(), 1);
    }

    void playPauseFollowsTheTransport_data() {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<bool>("canPause");
        QTest::addColumn<QString>("action");
        QTest::newRow("stopped") << "stopped" << true << "start";
        QTest::newRow("paused") << "paused" << true << "resume";
        QTest::newRow("playing") << "playing" << true << "pause";
        QTest::newRow("playing, older engine") << "playing" << false << "";
    }
    void playPauseFollowsTheTransport() {
        QFETCH(QString, transport);
        QFETCH(bool, canPause);
        QFETCH(QString, action);
        startEngine();
        rig::Client c(port_);
        goLive(c);
        kit::ClientSetters(c.client).setTransport(transport);
        kit::ClientSetters(c.client).setEngineHasTransport(canPause);
        c.link.playPause();
        c.link.undo(); // a marker that the requests before it were sent
        QTRY_COMPARE(rig::actionLines(log_, QStringLiteral("undo")).size(), 1);
        const QStringList names{QStringLiteral("start"), QStringLiteral("resume"),
                                QStringLiteral("pause")};
        for (const QString& name : names) {
            QCOMPARE(rig::actionLines(log_, name).size(), name == action ? 1 : 0);
        }
        QCOMPARE(c.client.toasts()->visible().size(), action.isEmpty() ? 1 : 0);
        if (action.isEmpty()) {
            QCOMPARE(c.client.toasts()->visible().first().title,
                     QStringLiteral("Pause needs a newer sound engine"));
        }
    }

    void cyclesTheLoopFromThePendingRequest() {
        startEngine();
        rig::Client c(port_);
        goLive(c);
        for (int i = 0; i < 4; ++i) {
            c.link.cycleLoop();
        }
        QCOMPARE(c.link.shownLoopBars(), QVariant());
        QTRY_COMPARE(rig::actionLines(log_, QStringLiteral("loop")).size(), 4);
        QCOMPARE(rig::actionLines(log_, QStringLiteral("loop")),
                 (QStringList{"{\"value\":{\"bars\":2}}", "{\"value\":{\"bars\":4}}",
                              "{\"value\":{\"bars\":8}}", "{\"value\":{\"bars\":null}}"}));
    }

    void throttlesKnobTurns() {
        startEngine();
        auto time = std::make_unique<engine::ManualTimeBase>(1000);
        engine::ManualTimeBase* clock = time.get();
        rig::Client c(port_, std::move(time));
        goLive(c, clock);
        const auto tone = [](int value) {
            return QStringLiteral("{\"value\":{\"name\":\"tone\",\"value\":%1}}").arg(value);
        };
        // A burst: the first turn at once, the rest waits for its 0.05 s.
        for (int i = 0; i < 10; ++i) {
            c.link.setKnob(QStringLiteral("tone"), i + 0.5);
        }
        QCOMPARE(c.client.knobs().tone, 9.5);
        QTRY_COMPARE(rig::actionLines(log_, QStringLiteral("knob")), QStringList{tone(1)});
        clock->advance(0.049);
        QVERIFY(c.link.play().knobThrottle().hasPending(QStringLiteral("tone")));
        // Then only the last of it; whole numbers, halves away from zero.
        clock->advance(0.001);
        QVERIFY(c.link.play().knobThrottle().idle());
        QTRY_COMPARE(rig::actionLines(log_, QStringLiteral("knob")),
                     (QStringList{tone(1), tone(10)}));
        // A turn long after goes at once.
        clock->advance(1);
        c.link.setKnob(QStringLiteral("tone"), -2.5);
        QTRY_COMPARE(rig::actionLines(log_, QStringLiteral("knob")),
                     (QStringList{tone(1), tone(10), tone(-3)}));
        QVERIFY(c.client.knobTouchedAt(QStringLiteral("tone")).has_value());
    }

    void pressReplyAsksForBranch() {
        // An older engine without the action: 404 with its body still reaches
        // the reader (and asks for nothing).
        startEngine({QStringLiteral("--missing-action"), QStringLiteral("press")});
        rig::Client c(port_);
        goLive(c);
        int status = -1;
        QString body;
        c.link.actions().actWithReply(QStringLiteral("press"), 1, [&](int s, const QString& b) {
            status = s;
            body = b;
        });
        QTRY_COMPARE(status, 404);
        QVERIFY2(body.contains(QStringLiteral("unknown action press")), qPrintable(body));
    }

    // Every HTTP status is an answer that reaches the reader with its body,
    // whatever error code Qt gives it.
    void everyStatusReachesTheReader_data() {
        QTest::addColumn<int>("status");
        for (const int status : {400, 401, 403, 404, 405, 409, 410, 418, 422, 500, 501, 503}) {
            QTest::addRow("%d", status) << status;
        }
    }
    void everyStatusReachesTheReader() {
        QFETCH(int, status);
        startEngine({QStringLiteral("--refuse-action"),
                     QStringLiteral("press=%1:refused with %1").arg(status)});
        rig::Client c(port_);
        goLive(c);
        int answered = -1;
        QString body;
        c.link.actions().actWithReply(QStringLiteral("press"), 1, [&](int s, const QString& b) {
            answered = s;
            body = b;
        });
        QTRY_COMPARE(answered, status);
        QCOMPARE(body, QStringLiteral("{\"error\":\"refused with %1\",\"ok\":false}").arg(status));
    }

    void exportsAndAnnounces_data() {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<bool>("stems");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<QString>("titleStart");
        QTest::addColumn<QString>("detailStart");
        QTest::addColumn<double>("seconds");
        QTest::newRow("mix") << QStringList{} << false << 600000 << "Exported velmorin-mix-"
                             << "" << 12.0;
        // The length then comes from the file, and the toast waits for it.
        QTest::newRow("mix without seconds") << QStringList{"--export-without-seconds"} << false
                                             << 600000 << "Exported velmorin-mix-"
                                             << "" << 12.0;
        QTest::newRow("engine error")
            << QStringList{"--fail-action", "export"} << false << 600000 << "Export failed"
            << "HTTP 500: " << 20.0;
        QTest::newRow("engine refuses with 400")
            << QStringList{"--refuse-action", "export=400:nothing to export yet"} << false << 600000
            << "Export failed"
            << "nothing to export yet" << 20.0;
        QTest::newRow("engine refuses with 418")
            << QStringList{"--refuse-action", "export=418:short and stout"} << false << 600000
            << "Export failed"
            << "short and stout" << 20.0;
        // Ended by its own timer: a time-out, not a cancel.
        QTest::newRow("time-out") << QStringList{"--action-delay-ms", "600000"} << false << 400
                                  << "Export failed"
                                  << "The sound engine did not answer within 0.4 seconds." << 20.0;
    }
    void exportsAndAnnounces() {
        QFETCH(QStringList, flags);
        QFETCH(bool, stems);
        QFETCH(int, timeoutMs);
        QFETCH(QString, titleStart);
        QFETCH(QString, detailStart);
        QFETCH(double, seconds);
        QTemporaryDir out;
        startEngine(flags + QStringList{QStringLiteral("--out-dir"), out.path()});
        rig::Client c(port_);
        goLive(c);
        c.link.actions().setExportTimeoutMs(timeoutMs);
        c.link.startExport(stems);
        QCOMPARE(c.client.exportState().state, engine::ExportUI::State::Rendering);
        c.link.startExport(stems); // already rendering: nothing more is sent
        QTRY_VERIFY_WITH_TIMEOUT(c.client.exportState().state != engine::ExportUI::State::Rendering,
                                 10000);
        QTRY_COMPARE(c.client.toasts()->visible().size(), 1);
        const engine::Toast toast = c.client.toasts()->visible().first();
        QVERIFY2(toast.title.startsWith(titleStart), qPrintable(toast.title));
        QVERIFY2(detailStart.isEmpty() ? toast.detail.isEmpty() || titleStart == "Export failed"
                                       : toast.detail.startsWith(detailStart),
                 qPrintable(toast.detail));
        if (titleStart.startsWith(QStringLiteral("Exported"))) {
            // The length comes with the reply or from the file ("· m:ss"), which
            // is a real WAV, and is in the first toast.
            QVERIFY(toast.title.contains(QStringLiteral(" · 0:0")));
            QVERIFY(QFileInfo::exists(*c.client.exportState().path));
            QCOMPARE(toast.path, c.client.exportState().path);
        }
        QCOMPARE(c.client.toasts()->hasTimer(toast.id), true);
        Q_UNUSED(seconds);
        QCOMPARE(rig::actionLines(log_, QStringLiteral("export")),
                 QStringList{stems ? "{\"value\":{\"stems\":true}}" : "{\"value\":null}"});
        // The same result reported again (the snapshot) is not announced twice.
        c.client.announceExport();
        QCOMPARE(c.client.toasts()->visible().size(), 1);
    }

    // Every export started is announced once, even to the file of the one
    // before; the snapshots that echo a result announced add nothing.
    void eachExportToOneFileIsAnnounced_data() {
        QTest::addColumn<QStringList>("flags");
        QTest::newRow("answered at once") << QStringList{};
        // Reported rendering, then done, by the snapshots before the answer.
        QTest::newRow("rendering first") << QStringList{"--export-ms", "400"};
    }
    void eachExportToOneFileIsAnnounced() {
        QFETCH(QStringList, flags);
        QTemporaryDir out;
        port_ = rig::freePort();
        engines_.start(port_, flags + QStringList{"--export-overwrite", "--out-dir", out.path(),
                                                  "--interval-ms", "50"});
        QTRY_VERIFY(rig::listening(port_));
        rig::Client c(port_);
        goLive(c);
        QSignalSpy posted(c.client.toasts(), &QAbstractItemModel::rowsInserted);
        const QString mix = out.filePath(QStringLiteral("velmorin-mix.wav"));
        // A few more states, each echoing the last result.
        const auto echoes = [&c] {
            for (int i = 0; i < 3; ++i) {
                const double since = c.client.now();
                QTRY_VERIFY(c.client.clockAnchorTime() > since);
            }
        };
        for (int exportNumber = 1; exportNumber <= 2; ++exportNumber) {
            c.link.startExport(false);
            QTRY_VERIFY_WITH_TIMEOUT(c.client.exportState().state == engine::ExportUI::State::Done,
                                     10000);
            QTRY_COMPARE(posted.size(), exportNumber);
            QCOMPARE(c.client.exportState().path, std::optional<QString>(mix));
            echoes();
            QCOMPARE(posted.size(), exportNumber);
            QCOMPARE(c.client.toasts()->visible().size(), 1);
            QVERIFY(c.client.toasts()->visible().first().title.startsWith(
                QStringLiteral("Exported velmorin-mix.wav")));
        }
    }

    void revealAsksTheEngineOrShowsTheFolder() {
        startEngine();
        rig::Client c(port_);
        goLive(c);
        struct Recorder final : engine::Desktop {
            QStringList calls;
            void openFolder(const QString& f) override { calls << QStringLiteral("open ") + f; }
            void showFile(const QString& f) override { calls << QStringLiteral("show ") + f; }
        };
        auto desktop = std::make_unique<Recorder>();
        Recorder* seen = desktop.get();
        c.link.exporter().setDesktop(std::move(desktop));
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("mix.wav"));

        kit::ClientSetters(c.client).setEngineHasTransport(false);
        c.link.reveal(file, false);
        c.link.reveal(folder.path(), true);
        c.link.reveal(folder.filePath(QStringLiteral("gone")), true);
        QCOMPARE(seen->calls, (QStringList{QStringLiteral("show ") + file,
                                           QStringLiteral("open ") + folder.path()}));
        QCOMPARE(c.client.toasts()->visible().first().title, QStringLiteral("Folder not found"));

        kit::ClientSetters(c.client).setEngineHasTransport(true);
        c.link.reveal(file, false);
        QTRY_COMPARE(rig::actionLines(log_, QStringLiteral("reveal")),
                     QStringList{"{\"value\":null}"});
        QCOMPARE(seen->calls.size(), 2);
    }

    void offlineSendsNothing() {
        startEngine();
        rig::Client c(port_);
        goLive(c);
        c.link.setOffline(true);
        c.link.press(1);
        c.link.undo();
        QVERIFY(!c.link.actions().actWithTimeout(QStringLiteral("shutdown"), {}, 1.0));
        c.link.setOffline(false);
        c.link.hitPad(0);
        QTRY_COMPARE(rig::actionLines(log_, QStringLiteral("pad")).size(), 1);
        QVERIFY(rig::actionLines(log_, QStringLiteral("press")).isEmpty());
        QVERIFY(rig::actionLines(log_, QStringLiteral("undo")).isEmpty());
    }

    void probeDecidesByStatusAndWord_data() {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<bool>("engine");
        QTest::newRow("page") << QStringList{} << true;
        QTest::newRow("404 with the word") << QStringList{"--probe-status", "404"} << true;
        QTest::newRow("400 with the word") << QStringList{"--probe-status", "400"} << true;
        QTest::newRow("418 with the word") << QStringList{"--probe-status", "418"} << true;
        QTest::newRow("200 without the word")
            << QStringList{"--probe-text", "some other server"} << false;
    }
    void probeDecidesByStatusAndWord() {
        QFETCH(QStringList, flags);
        QFETCH(bool, engine);
        startEngine(flags);
        std::optional<bool> answer;
        QObject context;
        engine::probeEngine(port_, 1000, &context, [&](bool a) { answer = a; });
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, engine);
        answer.reset();
        engine::probeEngine(rig::freePort(), 1000, &context, [&](bool a) { answer = a; });
        QTRY_COMPARE(answer, std::optional<bool>(false));
    }
};

VELMORIN_TEST(tst_link_actions, ActionsTest, Core)
#include "tst_actions.moc"
