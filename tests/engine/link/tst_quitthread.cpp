#include "LinkRig.h"
#include "TestClass.h"
#include "engine/link/EngineActions.h"

#include <QMutex>
#include <QSet>
#include <QTemporaryDir>

// Qt's object hooks (as object inspectors use them): called on every QObject
// construction and destruction, on any thread.
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace {

constexpr int kAddObjectHook = 3;
constexpr int kRemoveObjectHook = 4;

// The QObjects made while a census runs that still exist.
class Census {
public:
    Census() {
        live().clear();
        qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(&added);
        qtHookData[kRemoveObjectHook] = reinterpret_cast<quintptr>(&removed);
    }
    ~Census() { stop(); }
    Census(const Census&) = delete;
    Census& operator=(const Census&) = delete;

    void stop() {
        qtHookData[kAddObjectHook] = 0;
        qtHookData[kRemoveObjectHook] = 0;
    }
    qsizetype remaining() {
        const QMutexLocker lock(&mutex());
        return live().size();
    }

private:
    static QMutex& mutex() {
        static QMutex m;
        return m;
    }
    static QSet<QObject*>& live() {
        static QSet<QObject*> objects;
        return objects;
    }
    static void added(QObject* object) {
        const QMutexLocker lock(&mutex());
        live().insert(object);
    }
    static void removed(QObject* object) {
        const QMutexLocker lock(&mutex());
        live().remove(object);
    }
};

} // namespace

// The blocking "shutdown" request at quit runs on a thread of its own. At
// quit the event loop does not run again, so nothing may be left for it to
// clean up: this test never runs the event loop after the requests, and
// counts the objects they leave behind (the sanitizer build's leak check
// looks at the rest).
class QuitThreadTest : public QObject {
    Q_OBJECT

private slots:
    void shutdownRequestsLeaveNothingBehind() {
        QTemporaryDir scratch;
        const QString log = scratch.filePath(QStringLiteral("requests.log"));
        const int port = rig::freePort();
        rig::Engines engines;
        engines.start(port, {QStringLiteral("--request-log"), log});
        QTRY_VERIFY(rig::listening(port));
        QTcpServer silent; // takes the connection and never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        const auto silentPort = [&silent] { return int(silent.serverPort()); };
        {
            // What the network stack sets up once per process is not counted.
            engine::EngineActions actions(silentPort);
            QVERIFY(!actions.actWithTimeout(QStringLiteral("ping"), {}, 0.05));
        }
        {
            // Not answered in time.
            Census census;
            {
                engine::EngineActions actions(silentPort);
                QVERIFY(!actions.actWithTimeout(QStringLiteral("shutdown"), {}, 0.2));
            }
            census.stop();
            QCOMPARE(census.remaining(), 0);
        }
        {
            // Answered in time.
            Census census;
            {
                engine::EngineActions actions([port] { return port; });
                QVERIFY(actions.actWithTimeout(QStringLiteral("shutdown"), {}, 60));
            }
            census.stop();
            QCOMPARE(census.remaining(), 0);
        }
        QCOMPARE(rig::actionLines(log, QStringLiteral("shutdown")),
                 QStringList{"{\"value\":null}"});
    }
};

VELMORIN_TEST(tst_link_quitthread, QuitThreadTest, Core)
#include "tst_quitthread.moc"
