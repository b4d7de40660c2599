#include "TestClass.h"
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
        QTest::newRow("inside home") << home + "/Music/Velmorin"
                                     << "~/Music/Velmorin";
        QTest::newRow("a sibling that shares the prefix") << home + "x/a" << home + "x/a";
        QTest::newRow("elsewhere") << "/tmp/a"
                                   << "/tmp/a";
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
        QTest::newRow("stored text FALSE wins over env")
            << QVariant(QStringLiteral("FALSE")) << QByteArray("1") << false;
        QTest::newRow("stored text True")
            << QVariant(QStringLiteral("True")) << QByteArray() << true;
        QTest::newRow("stored other text is not stored")
            << QVariant(QStringLiteral("yes")) << QByteArray() << false;
        QTest::newRow("stored other text leaves env")
            << QVariant(QStringLiteral("0")) << QByteArray("1") << true;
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

    // The settings file keeps every value as text; only "true" and "false", in
    // any case, are Booleans.
    void storedBoolReadsTheTwoWords_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<std::optional<bool>>("expected");
        QTest::newRow("Boolean true") << QVariant(true) << std::optional<bool>(true);
        QTest::newRow("Boolean false") << QVariant(false) << std::optional<bool>(false);
        QTest::newRow("true") << QVariant(QStringLiteral("true")) << std::optional<bool>(true);
        QTest::newRow("FALSE") << QVariant(QStringLiteral("FALSE")) << std::optional<bool>(false);
        QTest::newRow("True") << QVariant(QStringLiteral("True")) << std::optional<bool>(true);
        QTest::newRow("fAlSe") << QVariant(QStringLiteral("fAlSe")) << std::optional<bool>(false);
        QTest::newRow("padded") << QVariant(QStringLiteral(" true")) << std::optional<bool>();
        QTest::newRow("yes") << QVariant(QStringLiteral("yes")) << std::optional<bool>();
        QTest::newRow("1 as text") << QVariant(QStringLiteral("1")) << std::optional<bool>();
        QTest::newRow("number") << QVariant(1) << std::optional<bool>();
        QTest::newRow("empty") << QVariant(QString()) << std::optional<bool>();
        QTest::newRow("nothing") << QVariant() << std::optional<bool>();
    }
    void storedBoolReadsTheTwoWords() {
        QFETCH(QVariant, stored);
        QFETCH(std::optional<bool>, expected);
        QCOMPARE(platform::storedBool(stored), expected);
    }

    // Written through QSettings and read back from the INI file.
    void storedBoolSurvivesTheSettingsFile() {
        auto defaults = platform::userDefaults();
        defaults->setValue(platform::keys::openLastSong, true);
        defaults->sync();
        QCOMPARE(platform::storedBool(platform::userDefault(platform::keys::openLastSong)),
                 std::optional<bool>(true));
        defaults->remove(platform::keys::openLastSong);
    }
};

VELMORIN_TEST(tst_platform, PlatformTest, Core)
#include "tst_platform.moc"
