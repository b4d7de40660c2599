// The live song map as the user plays it: a window fed by scripted
// snapshots, the listening-back, loop-draft and SUMMON features installed,
// and the mouse driving the map. Asserts on the actions posted and on what
// the map shows.

#include "ReviewRig.h"
#include "Screenshots.h"
#include "SongMapPlugins.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "engine/model/KeyNames.h"
#include "lanes/model/LanesInstall.h"
#include "songmap/model/MapDrafts.h"
#include "songmap/model/MapGeometry.h"
#include "songmap/view/LiveMapOverlay.h"
#include "songmap/view/MapGestureArea.h"
#include "songmap/view/StaticMapLayer.h"
#include "summon/model/SummonInstall.h"
#include "summon/model/SummonModel.h"
#include "ui/ThemeFont.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

constexpr auto viewQml = R"(
import QtQuick
import Velmorin.SongMap

Window {
    id: root
    required property QtObject client
    required property QtObject review
    required property QtObject drafts
    required property QtObject summon
    width: 1000
    height: 360
    visible: true
    color: "#07081A"

    SongMapView {
        objectName: "map"
        anchors.fill: parent
        client: root.client
        review: root.review
        drafts: root.drafts
        summon: root.summon
    }
}
)";

// 64 bars at 120 bpm (a bar lasts 2 s), committed steps at bars 0 to 8,
// listening back available, playing at bar 8.
rig::Snap playing(qint64 bar = 8) {
    rig::Snap snap;
    snap.bar = bar;
    snap.stepBars = {0, 2, 4, 6, 8};
    snap.review = rig::reviewBlock(false, bar, bar);
    return snap;
}

// The first child item of `item` of a QML type ("QQuickText", "QQuickRectangle").
QQuickItem* childOfType(QQuickItem* item, const char* type) {
    for (QQuickItem* child : item->childItems()) {
        if (child->inherits(type)) {
            return child;
        }
    }
    return nullptr;
}

// x on screen of a bar while the map is not scrolled (1000 wide, 64 bars).
double xOfBar(double bar) {
    return 44 + 38 * bar;
}

// A 24-bar song (the map does not scroll) playing at bar 10 with committed
// steps every two bars, named, and the given takes not chosen: (bar, labels).
QByteArray songWithTakes(const QList<std::pair<int, QStringList>>& takes) {
    rig::Snap snap = playing(10);
    snap.songBars = 24;
    snap.plan = {{QStringLiteral("intro"), 0, 8}, {QStringLiteral("verse"), 8, 16}};
    QJsonObject song = QJsonDocument::fromJson(snap.json()).object();
    const QStringList names{QStringLiteral("INTRO"),     QStringLiteral("BUILD"),
                            QStringLiteral("BREAKDOWN"), QStringLiteral("DRUM FILL"),
                            QStringLiteral("DROP"),      QStringLiteral("LIFT")};
    QJsonArray path;
    for (int i = 0; i < names.size(); ++i) {
        path.append(QJsonObject{{QStringLiteral("bar"), 2 * i},
                                {QStringLiteral("label"), names.at(i)},
                                {QStringLiteral("move"), QStringLiteral("build")},
                                {QStringLiteral("step"), i}});
    }
    QJsonArray ghosts;
    for (const auto& [bar, labels] : takes) {
        ghosts.append(QJsonObject{{QStringLiteral("bar"), bar},
                                  {QStringLiteral("labels"), QJsonArray::fromStringList(labels)}});
    }
    song.insert(QStringLiteral("map"),
                QJsonObject{{QStringLiteral("path"), path},
                            {QStringLiteral("ghosts"), ghosts},
                            {QStringLiteral("energy"), QJsonArray{0.2, 0.4, 0.6, 0.8}}});
    return QJsonDocument(song).toJson(QJsonDocument::Compact);
}

} // namespace

