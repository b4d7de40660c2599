// The whole road, from outside: the application run as a player runs it
// (off screen) against the simulated engine, on a session bus of the test's
// own, driven by the velmorin-hook command; what each hook did is read in the
// engine's request log and in the logs folder. The snapshot self-test runs
// beside it once.

#include "LinkRig.h"
#include "PrivateBus.h"
#include "TestClass.h"
#include "platform/HookBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString binFolder() {
    return QDir(QFileInfo(rig::simRunSh()).absolutePath()).filePath(QStringLiteral("../../../bin"));
}

int postHook(const QStringList& arguments) {
    QProcess process;
    process.start(QDir(binFolder()).filePath(QStringLiteral("velmorin-hook")), arguments);
    process.waitForFinished(10000);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool serviceOnBus(const QString& name) {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus != nullptr && bus->isServiceRegistered(name).value();
}

QString serviceOwner(const QString& name) {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus != nullptr ? bus->serviceOwner(name).value() : QString();
}

// The simulated engine and the application, each in a home of its own.
class AppRun {
public:
    explicit AppRun(const QStringList& environment) {
        home_.setAutoRemove(true);
        port_ = rig::freePort();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString home = home_.path();
        env.insert("HOME", home);
        env.insert("XDG_STATE_HOME", home + "/state");
        env.insert("XDG_CONFIG_HOME", home + "/config");
        env.insert("XDG_DATA_HOME", home + "/data");
        env.insert("XDG_CACHE_HOME", home + "/cache");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VELMORIN_NO_LOOP", "1");
        env.insert("VELMORIN_PORT", QString::number(port_));
        env.remove("VELMORIN_TEST_HOOKS");
        env.remove("VELMORIN_HOOK_TAG");
        for (const QString& pair : environment) {
            env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        }
        env_ = env;
        engine_.setProcessEnvironment(env);
        engine_.start(QFileInfo(rig::simRunSh()).absolutePath() + "/velmorin-enginesim",
                      {"--request-log", requestLog()});
        app_.setProcessEnvironment(env);
        app_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (engine_.waitForStarted(5000) &&
            QTest::qWaitFor([this] { return rig::listening(port_); }, 10000)) {
            app_.start(QDir(binFolder()).filePath("velmorin"), {});
        }
    }
    ~AppRun() {
        app_.terminate();
        if (!app_.waitForFinished(10000)) {
            app_.kill();
            app_.waitForFinished(3000);
        }
        engine_.kill();
        engine_.waitForFinished(3000);
    }

    bool started() { return app_.waitForStarted(5000); }
    QString requestLog() const { return home_.filePath("requests.log"); }
    QString logs() const { return home_.filePath("state/Velmorin/logs"); }
    // The application has started its link (and, in the same step, its hooks).
    bool linked() {
        return QTest::qWaitFor(
            [this] { return !rig::actionLines(requestLog(), "prefs").isEmpty(); }, 30000);
    }
    QStringList actions(const QString& name) const { return rig::actionLines(requestLog(), name); }

    // The application run again with these arguments, in the same home and
    // environment, to its end: what it wrote, standard output and error.
    QString runBeside(const QStringList& arguments) const {
        QProcessEnvironment env = env_;
        env.insert("QT_FORCE_STDERR_LOGGING", "1"); // its log lines here, never in the journal
        QProcess beside;
        beside.setProcessEnvironment(env);
        beside.setProcessChannelMode(QProcess::MergedChannels);
        beside.start(QDir(binFolder()).filePath("velmorin"), arguments);
        if (!beside.waitForFinished(120000)) {
            beside.kill();
            beside.waitForFinished(3000);
        }
        return QString::fromUtf8(beside.readAll());
    }

private:
    QProcessEnvironment env_;
    QTemporaryDir home_;
    int port_ = 0;
    QProcess engine_;
    QProcess app_;
};

} // namespace

class HooksEngineTest : public QObject {
    Q_OBJECT

    bus::PrivateBus bus_;

private slots:
    void initTestCase() {
        QString reason;
        if (!bus_.start(&reason)) {
            QSKIP(qPrintable(reason));
        }
    }

    // Without the switch the application runs, and nothing of the hooks is
    // on the bus.
    void switchOffRegistersNothing() {
        AppRun run({"VELMORIN_TEST_HOOKS=0"});
        QVERIFY(run.started());
        QVERIFY(run.linked());
        QVERIFY(!serviceOnBus(platform::hookServiceName({})));
        QCOMPARE(postHook({"key.1"}), 1);
        QVERIFY(run.actions("press").isEmpty());
    }

