// The test hooks' names and transport, over a session bus of the test's own:
// the tag rule, the prefix rewrite, posts from the velmorin-hook command
// reaching their handler with their state, tagged runs kept apart, and the
// switch that keeps everything off.

#include "PrivateBus.h"
#include "TestClass.h"
#include "diagnostics/model/HookRegistry.h"
#include "diagnostics/model/TestHooks.h"
#include "platform/HookBus.h"
#include "platform/UserDefaults.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

QString hookCommand() {
    const QString runSh = qEnvironmentVariable("VELMORIN_ENGINESIM_RUN_SH");
    return QDir(QFileInfo(runSh).absolutePath())
        .filePath(QStringLiteral("../../../bin/velmorin-hook"));
}

struct Posted {
    int status = -1;
    QString error;
};

// Runs the command while this thread's event loop answers the bus.
Posted runHook(const QStringList& arguments) {
    QProcess process;
    process.start(hookCommand(), arguments);
    if (!process.waitForStarted(5000)) {
        return {};
    }
    while (process.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        process.waitForFinished(10);
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

bool serviceOnBus(const QString& name) {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus != nullptr && bus->isServiceRegistered(name).value();
}

} // namespace

class HookRegistryTest : public QObject {
    Q_OBJECT

    bus::PrivateBus bus_;

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QString reason;
        if (!bus_.start(&reason)) {
            QSKIP(qPrintable(reason));
        }
        QVERIFY2(QFileInfo::exists(hookCommand()), qPrintable(hookCommand()));
    }

    // The tag keeps letters and numbers of any script, "-" and "_"; the
    // hook's name and the run's bus name follow from it.
    void tagsMakeNames_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("service");
        QTest::newRow("none") << QString() << QString() << "com.quillfen.velmorin.key.z"
                              << "com.quillfen.velmorin.Hooks";
        QTest::newRow("asterisks") << "***" << QString() << "com.quillfen.velmorin.key.z"
                                   << "com.quillfen.velmorin.Hooks";
        QTest::newRow("punctuation dropped") << "a.b/c-d_e"
                                             << "abc-d_e"
                                             << "com.quillfen.velmorin.abc-d_e.key.z"
                                             << "com.quillfen.velmorin.Hooks.tag_abc-d_x5f_e";
        QTest::newRow("spaces and signs") << "ci run#7"
                                          << "cirun7"
                                          << "com.quillfen.velmorin.cirun7.key.z"
                                          << "com.quillfen.velmorin.Hooks.tag_cirun7";
        QTest::newRow("non-ASCII letters stay") << QStringLiteral("é2") << QStringLiteral("é2")
                                                << QStringLiteral("com.quillfen.velmorin.é2.key.z")
                                                << "com.quillfen.velmorin.Hooks.tag__xe9_2";
    }
    void tagsMakeNames() {
        QFETCH(QString, raw);
        QFETCH(QString, tag);
        QFETCH(QString, name);
        QFETCH(QString, service);
        QCOMPARE(platform::hookTag(raw), tag);
        diagnostics::HookRegistry registry(tag);
        registry.registerPath(QStringLiteral("key.z"), [](qint64) {});
        QCOMPARE(registry.names(), QStringList{name});
        QCOMPARE(platform::hookServiceName(tag), service);
    }

    // Names with the fixed head get the prefix; others stay as they are; an
    // unregistered name runs nothing.
    void registryRewritesAndDelivers() {
        diagnostics::HookRegistry registry(QStringLiteral("t1"));
        QList<qint64> seen;
        registry.registerHook(QStringLiteral("com.quillfen.velmorin.key.1"),
                              [&seen](qint64 n) { seen << n; });
        registry.registerHook(QStringLiteral("elsewhere.ping"), [&seen](qint64 n) { seen << -n; });
        QCOMPARE(registry.names(), (QStringList{QStringLiteral("com.quillfen.velmorin.t1.key.1"),
                                                QStringLiteral("elsewhere.ping")}));
        QVERIFY(!registry.deliver(QStringLiteral("com.quillfen.velmorin.key.1"), 1));
        QVERIFY(registry.deliverPath(QStringLiteral("key.1"), 7));
        QVERIFY(registry.deliver(QStringLiteral("elsewhere.ping"), 3));
        QCOMPARE(seen, (QList<qint64>{7, -3}));
    }

    // velmorin-hook posts one hook with its state (negative ones included);
    // unknown names and runs without a listener are told apart by status.
    void commandPostsOverTheBus() {
        diagnostics::HookRegistry registry({});
        QList<std::pair<QString, qint64>> seen;
        for (const QString& path :
             {QStringLiteral("key.1"), QStringLiteral("track.gain"), QStringLiteral("hover")}) {
            registry.registerPath(path, [&seen, path](qint64 n) { seen << std::pair{path, n}; });
        }
        platform::HookBus hookBus(
            [&registry](const QString& name, qint64 n) { registry.deliver(name, n); },
            [&registry](const QString& name) { return registry.contains(name); });
        QVERIFY(hookBus.open(platform::hookServiceName({})));

        QCOMPARE(runHook({QStringLiteral("key.1")}).status, 0);
        QCOMPARE(runHook({QStringLiteral("track.gain"), QStringLiteral("2600")}).status, 0);
        QCOMPARE(runHook({QStringLiteral("hover"), QStringLiteral("-1")}).status, 0);
        QCOMPARE(
            runHook({QStringLiteral("com.quillfen.velmorin.key.1"), QStringLiteral("3")}).status,
            0);
        QTRY_COMPARE(seen.size(), 4);
        QCOMPARE(seen, (QList<std::pair<QString, qint64>>{{QStringLiteral("key.1"), 0},
                                                          {QStringLiteral("track.gain"), 2600},
                                                          {QStringLiteral("hover"), -1},
                                                          {QStringLiteral("key.1"), 3}}));

        const Posted unknown = runHook({QStringLiteral("knob.2")});
        QCOMPARE(unknown.status, 2);
        QVERIFY(unknown.error.contains(QStringLiteral("com.quillfen.velmorin.knob.2")));
        QCOMPARE(runHook({QStringLiteral("knob.2"), QStringLiteral("0.5")}).status, 64);
        QCOMPARE(
            runHook({QStringLiteral("--tag"), QStringLiteral("elsewhere"), QStringLiteral("key.1")})
                .status,
            1);
        QCOMPARE(seen.size(), 4);
    }

    // A run under a tag hears only posts under that tag: an untagged post
    // reaches no one, a post with the tag (as typed, punctuation and all)
    // reaches it.
    void taggedRunIgnoresUntaggedPosts() {
        const QString tag = platform::hookTag(QStringLiteral("ci run#7"));
        diagnostics::HookRegistry registry(tag);
        int presses = 0;
        registry.registerPath(QStringLiteral("key.1"), [&presses](qint64) { ++presses; });
        platform::HookBus hookBus(
            [&registry](const QString& name, qint64 n) { registry.deliver(name, n); },
            [&registry](const QString& name) { return registry.contains(name); });
        QVERIFY(hookBus.open(platform::hookServiceName(tag)));

        QCOMPARE(runHook({QStringLiteral("key.1")}).status, 1);
        QCOMPARE(
            runHook({QStringLiteral("--tag"), QStringLiteral("ci run#7"), QStringLiteral("key.1")})
                .status,
            0);
        QTRY_COMPARE(presses, 1);
    }

    // With the switch off nothing is made and nothing appears on the bus;
    // with it on the run's service appears with all its hooks.
    void switchKeepsEverythingOff() {
        qunsetenv("VELMORIN_TEST_HOOKS");
        qputenv("VELMORIN_HOOK_TAG", "switch");
        const QString service = platform::hookServiceName(QStringLiteral("switch"));
        QObject owner;

        platform::setUserDefault(platform::keys::testHooks, false);
        QVERIFY(diagnostics::installTestHooks({}, nullptr, &owner) == nullptr);
        QVERIFY(!serviceOnBus(service));

        platform::setUserDefault(platform::keys::testHooks, true);
        diagnostics::TestHooks* hooks = diagnostics::installTestHooks({}, nullptr, &owner);
        QVERIFY(hooks != nullptr);
        QVERIFY(serviceOnBus(service));
        QCOMPARE(hooks->registry().names().size(), 138);
        QCOMPARE(runHook({QStringLiteral("--tag"), QStringLiteral("switch"),
                          QStringLiteral("toast.burst")})
                     .status,
                 0);
        delete hooks;
        QVERIFY(!serviceOnBus(service));
        platform::userDefaults()->remove(QLatin1String(platform::keys::testHooks));
        qunsetenv("VELMORIN_HOOK_TAG");
    }
};

VELMORIN_TEST(tst_hookregistry, HookRegistryTest, Core)
#include "tst_hookregistry.moc"
