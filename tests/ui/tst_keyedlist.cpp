// The keyed list views repeat: a new array moves, inserts, removes and
// updates rows by what each entry is, and says nothing for an equal one.
#include "TestClass.h"
#include "ui/KeyedList.h"

#include <QSignalSpy>
#include <QtTest>

// Checks that ui::KeyedList turns one array into another with the expected row signals. The test
// fills the list, starts listening, assigns the second array and compares the recorded changes, in
// their order, with the row's expectation. It then reads the rows back, since right signals alone
// would not prove right contents. Listening must begin after the first assignment, or the rows
// inserted by the setup would be recorded too.
class KeyedListTest : public QObject {
    Q_OBJECT

private slots:
    // An empty keyField makes the whole entry its key. Each change counts rows in the list as the
    // change before left it: from 1, "1", true the first move, 2 to 0, gives true, 1, "1", and the
    // second, 2 to 1, gives true, "1", 1.
    void followsItsEntries_data() {
        QTest::addColumn<QString>("keyField");
        QTest::addColumn<QVariantList>("before");
        QTest::addColumn<QVariantList>("after");
        QTest::addColumn<QStringList>("changes"); // as the model tells them, in order

        const QVariantList names{"Mic 1", "Mic 2", "Mic 3"};
        QTest::newRow("the same names") << QString() << names << names << QStringList{};
        // Rows are matched by key and not by position, so the three old names shift down without a
        // change of their own.
        QTest::newRow("a name comes in above")
            << QString() << names << QVariantList{"Mic 0", "Mic 1", "Mic 2", "Mic 3"}
            << QStringList{"inserted 0-0"};
        QTest::newRow("a name leaves")
            << QString() << names << QVariantList{"Mic 1", "Mic 3"} << QStringList{"removed 1-1"};
        // One move, not a removal and an insertion: the row keeps its identity.
        QTest::newRow("the last name moves to the top")
            << QString() << names << QVariantList{"Mic 3", "Mic 1", "Mic 2"}
            << QStringList{"moved 2 to 0"};
        QTest::newRow("all new names: one removal, one insertion")
            << QString() << names << QVariantList{"Out 1", "Out 2", "Out 3", "Out 4"}
            << QStringList{"removed 0-2", "inserted 0-3"};
        // 1, "1", true, null and none are five keys.
        QTest::newRow("values of other kinds")
            << QString() << QVariantList{1, QString("1"), true}
            << QVariantList{true, QString("1"), 1} << QStringList{"moved 2 to 0", "moved 2 to 1"};

        // Only the value is the key here; the text is content that may change while the row stays
        // the same.
        const auto entry = [](const QVariant& value, const QString& text) {
            return QVariant(QVariantMap{{"value", value}, {"text", text}});
        };
        const QVariant divider = QVariantMap{{"divider", true}};
        const QVariant any = entry(QVariant::fromValue(nullptr), "All folders");
        // The key 2 is still at row 3 and only its text differs, so one row is updated and none is
        // replaced.
        QTest::newRow("a folder's text changes in place")
            << QString("value") << QVariantList{any, divider, entry(1, "Kits"), entry(2, "Vocals")}
            << QVariantList{any, divider, entry(1, "Kits"), entry(2, "My Vocals")}
            << QStringList{"changed 3"};
        QTest::newRow("folders swap below the divider")
            << QString("value") << QVariantList{any, divider, entry(1, "Kits"), entry(2, "Vocals")}
            << QVariantList{any, divider, entry(2, "Vocals"), entry(1, "Kits")}
            << QStringList{"moved 3 to 2"};
        // The divider, without a value, is not the entry whose value is null.
        QTest::newRow("the divider and the null entry trade places")
            << QString("value") << QVariantList{any, divider} << QVariantList{divider, any}
            << QStringList{"moved 1 to 0"};
    }
    void followsItsEntries() {
        QFETCH(QString, keyField);
        QFETCH(QVariantList, before);
        QFETCH(QVariantList, after);
        QFETCH(QStringList, changes);
        ui::KeyedList list;
        // Set before the values, so that both arrays are matched by the same key.
        list.setKeyField(keyField);
        list.setValues(before);
        QStringList told;
        connect(&list, &QAbstractItemModel::rowsInserted, this,
                [&told](const QModelIndex&, int first, int last) {
                    told << QStringLiteral("inserted %1-%2").arg(first).arg(last);
                });
        connect(&list, &QAbstractItemModel::rowsRemoved, this,
                [&told](const QModelIndex&, int first, int last) {
                    told << QStringLiteral("removed %1-%2").arg(first).arg(last);
                });
        // Qt gives the destination as the row before which the moved one is put, counted before
        // the move. For the upward moves in the table that is also the final row; a downward move
        // would show one more than the row it ends at.
        connect(&list, &QAbstractItemModel::rowsMoved, this,
                [&told](const QModelIndex&, int from, int, const QModelIndex&, int to) {
                    told << QStringLiteral("moved %1 to %2").arg(from).arg(to);
                });
        // Only the first row of the range is recorded, so a change of rows 2 to 3 would read
        // "changed 2".
        connect(&list, &QAbstractItemModel::dataChanged, this,
                [&told](const QModelIndex& first, const QModelIndex&) {
                    told << QStringLiteral("changed %1").arg(first.row());
                });
        QSignalSpy valuesChanged(&list, &ui::KeyedList::valuesChanged);
        list.setValues(after);
        QCOMPARE(told, changes);
        // One assignment gives one valuesChanged however many rows it touches, and none when the
        // arrays are equal.
        QCOMPARE(valuesChanged.size(), changes.isEmpty() ? 0 : 1);
        QVariantList shown;
        for (int row = 0; row < list.rowCount(); ++row) {
            // The role is found by its name, since that is how a view's delegate reads it; its
            // number stays the model's own affair.
            shown << list.data(list.index(row), list.roleNames().key("modelData"));
        }
        QCOMPARE(shown, after);
    }
};

VELMORIN_TEST(tst_keyedlist, KeyedListTest, Core)
#include "tst_keyedlist.moc"
