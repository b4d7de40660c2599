/*
 * Checks engine::formatMinutesSeconds against a table: Qt Test runs the second slot once for each
 * row that the first one adds.
 */
#include "TestClass.h"
#include "engine/model/TimeFormat.h"

#include <QTest>
#include <limits>

class TimeFormatTest : public QObject {
    Q_OBJECT
private slots:
    void formatsMinutesSeconds_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0:00";
        QTest::newRow("rounds down") << 75.4 << "1:15";
        // 59.5 becomes 60 before the split into minutes and seconds, so the text is 1:00 and not
        // 0:60.
        QTest::newRow("half rounds up to a minute") << 59.5 << "1:00";
        QTest::newRow("small negative rounds to zero") << -0.4 << "0:00";
        QTest::newRow("negative") << -3.0 << "-:--";
        QTest::newRow("an hour") << 3600.0 << "60:00";
        // The bound itself is accepted: 16666666 times 60 is 999999960, which leaves 40 seconds.
        QTest::newRow("at the bound") << 1e9 << "16666666:40";
        QTest::newRow("beyond the bound") << 1e9 + 1 << "-:--";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "-:--";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "-:--";
    }
    void formatsMinutesSeconds() {
        QFETCH(double, seconds);
        QFETCH(QString, expected);
        QCOMPARE(engine::formatMinutesSeconds(seconds), expected);
    }
};

VELMORIN_TEST(tst_timeformat, TimeFormatTest, Core)
#include "tst_timeformat.moc"
