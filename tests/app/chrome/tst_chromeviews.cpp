/*
 * Runs the real top bar, toast and footer views in a window over an EngineClient and checks what
 * they show, where they stand and what a click does. init() builds a fresh client and window
 * before each test or table row, and cleanup() takes them down. A test changes the client through
 * kit::ClientSetters, setStatus() or toast(), then reads the items it finds by objectName. Texts
 * follow their bindings at once and are compared directly, while layout, transitions and resizing
 * need frames and are waited for with the QTRY macros. Pictures are taken along the way.
 */
#include "ClientSetters.h"
#include "LayoutCheck.h"
#include "Screenshots.h"
#include "ShownFiles.h"
#include "TestClass.h"
#include "Toasts.h"
#include "ViewHarness.h"
#include "app/QmlModules.h"
#include "app/shell/AppShell.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "engine/model/TimeBase.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cmath>
#include <memory>

using engine::EngineClient;
using engine::Toast;

namespace {

// The three chrome views over one client, at the surface's places.
constexpr auto surfaceQml = R"(
import QtQuick
import Velmorin

Window {
    id: root
    required property QtObject client
    width: 1440
    height: 260
    visible: true
    color: Theme.ink

    TopBar {
        objectName: "topBar"
        width: parent.width
        client: root.client
        compact: Chrome.topBarCompact(width)
    }

    ToastView {
        objectName: "toasts"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 50
        client: root.client
    }

    FooterView {
        objectName: "footer"
        x: 14
        y: parent.height - 38
        width: parent.width - 28
        client: root.client
    }
}
)";

} // namespace

// Only the QML engine lives through all the tests. The client and the window are replaced for each
// one, so nothing put into them carries over.
class TestChromeViews : public QObject {
    Q_OBJECT

    engine::ManualTimeBase* m_time = nullptr;
    // The time base that m_time points to is moved into the client, so m_time may be used only
    // between init() and cleanup().
    std::unique_ptr<EngineClient> m_client;
    // Declared before the window, so it is destroyed after it: QML objects must not outlive the
    // engine that made them.
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;

