// A menu's keys and pointer: the arrows, Return and typing move and choose
// as the desktop's menus do, and the highlight stays the row a click reaches
// when the rows change while the menu is open.
#include "TestClass.h"
#include "ui/MenuKeys.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A role list as a filter menu shows it: an entry, a divider, the roles.
const QVariantList roleRows{
    "Any role", QVariant::fromValue(nullptr), "drums", "kick", "snare", "perc", "pads", "arp"};

void key(ui::MenuKeys& keys, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&keys, &press);
}

} // namespace

class MenuKeysTest : public QObject {
    Q_OBJECT

private slots:
    // Keys as they come, each a key and its text ("Down", "Return", "p").
    void keysMoveAndChoose_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("chosen"); // -1: nothing chosen
        QTest::newRow("Down from nothing: the first") << QStringList{"Down"} << 0 << -1;
        QTest::newRow("Down steps over the divider") << QStringList{"Down", "Down"} << 2 << -1;
        QTest::newRow("Up from nothing: the last") << QStringList{"Up"} << 7 << -1;
        QTest::newRow("Down round the end") << QStringList{"End", "Down"} << 0 << -1;
        QTest::newRow("Up round the top") << QStringList{"Home", "Up"} << 7 << -1;
        QTest::newRow("Return chooses") << QStringList{"Down", "Down", "Return"} << 2 << 2;
        QTest::newRow("Return with nothing lit") << QStringList{"Return"} << -1 << -1;
        QTest::newRow("a letter") << QStringList{"s", "Enter"} << 4 << 4;
        QTest::newRow("a capital letter") << QStringList{"K"} << 3 << -1;
        QTest::newRow("the letter again steps on") << QStringList{"p", "p"} << 6 << -1;
        QTest::newRow("round to the first again") << QStringList{"p", "p", "p"} << 5 << -1;
        QTest::newRow("letters spell a row") << QStringList{"a", "r"} << 7 << -1;
        QTest::newRow("no row begins so") << QStringList{"Down", "q"} << 0 << -1;
    }
    void keysMoveAndChoose() {
        QFETCH(QStringList, typed);
        QFETCH(int, current);
        QFETCH(int, chosen);
        ui::MenuKeys keys;
        keys.setRows(roleRows);
        QSignalSpy choices(&keys, &ui::MenuKeys::chosen);
        const QHash<QString, int> named{{"Down", Qt::Key_Down},     {"Up", Qt::Key_Up},
                                        {"Home", Qt::Key_Home},     {"End", Qt::Key_End},
                                        {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}};
        for (const QString& k : std::as_const(typed)) {
            if (named.contains(k)) {
                key(keys, named.value(k));
            } else {
                key(keys, QKeySequence(k.toUpper())[0].key(), k);
            }
        }
        QCOMPARE(keys.current(), current);
        QCOMPARE(choices.size(), chosen >= 0 ? 1 : 0);
        if (chosen >= 0) {
            QCOMPARE(choices.first().first().toInt(), chosen);
        }
    }

    // Typing starts over after a pause.
    void typingPauses() {
        ui::MenuKeys keys;
        keys.setRows(roleRows);
        keys.type("a", 0);
        keys.type("r", 500);
        QCOMPARE(keys.current(), 7); // "ar": arp
        keys.type("d", 500 + ui::TypeAhead::pauseMs + 1);
        QCOMPARE(keys.current(), 2); // "d" alone: drums
    }

    // The window's own keys (Escape, Space, chords) are not the menu's.
    void takesOnlyMenuKeys() {
        const auto takes = [](int k, const QString& text, Qt::KeyboardModifiers m = {}) {
            return ui::MenuKeys::takes(QKeyEvent(QEvent::KeyPress, k, m, text));
        };
        QVERIFY(takes(Qt::Key_Down, {}));
        QVERIFY(takes(Qt::Key_Return, "\r"));
        QVERIFY(takes(Qt::Key_P, "p"));
        QVERIFY(!takes(Qt::Key_Escape, "\x1b"));
        QVERIFY(!takes(Qt::Key_Space, " "));
        QVERIFY(!takes(Qt::Key_K, "k", Qt::ControlModifier));
    }

    // New rows while the menu is open: with the pointer resting on a row the
    // highlight is the row now under it; else it stays with its entry.
    void newRowsKeepTheHighlightTrue_data() {
        QTest::addColumn<bool>("pointerRests");
        QTest::addColumn<int>("current");
        QTest::newRow("the pointer rests on the third row") << true << 2;
        QTest::newRow("the keys lit it") << false << 1;
    }
    void newRowsKeepTheHighlightTrue() {
        QFETCH(bool, pointerRests);
        QFETCH(int, current);
        ui::MenuKeys keys;
        keys.setRows({"Alpha", "Beta", "Night Drive", "Epsilon"});
        if (pointerRests) {
            keys.pointer(2, true);
        } else {
            keys.setCurrent(2);
        }
        QCOMPARE(keys.current(), 2);
        // Night Drive moves up a row; Epsilon comes where it was.
        keys.setRows({"Alpha", "Night Drive", "Epsilon", "Beta"});
        QCOMPARE(keys.current(), current);
        QSignalSpy choices(&keys, &ui::MenuKeys::chosen);
        key(keys, Qt::Key_Return);
        QCOMPARE(choices.size(), 1);
        QCOMPARE(choices.first().first().toInt(), current);
    }
};

VELMORIN_TEST(tst_menukeys, MenuKeysTest, Gui)
#include "tst_menukeys.moc"
