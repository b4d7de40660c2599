/*
 * Checks how Prefs reads, defaults and writes the stored user defaults. Values are put in either
 * through a Prefs or straight into the store, and are often read back through a newly built Prefs,
 * so a value held only in memory would not pass. The store is shared by the whole process, which
 * is why init() empties it before each test and each table row.
 */
#include "TestClass.h"
#include "engine/link/ClientLink.h"
#include "platform/UserDefaults.h"
#include "songfiles/model/Prefs.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using songfiles::Prefs;

class PrefsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots, so that QStandardPaths already returns its test locations
    // when they ask for a path.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { platform::userDefaults()->clear(); }

    void freshAccount() {
        Prefs prefs;
        QCOMPARE(prefs.outDir(), QDir::home().filePath(QStringLiteral("Music/Velmorin")));
        QCOMPARE(prefs.takesDir(), std::optional<QString>());
        // With no takes folder stored, the effective one is derived from the output folder.
        QCOMPARE(prefs.effectiveTakesDir(), QDir(prefs.outDir()).filePath(QStringLiteral("Takes")));
        QVERIFY(prefs.quitEngineWithApp());
        QVERIFY(!prefs.openLastSong());
        QVERIFY(prefs.inputMemory().isEmpty());
        QVERIFY(songfiles::appSupportFolder().endsWith(QStringLiteral("/Velmorin")));
    }

    // This preference is on unless the store holds a false boolean or the text "false" in any
    // case. The "0" and number rows rule out a plain QVariant::toBool(), which would read both as
    // false.
    void readsStoredBooleans_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("quitEngine");
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("other text") << QVariant(QStringLiteral("sometimes")) << true;
        QTest::newRow("text false") << QVariant(QStringLiteral("false")) << false;
        QTest::newRow("text FALSE") << QVariant(QStringLiteral("FALSE")) << false;
        QTest::newRow("text False") << QVariant(QStringLiteral("False")) << false;
        QTest::newRow("text 0") << QVariant(QStringLiteral("0")) << true;
        QTest::newRow("number") << QVariant(0) << true;
    }
    void readsStoredBooleans() {
        QFETCH(QVariant, stored);
        QFETCH(bool, quitEngine);
        platform::setUserDefault(platform::keys::quitEngine, stored);
        QCOMPARE(Prefs().quitEngineWithApp(), quitEngine);
        // The engine link reads the same preference before the store exists.
        QCOMPARE(engine::storedQuitEngineWithApp(), quitEngine);
    }

    // The opposite default: only the text "true", in any case, turns this on. QVariant::toBool()
    // would also accept "yes" and "1".
    void readsOpenLastSongInAnyCase_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("openLast");
        QTest::newRow("TRUE") << QVariant(QStringLiteral("TRUE")) << true;
        QTest::newRow("true") << QVariant(QStringLiteral("true")) << true;
        QTest::newRow("yes") << QVariant(QStringLiteral("yes")) << false;
        QTest::newRow("1") << QVariant(QStringLiteral("1")) << false;
    }
    void readsOpenLastSongInAnyCase() {
        QFETCH(QVariant, stored);
        QFETCH(bool, openLast);
        platform::setUserDefault(platform::keys::openLastSong, stored);
        QCOMPARE(Prefs().openLastSong(), openLast);
    }

    void writesThroughAndNotifiesOnChange() {
        Prefs prefs;
        QSignalSpy spy(&prefs, &Prefs::quitEngineWithAppChanged);
        // The value is already true by default, so no signal is sent, but it is still written to
        // the cleared store.
        prefs.setQuitEngineWithApp(true);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(platform::userDefault(platform::keys::quitEngine).toBool(), true);
        prefs.setQuitEngineWithApp(false);
        QCOMPARE(spy.count(), 1);
        QVERIFY(!Prefs().quitEngineWithApp());

        prefs.setTakesDir(QStringLiteral("/takes"));
        QCOMPARE(Prefs().effectiveTakesDir(), QStringLiteral("/takes"));
        prefs.setTakesDir(std::nullopt);
        // Clearing the folder removes the key instead of storing an empty text.
        QVERIFY(!platform::userDefault(platform::keys::takesDir).isValid());
    }

    void remembersInputsPerDeviceSet() {
        Prefs prefs;
        QSignalSpy spy(&prefs, &Prefs::inputMemoryChanged);
        // The device names are sorted and joined into one key, so B, A is stored as "A | B" and
        // found again in either order.
        prefs.rememberInput(QStringLiteral("USB Mic"), {QStringLiteral("B"), QStringLiteral("A")});
        QCOMPARE(prefs.inputMemory().keys(), QStringList{QStringLiteral("A | B")});
        QCOMPARE(Prefs().rememberedInput({QStringLiteral("A"), QStringLiteral("B")}),
                 std::optional<QString>(QStringLiteral("USB Mic")));
        // The set must match as a whole; one extra device makes it a different set.
        QCOMPARE(prefs.rememberedInput({"A", "B", "C"}), std::optional<QString>());
        // Passing no input forgets the entry for that set.
        prefs.rememberInput(std::nullopt, {QStringLiteral("A"), QStringLiteral("B")});
        QVERIFY(Prefs().inputMemory().isEmpty());
        // An empty device set is ignored: the two signals counted below come from the store and
        // the removal above.
        prefs.rememberInput(QStringLiteral("x"), {});
        QCOMPARE(spy.count(), 2);
    }

    // One value that is not text discards the whole map, including the valid entry for A.
    void dropsInputMemoryWithANonTextValue() {
        platform::setUserDefault(platform::keys::inputMemory,
                                 QVariantMap{{"A", QStringLiteral("Mic")}, {"B", 3}});
        QVERIFY(Prefs().inputMemory().isEmpty());
    }
};

VELMORIN_TEST(tst_prefs, PrefsTest, Core)
#include "tst_prefs.moc"
