/*
 * Checks folder paths, the shortened display of a path, the developer switches and the reading of
 * stored Booleans. The switch test crosses every switch with every stored value and every variable
 * value, then sets both sources before it reads the result. Settings and environment are shared by
 * the whole process, so the tests that write to them remove their entries again at the end.
 */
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
        // Relies on the variable being set: if it were unset, the expected path would shrink to
        // "/Velmorin".
        QCOMPARE(platform::appSupportFolder(), qEnvironmentVariable("XDG_DATA_HOME") + "/Velmorin");
        QCOMPARE(platform::logsFolder(), qEnvironmentVariable("XDG_STATE_HOME") + "/Velmorin/logs");
        // Only the two ends of the path are compared, so what lies between home and the last
        // folder is left open.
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
        // With a home of /home/u this is /home/ux/a, which begins with the same characters but
        // lies outside it. A bare prefix check would show "~x/a".
        QTest::newRow("a sibling that shares the prefix") << home + "x/a" << home + "x/a";
        QTest::newRow("elsewhere") << "/tmp/a"
                                   << "/tmp/a";
    }
    void displayPathShowsHomeAsTilde() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(platform::displayPath(path), expected);
    }
    // Every switch is on when its stored Boolean is true, or else when its
    // variable is exactly "1": a stored false does not turn the variable off.
    void everySwitchIsStoredTrueOrElseTheVariable_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("switchKey");
        QTest::addColumn<QByteArray>("switchVariable");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QByteArray>("env"); // null: unset
        QTest::addColumn<bool>("expected");
        // Each switch by the names the program documents.
        const struct {
            const char* key;
            const char* variable;
            platform::DevSwitch which;
        } all[] = {
            {"VelmorinMockReview", "VELMORIN_MOCK_REVIEW", platform::switches::mockReview},
            {"VelmorinMockSummon", "VELMORIN_MOCK_SUMMON", platform::switches::mockSummon},
            {"VelmorinMockLibrary", "VELMORIN_MOCK_LIBRARY", platform::switches::mockLibrary},
            {"VelmorinMockRec", "VELMORIN_MOCK_REC", platform::switches::mockRec},
            {"VelmorinMockTwoClock", "VELMORIN_MOCK_TWO_CLOCK", platform::switches::mockTwoClock},
            {"VelmorinTestHooks", "VELMORIN_TEST_HOOKS", platform::switches::testHooks},
        };
        // The on field is what the stored value gives by itself. A stored false, unreadable text
        // and nothing stored all count as off here, leaving the decision to the variable.
        const struct {
            const char* name;
            QVariant value;
            bool on;
        } stores[] = {{"stored true", QVariant(true), true},
                      {"stored false", QVariant(false), false},
                      {"stored text True", QVariant(QStringLiteral("True")), true},
                      {"stored text FALSE", QVariant(QStringLiteral("FALSE")), false},
                      {"stored other text", QVariant(QStringLiteral("yes")), false},
                      {"nothing stored", QVariant(), false}};
        // Only the exact text "1" is on; the null array in the last entry stands for an unset
        // variable.
        const struct {
            const char* name;
            QByteArray value;
            bool on;
        } variables[] = {{"variable 1", QByteArray("1"), true},
                         {"variable true", QByteArray("true"), false},
                         {"variable 1 with space", QByteArray(" 1"), false},
                         {"no variable", QByteArray(), false}};
        // 6 switches, 6 stored values and 4 variable values make 144 rows.
        for (const auto& sw : all) {
            for (const auto& store : stores) {
                for (const auto& variable : variables) {
                    // The three parts keep each row's name distinct. For example, "stored false"
                    // with "variable 1" expects true, since false || true is true.
                    QTest::addRow("%s, %s, %s", sw.key, store.name, variable.name)
                        << QByteArray(sw.key) << QByteArray(sw.variable)
                        << QByteArray(sw.which.defaultsKey)
                        << QByteArray(sw.which.environmentVariable) << store.value << variable.value
                        << (store.on || variable.on);
                }
            }
        }
    }
    void everySwitchIsStoredTrueOrElseTheVariable() {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, switchKey);
        QFETCH(QByteArray, switchVariable);
        QFETCH(QVariant, stored);
        QFETCH(QByteArray, env);
        QFETCH(bool, expected);
        auto defaults = platform::userDefaults();
        // Starts from an empty entry, so a row with nothing stored cannot read a value left behind
        // earlier.
        defaults->remove(QString::fromLatin1(key));
        // An invalid QVariant means nothing is stored, so the key stays removed.
        if (stored.isValid()) {
            defaults->setValue(QString::fromLatin1(key), stored);
        }
        // The settings object is not handed to devSwitch, so the change is written out before the
        // switch is read.
        defaults->sync();
        // Tests for null and not for empty: an empty array would set the variable to an empty
        // text.
        if (env.isNull()) {
            qunsetenv(variable.constData());
        } else {
            qputenv(variable.constData(), env);
        }
        // The switch's own names are compared with those spelled out in the table, because the
        // devSwitch call below uses the table's names and would not notice a changed constant.
        QCOMPARE(switchKey, key);
        QCOMPARE(switchVariable, variable);
        // The switch built here points into key and variable, which stay alive until the function
        // ends.
        QCOMPARE(platform::devSwitch({key.constData(), variable.constData()}), expected);
        // This switch also has a function of its own, which must agree with the general reading.
        if (key == "VelmorinTestHooks") {
            QCOMPARE(platform::testHooksSwitch(), expected);
        }
        defaults->remove(QString::fromLatin1(key));
        qunsetenv(variable.constData());
    }

    // The settings file keeps every value as text; only "true" and "false", in
    // any case, are Booleans.
    void storedBoolReadsTheTwoWords_data() {
        QTest::addColumn<QVariant>("stored");
        // An empty optional means the value is neither word, which keeps an unreadable value apart
        // from a stored false.
        QTest::addColumn<std::optional<bool>>("expected");
        QTest::newRow("Boolean true") << QVariant(true) << std::optional<bool>(true);
        QTest::newRow("Boolean false") << QVariant(false) << std::optional<bool>(false);
        QTest::newRow("true") << QVariant(QStringLiteral("true")) << std::optional<bool>(true);
        QTest::newRow("FALSE") << QVariant(QStringLiteral("FALSE")) << std::optional<bool>(false);
        QTest::newRow("True") << QVariant(QStringLiteral("True")) << std::optional<bool>(true);
        QTest::newRow("fAlSe") << QVariant(QStringLiteral("fAlSe")) << std::optional<bool>(false);
        // Case is ignored but spaces are not trimmed, so the padded word is no Boolean.
        QTest::newRow("padded") << QVariant(QStringLiteral(" true")) << std::optional<bool>();
        QTest::newRow("yes") << QVariant(QStringLiteral("yes")) << std::optional<bool>();
        QTest::newRow("1 as text") << QVariant(QStringLiteral("1")) << std::optional<bool>();
        // QVariant::toBool would turn this 1 into true, and the texts "yes" and "1" too;
        // storedBool must not.
        QTest::newRow("number") << QVariant(1) << std::optional<bool>();
        // A valid variant holding an empty text, unlike the next row, whose variant holds nothing;
        // both give no value.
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
        // Reads by key and not through the object that wrote the value, so the result does not
        // rest on that object's own copy.
        QCOMPARE(platform::storedBool(platform::userDefault(platform::keys::openLastSong)),
                 std::optional<bool>(true));
        defaults->remove(platform::keys::openLastSong);
    }
};

VELMORIN_TEST(tst_platform, PlatformTest, Core)
#include "tst_platform.moc"