    // A tagged run ignores untagged posts; under its tag, a few hooks of each
    // family reach the engine as the player's gestures would.
    void hooksDriveTheEngine() {
        AppRun run({"VELMORIN_TEST_HOOKS=1", "VELMORIN_HOOK_TAG=e2e"});
        QVERIFY(run.started());
        QVERIFY(run.linked());
        QTRY_VERIFY_WITH_TIMEOUT(serviceOnBus(platform::hookServiceName("e2e")), 10000);

        // The song map's frames, counted over five seconds while the map
        // shows, with the redraws of its static slices.
        const QString framesLog = QDir(run.logs()).filePath("frames.log");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(framesLog), 20000);
        QVERIFY(QRegularExpression(R"(^\S+Z fps \d+\.\d  worst gap \d+\.\d ms)")
                    .match(fileText(framesLog))
                    .hasMatch());
        QTRY_VERIFY_WITH_TIMEOUT(QRegularExpression(R"(  static map redraws \d+ \(\d+x\d+\))")
                                     .match(fileText(framesLog))
                                     .hasMatch(),
                                 20000);

        QCOMPARE(postHook({"key.1"}), 1);
        const struct {
            QStringList post;
            QString action;
            QString value; // a part of the posted value
        } rows[] = {
            {{"key.1"}, "press", R"({"value":0})"},
            {{"knob.energy.up"}, "knob", R"("name":"energy")"},
            {{"review.bar", "4"}, "review", R"("bar")"},
            {{"transport.rewind"}, "review", R"({"value":{"bar":0}})"},
            {{"track.mute", "0"}, "track", R"("mute":true)"},
            {{"loop.request", "8040"}, "loop", R"({"value":{"bars":4,"start":8}})"},
            {{"vocal_space", "1"}, "vocal_space", R"({"value":true})"},
            {{"summon.go"}, "summon", R"("genre")"},
            {{"library.toggle"}, "library", R"({"value":{"op":"roots"}})"},
            {{"latency.trim", "1012"}, "latency_trim", R"({"value":{"ms":12}})"},
            {{"export"}, "export", R"({"value":null})"},
        };
        for (const auto& row : rows) {
            QCOMPARE(postHook(QStringList{"--tag", "e2e"} + row.post), 0);
            QTRY_VERIFY2_WITH_TIMEOUT(!run.actions(row.action).filter(row.value).isEmpty(),
                                      qPrintable(row.post.join(' ')), 10000);
        }
        QCOMPARE(run.actions("press").size(), 1);

        // The probes' files: the window file, the two renders.
        for (const char* hook : {"toast.burst", "r8.window", "window.render", "prefs.render"}) {
            QCOMPARE(postHook({"--tag", "e2e", hook}), 0);
        }
        const QString window = QDir(run.logs()).filePath("r8-window.txt");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(window), 10000);
        QFile frame(window);
        QVERIFY(frame.open(QIODevice::ReadOnly));
        QVERIFY(QRegularExpression(R"(^-?\d+,-?\d+,\d+,\d+\n$)").match(frame.readAll()).hasMatch());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(run.logs()).filePath("render-prefs.png")),
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            !QDir(run.logs()).entryList({"render-*x*.png"}, QDir::Files).isEmpty(), 10000);
        // The preferences pane at two pixels per point (560 points wide), the
        // window at one, whatever the screen's ratio.
        QImage prefs;
        QTRY_VERIFY_WITH_TIMEOUT(prefs.load(QDir(run.logs()).filePath("render-prefs.png")), 10000);
        QCOMPARE(prefs.width(), 1120);
        QVERIFY2(prefs.height() > 400 && prefs.height() % 2 == 0,
                 qPrintable(QString::number(prefs.height())));
        const QString windowRender =
            QDir(run.logs()).entryList({"render-*x*.png"}, QDir::Files).first();
        const QRegularExpressionMatch named =
            QRegularExpression(R"(^render-(\d+)x(\d+)\.png$)").match(windowRender);
        QVERIFY2(named.hasMatch(), qPrintable(windowRender));
        QImage windowPicture;
        QTRY_VERIFY_WITH_TIMEOUT(windowPicture.load(QDir(run.logs()).filePath(windowRender)),
                                 10000);
        QCOMPARE(windowPicture.size(), QSize(named.captured(1).toInt(), named.captured(2).toInt()));
        QVERIFY(QFileInfo::exists(QDir(run.logs()).filePath("review.state")));
    }

    // The snapshot self-test started beside a hooked run, under the same
    // switch, tag and home: it registers no hooks and takes no bus name, and
    // the run keeps its name and its hooks.
    void selfTestLeavesTheRunsHooksAlone() {
        AppRun run({"VELMORIN_TEST_HOOKS=1", "VELMORIN_HOOK_TAG=beside"});
        QVERIFY(run.started());
        QVERIFY(run.linked());
        const QString name = platform::hookServiceName("beside");
        QTRY_VERIFY_WITH_TIMEOUT(serviceOnBus(name), 10000);
        const QString owner = serviceOwner(name);

        const QString output = run.runBeside({"--fuzz-snapshots", "20", "--render-every", "10"});
        QVERIFY2(output.contains("fuzz: 20 frames (seed 7)"), qPrintable(output));
        QVERIFY2(!output.contains("test hooks"), qPrintable(output));

        QCOMPARE(serviceOwner(name), owner);
        QCOMPARE(postHook({"--tag", "beside", "key.2"}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!run.actions("press").filter(R"({"value":1})").isEmpty(), 10000);
    }
};

VELMORIN_TEST(tst_hooks_engine, HooksEngineTest, Core)
#include "tst_hooks_engine.moc"
