// The real application, asked to end by a signal while the simulated engine
// it launched from the build tree runs: it must quit the ordinary way, so its
// will-terminate step stops that engine, and exit with status 0.
#include "ProcessTable.h"
#include "TestClass.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

int freePort() {
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

bool listening(int port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    return socket.waitForConnected(200);
}

// The living engine processes whose parent is `parent`.
QList<qint64> enginesOf(qint64 parent) {
    return proc::livingWhere([parent](qint64 pid, const QList<QByteArray>& fields) {
        return fields.at(1).toLongLong() == parent &&
               QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))
                   .endsWith(QLatin1String("/velmorin-enginesim"));
    });
}

QStringList lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class QuitSignalsTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    std::unique_ptr<QProcess> app_;
    qint64 engine_ = 0;

private slots:
    void init() {
        QVERIFY(scratch_.isValid());
        // No port file or engine log from an earlier case.
        QDir(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Velmorin"))
            .removeRecursively();
    }

    void cleanup() {
        if (engine_ > 1 && proc::alive(engine_)) {
            ::kill(-static_cast<pid_t>(engine_), SIGKILL);
        }
        engine_ = 0;
        if (app_ && app_->state() != QProcess::NotRunning) {
            app_->kill();
            app_->waitForFinished(5000);
        }
        app_.reset();
    }

    void signalQuitsAndStopsTheEngine_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void signalQuitsAndStopsTheEngine() {
        QFETCH(int, signal);
        const QString binary = QStringLiteral(VELMORIN_BINARY_DIR "/bin/velmorin");
        QVERIFY2(QFileInfo::exists(binary), qPrintable(binary));
        const int port = freePort();
        QVERIFY(port > 0);
        const QString requestLog =
            scratch_.filePath(QStringLiteral("requests-%1.log").arg(QTest::currentDataTag()));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The application finds enginesim in the build tree by itself.
        env.remove(QStringLiteral("VELMORIN_RUN_SH"));
        env.insert(QStringLiteral("VELMORIN_PORT"), QString::number(port));
        env.insert(QStringLiteral("VELMORIN_NO_LOOP"), QStringLiteral("1"));
        env.insert(QStringLiteral("VELMORIN_ENGINESIM_ARGS"),
                   QStringLiteral("--request-log \"%1\"").arg(requestLog));
        app_ = std::make_unique<QProcess>();
        app_->setProgram(binary);
        app_->setProcessEnvironment(env);
        app_->setProcessChannelMode(QProcess::ForwardedChannels);
        app_->start();
        QVERIFY(app_->waitForStarted());

        // The engine it launched is up and the client has opened its stream.
        QTRY_VERIFY_WITH_TIMEOUT(listening(port), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(lines(requestLog).contains(QStringLiteral("GET /ws -")), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(enginesOf(app_->processId()).size(), 1, 10000);
        engine_ = enginesOf(app_->processId()).first();

        QCOMPARE(::kill(static_cast<pid_t>(app_->processId()), signal), 0);
        QVERIFY(app_->waitForFinished(30000));
        QCOMPARE(app_->exitStatus(), QProcess::NormalExit);
        QCOMPARE(app_->exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!proc::alive(engine_), 10000);
        QVERIFY(!listening(port));
    }
};

VELMORIN_TEST(tst_quitsignals, QuitSignalsTest, Core)
#include "tst_quitsignals.moc"
