// The song map in the main window at its first size and at its smallest,
// crowded as a song gets: step labels close together, ghost takes on several
// steps, the option fan, listening back with its frontier flag, and the take
// lane with its key badge. Every step and every ghost take in view is hovered
// in turn, then the Alt-click branch card asks. Nothing the overlay draws (a
// caption, a pill, the info pill, the flag and its words) lies over a label
// of the map or over another, or reaches past the map's edges; the card
// covers no caption; the window's texts keep apart and the key badge keeps
// left of its lane's remove button; listening back to the finished song,
// the flag's words stand whole at the map's end. With VELMORIN_TEST_SCREENSHOTS set, each
// stage is saved as a picture.
#include "ClientSetters.h"
#include "FakeSender.h"
#include "LayoutCheck.h"
#include "Screenshots.h"
#include "Snapshots.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "app/features/Features.h"
#include "app/shell/AppShell.h"
#include "engine/link/ClientLink.h"
#include "engine/model/TimeBase.h"
#include "songmap/model/Review.h"
#include "songmap/view/LiveMapOverlay.h"
#include "songmap/view/MapGestureArea.h"
#include "songmap/view/StaticMapLayer.h"
#include "ui/FontRegistry.h"

#include <QCursor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// 64 bars at 120 bpm, a step every two bars up to bar 18 with the names a
// song's steps have, three steps with ghost takes, eight options, the lanes
// with a recorded take whose key was heard; playing at bar 18, or listening
// back from bar 6 with the frontier at 18, or, finished, from its last bar
// with the frontier at its end.
QJsonObject crowdedSong(bool listening, bool finished = false, bool paused = false) {
    kit::Snap snap;
    snap.bar = finished ? snap.songBars - 1 : listening ? 6 : 18;
    snap.complete = finished;
    if (paused) {
        // Late in the last bar, short of the end.
        snap.beat = 3;
        snap.running = false;
        snap.transport = u"paused"_s;
    }
    if (listening) {
        snap.review = kit::reviewBlock(true, snap.bar, finished ? snap.songBars : 18);
    } else {
        snap.review = kit::reviewBlock(false, 18, 18);
    }
    QJsonObject song = QJsonDocument::fromJson(snap.json()).object();
    const QStringList names{u"INTRO"_s,       u"BUILD"_s, u"BREAKDOWN"_s,  u"DRUM FILL"_s,
                            u"DROP"_s,        u"LIFT"_s,  u"STRIP BACK"_s, u"SWAP BASS"_s,
                            u"DOUBLE TIME"_s, u"HOLD"_s};
    const QStringList moves{u"hold"_s, u"build"_s,  u"breakdown"_s, u"fill"_s,   u"drop"_s,
                            u"lift"_s, u"remove"_s, u"swap"_s,      u"double"_s, u"hold"_s};
    QJsonArray path;
    for (int i = 0; i < names.size(); ++i) {
        path.append(QJsonObject{{u"bar"_s, 2 * i},
                                {u"label"_s, names.at(i)},
                                {u"move"_s, moves.at(i)},
                                {u"step"_s, i}});
    }
    const auto ghost = [](int bar, const QStringList& labels) {
        return QJsonObject{{u"bar"_s, bar}, {u"labels"_s, QJsonArray::fromStringList(labels)}};
    };
    const QJsonArray ghosts{
        ghost(4, {u"DRUM FILL"_s, u"BREAKDOWN"_s, u"HALF TIME"_s, u"FILTER SWEEP"_s}),
        ghost(6, {u"TAPE STOP"_s, u"RISER"_s}),
        ghost(8, {u"LIFT"_s, u"DROP"_s, u"SWAP BASS"_s, u"KEY CHANGE"_s}),
        ghost(12, {u"BREAKDOWN"_s, u"STRIP BACK"_s}),
        ghost(14, {u"STRIP BACK"_s, u"DOUBLE TIME"_s, u"VOCAL CHOP"_s})};
    song.insert(u"map"_s, QJsonObject{{u"path"_s, path},
                                      {u"ghosts"_s, ghosts},
                                      {u"energy"_s, QJsonArray{0.2, 0.4, 0.6, 0.8, 0.5}}});
    song.insert(u"ready"_s, true);
    const QJsonObject lanes =
        QJsonDocument::fromJson(
            kit::lanesSnapshot({u"drums"_s, u"bass"_s, u"pads"_s, u"you"_s},
                               R"("vocal_space":{"on":false,"auto":true,"you_live":false,)"
                               R"("dip_active":false,"dip_db":0})")
                .replace(R"("role":"you","name":"you",)",
                         R"("role":"you","name":"you","detectedKey":)"
                         R"({"tonic":9,"minor":true,"confidence":0.9},)"))
            .object();
    for (auto it = lanes.begin(); it != lanes.end(); ++it) {
        if (it.key() != u"bpm"_s) {
            song.insert(it.key(), it.value());
        }
    }
    return song;
}