class TestLiveMap : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<rig::ReviewRig> rig_;
    songmap::MapDrafts* drafts_ = nullptr;
    summon::SummonModel* summon_ = nullptr;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;

    bool load(const rig::Snap& snap) { return load(snap.json()); }
    bool load(const QByteArray& snapshot) {
        rig_ = std::make_unique<rig::ReviewRig>();
        lanes::installLanes(*rig_->client, *rig_->link);
        drafts_ = songmap::installMapDrafts(*rig_->client, *rig_->review);
        summon_ = summon::installSummon(*rig_->client, *rig_->link);
        kit::applySnapshot(*rig_->client, snapshot);
        engine_ = std::make_unique<QQmlEngine>();
        engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(engine_.get());
        component.setData(viewQml, QUrl());
        if (component.isError()) {
            qWarning() << component.errors();
            return false;
        }
        window_.reset(qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
            {{QStringLiteral("client"), QVariant::fromValue<QObject*>(rig_->client.get())},
             {QStringLiteral("review"), QVariant::fromValue<QObject*>(rig_->review)},
             {QStringLiteral("drafts"), QVariant::fromValue<QObject*>(drafts_)},
             {QStringLiteral("summon"), QVariant::fromValue<QObject*>(summon_)}})));
        if (window_ == nullptr) {
            qWarning() << component.errors();
            return false;
        }
        if (!QTest::qWaitForWindowExposed(window_.get())) {
            return false;
        }
        rig_->sender->clearSent();
        return true;
    }

    template <typename T> T* find(const char* name) {
        return window_->findChild<T*>(QString::fromLatin1(name));
    }

    QPoint at(double bar, double y = 300) const { return QPoint(qRound(xOfBar(bar)), qRound(y)); }

    void drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers mods) {
        QTest::mousePress(window_.get(), Qt::LeftButton, mods, from);
        const QPoint step = (to - from) / 4;
        for (int i = 1; i <= 3; ++i) {
            QTest::mouseMove(window_.get(), from + step * i);
        }
        QTest::mouseMove(window_.get(), to);
        QTest::mouseRelease(window_.get(), Qt::LeftButton, mods, to);
    }

