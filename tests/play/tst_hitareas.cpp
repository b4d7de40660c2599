// The play surface's round and capsule controls under the pointer, as a
// person meets them: resting the pointer just inside and just outside each
// shape (inside its rectangle), and clicking there. Only inside does the
// control answer: its cursor, its tooltip and its click.

#include "ClientSetters.h"
#include "LanesRig.h"
#include "PlayPlugins.h"
#include "ReviewRig.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "lanes/model/LanesInstall.h"
#include "lanes/model/Recorder.h"
#include "play/model/Atmos.h"
#include "play/model/AtmosInstall.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <memory>
#include <numbers>

using namespace rig;

namespace {

// The key row over the transport bar and the knobs, and a lane's badge and
// ATMOS plate, as the surface places them.
constexpr auto surfaceQml = R"(
import QtQuick
import Velmorin.UI
import Velmorin.Play

Window {
    id: root
    required property EngineClient client
    required property ClientLink link
    required property ListeningBack review
    required property Atmos atmos
    required property Recording recorder
    property int exportToggles: 0
    width: 1200
    height: 700
    visible: true
    color: Theme.ink

    KeyRowView {
        x: 30
        y: 60
        width: 1140
        client: root.client
        link: root.link
        review: root.review
        motion: false
    }

    TransportView {
        x: 20
        y: 300
        height: 290
        client: root.client
        link: root.link
        review: root.review
        atmos: root.atmos
        recorder: root.recorder
        motion: false
        onExportMenuToggled: root.exportToggles++
    }

    KnobsView {
        x: 416
        y: 300
        width: 460
        client: root.client
        link: root.link
    }

    BarsBadge {
        objectName: "barsBadge"
        x: 920
        y: 480
        bars: 8
    }

    AtmosLaneCaption {
        objectName: "laneCaption"
        x: 920
        y: 520
        fallbackName: "Atmos lane"
        rowH: 40
    }
}
)";

// Decides how controlsAnswerInsideTheirShapeOnly() finds the radius of the top-left rounding: half
// the width for a circle, half the height for a capsule, and the row's own size for a rounded
// rectangle.
enum class ShapeKind { Circle, Capsule, Rounded };

} // namespace

// The shape column of the data table carries this type through Qt's meta-type system. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ShapeKind)

class TestHitAreas : public QObject {
    Q_OBJECT

    std::unique_ptr<ReviewRig> m_rig;
    // Set again by init() for each data row, along with m_recorder. Both are plain pointers that
    // this class never deletes.
    play::Atmos* m_atmos = nullptr;
    lanes::Recorder* m_recorder = nullptr;
    QQmlEngine m_engine;
    // Declared after the engine, so it is destroyed first if the test object goes away while a
    // window is still open. Its QML items need the engine that made them.
    std::unique_ptr<QQuickWindow> m_window;

    // Puts the client in a stopped state with the review block switched on at the given bar. The
    // three situations that begin by listening share it, so their cards and buttons start from the
    // same snapshot.
    void listenAt(qint64 bar) {
        Snap s;
        s.bar = bar;
        s.running = false;
        s.transport = QStringLiteral("stopped");
        s.stepBars = {2, 4, 6, 8, 10};
        s.review = reviewBlock(true, bar, 30);
        m_rig->apply(s);
    }