    // Searches the object tree for a QQuickItem only. The callers use the result unchecked, so the
    // names have to match the objectNames in the QML. Items made by a delegate are looked up with
    // collect() or childNamed() instead.
    QQuickItem* item(const char* name) const {
        return m_window->findChild<QQuickItem*>(QLatin1String(name));
    }
    QString text(const char* name) const { return item(name)->property("text").toString(); }
    // Delegates hang in the item tree, not the object tree.
    static void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
        found += kit::findItems(item, name);
    }
    // The toast rows on screen, from the top down. A row that is fading in or out still counts
    // while any of it shows, so a test that needs rows at rest goes through settledTops().
    QList<QQuickItem*> rows() const {
        QList<QQuickItem*> all;
        collect(m_window->contentItem(), QStringLiteral("toastRow"), all);
        QList<QQuickItem*> found;
        for (QQuickItem* row : all) {
            if (row->isVisible() && row->opacity() > 0) {
                found.append(row);
            }
        }
        // The order in the item tree need not be the order on screen, and the tests take rows by
        // position, as in shown[1] for the middle one.
        std::sort(found.begin(), found.end(),
                  [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        return found;
    }
    // The tops of the visible rows once none of them is fading any more.
    QList<double> settledTops() const {
        // An empty list means "not yet" as well as "no rows", which suits the QTRY macros: they
        // ask again. Only opacity is tested here, so a row may still be sliding; comparing with
        // exact tops waits for that too.
        QList<double> tops;
        for (const QQuickItem* row : rows()) {
            if (row->opacity() < 1) {
                return {};
            }
            tops << row->y();
        }
        return tops;
    }
    // Looks through the item tree, so it also reaches the parts of a delegate, which item() may
    // not find.
    static QQuickItem* childNamed(QQuickItem* parent, const char* name) {
        return kit::findItem(parent, QLatin1String(name));
    }
    // Saves a picture of the window when the run asks for pictures.
    void shoot(const QString& name) { QVERIFY(kit::screenshot(m_window.get(), name, 450)); }

    // Changes a copy of the present status and sets the whole of it again. Fields the change
    // leaves alone keep the values from init() or from an earlier call in the same test.
    void setStatus(const std::function<void(engine::EngineStatus&)>& change) {
        engine::EngineStatus status = m_client->status();
        change(status);
        kit::ClientSetters(*m_client).setStatus(status);
    }

private slots:
    // Runs once before the first test, which is enough because the engine and its import path are
    // shared.
    void initTestCase() {
        // The module lives under qrc:/qt/qml, which this Qt does not search by itself.
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    void init() {
        // The plain pointer is taken before the move, since the unique_ptr is empty afterwards and
        // the tests still need the clock.
        auto time = std::make_unique<engine::ManualTimeBase>(5000.0);
        m_time = time.get();
        m_client = std::make_unique<EngineClient>(std::move(time));
        // The starting point is a current engine with nothing missing, so no badge or note shows
        // until a test takes one of these away.
        kit::ClientSetters(*m_client).setConnected(true);
        kit::ClientSetters(*m_client).setReady(true);
        kit::ClientSetters(*m_client).setEngineHasTransport(true);
        kit::ClientSetters(*m_client).setEngineHasRecording(true);
        kit::ClientSetters(*m_client).setEngineHasMixer(true);
        // Several values read differently from how they are stored, which shows that the views
        // format them: 119.6 appears as 120, start bar 16 as 17, and 12.345 as 12.3.
        setStatus([](engine::EngineStatus& s) {
            s.newFields = true;
            s.cfg.key = QStringLiteral("A");
            s.cfg.minor = true;
            s.cfg.bpm = 119.6;
            s.section = QStringLiteral("verse");
            s.sectionStart = 16;
            s.sectionBars = 8;
            s.latencyMs = 12.345;
            s.lastLog = QStringLiteral("the sound engine is ready");
        });
        QQmlComponent component(&m_engine);
        // The source is a string, so the URL names no existing file. It serves as the base for
        // relative paths and as the name in error messages.
        component.setData(surfaceQml, QUrl(QStringLiteral("qrc:/chrome-test/Surface.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // client is a required property of the window, so it has to be there during creation.
        // Setting it on the finished object would be too late, as creation itself would fail.
        QObject* made = component.createWithInitialProperties(
            {{QStringLiteral("client"), QVariant::fromValue<QObject*>(m_client.get())}});
        QVERIFY2(made != nullptr, qPrintable(component.errorString()));
        // The cast gives null if the root object is not a window, which is what the next line
        // checks.
        m_window.reset(qobject_cast<QQuickWindow*>(made));
        QVERIFY(m_window);
        // Clicks, transitions and pictures need a window that is really shown, so no test starts
        // before it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // The window goes first because its views are bound to the client. The other way round they
    // would react to the client's destruction while still alive.
    void cleanup() {
        m_window.reset();
        m_client.reset();
    }

    void toastsShowAtMostThreeRows() {
        // With no toasts the view takes up no height at all, rather than keeping an empty strip.
        QVERIFY(rows().isEmpty());
        QCOMPARE(item("toasts")->height(), 0.0);
        m_client->toast(kit::makeToast(Toast::Kind::Exported, QStringLiteral("Exported mix"),
                                       QStringLiteral("song.wav · 2:14"),
                                       QStringLiteral("/tmp/song.wav")),
                        12);
        m_client->toast(kit::makeToast(Toast::Kind::Failed, QStringLiteral("Could not export"),
                                       QStringLiteral("the disk is full"),
                                       QStringLiteral("/tmp/song.wav")),
                        20);
        m_client->toast(kit::makeToast(Toast::Kind::Notice, QStringLiteral("Loop set to 4 bars")),
                        5);
        // The fourth toast is one too many for the view. It waits in the client until a row
        // leaves, which the end of this test brings about.
        m_client->toast(kit::makeToast(Toast::Kind::Notice, QStringLiteral("Waiting")), 5);
        QTRY_COMPARE(rows().size(), 3);
        // The rows have slid in (the transitions run on the window's frames,
        // which come slowly on a loaded machine): two with a detail line, one
        // without, 8 apart, from the top of the view.
        QTRY_COMPARE(settledTops(), (QList<double>{0, 62, 124}));

        // The tops follow from the heights: 0 + 54 + 8 = 62 and 62 + 54 + 8 = 124. These pointers
        // serve until the middle row is closed; after that the rows are looked up again.
        const QList<QQuickItem*> shown = rows();
        QCOMPARE(shown[0]->height(), 54.0);
        QCOMPARE(shown[2]->height(), 44.0);
        // Reveal only on the exported toast, not on a failed one with a path.
        QVERIFY(childNamed(shown[0], "toastReveal")->isVisible());
        QVERIFY(!childNamed(shown[1], "toastReveal")->isVisible());
        QVERIFY(!childNamed(shown[2], "toastReveal")->isVisible());
        // The detail item exists in every row and is hidden when the toast has none, which is also
        // why this row is 44 high instead of 54.
        QVERIFY(!childNamed(shown[2], "toastDetail")->isVisible());
        // Rows are 8 apart, centred, and as wide as their content.
        QCOMPARE(shown[1]->y() - (shown[0]->y() + shown[0]->height()), 8.0);
        for (QQuickItem* row : shown) {
            // Half of the window's 1440 is 720. One pixel of slack allows for rows of odd width,
            // whose centre falls on a half pixel.
            const QPointF centre = row->mapToScene(QPointF(row->width() / 2, 0));
            QVERIFY(qAbs(centre.x() - 720) <= 1);
        }
        QVERIFY(shown[2]->width() < shown[0]->width());
        shoot(QStringLiteral("toasts"));

        // Reveal hands the toast's file to the link, which shows it (an engine
        // without a transport cannot); the row stays.
        auto* link = new engine::ClientLink(*m_client, this);
        auto desktop = std::make_unique<kit::ShownFiles>();
        // Kept before the unique_ptr is moved away, to read the recorded calls later. It stays
        // usable as long as the link's exporter keeps this desktop.
        const kit::ShownFiles* files = desktop.get();
        link->exporter().setDesktop(std::move(desktop));
        // Has to come before the click. With a transport the engine could show the file itself;
        // without one the request must reach the desktop object set above.
        kit::ClientSetters(*m_client).setEngineHasTransport(false);
        item("toasts")->setProperty("link", QVariant::fromValue(link));
        QQuickItem* reveal = childNamed(shown[0], "toastReveal");
        // mouseClick() wants window coordinates, so a point inside the button is mapped to the
        // scene first.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                          reveal->mapToScene(QPointF(reveal->width() / 2, 12)).toPoint());
        // Comparing the whole list also checks the number of calls: one click asks for one file,
        // once.
        QTRY_COMPARE(files->calls, QStringList{QStringLiteral("show /tmp/song.wav")});
        QCOMPARE(rows().size(), 3);

        // Closing the middle row lets the queued toast in at the bottom.
        QQuickItem* close = childNamed(shown[1], "toastClose");
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                          close->mapToScene(QPointF(10, 10)).toPoint());
        QTRY_COMPARE(m_client->toasts()->visible().size(), 3);
        // The count alone proves little, since three toasts were visible before the click too. The
        // title of the last one tells that the queued toast moved up.
        QCOMPARE(m_client->toasts()->visible().last().title, QStringLiteral("Waiting"));
        // The client's list is checked first and the rows after it, because the view follows with
        // a transition of its own.
        QTRY_COMPARE(rows().size(), 3);
        QTRY_COMPARE(childNamed(rows().last(), "toastTitle")->property("text").toString(),
                     QStringLiteral("Waiting"));
    }

    // A wider row that joins moves the rows already shown: every row stays
    // centred on the view's middle.
    void rowsStayCentredWhenAWiderJoins() {
        m_client->toast(kit::makeToast(Toast::Kind::Notice, QStringLiteral("Loop set")), 20);
        m_client->toast(kit::makeToast(Toast::Kind::Notice, QStringLiteral("Tempo 120")), 20);
        // Both narrow rows have to be at rest first. If the wide one joined during their own fade,
        // the test would not show that settled rows are moved.
        QTRY_COMPARE(settledTops().size(), 2);
        m_client->toast(kit::makeToast(Toast::Kind::Failed,
                                       QStringLiteral("Could not export the stems of this song"),
                                       QStringLiteral("the disk is full, so nothing was written")),
                        20);
        QTRY_COMPARE(settledTops().size(), 3);
        const auto centres = [this] {
            QList<double> xs;
            for (const QQuickItem* row : rows()) {
                // Rounded to whole pixels, because the list is compared exactly and a row of odd
                // width has its centre on a half pixel.
                xs << std::round(row->mapToScene(QPointF(row->width() / 2, 0)).x());
            }
            return xs;
        };
        // Still waited for after the fade is over: settledTops() says nothing about the horizontal
        // place of a row.
        QTRY_COMPARE(centres(), (QList<double>{720, 720, 720}));
        // Makes sure the last row really is the wider one; with equal widths, staying centred
        // would prove nothing.
        QVERIFY(rows().first()->width() < rows().last()->width());
    }

    // A toast that comes in while the one above it leaves (a summon landing
    // as an older notice ends) is pushed up in the middle of its fade-in: it
    // still ends fully shown, and stays for its time.
    void toastComingInWhileAnotherLeaves() {
        m_client->toast(kit::makeToast(Toast::Kind::Notice, QStringLiteral("Older notice")), 5);
        QTRY_COMPARE(settledTops().size(), 1);
        m_client->toast(kit::makeToast(Toast::Kind::Notice, QStringLiteral("Summoned on bar 9"),
                                       QStringLiteral("House \u00b7 C minor \u00b7 124 BPM")),
                        4);
        // Waits for the moment this test is about: the new row has begun to show but is not done.
        // Dismissing the older one before or after that would not interrupt a fade.
        QTRY_VERIFY(rows().size() == 2 && rows().last()->opacity() > 0.05 &&
                    rows().last()->opacity() < 0.9);
        // first() is the older notice, since toasts are listed in the order they came.
        m_client->dismissToast(std::optional<QUuid>(m_client->toasts()->visible().first().id));
        QTRY_COMPARE(m_client->toasts()->visible().size(), 1);
        // One settled row means both that the old one is gone and that the new one has reached
        // full opacity. A fade cut short would leave it partly clear and this would time out.
        QTRY_COMPARE(settledTops().size(), 1);
        QCOMPARE(childNamed(rows().first(), "toastTitle")->property("text").toString(),
                 QStringLiteral("Summoned on bar 9"));
        QCOMPARE(rows().first()->opacity(), 1.0);
    }

    void toastDetailStopsAtTwoLines() {
        // Repeated eight times this is 45 × 8 = 360 characters, far more than 520 pixels hold, and
        // two more lines follow. So the text has to be cut in width and in number of lines.
        const QString longLine = QStringLiteral("a detail long enough to need the whole width ");
        m_client->toast(
            kit::makeToast(Toast::Kind::Exported, QStringLiteral("Exported"),
                           longLine.repeated(8) + QStringLiteral("\n<b>second</b>\nthird")),
            12);
        QTRY_COMPARE(rows().size(), 1);
        QQuickItem* detail = childNamed(rows().first(), "toastDetail");
        // The row is no taller than one with a short detail, because the height depends only on
        // whether there is a detail.
        QCOMPARE(rows().first()->height(), 54.0);
        QVERIFY(detail->width() <= 520);
        QVERIFY(detail->property("lineCount").toInt() <= 2);
        QVERIFY(detail->property("truncated").toBool());
        // As plain text the "<b>" in the second line is shown as typed. Any other format could
        // read markup out of a file name or an error message.
        QCOMPARE(detail->property("textFormat").toInt(), int(Qt::PlainText));
    }

    void topBarFollowsTheSong() {
        QCOMPARE(text("topBarKey"), QStringLiteral("A minor"));
        QCOMPARE(text("topBarMetre"), QStringLiteral("4/4"));
        QCOMPARE(text("topBarTempoText"), QStringLiteral("120"));
        QVERIFY(!item("tempoNoteDot")->isVisible());
        QVERIFY(item("songMapCaption")->isVisible());
        // The caption sits at the centre of the bar.
        QQuickItem* caption = item("songMapCaption");
        // The middle of the 1440 wide window is at 720. The item's own centre is mapped, so the
        // check holds whatever the caption's width.
        QVERIFY(qAbs(caption->mapToScene(QPointF(caption->width() / 2, 0)).x() - 720) <= 0.5);
        // The window's buttons are in the desktop's title bar: the lockup sits
        // at the edge padding, as far in as the right group.
        QQuickItem* left = item("topBarLeft");
        QQuickItem* right = item("topBarRight");
        QCOMPARE(left->mapToScene(QPointF(0, 0)).x(), 26.0);
        // The gap on the right is counted from the window's edge to the end of the group, so both
        // sides are measured from the outside in.
        QCOMPARE(m_window->width() - right->mapToScene(QPointF(right->width(), 0)).x(), 26.0);
        setStatus([](engine::EngineStatus& s) {
            s.cfg.key = QStringLiteral("F#");
            s.cfg.minor = false;
            // 120.4 rounds down to the same 120 that 119.6 rounded up to, so the tempo text stays
            // while the key and the note change.
            s.cfg.bpm = 120.4;
            s.cfg.tempoNote = QStringLiteral("tempo from the seed");
        });
        QCOMPARE(text("topBarKey"), QStringLiteral("F# major"));
        QCOMPARE(text("topBarTempoText"), QStringLiteral("120"));
        QVERIFY(item("tempoNoteDot")->isVisible());
        // Looked up as a plain QObject, since item() finds only QQuickItems. The text shows the
        // note with its first letter raised.
        QCOMPARE(
            m_window->findChild<QObject*>(QStringLiteral("tempoTip"))->property("text").toString(),
            QStringLiteral("Tempo from the seed"));
        shoot(QStringLiteral("topbar-1440"));

        // 1300 is below the limit of 1320, so the bar turns compact and drops the caption. 1320 is
        // the first width that brings it back. Resizing takes effect later, hence the waiting.
        m_window->setWidth(1300);
        QTRY_VERIFY(!item("songMapCaption")->isVisible());
        shoot(QStringLiteral("topbar-1300"));
        m_window->setWidth(1320);
        QTRY_VERIFY(item("songMapCaption")->isVisible());
    }

    // The tempo is set with fixed-width digits: the key, metre and tempo group
    // keeps its place and width whatever the digits.
    void topBarGroupHoldsStillAsTheTempoChanges() {
        QQuickItem* key = item("topBarKey");
        QQuickItem* tempo = item("topBarTempoText");
        // One rectangle carries two facts for a single comparison: its corner is where the key
        // stands and its width is that of the tempo text. The height is left at 0.
        const auto place = [&] {
            return QRectF(key->mapToScene(QPointF(0, 0)), QSizeF(tempo->width(), 0));
        };
        setStatus([](engine::EngineStatus& s) { s.cfg.bpm = 111; });
        QCOMPARE(text("topBarTempoText"), QStringLiteral("111"));
        // The text has no useful width until it has been laid out, and a width of 0 taken as the
        // reference would be wrong for the later comparison.
        QTRY_VERIFY(tempo->width() > 0);
        const QRectF at111 = place();
        // Both tempos have three digits. With proportional digits 111 would usually come out
        // narrower than 188, and the group around it would shift.
        setStatus([](engine::EngineStatus& s) { s.cfg.bpm = 188; });
        QCOMPARE(text("topBarTempoText"), QStringLiteral("188"));
        QTRY_COMPARE(place(), at111);
        setStatus([](engine::EngineStatus& s) { s.cfg.bpm = 120; });
    }

    void footerReadsTheClient() {
        QCOMPARE(text("footerStatus"), QStringLiteral("ready"));
        QCOMPARE(text("footerKey"), QStringLiteral("Am"));
        QCOMPARE(text("footerSection"), QStringLiteral("verse · bars 17–24"));
        QCOMPARE(text("footerDropouts"), QStringLiteral("dropouts 0"));
        QCOMPARE(text("footerLatency"), QStringLiteral("latency 12.3 ms"));
        QCOMPARE(text("footerLog"), QStringLiteral("the sound engine is ready"));
        QVERIFY(!item("driveBadge")->isVisible());
        QVERIFY(!item("engineTooOld")->isVisible());
        QVERIFY(!item("mockRecBadge")->isVisible());
        QCOMPARE(item("masterBox")->opacity(), 1.0);
        m_client->keepMotion(60); // the meter redraws while the surface moves
        // The level is stamped with the client's own clock, so it counts as just stored. A time
        // from another clock would make it look old or not yet due.
        m_client->mix().master.store(0.25, m_time->now());
        shoot(QStringLiteral("footer-ready"));

        // Running and the transport's name are separate inputs of the status, so a playing engine
        // needs both.
        kit::ClientSetters(*m_client).setRunning(true);
        kit::ClientSetters(*m_client).setTransport(QStringLiteral("playing"));
        setStatus([](engine::EngineStatus& s) { s.underruns = 3; });
        QCOMPARE(text("footerStatus"), QStringLiteral("playing"));
        QCOMPARE(text("footerDropouts"), QStringLiteral("dropouts 3"));
        m_client->mix().master.store(0.81, m_time->now());
        shoot(QStringLiteral("footer-playing"));

        // The engine is still marked as running and playing, so the new text also shows that a
        // lost connection comes first.
        kit::ClientSetters(*m_client).setConnected(false);
        QCOMPARE(text("footerStatus"), QStringLiteral("reconnecting…"));
        // name() leaves out the alpha channel, so this compares the pink alone and does not see
        // the slight transparency the text may have.
        QCOMPARE(item("footerStatus")->property("color").value<QColor>().name(),
                 QStringLiteral("#ff5fb2"));
        shoot(QStringLiteral("footer-reconnecting"));
    }

    void footerNotesAndBadges() {
        QQuickItem* footer = item("footer");
        // The dividers are recognised by their shape, a visible rectangle of 1 × 10. The type is
        // tested by its class name because QQuickRectangle is a private class of Qt Quick. Another
        // rectangle of that size in the footer would be counted too.
        const auto dividers = [&] {
            int count = 0;
            for (QQuickItem* child : footer->findChildren<QQuickItem*>()) {
                if (child->inherits("QQuickRectangle") && child->width() == 1 &&
                    child->height() == 10 && child->isVisible()) {
                    ++count;
                }
            }
            return count;
        };
        QCOMPARE(dividers(), 5);
        // The badge follows from the message alone, with no switch of its own, and brings a
        // divider with it: 5 become 6.
        footer->setProperty("driveMessage", QStringLiteral("The drive “Samples” is not connected"));
        QVERIFY(item("driveBadge")->isVisible());
        QCOMPARE(dividers(), 6);

        // Two separate effects: the missing recording block brings up the note about an old
        // engine, and the missing mixer dims the meter to 0.35.
        kit::ClientSetters(*m_client).setEngineHasRecording(false);
        kit::ClientSetters(*m_client).setEngineHasMixer(false);
        QVERIFY(item("engineTooOld")->isVisible());
        QCOMPARE(item("masterBox")->opacity(), 0.35);
        shoot(QStringLiteral("footer-old-engine"));

        // The engine still lacks recording and mixer here. The mock hides the old engine note all
        // the same and lights the meter again.
        footer->setProperty("mockRec", true);
        footer->setProperty("mockReview", true);
        QVERIFY(!item("engineTooOld")->isVisible());
        QVERIFY(item("mockRecBadge")->isVisible());
        QVERIFY(item("mockReviewBadge")->isVisible());
        QCOMPARE(item("masterBox")->opacity(), 1.0);
        footer->setProperty("reviewActive", true);
        QCOMPARE(text("footerStatus"), QStringLiteral("listening · nothing is recorded"));
        shoot(QStringLiteral("footer-mocks"));
    }

    // The engine's log line takes the room the others leave, whatever line
    // arrives after the footer is laid out: cut with its ellipsis inside
    // that room, and not drawn at all where none is left, never over the
    // meter or a badge beside it.
    void footerLogLineStaysInItsRoom_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("drive"); // the drive warning shows
        // The long drive message takes room from the log line, so the narrow window with the
        // message is the tightest of these cases.
        QTest::newRow("1180, the drive missing") << 1180 << true;
        QTest::newRow("1180") << 1180 << false;
        QTest::newRow("1440, the drive missing") << 1440 << true;
    }
    void footerLogLineStaysInItsRoom() {
        QFETCH(int, width);
        QFETCH(bool, drive);
        m_window->resize(width, 260);
        QQuickItem* footer = item("footer");
        // The footer leaves 14 free on each side, 28 in all. Waiting for its width makes sure the
        // resize has come through before anything is measured.
        QTRY_COMPARE(footer->width(), width - 28.0);
        // Together with listening back this gives a long status text, which leaves less room for
        // the log line.
        kit::ClientSetters(*m_client).setSongComplete(true);
        footer->setProperty("reviewActive", true);
        if (drive) {
            footer->setProperty("driveMessage",
                                QStringLiteral("The drive “Samples and loops for the long winter "
                                               "sessions” is not connected"));
        }
        QTRY_COMPARE(text("footerStatus"), QStringLiteral("listening to the finished song"));
        // The frames let the layout finish before the first line arrives, since the test is about
        // lines that come into a footer already laid out.
        QVERIFY(kit::drawFrames(m_window.get(), 2));
        QQuickItem* log = item("footerLog");
        // The lines grow longer from one to the next, and each replaces the last in the same
        // footer. The item has to fit its new text into the room there is, not keep a width from
        // before.
        for (const QString& line :
             {QStringLiteral("ready"), QStringLiteral("ATMOS: rain"),
              QStringLiteral("the sound engine loaded 2048 samples from the library and is "
                             "ready to play every one of them")}) {
            setStatus([&line](engine::EngineStatus& s) { s.lastLog = line; });
            // The property keeps the whole line even when it is cut, since eliding only affects
            // what is drawn. That is why the places are checked separately.
            QCOMPARE(log->property("text").toString(), line);
            // A new text is laid out with the next frame; without it the checks would look at the
            // old geometry.
            QVERIFY(kit::drawFrames(m_window.get(), 1));
            // The results of both checks are put together, so a failure names the log line and
            // everything found for it at once.
            const QStringList faults =
                kit::textsOutside(log->parentItem()) + kit::overlappingTexts(footer);
            QVERIFY2(faults.isEmpty(), qPrintable(line + u'\n' + faults.join(u'\n')));
        }
        shoot(QStringLiteral("footer-log-%1%2").arg(width).arg(drive ? "-drive" : ""));
    }

    // At the smallest window, with the longest texts of each field, the log
    // line and then the drive message give way: every other child of the
    // footer stays whole, inside the footer and clear of its neighbours, and
    // a text that is cut ends in its ellipsis.
    void footerKeepsItsControlsAtTheSmallestWindow_data() {
        QTest::addColumn<bool>("mocks");
        QTest::newRow("older engine") << false;
    }
    void footerKeepsItsControlsAtTheSmallestWindow() {
        QFETCH(bool, mocks);
        m_window->resize(1180, 260);
        QQuickItem* footer = item("footer");
        // 1180 − 28 = 1152, the footer's width at this window size.
        QTRY_COMPARE(footer->width(), 1152.0);
        kit::ClientSetters(*m_client).setSongComplete(true);
        footer->setProperty("reviewActive", true);
        // Without recording the old engine badge appears, one more item that has to fit into the
        // row.
        kit::ClientSetters(*m_client).setEngineHasRecording(false);
        // Long values in each field at once: bars 121–136 from 120 + 1 and 120 + 16, three digits
        // of dropouts, and a log line that cannot fit.
        setStatus([](engine::EngineStatus& s) {
            s.cfg.key = QStringLiteral("C#");
            s.section = QStringLiteral("breakdown");
            s.sectionStart = 120;
            s.sectionBars = 16;
            s.underruns = 999;
            s.latencyMs = 99.9;
            s.lastLog = QStringLiteral("the sound engine loaded 2048 samples from the library "
                                       "and is ready to play them all");
        });
        footer->setProperty(
            "driveMessage",
            QStringLiteral("The drive “Samples and loops for the long winter sessions” is "
                           "not connected"));
        footer->setProperty("mockRec", mocks);
        footer->setProperty("mockReview", mocks);
        // Both badges must be up before anything is measured: a hidden one takes no room, and the
        // row would seem to fit.
        QTRY_VERIFY(item(mocks ? "mockRecBadge" : "engineTooOld")->isVisible());
        QTRY_VERIFY(item("driveBadge")->isVisible());
        QQuickItem* row = item("exportPlus")->parentItem();
        // The row may use the footer less 6 at each end, with half a pixel of slack for fractional
        // places. In the window that is from 14 + 6 − 0.5 = 19.5 to 1166 − 6 + 0.5 = 1160.5.
        const QRectF inside =
            footer->mapRectToScene(QRectF(0, 0, footer->width(), footer->height()))
                .adjusted(6 - 0.5, 0, -6 + 0.5, 0);
        // Returns the problems as texts instead of stopping at the first, and measures afresh on
        // each call, so it can be asked again until the layout has settled.
        const auto faults = [&] {
            QStringList found;
            QList<std::pair<QString, QRectF>> placed;
            for (QQuickItem* child : row->childItems()) {
                // A child squeezed down to no width is allowed and left out here; that is how an
                // item gives way completely.
                if (!child->isVisible() || child->width() <= 0) {
                    continue;
                }
                // Children without an objectName are reported by their class, so that the message
                // still points somewhere.
                const QString name = child->objectName().isEmpty()
                                         ? QString::fromLatin1(child->metaObject()->className())
                                         : child->objectName();
                const QRectF rect =
                    child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
                if (rect.left() < inside.left() || rect.right() > inside.right()) {
                    found << QStringLiteral("%1 leaves the footer: %2 to %3")
                                 .arg(name)
                                 .arg(rect.left())
                                 .arg(rect.right());
                }
                // Looking at the last placed child is enough because the children come in order
                // from left to right. Up to half a pixel of overlap passes as rounding.
                if (!placed.isEmpty() && rect.left() < placed.last().second.right() - 0.5) {
                    found << QStringLiteral("%1 lies over %2").arg(name, placed.last().first);
                }
                placed.append({name, rect});
            }
            // Texts run past their width only where they are elided (and so
            // end in "…").
            for (QQuickItem* text : footer->findChildren<QQuickItem*>()) {
                if (text->inherits("QQuickText") && text->isVisible() &&
                    text->property("elide").toInt() == 0 &&
                    text->property("contentWidth").toDouble() > text->width() + 0.5) {
                    found << QStringLiteral("%1 runs past its width")
                                 .arg(text->property("text").toString());
                }
            }
            return found;
        };
        QTRY_VERIFY2(faults().isEmpty(), qPrintable(faults().join(QLatin1Char('\n'))));
        // The drive message has to be cut at this width. If it fitted whole, the window would not
        // be tight enough to test anything.
        QVERIFY(item("driveMessage")->property("truncated").toBool());
        shoot(QStringLiteral("footer-1180-%1")
                  .arg(mocks ? QStringLiteral("mocks") : QStringLiteral("old")));
    }

    // The views in the surface's slots: the toasts 50 below the window's top
    // edge, the footer along the bottom.
    void inTheSurface() {
        // Builds a second window with the real Surface over the same client. rows() and item()
        // look only into m_window, so this test collects its items from its own window.
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Velmorin\n"
                          "Window { id: w; required property QtObject client; width: 1440; "
                          "height: 900; visible: true; color: Theme.ink\n"
                          "Surface { anchors.fill: parent; client: w.client } }",
                          QUrl(QStringLiteral("qrc:/chrome-test/InSurface.qml")));
        // Local to the test, so this window is gone before cleanup() destroys the client it is
        // bound to.
        std::unique_ptr<QObject> made(component.createWithInitialProperties(
            {{QStringLiteral("client"), QVariant::fromValue<QObject*>(m_client.get())}}));
        QVERIFY2(made, qPrintable(component.errorString()));
        auto* window = qobject_cast<QQuickWindow*>(made.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        m_client->toast(kit::makeToast(Toast::Kind::Exported, QStringLiteral("Exported mix"),
                                       QStringLiteral("song.wav · 2:14"),
                                       QStringLiteral("/tmp/song.wav")),
                        12);
        m_client->toast(kit::makeToast(Toast::Kind::Failed, QStringLiteral("Could not export"),
                                       QStringLiteral("the disk is full")),
                        20);
        m_client->toast(kit::makeToast(Toast::Kind::Notice, QStringLiteral("Loop set to 4 bars")),
                        5);
        QList<QQuickItem*> shown;
        // All three rows, once they have faded and slid in, top row first.
        const auto settled = [&] {
            // collect() adds to the list, and this runs again on each try, so leftovers would be
            // counted twice.
            shown.clear();
            collect(window->contentItem(), QStringLiteral("toastRow"), shown);
            std::sort(shown.begin(), shown.end(),
                      [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
            // The size is tested as well because all_of is true for an empty list, which would
            // pass before the first row appears.
            return shown.size() == 3 && std::all_of(shown.begin(), shown.end(), [](auto* row) {
                       return row->opacity() == 1.0;
                   });
        };
        QTRY_VERIFY(settled());
        QCOMPARE(shown.first()->mapToScene(QPointF(0, 0)).y(), 50.0);
        QVERIFY(qAbs(shown.first()->mapToScene(QPointF(shown.first()->width() / 2, 0)).x() - 720) <=
                1);
        // Exactly one status text must exist, so the surface holds a single footer and first()
        // below is the right one.
        QList<QQuickItem*> status;
        collect(window->contentItem(), QStringLiteral("footerStatus"), status);
        QCOMPARE(status.size(), 1);
        // The text's middle lies 19 above the bottom edge, at 900 − 19 = 881. That is half of the
        // 38 that the window in surfaceQml keeps for the footer.
        QVERIFY(qAbs(status.first()->mapToScene(QPointF(0, status.first()->height() / 2)).y() -
                     (900 - 19)) <= 0.5);
        QVERIFY(kit::screenshot(window, QStringLiteral("surface-toasts"), 0));
    }

    void plusButtonsToggle() {
        QQuickItem* exportPlus = item("exportPlus");
        // Both clicks use this one point, taken before the menu opens, so the second lands on the
        // same button.
        const QPoint centre = exportPlus->mapToScene(QPointF(11, 11)).toPoint();
        // The window state comes from the application's shared shell and is not rebuilt by init().
        // The second click therefore also leaves the menu closed for whatever test runs next.
        const app::WindowState* windowState = app::AppShell::instance()->windowState();
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre);
        QTRY_VERIFY(windowState->exportMenuOpen());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre);
        QTRY_VERIFY(!windowState->exportMenuOpen());

        // The Summon button asks the footer's owner, once a tap.
        QQuickItem* summonPlus = item("summonPlus");
        const QPoint at = summonPlus->mapToScene(QPointF(11, 11)).toPoint();
        // The string form of SIGNAL is needed because the footer is known here only as a
        // QQuickItem, which has no such member to point to. The spy has to exist before the click,
        // or it would miss the signal.
        QSignalSpy asked(item("footer"), SIGNAL(summonRequested()));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(asked.count(), 1);
    }
};

VELMORIN_TEST(tst_chromeviews, TestChromeViews, Gui)
#include "tst_chromeviews.moc"