// Rectangles meet when they overlap by more than half a point both ways.
bool meet(const QRectF& a, const QRectF& b) {
    const QRectF both = a.intersected(b);
    return both.width() > 0.5 && both.height() > 0.5;
}

QString describe(const QString& text, const QRectF& r) {
    return u"\"%1\" (%2, %3, %4 x %5)"_s.arg(text)
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

} // namespace

class MapFitsTest : public QObject {
    Q_OBJECT

    app::AppShell* shell_ = nullptr;
    QQmlApplicationEngine* qml_ = nullptr;
    QQuickWindow* window_ = nullptr;
    engine::EngineClient* client_ = nullptr;
    app::Features* features_ = nullptr;
    std::shared_ptr<kit::Wire> wire_ = std::make_shared<kit::Wire>();

    QQuickItem* find(const char* name) const {
        return kit::findVisibleItem(window_->contentItem(), QString::fromLatin1(name));
    }
    songmap::StaticMapLayer* layer() const {
        return qobject_cast<songmap::StaticMapLayer*>(find("staticMapLayer"));
    }
    songmap::LiveMapOverlay* overlay() const {
        return qobject_cast<songmap::LiveMapOverlay*>(find("liveMapOverlay"));
    }
    songmap::MapGestureArea* gestures() const {
        return qobject_cast<songmap::MapGestureArea*>(find("mapGestures"));
    }

    // A frame painted after now, with what it drew.
    QList<songmap::DrawnCaption> nextFrame() {
        const int frames = overlay()->frames();
        overlay()->update();
        if (!QTest::qWaitFor([&] { return overlay()->frames() > frames; }, 5000)) {
            return {};
        }
        return overlay()->drawnCaptions();
    }