    // Sets the window up as the row's situation says.
    void arrange(const QString& situation) {
        // "composing" has no branch here: it means the state init() has already applied. A
        // misspelt situation would fall through in the same way, without a failure, so the names
        // must match the data tables exactly.
        if (situation == QLatin1String("listening")) {
            listenAt(3);
        } else if (situation == QLatin1String("key card")) {
            listenAt(3);
            m_rig->link->press(2); // the first press while listening asks first
            // A failed QVERIFY in a helper is recorded but by default returns only from the
            // helper, so the test body goes on and looks for a card that isn't there. It also
            // makes sure that Cancel has a pending question to clear.
            QVERIFY(m_rig->review->reviewConfirm());
        } else if (situation == QLatin1String("ATMOS card")) {
            listenAt(3);
            m_atmos->atmosNext(); // waits for the branch
            QVERIFY(m_atmos->atmosConfirm());
        } else if (situation == QLatin1String("song complete")) {
            // A fresh Snap rather than a changed copy of init()'s, so the fields not set here go
            // back to their defaults, the review block among them.
            Snap s;
            s.complete = true;
            s.running = false;
            s.transport = QStringLiteral("stopped");
            m_rig->apply(s);
        } else if (situation == QLatin1String("overdub")) {
            // Recording state is handed straight to the recorder instead of going through a
            // snapshot. The undoPass capsule is looked for in this state only.
            lanes::RecUI rec;
            rec.passes = 2;
            rec.overdub = true;
            m_recorder->setRec(rec);
        }
    }

    // The bounds of the control's shape in window coordinates: the item's
    // rectangle, its face (a drawn control's rectangle less its margin), or
    // the part of it the control draws its shape in.
    QRectF shapeBounds(QQuickItem* item, double diameter) const {
        // Starts from the whole item in its own coordinates, then narrows it by whichever property
        // the item has. property() gives an invalid QVariant for an unknown name, and the first
        // match wins: buttonRect, then dialCentre, then bleed.
        QRectF r(0, 0, item->width(), item->height());
        if (item->property("buttonRect").isValid()) {
            r = item->property("buttonRect").toRectF();
        } else if (item->property("dialCentre").isValid()) {
            // The dial is 88 across and the item also holds its title, so the square is built
            // round the dial's centre. A centre at (60, 50) gives a square from (16, 6) to (104,
            // 94).
            const QPointF c = item->property("dialCentre").toPointF();
            r = QRectF(c.x() - 44, c.y() - 44, 88, 88);
        } else if (item->property("bleed").isValid()) {
            // The bleed is taken off each side: an item of 100 × 38 with a bleed of 4 leaves 92 ×
            // 30 at (4, 4). With a capsuleWidth of 60, the capsule is centred across that face,
            // from x 20 to 80, and keeps its top edge.
            const double bleed = item->property("bleed").toDouble();
            r = r.adjusted(bleed, bleed, -bleed, -bleed);
            if (item->property("capsuleWidth").isValid()) {
                const double w = item->property("capsuleWidth").toDouble();
                r = QRectF(r.center().x() - w / 2, r.top(), w, 30);
            }
        }
        // A circle smaller than its face shares the face's centre. With a diameter of 0 the bounds
        // found above stand as they are.
        if (diameter > 0) {
            r = QRectF(r.center().x() - diameter / 2, r.center().y() - diameter / 2, diameter,
                       diameter);
        }
        // The scene's coordinates are the window's, which is what QTest::mouseClick() and the
        // cursor check take.
        return item->mapRectToScene(r);
    }

