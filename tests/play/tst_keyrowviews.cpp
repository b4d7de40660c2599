// The key row on screen (offscreen), over a real client fed by scripted
// snapshots with listening back installed and a scripted action transport:
// what the player sees on the keys and banners, and what reaches the engine
// from clicks, digits and the banners' buttons.

#include "ImageCompare.h"
#include "PlayPlugins.h"
#include "ReviewRig.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "engine/wire/Snapshot.h"
#include "play/view/ControlPaint.h"
#include "play/view/KnobItem.h"
#include "ui/FontRegistry.h"
#include "ui/Theme.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr auto rowQml = R"(
import QtQuick
import Velmorin.UI
import Velmorin.Play

Window {
    id: root
    required property QtObject client
    required property QtObject link
    property QtObject review: null
    property real rowWidth: 1380
    property real rowMaxHeight: 0
    property bool rowMotion: true
    width: rowWidth + 60
    height: 320
    visible: true
    color: Theme.ink

    KeyRowView {
        objectName: "row"
        x: 30
        y: 60
        width: root.rowWidth
        maxHeight: root.rowMaxHeight
        client: root.client
        link: root.link
        review: root.review
        motion: root.rowMotion
    }
}
)";

struct KeyEntry {
    const char* label;
    const char* hue;
    const char* why;
    QStringList added;
    QStringList gone;
    QStringList after;
};

const QList<KeyEntry> eightKeys{
    {"Lift off", "build", "more drive", {"lead"}, {}, {"drums", "bass", "lead"}},
    {"Drop out", "drop", "room to breathe", {}, {"bass"}, {"drums"}},
    {"Add keys", "add", "a harmony", {"chords"}, {}, {"drums", "bass", "chords"}},
    {"Fill", "fill", "a turn", {}, {}, {"drums", "bass"}},
    {"Swap lead", "swap", "a new voice", {"arp"}, {"lead"}, {"drums", "arp"}},
    {"Stop", "stop", "a silence", {}, {"drums", "bass"}, {}},
    {"Hold", "hold", "stay here", {}, {}, {"drums", "bass"}},
    {"Break down", "breakdown", "strip it back", {}, {"hat"}, {"kick", "pads"}},
};

QJsonArray toArray(const QStringList& list) {
    QJsonArray array;
    for (const QString& s : list) {
        array.append(s);
    }
    return array;
}

// A snapshot: the listening-back rig's song with our options and any
// overrides.
QJsonObject snapshot(int optionCount, const QJsonObject& extra = {}) {
    rig::Snap base;
    base.stepBars = {2, 4, 6, 8, 10};
    QJsonObject s = QJsonDocument::fromJson(base.json()).object();
    QJsonArray options;
    for (int i = 0; i < optionCount; ++i) {
        const KeyEntry& k = eightKeys[i];
        options.append(QJsonObject{{QStringLiteral("label"), QString::fromUtf8(k.label)},
                                   {QStringLiteral("move"), QString::fromUtf8(k.hue)},
                                   {QStringLiteral("hue"), QString::fromUtf8(k.hue)},
                                   {QStringLiteral("why"), QString::fromUtf8(k.why)},
                                   {QStringLiteral("energy"), 0.5},
                                   {QStringLiteral("new"), toArray(k.added)},
                                   {QStringLiteral("gone"), toArray(k.gone)},
                                   {QStringLiteral("stack_after"), toArray(k.after)}});
    }
    s.insert(QStringLiteral("options"), options);
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        s.insert(it.key(), it.value());
    }
    return s;
}

} // namespace

class TestKeyRowViews : public QObject {
    Q_OBJECT

    QQmlEngine m_engine;
    std::unique_ptr<rig::ReviewRig> m_rig;
    std::unique_ptr<QQuickWindow> m_window;

