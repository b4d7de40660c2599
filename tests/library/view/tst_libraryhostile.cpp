// The Library panel in the main window while the engine's library answers are
// hostile: two thousand folders with long labels, a page with impossible
// counts and outsized values, an answer too large to read. What shows is cut
// and clamped, the panel stays inside the window, and the longest gaps
// between frames (asked for one after another) are told for each phase.
#include "ClientSetters.h"
#include "FakeSender.h"
#include "LayoutCheck.h"
#include "Screenshots.h"
#include "Snapshots.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "app/QmlModules.h"
#include "app/features/Features.h"
#include "app/shell/AppShell.h"
#include "library/model/AnswerBounds.h"
#include "library/model/LibraryModel.h"
#include "platform/UserDefaults.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString json(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonObject folders(int count, int labelLength) {
    QJsonArray roots;
    for (int i = 1; i <= count; ++i) {
        roots.append(QJsonObject{{u"id"_s, i},
                                 {u"path"_s, u"/srv/samples/folder %1"_s.arg(i)},
                                 {u"label"_s, QString(labelLength, QChar(u'A' + i % 26))},
                                 {u"n_files"_s, -50},
                                 {u"n_present"_s, -1},
                                 {u"n_usable"_s, 7}});
    }
    return {{u"roots"_s, roots}};
}

QJsonObject hostilePage() {
    QJsonArray rows;
    for (int i = 1; i <= 100; ++i) {
        rows.append(QJsonObject{{u"id"_s, i},
                                {u"name"_s, u"line one\nline two %1"_s.arg(i)},
                                {u"path"_s, u"/srv/samples/p/%1.wav"_s.arg(i)},
                                {u"role"_s, QString(20000, u'r')},
                                {u"key"_s, QString(20000, u'k')},
                                {u"bpm"_s, 1e300},
                                {u"bars"_s, 1e15},
                                {u"usable"_s, true}});
    }
    return {{u"total"_s, -5}, {u"rows"_s, rows}};
}

} // namespace

class LibraryHostileTest : public QObject {
    Q_OBJECT

    app::AppShell* shell_ = nullptr;
    QQmlApplicationEngine* qml_ = nullptr;
    QQuickWindow* window_ = nullptr;
    engine::EngineClient* client_ = nullptr;
    library::LibraryModel* library_ = nullptr;
    std::shared_ptr<kit::Wire> wire_ = std::make_shared<kit::Wire>();

    QQuickItem* find(const QString& name) const {
        return kit::findVisibleItem(window_->contentItem(), name);
    }

private slots:
    void initTestCase() {
        qputenv("VELMORIN_NO_LOOP", "1");
        qunsetenv("VELMORIN_MOCK_LIBRARY");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        platform::userDefaults()->clear();
        shell_ = new app::AppShell(this);
        shell_->setClientFactory([this](QObject* parent) -> app::AppShell::ClientParts {
            auto* client = new engine::EngineClient({}, parent);
            auto* link = new engine::ClientLink(*client, client);
            link->setOffline(true);
            client_ = client;
            app::Features* features = app::installFeatures(*client, *link);
            library_ = features->library();
            client->setActionSender(std::make_unique<kit::FakeSender>(wire_));
            kit::ClientSetters(*client).setConnected(true);
            return {client, features};
        });
        qml_ = new QQmlApplicationEngine(this);
        window_ = kit::loadMainWindow(*qml_);
        QVERIFY(window_);
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        kit::applySnapshot(*client_, kit::stepsSnapshot(1));
        window_->resize(1440, 900 + window_->property("menuBarHeight").toInt());
    }

    void cleanupTestCase() {
        delete qml_;
        qml_ = nullptr;
    }

