// The simulated engine, run as the client runs it: "/bin/bash run.sh" in the script's folder,
// on a loopback port, with its own data folder. Plus its HTTP reader and song, directly.

#include "HttpMessage.h"
#include "Options.h"
#include "Random.h"
#include "Script.h"
#include "Song.h"
#include "TestClass.h"
#include "Wav.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QtTest>
#include <csignal>
#include <memory>

using namespace enginesim;

namespace {

// The longest wait for an engine to start or end. The QTRY macros return as soon as their
// condition holds, so a generous limit costs time only in a failing run.
constexpr int kStartMs = 10000;

// Port 0 lets the system choose. The server closes when the function returns, so the number is
// merely likely to be free: another process can take it before the engine binds it.
quint16 freePort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// One engine process with its own home and data folders.
class Engine {
public:
    // With the fallback on (the default) a port taken meanwhile by another test does not
    // matter: the engine takes another one and names it in the port file.
    explicit Engine(QStringList arguments = {}, int port = freePort(),
                    const QString& fallback = QStringLiteral("1"))
        : port_(port) {
        // The script's path comes from the environment of the test program. initTestCase checks
        // that the file exists before any test gets here.
        const QString runSh = qEnvironmentVariable("VELMORIN_ENGINESIM_RUN_SH");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Home and data folder both lie inside this object's temporary folder, so engines running
        // side by side never read each other's port or error file. supportFile builds its paths on
        // the data folder set here.
        env.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("VELMORIN_PORT"), QString::number(port));
        env.insert(QStringLiteral("VELMORIN_PORT_FALLBACK"), fallback);
        // The engine also takes options from this variable, as options_data shows, so a value left
        // in the caller's shell would change the behaviour of each engine started here.
        env.remove(QStringLiteral("VELMORIN_ENGINESIM_ARGS"));
        process_.setProcessEnvironment(env);
        process_.setWorkingDirectory(QFileInfo(runSh).absolutePath());
        process_.setProgram(QStringLiteral("/bin/bash"));
        // "{dir}" in an argument names the engine's own temporary folder.
        arguments.replaceInStrings(QStringLiteral("{dir}"), dir_.path());
        process_.setArguments(QStringList{runSh} + arguments);
        // The engine's error output appears among the test's own, which helps when a start fails.
        // Its standard output is discarded.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setStandardOutputFile(QProcess::nullDevice());
        // Returns before the engine listens, so a test has to wait for up(), or for finished()
        // when the start is meant to fail.
        process_.start();
    }
    // A test that fails leaves its function early, so the engine is ended here and not by the
    // tests. The wait lets the process go before its folder is removed.
    ~Engine() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    QProcess& process() { return process_; }
    // The port asked for, until the port file names the one taken.
    int port() const {
        // Until the file is there this gives the requested port, which with the fallback on may
        // belong to another program. Wait for up() before connecting.
        const int taken = portFromFile();
        return taken != 0 ? taken : port_;
    }
    int requestedPort() const { return port_; }
    // The port file is the sign that the engine has started; a missing, empty or non-numeric file
    // reads as port 0.
    bool up() const { return portFromFile() != 0; }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString supportFile(const QString& name) const {
        return dir_.filePath(QStringLiteral("data/Velmorin/") + name);
    }
    // Gives an empty array both for a missing file and for an empty one. The trimming removes a
    // final line break, so the result can be compared or converted directly.
    QByteArray readSupportFile(const QString& name) const {
        QFile file(supportFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }
    int portFromFile() const { return readSupportFile(QStringLiteral("port")).toInt(); }
    // QProcess learns of the end through the event loop, so poll this with a QTRY macro and not in
    // a plain loop. It is also true if the shell could not be started.
    bool finished() const { return process_.state() == QProcess::NotRunning; }

private:
    // Declared before process_, and so destroyed after it: the folder outlives the process that
    // uses it.
    QTemporaryDir dir_;
    QProcess process_;
    int port_;
};

// Status 0 with answered false means that no HTTP response came, which is different from an error
// status such as 404.
struct HttpAnswer {
    bool answered = false;
    int status = 0;
    QByteArray body;
};

// Sends one request and blocks until the answer or the timeout, while the event loop keeps
// running, so sockets and processes of the same test go on being served.
HttpAnswer http(const QByteArray& method, int port, const QString& path,
                const QByteArray& body = {}, int timeoutMs = 5000) {
    QNetworkAccessManager manager;
    // A proxy configured on the machine could otherwise take requests meant for the loopback
    // address.
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.sendCustomRequest(request, method, body);
    // The spy can be made after sending because the reply finishes through the event loop, which
    // first runs in the wait below.
    QSignalSpy done(reply, &QNetworkReply::finished);
    HttpAnswer answer;
    // The transfer timeout normally ends the reply first. The extra second leaves room for that,
    // and the abort covers a reply that still has not finished.
    if (!done.wait(timeoutMs + 1000)) {
        reply->abort();
    }
    // The status decides whether there was an answer, not the reply's error, because Qt reports
    // 404 or 500 as errors too although they arrive with a status and a body.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.answered = answer.status > 0;
    answer.body = reply->readAll();
    // Deleted directly, not with deleteLater(), which is possible because this code is not a slot
    // called by the reply. It must go while its manager still exists.
    delete reply;
    return answer;
}

// The value is JSON text and is inserted as it stands: 3 becomes {"value": 3}, and a string would
// have to bring its own quotes.
HttpAnswer act(int port, const QString& name, const QByteArray& value) {
    return http("POST", port, QStringLiteral("/act/") + name, "{\"value\": " + value + "}");
}

// Text that is not a JSON object gives an empty object, so a later check fails on a missing key
// with a readable message.
QJsonObject object(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// Numbers compare by value, objects by the keys of the expected one.
bool sameJson(const QJsonValue& actual, const QJsonValue& expected) {
    if (expected.isDouble()) {
        return actual.isDouble() && actual.toDouble() == expected.toDouble();
    }
    if (expected.isObject()) {
        const QJsonObject want = expected.toObject();
        const QJsonObject have = actual.toObject();
        // Walks the expected keys only, so an answer may hold more than the row names. The
        // comparison recurses, which makes nested objects such as "applied" in the loop row follow
        // the same rule.
        for (auto it = want.begin(); it != want.end(); ++it) {
            if (!actual.isObject() || !sameJson(have.value(it.key()), it.value())) {
                return false;
            }
        }
        return true;
    }
    // Strings, booleans, null and arrays must match completely; the leniency about extra keys does
    // not reach inside an array.
    return actual == expected;
}

// Collects the messages of one WebSocket connection.
class Listener {
public:
    // Returns before the connection is made. Messages arrive only while the event loop runs, so a
    // test waits on messages or closed with a QTRY macro.
    explicit Listener(int port) {
        socket_.setProxy(QNetworkProxy::NoProxy);
        QObject::connect(&socket_, &QWebSocket::textMessageReceived,
                         [this](const QString& text) { messages.append(text.toUtf8()); });
        QObject::connect(&socket_, &QWebSocket::binaryMessageReceived,
                         [this](const QByteArray& bytes) {
                             // Both kinds of frame go into one list in order of arrival, so
                             // contents can be compared without regard to the kind; binary counts
                             // the binary ones.
                             messages.append(bytes);
                             ++binary;
                         });
        QObject::connect(&socket_, &QWebSocket::disconnected, [this] { closed = true; });
        socket_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
    }
    QList<QByteArray> messages;
    int binary = 0;
    bool closed = false;

private:
    // Declared last, so destroyed first: a signal sent while the socket closes still finds the
    // list and the flag that the lambdas write to.
    QWebSocket socket_;
};

// Gives the first line that starts with the prefix, or an empty array when there is none or the
// file does not exist yet. Callers can therefore poll it while the engine is still writing.
QByteArray requestLogLine(const QString& path, const QByteArray& prefix) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line;
        }
    }
    return {};
}

} // namespace