    void show(bool mock = false, bool withReview = true, double rowWidth = 1380,
              double rowMaxHeight = 0) {
        m_rig = std::make_unique<rig::ReviewRig>(mock);
        QQmlComponent component(&m_engine);
        component.setData(rowQml, QUrl(QStringLiteral("qrc:/keyrow-test/Row.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        QVariantMap props{
            {QStringLiteral("client"), QVariant::fromValue<QObject*>(m_rig->client.get())},
            {QStringLiteral("link"), QVariant::fromValue<QObject*>(m_rig->link.get())},
            {QStringLiteral("rowWidth"), rowWidth},
            {QStringLiteral("rowMaxHeight"), rowMaxHeight}};
        if (withReview) {
            props.insert(QStringLiteral("review"), QVariant::fromValue<QObject*>(m_rig->review));
        }
        QObject* made = component.createWithInitialProperties(props);
        QVERIFY2(made, qPrintable(component.errorString()));
        m_window.reset(qobject_cast<QQuickWindow*>(made));
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void apply(const QJsonObject& json) {
        const auto s = engine::decodeSnapshot(QJsonDocument(json).toJson(QJsonDocument::Compact));
        QVERIFY(s);
        m_rig->client->apply(*s);
    }

    static void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
        found += kit::findItems(item, name);
    }
    QQuickItem* find(const QString& name, QQuickItem* under = nullptr) const {
        QList<QQuickItem*> found;
        collect(under ? under : m_window->contentItem(), name, found);
        return found.value(0);
    }
    QQuickItem* key(int i) const { return find(QStringLiteral("key%1").arg(i)); }
    QQuickItem* inKey(int i, const char* name) const { return find(QLatin1String(name), key(i)); }
    QString text(QQuickItem* item) const { return item->property("text").toString(); }
    QObject* motionOf(int i) const { return key(i)->property("motionState").value<QObject*>(); }
    // The body of a key: what scales and fades.
    QQuickItem* body(int i) const { return inKey(i, "keyGlow")->parentItem(); }

    void click(QQuickItem* item, QPointF at = {}) {
        const QPointF local = at.isNull() ? QPointF(item->width() / 2, item->height() / 2) : at;
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, item->mapToScene(local).toPoint());
    }

private slots:
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    void cleanup() {
        m_window.reset();
        m_rig.reset();
    }

    void eightKeysShowTheirOptions() {
        show();
        apply(snapshot(8));
        for (int i = 0; i < 8; ++i) {
            const KeyEntry& k = eightKeys[i];
            QCOMPARE(text(find(QStringLiteral("keyCaption%1").arg(i))),
                     QString::fromUtf8(k.hue).toUpper());
            QCOMPARE(text(inKey(i, "keyLabel")), QString::fromUtf8(k.label).toUpper());
            QCOMPARE(text(inKey(i, "keyReason")), QString::fromUtf8(k.why));
            QCOMPARE(text(inKey(i, "keyNumber")), QString::number(i + 1));
            QQuickItem* stack = inKey(i, "stackDiagram");
            QVERIFY(stack->isVisible());
            QCOMPARE(stack->height(), 46.0);
            QCOMPARE(stack->property("stackAfter").toStringList(), k.after);
            QCOMPARE(stack->property("newLanes").toStringList(), k.added);
            QCOMPARE(stack->property("goneLanes").toStringList(), k.gone);
            QCOMPARE(body(i)->opacity(), 1.0);
            QVERIFY(!inKey(i, "countdownRing")->isVisible());
        }
        // Eight equal cells 14 apart, keys 1.04 times as wide as tall.
        QCOMPARE(key(0)->width(), (1380.0 - 98) / 8);
        QCOMPARE(key(0)->height(), key(0)->width() / 1.04);
        QCOMPARE(key(1)->mapToScene({0, 0}).x() - key(0)->mapToScene({0, 0}).x(),
                 key(0)->width() + 14);
        // The caption of the first key carries its colour at 0.9.
        const QColor caption =
            find(QStringLiteral("keyCaption0"))->property("color").value<QColor>();
        QCOMPARE(caption.name(), QStringLiteral("#4fe3ff"));
        QVERIFY(std::abs(caption.alphaF() - 0.9) < 0.01);
    }

    // A pad's label is fitted once and kept between paints: what it keeps is
    // what a fresh fit gives, and it fits again whenever the text, the room,
    // the font or the smallest scale changes.
    void aFittedLineFollowsWhatItWasFittedFor() {
        QFont base;
        base.setPointSizeF(15);
        QFont other = base;
        other.setPointSizeF(11);
        struct Fit {
            QFont font;
            QString text;
            double width;
            double scale;
        };
        const QString longLabel = QStringLiteral("A VERY LONG PAD LABEL THAT NEVER FITS");
        const QList<Fit> fits{
            {base, QStringLiteral("KICK"), 80, 0.6},       // fits as it is
            {base, QStringLiteral("KICK"), 80, 0.6},       // the same again
            {base, QStringLiteral("SNARE ROLL"), 80, 0.6}, // another text: smaller
            {base, longLabel, 80, 0.6},                    // cut at the smallest size
            {base, longLabel, 300, 0.6},                   // more room
            {base, longLabel, 300, 0.9},                   // another smallest scale
            {other, longLabel, 300, 0.9},                  // another font
            {base, QStringLiteral("KICK"), 80, 0.6},       // back to the first
        };
        play::paint::FittedLine line;
        for (const Fit& fit : fits) {
            const QFont expected = play::paint::fitted(fit.font, fit.text, fit.width, fit.scale);
            const play::paint::FittedLine& got = line.fit(fit.font, fit.text, fit.width, fit.scale);
            QCOMPARE(got.font().pointSizeF(), expected.pointSizeF());
            QCOMPARE(got.elided(),
                     QFontMetricsF(expected).elidedText(fit.text, Qt::ElideRight, fit.width));
        }
        QCOMPARE(line.elided(), QStringLiteral("KICK"));
        QVERIFY(line.fit(base, longLabel, 80, 0.6).elided().endsWith(QChar(0x2026)));
    }

    // A knob keeps its value's fitted font between paints as the pads keep
    // their labels: after each change of value or format it paints exactly
    // what a fresh knob with the same settings paints.
    void aKnobPaintsItsValueAsAFreshKnobDoes() {
        struct Setting {
            int format;
            double lower;
            double upper;
            double value;
        };
        const auto picture = [](play::KnobItem& knob, const Setting& setting) {
            knob.setSize(QSizeF(115 + 2 * knob.bleed(), 132 + 2 * knob.bleed()));
            knob.setTitle(QStringLiteral("Length"));
            knob.setFormat(setting.format);
            knob.setLower(setting.lower);
            knob.setUpper(setting.upper);
            knob.setValue(setting.value);
            QImage image(knob.size().toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            knob.paint(&painter);
            painter.end();
            return image;
        };
        const QList<Setting> settings{
            {1, 16, 256, 64},  // "64 bars"
            {1, 16, 256, 64},  // the same again
            {1, 16, 256, 256}, // a wider text, shrunk
            {1, 16, 256, 16},  // back to a narrower one
            {0, 0, 1, 0.5},    // another format: "50%"
        };
        play::KnobItem kept;
        for (const Setting& setting : settings) {
            play::KnobItem fresh;
            QCOMPARE(picture(kept, setting), picture(fresh, setting));
        }
    }

    // The value arc runs from cyan at its start (lower left) to violet at
    // the end of the sweep: the round cap where it begins is cyan, with no
    // violet speck from the gradient's seam.
    void aKnobsArcBeginsCyan() {
        play::KnobItem knob;
        knob.setSize(QSizeF(115 + 2 * knob.bleed(), 132 + 2 * knob.bleed()));
        knob.setTitle(QStringLiteral("Energy"));
        knob.setValue(0.5);
        QImage image(knob.size().toSize(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        knob.paint(&painter);
        painter.end();
        // 1 pt back from the start along the circle (38 across, the middle
        // of the stroke): inside the start's round cap, drawn over black.
        const double angle = 3 * std::numbers::pi / 4 - 1.0 / 38;
        const QPointF cap = knob.dialCentre() + 38 * QPointF(std::cos(angle), std::sin(angle));
        const QColor seen = image.pixelColor(cap.toPoint());
        const auto hueFrom = [&](const QColor& c) {
            const int d = std::abs(seen.hslHue() - c.hslHue());
            return std::min(d, 360 - d);
        };
        QVERIFY2(seen.lightness() > 40 && hueFrom(ui::Theme::cyan()) < hueFrom(ui::Theme::violet()),
                 qPrintable(seen.name()));
    }

    void emptyKeysAreFaintAndDoNothing() {
        show();
        apply(snapshot(3));
        for (int i = 3; i < 8; ++i) {
            QCOMPARE(text(find(QStringLiteral("keyCaption%1").arg(i))), QStringLiteral("\u00B7"));
            QCOMPARE(text(inKey(i, "keyLabel")), QStringLiteral("\u2026"));
            QCOMPARE(text(inKey(i, "keyReason")), QString());
            QVERIFY(!inKey(i, "stackDiagram")->isVisible());
            QVERIFY(!inKey(i, "keyGlow")->isVisible());
            QCOMPARE(body(i)->opacity(), 0.25);
        }
        m_rig->sender->clearSent();
        click(key(5));
        QCOMPARE(m_rig->sender->sent(), QStringList());
        QCOMPARE(motionOf(5)->property("flashes").toInt(), 0);
        // No options at all: eight empty keys.
        apply(snapshot(0));
        QCOMPARE(text(inKey(0, "keyLabel")), QStringLiteral("\u2026"));
        QCOMPARE(body(0)->opacity(), 0.25);
    }

    void clicksAndDigitsBothFlash() {
        show();
        apply(snapshot(8));
        m_rig->sender->clearSent();
        QObject* second = motionOf(1);
        // The wash starts at full strength (0.45); how far it has faded by the
        // time the click returns depends on the machine, so keep its peak.
        QQuickItem* wash = inKey(1, "colourFlash");
        double peak = wash->opacity();
        const QMetaObject::Connection watch = connect(wash, &QQuickItem::opacityChanged, this, [&] {
            peak = std::max(peak, wash->opacity());
        });
        click(key(1));
        QCOMPARE(m_rig->sender->sent(), QStringList{QStringLiteral("press 1")});
        QCOMPARE(second->property("flashes").toInt(), 1);
        disconnect(watch);
        QCOMPARE(peak, 0.45);
        QVERIFY(second->property("pressed").toBool());
        // The wash fades and the key springs back.
        QTRY_COMPARE(inKey(1, "colourFlash")->opacity(), 0.0);
        QTRY_VERIFY(!second->property("pressed").toBool());
        QTRY_VERIFY(std::abs(body(1)->scale() - 1.0) < 0.013);

        // A digit reaches the same operation and looks the same.
        QObject* fifth = motionOf(4);
        m_rig->link->press(4);
        QCOMPARE(m_rig->sender->sent().last(), QStringLiteral("press 4"));
        QCOMPARE(fifth->property("flashes").toInt(), 1);
        QCOMPARE(inKey(4, "whiteFlash")->opacity(), 0.22);
        QCOMPARE(inKey(4, "colourFlash")->opacity(), 0.45);
        QTRY_COMPARE(inKey(4, "whiteFlash")->opacity(), 0.0);
        QTRY_VERIFY(!fifth->property("ticking").toBool());
        // Other keys stayed still.
        QCOMPARE(motionOf(0)->property("flashes").toInt(), 0);
    }

    // The press's wash adds light: held at its peak, no channel of any pixel
    // of the key falls, and the white label stays white.
    void aFlashNeverLowersAChannel() {
        show();
        apply(snapshot(8));
        QQuickItem* colour = inKey(2, "colourFlash");
        QQuickItem* white = inKey(2, "whiteFlash");
        QVERIFY(!colour->isVisible() && !white->isVisible());
        const QRect area = key(2)
                               ->mapRectToScene(QRectF(0, 0, key(2)->width(), key(2)->height()))
                               .toAlignedRect()
                               .intersected(QRect(QPoint(), m_window->size()));
        const QImage before = m_window->grabWindow();
        colour->setOpacity(0.45);
        white->setOpacity(0.22);
        QVERIFY(colour->isVisible() && white->isVisible());
        const QImage peak = m_window->grabWindow();
        int lowered = 0;
        int lighter = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb a = before.pixel(x, y);
                const QRgb b = peak.pixel(x, y);
                if (qRed(b) < qRed(a) - 1 || qGreen(b) < qGreen(a) - 1 || qBlue(b) < qBlue(a) - 1) {
                    ++lowered;
                }
                if (qGray(b) > qGray(a) + 20) {
                    ++lighter;
                }
            }
        }
        QCOMPARE(lowered, 0);
        // It is drawn at all: most of the key is much lighter.
        QVERIFY2(lighter > area.width() * area.height() / 2, qPrintable(QString::number(lighter)));
    }

    // Armed while the clock stands and the surface rests, the key's glow
    // still breathes (every 3.2 s).
    void theArmedGlowBreathesWhileTheSurfaceRests() {
        show();
        m_window->setProperty("rowMotion", false);
        apply(snapshot(8, {{QStringLiteral("armed"), 2},
                           {QStringLiteral("running"), false},
                           {QStringLiteral("transport"), QStringLiteral("paused")}}));
        QObject* motion = motionOf(2);
        QVERIFY(motion->property("armed").toBool());
        QVERIFY(!motion->property("motion").toBool());
        // The press and hover motions of a fresh key have run out: only the
        // breath is left to move the glow.
        QTRY_VERIFY(!motion->property("ticking").toBool());
        const double first = motion->property("glowLevel").toDouble();
        QVERIFY(first >= 0.62);
        // A quarter of a breath later the glow has swung.
        bool swung = false;
        for (int i = 0; i < 4 && !swung; ++i) {
            m_rig->time->advance(0.4);
            swung = QTest::qWaitFor(
                [&] { return std::abs(motion->property("glowLevel").toDouble() - first) > 0.05; },
                1000);
        }
        QVERIFY(swung);
    }

    void theArmedKeyShowsItsRing() {
        show();
        apply(snapshot(8, {{QStringLiteral("armed"), 2}}));
        QQuickItem* ring = inKey(2, "countdownRing");
        QVERIFY(ring->isVisible());
        QVERIFY(!inKey(2, "keyNumber")->isVisible());
        // The clock runs: a numeral of the beats left, and the ring moves.
        const QString numeral = ring->property("numeral").toString();
        QVERIFY2(QStringList({"1", "2", "3", "4"}).contains(numeral), qPrintable(numeral));
        QVERIFY(ring->property("animating").toBool());
        QCOMPARE(ring->property("tooltip").toString(), QStringLiteral("lands on the next bar"));
        QVERIFY(motionOf(2)->property("ticking").toBool());
        QVERIFY(motionOf(2)->property("glowLevel").toDouble() >= 0.62);
        for (int i : {0, 1, 3, 7}) {
            QVERIFY(!inKey(i, "countdownRing")->isVisible());
            QCOMPARE(motionOf(i)->property("glowLevel").toDouble(), 0.35);
        }
        // Stopped: a full ring with the play glyph, still.
        QJsonObject stopped{{QStringLiteral("armed"), 2},
                            {QStringLiteral("running"), false},
                            {QStringLiteral("transport"), QStringLiteral("stopped")}};
        apply(snapshot(8, stopped));
        QCOMPARE(ring->property("glyph").toString(), QStringLiteral("play.fill"));
        QCOMPARE(ring->property("fraction").toDouble(), 1.0);
        QVERIFY(!ring->property("animating").toBool());
        // The move lands: no key armed, the number is back.
        apply(snapshot(8));
        QVERIFY(!ring->isVisible());
        QVERIFY(inKey(2, "keyNumber")->isVisible());
        // An armed empty key: the ring, no glow.
        apply(snapshot(2, {{QStringLiteral("armed"), 6}}));
        QVERIFY(inKey(6, "countdownRing")->isVisible());
        QVERIFY(!inKey(6, "keyGlow")->isVisible());
    }

    // The ring answers the pointer on the 28-point square it is drawn in:
    // just outside it, in the room its item keeps for the glow near the
    // key's corner, the key's own tooltip shows.
    void theRingsTooltipStaysOnItsSquare() {
        show();
        apply(snapshot(8, {{QStringLiteral("armed"), 2}}));
        QQuickItem* ring = inKey(2, "countdownRing");
        QVERIFY(ring->isVisible());
        QVERIFY(kit::drawFrames(m_window.get(), 2));
        const QRectF square = ring->mapRectToScene(QRectF(6, 6, 28, 28));
        const QPoint outside = (square.topRight() + QPointF(3, -3)).toPoint();
        // Inside the ring's item, though outside its square.
        QVERIFY(QRectF(0, 0, ring->width(), ring->height()).contains(ring->mapFromScene(outside)));
        const auto restAt = [&](QPoint at) {
            QTest::mouseMove(m_window.get(), QPoint(2, 2));
            QTRY_VERIFY(kit::askedToolTips(m_window.get()).isEmpty());
            QTest::mouseMove(m_window.get(), at + QPoint(1, 0));
            QTest::mouseMove(m_window.get(), at);
        };
        restAt(outside);
        QTRY_COMPARE(kit::shownToolTips(m_window.get()).size(), 1);
        QVERIFY2(
            kit::shownToolTips(m_window.get()).first().startsWith(QStringLiteral("3 · Add keys")),
            qPrintable(kit::shownToolTips(m_window.get()).first()));
        restAt(square.center().toPoint());
        QTRY_COMPARE(kit::shownToolTips(m_window.get()),
                     QStringList{QStringLiteral("lands on the next bar")});
    }

    void listeningBackDimsTheKeysAndShowsTheBanner() {
        show();
        apply(snapshot(8, {{QStringLiteral("bar"), 11},
                           {QStringLiteral("review"), rig::reviewBlock(true, 11, 31)}}));
        QQuickItem* banner = find(QStringLiteral("reviewBanner"));
        QTRY_COMPARE(banner->opacity(), 1.0);
        for (int i = 0; i < 8; ++i) {
            QTRY_COMPARE(key(i)->opacity(), 0.4);
            QTRY_COMPARE(find(QStringLiteral("keyCaption%1").arg(i))->opacity(), 0.0);
            QVERIFY(!inKey(i, "countdownRing")->isVisible());
        }
        QCOMPARE(text(find(QStringLiteral("listeningLabel"))), QStringLiteral("LISTENING"));
        QVERIFY(text(find(QStringLiteral("reviewStatus")))
                    .endsWith(QStringLiteral(" of 32 · press a key to branch from here · ↩ back "
                                             "to the end")));
        QCOMPARE(find(QStringLiteral("backToEndButton"))->property("title").toString(),
                 QStringLiteral("↩  BACK TO THE END"));
        // The banner sits 9 above the row, 4 in from each side, 32 high.
        QCOMPARE(banner->y(), -9.0);
        QCOMPARE(banner->x(), 4.0);
        QCOMPARE(banner->height(), 32.0);

        // Back to the end: "review" "exit", then the returning face.
        m_rig->sender->clearSent();
        click(find(QStringLiteral("backToEndButton")));
        QCOMPARE(m_rig->sender->sent(), QStringList{QStringLiteral("review \"exit\"")});
        QTRY_VERIFY(find(QStringLiteral("returnRing"))->isVisible());
        QCOMPARE(text(find(QStringLiteral("returningText"))),
                 QStringLiteral("returning to bar 32 on the next bar"));
        QVERIFY(!find(QStringLiteral("backToEndButton"))->isVisible());

        // The engine has left listening back and the bar line has passed:
        // the keys light up again and the banner goes.
        m_rig->sender->flush();
        m_rig->time->advance(3);
        apply(snapshot(8, {{QStringLiteral("review"), rig::reviewBlock(false, 0, 31)}}));
        // It fades out with the face it had: the full ring, never the
        // listening face.
        const auto returningFace = [this] {
            return find(QStringLiteral("returnRing"))->isVisible() &&
                   find(QStringLiteral("returnRing"))->property("fraction").toDouble() == 1.0 &&
                   !find(QStringLiteral("listeningLabel"))->isVisible() &&
                   !find(QStringLiteral("backToEndButton"))->isVisible();
        };
        QVERIFY(banner->opacity() > 0.9);
        QVERIFY(returningFace());
        QTRY_VERIFY(banner->opacity() < 0.6);
        QVERIFY(returningFace());
        QTRY_COMPARE(key(0)->opacity(), 1.0);
        QTRY_COMPARE(banner->opacity(), 0.0);
    }

    // Returning, the ring's arc keeps its light inside the ring's picture at
    // every fraction: it has faded out before the picture's edge, at twelve,
    // three, six and nine o'clock as elsewhere.
    void theReturnRingsLightFadesInsideItsPicture_data() {
        QTest::addColumn<double>("fraction");
        QTest::newRow("a quarter") << 0.25;
        QTest::newRow("a half") << 0.5;
        QTest::newRow("three quarters") << 0.75;
        QTest::newRow("full") << 1.0;
    }
    void theReturnRingsLightFadesInsideItsPicture() {
        QFETCH(double, fraction);
        show();
        apply(snapshot(8, {{QStringLiteral("bar"), 11},
                           {QStringLiteral("review"), rig::reviewBlock(true, 11, 31)}}));
        QTRY_VERIFY(find(QStringLiteral("backToEndButton"))->isVisible());
        click(find(QStringLiteral("backToEndButton")));
        auto* ring = qobject_cast<QQuickPaintedItem*>(find(QStringLiteral("returnRing")));
        QVERIFY(ring != nullptr);
        QTRY_VERIFY(ring->isVisible());
        // Laid out: the ring takes its 23 pt in the row.
        QTRY_VERIFY(ring->width() >= 23 && ring->height() >= 23);
        ring->setProperty("fraction", fraction);
        const QImage picture = kit::paintedPicture(ring);
        QVERIFY2(kit::edgeAlpha(picture) <= 3,
                 qPrintable(QStringLiteral("alpha %1 at the edge of %2 x %3")
                                .arg(kit::edgeAlpha(picture))
                                .arg(picture.width())
                                .arg(picture.height())));
        // The arc is there, and lit: its light shows beside the line.
        QVERIFY(qAlpha(picture.pixel(picture.width() / 2, 1 + picture.height() / 8)) > 0);
    }

    // The banner's pulse never rests while it is shown, even with the rest of
    // the surface still: paused at the end of what was made, the dot still
    // breathes.
    void theListeningDotPulsesWhileTheSurfaceRests() {
        show();
        m_window->setProperty("rowMotion", false);
        rig::Snap paused;
        paused.bar = 31;
        paused.running = false;
        paused.transport = QStringLiteral("paused");
        paused.review = rig::reviewBlock(true, 31, 31, true);
        m_rig->apply(paused);
        QQuickItem* dot = find(QStringLiteral("pulseDot"));
        QTRY_VERIFY(dot->isVisible());
        QTRY_COMPARE(find(QStringLiteral("reviewBanner"))->opacity(), 1.0);
        QCOMPARE(text(find(QStringLiteral("listeningLabel"))), QStringLiteral("LISTENING"));
        // Through a pulse of about 2 s, a quarter of a second at a time.
        const double first = dot->opacity();
        bool moved = false;
        for (int i = 0; i < 8 && !moved; ++i) {
            m_rig->time->advance(0.25);
            moved = QTest::qWaitFor([&] { return std::abs(dot->opacity() - first) > 0.1; }, 1000);
        }
        QVERIFY(moved);
    }

    // The status line is cut only when the banner has no room for it: as
    // its text grows, it takes the room it needs.
    void theBannerStatusIsNotCutWhileThereIsRoom() {
        show();
        QQuickItem* status = nullptr;
        for (const qint64 bar : {3, 9, 10, 31}) {
            apply(snapshot(
                8, {{QStringLiteral("bar"), bar},
                    {QStringLiteral("review"), rig::reviewBlock(true, bar, 31, bar == 31)}}));
            status = find(QStringLiteral("reviewStatus"));
            QTRY_VERIFY(status->isVisible());
            QTRY_VERIFY2(!status->property("truncated").toBool() &&
                             status->width() >= status->property("implicitWidth").toDouble(),
                         qPrintable(QStringLiteral("%1: %2 of %3 shown")
                                        .arg(bar)
                                        .arg(status->width())
                                        .arg(status->property("implicitWidth").toDouble())));
        }
        QVERIFY(status->property("text").toString().contains(u"you’ve reached the end"));
    }

    void aKeyPressedWhileListeningAsksFirst() {
        show();
        apply(snapshot(8, {{QStringLiteral("bar"), 3},
                           {QStringLiteral("review"), rig::reviewBlock(true, 3, 11)}}));
        m_rig->sender->clearSent();
        // The first press only asks: the key's card, nothing posted, no flash.
        click(key(2));
        QCOMPARE(m_rig->sender->sent(), QStringList());
        QQuickItem* card = inKey(2, "keyBranchConfirm");
        QTRY_COMPARE(card->opacity(), 1.0);
        QCOMPARE(motionOf(2)->property("flashes").toInt(), 0);
        QTRY_COMPARE(key(2)->opacity(), 1.0);
        QTRY_COMPARE(key(3)->opacity(), 0.4);
        QCOMPARE(text(find(QStringLiteral("confirmTitle"), card)), QStringLiteral("BRANCH HERE?"));
        // Steps after bar 3: those at bars 4, 6, 8 and 10.
        QCOMPARE(text(find(QStringLiteral("confirmDetail"), card)),
                 QStringLiteral("discards 4 steps after this"));
        QCOMPARE(text(find(QStringLiteral("confirmHint"), card)),
                 QStringLiteral("or 3 again · esc"));

        // Cancel: the card fades out with what it said, nothing posted.
        click(find(QStringLiteral("cancelButton"), card));
        QCOMPARE(kit::textsWhileFading(card, {find(QStringLiteral("confirmDetail"), card)}),
                 QStringList{QStringLiteral("discards 4 steps after this")});
        QCOMPARE(m_rig->sender->sent(), QStringList());

        // Pressed again, then its digit while the card covers it: the second
        // press branches there.
        click(key(2));
        QTRY_COMPARE(card->opacity(), 1.0);
        m_rig->link->press(2);
        QCOMPARE(m_rig->sender->sent(), QStringList{QStringLiteral("review \"branch\"")});
        QCOMPARE(motionOf(2)->property("flashes").toInt(), 1);
        m_rig->sender->flush();
        QCOMPARE(m_rig->sender->sent(),
                 (QStringList{QStringLiteral("review \"branch\""), QStringLiteral("press 2")}));
        QTRY_COMPARE(card->opacity(), 0.0);

        // The card's Branch button does the same.
        m_rig->sender->clearSent();
        click(key(5));
        QQuickItem* sixth = inKey(5, "keyBranchConfirm");
        QTRY_COMPARE(sixth->opacity(), 1.0);
        click(find(QStringLiteral("branchButton"), sixth));
        m_rig->sender->flush();
        QCOMPARE(m_rig->sender->sent(),
                 (QStringList{QStringLiteral("review \"branch\""), QStringLiteral("press 5")}));
        // A tap on the card beside its buttons does nothing.
        click(key(1));
        QQuickItem* secondCard = inKey(1, "keyBranchConfirm");
        QTRY_COMPARE(secondCard->opacity(), 1.0);
        m_rig->sender->clearSent();
        click(secondCard, {secondCard->width() / 2, 18});
        QCOMPARE(m_rig->sender->sent(), QStringList());
        QCOMPARE(secondCard->opacity(), 1.0);
    }

    // A double click on a button of a key's card ends with the card: the
    // second press lands on the card while it fades out, not on the key.
    void aDoubleClickEndsOnTheKeyCard_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("branch") << "branchButton"
                                << QStringList{R"(review "branch")", QStringLiteral("press 2")};
        QTest::newRow("cancel") << "cancelButton" << QStringList{};
    }
    void aDoubleClickEndsOnTheKeyCard() {
        QFETCH(QString, button);
        QFETCH(QStringList, expected);
        show();
        apply(snapshot(8, {{QStringLiteral("bar"), 3},
                           {QStringLiteral("review"), rig::reviewBlock(true, 3, 11)}}));
        click(key(2));
        QQuickItem* card = inKey(2, "keyBranchConfirm");
        QTRY_COMPARE(card->opacity(), 1.0);
        m_rig->sender->clearSent();

        QQuickItem* target = find(button, card);
        const QPoint at = target->mapToScene({target->width() / 2, target->height() / 2}).toPoint();
        kit::handDoubleClick(m_window.get(), at);
        m_rig->run(0.5);
        QTRY_COMPARE(card->opacity(), 0.0);
        QVERIFY(!m_rig->review->reviewConfirm());
        QCOMPARE(m_rig->sender->sent(), expected);
    }

    void theSongCompleteBanner_data() {
        QTest::addColumn<bool>("mock");
        QTest::addColumn<bool>("round2c");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("listen");
        const QString longer = QStringLiteral("song complete · listen back, export or start again");
        const QString shorter = QStringLiteral("song complete · export or start again");
        QTest::newRow("engine without listening back") << false << false << shorter << false;
        QTest::newRow("engine with listening back") << false << true << longer << true;
        QTest::newRow("imitation of listening back") << true << false << longer << true;
    }
    void theSongCompleteBanner() {
        QFETCH(bool, mock);
        QFETCH(bool, round2c);
        show(mock);
        QJsonObject extra{{QStringLiteral("song_complete"), true}};
        if (round2c) {
            extra.insert(QStringLiteral("review"), rig::reviewBlock(false, 0, 63));
        }
        apply(snapshot(8, extra));
        QQuickItem* banner = find(QStringLiteral("songCompleteBanner"));
        QTRY_COMPARE(banner->opacity(), 1.0);
        QTRY_COMPARE(find(QStringLiteral("keyRowContent"))->opacity(), 0.35);
        QTEST(text(find(QStringLiteral("completeMessage"))), "message");
        QTEST(find(QStringLiteral("listenButton"))->isVisible(), "listen");
        QVERIFY(find(QStringLiteral("exportButton"))->isVisible());
        QVERIFY(find(QStringLiteral("startAgainButton"))->isVisible());
        // The keys are empty, whatever the options say, and none is dimmed.
        QCOMPARE(text(inKey(0, "keyLabel")), QStringLiteral("\u2026"));
        QCOMPARE(key(0)->opacity(), 1.0);
        // Greyed: the keys' own colour has lost most of its saturation.
        const float saturation = ui::Theme::moveColor(QStringLiteral("hold")).hsvSaturationF();
        QTRY_VERIFY(key(0)->property("keyColor").value<QColor>().hsvSaturationF() <
                    0.3f * saturation);

        m_rig->sender->clearSent();
        click(find(QStringLiteral("startAgainButton")));
        QCOMPARE(m_rig->sender->sent(), QStringList{QStringLiteral("stop null")});

        QSignalSpy exports(m_rig->client.get(), &engine::EngineClient::exportChanged);
        click(find(QStringLiteral("exportButton")));
        QVERIFY(!exports.isEmpty());
        // No engine has been accepted here, so the export ends at once; one
        // that renders shows on the button.
        QCOMPARE(m_rig->client->exportState().state, engine::ExportUI::State::Failed);
        m_rig->client->exportStarted(false);
        QCOMPARE(find(QStringLiteral("exportButton"))->property("title").toString(),
                 QStringLiteral("RENDERING\u2026"));

        if (find(QStringLiteral("listenButton"))->isVisible()) {
            m_rig->sender->clearSent();
            click(find(QStringLiteral("listenButton")));
            if (mock) {
                QTRY_VERIFY(m_rig->review->review().active);
            } else {
                QCOMPARE(m_rig->sender->sent(), QStringList{QStringLiteral("review {\"bar\":0}")});
            }
        }
    }

    void noListeningBackInstalled() {
        show(false, false);
        apply(snapshot(8, {{QStringLiteral("song_complete"), true}}));
        QTRY_COMPARE(find(QStringLiteral("songCompleteBanner"))->opacity(), 1.0);
        QVERIFY(!find(QStringLiteral("listenButton"))->isVisible());
        apply(snapshot(8));
        QTRY_COMPARE(find(QStringLiteral("songCompleteBanner"))->opacity(), 0.0);
        m_rig->sender->clearSent();
        click(key(0));
        QCOMPARE(m_rig->sender->sent(), QStringList{QStringLiteral("press 0")});
    }

    // The change texts of a key's stack diagram, one a tier 11 pt apart, stay
    // apart on screen, also where a short window draws the key's column
    // smaller: between "−1" (the bass the second key drops) and "0" (its
    // drums) two rows of pixels stay clear, as at full size.
    void stackChangesStayApart_data() {
        QTest::addColumn<double>("rowWidth");
        QTest::addColumn<double>("maxHeight");
        QTest::newRow("1440 wide") << 1380.0 << 0.0;
        QTest::newRow("1180 wide") << 1120.0 << 0.0;
        QTest::newRow("1180 wide, room for 140") << 1120.0 << 140.0;
        QTest::newRow("1180 wide, room for 100") << 1120.0 << 100.0;
    }
    void stackChangesStayApart() {
        QFETCH(double, rowWidth);
        QFETCH(double, maxHeight);
        show(false, true, rowWidth, maxHeight);
        apply(snapshot(8));
        QQuickItem* stack = inKey(1, "stackDiagram");
        QVERIFY(stack->isVisible());
        const QImage shot = m_window->grabWindow();
        // The texts' strip: the diagram's last 16 points, right of its cells.
        const QRectF strip =
            stack->mapRectToScene(QRectF(stack->width() - 16, 0, 16, stack->height() * 0.95));
        const QRect pixels = QRectF(strip.topLeft() * shot.devicePixelRatio(),
                                    strip.size() * shot.devicePixelRatio())
                                 .toAlignedRect()
                                 .intersected(shot.rect());
        QList<int> brightest;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            int most = 0;
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QRgb p = shot.pixel(x, y);
                most = std::max(most, (qRed(p) + qGreen(p) + qBlue(p)) / 3);
            }
            brightest << most;
        }
        const int ground = *std::min_element(brightest.begin(), brightest.end());
        QString profile;
        int bands = 0;
        int clear = 0; // rows between the first band and the next
        for (qsizetype i = 0; i < brightest.size(); ++i) {
            const bool ink = brightest.at(i) > ground + 24;
            bands += ink && (i == 0 || brightest.at(i - 1) <= ground + 24) ? 1 : 0;
            clear += !ink && bands == 1 ? 1 : 0;
            profile += QStringLiteral(" %1").arg(brightest.at(i));
        }
        const QString found = QStringLiteral("%1 bands,%2").arg(bands).arg(profile);
        QVERIFY2(bands == 2, qPrintable(found));
        QVERIFY2(clear >= 2, qPrintable(found));
    }

    // The key's branch card lays itself out at every key size, and as the
    // row is resized under it, without a QML warning (a binding loop).
    void theBranchCardLaysOutQuietly_data() {
        QTest::addColumn<double>("rowWidth");
        QTest::addColumn<double>("maxHeight");
        QTest::newRow("1440 wide") << 1380.0 << 0.0;
        QTest::newRow("1180 wide") << 1120.0 << 0.0;
        QTest::newRow("1180 wide, room for 100") << 1120.0 << 100.0;
    }
    void theBranchCardLaysOutQuietly() {
        QFETCH(double, rowWidth);
        QFETCH(double, maxHeight);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/|QML|[Bb]inding")));
        show(false, true, rowWidth, maxHeight);
        // Whether the card's detail wraps depends on the faces it is set in.
        QVERIFY2(!ui::registeredFaces().isEmpty(), "the application's fonts were not found");
        apply(snapshot(8, {{QStringLiteral("bar"), 3},
                           {QStringLiteral("review"), rig::reviewBlock(true, 3, 11)}}));
        click(key(0));
        QQuickItem* card = inKey(0, "keyBranchConfirm");
        QTRY_COMPARE(card->opacity(), 1.0);
        for (const double width : {rowWidth - 37, rowWidth - 120, rowWidth}) {
            m_window->setProperty("rowWidth", width);
            QTRY_COMPARE(find(QStringLiteral("row"))->width(), width);
            QVERIFY(!m_window->grabWindow().isNull()); // laid out and drawn
        }
        QQuickItem* detail = find(QStringLiteral("confirmDetail"), card);
        QVERIFY(detail->height() >= detail->property("implicitHeight").toDouble());
    }

    // A key label of a million characters, or one character carrying a
    // million marks, streaming in (a snapshot every 50 ms for half a second)
    // never stops the frames: the text is cut once, as it is read, and the
    // key measures only what is left. The frames are asked for one after
    // another; the longest time between two stays under 100 ms.
    void aHugeKeyLabelKeepsTheFramesComing_data() {
        QTest::addColumn<QString>("label");
        QTest::newRow("a million characters") << QString(1000000, u'W');
        QTest::newRow("a million marks on one character")
            << QStringLiteral("W") + QString(1000000, QChar(0x0301));
    }
    void aHugeKeyLabelKeepsTheFramesComing() {
        QFETCH(QString, label);
        show();
        apply(snapshot(8));
        QJsonObject json = snapshot(8);
        QJsonArray options = json.value(QStringLiteral("options")).toArray();
        QJsonObject first = options.at(0).toObject();
        first.insert(QStringLiteral("label"), label);
        options.replace(0, first);
        json.insert(QStringLiteral("options"), options);
        const QByteArray message = QJsonDocument(json).toJson(QJsonDocument::Compact);
        QVERIFY(message.size() > 1000000);

        // Each swapped frame asks for the next one; the gaps are timed where
        // the main thread takes note of the swap.
        QElapsedTimer clock;
        qint64 last = -1;
        qint64 longest = 0;
        int frames = 0;
        const QMetaObject::Connection swaps =
            connect(m_window.get(), &QQuickWindow::frameSwapped, this, [&] {
                const qint64 now = clock.elapsed();
                if (last >= 0) {
                    longest = std::max(longest, now - last);
                }
                last = now;
                ++frames;
                m_window->update();
            });
        int streamed = 0;
        QTimer stream;
        stream.setInterval(50);
        connect(&stream, &QTimer::timeout, this, [&] {
            const auto s = engine::decodeSnapshot(message);
            if (s) {
                m_rig->client->apply(*s);
                ++streamed;
            }
        });
        clock.start();
        stream.start();
        m_window->update();
        QTRY_VERIFY_WITH_TIMEOUT(streamed >= 10, 60000);
        stream.stop();
        disconnect(swaps);
        QVERIFY2(frames >= 10, qPrintable(QString::number(frames)));
        QVERIFY2(longest < 100, qPrintable(QStringLiteral("%1 ms without a frame").arg(longest)));
        // The key shows the start of the label.
        const QString shown = text(inKey(0, "keyLabel"));
        QVERIFY(shown.startsWith(u'W'));
        QVERIFY(shown.size() < 10000);
    }

    // The narrowest window, and a window short of height: every key's column
    // still stacks without overlapping and stays inside the key, and the
    // branch card's rows stay inside the key.
    void smallRows_data() {
        QTest::addColumn<double>("rowWidth");
        QTest::addColumn<double>("maxHeight");
        QTest::addColumn<double>("keyHeight");
        QTest::newRow("1180 wide") << 1120.0 << 0.0 << 127.75 / 1.04;
        QTest::newRow("1180 wide, room for 140") << 1120.0 << 140.0 << 0.0;
        QTest::newRow("1180 wide, room for 100") << 1120.0 << 100.0 << 0.0;
    }
    void smallRows() {
        QFETCH(double, rowWidth);
        QFETCH(double, maxHeight);
        QFETCH(double, keyHeight);
        show(false, true, rowWidth, maxHeight);
        apply(snapshot(8, {{QStringLiteral("bar"), 3},
                           {QStringLiteral("review"), rig::reviewBlock(true, 3, 11)}}));
        QQuickItem* row = find(QStringLiteral("row"));
        if (maxHeight > 0) {
            QVERIFY(row->height() <= maxHeight + 0.5);
        } else {
            QCOMPARE(key(0)->height(), keyHeight);
        }
        for (int i = 0; i < 8; ++i) {
            QQuickItem* k = key(i);
            const auto top = [k](QQuickItem* item) { return item->mapToItem(k, {0, 0}).y(); };
            const auto bottom = [k](QQuickItem* item) {
                return item->mapToItem(k, {0, item->height()}).y();
            };
            QQuickItem* label = inKey(i, "keyLabel");
            QQuickItem* reason = inKey(i, "keyReason");
            QQuickItem* stack = inKey(i, "stackDiagram");
            QVERIFY(k->width() > 0 && k->height() > 0);
            QVERIFY(top(label) >= 14 - 0.5);
            QVERIFY(bottom(label) <= top(reason) + 0.5);
            QVERIFY(bottom(reason) <= top(stack) + 0.5);
            QVERIFY2(bottom(stack) <= k->height() - 10 + 0.5,
                     qPrintable(QStringLiteral("%1 > %2").arg(bottom(stack)).arg(k->height())));
        }
        click(key(0));
        QQuickItem* card = inKey(0, "keyBranchConfirm");
        QTRY_COMPARE(card->opacity(), 1.0);
        QQuickItem* branch = find(QStringLiteral("branchButton"), card);
        QVERIFY(branch->width() > 20);
        if (maxHeight == 0) {
            QQuickItem* hint = find(QStringLiteral("confirmHint"), card);
            QVERIFY(hint->mapToItem(card, {0, hint->height()}).y() <= card->height());
        }
        // Whatever is cut, the buttons are inside the card.
        QVERIFY(branch->mapToItem(card, {0, branch->height()}).y() <= card->height() + 0.5);
    }
};

VELMORIN_TEST(tst_keyrowviews, TestKeyRowViews, Gui)
#include "tst_keyrowviews.moc"
