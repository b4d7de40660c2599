// The real application on an X server of the test's own, with the simulated
// engine it launched through a run.sh of the test's. When the X server goes
// away, Qt ends the application on the spot: it must end without dying of a
// signal, and take the engine it launched with it unless the preference keeps
// the engine running.
#include "LinkRig.h"
#include "ProcessTable.h"
#include "TestClass.h"

#include <QSettings>
#include <QTemporaryDir>
#include <csignal>

// Runs the built application as a child process on its own Xvfb, then kills that server under it.
// Each data row stores the quit preference, starts the server, writes a wrapper run.sh and starts
// the application, which launches the engine through that wrapper. The wrapper leaves its process
// id in a file, and the test follows the engine by that group once the application is gone.
// Cleanup kills what is left of the group.
class DisplayLossTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    std::unique_ptr<QProcess> xserver_;
    std::unique_ptr<QProcess> app_;
    qint64 group_ = 0;

    static void stop(std::unique_ptr<QProcess>& process) {
        if (process && process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
        process.reset();
    }

private slots:
    void init() {
        QVERIFY(scratch_.isValid());
        QVERIFY2(QFileInfo::exists(rig::simRunSh()), "VELMORIN_ENGINESIM_RUN_SH must name run.sh");
        rig::clearSupportFolder();
    }

    void cleanup() {
        // A negative pid signals a whole group, but -1 would reach every process the user may
        // signal and 0 the test's own group, so only ids above 1 pass. An engine kept running
        // outlives the application and ends here.
        if (group_ > 1) {
            ::kill(-static_cast<pid_t>(group_), SIGKILL);
        }
        group_ = 0;
        stop(app_);
        stop(xserver_);
        // Otherwise a row's preference would stay in the stored settings for whatever runs next.
        QSettings(QStringLiteral("quillfen"), QStringLiteral("Velmorin")).clear();
    }

    void launchedEngineEndsWithTheDisplay_data() {
        QTest::addColumn<bool>("quitEngine");
        QTest::newRow("quit the engine with the app") << true;
        QTest::newRow("keep the engine") << false;
    }
    void launchedEngineEndsWithTheDisplay() {
        QFETCH(bool, quitEngine);
        // The rows share scratch_, so the tag goes into each name, as in
        // "keep-the-engine-group.txt"; with common names the second row could read the first one's
        // group id.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        // The temporary QSettings is destroyed at the end of the statement, which writes the value
        // out before the application starts.
        QSettings(QStringLiteral("quillfen"), QStringLiteral("Velmorin"))
            .setValue(QStringLiteral("VelmorinQuitEngine"), quitEngine);

        xserver_ = std::make_unique<QProcess>();
        xserver_->setProgram(QStringLiteral("Xvfb"));
        // The server writes its display number once it takes connections.
        xserver_->setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                                QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("1440x900x24"), QStringLiteral("-nolisten"),
                                QStringLiteral("tcp")});
        xserver_->start();
        QVERIFY2(xserver_->waitForStarted(), "Xvfb must be installed");
        QTRY_VERIFY_WITH_TIMEOUT(xserver_->canReadLine(), 30000);
        const QByteArray display = xserver_->readLine().trimmed();
        QVERIFY(!display.isEmpty());

        const int port = rig::freePort();
        QVERIFY(port > 0);
        const QString requestLog = scratch_.filePath(tag + QStringLiteral("-requests.log"));
        const QString groupFile = scratch_.filePath(tag + QStringLiteral("-group.txt"));
        const QString run = scratch_.filePath(tag + QStringLiteral("/run.sh"));
        // exec keeps the process id, so the id echo wrote is still the engine script's. It serves
        // as the group id too, which holds only if the script is started as a group leader.
        rig::writeFile(run,
                       "#!/bin/bash\necho $$ > '" + groupFile.toUtf8() + "'\nexec /bin/bash '" +
                           rig::simRunSh().toUtf8() + "' --request-log '" + requestLog.toUtf8() +
                           "'\n",
                       true);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("VELMORIN_PORT"), QString::number(port));
        env.insert(QStringLiteral("VELMORIN_RUN_SH"), run);
        env.insert(QStringLiteral("VELMORIN_NO_LOOP"), QStringLiteral("1"));
        app_ = std::make_unique<QProcess>();
        app_->setProgram(QStringLiteral(VELMORIN_BINARY_DIR "/bin/velmorin"));
        app_->setProcessEnvironment(env);
        app_->setProcessChannelMode(QProcess::ForwardedChannels);
        app_->start();
        QVERIFY(app_->waitForStarted());

        // The engine it launched is up and the client has opened its stream.
        QTRY_VERIFY_WITH_TIMEOUT(rig::readLines(requestLog).contains(QStringLiteral("GET /ws -")),
                                 60000);
        QTRY_VERIFY(!rig::readLines(groupFile).isEmpty());
        group_ = rig::readLines(groupFile).first().toLongLong();
        QVERIFY(group_ > 1);
        QVERIFY(!proc::groupMembers(group_).isEmpty());

        xserver_->kill();
        QVERIFY(app_->waitForFinished(30000));
        // Death by a signal would be reported as CrashExit; Qt's xcb platform calls exit(1) when
        // its connection breaks, hence the code 1.
        QCOMPARE(app_->exitStatus(), QProcess::NormalExit);
        QCOMPARE(app_->exitCode(), 1);
        if (quitEngine) {
            // The engine may end a little after the application; zombies are not counted as
            // members, so an uncollected process does not hold this up.
            QTRY_VERIFY_WITH_TIMEOUT(proc::groupMembers(group_).isEmpty(), 10000);
            QVERIFY(!rig::listening(port));
        } else {
            QVERIFY(!proc::groupMembers(group_).isEmpty());
            QVERIFY(rig::listening(port));
        }
    }
};

VELMORIN_TEST(tst_displayloss, DisplayLossTest, Core)
#include "tst_displayloss.moc"
