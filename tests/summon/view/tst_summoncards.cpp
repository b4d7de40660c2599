// The SUMMON panel's value cards offscreen, over a real client with its
// SUMMON model: each card is dragged or clicked with real mouse events and
// the draft is read back; the cards area is laid out at two window sizes.

#include "ClientSetters.h"
#include "FakeSender.h"
#include "LayoutCheck.h"
#include "Screenshots.h"
#include "Snapshots.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "app/QmlModules.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "summon/model/ArcRules.h"
#include "summon/model/PaletteFeelRules.h"
#include "summon/model/SummonInstall.h"
#include "summon/model/SummonModel.h"
#include "summon/model/TempoLengthRules.h"
#include "summon/view/ArcEditor.h"
#include "summon/view/FifthsDial.h"
#include "ui/GlowPictures.h"
#include "ui/TextFit.h"
#include "ui/Theme.h"

#include <QClipboard>
#include <QCursor>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using engine::Intent;

namespace {

constexpr auto cardsQml = R"(
import QtQuick
import Velmorin.UI
import Velmorin.Summon

Window {
    id: root
    required property QtObject client
    required property QtObject summon
    width: 1440
    height: 900
    visible: true
    color: Theme.ink

    // Stands in for the lanes panel's vocal space feature and its chip.
    QtObject {
        id: vocal
        objectName: "vocalSpace"
        property bool present: false
    }

    SummonLayer {
        anchors.fill: parent
        client: root.client
        summon: root.summon
        shown: true
        vocalSpacePresent: vocal.present
        vocalSpaceChip: Component {
            Rectangle {
                objectName: "vocalSpaceChip"
                implicitHeight: 26
                color: "#FF5FB2"
            }
        }
    }
}
)";

// Clipboard contents that count how often their text is read, as an X
// clipboard owner sees each paste ask for a long text anew.
class CountedText : public QMimeData {
public:
    CountedText(const QString& text, std::shared_ptr<int> reads)
        : reads_(std::move(reads)) {
        setText(text);
    }

protected:
    QVariant retrieveData(const QString& type, QMetaType wanted) const override {
        if (type == QLatin1String("text/plain")) {
            ++*reads_;
        }
        return QMimeData::retrieveData(type, wanted);
    }

private:
    std::shared_ptr<int> reads_;
};

engine::PlanSection section(const char* name, qint64 start, qint64 bars) {
    return engine::PlanSection{QString::fromUtf8(name), start, bars};
}

} // namespace

class SummonCardsTest : public QObject {
    Q_OBJECT

    engine::ManualTimeBase* m_time = nullptr;
    std::unique_ptr<engine::EngineClient> m_client;
    std::unique_ptr<engine::ClientLink> m_link;
    std::shared_ptr<kit::Wire> m_wire = std::make_shared<kit::Wire>();
    summon::SummonModel* m_model = nullptr;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;

    summon::SummonDraft& draft() { return m_model->draft(); }
    const Intent& intent() { return m_model->draft().intent(); }

    QQuickItem* item(const QString& name) const {
        return kit::findVisibleItem(m_window->contentItem(), name);
    }
    // A point of an item, in window coordinates.
    QPoint at(QQuickItem* target, QPointF local) const {
        return target->mapToScene(local).toPoint();
    }
    QPoint at(QQuickItem* target, double fx, double fy) const {
        return at(target, QPointF(target->width() * fx, target->height() * fy));
    }
    void press(QPoint p) { QTest::mousePress(m_window.get(), Qt::LeftButton, {}, p); }
    void move(QPoint p) { QTest::mouseMove(m_window.get(), p); }
    void release(QPoint p) { QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, p); }
    void click(QPoint p) {
        press(p);
        release(p);
    }
    // A drag in `steps` moves from one point to the other.
    void drag(QPoint from, QPoint to, int steps = 6) {
        press(from);
        for (int i = 1; i <= steps; ++i) {
            move(from + (to - from) * i / steps);
        }
        release(to);
    }
    QRectF rectOf(const QString& name) const {
        QQuickItem* found = item(name);
        return found ? found->mapRectToScene(QRectF(0, 0, found->width(), found->height()))
                     : QRectF();
    }

    // The genre card's selected chip, the first found top down.
    QQuickItem* selectedGenreChip() const {
        QList<QQuickItem*> open{m_window->contentItem()};
        while (!open.isEmpty()) {
            QQuickItem* next = open.takeFirst();
            open.append(next->childItems());
            if (next->objectName().startsWith(QLatin1String("genreChip_")) &&
                next->property("selected").toBool()) {
                return next;
            }
        }
        return nullptr;
    }

