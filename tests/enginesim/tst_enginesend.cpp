// An engine a test started ends with the test program, also when the test
// crashes: the engine runs in a process group of its own, which the end of
// the program would not reach.
#include "LinkRig.h"
#include "TestClass.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>
#include <csignal>

namespace {

const char* const kPortVariable = "VELMORIN_CRASH_ENGINE_PORT";

} // namespace

class TestEnginesEnd : public QObject {
    Q_OBJECT

private slots:
    void anEngineEndsWithACrashedTest() {
        QVERIFY(QFileInfo::exists(rig::simRunSh()));
        const int port = rig::freePort();
        QVERIFY(port > 0);
        QProcess crashing;
        crashing.setProgram(QCoreApplication::applicationFilePath());
        crashing.setArguments({QStringLiteral("tst_crashwithengine")});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kPortVariable), QString::number(port));
        crashing.setProcessEnvironment(env);
        crashing.setProcessChannelMode(QProcess::ForwardedChannels);
        crashing.start();
        QVERIFY(crashing.waitForFinished(60000));
        QCOMPARE(crashing.exitStatus(), QProcess::CrashExit);
        QTRY_VERIFY(!rig::listening(port));
    }
};

// Run by the test above: starts an engine, sees it listen, and crashes.
class CrashWithEngine : public QObject {
    Q_OBJECT

private slots:
    void crashes() {
        const int port = qEnvironmentVariableIntValue(kPortVariable);
        if (port == 0) {
            QSKIP("started by tst_enginesend only");
        }
        auto* engines = new rig::Engines; // a crash ends no destructor
        engines->start(port, {});
        QTRY_VERIFY_WITH_TIMEOUT(rig::listening(port), 20000);
        std::raise(SIGSEGV);
    }
};

VELMORIN_TEST(tst_enginesend, TestEnginesEnd, Core)
VELMORIN_TEST(tst_crashwithengine, CrashWithEngine, Core)
#include "tst_enginesend.moc"