    // Everything a click on these controls changes.
    QString effects() const {
        QQuickItem* clear = kit::findItem(m_window.get(), QStringLiteral("clearButton"));
        // Five parts between slashes: the commands sent, the export count, the ATMOS question, the
        // key question or -1 for none, and CLEAR's label. With nothing sent, toggled or asked it
        // reads "/0//-1/" and then the label. aHeldClickActs() matches on these slashes, so a new
        // or moved part would change what its expected texts mean.
        return m_rig->sender->sent().join(u'|') + u'/' +
               m_window->property("exportToggles").toString() + u'/' +
               m_atmos->atmosConfirmValue().toString() + u'/' +
               QString::number(m_rig->review->reviewConfirm().value_or(-1)) + u'/' +
               clear->property("labelText").toString();
    }

private slots:
    // Lets the engine find the Velmorin modules among the compiled-in resources. It has to come
    // before the first window is loaded, and once is enough because the engine lives through the
    // whole run.
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    // Builds a new rig, models and window for each data row, so that a click in one row can't
    // colour the next. The models are installed on the rig before the window is loaded, because
    // the QML root requires them as initial properties.
    void init() {
        m_rig = std::make_unique<ReviewRig>();
        m_recorder =
            lanes::installLanes(*m_rig->client, *m_rig->link, std::make_unique<FakeWatcher>())
                .recorder;
        m_atmos = play::installAtmos(*m_rig->client, *m_rig->link, *m_rig->review);
        kit::ClientSetters setters(*m_rig->client);
        Snap s;
        s.bar = 8;
        s.running = false;
        s.transport = QStringLiteral("stopped");
        s.review = reviewBlock(false, 8, 30);
        m_rig->apply(s);
        // These come after apply(), so the snapshot can't have the last word on them.
        setters.setEngineHasTransport(true);
        setters.setEngineHasRecording(true);
        // Starts from the client's present knobs, so that only the length differs.
        engine::Knobs knobs = m_rig->client->knobs();
        knobs.length = 63; // a press snaps it to 64 and sends that
        setters.setKnobs(knobs);
        QString error;
        // The root declares these five properties as required, so loading fails if one is left
        // out. They are passed as QObject pointers, and QML checks them against the declared
        // types.
        m_window = kit::loadWindow(
            m_engine, surfaceQml,
            {{QStringLiteral("client"), QVariant::fromValue<QObject*>(m_rig->client.get())},
             {QStringLiteral("link"), QVariant::fromValue<QObject*>(m_rig->link.get())},
             {QStringLiteral("review"), QVariant::fromValue<QObject*>(m_rig->review)},
             {QStringLiteral("atmos"), QVariant::fromValue<QObject*>(m_atmos)},
             {QStringLiteral("recorder"), QVariant::fromValue<QObject*>(m_recorder)}},
            &error);
        QVERIFY2(m_window, qPrintable(error));
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() {
        // The window goes before the rig, because its bindings read the client, link and review
        // that the rig holds. The other way round, QML would be left with destroyed objects.
        m_window.reset();
        m_rig.reset();
    }

    void controlsAnswerInsideTheirShapeOnly_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("control"); // objectName
        QTest::addColumn<ShapeKind>("shape");
        // For a circle, 0 means that it fills the bounds shapeBounds() finds. Capsules also pass
        // 0, since their radius comes from their height.
        QTest::addColumn<double>("size"); // a circle's diameter in the face, a corner's radius
        QTest::addColumn<bool>("clickable");
        QTest::addColumn<bool>("tipInside");
        QTest::addColumn<bool>("tipOutside"); // the control's tooltip covers more than its shape

        // The values are streamed in the order the columns were added above, and QtTest checks
        // their types as they arrive. A new column needs its place in both lists.
        const auto row = [](const char* name, const char* situation, const char* control,
                            ShapeKind shape, double size, bool clickable, bool tipInside,
                            bool tipOutside) {
            QTest::newRow(name) << situation << control << shape << size << clickable << tipInside
                                << tipOutside;
        };
        row("undo key", "composing", "undoKeyFace", ShapeKind::Circle, 40, true, true, false);
        row("play key", "composing", "playKeyFace", ShapeKind::Circle, 50, true, true, false);
        row("loop key", "composing", "loopKey", ShapeKind::Circle, 0, true, true, false);
        row("REC", "composing", "recButton", ShapeKind::Circle, 0, true, true, false);
        // Its tooltip is over the button and its label.
        row("CLEAR", "composing", "clearButton", ShapeKind::Circle, 0, true, true, true);
        row("EXPORT", "composing", "exportFace", ShapeKind::Capsule, 0, true, true, false);
        row("ATMOS pill", "composing", "atmosPill", ShapeKind::Capsule, 0, true, true, false);
        // Its tooltip is over the dial and the title.
        row("knob dial", "composing", "knobLength", ShapeKind::Circle, 0, true, true, true);
        row("undo pass", "overdub", "undoPass", ShapeKind::Capsule, 0, true, true, false);
        // The Cancel buttons and "start again" have no tooltip of their own, so silence is
        // expected on both sides of their edge while the cursor and the click still have to
        // answer.
        row("ATMOS card's Cancel", "ATMOS card", "cardCancel", ShapeKind::Capsule, 0, true, false,
            false);
        row("key card's Cancel", "key card", "cancelButton", ShapeKind::Capsule, 0, true, false,
            false);
        row("back to the end", "listening", "backToEndButton", ShapeKind::Capsule, 0, true, true,
            false);
        row("start again", "song complete", "startAgainButton", ShapeKind::Capsule, 0, true, false,
            false);
        // The badge and the lane plate only explain themselves: a tooltip inside, but no hand
        // cursor and no effect from a click, even inside.
        row("bars badge", "composing", "barsBadge", ShapeKind::Capsule, 0, false, true, false);
        row("ATMOS lane plate", "composing", "laneCaption", ShapeKind::Rounded, 8, false, true,
            false);
    }