    // The faults of the frame just drawn: what the overlay drew over a
    // visible label (other than the one it shows again), over another thing
    // it drew, or past the map's edges; and the card over anything drawn.
    QStringList mapFaults(const QString& stage) {
        const QList<songmap::DrawnCaption> drawn = nextFrame();
        const songmap::MapLayout& layout = layer()->layout();
        const double scroll = layer()->scroll();
        const QRectF view(0, 0, overlay()->width(), overlay()->height());
        QStringList faults;
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            const songmap::DrawnCaption& a = drawn.at(i);
            const QString what = stage + u": "_s + describe(a.text, a.rect);
            if (!view.adjusted(-0.5, -0.5, 0.5, 0.5).contains(a.rect)) {
                faults << what + u" is cut by the map's edges"_s;
            }
            for (qsizetype k = 0; k < layout.labels.size(); ++k) {
                const songmap::MapLabel& label = layout.labels.at(k);
                const QRectF shown = label.rect.translated(-scroll, 0);
                if (label.visible && k != a.label && meet(a.rect, shown)) {
                    faults << what + u" over the label "_s + describe(label.text, shown);
                }
            }
            for (qsizetype k = i + 1; k < drawn.size(); ++k) {
                const songmap::DrawnCaption& b = drawn.at(k);
                if (meet(a.rect, b.rect)) {
                    faults << what + u" over "_s + describe(b.text, b.rect);
                }
            }
        }
        QQuickItem* card = find("mapBranchCard");
        if (card != nullptr && card->isVisible()) {
            const QRectF cardRect = card->mapRectToItem(overlay(), card->boundingRect());
            for (const songmap::DrawnCaption& a : drawn) {
                if (meet(a.rect, cardRect)) {
                    faults << stage + u": the branch card over "_s + describe(a.text, a.rect);
                }
            }
        }
        return faults;
    }

    // Hovers every step and every visible ghost take in view and checks
    // each frame; the stage's name heads every fault.
    QStringList hoverAll(const QString& stage) {
        QStringList faults;
        const songmap::MapLayout layout = layer()->layout();
        const double scroll = layer()->scroll();
        // Things wholly in view, clear of the edges by 12 pt: nearer an edge the
        // map scrolls them out.
        const QRectF view =
            QRectF(0, 0, overlay()->width(), overlay()->height()).adjusted(12, 30, -12, -20);
        const auto inView = [&](const QRectF& r) { return view.contains(r); };
        const auto hover = [&](const QPointF& p, const QString& want) {
            QTest::mouseMove(window_, overlay()->mapToScene(p).toPoint());
            if (!QTest::qWaitFor([&] { return gestures()->hoverText() == want; }, 10000)) {
                faults << stage + u": "_s + want + u" not hovered at the mouse ("_s +
                              gestures()->hoverText() + u")"_s;
                return false;
            }
            return true;
        };
        int hovered = 0;
        for (qsizetype i = 0; i < layout.nodes.size(); ++i) {
            const QPointF node = layout.nodes.at(i) - QPointF(scroll, 0);
            if (inView(QRectF(node - QPointF(9, 9), QSizeF(18, 18))) &&
                hover(node, u"node %1"_s.arg(i))) {
                faults << mapFaults(u"%1 step %2"_s.arg(stage).arg(i));
                if (overlay()->infoPillText().isEmpty()) {
                    faults << u"%1 step %2: no info pill"_s.arg(stage).arg(i);
                }
                if (!kit::screenshot(window_, u"map-fits-%1-step%2-%3"_s.arg(stage).arg(i).arg(
                                                  window_->width()))) {
                    faults << u"%1 step %2: no picture"_s.arg(stage).arg(i);
                }
                ++hovered;
            }
        }
        for (qsizetype k = 0; k < layout.labels.size(); ++k) {
            const songmap::MapLabel& label = layout.labels.at(k);
            const QRectF shown = label.rect.translated(-scroll, 0);
            if (label.kind == songmap::MapLabel::Kind::ghost && label.visible &&
                inView(shown.adjusted(-12, 0, 12, 0)) &&
                hover(shown.center(), u"ghost %1"_s.arg(k))) {
                faults << mapFaults(u"%1 ghost %2"_s.arg(stage).arg(label.text));
                ++hovered;
            }
        }
        if (hovered < 6) {
            faults << stage + u": only %1 things hovered"_s.arg(hovered);
        }
        return faults;
    }

    static bool clean(const QStringList& faults) {
        for (const QString& fault : faults) {
            qInfo("%s", qPrintable(fault));
        }
        return faults.isEmpty();
    }

