// The footer in the main window as the application composes it: what it shows
// of the features it does not own (listening back, the sample drive, the two
// mocks) comes from those features, fed by the engine's snapshots or by the
// mocks' switches, over a client that is never started.
#include "MainWindowRig.h"
#include "Snapshots.h"
#include "TestClass.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

class FooterInputsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<kit::MainWindowRig> app_;

    // A playing song's snapshot from an engine that is ready, with more
    // blocks.
    static QJsonObject song(kit::Snap snap, const QJsonObject& more = {}) {
        QJsonObject json = QJsonDocument::fromJson(snap.json()).object();
        json.insert(QStringLiteral("ready"), true);
        for (auto it = more.begin(); it != more.end(); ++it) {
            json.insert(it.key(), it.value());
        }
        return json;
    }

private slots:
    void initTestCase() {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        qputenv("VELMORIN_NO_LOOP", "1");
        // The recording mock's switch is read once a run: it is on for every
        // row, and only the row about it looks at what it shows.
        qputenv("VELMORIN_MOCK_REC", "1");
    }

    void cleanup() {
        app_.reset();
        qunsetenv("VELMORIN_MOCK_REVIEW");
    }

    // Each input, fed from its owner, shows its text or badge; the badge of
    // the listening-back mock only while it is switched on.
    void footerShowsWhatTheFeaturesHold_data() {
        QTest::addColumn<bool>("mockReview");
        QTest::addColumn<QJsonObject>("snapshot");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text"); // empty: the item only shows

        kit::Snap listening;
        listening.bar = 4;
        listening.stepBars = {0, 2, 4, 6};
        listening.review = kit::reviewBlock(true, 4, 8);
        kit::Snap finished = listening;
        finished.complete = true;
        const QJsonObject drive{
            {QStringLiteral("library"),
             QJsonObject{
                 {QStringLiteral("n_roots"), 1},
                 {QStringLiteral("drive_message"),
                  QStringLiteral("The drive \u201cSample Drive\u201d is not connected")},
                 {QStringLiteral("unmounted"), QJsonArray{QStringLiteral("Sample Drive")}}}}};

        QTest::newRow("listening back") << false << song(listening) << "footerStatus"
                                        << "listening · nothing is recorded";
        QTest::newRow("listening to the finished song") << false << song(finished) << "footerStatus"
                                                        << "listening to the finished song";
        QTest::newRow("drive badge") << false << song({}, drive) << "driveMessage"
                                     << "The drive \u201cSample Drive\u201d is not connected";
        QTest::newRow("divider after the drive badge") << false << song({}, drive) << "driveDivider"
                                                       << "";
        QTest::newRow("listening-back mock") << true << song({}) << "mockReviewBadge"
                                             << "";
        QTest::newRow("recording mock") << false << song({}) << "mockRecBadge"
                                        << "";
    }
    void footerShowsWhatTheFeaturesHold() {
        QFETCH(bool, mockReview);
        QFETCH(QJsonObject, snapshot);
        QFETCH(QString, item);
        QFETCH(QString, text);
        if (mockReview) {
            qputenv("VELMORIN_MOCK_REVIEW", "1");
        }
        app_ = kit::MainWindowRig::offline();
        QVERIFY(app_->window() != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(app_->window()));
        QVERIFY(app_->showSurface());
        kit::applySnapshot(*app_->client(), snapshot);

        QTRY_VERIFY(app_->shown(item));
        if (!text.isEmpty()) {
            QTRY_COMPARE(app_->text(item.toUtf8().constData()), text);
        }
        // The mocks' badges show only with their switches.
        QCOMPARE(app_->shown("mockReviewBadge"), mockReview);
        if (item == QLatin1String("mockRecBadge")) {
            // The recording mock stands in for a newer engine and makes the
            // meter live.
            QVERIFY(!app_->shown("engineTooOld"));
            QVERIFY(app_->item("masterMeter")->property("live").toBool());
        }
    }
};

VELMORIN_TEST(tst_footerinputs, FooterInputsTest, Gui)
#include "tst_footerinputs.moc"
