/*
 * Tests how the engine is found and started: which port to use, which run.sh to launch, what
 * environment it gets, who owns the listener on a port, and which message a failed start yields.
 * The functions under test mostly take their inputs as arguments, so the tests hand them made-up
 * settings, folders, socket tables and times instead of depending on the machine. Where files
 * matter, a test builds a small tree in its own QTemporaryDir with writeFile and then, if age
 * matters, dates it with setModified. The test class has no fields, so cases share no state and
 * can run in any order. Two tests do touch the process or the system: one switches the working
 * folder for a moment, another opens a real listening socket.
 */
#include "TestClass.h"
#include "engine/link/EngineEnvironment.h"
#include "engine/link/EnginePort.h"
#include "engine/link/EngineScript.h"
#include "engine/link/ListenerOwner.h"
#include "engine/link/PortFile.h"
#include "engine/link/StartupMessage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using engine::EngineScript;
using OptionalPort = std::optional<int>;
using OptionalText = std::optional<QString>;

namespace {

// Creates missing parent folders first, so a test can name a deep path in a fresh tree. The QFile
// closes when the function returns, so the bytes are on disk before the code under test reads
// them. A failed QVERIFY marks the test as failed but leaves only this helper; the calling test
// runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// setFileTime works only on an open file. ReadWrite opens it without truncating, so the contents
// stay. Call this after writeFile, since a later write would set the time to now again.
void setModified(const QString& path, const QDateTime& when) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

// Qt Test pairs each slot with the one of the same name plus _data and runs it once for every row
// of that table. Renaming one of a pair therefore means renaming the other. As the class with
// Q_OBJECT lives in a .cpp file, the .moc include at the end has to stay.
class DiscoveryTest : public QObject {
    Q_OBJECT
private slots:
    // The environment value is used when it is a whole number from 0 to 65535; otherwise the
    // stored setting applies, and 8777 is the last resort. The rule depends on the environment
    // alone, which is why each row that falls back expects Shared, whether the number then comes
    // from the setting or the default.
    void resolvesPort_data() {
        // A column's type must match the QFETCH type exactly, and Qt Test takes a bare string
        // literal as a QString. That is why the rows wrap their values in OptionalText.
        QTest::addColumn<OptionalText>("environment");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        QTest::addColumn<engine::PortRule>("rule");
        using Rule = engine::PortRule;
        const OptionalText unset;
        QTest::newRow("environment wins")
            << OptionalText("9000") << QVariant(9100) << 9000 << Rule::Own;
        QTest::newRow("plus sign") << OptionalText("+9001") << QVariant() << 9001 << Rule::Own;
        // Any free port, followed to the one the launched engine took.
        QTest::newRow("zero is taken") << OptionalText("0") << QVariant(9100) << 0 << Rule::AnyFree;
        // The top of the range: 65535 is accepted here, while 65536 further down counts as unset.
        QTest::newRow("highest port") << OptionalText("65535") << QVariant() << 65535 << Rule::Own;
        QTest::newRow("letters ignored")
            << OptionalText("abc") << QVariant(9100) << 9100 << Rule::Shared;
        QTest::newRow("empty ignored") << OptionalText("") << QVariant() << 8777 << Rule::Shared;
        // The variable is not trimmed, so one leading space is enough to make it invalid. The port
        // file is more lenient and accepts spaces around its number.
        QTest::newRow("space ignored")
            << OptionalText(" 9000") << QVariant() << 8777 << Rule::Shared;
        // "-5" is a well-formed whole number but no port, so the result is the stored 9100.
        QTest::newRow("negative counts as unset")
            << OptionalText("-5") << QVariant(9100) << 9100 << Rule::Shared;
        QTest::newRow("too large counts as unset")
            << OptionalText("65536") << QVariant() << 8777 << Rule::Shared;
        // Twenty digits do not fit in 64 bits. The value must count as unset and not wrap round to
        // some number that looks like a port.
        QTest::newRow("beyond 64 bits")
            << OptionalText("99999999999999999999") << QVariant() << 8777 << Rule::Shared;
        QTest::newRow("stored default") << unset << QVariant(9200) << 9200 << Rule::Shared;
        QTest::newRow("stored as text")
            << unset << QVariant(QStringLiteral("9300")) << 9300 << Rule::Shared;
        // Zero asks for any free port only when it comes from the environment. As a stored setting
        // it is treated like no setting and gives 8777.
        QTest::newRow("stored zero") << unset << QVariant(0) << 8777 << Rule::Shared;
        QTest::newRow("stored negative") << unset << QVariant(-4) << 8777 << Rule::Shared;
        QTest::newRow("stored nonsense")
            << unset << QVariant(QStringLiteral("x")) << 8777 << Rule::Shared;
        QTest::newRow("nothing") << unset << QVariant() << 8777 << Rule::Shared;
    }
    void resolvesPort() {
        QFETCH(OptionalText, environment);
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        QFETCH(engine::PortRule, rule);
        QCOMPARE(engine::resolveEnginePort(environment, stored), expected);
        QCOMPARE(engine::enginePortRule(environment), rule);
    }