private slots:
    void initTestCase() {
        QQuickStyle::setStyle(u"Basic"_s);
        qputenv("VELMORIN_NO_LOOP", "1");
        shell_ = new app::AppShell(this);
        shell_->setClientFactory([this](QObject* parent) -> app::AppShell::ClientParts {
            auto* client =
                new engine::EngineClient(std::make_unique<engine::ManualTimeBase>(1000), parent);
            auto* link = new engine::ClientLink(*client, client);
            link->setOffline(true);
            client_ = client;
            features_ = app::installFeatures(*client, *link);
            client->setActionSender(std::make_unique<kit::FakeSender>(wire_));
            kit::ClientSetters(*client).setConnected(true);
            return {client, features_};
        });
        qml_ = new QQmlApplicationEngine(this);
        window_ = kit::loadMainWindow(*qml_);
        QVERIFY(window_);
        // Set in the application's fonts: what fits depends on them.
        QVERIFY2(!ui::registeredFaces().isEmpty(), "the application's fonts were not found");
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        kit::applySnapshot(*client_, crowdedSong(false));
        QTRY_VERIFY(find("surfaceLayer") != nullptr && find("surfaceLayer")->isVisible());
    }

    void cleanupTestCase() {
        // The window goes before the client it shows.
        delete qml_;
        qml_ = nullptr;
    }

    void crowdedMapKeepsItsWordsApart_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440 x 900") << QSize(1440, 900);
        QTest::newRow("1180 x 740") << QSize(1180, 740);
    }
    void crowdedMapKeepsItsWordsApart() {
        QFETCH(QSize, size);
        const QString tag = u"%1x%2"_s.arg(size.width()).arg(size.height());
        // No card left from a row before.
        features_->review()->clearMapConfirm();
        QTRY_VERIFY(!kit::findItem(window_->contentItem(), u"mapBranchCard"_s)->isVisible());
        const int height = size.height() + window_->property("menuBarHeight").toInt();
        window_->resize(size.width(), height);
        QTRY_COMPARE(window_->contentItem()->size(), QSizeF(size.width(), height));
        kit::applySnapshot(*client_, crowdedSong(false));
        QTRY_VERIFY(overlay() != nullptr && layer() != nullptr);
        QTRY_COMPARE(overlay()->size(), find("songMapSlot")->size());
        layer()->sync();
        QCOMPARE(layer()->layout().size.height(), overlay()->height());
        // Crowded: some labels found no place (their pills show on hover).
        QVERIFY(layer()->layout().hidden > 0);
        QVERIFY(!layer()->layout().forks.isEmpty());

        // Playing: every step and ghost take hovered.
        QVERIFY(kit::screenshot(window_, u"map-fits-playing-"_s + tag));
        QVERIFY(clean(hoverAll(u"playing"_s)));
        QVERIFY(kit::screenshot(window_, u"map-fits-playing-hover-"_s + tag));

        // Listening back: the frontier flag with its words, then the hovers.
        kit::applySnapshot(*client_, crowdedSong(true));
        QTRY_VERIFY(layer()->model().reviewing);
        QTRY_VERIFY(
            std::any_of(overlay()->drawnCaptions().cbegin(), overlay()->drawnCaptions().cend(),
                        [](const songmap::DrawnCaption& c) { return c.text == u"flag"_s; }));
        layer()->sync();
        QVERIFY(clean(hoverAll(u"listening"_s)));
        QVERIFY(kit::screenshot(window_, u"map-fits-listening-hover-"_s + tag));

        // Alt-click on a bar: the branch card asks, over no caption.
        QPointF bar(layer()->barToViewX(11.5), overlay()->height() - 40);
        QTest::mouseClick(window_, Qt::LeftButton, Qt::AltModifier,
                          overlay()->mapToScene(bar).toPoint());
        QTRY_VERIFY(features_->review()->branchCard()->mapConfirm().has_value());
        QTRY_COMPARE(find("mapBranchCard")->opacity(), 1.0);
        QVERIFY(clean(mapFaults(u"branch card"_s)));
        QVERIFY(kit::screenshot(window_, u"map-fits-branch-card-"_s + tag));

        // The window's own texts: none over another, the badge beside its button.
        QQuickItem* badge = find("keyBadge-you");
        QQuickItem* remove = find("remove-you");
        QVERIFY(badge != nullptr && remove != nullptr);
        const QRectF badgeRect = badge->mapRectToScene(badge->boundingRect());
        const QRectF removeRect = remove->mapRectToScene(remove->boundingRect());
        QVERIFY2(badgeRect.right() <= removeRect.left(),
                 qPrintable(describe(u"key badge"_s, badgeRect)));
        QVERIFY(clean(kit::overlappingTexts(window_->contentItem()) + kit::cutTexts(badge)));
        features_->review()->clearMapConfirm();

        // Listening back to the finished song: its flag at the end, by the
        // map's right edge, says THE END whole, inside the map.
        QTRY_VERIFY(!kit::findItem(window_->contentItem(), u"mapBranchCard"_s)->isVisible());
        QTest::mouseMove(window_, QPoint(2, 2));
        kit::applySnapshot(*client_, crowdedSong(true, true));
        QTRY_VERIFY(layer()->model().songComplete);
        QTRY_VERIFY(
            std::any_of(overlay()->drawnCaptions().cbegin(), overlay()->drawnCaptions().cend(),
                        [](const songmap::DrawnCaption& c) { return c.text == u"THE END"_s; }));
        QVERIFY(clean(mapFaults(u"finished"_s)));
        QVERIFY(kit::screenshot(window_, u"map-fits-finished-"_s + tag));

        // Paused there: the paused caption beside the playhead stays whole
        // inside the map.
        kit::applySnapshot(*client_, crowdedSong(true, true, true));
        QTRY_VERIFY(std::any_of(
            overlay()->drawnCaptions().cbegin(), overlay()->drawnCaptions().cend(),
            [](const songmap::DrawnCaption& c) { return c.text.endsWith(u"PAUSED"_s); }));
        QVERIFY(clean(mapFaults(u"paused at the end"_s)));
        QVERIFY(kit::screenshot(window_, u"map-fits-paused-end-"_s + tag));
    }
};

VELMORIN_TEST(tst_mapfits, MapFitsTest, Gui)

#include "tst_mapfits.moc"