// Most process tests start an engine of their own, because flags are fixed at the start and a song
// keeps its state. The building-block tests need no process and drive time themselves, so they do
// not depend on the speed of the machine.
class TestEngineSim : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    // The process, as the client launches it.
    void probePageAndPortFile();
    void actionsAreAnsweredAndLogged_data();
    void actionsAreAnsweredAndLogged();
    void exportWritesAWav();
    void exportRendersFirst();
    void webSocketStreamsSnapshots();
    void sigtermEndsWithStatusZero();
    void shutdownActionAnswersThenExits_data();
    void shutdownActionAnswersThenExits();
    void takenPort_data();
    void takenPort();
    void scriptIsStreamedVerbatim_data();
    void scriptIsStreamedVerbatim();
    void closeAfterClosesTheSocket();
    void stallAfterStopsAnswering();
    void exitAfterUsesTheStatus();
    void answersShapedByFlags_data();
    void answersShapedByFlags();
    void readyAfterADelay();
    void failStartWritesTheReason();
    void stoppedSongTakesPressesAtOnce();

    // Its building blocks, directly.
    void options_data();
    void options();
    void httpParser_data();
    void httpParser();
    void httpParserSurvivesMangledInput();
    void songIsDeterministic();
    void pressCommitsOnTheNextBarAndUndoRestores();
    void songEndsAtItsLastBar();
    void loopHoldsThePlayhead_data();
    void loopHoldsThePlayhead();
    void longRunHoldsStepsAndRelabels();
    void scriptEnds_data();
    void scriptEnds();
    void silentWavHeader();

private:
    // Made in initTestCase and kept until the test object goes. Its song and request log carry
    // over from row to row, so a row that needs a fresh song needs its own engine.
    std::unique_ptr<Engine> shared_;
};

void TestEngineSim::initTestCase() {
    const QString runSh = qEnvironmentVariable("VELMORIN_ENGINESIM_RUN_SH");
    // If a check in initTestCase fails, Qt Test runs none of the test functions, so a missing
    // script gives one clear message instead of a timeout in each test.
    QVERIFY2(QFileInfo::exists(runSh), qPrintable("run.sh not found: " + runSh));
    // One engine answers the table of actions; its rows share the song.
    shared_ = std::make_unique<Engine>(
        QStringList{QStringLiteral("--request-log"), QStringLiteral("{dir}/requests.log")});
    QTRY_VERIFY_WITH_TIMEOUT(shared_->up(), kStartMs);
}

void TestEngineSim::probePageAndPortFile() {
    // With the fallback off the engine may not move to another port, so the port file has to name
    // exactly the requested one.
    Engine engine({}, freePort(), QStringLiteral("0"));
    QTRY_COMPARE_WITH_TIMEOUT(engine.portFromFile(), engine.requestedPort(), kStartMs);
    const HttpAnswer probe = http("GET", engine.port(), QStringLiteral("/"));
    QCOMPARE(probe.status, 200);
    // The product name has to come within the first 4096 bytes of the page, not merely somewhere
    // in it.
    QVERIFY(probe.body.left(4096).contains("Velmorin"));
    QCOMPARE(http("GET", engine.port(), QStringLiteral("/nowhere")).status, 404);
    // After a good start there is a port file and no error file; failStartWritesTheReason checks
    // the reverse.
    QVERIFY(!QFileInfo::exists(engine.supportFile(QStringLiteral("engine-error.txt"))));
}

void TestEngineSim::actionsAreAnsweredAndLogged_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply"); // keys the reply must hold, as a JSON object
    QTest::addColumn<QByteArray>("logged");

    // The song is playing, so the press is only armed and waits for the bar line. Compare
    // stoppedSongTakesPressesAtOnce, where it is committed in the answer.
    QTest::newRow("press") << "press" << QByteArray("3") << 200
                           << QByteArray(R"({"ok":true,"armed":3})")
                           << QByteArray(R"(POST /act/press {"value":3})");
    // A snapshot offers eight options, numbered 0 to 7, so 8 is the first number out of range. The
    // request is still logged.
    QTest::newRow("press out of range")
        << "press" << QByteArray("8") << 400 << QByteArray(R"({"ok":false})")
        << QByteArray(R"(POST /act/press {"value":8})");
    QTest::newRow("knob tone") << "knob" << QByteArray(R"({"name":"tone","value":5})") << 200
                               << QByteArray(R"({"ok":true,"name":"tone","value":5})")
                               << QByteArray(
                                      R"(POST /act/knob {"value":{"name":"tone","value":5}})");
    QTest::newRow("loop from the control")
        << "loop" << QByteArray(R"({"bars":4})") << 200 << QByteArray(R"({"ok":true,"bars":4})")
        << QByteArray(R"(POST /act/loop {"value":{"bars":4}})");
    // Start and length are both cut to whole bars, 4.5 to 4 and 3.2 to 3, and the answer says so.
    // The log line has "bars" before "start", although they were sent the other way round, because
    // a JSON object in Qt keeps its keys sorted.
    QTest::newRow("loop dragged on the map")
        << "loop" << QByteArray(R"({"start":4.5,"bars":3.2})") << 200
        << QByteArray(R"({"ok":true,"applied":{"start":4,"bars":3},"snapped":true})")
        << QByteArray(R"(POST /act/loop {"value":{"bars":3.2,"start":4.5}})");
    // A refusal by the song itself comes with status 200 and a reason, unlike the 400 for a press
    // out of range, so a caller has to look at "ok" as well as at the status.
    QTest::newRow("seek past the frontier")
        << "seek" << QByteArray(R"({"bar":60})") << 200
        << QByteArray(R"({"ok":false,"reason":"bar 60 is past the frontier"})")
        << QByteArray(R"(POST /act/seek {"value":{"bar":60}})");
    QTest::newRow("undo") << "undo" << QByteArray("null") << 200 << QByteArray(R"({"ok":true})")
                          << QByteArray(R"(POST /act/undo {"value":null})");
    QTest::newRow("another part's action")
        << "atmos" << QByteArray(R"({"op":"on"})") << 200 << QByteArray(R"({"ok":true})")
        << QByteArray(R"(POST /act/atmos {"value":{"op":"on"}})");
    // Even an action nobody knows is logged, which lets a test see what a client really sent.
    QTest::newRow("unknown action") << "wobble" << QByteArray("null") << 404
                                    << QByteArray(R"({"ok":false,"error":"unknown action wobble"})")
                                    << QByteArray(R"(POST /act/wobble {"value":null})");
}

void TestEngineSim::actionsAreAnsweredAndLogged() {
    QFETCH(QString, name);
    QFETCH(QByteArray, value);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, logged);

    const HttpAnswer answer = act(shared_->port(), name, value);
    QCOMPARE(answer.status, status);
    const QJsonObject body = object(answer.body);
    const QJsonObject expected = object(reply);
    // Only the keys named in the row are compared. A key missing from the answer gives an
    // undefined value, which matches none of the expected ones, so the row fails with the whole
    // answer in its message.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QVERIFY2(sameJson(body.value(it.key()), it.value()),
                 qPrintable(it.key() + QStringLiteral(" in ") + QString::fromUtf8(answer.body)));
    }
    // The log is written by another process, so its line may not be visible yet when the answer
    // arrives. The text serves as the prefix to search for and is then compared with the whole
    // line, so nothing may follow it.
    QTRY_COMPARE_WITH_TIMEOUT(requestLogLine(shared_->path(QStringLiteral("requests.log")), logged),
                              logged, 2000);
}