private slots:
    void init() {
        auto t = std::make_unique<engine::ManualTimeBase>(1000);
        m_time = t.get();
        m_client = std::make_unique<engine::EngineClient>(std::move(t));
        m_link = std::make_unique<engine::ClientLink>(*m_client);
        m_client->setActionSender(std::make_unique<kit::FakeSender>(m_wire));
        m_model = summon::installSummon(*m_client, *m_link);
        m_model->openSummon();
        engine::SongMapModel map = m_client->map();
        map.songBars = 64;
        map.plan = {section("intro", 0, 16), section("chorus", 16, 32), section("outro", 48, 16)};
        kit::ClientSetters(*m_client).setMap(map);
        draft().setIntent(Intent{});

        m_engine = std::make_unique<QQmlEngine>();
        QString error;
        m_window = kit::loadWindow(*m_engine, cardsQml,
                                   {{QStringLiteral("client"), QVariant::fromValue(m_client.get())},
                                    {QStringLiteral("summon"), QVariant::fromValue(m_model)}},
                                   &error);
        QVERIFY2(m_window, qPrintable(error));
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_VERIFY(item(QStringLiteral("moodPad")) != nullptr);
    }

    void cleanup() {
        m_window.reset();
        m_engine.reset();
        m_client.reset();
    }

    void moodPadDrag() {
        QQuickItem* pad = item(QStringLiteral("moodPad"));
        QVERIFY(pad);
        press(at(pad, 0.5, 0.5));
        QCOMPARE(intent().bright, 0.5);
        QCOMPARE(intent().intense, 0.5);
        QVERIFY(pad->property("dragging").toBool());
        QVERIFY(draft().touched().contains(QStringLiteral("mood")));
        // Leaving the pad up and right pins the mood at the corner.
        move(at(pad, 0.8, 0.2));
        move(at(pad, 1.3, -0.4));
        QCOMPARE(intent().bright, 1.0);
        QCOMPARE(intent().intense, 1.0);
        release(at(pad, 1.3, -0.4));
        QVERIFY(!pad->property("dragging").toBool());
        QCOMPARE(item(QStringLiteral("moodWords"))->property("text").toString(),
                 QStringLiteral("Radiant \u00b7 Fierce"));
        QCOMPARE(item(QStringLiteral("moodReadout"))->property("text").toString(),
                 QStringLiteral("bright 1.00 \u00b7 intense 1.00"));
        QVERIFY(kit::screenshot(m_window.get(), QStringLiteral("summon-cards-mood")));
    }

    // A tooltip shown while the pointer rests goes at the press, stays away
    // through the drag and after it, and comes back only once the pointer
    // has left and rested again: it never covers the value being dragged.
    void noTooltipWhileDragging_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("mood pad") << "moodPad";
        QTest::newRow("key dial") << "fifthsDial";
        QTest::newRow("arc editor") << "arcEditor";
    }
    void noTooltipWhileDragging() {
        QFETCH(QString, control);
        QQuickItem* target = item(control);
        QVERIFY(target);
        QObject* tip = nullptr;
        for (QObject* child : target->findChildren<QObject*>()) {
            if (child->inherits("QQuickToolTip")) {
                tip = child;
                break;
            }
        }
        QVERIFY(tip);
        const auto shown = [tip] { return tip->property("visible").toBool(); };
        move(at(target, 0.3, 0.5));
        move(at(target, 0.35, 0.5));
        QTRY_VERIFY(shown());
        press(at(target, 0.35, 0.5));
        QVERIFY(!shown());
        for (int i = 1; i <= 8; ++i) {
            move(at(target, 0.35 + 0.04 * i, 0.5 - 0.03 * i));
            QVERIFY(!shown());
        }
        release(at(target, 0.67, 0.26));
        // Resting after the drag brings nothing back.
        QVERIFY(!shown());
        QVERIFY(tip->property("pressedSinceHover").toBool());
        move(m_window->contentItem()->mapToScene(QPointF(2, 2)).toPoint());
        move(at(target, 0.3, 0.5));
        QTRY_VERIFY(shown());
    }

    void dialClicksAndTurns() {
        QQuickItem* dial = item(QStringLiteral("fifthsDial"));
        QVERIFY(dial);
        const double r = dial->width() / 2;
        const QPointF c(r, r);
        // A click at 0.8 R right of the centre: A major on the outer ring.
        click(at(dial, c + QPointF(0.8 * r, 0)));
        QCOMPARE(intent().tonic, 9);
        QVERIFY(!intent().minor);
        // At 0.65 R: F♯ minor on the inner ring.
        click(at(dial, c + QPointF(0.65 * r, 0)));
        QCOMPARE(intent().tonic, 6);
        QVERIFY(intent().minor);
        // The middle flips the mode and keeps the tonic.
        click(at(dial, c));
        QCOMPARE(intent().tonic, 6);
        QVERIFY(!intent().minor);

        // A drag from the top round to the left turns the dial in the
        // draft's mode; the key follows the pointer.
        press(at(dial, c + QPointF(0, -0.86 * r)));
        move(at(dial, c + QPointF(-0.3 * r, -0.8 * r)));
        QVERIFY(dial->property("turning").toBool());
        move(at(dial, c + QPointF(-0.86 * r, 0)));
        QCOMPARE(intent().tonic, 3); // position 9: E♭
        QVERIFY(!intent().minor);
        release(at(dial, c + QPointF(-0.86 * r, 0)));
        QCOMPARE(intent().tonic, 3);
        QVERIFY(!intent().minor);
        QVERIFY(!dial->property("turning").toBool());

        // The step buttons and the mode switch.
        click(kit::centreOf(item(QStringLiteral("keySharp"))));
        QCOMPARE(intent().tonic, 10);
        click(kit::centreOf(item(QStringLiteral("keyFlat"))));
        click(kit::centreOf(item(QStringLiteral("keyFlat"))));
        QCOMPARE(intent().tonic, 8);
        click(kit::centreOf(item(QStringLiteral("modeMinor"))));
        QVERIFY(intent().minor);
        // A turn released in the middle does not flip the mode.
        drag(at(dial, c + QPointF(0, -0.86 * r)), at(dial, c));
        QVERIFY(intent().minor);
        QVERIFY(kit::screenshot(m_window.get(), QStringLiteral("summon-cards-key")));
    }

    // The sweep follows the key as a spring that barely overshoots: round
    // to the last position and back it runs past neither end by more than a
    // sliver (an easing that overshoots by a tenth closes the ring past
    // twelve on the way out and folds it to a dot on the way back).
    void dialSweepSpringsToTheKey() {
        auto* dial = qobject_cast<summon::FifthsDial*>(item(QStringLiteral("fifthsDial")));
        QVERIFY(dial);
        QTRY_COMPARE(dial->sweep(), 0.5);
        double highest = 0.5;
        double lowest = 0.5;
        const QMetaObject::Connection watch =
            connect(dial, &summon::FifthsDial::sweepChanged, this, [&] {
                highest = std::max(highest, dial->sweep());
                lowest = std::min(lowest, dial->sweep());
            });
        // A minor, a fifth down: D minor, the last position.
        click(kit::centreOf(item(QStringLiteral("keyFlat"))));
        QCOMPARE(dial->property("position").toInt(), 11);
        QTRY_COMPARE(dial->sweep(), 11.5);
        QVERIFY2(highest - 11.5 < 0.01 * 11, qPrintable(QString::number(highest)));
        QVERIFY(highest > 0.5);
        click(kit::centreOf(item(QStringLiteral("keySharp"))));
        QCOMPARE(dial->property("position").toInt(), 0);
        QTRY_COMPARE(dial->sweep(), 0.5);
        QVERIFY2(0.5 - lowest < 0.01 * 11, qPrintable(QString::number(lowest)));
        disconnect(watch);
    }

    // A selected chip's glow lies around its capsule, not under its
    // see-through fill: inside, left of its title, the chip reads its own
    // tint whether the glow is drawn or not.
    void aSelectedChipReadsItsTintInside() {
        QQuickItem* selected = selectedGenreChip();
        QVERIFY(selected);
        QQuickItem* glow = kit::findItems(selected, QStringLiteral("genreChipGlow")).value(0);
        QVERIFY(glow && glow->isVisible());
        QTRY_VERIFY(glow->property("pictures").toInt() > 0);
        const QPointF inside = selected->mapToScene({12, selected->height() / 2});
        const auto pixel = [this, inside] {
            return QColor(m_window->grabWindow().pixel(inside.toPoint()));
        };
        const QColor lit = pixel();
        glow->setVisible(false);
        const QColor tint = pixel();
        const int apart =
            std::max({std::abs(lit.red() - tint.red()), std::abs(lit.green() - tint.green()),
                      std::abs(lit.blue() - tint.blue())});
        QVERIFY2(apart <= 3, qPrintable(lit.name() + QStringLiteral(" against ") + tint.name()));
    }

    void keySourceLine() {
        QQuickItem* line = item(QStringLiteral("keySource"));
        QVERIFY(!line->isVisible());
        draft().setKeyCaption(QStringLiteral("the genre\u2019s usual key: A minor"));
        draft().setKeySource(QStringLiteral("genre_default"));
        QTRY_VERIFY(line->isVisible());
        QCOMPARE(line->property("color").value<QColor>().rgb(), QColor(0x4F, 0xE3, 0xFF).rgb());
        draft().setKeySource(QStringLiteral("text"));
        QCOMPARE(line->property("color").value<QColor>().rgb(), QColor(0x6F, 0xF7, 0xD8).rgb());
        // Choosing the key already set changes nothing and keeps the line;
        // another key removes it.
        QQuickItem* dial = item(QStringLiteral("fifthsDial"));
        const double r = dial->width() / 2;
        click(at(dial, QPointF(r, r - 0.65 * r))); // Am, already set
        QVERIFY(line->isVisible());
        QVERIFY(!draft().touched().contains(QStringLiteral("key")));
        click(at(dial, QPointF(r, r - 0.86 * r))); // C major
        QTRY_VERIFY(!line->isVisible());
        QCOMPARE(intent().tonic, 0);
    }

    // The key's source line shrinks to fit its width down to 0.75 of its
    // size, measured as it is drawn, and only then is cut.
    void keySourceShrinksBeforeItIsCut_data() {
        QTest::addColumn<double>("share"); // the width's share of the caption's own
        QTest::addColumn<bool>("cut");
        QTest::newRow("fits at 0.80") << 0.80 << false;
        QTest::newRow("needs 0.60") << 0.60 << true;
    }
    void keySourceShrinksBeforeItIsCut() {
        QFETCH(double, share);
        QFETCH(bool, cut);
        draft().setKeySource(QStringLiteral("text"));
        draft().setKeyCaption(QStringLiteral("x"));
        QQuickItem* line = item(QStringLiteral("keySource"));
        QTRY_VERIFY(line && line->isVisible() && line->width() > 100);
        const double width = line->width();
        const QFont base =
            ui::Theme::fontFor(QStringLiteral("x"), true, false, true, 10.5, ui::Theme::Regular);
        // Words until the caption set at its own size is width / share wide.
        QString caption = QStringLiteral("from your words:");
        while (ui::textLineWidth(base, caption) < width / share) {
            caption += QStringLiteral(" in a minor key");
        }
        while (ui::textLineWidth(base, caption) > width / share) {
            caption.chop(1);
        }
        draft().setKeyCaption(caption);
        QTRY_COMPARE(line->property("text").toString(), caption);
        const QFont shown = line->property("font").value<QFont>();
        const double scale = shown.pointSizeF() / base.pointSizeF();
        QVERIFY2(scale >= 0.75 - 1e-6 && scale <= 1.0, qPrintable(QString::number(scale)));
        QCOMPARE(line->property("truncated").toBool(), cut);
        if (cut) {
            QVERIFY(scale < 0.76);
        } else {
            // Whole, and what is drawn is what was measured.
            const double drawn = line->property("contentWidth").toDouble();
            QVERIFY2(drawn <= width + 0.01 &&
                         std::abs(drawn - ui::textLineWidth(shown, caption)) < 0.5,
                     qPrintable(QStringLiteral("%1 of %2").arg(drawn).arg(width)));
        }
    }

    void smallDialMoveIsAClick() {
        QQuickItem* dial = item(QStringLiteral("fifthsDial"));
        const double r = dial->width() / 2;
        const QPointF c(r, r);
        // Up to 6 points of travel still counts as a click where released.
        press(at(dial, c + QPointF(0, -0.86 * r)));
        move(at(dial, c + QPointF(4, -0.86 * r)));
        QVERIFY(!dial->property("turning").toBool());
        release(at(dial, c + QPointF(4, -0.86 * r)));
        QCOMPARE(intent().tonic, 0);
        QVERIFY(!intent().minor);
    }

    void tempoReadoutAndWheel() {
        QQuickItem* readout = item(QStringLiteral("tempoReadout"));
        QVERIFY(readout);
        const QPoint from = kit::centreOf(readout);
        press(from);
        move(from + QPoint(0, -1)); // under 2 points: not a drag yet
        QCOMPARE(intent().bpm, 90.0);
        move(from + QPoint(0, -20));
        QCOMPARE(intent().bpm, 95.0);
        move(from + QPoint(0, -40));
        QCOMPARE(intent().bpm, 100.0);
        release(from + QPoint(0, -40));
        QVERIFY(draft().touched().contains(QStringLiteral("tempo")));
        QCOMPARE(item(QStringLiteral("tempoText"))->property("text").toString(),
                 QStringLiteral("100"));
        // Far down stops at 50.
        drag(from, from + QPoint(0, 250));
        QCOMPARE(intent().bpm, 50.0);

        QQuickItem* wheel = item(QStringLiteral("fineWheel"));
        QVERIFY(wheel);
        const double step = wheel->width() / 24;
        const QPoint centre = kit::centreOf(wheel);
        // Two steps left raise the tempo by two.
        drag(centre, centre - QPoint(static_cast<int>(std::lround(2 * step)), 0));
        QCOMPARE(intent().bpm, 52.0);
        drag(centre, centre + QPoint(static_cast<int>(std::lround(step)), 0));
        QCOMPARE(intent().bpm, 51.0);

        // Half time: the BPM stays, the card says how it feels.
        click(kit::centreOf(item(QStringLiteral("halfTimeChip"))));
        QVERIFY(intent().halfTime);
        QCOMPARE(intent().bpm, 51.0);
        QCOMPARE(item(QStringLiteral("feelsLike"))->property("text").toString(),
                 QStringLiteral("feels like 26"));
    }

    void tempoThatIsNotANumber_data() {
        QTest::addColumn<double>("bpm");
        QTest::addColumn<double>("dragged");
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 50.0;
        QTest::newRow("endless") << std::numeric_limits<double>::infinity() << 200.0;
        QTest::newRow("huge") << 1e300 << 200.0;
        QTest::newRow("hugely negative") << -1e300 << 50.0;
    }
    void tempoThatIsNotANumber() {
        QFETCH(double, bpm);
        // A tempo the engine should never send: the card draws (no endless
        // tick loop) and a drag brings it back into range.
        Intent odd = intent();
        odd.bpm = bpm;
        draft().setIntent(odd);
        QVERIFY(!m_window->grabWindow().isNull());
        QQuickItem* wheel = item(QStringLiteral("fineWheel"));
        drag(kit::centreOf(wheel), kit::centreOf(wheel) + QPoint(30, 0));
        QTEST(intent().bpm, "dragged");
    }

    void tapSequence() {
        QQuickItem* tap = item(QStringLiteral("tapPad"));
        QVERIFY(tap);
        click(kit::centreOf(tap));
        QVERIFY(tap->property("lit").toBool());
        QCOMPARE(intent().bpm, 90.0); // one tap sets nothing
        for (int i = 0; i < 3; ++i) {
            m_time->advance(0.5);
            click(kit::centreOf(tap));
        }
        QCOMPARE(intent().bpm, 120.0);
        QCOMPARE(draft().tapCount(), 4);
        QTRY_VERIFY(!tap->property("lit").toBool());
    }

    void lengthRuler() {
        QQuickItem* ruler = item(QStringLiteral("lengthRuler"));
        QVERIFY(ruler);
        press(at(ruler, QPointF(1, ruler->height() / 2)));
        QCOMPARE(intent().lengthBars, 16);
        move(at(ruler, QPointF(ruler->width() + 40, ruler->height() / 2)));
        QCOMPARE(intent().lengthBars, 256);
        // The middle of the ruler: 136 bars.
        move(at(ruler, QPointF(6 + (ruler->width() - 22) / 2, ruler->height() / 2)));
        QCOMPARE(intent().lengthBars, 136);
        release(at(ruler, QPointF(6 + (ruler->width() - 22) / 2, ruler->height() / 2)));
        QVERIFY(draft().touched().contains(QStringLiteral("length")));
        QVERIFY(item(QStringLiteral("playingTime"))
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("\u2248 6:02 at 90 BPM")));
    }

    // The ruler answers in the rectangle its card offers it, never past it:
    // in the card's padding under the ruler (where the mark numbers are) or
    // just below the card, the pointer finds no cursor and no help, and a
    // click sets nothing; just inside the rectangle's lower edge it does.
    void lengthRulerKeepsToItsRectangle_data() {
        QTest::addColumn<double>("below"); // points below the offered rectangle
        QTest::addColumn<bool>("answers");
        QTest::newRow("just inside") << -1.5 << true;
        QTest::newRow("in the card's padding") << 4.5 << false;
        QTest::newRow("just below the card") << 8 + 1.5 << false;
    }
    void lengthRulerKeepsToItsRectangle() {
        QFETCH(double, below);
        QFETCH(bool, answers);
        QQuickItem* ruler = item(QStringLiteral("lengthRuler"));
        QVERIFY(ruler);
        const double offered = ruler->property("offeredHeight").toDouble();
        const QPoint p = at(ruler, QPointF(ruler->width() * 0.8, offered + below));
        const qint64 before = intent().lengthBars;
        const QString help = QStringLiteral("Drag: the song\u2019s length in bars (steps of 8)");
        QCOMPARE(kit::cursorAt(m_window.get(), p) == Qt::SizeHorCursor, answers);
        QCOMPARE(kit::askedToolTips(m_window.get()).contains(help), answers);
        click(p);
        QCOMPARE(intent().lengthBars != before, answers);
    }

    void arcHandleAndShapes() {
        QQuickItem* editor = item(QStringLiteral("arcEditor"));
        QVERIFY(editor);
        // Three sections (16, 32 and 16 bars): handles at 1/8, 1/2 and 7/8.
        const double w = editor->width();
        const double h = editor->height();
        press(at(editor, QPointF(w * 0.45, h / 2)));
        QCOMPARE(m_model->arc().dragging(), std::optional<qint64>(1));
        QCOMPARE(intent().energyArc.size(), 3);
        QVERIFY(item(QStringLiteral("mapFollows")) != nullptr);
        // Up above the editor: 1.00; the pointer's x no longer matters.
        move(at(editor, QPointF(w * 0.9, -30)));
        QCOMPARE(intent().energyArc.at(1), 1.0);
        QCOMPARE(intent().energyArc.at(2), 0.28); // the genre's curve, untouched
        release(at(editor, QPointF(w * 0.9, -30)));
        QVERIFY(!m_model->arc().dragging().has_value());
        QVERIFY(draft().touched().contains(QStringLiteral("arc")));
        QVERIFY(kit::screenshot(m_window.get(), QStringLiteral("summon-cards-arc")));

        // PREVIEW switches the engine's curve under the arc.
        QVERIFY(m_model->arc().showMapEnergy());
        click(kit::centreOf(item(QStringLiteral("previewChip"))));
        QVERIFY(!m_model->arc().showMapEnergy());

        // The shape button: rise and fall over the three sections, and six
        // clicks come back to the genre's.
        QQuickItem* shape = item(QStringLiteral("shapeButton"));
        click(kit::centreOf(shape));
        QCOMPARE(m_model->arc().shape(), 1);
        QCOMPARE(intent().energyArc, (QList<double>{0.2, 0.85, 0.2}));
        QCOMPARE(item(QStringLiteral("shapeName"))->property("text").toString(),
                 QStringLiteral("\u00b7 rise and fall"));
        for (int i = 0; i < 5; ++i) {
            click(kit::centreOf(shape));
        }
        QCOMPARE(m_model->arc().shape(), 0);
        QCOMPARE(intent().energyArc, (QList<double>{0.22, 0.45, 0.28}));
    }

    // The dashed engine curve is the energy as last received: a snapshot
    // that changes only the energy redraws it, though the arc held by a drag
    // keeps the song map as it was.
    void engineCurveFollowsEnergyOnly() {
        const auto snapshot = [](double energy) {
            kit::Snap paused;
            paused.transport = QStringLiteral("paused");
            QJsonObject json = QJsonDocument::fromJson(paused.json()).object();
            QJsonObject map = json.value(QStringLiteral("map")).toObject();
            map.insert(QStringLiteral("energy"),
                       QJsonArray::fromVariantList(QVariantList(64, QVariant(energy))));
            json.insert(QStringLiteral("map"), map);
            return json;
        };
        kit::applySnapshot(*m_client, snapshot(0.1));
        QQuickItem* editor = item(QStringLiteral("arcEditor"));
        QVERIFY(editor);
        const QPoint handle = at(editor, QPointF(editor->width() / 2, editor->height() / 2));
        drag(handle, handle + QPoint(0, -10));
        QVERIFY(!intent().energyArc.isEmpty());
        QVERIFY(m_model->arc().showMapEnergy());
        const QRect area = rectOf(QStringLiteral("arcEditor")).toAlignedRect();
        const auto picture = [&] { return m_window->grabWindow().copy(area); };
        QImage before;
        QTRY_VERIFY((before = picture(), !before.isNull()));
        const engine::SongMapModel heldMap = m_client->map();

        kit::applySnapshot(*m_client, snapshot(0.9));
        QCOMPARE(m_client->map(), heldMap);
        QVERIFY(m_client->serverEnergy().value(0) > 0.8);
        // The curve now runs near the top: y(0.9) a little below energy 1.
        const int row = static_cast<int>(std::lround(26 + 0.1 * (editor->height() - 6 - 26)));
        const auto litOnRow = [&](const QImage& image) {
            int lit = 0;
            for (int x = 0; x < image.width(); ++x) {
                for (int y = std::max(row - 1, 0); y <= std::min(row + 1, image.height() - 1);
                     ++y) {
                    if (image.pixel(x, y) != before.pixel(x, y)) {
                        ++lit;
                        break;
                    }
                }
            }
            return lit;
        };
        // The dashes (3 on, 3 off) change about half the row's pixels.
        QTRY_VERIFY(litOnRow(picture()) > area.width() / 4);
    }

    void palettePill() {
        QQuickItem* bass = item(QStringLiteral("palettePill_bass"));
        QVERIFY(bass);
        click(kit::centreOf(bass));
        QCOMPARE(intent().palette.value(QStringLiteral("bass"), true), false);
        QVERIFY(item(QStringLiteral("paletteCount"))
                    ->property("text")
                    .toString()
                    .endsWith(QStringLiteral("4 of 6")));
        click(kit::centreOf(item(QStringLiteral("palettePill_vocal"))));
        QCOMPARE(intent().palette.value(QStringLiteral("vocal")), true);
        QVERIFY(item(QStringLiteral("paletteCount"))
                    ->property("text")
                    .toString()
                    .endsWith(QStringLiteral("5 of 6")));
        QVERIFY(draft().touched().contains(QStringLiteral("palette")));
    }

    void vocalSpaceRow() {
        // No vocal space from the engine: three rows and no chip.
        QVERIFY(item(QStringLiteral("vocalSpaceChip")) == nullptr);
        const double threeRows = item(QStringLiteral("palettePill_drums"))->height();
        QObject* vocal = m_window->findChild<QObject*>(QStringLiteral("vocalSpace"));
        QVERIFY(vocal);
        QVERIFY(vocal->setProperty("present", true));
        QTRY_VERIFY(item(QStringLiteral("vocalSpaceChip")) != nullptr);
        QQuickItem* chip = item(QStringLiteral("vocalSpaceChip"));
        // The chip's row spans both columns under the lanes.
        QCOMPARE(chip->width(), item(QStringLiteral("palettePill_drums"))->width() * 2 + 18);
        QVERIFY(item(QStringLiteral("palettePill_drums"))->height() < threeRows);
        QTRY_VERIFY(rectOf(QStringLiteral("vocalSpaceChip")).top() >
                    rectOf(QStringLiteral("palettePill_vocal")).bottom());
        // In the smallest window the chip keeps its own height (its padding
        // around the label) and the lanes' rows give way.
        m_window->resize(1180, 740);
        QTRY_COMPARE(m_window->width(), 1180);
        QTRY_VERIFY(item(QStringLiteral("palettePill_drums"))->height() < threeRows - 5);
        QCOMPARE(chip->height(), 26.0);
        QCOMPARE(rectOf(QStringLiteral("vocalSpaceChip")).top() -
                     rectOf(QStringLiteral("palettePill_vocal")).bottom(),
                 10.0);
    }

    // In the smallest window, while the song plays, the title row gives way
    // to a section name of any length arriving in the readout: the readout
    // is cut at its tail, and SUMMON, its subtitle, the status line, the Esc
    // hint and the close button stay whole, inside the row and apart.
    void titleRowGivesWayToALongSection_data() {
        QTest::addColumn<int>("letters");
        QTest::newRow("a short section") << 6;
        QTest::newRow("a long section") << 200;
    }
    void titleRowGivesWayToALongSection() {
        QFETCH(int, letters);
        m_window->resize(1180, 740);
        QTRY_COMPARE(m_window->width(), 1180);
        kit::ClientSetters(*m_client).setTransport(QStringLiteral("playing"));
        kit::ClientSetters(*m_client).setRunning(true);
        // The row: the close button's group's parent.
        QQuickItem* title = item(QStringLiteral("summonClose"))->parentItem()->parentItem();
        QVERIFY(title != nullptr);
        QTRY_VERIFY(item(QStringLiteral("summonReadout")) != nullptr);
        QVERIFY(kit::drawFrames(m_window.get(), 2));
        // A new plan after the row is laid out.
        engine::SongMapModel map = m_client->map();
        const QString name =
            QStringLiteral("bridge over the long water ").repeated(8).left(letters);
        map.plan = {engine::PlanSection{name, 0, 64}};
        kit::ClientSetters(*m_client).setMap(map);
        QQuickItem* readout = item(QStringLiteral("summonReadoutText"));
        QTRY_VERIFY(readout->property("text").toString().endsWith(name.toUpper()));
        QVERIFY(kit::drawFrames(m_window.get(), 2));
        const QStringList faults = kit::overlappingTexts(title) + kit::textsOutside(title);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QCOMPARE(readout->property("truncated").toBool(), letters > 20);
        QVERIFY(!item(QStringLiteral("summonStatus"))->property("truncated").toBool());
        QVERIFY(kit::screenshot(m_window.get(), QStringLiteral("summon-title-1180-%1").arg(letters),
                                0));
    }

    void feelSliders() {
        QQuickItem* groove = item(QStringLiteral("feelSlider_swing"));
        QQuickItem* reactivity = item(QStringLiteral("feelSlider_loose"));
        QVERIFY(groove && reactivity);
        press(at(groove, QPointF(8 + (groove->width() - 16) / 2, groove->height() / 2)));
        QCOMPARE(intent().swing, 0.5);
        move(at(groove, QPointF(-40, groove->height() / 2)));
        QCOMPARE(intent().swing, 0.0);
        release(at(groove, QPointF(-40, groove->height() / 2)));
        drag(at(reactivity, 0.5, 0.5), at(reactivity, QPointF(reactivity->width() + 50, 10)));
        QCOMPARE(intent().loose, 1.0);
        QVERIFY(std::abs(item(QStringLiteral("feelRight_loose"))
                             ->property("color")
                             .value<QColor>()
                             .alphaF() -
                         0.75) < 0.01);
        QVERIFY(draft().touched().contains(QStringLiteral("feel")));
    }

    void cursors_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("shape");
        QTest::newRow("mood pad") << "moodPad" << int(Qt::CrossCursor);
        QTest::newRow("tempo readout") << "tempoReadout" << int(Qt::SizeVerCursor);
        QTest::newRow("fine wheel") << "fineWheel" << int(Qt::SizeHorCursor);
        QTest::newRow("length ruler") << "lengthRuler" << int(Qt::SizeHorCursor);
        QTest::newRow("arc editor") << "arcEditor" << int(Qt::SizeVerCursor);
    }
    void cursors() {
        QFETCH(QString, control);
        QQuickItem* found = item(control);
        QVERIFY(found);
        QTEST(int(found->cursor().shape()), "shape");
    }

    // A double click on the dim closes the panel, and its second press ends
    // on the dim as it fades out rather than on the surface beneath.
    void aDoubleClickEndsOnTheDim() {
        constexpr auto dimQml = R"(
import QtQuick
import Velmorin.Summon

Window {
    id: root
    required property QtObject summon
    width: 400
    height: 300
    visible: true

    MouseArea {
        objectName: "surface"
        property int presses: 0
        anchors.fill: parent
        onPressed: presses++
    }

    SummonDim {
        anchors.fill: parent
        summon: root.summon
        shown: root.summon.conversation.open
    }
}
)";
        QString error;
        const std::unique_ptr<QQuickWindow> window = kit::loadWindow(
            *m_engine, dimQml, {{QStringLiteral("summon"), QVariant::fromValue(m_model)}}, &error,
            QStringLiteral("qrc:/test/Dim.qml"));
        QVERIFY2(window, qPrintable(error));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QQuickItem* surface = kit::findItem(window->contentItem(), QStringLiteral("surface"));
        QVERIFY(surface);
        const QPoint at(200, 150);
        kit::sendMouse(window.get(), QEvent::MouseButtonPress, at, QTest::mouseDoubleClickInterval);
        kit::sendMouse(window.get(), QEvent::MouseButtonRelease, at, 40);
        QVERIFY(!m_model->conversation().open());
        kit::sendMouse(window.get(), QEvent::MouseButtonPress, at + QPoint(3, 1), 30);
        kit::sendMouse(window.get(), QEvent::MouseButtonRelease, at + QPoint(3, 1), 40);
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
        QCOMPARE(surface->property("presses").toInt(), 0);
        QVERIFY(!m_model->conversation().open());
    }

    // The prompt capsule's rim is lit from above: white at 0.34 at its top
    // edge while the field has the focus (0.22 without), fading to 0.05 at
    // its bottom edge.
    void promptRimFadesDownwards() {
        QQuickItem* capsule = item(QStringLiteral("promptCapsule"));
        QQuickItem* field = item(QStringLiteral("promptField"));
        QVERIFY(capsule && field);
        // The red of the pixel on the rim at the capsule's middle, top or bottom.
        const auto rimRed = [&](bool top) {
            const QImage picture = m_window->grabWindow();
            const QPointF p = capsule->mapToScene(
                QPointF(capsule->width() / 2, top ? 0.5 : capsule->height() - 0.5));
            return QColor(picture.pixel(int(std::floor(p.x())), int(std::floor(p.y())))).red();
        };
        // White at `alpha` over the capsule's fill: red 0x19 at the top, 0x0E
        // at the bottom.
        const auto over = [](int fill, double alpha) {
            return int(std::lround(fill + (255 - fill) * alpha));
        };
        // The field takes the focus a moment after the panel opens.
        QTRY_VERIFY(field->hasActiveFocus());
        QTRY_VERIFY(qAbs(rimRed(true) - over(0x19, 0.34)) <= 5);
        QVERIFY(qAbs(rimRed(false) - over(0x0E, 0.05)) <= 5);
        field->setFocus(false);
        QTRY_VERIFY(!field->hasActiveFocus());
        QTRY_VERIFY(qAbs(rimRed(true) - over(0x19, 0.22)) <= 5);
        QVERIFY(qAbs(rimRed(false) - over(0x0E, 0.05)) <= 5);
    }

    // The Intent button's outline lies on its own capsule: white at 0.16 over
    // the capsule's top colour #1F2564, not over what lies behind it; the
    // intent menu's edge lies on the menu's own fill the same way.
    void outlinesLieOnTheirOwnFill() {
        const auto pixel = [this](QPointF p) {
            return QColor(m_window->grabWindow().pixel(static_cast<int>(std::floor(p.x())),
                                                       static_cast<int>(std::floor(p.y()))));
        };
        const auto over = [](int fill, double alpha) {
            return static_cast<int>(std::lround(fill + (255 - fill) * alpha));
        };
        const QRectF button = rectOf(QStringLiteral("intentButton"));
        QVERIFY(!button.isEmpty());
        const QColor rim = pixel(QPointF(button.center().x(), button.top() + 0.5));
        QVERIFY2(std::abs(rim.blue() - over(0x64, 0.16)) <= 6 &&
                     std::abs(rim.red() - over(0x1F, 0.16)) <= 6,
                 qPrintable(rim.name()));

        m_model->conversation().setMenuOpen(true);
        QTRY_VERIFY(item(QStringLiteral("intentMenu")) != nullptr);
        const QRectF menu = rectOf(QStringLiteral("intentMenu"));
        QTRY_VERIFY(item(QStringLiteral("intentMenu"))->opacity() == 1);
        // The fill's colour halfway down: #141846 to #0C0E2F.
        const QColor edge = pixel(QPointF(menu.left() + 0.5, menu.center().y()));
        QVERIFY2(std::abs(edge.blue() - over((0x46 + 0x2F) / 2, 0.2)) <= 6 &&
                     std::abs(edge.red() - over((0x14 + 0x0C) / 2, 0.2)) <= 6,
                 qPrintable(edge.name()));
    }

    // Glows follow what they light: the lit palette icon's glow hugs its
    // strokes (nothing in the empty corner of its frame), the tempo wheel's
    // ticks glow beside them and not between them, and the LAYER knob casts
    // its shadow on the switch below it.
    void glowsFollowWhatTheyLight() {
        QImage shot;
        const auto pixel = [&shot](QPointF p) {
            return QColor(shot.pixel(static_cast<int>(std::floor(p.x())),
                                     static_cast<int>(std::floor(p.y()))));
        };

        // The drums' cylinder, lit: its left side runs down x 4.7 of the
        // 20 × 16 frame.
        QQuickItem* icon = item(QStringLiteral("palettePillIcon"));
        QVERIFY(icon);
        const auto inFrame = [icon](double x, double y) { return icon->mapToScene({x, y}); };
        // A tick of a multiple of 5 beside the needle, and the gap after it:
        // 2 pt either side of the tick, past its own edge, its glow (faint, as
        // a line of white at 0.5 casts it).
        QQuickItem* wheel = item(QStringLiteral("fineWheel"));
        QVERIFY(wheel);
        const double bpm = intent().bpm;
        const double step = wheel->width() / 24;
        const double tickX = wheel->width() / 2 + step * (std::ceil((bpm + 2) / 5) * 5 - bpm);
        const double middle = 0.34 * wheel->height();
        const auto tickGlow = [&] {
            return (pixel(wheel->mapToScene({tickX - 2, middle})).green() +
                    pixel(wheel->mapToScene({tickX + 2, middle})).green()) /
                       2 -
                   pixel(wheel->mapToScene({tickX + step / 2, middle})).green();
        };
        QTRY_VERIFY([&] {
            shot = m_window->grabWindow();
            return pixel(inFrame(3, 8)).red() - pixel(inFrame(-6, 8)).red() >= 20 &&
                   tickGlow() >= 3;
        }());
        const int corner = pixel(inFrame(0.5, 15.5)).red();
        const int besideFrame = pixel(inFrame(-6, 15.5)).red();
        QVERIFY2(std::abs(corner - besideFrame) <= 5,
                 qPrintable(QStringLiteral("%1 against %2").arg(corner).arg(besideFrame)));

        // Under the knob (at the switch's off end) against the switch's far end.
        QQuickItem* knob = item(QStringLiteral("layerKnob"));
        QVERIFY(knob);
        QQuickItem* track = knob->parentItem();
        const double y = knob->y() + knob->height() + 0.5;
        const int underKnob =
            pixel(track->mapToScene({knob->x() + knob->width() / 2, y})).lightness();
        const int farEnd = pixel(track->mapToScene({track->width() - 6, y})).lightness();
        QVERIFY2(farEnd - underKnob >= 4,
                 qPrintable(QStringLiteral("%1 against %2").arg(underKnob).arg(farEnd)));
        kit::screenshot(m_window.get(), QStringLiteral("summon-glows"));
    }

    // Each painted control's glows and shadows, in the control's picture over
    // a clear canvas: of their colour, blurred (fading step by step from the
    // edge of what casts them to nothing) and not cut by the control's own
    // rectangle where they reach past it. A row reads outwards from a point
    // on the edge of what glows, along `outwards`: 2 points out, then a
    // third and two thirds of the blur further.
    void glowsFadePastTheirControls_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QPointF>("edge"); // fractions of the control, or points with "at"
        QTest::addColumn<QPointF>("outwards");
        QTest::addColumn<bool>("dark"); // a black shadow, else a cyan glow
        QTest::addColumn<double>("blur");
        // The knob's shadow below it, past the slider's bottom.
        QTest::newRow("feel knob") << "feelSlider_swing"
                                   << "swing" << QPointF(0.5, 0.5) << QPointF(0, 1) << true << 3.0;
        // The fill's glow past the slider's leading end.
        QTest::newRow("feel fill") << "feelSlider_swing"
                                   << "swing" << QPointF(0, 0.5) << QPointF(-1, 0) << false << 3.0;
        // The lit wedge at the four keys where it meets the dial's square.
        QTest::newRow("dial C") << "fifthsDial"
                                << "C" << QPointF(0.5, 0) << QPointF(0, -1) << false << 10.0;
        QTest::newRow("dial A") << "fifthsDial"
                                << "A" << QPointF(1, 0.5) << QPointF(1, 0) << false << 10.0;
        QTest::newRow("dial F#") << "fifthsDial"
                                 << "F#" << QPointF(0.5, 1) << QPointF(0, 1) << false << 10.0;
        QTest::newRow("dial Eb") << "fifthsDial"
                                 << "Eb" << QPointF(0, 0.5) << QPointF(-1, 0) << false << 10.0;
        // The length thumb at the shortest length, past the ruler's start.
        QTest::newRow("length thumb") << "lengthRuler"
                                      << "thumb" << QPointF(0, 0) << QPointF(-1, 0) << false << 5.0;
        // The arc line past the editor's leading end.
        QTest::newRow("arc line") << "arcEditor"
                                  << "line" << QPointF(0, 0) << QPointF(-1, 0) << false << 5.0;
    }

    void glowsFadePastTheirControls() {
        QFETCH(QString, control);
        QFETCH(QString, state);
        QFETCH(QPointF, edge);
        QFETCH(QPointF, outwards);
        QFETCH(bool, dark);
        QFETCH(double, blur);
        QQuickItem* shown = item(control);
        QVERIFY(shown);
        const double w = shown->width();
        const double h = shown->height();
        QPointF from(edge.x() * w, edge.y() * h);
        if (state == QLatin1String("swing")) {
            draft().setFeelSwing(0.5);
            if (edge.x() > 0) { // the knob's bottom edge
                from = QPointF(summon::feelKnobX(0.5, w), h / 2 + 12);
            }
        } else if (state == QLatin1String("thumb")) {
            draft().setLengthBars(16);
            from = QPointF(summon::rulerX(16, w) - 4,
                           0.38 * shown->property("offeredHeight").toDouble());
        } else if (state == QLatin1String("line")) {
            const auto* editor = qobject_cast<summon::ArcEditor*>(shown);
            QVERIFY(editor && !editor->inputs().arc.isEmpty());
            from = QPointF(0, summon::arcY(editor->inputs().arc.first(), h));
        } else {
            // The dial's positions, clockwise from twelve o'clock.
            const QMap<QString, int> positions{{"C", 0}, {"A", 3}, {"F#", 6}, {"Eb", 9}};
            draft().setKeyFromDial(positions.value(state), false);
        }
        // What the control shows: its own picture cut to its rectangle, or
        // the pictures it draws with room round them.
        constexpr double room = 40;
        const auto picture = [&] {
            QImage canvas(QSize(static_cast<int>(w + 2 * room), static_cast<int>(h + 2 * room)),
                          QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            QList<QQuickPaintedItem*> painters;
            for (QQuickItem* child : shown->childItems()) {
                if (auto* painted = qobject_cast<QQuickPaintedItem*>(child)) {
                    painters << painted;
                }
            }
            if (painters.isEmpty()) {
                painters << static_cast<QQuickPaintedItem*>(shown);
            }
            for (QQuickPaintedItem* painted : std::as_const(painters)) {
                painter.save();
                const QPointF at = painted == shown ? QPointF() : painted->position();
                painter.translate(room + at.x(), room + at.y());
                painter.setClipRect(QRectF(0, 0, painted->width(), painted->height()));
                painted->paint(&painter);
                painter.restore();
            }
            return canvas;
        };
        QTRY_VERIFY(shown->isVisible() && w > 0);
        const QImage canvas = picture();
        const auto at = [&](double d) {
            const QPointF p = from + outwards * d + QPointF(room, room);
            return canvas.pixelColor(static_cast<int>(std::floor(p.x())),
                                     static_cast<int>(std::floor(p.y())));
        };
        const QList<double> steps{2, 2 + blur / 3, 2 + blur * 2 / 3};
        QStringList read;
        for (const double d : steps) {
            const QColor c = at(d);
            read << QStringLiteral("%1 pt: %2 at %3").arg(d).arg(c.name()).arg(c.alpha());
        }
        const QString seen = read.join(QStringLiteral("; "));
        // Of its colour.
        const QColor near = at(steps.at(0));
        if (dark) {
            QVERIFY2(near.red() < 16 && near.green() < 16 && near.blue() < 16, qPrintable(seen));
        } else {
            QVERIFY2(near.green() > near.red() + 60 && near.blue() > near.red() + 60,
                     qPrintable(seen));
        }
        // Blurred: fading out step by step, not a flat band.
        const int first = at(steps.at(0)).alpha();
        const int second = at(steps.at(1)).alpha();
        const int third = at(steps.at(2)).alpha();
        QVERIFY2(first >= 8 && first > second && second > third && third > 0, qPrintable(seen));
        // Faded to nothing where the blur ends.
        QVERIFY2(at(ui::GlowPictures::reach(blur) + 1).alpha() <= 1, qPrintable(seen));
    }

    // A card that cuts its body to its size cuts it at the card's edges: the
    // selected genre chip's glow fades out in the padding beside it instead
    // of stopping at the body's edge.
    void aChipsGlowFadesInsideItsCard() {
        QQuickItem* selected = selectedGenreChip();
        QVERIFY(selected);
        // The first chip, at the body's left edge: 3 pt left of it, in the
        // card's padding, level with its middle, against 10 pt left of it.
        const double left = selected->mapToScene({0, 0}).x();
        QVERIFY(std::abs(left - item(QStringLiteral("cardBody"))->mapToScene({0, 0}).x()) < 0.5);
        const double y = selected->mapToScene({0, selected->height() / 2}).y();
        const auto green = [this, y](double x) {
            return qGreen(m_window->grabWindow().pixel(static_cast<int>(x), static_cast<int>(y)));
        };
        QTRY_VERIFY(green(left - 3) - green(left - 10) >= 12);
    }

    // With the intent menu open a card control out of the menu's way acts at
    // once and leaves the menu open; only the panel's background, a row or
    // Esc closes it.
    void cardControlsWorkBesideTheMenu_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("sharp") << "keySharp";
        QTest::newRow("major") << "modeMajor";
        QTest::newRow("half-time") << "halfTimeChip";
        QTest::newRow("genre chip") << "genreChip_house";
    }
    void cardControlsWorkBesideTheMenu() {
        QFETCH(QString, control);
        m_model->conversation().setMenuOpen(true);
        QTRY_VERIFY(item(QStringLiteral("intentMenu")) != nullptr);
        QQuickItem* target = item(control);
        QVERIFY(target);
        QVERIFY(!rectOf(QStringLiteral("intentMenu")).intersects(rectOf(control)));
        const Intent before = intent();
        click(at(target, 0.5, 0.5));
        QTRY_VERIFY(intent() != before);
        QVERIFY(m_model->conversation().menuOpen());
        QVERIFY(item(QStringLiteral("intentMenu")) != nullptr);

        // What the menu covers is out of reach, the pointer over it too: here
        // the menu's bottom edge over the R&B chip beneath.
        const QRectF menu = rectOf(QStringLiteral("intentMenu"));
        QQuickItem* covered = item(QStringLiteral("genreChip_rnb"));
        const QPointF edge(rectOf(QStringLiteral("genreChip_rnb")).center().x(), menu.bottom() - 4);
        QVERIFY(covered->contains(covered->mapFromScene(edge)));
        QObject* hover = nullptr;
        for (QObject* child : covered->children()) {
            if (QByteArray(child->metaObject()->className()).contains("HoverHandler")) {
                hover = child;
            }
        }
        QVERIFY(hover);
        move(edge.toPoint() - QPoint(0, 30));
        move(edge.toPoint());
        QVERIFY(!hover->property("hovered").toBool());
        const Intent shown = intent();
        click(edge.toPoint());
        QCOMPARE(intent(), shown);
        // A row over a chip acts alone: "Clear the words" keeps the genre.
        const QPoint row = rectOf(QStringLiteral("menuRow_clear"))
                               .intersected(rectOf(QStringLiteral("genreChip_electronic_bass")))
                               .center()
                               .toPoint();
        draft().pickGenre(QStringLiteral("house"));
        click(row);
        QTRY_VERIFY(!m_model->conversation().menuOpen());
        QCOMPARE(intent().genre, QStringLiteral("house"));
        m_model->conversation().setMenuOpen(true);
        QTRY_VERIFY(item(QStringLiteral("intentMenu")) != nullptr);
        // The Intent button closes it again.
        click(at(item(QStringLiteral("intentButton")), 0.5, 0.5));
        QTRY_VERIFY(!m_model->conversation().menuOpen());
    }

    // A press on a row of the intent menu stays with its row while the
    // song's intent comes in (the first row's detail changes): the release
    // applies the preset pressed.
    void heldMenuPressStaysWithItsRow() {
        m_model->conversation().setServerIntent(std::nullopt);
        m_model->conversation().setMenuOpen(true);
        QTRY_VERIFY(item(QStringLiteral("menuRow_electronic_bass")) != nullptr);
        const QPoint row = rectOf(QStringLiteral("menuRow_electronic_bass")).center().toPoint();
        press(row);
        m_time->advance(0.2);
        m_model->conversation().setServerIntent(Intent());
        QVERIFY(kit::drawFrames(m_window.get(), 2));
        release(row);
        QTRY_VERIFY(!m_model->conversation().menuOpen());
        QCOMPARE(intent().genre, QStringLiteral("electronic_bass"));
    }

    void layout_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("1440x900") << QSize(1440, 900) << false;
        // The window on a 1440x900 screen, its menu bar above the panel: the
        // cards at their shares leave the energy arc its editor, so nothing
        // scrolls even though the key's dial is a little under its size.
        QTest::newRow("1440x900 screen") << QSize(1440, 858) << false;
        // The smallest window: at their shares the energy arc and feel cards
        // would have no room for their controls, so the columns take every
        // card's minimum and run past the area, which then scrolls.
        QTest::newRow("1180x740") << QSize(1180, 740) << true;
    }
    void layout() {
        QFETCH(QSize, window);
        QFETCH(bool, scrolls);
        m_window->resize(window);
        QTRY_COMPARE(m_window->width(), window.width());
        QTRY_COMPARE(m_window->height(), window.height());
        QQuickItem* column1 = item(QStringLiteral("cardColumn1"));
        QQuickItem* column2 = item(QStringLiteral("cardColumn2"));
        QQuickItem* column3 = item(QStringLiteral("cardColumn3"));
        QVERIFY(column1 && column2 && column3);
        QQuickItem* area = item(QStringLiteral("cardsArea"));
        QVERIFY(area);
        // The panel 18 from the window's sides, 40 from its top and 12 from
        // its bottom; the cards 20 from the panel's sides, under the title,
        // prompt and transcript rows and above the summon bar.
        QTRY_COMPARE(area->width(), window.width() - 76.0);
        QTRY_COMPARE(area->height(), window.height() - 314.0);
        const double c = area->width() - 32;
        const double h = area->height();
        QTRY_COMPARE(column1->width(), c * 0.31);
        QCOMPARE(column2->width(), c * 0.37);
        QCOMPARE(column3->width(), c * 0.32);
        const auto height = [this](const char* card) {
            return rectOf(QString::fromLatin1(card)).height();
        };
        const auto minimum = [this](const char* card) {
            return item(QString::fromLatin1(card))->property("minimumHeight").toDouble();
        };
        // The shares of the area are floors; the tempo and length cards are
        // fixed.
        QVERIFY(height("card_genre") >= std::max(h * 0.44, 196.0));
        QVERIFY(height("card_key") >= std::max(h * 0.40, 160.0));
        QCOMPARE(height("card_tempo"), 94.0);
        QCOMPARE(height("card_length"), 68.0);
        QCOMPARE(height("card_seed"), std::max(h * 0.36, 176.0));
        QCOMPARE(height("card_palette"), std::max(h * 0.31, 150.0));
        // The cards that take the rest keep room for their controls.
        for (const char* card : {"card_mood", "card_arc", "card_feel"}) {
            QVERIFY2(height(card) >= minimum(card), card);
        }
        // The cards' gaps: 12, 10 and 12.
        QCOMPARE(rectOf(QStringLiteral("card_mood")).top() -
                     rectOf(QStringLiteral("card_genre")).bottom(),
                 12.0);
        QCOMPARE(rectOf(QStringLiteral("card_tempo")).top() -
                     rectOf(QStringLiteral("card_key")).bottom(),
                 10.0);
        QQuickItem* scroller = item(QStringLiteral("cardsScroller"));
        QTRY_COMPARE(scroller->property("interactive").toBool(), scrolls);
        const double tallest = std::max({column1->height(), column2->height(), column3->height()});
        QCOMPARE(scroller->property("contentHeight").toDouble(), tallest);
        if (!scrolls) {
            // Every column ends with the area: the cards that take the rest
            // reach its bottom, and nothing is cut there.
            const double bottom = area->mapRectToScene(QRectF(0, 0, area->width(), h)).bottom();
            for (const char* card : {"card_mood", "card_arc", "card_feel"}) {
                QVERIFY2(qAbs(rectOf(QString::fromLatin1(card)).bottom() - bottom) < 0.01, card);
            }
            QCOMPARE(kit::clippedItems(area), QStringList());
        } else {
            // Running past the area anyway, every card has its content's
            // height: all the genre chips, a dial whose labels stay apart, an
            // energy arc editor a handle can be dragged on.
            QCOMPARE(height("card_genre"), std::max({h * 0.44, 196.0, minimum("card_genre")}));
            QCOMPARE(height("card_key"), std::max({h * 0.40, 160.0, minimum("card_key")}));
            QVERIFY(item(QStringLiteral("arcEditor"))->height() >= 56);
        }
        QVERIFY(kit::screenshot(
            m_window.get(),
            QStringLiteral("summon-cards-%1x%2").arg(window.width()).arg(window.height())));
    }

    // A pasted book is cut to the field's limit, and the field says so under
    // the words; typing on clears the note in time, and a paste that fits
    // says nothing.
    void aLongPasteIsCutAndSaid() {
        QQuickItem* field = item(QStringLiteral("promptField"));
        QVERIFY(field);
        const int limit = field->property("maximumLength").toInt();
        QVERIFY(limit >= 200 && limit <= 1000);
        QGuiApplication::clipboard()->setText(QStringLiteral("dark and slow ").repeated(7200));
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(m_window.get(), Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(intent().text.size(), qsizetype(limit));
        QCOMPARE(field->property("text").toString().size(), limit);
        QQuickItem* note = item(QStringLiteral("promptNote"));
        QTRY_VERIFY(note != nullptr && note->isVisible());
        QCOMPARE(note->property("text").toString(),
                 QStringLiteral("pasted words cut to %1 characters").arg(limit));

        draft().setText(QString());
        QTRY_VERIFY(!note->isVisible());
        QGuiApplication::clipboard()->setText(QStringLiteral("warm house"));
        QTest::keyClick(m_window.get(), Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(intent().text, QStringLiteral("warm house"));
        QVERIFY(!note->isVisible());
    }

    // A paste reads the clipboard once, however long its text, and takes
    // the selection's place; what does not fit is cut and said, the cursor
    // ends after the pasted words, and one undo gives back the typed words.
    void aPasteReadsTheClipboardOnce_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("pasted");
        const QString book = QStringLiteral("dark and slow ").repeated(7143).left(100000);
        const QString words = QStringLiteral("dark and slow");
        QTest::newRow("book, empty field") << QString() << 0 << 0 << book << book.left(500);
        QTest::newRow("book after words") << words << 13 << 13 << book << words + book.left(487);
        QTest::newRow("book over a selection")
            << words << 5 << 8 << book << QStringLiteral("dark ") + book.left(490) + " slow";
        QTest::newRow("words over a selection")
            << words << 5 << 8 << QStringLiteral("warm") << QStringLiteral("dark warm slow");
        QTest::newRow("nothing over a selection")
            << words << 5 << 8 << QString() << QStringLiteral("dark  slow");
    }
    void aPasteReadsTheClipboardOnce() {
        QFETCH(QString, typed);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, clip);
        QFETCH(QString, pasted);
        QQuickItem* field = item(QStringLiteral("promptField"));
        QVERIFY(field);
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
        for (const QChar c : typed) {
            QTest::keyClick(m_window.get(), c.toLatin1());
        }
        QTRY_COMPARE(intent().text, typed);
        QMetaObject::invokeMethod(field, "select", Q_ARG(int, from), Q_ARG(int, to));
        const auto reads = std::make_shared<int>(0);
        QGuiApplication::clipboard()->setMimeData(new CountedText(clip, reads));

        QTest::keyClick(m_window.get(), Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(intent().text, pasted);
        QCOMPARE(*reads, 1);
        QCOMPARE(field->property("text").toString(), pasted);
        QCOMPARE(field->property("cursorPosition").toInt(),
                 from + pasted.size() - (typed.size() - (to - from)));
        QQuickItem* note = item(QStringLiteral("promptNote"));
        const bool cut = clip.size() > 500 - typed.size() + (to - from);
        QTRY_COMPARE(note != nullptr && note->isVisible(), cut);
        if (cut) {
            QCOMPARE(note->property("text").toString(),
                     QStringLiteral("pasted words cut to 500 characters"));
        }

        QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(intent().text, typed);
    }

    // Words in a script the theme's face lacks show in a system font that has
    // it, in the prompt field and in a card's caption alike; Latin words keep
    // the slant.
    void otherScriptsShow() {
        const QString arabic = QStringLiteral("\u0645\u0648\u0633\u064A\u0642\u0649 "
                                              "\u0647\u0627\u062F\u0626\u0629");
        if (QFontDatabase::families(QFontDatabase::Arabic).isEmpty()) {
            QSKIP("no font for Arabic on this system");
        }
        const auto missingGlyphs = [](QQuickItem* text) {
            QTextLayout layout(text->property("text").toString(),
                               text->property("font").value<QFont>());
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            int missing = 0;
            for (const QGlyphRun& run : layout.glyphRuns()) {
                const QList<quint32> glyphs = run.glyphIndexes();
                missing += static_cast<int>(std::count(glyphs.begin(), glyphs.end(), 0u));
            }
            return missing;
        };
        QQuickItem* field = item(QStringLiteral("promptField"));
        QVERIFY(field);
        draft().setText(QStringLiteral("dark and slow"));
        QTRY_COMPARE(field->property("text").toString(), QStringLiteral("dark and slow"));
        QCOMPARE(field->property("font").value<QFont>().style(), QFont::StyleOblique);
        draft().setText(arabic);
        QTRY_COMPARE(field->property("text").toString(), arabic);
        QCOMPARE(missingGlyphs(field), 0);

        engine::ParseWire reading;
        reading.understood = {{"genre", "ambient", arabic}};
        m_model->words().applyReading(std::nullopt, reading);
        QQuickItem* caption =
            kit::findItem(item(QStringLiteral("card_genre")), QStringLiteral("cardCaption"));
        QVERIFY(caption);
        QTRY_VERIFY(caption->property("text").toString().contains(arabic));
        QCOMPARE(missingGlyphs(caption), 0);
    }

    // At both sizes, with the intent menu open and closed: every text whole
    // and over no other, every control inside its card and none cut off by
    // a card; the key dial's labels apart; a taller content scrolls with a
    // scroll bar that says so, and scrolled to its end the last cards show
    // whole.
    void panelFits_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("menu");
        for (const QSize size : {QSize(1440, 900), QSize(1180, 740)}) {
            for (const bool menu : {false, true}) {
                QTest::addRow("%dx%d%s", size.width(), size.height(), menu ? "-menu" : "")
                    << size << menu;
            }
        }
    }
    void panelFits() {
        QFETCH(QSize, window);
        QFETCH(bool, menu);
        // A reading's captions and the key's source line take their room too.
        engine::ParseWire reading;
        reading.understood = {{"genre", "house", "deep house"}, {"bpm", "124", "124 bpm"}};
        reading.keySource = QStringLiteral("text");
        reading.keyCaption = QStringLiteral("in C minor");
        m_model->words().applyReading(std::nullopt, reading);
        m_model->conversation().setMenuOpen(menu);
        m_window->resize(window);
        QTRY_COMPARE(m_window->width(), window.width());
        QTRY_COMPARE(m_window->height(), window.height());
        QQuickItem* panel = item(QStringLiteral("summonPanel"));
        QVERIFY(panel);
        QList<QQuickItem*> covers;
        if (menu) {
            QTRY_VERIFY(item(QStringLiteral("intentMenu")) != nullptr);
            covers << item(QStringLiteral("intentMenu"));
        }
        QTRY_VERIFY(item(QStringLiteral("genreChip_indie")) != nullptr);
        QVERIFY(kit::screenshot(m_window.get(), QStringLiteral("summon-panel-") +
                                                    QString::fromLatin1(QTest::currentDataTag())));
        // Large figures' line boxes reach a few points past their glyphs (the
        // tempo's digits over BPM, the length's figures in their card).
        QStringList faults = kit::overlappingTexts(panel, covers, 3) + kit::cutTexts(panel) +
                             kit::clippedItems(panel);
        for (const char* card : {"card_genre", "card_mood", "card_key", "card_tempo", "card_length",
                                 "card_arc", "card_seed", "card_palette", "card_feel"}) {
            faults += kit::textsOutside(item(QString::fromLatin1(card)), 1.5);
        }
        for (const QString& fault : std::as_const(faults)) {
            qInfo("%s", qPrintable(fault));
        }
        QVERIFY(faults.isEmpty());
        bool fit = false;
        QVERIFY(QMetaObject::invokeMethod(item(QStringLiteral("fifthsDial")), "labelsFit",
                                          Q_RETURN_ARG(bool, fit)));
        QVERIFY(fit);

        QQuickItem* scroller = item(QStringLiteral("cardsScroller"));
        QQuickItem* bar = kit::findItem(m_window->contentItem(), QStringLiteral("cardsScrollBar"));
        const bool scrolls =
            scroller->property("contentHeight").toDouble() > scroller->height() + 0.5;
        QCOMPARE(bar != nullptr && bar->isVisible(), scrolls);
        if (scrolls) {
            scroller->setProperty("contentY", scroller->property("contentHeight").toDouble() -
                                                  scroller->height());
        }
        const QRectF area = rectOf(QStringLiteral("cardsScroller")).adjusted(-0.5, -0.5, 0.5, 0.5);
        for (const char* card : {"card_mood", "card_arc", "card_feel"}) {
            QTRY_VERIFY2(area.contains(rectOf(QString::fromLatin1(card))), card);
        }
    }
};

VELMORIN_TEST(tst_summoncards, SummonCardsTest, Gui)

#include "tst_summoncards.moc"