    void parsesWholeNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("expected");
        using V = std::optional<qint64>;
        // The lowest value has a magnitude one above the highest, so a parser that reads the
        // digits as a positive qint64 and then negates them would fail this row.
        QTest::newRow("lowest") << "-9223372036854775808" << V(std::numeric_limits<qint64>::min());
        QTest::newRow("highest") << "9223372036854775807" << V(std::numeric_limits<qint64>::max());
        // One past the highest must give no value rather than wrap to a negative number.
        QTest::newRow("above highest") << "9223372036854775808" << V();
        QTest::newRow("sign only") << "-" << V();
        // The whole text has to be a number: the result is not 12 with the rest dropped.
        QTest::newRow("fraction") << "12.5" << V();
        QTest::newRow("two signs") << "+-1" << V();
    }
    void parsesWholeNumbers() {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(engine::parseDecimalInteger(text), expected);
    }

    // The addresses use the literal IPv4 loopback address, so no name lookup takes place and
    // "localhost" cannot resolve to IPv6 instead.
    void buildsAddresses() {
        QCOMPARE(engine::engineBaseUrl(8790).toString(), QStringLiteral("http://127.0.0.1:8790"));
        QCOMPARE(engine::engineSocketUrl(8790).toString(),
                 QStringLiteral("ws://127.0.0.1:8790/ws"));
        QCOMPARE(engine::engineActionUrl(8790, QStringLiteral("press")).toString(),
                 QStringLiteral("http://127.0.0.1:8790/act/press"));
    }