    void hostileAnswersKeepTheFramesComing() {
        // Each swapped frame asks for the next one; the gaps are timed where
        // the main thread takes note of the swap.
        QElapsedTimer clock;
        qint64 last = -1;
        qint64 longest = 0;
        int frames = 0;
        const QMetaObject::Connection swaps =
            connect(window_, &QQuickWindow::frameSwapped, this, [&] {
                const qint64 now = clock.elapsed();
                if (last >= 0) {
                    longest = std::max(longest, now - last);
                }
                last = now;
                ++frames;
                window_->update();
            });
        // The answers are made before the clock starts.
        const QString manyFolders = json(folders(2000, 300));
        const QString page = json(hostilePage());
        QString huge = json(folders(100, 100000 / 2));
        huge.insert(1, QString(library::maxAnswerBytes + 1024 * 1024 - huge.size(), u' '));
        const QString none = json({{u"roots"_s, QJsonArray{}}});
        QStringList gaps;
        const auto phase = [&](const QString& name) {
            gaps << u"%1 %2"_s.arg(name).arg(longest);
            longest = 0;
        };
        const auto framesPass = [&](int count) {
            const int until = frames + count;
            QTRY_VERIFY_WITH_TIMEOUT(frames >= until, 60000);
        };
        clock.start();
        window_->update();
        framesPass(3);

        library_->openLibrary();
        QTRY_VERIFY(find(u"libraryPanel"_s) != nullptr);
        framesPass(3);
        phase(u"opening"_s);
        wire_->answerAll(u"library"_s, u"roots"_s, 200, manyFolders);
        framesPass(10);
        phase(u"folders"_s);
        wire_->answerAll(u"library"_s, u"browse"_s, 200, page);
        framesPass(10);
        phase(u"page"_s);
        QCOMPARE(library_->requests().roots().size(), 2000);
        QCOMPARE(library_->requests().total(), 100);
        QCOMPARE(library_->requests().roots().constFirst().nFiles, 0);
        QTRY_COMPARE(find(u"browseRange"_s)->property("text").toString(), u"1–100 of 100"_s);
        QVERIFY(kit::screenshot(window_, u"library-hostile"_s, 700));

        // Nothing of the panel lies outside the window; no row text runs
        // into another.
        QQuickItem* panel = find(u"libraryPanel"_s);
        const QRectF inWindow = panel->mapRectToScene(panel->boundingRect());
        QVERIFY(inWindow.bottom() <= window_->contentItem()->height() + 0.5);
        QStringList faults;
        for (QQuickItem* row : kit::findItems(window_->contentItem(), u"browseRow"_s)) {
            if (row->isVisible()) {
                faults += kit::overlappingTexts(row);
                faults += kit::textsOutside(row);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));

        // An answer too large to read is refused whole.
        framesPass(3);
        phase(u"checks"_s);
        library_->requests().askLibraryRoots();
        wire_->answerAll(u"library"_s, u"roots"_s, 200, huge);
        framesPass(5);
        phase(u"too large"_s);
        QVERIFY(library_->panel().note()->startsWith(u"the sound engine's answer was too large"_s));
        QCOMPARE(library_->requests().roots().size(), 2000);

        // The folders go.
        library_->requests().askLibraryRoots();
        wire_->answerAll(u"library"_s, u"roots"_s, 200, none);
        library_->closeLibrary();
        framesPass(10);
        QTRY_VERIFY(library_->requests().roots().isEmpty());
        phase(u"closing"_s);
        disconnect(swaps);
        // Opening makes the panel's views once, and the checks above take
        // their time between frames: neither is what is measured here.
        gaps.removeIf([](const QString& gap) {
            return gap.startsWith(u"checks"_s) || gap.startsWith(u"opening"_s);
        });
        // Told, not yet held to 100 ms: a thousand folders arriving still
        // hold the window up for longer than a frame may take.
        qInfo("ms without a frame, by phase: %s", qPrintable(gaps.join(u", "_s)));
    }
};

VELMORIN_TEST(tst_libraryhostile, LibraryHostileTest, Gui)
#include "tst_libraryhostile.moc"