void TestEngineSim::exportWritesAWav() {
    Engine engine({QStringLiteral("--out-dir"), QStringLiteral("{dir}/out")});
    QTRY_VERIFY_WITH_TIMEOUT(engine.up(), kStartMs);

    // The export action answers when the file is there, which is why it can be opened below
    // without waiting.
    const QJsonObject mix = object(act(engine.port(), QStringLiteral("export"), "null").body);
    QCOMPARE(mix.value(QStringLiteral("ok")), QJsonValue(true));
    const QString path = mix.value(QStringLiteral("path")).toString();
    QCOMPARE(QFileInfo(path).absolutePath(), engine.path(QStringLiteral("out")));
    const double seconds = mix.value(QStringLiteral("seconds")).toDouble();
    QVERIFY(seconds > 0);
    QFile wav(path);
    QVERIFY(wav.open(QIODevice::ReadOnly));
    // A header of 44 bytes, then 44100 frames a second of 4 bytes each, two channels of 16 bits.
    // Half a second would be 22050 frames and 44 + 88200 = 88244 bytes. Rounding undoes the small
    // error of the frame count held as seconds.
    QCOMPARE(wav.size(), 44 + qRound64(seconds * 44100) * 4);
    QCOMPARE(wav.read(4), QByteArray("RIFF"));

    // The snapshot reports the same result.
    const QJsonObject snapshot =
        object(http("GET", engine.port(), QStringLiteral("/snapshot")).body);
    const QJsonObject exported = snapshot.value(QStringLiteral("export")).toObject();
    QCOMPARE(exported.value(QStringLiteral("state")).toString(), QStringLiteral("done"));
    QCOMPARE(exported.value(QStringLiteral("path")).toString(), path);

    // A folder set through the preferences wins; stems land in a folder of their own.
    const QString outDir = engine.path(QStringLiteral("chosen"));
    // The folder goes through QJsonDocument because a path may hold characters that need escaping
    // in JSON.
    QCOMPARE(act(engine.port(), QStringLiteral("prefs"),
                 QJsonDocument(QJsonObject{{QStringLiteral("out_dir"), outDir}})
                     .toJson(QJsonDocument::Compact))
                 .status,
             200);
    const QJsonObject stems =
        object(act(engine.port(), QStringLiteral("export"), R"({"stems":true})").body);
    // The slash matters: without it a sibling folder whose name merely begins with "chosen" would
    // pass too.
    QVERIFY(stems.value(QStringLiteral("path")).toString().startsWith(outDir + u'/'));
    const QJsonArray files = stems.value(QStringLiteral("stems")).toArray();
    // Without this check an empty list would skip the loop below and prove nothing about the
    // stems.
    QVERIFY(!files.isEmpty());
    for (const QJsonValue& file : files) {
        QVERIFY(QFileInfo(file.toString()).isFile());
        QCOMPARE(QFileInfo(file.toString()).absolutePath(),
                 stems.value(QStringLiteral("folder")).toString());
    }
    // A relative folder is refused and the earlier one stays.
    QCOMPARE(act(engine.port(), QStringLiteral("prefs"), R"({"out_dir":"../elsewhere"})").status,
             400);
}

void TestEngineSim::exportRendersFirst() {
    // The render is stretched to 800 ms so that polling can catch the state between the request
    // and its answer.
    Engine engine({QStringLiteral("--export-ms"), QStringLiteral("800"),
                   QStringLiteral("--out-dir"), QStringLiteral("{dir}/out")});
    QTRY_VERIFY_WITH_TIMEOUT(engine.up(), kStartMs);
    const auto exportState = [&engine] {
        return object(http("GET", engine.port(), QStringLiteral("/snapshot")).body)
            .value(QStringLiteral("export"))
            .toObject()
            .value(QStringLiteral("state"))
            .toString();
    };
    QCOMPARE(exportState(), QStringLiteral("idle"));

    // The http helper would block until the export is done. Here the request has to stay open
    // while exportState sends requests of its own, so it gets its own manager and reply.
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(
        QUrl(QStringLiteral("http://127.0.0.1:%1/act/export").arg(engine.port())));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Declared after the manager, so the reply is deleted before it.
    std::unique_ptr<QNetworkReply> reply(manager.post(request, R"({"value":null})"));
    QTRY_COMPARE_WITH_TIMEOUT(exportState(), QStringLiteral("rendering"), 5000);
    // The answer is held back while the file is being made; an early one would name a path with
    // nothing there yet.
    QVERIFY(!reply->isFinished());

    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 5000);
    const QJsonObject answer = object(reply->readAll());
    QVERIFY(QFileInfo(answer.value(QStringLiteral("path")).toString()).isFile());
    QCOMPARE(exportState(), QStringLiteral("done"));
}

void TestEngineSim::webSocketStreamsSnapshots() {
    Engine engine({QStringLiteral("--interval-ms"), QStringLiteral("50"),
                   QStringLiteral("--request-log"), QStringLiteral("{dir}/requests.log")});
    QTRY_VERIFY_WITH_TIMEOUT(engine.up(), kStartMs);
    Listener listener(engine.port());
    // At one snapshot every 50 ms, six of them span roughly a quarter of a second, enough for the
    // position to move.
    QTRY_VERIFY_WITH_TIMEOUT(listener.messages.size() >= 6, 5000);
    // The stream's own request is logged too, with a dash where a POST has its body.
    QCOMPARE(requestLogLine(engine.path(QStringLiteral("requests.log")), "GET /ws"),
             QByteArray("GET /ws -"));

    // Starts below any valid position, so that a first snapshot at bar 0, beat 0 passes the order
    // check.
    double previous = -1;
    for (const QByteArray& message : listener.messages) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(message, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(document.isObject());
        const QJsonObject snapshot = document.object();
        QCOMPARE(snapshot.value(QStringLiteral("ready")), QJsonValue(true));
        QCOMPARE(snapshot.value(QStringLiteral("running")), QJsonValue(true));
        QCOMPARE(snapshot.value(QStringLiteral("transport")).toString(), QStringLiteral("playing"));
        QVERIFY(snapshot.value(QStringLiteral("bpm")).toDouble() >= 20);
        // The fallback of -1 makes a missing beat fail the range check; with the usual 0 it would
        // look like the start of a bar.
        const double beat = snapshot.value(QStringLiteral("beat")).toDouble(-1);
        QVERIFY(beat >= 0 && beat <= 4);
        // Both figures describe the same moment in a bar of four beats: at beat 1.5 there are 2.5
        // left.
        QCOMPARE(snapshot.value(QStringLiteral("beats_to_next_bar")).toDouble(), 4 - beat);
        // The clock anchor only moves forward while the song plays.
        const double position = snapshot.value(QStringLiteral("bar")).toInt(-1) * 4 + beat;
        QVERIFY(position >= previous);
        previous = position;
        QCOMPARE(snapshot.value(QStringLiteral("options")).toArray().size(), 8);
        QVERIFY(!snapshot.value(QStringLiteral("lanes")).toArray().isEmpty());
        QVERIFY(snapshot.value(QStringLiteral("cfg")).isObject());
        QVERIFY(snapshot.value(QStringLiteral("map")).isObject());
        QCOMPARE(snapshot.value(QStringLiteral("pads")).toArray().size(), 4);
        QVERIFY(snapshot.value(QStringLiteral("monitor")).isObject());
        const QJsonObject engineBlock = snapshot.value(QStringLiteral("engine")).toObject();
        QCOMPARE(engineBlock.value(QStringLiteral("port")).toInt(), engine.port());
        QCOMPARE(engineBlock.value(QStringLiteral("shutting_down")), QJsonValue(false));
    }
    // A clock that stood still at 0 would satisfy each comparison in the loop, so this asks that
    // it really moved.
    QVERIFY(previous > 0);
}