private slots:
    void cleanup() {
        window_.reset();
        engine_.reset();
        rig_.reset();
    }

    // A click on a bar listens from it.
    void clickListensFromBar() {
        QVERIFY(load(playing()));
        QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, at(3.5));
        QCOMPARE(rig_->sender->sentNamed(QStringLiteral("review")),
                 QStringList{QStringLiteral(R"(review {"bar":3})")});
        // A press that wanders 5 pt or more ends in nothing.
        rig_->sender->clearSent();
        drag(at(5.3), at(5.3) + QPoint(8, 0), Qt::NoModifier);
        QVERIFY(rig_->sender->sent().isEmpty());
    }

    // Alt-click (Alt, or Meta) asks first: the card names the bar; Return's
    // operation or the card's BRANCH button confirms.
    void optionClickAsksToBranch_data() {
        QTest::addColumn<Qt::KeyboardModifier>("modifier");
        QTest::addColumn<bool>("byButton");
        QTest::newRow("alt, return") << Qt::AltModifier << false;
        QTest::newRow("meta, branch button") << Qt::MetaModifier << true;
    }
    void optionClickAsksToBranch() {
        QFETCH(Qt::KeyboardModifier, modifier);
        QFETCH(bool, byButton);
        QVERIFY(load(playing()));
        QTest::mouseClick(window_.get(), Qt::LeftButton, modifier, at(3.5));
        QVERIFY(rig_->review->branchCard()->mapConfirm());
        QCOMPARE(rig_->review->branchCard()->mapConfirm()->bar, qint64(3));
        auto* card = find<QQuickItem>("mapBranchCard");
        auto* title = find<QQuickItem>("mapBranchTitle");
        QVERIFY(card && title);
        QTRY_COMPARE(card->opacity(), 1.0);
        QCOMPARE(title->property("text").toString(), QStringLiteral("BRANCH HERE? · BAR 4"));
        QCOMPARE(find<QQuickItem>("mapBranchDetail")->property("text").toString(),
                 QStringLiteral("discards 3 steps after this"));
        // Held at least 220 pt from the edges, 70 pt down.
        QCOMPARE(card->x() + card->width() / 2, 220.0);
        QCOMPARE(card->y() + card->height() / 2, 70.0);
        QVERIFY(rig_->sender->sentNamed(QStringLiteral("review")).isEmpty());

        if (byButton) {
            auto* button = find<QQuickItem>("mapBranchButton");
            QVERIFY(button);
            const QPointF centre =
                button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
            QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        } else {
            rig_->review->branchCard()->confirmPendingMapBranch();
        }
        // Not listening back: the branch moves the song to that bar.
        QCOMPARE(rig_->sender->sentNamed(QStringLiteral("seek")),
                 QStringList{QStringLiteral(R"(seek {"bar":3})")});
        QVERIFY(!rig_->review->branchCard()->mapConfirm());
        // It fades out with what it said.
        QCOMPARE(kit::textsWhileFading(card, {title, find<QQuickItem>("mapBranchDetail")}),
                 QStringList{QStringLiteral("BRANCH HERE? · BAR 4 | discards 3 steps after this")});
    }

    // A press while the card shows only dismisses it.
    void pressDismissesTheCard() {
        QVERIFY(load(playing()));
        QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::AltModifier, at(3.5));
        QVERIFY(rig_->review->branchCard()->mapConfirm());
        QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, at(1.5));
        QVERIFY(!rig_->review->branchCard()->mapConfirm());
        QVERIFY(rig_->sender->sentNamed(QStringLiteral("review")).isEmpty());
    }

    // The card is a place of its own over the map: the pointer resting on it
    // beside its buttons, or a tap there, never reaches the map. Its buttons
    // are the banner's: a 10.5 pt semibold title, the banner's fills and
    // outline, and CANCEL's title white under the pointer.
    void theBranchCardKeepsThePointer() {
        QVERIFY(load(playing()));
        QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::AltModifier, at(3.5));
        auto* card = find<QQuickItem>("mapBranchCard");
        auto* gestures = find<songmap::MapGestureArea>("mapGestures");
        auto* branch = find<QQuickItem>("mapBranchButton");
        auto* cancel = find<QQuickItem>("mapCancelButton");
        QVERIFY(card && gestures && branch && cancel);
        QTRY_COMPARE(card->opacity(), 1.0);
        rig_->sender->clearSent();
        const auto title = [](QQuickItem* button) { return childOfType(button, "QQuickText"); };
        const auto capsule = [](QQuickItem* button) {
            return childOfType(button, "QQuickRectangle");
        };
        const auto colour = [](QQuickItem* item, const char* name) {
            return item->property(name).value<QColor>();
        };
        const auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };

        const QFont expected = ui::themeFont({true, false, false, 10.5, ui::FontWeight::semibold});
        for (QQuickItem* button : {branch, cancel}) {
            const QFont font = title(button)->property("font").value<QFont>();
            QCOMPARE(font.family(), expected.family());
            QCOMPARE(font.pointSizeF(), expected.pointSizeF());
            QCOMPARE(font.weight(), expected.weight());
            QCOMPARE(button->height(), 22.0);
        }
        QCOMPARE(colour(capsule(branch), "color").name(), QStringLiteral("#4fe3ff"));
        QVERIFY(near(colour(capsule(branch), "color").alphaF(), 0.9));
        // CANCEL is white at 0.7: its fill 0.1 of that, its outline 0.55.
        QVERIFY(near(colour(capsule(cancel), "color").alphaF(), 0.07));
        QVERIFY(near(colour(capsule(cancel), "outlineColor").alphaF(), 0.385));
        QVERIFY(near(colour(title(cancel), "color").alphaF(), 0.7));

        // Over the map the map answers; on the card, beside the buttons and
        // in CANCEL's corner outside its capsule, nothing under it does.
        QCOMPARE(kit::cursorAt(window_.get(), at(3.5)), Qt::CrossCursor);
        QCOMPARE(gestures->hoverText(), QStringLiteral("bar 3"));
        const QPoint beside = card->mapToScene(QPointF(6, card->height() / 2)).toPoint();
        const QPoint corner = cancel->mapToScene(QPointF(1.5, 1.5)).toPoint();
        for (const QPoint& p : {beside, corner}) {
            QCOMPARE(kit::cursorAt(window_.get(), p), Qt::ArrowCursor);
            QCOMPARE(gestures->hoverText(), QString());
            QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, p);
            QVERIFY(rig_->review->branchCard()->mapConfirm());
        }
        QCOMPARE(rig_->sender->sent(), QStringList());

        // Resting on CANCEL: its title turns white, its fill brightens.
        const QPoint onCancel = kit::centreOf(cancel);
        QCOMPARE(kit::cursorAt(window_.get(), onCancel), Qt::PointingHandCursor);
        QCOMPARE(colour(title(cancel), "color"), QColor(Qt::white));
        QVERIFY(near(colour(capsule(cancel), "color").alphaF(), 0.154));
        QVERIFY(kit::screenshot(window_.get(), QStringLiteral("map-card-cancel-hovered"), 0));
        QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, onCancel);
        QVERIFY(!rig_->review->branchCard()->mapConfirm());
    }

    // A double click on a button of the card ends with the card: the second
    // press lands on the card while it fades out, not on the map under it.
    void aDoubleClickEndsOnTheMapCard_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("branch") << "mapBranchButton"
                                << QStringList{QStringLiteral(R"(seek {"bar":3})")};
        QTest::newRow("cancel") << "mapCancelButton" << QStringList{};
    }
    void aDoubleClickEndsOnTheMapCard() {
        QFETCH(QString, button);
        QFETCH(QStringList, expected);
        QVERIFY(load(playing()));
        QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::AltModifier, at(3.5));
        auto* card = find<QQuickItem>("mapBranchCard");
        QVERIFY(card);
        QTRY_COMPARE(card->opacity(), 1.0);
        rig_->sender->clearSent();

        auto* target = window_->findChild<QQuickItem*>(button);
        QVERIFY(target);
        const QPoint on = kit::centreOf(target);
        kit::handDoubleClick(window_.get(), on);
        QVERIFY(!rig_->review->branchCard()->mapConfirm());
        QTRY_COMPARE(card->opacity(), 0.0);
        QCOMPARE(rig_->sender->sent(), expected);
    }

    // Shift-drag draws a live draft while dragging and asks for the loop on release.
    void shiftDragRequestsALoop_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<QString>("request");
        QTest::newRow("leftwards") << 10.4 << 2.2 << R"(loop {"bars":9,"start":2})";
        QTest::newRow("rightwards") << 3.5 << 6.2 << R"(loop {"bars":4,"start":3})";
        QTest::newRow("inside one bar") << 7.2 << 7.8 << R"(loop {"bars":1,"start":7})";
    }
    void shiftDragRequestsALoop() {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(QString, request);
        QVERIFY(load(playing()));
        auto* overlay = find<songmap::LiveMapOverlay>("liveMapOverlay");
        QVERIFY(overlay);
        QTest::mousePress(window_.get(), Qt::LeftButton, Qt::ShiftModifier, at(from));
        QTest::mouseMove(window_.get(), at(to));
        QVERIFY(drafts_->loopDraft());
        QVERIFY(drafts_->loopDraft()->live);
        // The draft is in the frame the overlay draws.
        const songmap::LiveMapFrame frame = overlay->currentFrame();
        QVERIFY(frame.loopDraft);
        QVERIFY(frame.loopDraft->live);
        QVERIFY(!frame.hover); // no captions during a drag
        const int frames = overlay->frames();
        QTRY_VERIFY(overlay->frames() > frames);
        QTest::mouseRelease(window_.get(), Qt::LeftButton, Qt::ShiftModifier, at(to));
        QCOMPARE(rig_->sender->sentNamed(QStringLiteral("loop")), QStringList{request});
        QVERIFY(drafts_->loopDraft());
        QVERIFY(!drafts_->loopDraft()->live);
    }

    // The song plays on while the pointer holds still: the map scrolls under
    // it, and the release asks for the span the draft showed at the last
    // move, not for the bar under the pointer after the scroll.
    void aLoopDragSendsTheSpanItShows() {
        QVERIFY(load(playing(20)));
        auto* layer = find<songmap::StaticMapLayer>("staticMapLayer");
        QVERIFY(layer);
        QTRY_VERIFY(layer->scroll() > 0);
        const QPoint from(300, 300);
        const QPoint to(420, 300);
        QTest::mousePress(window_.get(), Qt::LeftButton, Qt::ShiftModifier, from);
        QTest::mouseMove(window_.get(), to);
        QVERIFY(drafts_->loopDraft());
        const qint64 start = drafts_->loopDraft()->span.start;
        const qint64 bars = drafts_->loopDraft()->span.bars;
        const double scroll = layer->scroll();
        rig_->time->advance(6.0); // three bars on
        rig_->apply(playing(23));
        QTRY_VERIFY(layer->scroll() > scroll + 2 * layer->pixelsPerBar());
        QCOMPARE(drafts_->loopDraft()->span.start, start);
        QCOMPARE(drafts_->loopDraft()->span.bars, bars);
        QTest::mouseRelease(window_.get(), Qt::LeftButton, Qt::ShiftModifier, to);
        QCOMPARE(
            rig_->sender->sentNamed(QStringLiteral("loop")),
            QStringList{QStringLiteral(R"(loop {"bars":%1,"start":%2})").arg(bars).arg(start)});
    }

    // The same for a scrub: released where the pointer last was, it listens
    // from the bar its target showed.
    void aScrubListensFromTheBarItShows() {
        QVERIFY(load(playing(20)));
        auto* layer = find<songmap::StaticMapLayer>("staticMapLayer");
        auto* gestures = find<songmap::MapGestureArea>("mapGestures");
        QVERIFY(layer && gestures);
        QTRY_VERIFY(layer->scroll() > 0);
        const QPoint head(
            qRound(layer->barToViewX(rig_->client->playheadBarAt(rig_->client->now()))), 300);
        const QPoint to = head - QPoint(150, 0);
        QTest::mousePress(window_.get(), Qt::LeftButton, Qt::NoModifier, head);
        QTest::mouseMove(window_.get(), to);
        QVERIFY(gestures->scrubBar());
        const qint64 shown = std::llround(*gestures->scrubBar());
        const double scroll = layer->scroll();
        rig_->time->advance(6.0);
        rig_->apply(playing(23));
        QTRY_VERIFY(layer->scroll() > scroll + 2 * layer->pixelsPerBar());
        QTest::mouseRelease(window_.get(), Qt::LeftButton, Qt::NoModifier, to);
        QCOMPARE(rig_->sender->sentNamed(QStringLiteral("review")),
                 QStringList{QStringLiteral(R"(review {"bar":%1})").arg(shown)});
    }

    // Ctrl-drag (Ctrl) shapes the section's energy and commits it on release.
    void ctrlDragShapesEnergy() {
        QVERIFY(load(playing()));
        drag(at(2.5, 250), at(2.5, 90), Qt::ControlModifier);
        const bool posted = !rig_->sender->sentNamed(QStringLiteral("summon")).isEmpty();
        const bool explained =
            std::any_of(rig_->shown.cbegin(), rig_->shown.cend(), [](const QString& t) {
                return t.startsWith(QStringLiteral("Editing the curve needs a newer sound engine"));
            });
        QVERIFY2(posted || explained, qPrintable(rig_->sender->sent().join(u'\n')));
        QVERIFY(rig_->sender->sentNamed(QStringLiteral("review")).isEmpty());
        QVERIFY(rig_->sender->sentNamed(QStringLiteral("loop")).isEmpty());
    }

    // Dragging the playhead scrubs; the release listens from the rounded bar.
    void playheadDragScrubs() {
        QVERIFY(load(playing()));
        auto* gestures = find<songmap::MapGestureArea>("mapGestures");
        QVERIFY(gestures);
        QTest::mouseMove(window_.get(), at(8, 300));
        QCOMPARE(gestures->hoverText(), QStringLiteral("playhead"));
        QCOMPARE(gestures->cursorShape(), int(Qt::SizeHorCursor));
        QTest::mousePress(window_.get(), Qt::LeftButton, Qt::NoModifier, at(8, 300));
        QTest::mouseMove(window_.get(), at(4.45, 300));
        QVERIFY(gestures->scrubBar());
        QCOMPARE(gestures->cursorShape(), int(Qt::ClosedHandCursor));
        QTest::mouseRelease(window_.get(), Qt::LeftButton, Qt::NoModifier, at(4.6, 300));
        QCOMPARE(rig_->sender->sentNamed(QStringLiteral("review")),
                 QStringList{QStringLiteral(R"(review {"bar":5})")});
        // A press on the playhead that does not move listens from its own bar.
        rig_->sender->clearSent();
        QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, at(8, 300));
        QCOMPARE(rig_->sender->sentNamed(QStringLiteral("review")),
                 QStringList{QStringLiteral(R"(review {"bar":8})")});
    }

    // An engine that seeks but cannot listen back: neither a plain click nor
    // the end of a scrub rewinds (that would erase the steps after it); each
    // says how to branch instead.
    void seekOnlyEngineNeverRewindsOnAPlainGesture() {
        rig::Snap snap = playing();
        snap.review.reset();
        QVERIFY(load(snap));
        auto* gestures = find<songmap::MapGestureArea>("mapGestures");
        QVERIFY(gestures);
        QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, at(3.5));
        QTest::mousePress(window_.get(), Qt::LeftButton, Qt::NoModifier, at(8, 300));
        QTest::mouseMove(window_.get(), at(4.45, 300));
        QVERIFY(gestures->scrubBar());
        QTest::mouseRelease(window_.get(), Qt::LeftButton, Qt::NoModifier, at(4.6, 300));
        rig_->sender->flush();
        QCOMPARE(rig_->sender->sent(), QStringList{});
        const QString notice = QStringLiteral("Listening back needs a newer sound engine / ") +
                               engine::platformKeys(QStringLiteral(
                                   "⌥-click to branch there instead (that erases what follows)."));
        // The same notice (shown once while it stays up).
        QVERIFY(!rig_->shown.isEmpty());
        for (const QString& shown : std::as_const(rig_->shown)) {
            QCOMPARE(shown, notice);
        }
        QVERIFY(!rig_->review->branchCard()->mapConfirm());
    }

    // Hovering tells what a click would do.
    void hoverCaptions() {
        QVERIFY(load(playing()));
        auto* gestures = find<songmap::MapGestureArea>("mapGestures");
        auto* overlay = find<songmap::LiveMapOverlay>("liveMapOverlay");
        QTest::mouseMove(window_.get(), at(3.5));
        QCOMPARE(gestures->hoverText(), QStringLiteral("bar 3"));
        QCOMPARE(gestures->cursorShape(), int(Qt::CrossCursor));
        gestures->setDebugHover(2);
        QCOMPARE(
            overlay->infoPillText(),
            QStringLiteral("STEP 2  ·  bar 5  ·  click: listen from here · Alt-click: branch"));
        gestures->setDebugHover(-1000);
        QCOMPARE(gestures->hoverText(), QStringLiteral("header 0"));
        QCOMPARE(overlay->infoPillText(), QString());
    }

    // The info pill is glass like the caption pills around it: a line of
    // white along its top, 1 pt inside its edge, over its body.
    void infoPillHasTheGlassHighlight() {
        QVERIFY(load(playing()));
        auto* gestures = find<songmap::MapGestureArea>("mapGestures");
        auto* overlay = find<songmap::LiveMapOverlay>("liveMapOverlay");
        gestures->setDebugHover(2);
        const QString text = overlay->infoPillText();
        QVERIFY(!text.isEmpty());
        QRectF pill;
        QTRY_VERIFY([&] {
            overlay->update();
            for (const songmap::DrawnCaption& caption : overlay->drawnCaptions()) {
                if (caption.text == text) {
                    pill = overlay->mapRectToScene(caption.rect);
                    return true;
                }
            }
            return false;
        }());
        const QImage shot = window_->grabWindow();
        const auto lightness = [&shot](double x, double y) {
            return QColor(
                       shot.pixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))))
                .lightness();
        };
        const double x = pill.center().x();
        QVERIFY2(lightness(x, pill.top() + 1.2) - lightness(x, pill.top() + 2.6) >= 6,
                 qPrintable(QStringLiteral("%1 against %2")
                                .arg(lightness(x, pill.top() + 1.2))
                                .arg(lightness(x, pill.top() + 2.6))));
    }

    // Alt read as the keyboard holds it now: released or pressed under a
    // still pointer, the caption changes at once, also while the map rests,
    // and a click then does what the caption says.
    void theCaptionFollowsAltUnderAStillPointer_data() {
        QTest::addColumn<bool>("motion");
        QTest::newRow("moving map") << true;
        QTest::newRow("resting map") << false;
    }
    void theCaptionFollowsAltUnderAStillPointer() {
        QFETCH(bool, motion);
        QVERIFY(load(playing()));
        auto* map = find<QQuickItem>("map");
        auto* overlay = find<songmap::LiveMapOverlay>("liveMapOverlay");
        QVERIFY(map && overlay);
        map->setProperty("motion", motion);
        const auto barCaption = [overlay] {
            for (const songmap::DrawnCaption& caption : overlay->drawnCaptions()) {
                if (caption.text.startsWith(QStringLiteral("BAR "))) {
                    return caption.text;
                }
            }
            return QString();
        };
        const QString branch =
            QStringLiteral("BAR 7  ·  ") +
            engine::platformKeys(QStringLiteral("⌥ branch here · discards 1 step"));
        const QString listen = QStringLiteral("BAR 7  ·  ") +
                               engine::platformKeys(QStringLiteral("listen from here · ⌥ branch"));
        // Alt held, the pointer comes from the left to rest on bar 7's foot.
        const QPoint foot = at(6.5, 350);
        QTest::keyPress(window_.get(), Qt::Key_Alt, Qt::AltModifier);
        QTest::mouseEvent(QTest::MouseMove, window_.get(), Qt::NoButton, Qt::AltModifier,
                          foot - QPoint(30, 0));
        QTest::mouseEvent(QTest::MouseMove, window_.get(), Qt::NoButton, Qt::AltModifier, foot);
        QTRY_COMPARE(barCaption(), branch);
        // Released without moving: listen, and a click listens.
        QTest::keyRelease(window_.get(), Qt::Key_Alt, Qt::NoModifier);
        QTRY_COMPARE(barCaption(), listen);
        QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, foot);
        QCOMPARE(rig_->sender->sentNamed(QStringLiteral("review")),
                 QStringList{QStringLiteral(R"(review {"bar":6})")});
        QVERIFY(!rig_->review->branchCard()->mapConfirm());
        // Pressed again without moving: branch, and a click asks to branch.
        rig_->sender->clearSent();
        QTest::keyPress(window_.get(), Qt::Key_Alt, Qt::AltModifier);
        QTRY_COMPARE(barCaption(), branch);
        QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::AltModifier, foot);
        QVERIFY(rig_->review->branchCard()->mapConfirm());
        QCOMPARE(rig_->review->branchCard()->mapConfirm()->bar, qint64(6));
        QCOMPARE(rig_->sender->sentNamed(QStringLiteral("review")), QStringList());
        QTest::keyRelease(window_.get(), Qt::Key_Alt, Qt::NoModifier);
    }

    // Hovering a step, or one of its takes, shows every take of that step as
    // a pill, moved off the map's labels where need be. Each pill answers
    // where it is drawn: the pointer moved onto it hovers that take, the pill
    // stays under the pointer, and a click there asks to branch onto it.
    void revealedPillsAnswerWhereTheyAreDrawn_data() {
        using Takes = QList<std::pair<int, QStringList>>;
        QTest::addColumn<QSize>("size");
        QTest::addColumn<Takes>("takes");
        const Takes crowded{{4,
                             {QStringLiteral("DRUM FILL"), QStringLiteral("BREAKDOWN"),
                              QStringLiteral("HALF TIME"), QStringLiteral("FILTER SWEEP")}},
                            {6, {QStringLiteral("TAPE STOP"), QStringLiteral("RISER")}},
                            {8,
                             {QStringLiteral("LIFT"), QStringLiteral("DROP"),
                              QStringLiteral("SWAP BASS"), QStringLiteral("KEY CHANGE")}}};
        const Takes apart{{2,
                           {QStringLiteral("ALPHA TAKE"), QStringLiteral("BETA TAKE"),
                            QStringLiteral("GAMMA TAKE"), QStringLiteral("DELTA TAKE")}}};
        QTest::newRow("crowded, 1000 x 360") << QSize(1000, 360) << crowded;
        QTest::newRow("crowded, 1180 x 300") << QSize(1180, 300) << crowded;
        QTest::newRow("four takes, 1180 x 300") << QSize(1180, 300) << apart;
        QTest::newRow("four takes, 1440 x 420") << QSize(1440, 420) << apart;
    }
    void revealedPillsAnswerWhereTheyAreDrawn() {
        using Takes = QList<std::pair<int, QStringList>>;
        QFETCH(QSize, size);
        QFETCH(Takes, takes);
        QVERIFY(load(songWithTakes(takes)));
        window_->resize(size);
        auto* layer = find<songmap::StaticMapLayer>("staticMapLayer");
        auto* overlay = find<songmap::LiveMapOverlay>("liveMapOverlay");
        auto* gestures = find<songmap::MapGestureArea>("mapGestures");
        QVERIFY(layer && overlay && gestures);
        QTRY_COMPARE(overlay->width(), double(size.width()));
        layer->sync();
        const songmap::MapLayout layout = layer->layout();
        QCOMPARE(layer->scroll(), 0.0);
        QVERIFY(layout.hidden > 0);
        // The pills of the next frame drawn after now.
        const auto pills = [overlay] {
            const int frames = overlay->frames();
            QList<songmap::DrawnCaption> out;
            if (!QTest::qWaitFor([&] { return overlay->frames() > frames; }, 5000)) {
                return out;
            }
            for (const songmap::DrawnCaption& caption : overlay->drawnCaptions()) {
                if (caption.label >= 0) {
                    out.append(caption);
                }
            }
            return out;
        };
        const auto drawnFor = [&](qsizetype label) {
            for (const songmap::DrawnCaption& pill : pills()) {
                if (pill.label == label) {
                    return pill.rect;
                }
            }
            return QRectF();
        };
        // Where the pointer rests to reveal: each node, each visible take.
        QList<std::pair<QPointF, QString>> rests;
        for (qsizetype i = 0; i < layout.nodes.size(); ++i) {
            rests.append({layout.nodes.at(i), QStringLiteral("node %1").arg(i)});
        }
        for (qsizetype k = 0; k < layout.labels.size(); ++k) {
            const songmap::MapLabel& label = layout.labels.at(k);
            if (label.kind == songmap::MapLabel::Kind::ghost && label.visible) {
                rests.append({label.rect.center(), QStringLiteral("ghost %1").arg(k)});
            }
        }
        int moved = 0;
        int revealed = 0;
        bool clicked = false;
        for (const auto& [rest, hover] : rests) {
            QTest::mouseMove(window_.get(), rest.toPoint());
            QTRY_COMPARE(gestures->hoverText(), hover);
            const QList<songmap::DrawnCaption> shown = pills();
            for (const songmap::DrawnCaption& pill : shown) {
                const songmap::MapLabel& label = layout.labels.at(pill.label);
                if (!pill.rect.intersects(label.rect)) {
                    ++moved;
                }
                ++revealed;
                const QPoint onPill = pill.rect.center().toPoint();
                QTest::mouseMove(window_.get(), onPill);
                QTRY_COMPARE(gestures->hoverText(), QStringLiteral("ghost %1").arg(pill.label));
                QVERIFY2(drawnFor(pill.label).contains(onPill),
                         qPrintable(hover + QStringLiteral(": ") + label.full));
                if (!clicked && !label.visible) {
                    QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, onPill);
                    const auto& confirm = rig_->review->branchCard()->mapConfirm();
                    QVERIFY(confirm && confirm->ghost);
                    QCOMPARE(confirm->ghost->full, label.full);
                    rig_->review->clearMapConfirm();
                    clicked = true;
                }
                QTest::mouseMove(window_.get(), rest.toPoint());
                QTRY_COMPARE(gestures->hoverText(), hover);
            }
        }
        QVERIFY(revealed > 0);
        QVERIFY(clicked);
        QVERIFY(moved > 0);
    }

    // The map scrolls with the clock and keeps the playhead at 38 %.
    void followsTheMovingClock() {
        QVERIFY(load(playing()));
        auto* layer = find<songmap::StaticMapLayer>("staticMapLayer");
        auto* overlay = find<songmap::LiveMapOverlay>("liveMapOverlay");
        QVERIFY(layer && overlay);
        QTRY_COMPARE(layer->scroll(), 0.0);
        // Particles flow along the river of the committed steps in view.
        QTRY_VERIFY(overlay->particles() > 0);
        QVERIFY(overlay->particles() <= 400);
        // The engine's snapshots move the song on; the clock runs between them.
        qint64 previous = 8;
        for (const qint64 bar : {18, 30, 40}) {
            rig_->time->advance(2.0 * static_cast<double>(bar - previous));
            rig_->apply(playing(bar));
            previous = bar;
            rig_->time->advance(0.5); // a beat into the bar
            const double pos = rig_->client->playheadBarAt(rig_->client->now());
            QVERIFY(pos > static_cast<double>(bar));
            QTRY_COMPARE(layer->position(), pos);
            const double expected = songmap::mapScrollOffset(pos, 1000, 64).offset;
            QTRY_COMPARE(layer->scroll(), expected);
            QCOMPARE(songmap::mapContentX(pos, layer->fullWidth(), 64) - layer->scroll(), 380.0);
        }
        QCOMPARE(layer->scroll(), 1184.0 + 9.5); // bar 40.25
        // Near the end the song's end meets the right edge and the playhead moves on.
        rig_->time->advance(40.0);
        rig_->apply(playing(60));
        QTRY_COMPARE(layer->scroll(), layer->maxScroll());
    }

    // With motion off and nothing dragged the overlay stays idle.
    void idleWithoutMotion() {
        QVERIFY(load(playing()));
        auto* map = find<QQuickItem>("map");
        auto* overlay = find<songmap::LiveMapOverlay>("liveMapOverlay");
        // With motion on the overlay is on the window's frame tick.
        QVERIFY(overlay->ticking());
        map->setProperty("motion", false);
        QVERIFY(!overlay->animating());
        QVERIFY(!overlay->ticking());
        // A drag runs the timeline again.
        QTest::mousePress(window_.get(), Qt::LeftButton, Qt::ShiftModifier, at(3.5));
        QVERIFY(overlay->animating());
        QVERIFY(overlay->ticking());
        QTest::mouseRelease(window_.get(), Qt::LeftButton, Qt::ShiftModifier, at(3.5));
        QVERIFY(!overlay->animating());
        QVERIFY(!overlay->ticking());
        // A hidden map is not drawn, whatever the motion.
        map->setProperty("motion", true);
        QVERIFY(overlay->ticking());
        map->setVisible(false);
        QVERIFY(!overlay->ticking());
    }

    // A resize while the surface rests draws the overlay again for the new
    // size, with no pointer passing and no tick: the paused pill stays beside
    // the playhead at every size.
    void aResizeAtRestRedrawsTheOverlay() {
        rig::Snap paused = playing();
        paused.running = false;
        paused.transport = QStringLiteral("paused");
        QVERIFY(load(paused));
        auto* map = find<QQuickItem>("map");
        auto* layer = find<songmap::StaticMapLayer>("staticMapLayer");
        auto* overlay = find<songmap::LiveMapOverlay>("liveMapOverlay");
        QVERIFY(map && layer && overlay);
        map->setProperty("motion", false);
        QTRY_VERIFY(!overlay->ticking());
        // The pointer is away: nothing passes over the map after the resize.
        QTest::mouseMove(window_.get(), QPoint(-40, -40));
        const auto pausedPill = [overlay] {
            for (const songmap::DrawnCaption& caption : overlay->drawnCaptions()) {
                if (caption.text.contains(QStringLiteral("PAUSED"))) {
                    return caption.rect;
                }
            }
            return QRectF();
        };
        const double pos = rig_->client->playheadBarAt(rig_->client->now());
        for (const QSize size : {QSize(1440, 500), QSize(1180, 400), QSize(1000, 360)}) {
            window_->resize(size);
            QTRY_COMPARE(overlay->width(), double(size.width()));
            QVERIFY(!overlay->ticking());
            QTRY_COMPARE(pausedPill().left(), layer->barToViewX(pos) + 2);
            QCOMPARE(layer->fullWidth(), songmap::mapScrollOffset(pos, size.width(), 64).fullWidth);
        }
    }

    // Once the song pauses only the paused caption breathes, a few frames a
    // second and off the frame tick; playing again puts the map back on it.
    void pausedMapBreathes() {
        QVERIFY(load(playing()));
        auto* overlay = find<songmap::LiveMapOverlay>("liveMapOverlay");
        QVERIFY(overlay->ticking());
        rig::Snap paused = playing();
        paused.running = false;
        paused.transport = QStringLiteral("paused");
        rig_->apply(paused);
        QTRY_VERIFY(!overlay->ticking());
        const int frames = overlay->frames();
        QTRY_VERIFY(overlay->frames() >= frames + 2);
        rig_->apply(playing());
        QTRY_VERIFY(overlay->ticking());
    }
};

VELMORIN_TEST(tst_livemap, TestLiveMap, Gui)
#include "tst_livemap.moc"