    void controlsAnswerInsideTheirShapeOnly() {
        QFETCH(QString, situation);
        QFETCH(QString, control);
        QFETCH(ShapeKind, shape);
        QFETCH(double, size);
        QFETCH(bool, clickable);
        QFETCH(bool, tipInside);
        QFETCH(bool, tipOutside);
        arrange(situation);
        QQuickItem* item = nullptr;
        // The lookup is repeated on each try, since the control may only appear some time after
        // arrange(). The inner parentheses are needed because assignment binds more loosely than
        // the comparison.
        QTRY_VERIFY((item = kit::findVisibleItem(m_window->contentItem(), control)) != nullptr &&
                    item->isVisible());
        QVERIFY(kit::drawFrames(m_window.get(), 2)); // laid out where it shows
        m_rig->sender->clearSent();

        // The centre of the top-left corner's rounding (the circle's own
        // centre), and points on the diagonal from it a little beyond and a
        // little short of the edge: both inside the control's rectangle.
        const QRectF bounds = shapeBounds(item, shape == ShapeKind::Circle ? size : 0);
        // A 40 circle gives 20, a capsule 30 high gives 15, and the lane plate gives its 8. Only
        // circles hand their size to shapeBounds(), because for a rounded rectangle it is a corner
        // radius and not a diameter.
        const double r = shape == ShapeKind::Circle    ? bounds.width() / 2
                         : shape == ShapeKind::Capsule ? bounds.height() / 2
                                                       : size;
        const QPointF centre =
            shape == ShapeKind::Circle ? bounds.center() : bounds.topLeft() + QPointF(r, r);
        // A step of length 1 towards the top left, so multiplying it by a distance gives a point
        // exactly that far from the centre.
        const QPointF up(-1 / std::numbers::sqrt2, -1 / std::numbers::sqrt2);
        // Three beyond the edge, unless that would leave the rectangle: the second term stops one
        // short of both sides. With r = 20 it takes 23, about 16.3 along each axis. With r = 8 it
        // takes 9.9 instead of 11, which is 7 along each axis, still outside the arc but within
        // the corner.
        const QPoint outside =
            (centre + up * std::min(r + 3, (r - 1) * std::numbers::sqrt2)).toPoint();
        // Rounding to whole pixels moves a point by at most about 0.7, so three short of the edge
        // stays inside.
        const QPoint inside = (centre + up * (r - 3)).toPoint();

        // Outside goes first, because a click inside may take the control away, as Cancel does
        // with its card, and the outside point would then prove nothing.
        for (const bool in : {false, true}) {
            const QPoint at = in ? inside : outside;
            const QString where =
                QStringLiteral("%1 at (%2, %3)")
                    .arg(in ? QStringLiteral("inside") : QStringLiteral("outside"))
                    .arg(at.x())
                    .arg(at.y());
            const Qt::CursorShape cursor = kit::cursorAt(m_window.get(), at);
            // Comparing two truths catches both errors: a hand where there should be none, and no
            // hand where one is due. The tooltip and click checks below work the same way.
            QVERIFY2((cursor == Qt::PointingHandCursor) == (in && clickable), qPrintable(where));
            QVERIFY2(!kit::askedToolTips(m_window.get()).isEmpty() == (in ? tipInside : tipOutside),
                     qPrintable(where + u' ' + kit::askedToolTips(m_window.get()).join(u'|')));
            // Taken afresh for each point, so the second comparison holds only what the second
            // click did.
            const QString before = effects();
            QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, at);
            QVERIFY2((effects() != before) == (in && clickable),
                     qPrintable(where + QStringLiteral(": ") + before + QStringLiteral(" → ") +
                                effects()));
        }
    }

    // A click held 1.5 s, well past the desktop's long press, and let go
    // where it was pressed still acts. CLEAR's hold is its own click: held,
    // it clears once and shows no "HOLD" hint.
    void aHeldClickActs_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("control"); // objectName
        QTest::addColumn<QString>("effect");  // in effects() after, not before
        // The expected texts are fragments of effects(). "undo null" is a whole command with its
        // value, while a text ending in a space, such as "loop " or "knob ", accepts any value
        // after the name.
        QTest::newRow("undo key") << "composing"
                                  << "undoKeyFace"
                                  << "undo null";
        QTest::newRow("play key") << "composing"
                                  << "playKeyFace"
                                  << "start null";
        QTest::newRow("loop key") << "composing"
                                  << "loopKey"
                                  << "loop ";
        QTest::newRow("REC") << "composing"
                             << "recButton"
                             << "rec \"arm\"";
        // EXPORT sends no command here; its mark is the export count going from 0 to 1 between its
        // slashes.
        QTest::newRow("EXPORT") << "composing"
                                << "exportFace"
                                << "/1/";
        QTest::newRow("knob dial") << "composing"
                                   << "knobLength"
                                   << "knob ";
        QTest::newRow("undo pass") << "overdub"
                                   << "undoPass"
                                   << "rec \"undo_pass\"";
        // Two slashes together mean that the ATMOS question is empty again. While the card is up,
        // its value stands between them.
        QTest::newRow("ATMOS card's Cancel") << "ATMOS card"
                                             << "cardCancel"
                                             << "//";
        // The key question has gone back to none, which effects() writes as -1.
        QTest::newRow("key card's Cancel") << "key card"
                                           << "cancelButton"
                                           << "/-1/";
        QTest::newRow("back to the end") << "listening"
                                         << "backToEndButton"
                                         << "review ";
        QTest::newRow("CLEAR, held") << "composing"
                                     << "clearButton"
                                     << "stop null";
    }
    void aHeldClickActs() {
        QFETCH(QString, situation);
        QFETCH(QString, control);
        QFETCH(QString, effect);
        arrange(situation);
        QQuickItem* item = nullptr;
        QTRY_VERIFY((item = kit::findVisibleItem(m_window->contentItem(), control)) != nullptr &&
                    item->isVisible());
        QVERIFY(kit::drawFrames(m_window.get(), 2));
        m_rig->sender->clearSent();
        const QString before = effects();
        // Without this, a text that was there from the start would let the row pass with no click
        // at all.
        QVERIFY2(!before.contains(effect), qPrintable(before));
        // The centre is the same for a circle of any diameter in the face, so no size is needed.
        // The callback moves the rig's own time along while the button is down.
        kit::heldClick(m_window.get(), shapeBounds(item, 0).center().toPoint(), 1500,
                       [this](double seconds) { m_rig->run(seconds); });
        const QString after = effects();
        QVERIFY2(after.contains(effect), qPrintable(before + QStringLiteral(" → ") + after));
        // CLEAR's label is the last part of effects(), so this reads that label, and it does so
        // for the other controls' rows too.
        QVERIFY2(!after.endsWith(QStringLiteral("HOLD")), qPrintable(after));
    }
};

VELMORIN_TEST(tst_hitareas, TestHitAreas, Gui)
#include "tst_hitareas.moc"
