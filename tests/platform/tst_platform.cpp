#include "platform/Folders.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QTest>

// Runs with HOME and the XDG folders pointed at a folder of the test's own.
class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    void foldersFollowTheEnvironment() {
        const QString home = QDir::homePath();
        QCOMPARE(platform::appSupportFolder(), qEnvironmentVariable("XDG_DATA_HOME") + "/Velmorin");
        QCOMPARE(platform::logsFolder(), qEnvironmentVariable("XDG_STATE_HOME") + "/Velmorin/logs");
        QVERIFY(platform::musicFolder().startsWith(home));
        QVERIFY(platform::musicFolder().endsWith("/Velmorin"));
    }
    void displayPathShowsHomeAsTilde_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        const QString home = QDir::homePath();
        QTest::newRow("home itself") << home << "~";
        QTest::newRow("inside home") << home + "/Music/Velmorin" << "~/Music/Velmorin";
        QTest::newRow("a sibling that shares the prefix") << home + "x/a" << home + "x/a";
        QTest::newRow("elsewhere") << "/tmp/a" << "/tmp/a";
    }
    void displayPathShowsHomeAsTilde() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(platform::displayPath(path), expected);
    }
    void devSwitchReadsDefaultsBeforeEnvironment_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<bool>("expected");
        QTest::newRow("nothing") << QVariant() << QByteArray() << false;
        QTest::newRow("env exactly 1") << QVariant() << QByteArray("1") << true;
        QTest::newRow("env true is not 1") << QVariant() << QByteArray("true") << false;
        QTest::newRow("env 1 with space") << QVariant() << QByteArray(" 1") << false;
        QTest::newRow("stored false wins over env") << QVariant(false) << QByteArray("1") << false;
        QTest::newRow("stored true") << QVariant(true) << QByteArray() << true;
    }
    void devSwitchReadsDefaultsBeforeEnvironment() {
        QFETCH(QVariant, stored);
        QFETCH(QByteArray, env);
        QFETCH(bool, expected);
        auto defaults = platform::userDefaults();
        defaults->remove(platform::keys::mockRec);
        if (stored.isValid()) {
            defaults->setValue(platform::keys::mockRec, stored);
        }
        defaults->sync();
        if (env.isNull()) {
            qunsetenv("VELMORIN_MOCK_REC");
        } else {
            qputenv("VELMORIN_MOCK_REC", env);
        }
        QCOMPARE(platform::devSwitch(platform::keys::mockRec, "VELMORIN_MOCK_REC"), expected);
        defaults->remove(platform::keys::mockRec);
    }
};

QTEST_GUILESS_MAIN(PlatformTest)
#include "tst_platform.moc"