    // The file is accepted only if it holds one number from 1024 to 65535, apart from white space
    // around it. Anything else gives no value, never a default, so the caller can tell that no
    // port was reported.
    void readsPortFile_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<OptionalPort>("expected");
        QTest::newRow("spaces and newline") << QByteArray("  8790 \n") << OptionalPort(8790);
        QTest::newRow("lowest valid") << QByteArray("1024") << OptionalPort(1024);
        QTest::newRow("highest valid") << QByteArray("65535") << OptionalPort(65535);
        // 80 is a real port number but lies below the 1024 the file reader requires.
        QTest::newRow("too low") << QByteArray("80") << OptionalPort();
        QTest::newRow("too high") << QByteArray("70000") << OptionalPort();
        QTest::newRow("empty") << QByteArray("") << OptionalPort();
        QTest::newRow("blank lines") << QByteArray("\n\n") << OptionalPort();
        QTest::newRow("not a number") << QByteArray("port 8790") << OptionalPort();
        QTest::newRow("not UTF-8") << QByteArray("87\xff\xfe") << OptionalPort();
    }
    void readsPortFile() {
        QFETCH(QByteArray, contents);
        QFETCH(OptionalPort, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("port"));
        writeFile(path, contents);
        QCOMPARE(engine::readPortFile(path), expected);
    }

    // Offsets count back from the reference, so -2000 dates the file two seconds after it. A file
    // 500 ms older than the reference still counts and one 2000 ms older does not: the tolerance
    // lies somewhere between, leaving room for coarse file times without taking a file from an
    // earlier run.
    void portFileAge_data() {
        QTest::addColumn<int>("modifiedMsBeforeReference");
        QTest::addColumn<OptionalPort>("expected");
        QTest::newRow("after the launch") << -2000 << OptionalPort(8790);
        QTest::newRow("half a second before") << 500 << OptionalPort(8790);
        QTest::newRow("two seconds before") << 2000 << OptionalPort();
        QTest::newRow("an hour before") << 3600 * 1000 << OptionalPort();
    }
    void portFileAge() {
        QFETCH(int, modifiedMsBeforeReference);
        QFETCH(OptionalPort, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("port"));
        writeFile(path, "8790\n");
        const QDateTime reference = QDateTime::currentDateTime();
        setModified(path, reference.addMSecs(-modifiedMsBeforeReference));
        QCOMPARE(engine::readPortFile(path, reference), expected);
        // Without a reference the age plays no part, so even the file an hour old is read.
        QCOMPARE(engine::readPortFile(path), OptionalPort(8790));
        QCOMPARE(engine::readPortFile(dir.filePath(QStringLiteral("missing")), reference),
                 OptionalPort());
    }

    // The rows pin an order of preference. An existing file named by the variable wins; next come
    // the bundled script, if its python3 is there, and the build tree's own engine; then the
    // folder named in engine.path. If none fits, the answer is the bundled path, whether or not a
    // file exists there. Only that bundled path is reported as not development.
    void locatesScript_data() {
        // Each row names the files present under a fresh folder and the lookup's
        // switches; the expected path is relative to that folder.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("runShVariable");
        QTest::addColumn<bool>("buildTree");
        QTest::addColumn<QByteArray>("enginePath");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("development");
        const QStringList everything{"env/run.sh", "app/share/velmorin/engine/run.sh",
                                     "app/share/velmorin/engine/python/bin/python3",
                                     "checkout/run.sh", "dev/run.sh"};
        QTest::newRow("variable first")
            << everything << "env/run.sh" << true << QByteArray("dev") << "env/run.sh" << true;
        // A variable that names a missing file is passed over without an error. The bundled script
        // has its runtime here, so it comes before engine.path, which names a folder with a script
        // too.
        QTest::newRow("missing variable file")
            << everything << "env/none.sh" << true << QByteArray("dev")
            << "app/share/velmorin/engine/run.sh" << false;
        // The bundled run.sh is present but its python3 is not, so the lookup has to move on to
        // later candidates.
        const QStringList noRuntime{"app/share/velmorin/engine/run.sh", "checkout/run.sh",
                                    "dev/run.sh"};
        QTest::newRow("script without runtime skipped")
            << noRuntime + QStringList{"checkout/build/share/velmorin/engine/run.sh"} << "" << true
            << QByteArray("dev") << "checkout/build/share/velmorin/engine/run.sh" << true;
        // Whoever can write the folders above a build must not choose its engine.
        QTest::newRow("build tree never looks above itself")
            << noRuntime << "" << true << QByteArray("dev") << "dev/run.sh" << true;
        // Both decoys lie at or above the build folder, but not at share/velmorin/engine inside
        // it, so neither may be chosen. The expected path names a file this row never creates.
        QTest::newRow("build tree without its engine, nothing else")
            << QStringList{"checkout/run.sh", "checkout/build/run.sh"} << "" << true << QByteArray()
            << "app/share/velmorin/engine/run.sh" << false;
        QTest::newRow("installed copy ignores the folders above")
            << noRuntime << "" << false << QByteArray("dev") << "dev/run.sh" << true;
        QTest::newRow("engine.path with spaces around")
            << noRuntime << "" << false << QByteArray("  dev \n") << "dev/run.sh" << true;
        // The folder exists but holds no run.sh. The bundled script, skipped at first for lack of
        // a runtime, is still the final answer.
        QTest::newRow("engine.path naming an empty folder")
            << noRuntime << "" << false << QByteArray("empty") << "app/share/velmorin/engine/run.sh"
            << false;
        QTest::newRow("nothing found") << QStringList{} << "" << false << QByteArray()
                                       << "app/share/velmorin/engine/run.sh" << false;
    }
    void locatesScript() {
        QFETCH(QStringList, files);
        QFETCH(QString, runShVariable);
        QFETCH(bool, buildTree);
        QFETCH(QByteArray, enginePath);
        QFETCH(QString, expected);
        QFETCH(bool, development);
        QTemporaryDir dir;
        const QDir root(dir.path());
        for (const QString& file : files) {
            writeFile(root.filePath(file), "#!/bin/bash\n");
        }
        // These folders must exist even in rows that put no file in them. "empty" in particular
        // has to be a real folder, so that its row tests a missing script and not a missing
        // folder.
        root.mkpath(QStringLiteral("app/share/velmorin"));
        root.mkpath(QStringLiteral("empty"));
        root.mkpath(QStringLiteral("support"));
        root.mkpath(QStringLiteral("checkout/build/bin"));
        // An empty value means that no engine.path file exists at all. Otherwise "dev" is written
        // as "~/dev"; homeFolder is the test's root, so the lookup should arrive at dev/run.sh
        // below it.
        if (!enginePath.isEmpty()) {
            // A folder relative to the home folder, written with "~".
            writeFile(root.filePath(QStringLiteral("support/engine.path")),
                      enginePath.trimmed().isEmpty() ? enginePath
                                                     : "~/" + enginePath.trimmed() + "\n");
        }
        engine::ScriptLookup lookup;
        // Rows without a variable pass a null string. Joining an empty name to the root would pass
        // the root folder itself.
        lookup.runShVariable = runShVariable.isEmpty() ? QString() : root.filePath(runShVariable);
        lookup.resourcesFolder = root.filePath(QStringLiteral("app/share/velmorin"));
        lookup.applicationFolder = root.filePath(QStringLiteral("checkout/build/bin"));
        lookup.runFromBuildTree = buildTree;
        lookup.appSupportFolder = root.filePath(QStringLiteral("support"));
        lookup.homeFolder = root.path();
        const EngineScript found = engine::locateEngineScript(lookup);
        // Both sides are cleaned, so a result spelled with ".." or doubled slashes still matches
        // the same place.
        QCOMPARE(QDir::cleanPath(found.path), QDir::cleanPath(root.filePath(expected)));
        QCOMPARE(found.development, development);
    }

    // With no resources folder set, joining onto an empty path would give a relative one, which
    // the working folder then resolves. The run.sh placed there is the bait. The expected path is
    // worked out from the application folder instead: tree/bin leads to
    // tree/share/velmorin/engine/run.sh, which need not exist.
    void withoutResourcesNeverTheWorkingFolder() {
        QTemporaryDir dir;
        const QDir root(dir.path());
        writeFile(root.filePath(QStringLiteral("run.sh")), "#!/bin/bash\n");
        root.mkpath(QStringLiteral("tree/bin"));
        const QString before = QDir::currentPath();
        QDir::setCurrent(root.path());
        engine::ScriptLookup lookup;
        lookup.applicationFolder = root.filePath(QStringLiteral("tree/bin"));
        const EngineScript found = engine::locateEngineScript(lookup);
        // The working folder belongs to the whole process. It is put back before the comparisons,
        // because a failing QCOMPARE returns at once and would leave later tests inside a deleted
        // folder.
        QDir::setCurrent(before);
        QCOMPARE(found.path, root.filePath(QStringLiteral("tree/share/velmorin/engine/run.sh")));
        QVERIFY(!found.development);
    }

    // The mark of a build tree is a CMakeCache.txt in the folder above the one asked about:
    // build/bin has it in build, while usr/bin has none in usr.
    void recognisesBuildTree() {
        QTemporaryDir dir;
        const QDir root(dir.path());
        root.mkpath(QStringLiteral("build/bin"));
        root.mkpath(QStringLiteral("usr/bin"));
        writeFile(root.filePath(QStringLiteral("build/CMakeCache.txt")), "");
        QVERIFY(engine::isBuildTreeFolder(root.filePath(QStringLiteral("build/bin"))));
        QVERIFY(!engine::isBuildTreeFolder(root.filePath(QStringLiteral("usr/bin"))));
    }

    void buildsEnvironment_data() {
        QTest::addColumn<bool>("development");
        QTest::addColumn<bool>("keepEngine");
        QTest::addColumn<bool>("inheritedPath");
        QTest::newRow("installed, quit with app") << false << false << true;
        QTest::newRow("development, keep engine") << true << true << true;
        QTest::newRow("no PATH inherited") << false << false << false;
    }
    void buildsEnvironment() {
        QFETCH(bool, development);
        QFETCH(bool, keepEngine);
        QFETCH(bool, inheritedPath);
        QProcessEnvironment base;
        if (inheritedPath) {
            base.insert(QStringLiteral("PATH"), QStringLiteral("/opt/bin"));
        }
        // Set in the base on purpose: the rows without development then show that an inherited
        // VELMORIN_DEV is removed, not merely left unadded.
        base.insert(QStringLiteral("VELMORIN_DEV"), QStringLiteral("1"));
        base.insert(QStringLiteral("HOME"), QStringLiteral("/home/player"));
        const QProcessEnvironment env =
            engine::engineEnvironment(base, 8790, development, keepEngine);
        QCOMPARE(env.value(QStringLiteral("PATH")),
                 QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin:") +
                     (inheritedPath ? QStringLiteral("/opt/bin") : QString()));
        QCOMPARE(env.value(QStringLiteral("VELMORIN_PORT")), QStringLiteral("8790"));
        QCOMPARE(env.value(QStringLiteral("VELMORIN_PORT_FALLBACK")), QStringLiteral("1"));
        QCOMPARE(env.contains(QStringLiteral("VELMORIN_DEV")), development);
        QCOMPARE(env.contains(QStringLiteral("VELMORIN_KEEP_ENGINE")), keepEngine);
        QCOMPARE(env.value(QStringLiteral("HOME")), QStringLiteral("/home/player"));
    }

    // Passing false for keepEngine adds nothing but also takes nothing away, so a value the user
    // has exported survives. VELMORIN_DEV is handled the other way and is dropped.
    void keepsInheritedKeepEngine() {
        QProcessEnvironment base;
        base.insert(QStringLiteral("VELMORIN_KEEP_ENGINE"), QStringLiteral("1"));
        QCOMPARE(engine::engineEnvironment(base, 1, false, false)
                     .value(QStringLiteral("VELMORIN_KEEP_ENGINE")),
                 QStringLiteral("1"));
    }

    // The texts follow Linux's /proc/net/tcp and tcp6. Ports there are in hexadecimal, so 2255
    // stands for 8789, and the fourth column is the state: 0A for a listening socket, 01 for an
    // established connection. The expected number is the one in the uid column.
    void findsListenerOwner_data() {
        QTest::addColumn<QString>("tcp");
        QTest::addColumn<QString>("tcp6");
        QTest::addColumn<int>("port");
        QTest::addColumn<std::optional<uint>>("expected");
        using U = std::optional<uint>;
        const QString header = QStringLiteral(
            "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
            "timeout inode\n");
        const QString loopback = QStringLiteral(
            "   0: 0100007F:2255 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000   "
            "     0 51234 1 0000000000000000 100 0 0 10 0\n");
        const QString anyAddress = QStringLiteral(
            "   1: 00000000:2256 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1001   "
            "     0 51235 1 0000000000000000 100 0 0 10 0\n");
        // Its local port matches in the 0x2257 row, but the state is 01. The owner of a connection
        // says nothing about who listens, so the result must be no value.
        const QString established = QStringLiteral(
            "   2: 0100007F:2257 0100007F:D431 01 00000000:00000000 00:00000000 00000000  1002   "
            "     0 51236 1 0000000000000000 20 4 30 10 -1\n");
        const QString header6 = QStringLiteral(
            "  sl  local_address                         remote_address                        st "
            "tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n");
        const QString anyV6 = QStringLiteral(
            "   0: 00000000000000000000000000000000:2258 00000000000000000000000000000000:0000 0A "
            "00000000:00000000 00:00000000 00000000   33        0 6000 1 0000000000000000 100 0 0 "
            "10 0\n");
        const QString tables = header + loopback + anyAddress + established;
        QTest::newRow("127.0.0.1 listener") << tables << header6 + anyV6 << 0x2255 << U(1000);
        QTest::newRow("0.0.0.0 listener") << tables << header6 << 0x2256 << U(1001);
        QTest::newRow("connection, not a listener") << tables << header6 << 0x2257 << U();
        // This port appears only in the IPv6 table, so a search that stopped after the first table
        // would miss it.
        QTest::newRow("IPv6 any address") << tables << header6 + anyV6 << 0x2258 << U(33);
        QTest::newRow("nobody on the port") << tables << header6 + anyV6 << 0x2259 << U();
        QTest::newRow("empty tables") << QString() << QString() << 0x2255 << U();
        // Lower-casing changes the address and the state, 0A to 0a, so the state must be compared
        // without regard to case.
        QTest::newRow("lower-case hex")
            << header + loopback.toLower() << QString() << 0x2255 << U(1000);
    }
    void findsListenerOwner() {
        QFETCH(QString, tcp);
        QFETCH(QString, tcp6);
        QFETCH(int, port);
        QFETCH(std::optional<uint>, expected);
        QCOMPARE(engine::listenerUid(tcp, tcp6, port), expected);
    }

    // Runs against the system's real socket tables. Port 0 lets the system pick a free port, which
    // avoids clashes with other programs.
    void ownListenerIsOurs() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QCOMPARE(engine::checkLocalListener(server.serverPort()), engine::ListenerCheck::SameUser);
        // Read before close, since a closed server reports port 0.
        const int port = server.serverPort();
        server.close();
        QCOMPARE(engine::checkLocalListener(port), engine::ListenerCheck::NoListener);
    }

    // Known phrases are recognised inside longer text and replaced by a fixed message; a busy port
    // and an exhausted range share one. Unknown text is passed on with the white space around it
    // removed, and text that is only white space gives no value, so no blank message is shown.
    void mapsStartupMessages_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalText>("expected");
        QTest::newRow("runtime missing") << "engine runtime not found: python3\n"
                                         << OptionalText(engine::missingEngineMessage());
        QTest::newRow("no free port")
            << "no free port between 8777 and 8799" << OptionalText(engine::noFreePortMessage());
        QTest::newRow("port in use") << "port 8777 is in use by another program"
                                     << OptionalText(engine::noFreePortMessage());
        QTest::newRow("other text trimmed") << "\n  audio device lost \n"
                                            << OptionalText("audio device lost");
        QTest::newRow("blank lines") << "\n \n" << OptionalText();
    }
    void mapsStartupMessages() {
        QFETCH(QString, text);
        QFETCH(OptionalText, expected);
        QCOMPARE(engine::startupMessageForText(text), expected);
    }

    // The same file is judged at two ages. Dated 60 seconds before the launch, it is left over
    // from an earlier run and ignored; dated 200 ms after, it counts. With no launch time, any
    // existing file counts, and a missing file gives no value.
    void startupMessageCountsOnlyAFreshFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("engine-error.txt"));
        QCOMPARE(engine::engineStartupMessage(path, std::nullopt), OptionalText());
        writeFile(path, "engine runtime not found\n");
        const QDateTime launch = QDateTime::currentDateTime();
        setModified(path, launch.addSecs(-60));
        QCOMPARE(engine::engineStartupMessage(path, launch), OptionalText());
        QCOMPARE(engine::engineStartupMessage(path, std::nullopt),
                 OptionalText(engine::missingEngineMessage()));
        setModified(path, launch.addMSecs(200));
        QCOMPARE(engine::engineStartupMessage(path, launch),
                 OptionalText(engine::missingEngineMessage()));
    }

    // Pins wording that users see, including the log folder and the 40 seconds. The numbers and
    // paths are literals here, so a change to the messages has to be made in this test as well.
    void messagesNameTheLinuxLogFolder() {
        QVERIFY(engine::stoppedAnsweringMessage().endsWith(
            QStringLiteral("the log is in ~/.local/share/Velmorin/logs.")));
        QVERIFY(engine::notStartedInTimeMessage().startsWith(
            QStringLiteral("The sound engine did not start within 40 seconds. Press RELAUNCH.")));
        QVERIFY(!engine::noFreePortMessage().contains(QStringLiteral("Mac")));
    }
};

VELMORIN_TEST(tst_link_discovery, DiscoveryTest, Core)
#include "tst_discovery.moc"
