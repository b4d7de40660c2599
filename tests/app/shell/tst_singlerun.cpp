// The real application, started again while it runs, over a session bus of
// the test's own and the simulated engine the first start launched: the
// later start hands its song to the first, which opens it, and ends with
// status 0; a start under a test-hook tag runs on its own.
#include "LinkRig.h"
#include "PrivateBus.h"
#include "TestClass.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

int freePort() {
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

QStringList lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList linesWith(const QString& path, const QString& part) {
    return lines(path).filter(part);
}

bool owned(const QString& name) {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus != nullptr && bus->isServiceRegistered(name).value();
}

} // namespace

class SingleRunTest : public QObject {
    Q_OBJECT

    bus::PrivateBus bus_;
    QTemporaryDir scratch_;
    std::vector<std::unique_ptr<QProcess>> apps_;
    int port_ = 0;
    QString requestLog_;

    QProcess* start(const QStringList& arguments, const QString& tag = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("VELMORIN_RUN_SH"));
        env.insert(QStringLiteral("VELMORIN_PORT"), QString::number(port_));
        env.insert(QStringLiteral("VELMORIN_NO_LOOP"), QStringLiteral("1"));
        env.insert(QStringLiteral("VELMORIN_ENGINESIM_ARGS"),
                   QStringLiteral("--request-log \"%1\"").arg(requestLog_));
        if (!tag.isEmpty()) {
            env.insert(QStringLiteral("VELMORIN_HOOK_TAG"), tag);
        }
        auto app = std::make_unique<QProcess>();
        app->setProgram(QStringLiteral(VELMORIN_BINARY_DIR "/bin/velmorin"));
        app->setArguments(arguments);
        app->setWorkingDirectory(scratch_.path());
        app->setProcessEnvironment(env);
        app->setProcessChannelMode(QProcess::ForwardedChannels);
        app->start();
        apps_.push_back(std::move(app));
        return apps_.back().get();
    }

private slots:
    void initTestCase() {
        QString reason;
        if (!bus_.start(&reason)) {
            QSKIP(qPrintable(reason));
        }
        QVERIFY(scratch_.isValid());
        port_ = freePort();
        QVERIFY(port_ > 0);
        requestLog_ = scratch_.filePath(QStringLiteral("requests.log"));
    }

    void cleanupTestCase() {
        for (const auto& app : apps_) {
            if (app->state() != QProcess::NotRunning) {
                app->terminate();
                if (!app->waitForFinished(20000)) {
                    app->kill();
                    app->waitForFinished(5000);
                }
            }
        }
        // The last window to end takes the engine with it, whichever launched
        // it and however far the later start had come.
        QTRY_VERIFY_WITH_TIMEOUT(!rig::listening(port_), 10000);
    }

    void laterStartHandsItsSongToTheFirst() {
        const QString name = QStringLiteral("com.quillfen.Velmorin.port%1").arg(port_);
        // The first start opens the song on its own command line.
        QProcess* first = start({QStringLiteral("Dawn.velmorin")});
        QVERIFY(first->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(owned(name), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!linesWith(requestLog_, QStringLiteral("GET /ws")).isEmpty(),
                                 60000);
        QTRY_COMPARE_WITH_TIMEOUT(
            linesWith(requestLog_, QStringLiteral("\"op\":\"open\",\"path\":\"%1\"")
                                       .arg(scratch_.filePath(QStringLiteral("Dawn.velmorin"))))
                .size(),
            1, 30000);

        QVERIFY(QDir(scratch_.path()).mkpath(QStringLiteral("Night Drive")));
        QProcess* later = start({QStringLiteral("Night Drive/song.velmorin")});
        QVERIFY(later->waitForFinished(30000));
        QCOMPARE(later->exitStatus(), QProcess::NormalExit);
        QCOMPARE(later->exitCode(), 0);
        const QString opened =
            QStringLiteral("\"op\":\"open\",\"path\":\"%1\"")
                .arg(scratch_.filePath(QStringLiteral("Night Drive/song.velmorin")));
        QTRY_COMPARE_WITH_TIMEOUT(linesWith(requestLog_, opened).size(), 1, 20000);
        QCOMPARE(first->state(), QProcess::Running);

        // Under a test-hook tag: a run of its own, beside the first.
        QProcess* tagged = start({}, QStringLiteral("ci run#7"));
        QTRY_VERIFY_WITH_TIMEOUT(owned(name + QStringLiteral(".tag_cirun7")), 30000);
        QCOMPARE(tagged->state(), QProcess::Running);
        QVERIFY(owned(name));
    }
};

VELMORIN_TEST(tst_singlerun, SingleRunTest, Core)
#include "tst_singlerun.moc"