void TestEngineSim::sigtermEndsWithStatusZero() {
    Engine engine;
    QTRY_VERIFY_WITH_TIMEOUT(engine.up(), kStartMs);
    Listener listener(engine.port());
    // A first message proves that the connection is open, so that its end can be seen after the
    // signal.
    QTRY_VERIFY_WITH_TIMEOUT(!listener.messages.isEmpty(), 5000);

    // The signal goes to the process QProcess started, the shell running the script, so the status
    // checked below is the one a client would see.
    QCOMPARE(::kill(static_cast<pid_t>(engine.process().processId()), SIGTERM), 0);
    QTRY_VERIFY_WITH_TIMEOUT(engine.finished(), 5000);
    // A process that dies of an unhandled signal is reported as CrashExit, so NormalExit with code
    // 0 means that the signal was handled.
    QCOMPARE(engine.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(engine.process().exitCode(), 0);
    // The close reaches the listener through its own socket and may come after the news of the
    // process's end, so it is awaited separately.
    QTRY_VERIFY_WITH_TIMEOUT(listener.closed, 5000);
}

void TestEngineSim::shutdownActionAnswersThenExits_data() {
    QTest::addColumn<QByteArray>("script"); // empty: the simulated song
    QTest::newRow("song") << QByteArray();
    QTest::newRow("script") << QByteArray(R"({"ready":true,"bar":3})");
}

void TestEngineSim::shutdownActionAnswersThenExits() {
    QFETCH(QByteArray, script);
    QTemporaryDir folder;
    QStringList arguments{QStringLiteral("--announce-shutdown")};
    if (!script.isEmpty()) {
        // The file object lives only in this block, so the script is flushed and closed before the
        // engine starts and reads it.
        QFile file(folder.filePath(QStringLiteral("script.jsonl")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script + '\n');
        arguments << QStringLiteral("--script") << file.fileName();
    }
    Engine engine(arguments);
    QTRY_VERIFY_WITH_TIMEOUT(engine.up(), kStartMs);
    Listener listener(engine.port());
    QTRY_VERIFY_WITH_TIMEOUT(!listener.messages.isEmpty(), 5000);

    const HttpAnswer answer =
        act(engine.port(), QStringLiteral("shutdown"), R"({"why":"app quit"})");
    QCOMPARE(answer.status, 200);
    QCOMPARE(object(answer.body).value(QStringLiteral("ok")), QJsonValue(true));
    QTRY_VERIFY_WITH_TIMEOUT(engine.finished(), 5000);
    QCOMPARE(engine.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(engine.process().exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(listener.closed, 5000);
    // Taken after the connection has closed, so no later message can replace it. With
    // --announce-shutdown the final message carries the flag.
    const QJsonObject last = object(listener.messages.back());
    QCOMPARE(last.value(QStringLiteral("engine")).toObject().value(QStringLiteral("shutting_down")),
             QJsonValue(true));
    if (!script.isEmpty()) {
        // The announcement is built on the scripted message and does not replace it: bar is still
        // 3 beside the added engine block.
        QCOMPARE(last.value(QStringLiteral("bar")).toInt(), 3);
    }
}

void TestEngineSim::takenPort_data() {
    QTest::addColumn<QString>("fallback");
    QTest::newRow("fallback off") << "0";
    QTest::newRow("fallback on") << "1";
}

void TestEngineSim::takenPort() {
    QFETCH(QString, fallback);
    // This server stays open for the whole test, so the port is certainly taken, which a number
    // from freePort could not promise.
    QTcpServer squatter;
    QVERIFY(squatter.listen(QHostAddress::LocalHost, 0));
    const int taken = squatter.serverPort();

    Engine engine({}, taken, fallback);
    // With the fallback off the engine ends with an error status and leaves a one-line reason. No
    // port file may remain, because a client would take that for a running engine.
    if (fallback == u"0") {
        QTRY_VERIFY_WITH_TIMEOUT(engine.finished(), kStartMs);
        QVERIFY(engine.process().exitCode() != 0);
        const QByteArray reason = engine.readSupportFile(QStringLiteral("engine-error.txt"));
        QVERIFY2(reason.contains("is in use by another program"), reason.constData());
        // readSupportFile has already trimmed the ends, so a line break found here would be inside
        // the reason.
        QVERIFY(!reason.contains('\n'));
        QVERIFY(!QFileInfo::exists(engine.supportFile(QStringLiteral("port"))));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(engine.portFromFile() != 0, kStartMs);
    // Read from the file and not through port(), which falls back to the requested number and
    // would hide a missing file.
    const int port = engine.portFromFile();
    QVERIFY(port != taken);
    // The replacement must lie above the ports below 1024, which are commonly reserved for
    // privileged programs.
    QVERIFY(port >= 1024 && port <= 65535);
    const HttpAnswer probe = http("GET", port, QStringLiteral("/"));
    QCOMPARE(probe.status, 200);
    QVERIFY(probe.body.contains("Velmorin"));
    QVERIFY(!engine.finished());
    QVERIFY(!QFileInfo::exists(engine.supportFile(QStringLiteral("engine-error.txt"))));
}

void TestEngineSim::scriptIsStreamedVerbatim_data() {
    QTest::addColumn<bool>("binary");
    QTest::newRow("text") << false;
    QTest::newRow("binary") << true;
}

void TestEngineSim::scriptIsStreamedVerbatim() {
    QFETCH(bool, binary);
    QTemporaryDir folder;
    // Only the first line is a proper snapshot. The others are no JSON, a list and a text with
    // NaN, to show that the engine passes lines on without parsing or rewriting them.
    const QList<QByteArray> lines{R"({"ready":true,"bar":1})", "not json at all", R"([1,2])",
                                  R"({"bar":2,"beat":NaN})"};
    QFile script(folder.filePath(QStringLiteral("script.jsonl")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    for (const QByteArray& line : lines) {
        script.write(line + "\n\n"); // blank lines are skipped
    }
    // Closing writes out what is still buffered; the engine, started below, would otherwise read
    // an incomplete script.
    script.close();

    QStringList arguments{QStringLiteral("--script"),      script.fileName(),
                          QStringLiteral("--script-end"),  QStringLiteral("stop"),
                          QStringLiteral("--interval-ms"), QStringLiteral("20")};
    if (binary) {
        arguments << QStringLiteral("--binary");
    }
    Engine engine(arguments);
    QTRY_VERIFY_WITH_TIMEOUT(engine.up(), kStartMs);
    Listener listener(engine.port());
    QTRY_COMPARE_WITH_TIMEOUT(listener.messages.size(), lines.size(), 5000);
    // Nothing follows the last line: a second connection, on the same
    // interval, gets the whole script meanwhile, and the first nothing more.
    Listener second(engine.port());
    QTRY_COMPARE_WITH_TIMEOUT(second.messages.size(), lines.size(), 5000);
    // The second connection gets the script from its first line, so each connection has a position
    // of its own.
    QCOMPARE(second.messages, lines);
    QCOMPARE(listener.messages, lines);
    // In binary mode each message must come as a binary frame, otherwise none.
    QCOMPARE(listener.binary, binary ? lines.size() : 0);
}

void TestEngineSim::closeAfterClosesTheSocket() {
    Engine engine({QStringLiteral("--close-after"), QStringLiteral("2"),
                   QStringLiteral("--interval-ms"), QStringLiteral("20")});
    QTRY_VERIFY_WITH_TIMEOUT(engine.up(), kStartMs);
    // Two rounds show that the count starts anew with each connection and that the engine outlives
    // the first close.
    for (int connection = 0; connection < 2; ++connection) {
        Listener listener(engine.port());
        QTRY_VERIFY_WITH_TIMEOUT(listener.closed, 5000);
        // Read after the close, so the count is final: exactly two, with no third message on its
        // way.
        QCOMPARE(listener.messages.size(), 2);
    }
    QVERIFY(!engine.finished());
}

void TestEngineSim::stallAfterStopsAnswering() {
    Engine engine({QStringLiteral("--stall-after"), QStringLiteral("1"),
                   QStringLiteral("--interval-ms"), QStringLiteral("20")});
    QTRY_VERIFY_WITH_TIMEOUT(engine.up(), kStartMs);
    // The engine answers normally before the stall; without this check a broken engine would look
    // like a stalled one.
    QCOMPARE(http("GET", engine.port(), QStringLiteral("/")).status, 200);
    Listener listener(engine.port());
    QTRY_COMPARE_WITH_TIMEOUT(listener.messages.size(), 1, 5000);

    // A stalled engine may still accept the connection, so the test is for an HTTP status, not for
    // a refused connection. The short limit of 500 ms is meant to run out here.
    QVERIFY(!http("GET", engine.port(), QStringLiteral("/"), {}, 500).answered);
    QVERIFY(
        !http("POST", engine.port(), QStringLiteral("/act/press"), R"({"value":0})", 500).answered);
    // The two requests above let about a second pass, some fifty intervals of 20 ms, and still
    // nothing was sent.
    QCOMPARE(listener.messages.size(), 1);
    QVERIFY(!engine.finished());
}

void TestEngineSim::exitAfterUsesTheStatus() {
    // Only the end is awaited, not up(): the engine leaves by itself after 300 ms and could be
    // gone before a poll sees its port file.
    Engine engine({QStringLiteral("--exit-after-ms"), QStringLiteral("300"),
                   QStringLiteral("--exit-status"), QStringLiteral("7")});
    QTRY_VERIFY_WITH_TIMEOUT(engine.finished(), kStartMs);
    QCOMPARE(engine.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(engine.process().exitCode(), 7);
}

// The flags of a row shape the engine, and the row then sends one request. The text need only
// occur in the answer, so the rest of its wording may change.
void TestEngineSim::answersShapedByFlags_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("text"); // the answer must contain it

    const QStringList none;
    // The status alone is altered and the page stays, so a client that goes by the product name
    // still finds it under a 404.
    QTest::newRow("probe answered 404 still names the product")
        << QStringList{"--probe-status", "404"} << QByteArray("GET") << "/" << QByteArray() << 404
        << QByteArray("Velmorin");
    QTest::newRow("an action an older engine lacks")
        << QStringList{"--missing-action", "atmos"} << QByteArray("POST") << "/act/atmos"
        << QByteArray(R"({"value":{"op":"on"}})") << 404 << QByteArray("unknown action atmos");
    QTest::newRow("an action that fails")
        << QStringList{"--fail-action", "export"} << QByteArray("POST") << "/act/export"
        << QByteArray(R"({"value":null})") << 500 << QByteArray("simulated failure of export");
    // The flag's value is the action, an equals sign, the status, a colon and then the reason,
    // which reappears as "error" in the answer. options_data has the malformed forms.
    QTest::newRow("an action refused with a status and a reason")
        << QStringList{"--refuse-action", "export=400:nothing to export yet"} << QByteArray("POST")
        << "/act/export" << QByteArray(R"({"value":null})") << 400
        << QByteArray(R"("error":"nothing to export yet")");
    QTest::newRow("a body that is not JSON")
        << none << QByteArray("POST") << "/act/press" << QByteArray("{value: 3") << 400
        << QByteArray("\"ok\":false");
    QTest::newRow("probe text without the product word")
        << QStringList{"--probe-text", "hello"} << QByteArray("GET") << "/" << QByteArray() << 200
        << QByteArray("hello");
    QTest::newRow("an action fetched with GET")
        << none << QByteArray("GET") << "/act/press" << QByteArray() << 405 << QByteArray("POST");
    QTest::newRow("the stream without an upgrade")
        << none << QByteArray("GET") << "/ws" << QByteArray() << 426 << QByteArray("upgrade");
    // The encoded space makes the name invalid, so the path itself is not found. A well-formed but
    // unknown name gives "unknown action" instead, also with 404.
    QTest::newRow("an action name that is no name")
        << none << QByteArray("POST") << "/act/pr%20ess" << QByteArray(R"({"value":1})") << 404
        << QByteArray("not found");
}

void TestEngineSim::answersShapedByFlags() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QByteArray, text);

    Engine engine(arguments);
    QTRY_VERIFY_WITH_TIMEOUT(engine.up(), kStartMs);
    const HttpAnswer answer = http(method, engine.port(), path, body);
    QCOMPARE(answer.status, status);
    QVERIFY2(answer.body.contains(text), answer.body.constData());
}

void TestEngineSim::readyAfterADelay() {
    Engine engine({QStringLiteral("--ready-after-ms"), QStringLiteral("400"),
                   QStringLiteral("--interval-ms"), QStringLiteral("50")});
    QTRY_VERIFY_WITH_TIMEOUT(engine.up(), kStartMs);
    Listener listener(engine.port());
    QTRY_VERIFY_WITH_TIMEOUT(!listener.messages.isEmpty(), 5000);
    // The front message is the first one of the connection. This relies on connecting within the
    // 400 ms delay, which is long against the 50 ms interval.
    QCOMPARE(object(listener.messages.front()).value(QStringLiteral("ready")), QJsonValue(false));
    // The condition is evaluated again at each poll, so back() is the newest message each time.
    QTRY_COMPARE_WITH_TIMEOUT(object(listener.messages.back()).value(QStringLiteral("ready")),
                              QJsonValue(true), 5000);
}

void TestEngineSim::failStartWritesTheReason() {
    Engine engine({QStringLiteral("--fail-start"), QStringLiteral("engine runtime not found")});
    QTRY_VERIFY_WITH_TIMEOUT(engine.finished(), kStartMs);
    // The reason for a failed start goes to the error file and the absence of a port file confirms
    // it; a client needs both to tell a failure from a slow start.
    QCOMPARE(engine.process().exitCode(), 1);
    QCOMPARE(engine.readSupportFile(QStringLiteral("engine-error.txt")),
             QByteArray("engine runtime not found"));
    QVERIFY(!QFileInfo::exists(engine.supportFile(QStringLiteral("port"))));
}

void TestEngineSim::stoppedSongTakesPressesAtOnce() {
    Engine engine({QStringLiteral("--stopped"), QStringLiteral("--bpm"), QStringLiteral("120")});
    QTRY_VERIFY_WITH_TIMEOUT(engine.up(), kStartMs);
    // Fetches anew at each call, so the checks before and after an action do not share one stale
    // copy.
    const auto snapshot = [&engine] {
        return object(http("GET", engine.port(), QStringLiteral("/snapshot")).body);
    };
    QCOMPARE(snapshot().value(QStringLiteral("running")), QJsonValue(false));
    QCOMPARE(snapshot().value(QStringLiteral("transport")).toString(), QStringLiteral("stopped"));
    QCOMPARE(snapshot().value(QStringLiteral("bpm")).toDouble(), 120.0);

    // With the song stopped no bar line would ever come, so the press takes effect in its own
    // answer: one entry in the history, and the playhead still at bar 0.
    const QJsonObject reply = object(act(engine.port(), QStringLiteral("press"), "4").body);
    QCOMPARE(reply.value(QStringLiteral("committed")), QJsonValue(true));
    QCOMPARE(snapshot().value(QStringLiteral("history")).toArray().size(), 1);
    QCOMPARE(snapshot().value(QStringLiteral("bar")).toInt(-1), 0);

    act(engine.port(), QStringLiteral("start"), "null");
    QCOMPARE(snapshot().value(QStringLiteral("transport")).toString(), QStringLiteral("playing"));
}

// Rows with valid set to false fill the remaining columns only to complete the row; the test stops
// before comparing them.
void TestEngineSim::options_data() {
    QTest::addColumn<QStringList>("environment"); // NAME=value
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<QString>("script");

    const QStringList none;
    QTest::newRow("defaults") << none << none << true << 8777 << false << quint64(1) << "";
    QTest::newRow("port and fallback")
        << QStringList{"VELMORIN_PORT=9000", "VELMORIN_PORT_FALLBACK=1"} << none << true << 9000
        << true << quint64(1) << "";
    QTest::newRow("port with a plus sign")
        << QStringList{"VELMORIN_PORT=+9001"} << none << true << 9001 << false << quint64(1) << "";
    // Text that is no number leaves the default port 8777. The next rows differ: a number outside
    // the range of ports gives 0, and the options still count as valid.
    QTest::newRow("port that is not a number")
        << QStringList{"VELMORIN_PORT=abc"} << none << true << 8777 << false << quint64(1) << "";
    QTest::newRow("port out of range")
        << QStringList{"VELMORIN_PORT=70000"} << none << true << 0 << false << quint64(1) << "";
    QTest::newRow("negative port")
        << QStringList{"VELMORIN_PORT=-5"} << none << true << 0 << false << quint64(1) << "";
    QTest::newRow("fallback must be exactly 1")
        << QStringList{"VELMORIN_PORT_FALLBACK=true"} << none << true << 8777 << false << quint64(1)
        << "";
    // The variable is split as a shell would do it: the quotes hold "/tmp/a b.jsonl" together as
    // one argument.
    QTest::newRow("arguments from the environment, quoted")
        << QStringList{"VELMORIN_ENGINESIM_ARGS=--seed 7 --script \"/tmp/a b.jsonl\""} << none
        << true << 8777 << false << quint64(7) << "/tmp/a b.jsonl";
    // The same flag twice is allowed and the later one wins. The environment is read first, so the
    // command line's 9 replaces its 7.
    QTest::newRow("command line after the environment")
        << QStringList{"VELMORIN_ENGINESIM_ARGS=--seed 7"} << QStringList{"--seed", "9"} << true
        << 8777 << false << quint64(9) << "";
    QTest::newRow("tempo out of range")
        << none << QStringList{"--bpm", "500"} << false << 0 << false << quint64(0) << "";
    QTest::newRow("interval too short")
        << none << QStringList{"--interval-ms", "5"} << false << 0 << false << quint64(0) << "";
    QTest::newRow("no steps to hold")
        << none << QStringList{"--hold-steps", "0"} << false << 0 << false << quint64(0) << "";
    QTest::newRow("unknown script end") << none << QStringList{"--script-end", "sideways"} << false
                                        << 0 << false << quint64(0) << "";
    QTest::newRow("refusal without a status")
        << none << QStringList{"--refuse-action", "export:nothing"} << false << 0 << false
        << quint64(0) << "";
    // The form is right here, but 99 is below the three-digit range of HTTP statuses.
    QTest::newRow("refusal with a status out of range")
        << none << QStringList{"--refuse-action", "export=99:x"} << false << 0 << false
        << quint64(0) << "";
    QTest::newRow("unknown flag") << none << QStringList{"--frobnicate"} << false << 0 << false
                                  << quint64(0) << "";
    QTest::newRow("stray argument")
        << none << QStringList{"extra"} << false << 0 << false << quint64(0) << "";
}

void TestEngineSim::options() {
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(bool, valid);
    QFETCH(int, port);
    QFETCH(bool, fallback);
    QFETCH(quint64, seed);
    QFETCH(QString, script);

    QProcessEnvironment env;
    for (const QString& entry : environment) {
        // Splits at the first equals sign only, so a value may contain others.
        const qsizetype equals = entry.indexOf(u'=');
        env.insert(entry.left(equals), entry.mid(equals + 1));
    }
    // The environment is passed in, not read from the process, so variables set on the machine
    // cannot change a row.
    const ParsedOptions parsed = parseOptions(arguments, env);
    QCOMPARE(parsed.options.has_value(), valid);
    if (!valid) {
        // A refusal has to come with a text for the user.
        QVERIFY(!parsed.message.isEmpty());
        return;
    }
    QCOMPARE(parsed.options->port, port);
    QCOMPARE(parsed.options->portFallback, fallback);
    QCOMPARE(parsed.options->seed, seed);
    QCOMPARE(parsed.options->scriptPath, script);
}

void TestEngineSim::httpParser_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    // A consumed count of -1 saves spelling out the length where nothing follows the request. Rows
    // that are not complete never reach that comparison.
    QTest::addColumn<int>("consumed"); // -1: the whole input
    QTest::addColumn<bool>("keepAlive");
    QTest::addColumn<bool>("upgrade");

    const auto complete = static_cast<int>(HttpParse::Complete);
    const auto incomplete = static_cast<int>(HttpParse::Incomplete);
    const auto bad = static_cast<int>(HttpParse::BadRequest);
    const auto tooLarge = static_cast<int>(HttpParse::TooLarge);
    const auto unsupported = static_cast<int>(HttpParse::Unsupported);

    const QByteArray get = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // The body {"value":3} is 11 bytes long, as the header says. Some rows below cut or extend
    // this request and depend on that figure.
    const QByteArray post = "POST /act/press HTTP/1.1\r\nContent-Type: application/json\r\n"
                            "Content-Length: 11\r\n\r\n{\"value\":3}";
    QTest::newRow("get") << get << complete << QByteArray("/") << QByteArray() << int(get.size())
                         << true << false;
    QTest::newRow("post with a body")
        << post << complete << QByteArray("/act/press") << QByteArray("{\"value\":3}")
        << int(post.size()) << true << false;
    // Two requests arrive in one buffer. The count has to stop at the end of the first, so that
    // the caller can remove it and parse the second from there.
    QTest::newRow("pipelined: one at a time")
        << post + get << complete << QByteArray("/act/press") << QByteArray("{\"value\":3}")
        << int(post.size()) << true << false;
    // Four bytes are missing, so 7 of the announced 11 are there. That is no error: the caller
    // keeps the buffer and tries again with more data.
    QTest::newRow("body still arriving")
        << post.chopped(4) << incomplete << QByteArray() << QByteArray() << 0 << false << false;
    QTest::newRow("head still arriving")
        << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n") << incomplete << QByteArray() << QByteArray()
        << 0 << false << false;
    QTest::newRow("query left off the path")
        << QByteArray("GET /snapshot?x=1 HTTP/1.1\r\n\r\n") << complete << QByteArray("/snapshot")
        << QByteArray() << -1 << true << false;
    QTest::newRow("empty lines before the request")
        << QByteArray("\r\nGET / HTTP/1.1\r\n\r\n") << complete << QByteArray("/") << QByteArray()
        << -1 << true << false;
    QTest::newRow("http 1.0 closes") << QByteArray("GET / HTTP/1.0\r\n\r\n") << complete
                                     << QByteArray("/") << QByteArray() << -1 << false << false;
    QTest::newRow("connection close")
        << QByteArray("GET / HTTP/1.1\r\nConnection: close\r\n\r\n") << complete << QByteArray("/")
        << QByteArray() << -1 << false << false;
    // Connection holds a list of words, and the upgrade must be found among them, not only when it
    // stands alone. The connection counts as kept alive too.
    QTest::newRow("websocket upgrade")
        << QByteArray("GET /ws HTTP/1.1\r\nConnection: keep-alive, Upgrade\r\n"
                      "Upgrade: websocket\r\n\r\n")
        << complete << QByteArray("/ws") << QByteArray() << -1 << true << true;
    QTest::newRow("bare line feed") << QByteArray("GET / HTTP/1.1\nHost: x\r\n\r\n") << bad
                                    << QByteArray() << QByteArray() << 0 << false << false;
    QTest::newRow("no version") << QByteArray("GET /\r\n\r\n") << bad << QByteArray()
                                << QByteArray() << 0 << false << false;
    QTest::newRow("other version") << QByteArray("GET / HTTP/2.0\r\n\r\n") << bad << QByteArray()
                                   << QByteArray() << 0 << false << false;
    QTest::newRow("absolute target") << QByteArray("GET http://x/ HTTP/1.1\r\n\r\n") << bad
                                     << QByteArray() << QByteArray() << 0 << false << false;
    QTest::newRow("header without colon") << QByteArray("GET / HTTP/1.1\r\nHost\r\n\r\n") << bad
                                          << QByteArray() << QByteArray() << 0 << false << false;
    QTest::newRow("space in a header name")
        << QByteArray("GET / HTTP/1.1\r\nBad Name: x\r\n\r\n") << bad << QByteArray()
        << QByteArray() << 0 << false << false;
    // The hex escape ends before the z, which is no hex digit, so the value is the three bytes a,
    // 1 and z.
    QTest::newRow("control byte in a value")
        << QByteArray("GET / HTTP/1.1\r\nX: a\x01z\r\n\r\n") << bad << QByteArray() << QByteArray()
        << 0 << false << false;
    QTest::newRow("negative length")
        << QByteArray("POST /act/x HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << bad << QByteArray()
        << QByteArray() << 0 << false << false;
    // Two different lengths leave it open where the body ends and the next request begins, so the
    // request is refused and neither is chosen.
    QTest::newRow("two lengths")
        << QByteArray("POST /act/x HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab")
        << bad << QByteArray() << QByteArray() << 0 << false << false;
    // The announced length alone decides: no byte of the body has arrived, and the parser does not
    // wait for it.
    QTest::newRow("body over the limit")
        << QByteArray("POST /act/x HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n") << tooLarge
        << QByteArray() << QByteArray() << 0 << false << false;
    // The head has no end yet, but after 20000 bytes the answer is no longer "incomplete".
    // Otherwise a sender could make the buffer grow without limit.
    QTest::newRow("endless head") << QByteArray("GET / HTTP/1.1\r\nX: ") + QByteArray(20000, 'a')
                                  << tooLarge << QByteArray() << QByteArray() << 0 << false
                                  << false;
    QTest::newRow("chunked body")
        << QByteArray("POST /act/x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n")
        << unsupported << QByteArray() << QByteArray() << 0 << false << false;
}

void TestEngineSim::httpParser() {
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(int, consumed);
    QFETCH(bool, keepAlive);
    QFETCH(bool, upgrade);

    const HttpParseResult result = parseHttpRequest(input);
    QCOMPARE(static_cast<int>(result.status), status);
    // Only a complete result has a request to look into; for the rest the status is the whole
    // answer.
    if (result.status != HttpParse::Complete) {
        return;
    }
    QCOMPARE(result.request.path(), path);
    QCOMPARE(result.request.body, body);
    QCOMPARE(result.consumed, consumed < 0 ? input.size() : consumed);
    QCOMPARE(result.request.keepAlive(), keepAlive);
    QCOMPARE(result.request.isWebSocketUpgrade(), upgrade);
}

void TestEngineSim::httpParserSurvivesMangledInput() {
    // Cut, flipped and spliced requests: the reader must answer every one without reading
    // past the buffer, and a complete request never claims more bytes than it was given.
    const QByteArray valid = "POST /act/knob HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                             "application/json\r\nContent-Length: 33\r\n\r\n"
                             "{\"value\":{\"name\":\"tone\",\"value\":3}}";
    // Makes sure of the starting point: if this request were refused already, the edits below
    // would hardly reach the later stages of the parser.
    QCOMPARE(parseHttpRequest(valid).status, HttpParse::Complete);
    // A fixed seed gives the same 5000 inputs in each run, so a failure can be repeated.
    Random rng(2024);
    for (int round = 0; round < 5000; ++round) {
        // The length may be anything from nothing to the whole request; the + 1 is what allows the
        // uncut one.
        QByteArray input = valid.left(rng.below(static_cast<int>(valid.size()) + 1));
        const int edits = rng.below(4);
        // Up to three edits, ending early if a removal has emptied the input, because there would
        // be no position left to choose.
        for (int e = 0; e < edits && !input.isEmpty(); ++e) {
            const int at = rng.below(static_cast<int>(input.size()));
            // One byte is overwritten, or up to 8 are removed, or up to 6 from elsewhere in the
            // request are inserted. The last kind produces repeated and misplaced pieces of real
            // syntax, which random bytes seldom do.
            switch (rng.below(3)) {
            case 0:
                input[at] = static_cast<char>(rng.below(256));
                break;
            case 1:
                input.remove(at, 1 + rng.below(8));
                break;
            default:
                input.insert(at, valid.mid(rng.below(static_cast<int>(valid.size())), 6));
                break;
            }
        }
        const HttpParseResult result = parseHttpRequest(input);
        // Refusing a mangled request is as good as accepting it. Only an accepted one makes
        // promises that can be checked.
        if (result.status == HttpParse::Complete) {
            QVERIFY(result.consumed <= input.size());
            QVERIFY(result.request.target.startsWith('/'));
        }
    }
}

void TestEngineSim::songIsDeterministic() {
    // Plays a fixed sequence of presses, knobs and seconds. Time moves only through advance(), so
    // two runs with one seed have to end in the same snapshot, byte for byte.
    const auto play = [](quint64 seed) {
        Song song(seed);
        song.advance(1.0);
        song.act(QStringLiteral("press"), 2);
        song.advance(3.0);
        song.act(QStringLiteral("knob"),
                 QJsonObject{{QStringLiteral("name"), QStringLiteral("energy")},
                             {QStringLiteral("value"), 0.8}});
        song.act(QStringLiteral("press"), 5);
        song.advance(3.0);
        return QJsonDocument(song.snapshot()).toJson(QJsonDocument::Compact);
    };
    QCOMPARE(play(42), play(42));
    // Without this a song that ignored its seed would pass as well.
    QVERIFY(play(42) != play(43));
}

void TestEngineSim::pressCommitsOnTheNextBarAndUndoRestores() {
    Song song(5);
    const double secondsPerBeat = 60.0 / song.snapshot().value(QStringLiteral("bpm")).toDouble();
    // Starting half a beat into the bar keeps the steps away from the bar line: the position goes
    // from 0.5 to 3.5, still in bar 0, and then to 4.5, so rounding cannot decide the outcome.
    song.advance(0.5 * secondsPerBeat);
    const QList<LaneState> before = song.lanes();
    // A copy, taken before the press, so that the result is compared with what was offered at the
    // time.
    const MoveOption option = song.options().at(1);

    const ActionReply reply = *song.act(QStringLiteral("press"), 1);
    QCOMPARE(reply.body.value(QStringLiteral("armed")).toInt(-1), 1);
    QCOMPARE(song.armed(), std::optional<int>(1));
    song.advance(3.0 * secondsPerBeat); // still inside bar 0
    QCOMPARE(song.steps(), 0);
    song.advance(1.0 * secondsPerBeat); // across the bar line
    QCOMPARE(song.steps(), 1);
    QCOMPARE(song.armed(), std::nullopt);

    QStringList roles;
    for (const LaneState& lane : song.lanes()) {
        roles.append(lane.role);
    }
    // The option had announced the lanes that would play after it; the committed song must have
    // just these, in the same order.
    QCOMPARE(roles, option.stackAfter);
    const QJsonObject snapshot = song.snapshot();
    const QJsonObject step = snapshot.value(QStringLiteral("map"))
                                 .toObject()
                                 .value(QStringLiteral("path"))[0]
                                 .toObject();
    QCOMPARE(step.value(QStringLiteral("bar")).toInt(), 1);
    QCOMPARE(step.value(QStringLiteral("label")).toString(), option.label);
    const QJsonArray ghosts =
        snapshot.value(QStringLiteral("map")).toObject().value(QStringLiteral("ghosts")).toArray();
    // Eight options were offered and one was taken, so seven remain as ghosts of that step.
    QCOMPARE(ghosts[0].toObject().value(QStringLiteral("labels")).toArray().size(), 7);
    QCOMPARE(snapshot.value(QStringLiteral("history")).toArray().size(), 1);

    QCOMPARE(song.act(QStringLiteral("undo"), QJsonValue())->body.value(QStringLiteral("ok")),
             QJsonValue(true));
    QCOMPARE(song.steps(), 0);
    // Undo brings back the whole state of the lanes, not just their roles. A second undo finds no
    // step left and says so.
    QCOMPARE(song.lanes(), before);
    QCOMPARE(song.act(QStringLiteral("undo"), QJsonValue())->body.value(QStringLiteral("ok")),
             QJsonValue(false));
}

void TestEngineSim::songEndsAtItsLastBar() {
    Song song(3);
    song.act(QStringLiteral("knob"), QJsonObject{{QStringLiteral("name"), QStringLiteral("length")},
                                                 {QStringLiteral("value"), 4}});
    QCOMPARE(song.songBars(), 4);
    // Four bars are 16 beats, which fit into these 40 seconds at any tempo from 24 beats a minute
    // up.
    for (int i = 0; i < 40; ++i) {
        song.advance(1.0);
    }
    const QJsonObject snapshot = song.snapshot();
    QCOMPARE(snapshot.value(QStringLiteral("song_complete")), QJsonValue(true));
    QCOMPARE(snapshot.value(QStringLiteral("transport")).toString(), QStringLiteral("stopped"));
    // The bars are numbered 0 to 3, so 4 is the position just behind the last one, where the
    // playhead stays.
    QCOMPARE(snapshot.value(QStringLiteral("bar")).toInt(), 4);
    QCOMPARE(song.act(QStringLiteral("press"), 0)->body.value(QStringLiteral("ok")),
             QJsonValue(false));
    // Start after the end begins a new song.
    song.act(QStringLiteral("start"), QJsonValue());
    QCOMPARE(song.transport(), QStringLiteral("playing"));
    QCOMPARE(song.bar(), 0);
}

void TestEngineSim::loopHoldsThePlayhead_data() {
    QTest::addColumn<QJsonObject>("value");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("bars");

    // Without a start the loop begins at the playhead, which is at bar 0 in a new song.
    QTest::newRow("two bars from the control")
        << QJsonObject{{QStringLiteral("bars"), 2}} << 0 << 2;
    QTest::newRow("a span ahead of the playhead")
        << QJsonObject{{QStringLiteral("start"), 10}, {QStringLiteral("bars"), 3}} << 10 << 3;
    // The start is cut down, not rounded: 5.7 gives 5, where rounding would give 6.
    QTest::newRow("a fractional span, snapped")
        << QJsonObject{{QStringLiteral("start"), 5.7}, {QStringLiteral("bars"), 1.4}} << 5 << 1;
    // The span keeps its length and is moved back until it ends with the song: 64 - 8 = 56.
    QTest::newRow("a span past the end, moved inside")
        << QJsonObject{{QStringLiteral("start"), 70}, {QStringLiteral("bars"), 8}} << 56 << 8;
}

void TestEngineSim::loopHoldsThePlayhead() {
    QFETCH(QJsonObject, value);
    QFETCH(int, start);
    QFETCH(int, bars);

    Song song(11);
    const ActionReply reply = *song.act(QStringLiteral("loop"), value);
    QCOMPARE(reply.status, 200);
    const QJsonObject loop = song.snapshot()
                                 .value(QStringLiteral("map"))
                                 .toObject()
                                 .value(QStringLiteral("loop"))
                                 .toObject();
    QCOMPARE(loop.value(QStringLiteral("start")).toInt(-1), start);
    QCOMPARE(loop.value(QStringLiteral("bars")).toInt(-1), bars);
    // A bar is four beats of 60 / bpm seconds, hence 240 / bpm: 2 seconds at 120.
    const double secondsPerBar = 240.0 / song.snapshot().value(QStringLiteral("bpm")).toDouble();
    // Forty steps of 0.7 bars make 28 bars, far more than any of the spans. The odd step size lets
    // the wrap happen at different places within a bar.
    for (int i = 0; i < 40; ++i) {
        song.advance(0.7 * secondsPerBar);
        // The first two steps are left out. At the third, 2.1 bars have been played, yet the
        // playhead must be inside even the span at bar 56, so the loop takes it there instead of
        // waiting for it to arrive.
        if (i > 1) {
            QVERIFY(song.bar() >= start && song.bar() < start + bars);
        }
    }
    QCOMPARE(song.transport(), QStringLiteral("playing"));
    // Switching the loop off lets the song run on.
    song.act(QStringLiteral("loop"), QJsonObject{{QStringLiteral("bars"), QJsonValue::Null}});
    QVERIFY(
        !song.snapshot().value(QStringLiteral("map")).toObject().contains(QStringLiteral("loop")));
}

void TestEngineSim::longRunHoldsStepsAndRelabels() {
    Song song(5);
    song.setHeldSteps(3);
    song.setFreshLabels(true);
    // The loop keeps the song from reaching its last bar, so it can run for as long as the test
    // likes.
    song.act(QStringLiteral("loop"), QJsonObject{{QStringLiteral("bars"), 4}});
    const double secondsPerBar = 240.0 / song.snapshot().value(QStringLiteral("bpm")).toDouble();
    QSet<QString> labels;
    for (int bar = 0; bar < 12; ++bar) {
        for (const MoveOption& option : song.options()) {
            // Each label must be new to the whole run. The odd bars have no press, so the labels
            // have to change with the bar line alone.
            QVERIFY2(!labels.contains(option.label), qPrintable(option.label));
            labels.insert(option.label);
        }
        // Presses fall on bars 0, 2, 4, 6, 8 and 10, alternating between options 0 and 2. That
        // makes six steps, of which the three allowed by setHeldSteps are still held at the end.
        if (bar % 2 == 0) {
            song.act(QStringLiteral("press"), bar % 4);
        }
        song.advance(secondsPerBar);
    }
    QCOMPARE(song.steps(), 3);
    const QJsonObject map = song.snapshot().value(QStringLiteral("map")).toObject();
    QCOMPARE(map.value(QStringLiteral("path")).toArray().size(), 3);
}

void TestEngineSim::scriptEnds_data() {
    QTest::addColumn<int>("end");
    // One letter stands for one message, so "abc---" reads as three messages and then three turns
    // with nothing to send.
    QTest::addColumn<QByteArray>("sent"); // messages 0-5 of one connection; '-' for none

    QTest::newRow("repeat the last")
        << static_cast<int>(ScriptEnd::RepeatLast) << QByteArray("abcccc");
    QTest::newRow("stop") << static_cast<int>(ScriptEnd::Stop) << QByteArray("abc---");
    QTest::newRow("loop") << static_cast<int>(ScriptEnd::Loop) << QByteArray("abcabc");
}

void TestEngineSim::scriptEnds() {
    QFETCH(int, end);
    QFETCH(QByteArray, sent);
    const Script script({"a", "b", "c"}, static_cast<ScriptEnd>(end));
    QByteArray actual;
    for (int i = 0; i < sent.size(); ++i) {
        actual += script.messageAt(i).value_or("-");
    }
    QCOMPARE(actual, sent);
    // An empty script has no last message to repeat and no first one to return to, so it sends
    // nothing whatever its end is.
    QCOMPARE(Script({}, static_cast<ScriptEnd>(end)).messageAt(0), std::nullopt);
}

void TestEngineSim::silentWavHeader() {
    const QByteArray wav = silentWav(0.5);
    // Half a second is 22050 frames of 4 bytes, so the file has 88244 bytes with its header.
    QCOMPARE(wav.size(), 44 + 22050 * 4);
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    // The size in a RIFF header leaves out the first 8 bytes, the tag and the size itself: 88236
    // here. Numbers in the header are little-endian, so they are converted and not read in the
    // machine's own order.
    QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 4), quint32(wav.size() - 8));
    QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 22), quint16(2));     // channels
    QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 24), quint32(44100)); // rate
    QCOMPARE(wav.mid(36, 4), QByteArray("data"));
    QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(22050 * 4));
    // Zero samples are silence. Counting the zero bytes behind the header checks all of them in
    // one step.
    QVERIFY(wav.mid(44).count('\0') == wav.size() - 44);
}

VELMORIN_TEST(tst_enginesim, TestEngineSim, Core)
#include "tst_enginesim.moc"
