// The SUMMON panel in Main.qml, over the real client and its features,
// against the simulated engine: opening and closing it (Ctrl+K, the dim, the
// top bar's button, Escape peeling menu, listening and panel), the two
// Returns of the prompt, the intent menu's rows, the genre chips, and the
// SUMMON button: its sheen on a still song and its wait for the bar.
#include "LinkRig.h"
#include "MainWindowRig.h"
#include "Screenshots.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "app/QmlModules.h"
#include "app/features/Features.h"
#include "app/shell/AppShell.h"
#include "app/shell/WindowState.h"
#include "engine/model/EngineClient.h"
#include "summon/model/CardHelpers.h"
#include "summon/model/SeedRequests.h"
#include "summon/model/SummonModel.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <optional>

class SummonPanelTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    rig::Engines engines_;
    QString log_;
    std::unique_ptr<kit::MainWindowRig> app_;

    summon::SummonModel& summon() const { return *app_->features()->summon(); }

    void start(const QStringList& flags) {
        const int port = rig::freePort();
        QVERIFY(port > 0);
        log_ = scratch_.filePath(QStringLiteral("requests-%1.log").arg(port));
        QFile::remove(log_);
        engines_.start(port, QStringList{QStringLiteral("--request-log"), log_,
                                         QStringLiteral("--interval-ms"), QStringLiteral("50"),
                                         QStringLiteral("--out-dir"), scratch_.path()} +
                                 flags);
        QTRY_VERIFY_WITH_TIMEOUT(rig::listening(port), 10000);
        app_ = std::make_unique<kit::MainWindowRig>(port);
        QVERIFY(app_->window() != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(app_->window()));
        app_->window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(app_->window()));
        QTRY_VERIFY_WITH_TIMEOUT(app_->client()->connected() && app_->client()->ready(), 20000);
        QTRY_VERIFY(summon().conversation().supported());
    }

    void click(QQuickItem* item, QPointF at = {-1, -1}) {
        QVERIFY(item != nullptr);
        QTRY_VERIFY(item->isVisible());
        const QPointF local = at.x() < 0 ? QPointF(item->width() / 2, item->height() / 2) : at;
        QTest::mouseClick(app_->window(), Qt::LeftButton, {}, item->mapToScene(local).toPoint());
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(app_->window(), key, modifiers);
    }

    // The content area at `size`; the menu bar sits above it.
    void resizeContent(QSize size) {
        const QSize window(size.width(),
                           size.height() + app_->window()->property("menuBarHeight").toInt());
        app_->window()->resize(window);
        QTRY_COMPARE(app_->window()->size(), window);
    }

    bool panelShown() const { return app_->shown(QStringLiteral("summonPanel")); }

    // The panel has come in: slid down and faded in.
    bool panelSettled() const {
        const QQuickItem* loader = app_->item(QStringLiteral("summonPanelLoader"));
        return panelShown() && loader != nullptr && loader->opacity() >= 1.0;
    }

    // Ctrl+K opens the panel unless the fresh song has opened it already.
    void openByKeys() {
        if (!summon().conversation().open()) {
            key(Qt::Key_K, Qt::ControlModifier);
        }
        QTRY_VERIFY(panelSettled());
    }

    // A song under way: one step played. The press lands on the next bar,
    // which on a loaded machine can be more than a few seconds away.
    void midSong() {
        app_->link()->press(0);
        QTRY_VERIFY_WITH_TIMEOUT(!app_->client()->map().path.isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!summon().conversation().transportStopped(), 20000);
    }

    void typeIntoPrompt(const QString& words) {
        QQuickItem* field = app_->item(QStringLiteral("promptField"));
        QVERIFY(field != nullptr);
        QTRY_VERIFY(field->hasActiveFocus());
        for (const QChar c : words) {
            QTest::keyClick(app_->window(), c.toLatin1());
        }
        QTRY_COMPARE(summon().draft().intent().text, words);
    }

    // A text's picture on its own, row by row from its top: the red of the
    // row's most solid pixel, for the rows its letters fill.
    static QList<int> inkRedByRow(QQuickItem* text) {
        QList<int> reds;
        if (text == nullptr) {
            return reds;
        }
        const QSharedPointer<QQuickItemGrabResult> grab = text->grabToImage();
        if (!grab || !QTest::qWaitFor([&] { return !grab->image().isNull(); }, 5000)) {
            return reds;
        }
        const QImage picture = grab->image().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y) {
            QRgb solid = 0;
            for (int x = 0; x < picture.width(); ++x) {
                if (qAlpha(picture.pixel(x, y)) > qAlpha(solid)) {
                    solid = picture.pixel(x, y);
                }
            }
            if (qAlpha(solid) >= 200) {
                reds << qRed(solid);
            }
        }
        return reds;
    }
    static QString numbers(const QList<int>& values) {
        QStringList out;
        for (const int v : values) {
            out << QString::number(v);
        }
        return out.join(u' ');
    }

private slots:
    void initTestCase() {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        qputenv("VELMORIN_NO_LOOP", "1");
        QVERIFY(scratch_.isValid());
        QVERIFY(QFileInfo::exists(rig::simRunSh()));
    }

    void init() { rig::clearSupportFolder(); }

    void cleanup() {
        app_.reset();
        engines_.stopAll();
        qunsetenv("VELMORIN_MOCK_SUMMON");
    }

    // The open panel at the two window sizes, against the engine and in the
    // mock mode, fresh and mid-song; pictures only when the run asks for them.
    void pictures_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("mock");
        QTest::addColumn<bool>("playing");
        QTest::newRow("engine-1440-fresh") << QSize(1440, 900) << false << false;
        QTest::newRow("engine-1180-playing") << QSize(1180, 740) << false << true;
        QTest::newRow("mock-1440-playing") << QSize(1440, 900) << true << true;
        QTest::newRow("mock-1180-fresh") << QSize(1180, 740) << true << false;
    }
    void pictures() {
        QFETCH(QSize, size);
        QFETCH(bool, mock);
        QFETCH(bool, playing);
        if (mock) {
            qputenv("VELMORIN_MOCK_SUMMON", "1");
        }
        start(playing ? QStringList{} : QStringList{QStringLiteral("--stopped")});
        resizeContent(size);
        if (playing) {
            midSong();
        }
        openByKeys();
        QCOMPARE(app_->shown(QStringLiteral("summonMockBadge")), mock);
        QVERIFY(!app_->shown(QStringLiteral("summonOldEngine")));
        QCOMPARE(app_->shown(QStringLiteral("summonReadout")), playing);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(kit::screenshot(app_->window(), QStringLiteral("summon-") + name, 900));
        click(app_->item(QStringLiteral("intentButton")));
        QTRY_VERIFY(app_->shown(QStringLiteral("intentMenu")));
        QVERIFY(kit::screenshot(app_->window(), QStringLiteral("summon-") + name + "-menu"));
    }

    // Ctrl+K closes and opens the panel, and so does the top bar's SUMMON
    // button (while the panel is open the dim lies over it, and a click there
    // closes the panel all the same).
    void opensAndCloses() {
        start({QStringLiteral("--stopped")});
        openByKeys();
        QCOMPARE(app_->item(QStringLiteral("summonStatus"))->property("text").toString(),
                 QStringLiteral("fresh song \u00b7 SUMMON sets it, then a key or space begins"));
        key(Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(!summon().conversation().open());
        QTRY_VERIFY(!panelShown());
        QTRY_VERIFY(!app_->item(QStringLiteral("summonLayerSlot"))->isVisible());
        QTRY_VERIFY(!app_->item(QStringLiteral("summonDimSlot"))->isVisible());
        key(Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(panelSettled());

        QQuickItem* topButton = app_->item(QStringLiteral("summonTopButton"));
        click(topButton);
        QTRY_VERIFY(!summon().conversation().open());
        QTRY_VERIFY(!app_->item(QStringLiteral("summonDimSlot"))->isVisible());
        click(topButton);
        QTRY_VERIFY(summon().conversation().open());
        QTRY_VERIFY(panelSettled());
    }

    // Escape closes the menu first, then stops listening, then closes the
    // panel.
    void escapePeels() {
        start({QStringLiteral("--stopped")});
        openByKeys();
        summon::SummonConversation& talk = summon().conversation();
        click(app_->item(QStringLiteral("intentButton")));
        QTRY_VERIFY(app_->shown(QStringLiteral("intentMenu")));
        talk.setListening(true);

        key(Qt::Key_Escape);
        QTRY_VERIFY(!app_->shown(QStringLiteral("intentMenu")));
        QVERIFY(talk.listening());
        QVERIFY(talk.open());
        key(Qt::Key_Escape);
        QTRY_VERIFY(!talk.listening());
        QVERIFY(talk.open());
        key(Qt::Key_Escape);
        QTRY_VERIFY(!talk.open());
        QTRY_VERIFY(!panelShown());
    }

    // Escape closes the panel while its field has the keys; what is typed at
    // once, while the panel still slides out, goes where it goes with the
    // panel closed: Return summons nothing, a digit presses its key and Space
    // pauses. A digit typed after each key is the positive end of the wait.
    void keysAfterEscape_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("action"); // the request it posts, none when empty
        QTest::addColumn<QString>("body");
        QTest::newRow("return") << int(Qt::Key_Return) << QString() << QString();
        QTest::newRow("digit") << int(Qt::Key_3) << QStringLiteral("press")
                               << QStringLiteral("{\"value\":2}");
        QTest::newRow("space") << int(Qt::Key_Space) << QStringLiteral("pause") << QString();
    }
    void keysAfterEscape() {
        QFETCH(int, key);
        QFETCH(QString, action);
        QFETCH(QString, body);
        start({});
        openByKeys();
        QTRY_VERIFY(app_->item(QStringLiteral("promptField"))->hasActiveFocus());
        QTRY_VERIFY(summon().conversation().fieldFocused());
        // The song plays: the panel slides out (on a loaded machine its
        // frames may come too late to show it).
        QTRY_VERIFY(app_->shell().windowState()->motion());

        this->key(Qt::Key_Escape);
        QVERIFY(!summon().conversation().open());
        this->key(static_cast<Qt::Key>(key));
        this->key(Qt::Key_1);
        QTRY_VERIFY(rig::actionLines(log_, QStringLiteral("press"))
                        .contains(QStringLiteral("{\"value\":0}")));
        if (!action.isEmpty()) {
            const QStringList posted = rig::actionLines(log_, action);
            QVERIFY2(!posted.isEmpty() && (body.isEmpty() || posted.contains(body)),
                     qPrintable(rig::readLines(log_).join(u'\n')));
        }
        // Only the panel's opening and closing were told.
        for (const QString& line : rig::actionLines(log_, QStringLiteral("summon"))) {
            QVERIFY2(line.contains(u"\"open\""), qPrintable(line));
        }
        QVERIFY(!summon().conversation().fieldFocused());
    }

    // The panel closed with its field focused, then Ctrl+K and Return at
    // once, before the new field takes the keys: Return summons the draft.
    void returnRightAfterAReopen_data() {
        QTest::addColumn<bool>("playing");
        QTest::newRow("sliding out") << true;
        QTest::newRow("gone at once") << false;
    }
    void returnRightAfterAReopen() {
        QFETCH(bool, playing);
        start(playing ? QStringList{} : QStringList{QStringLiteral("--stopped")});
        openByKeys();
        QTRY_VERIFY(app_->item(QStringLiteral("promptField"))->hasActiveFocus());
        // A still song: the panel goes without sliding.
        QTRY_COMPARE(app_->shell().windowState()->motion(), playing);
        key(Qt::Key_Escape);
        QTRY_VERIFY(!panelShown());
        QVERIFY(!summon().conversation().fieldFocused());

        key(Qt::Key_K, Qt::ControlModifier);
        key(Qt::Key_Return);
        QTRY_VERIFY([&] {
            for (const QString& line : rig::actionLines(log_, QStringLiteral("summon"))) {
                if (line.contains(u"\"genre\"")) {
                    return true;
                }
            }
            return false;
        }());
    }

    // SEED's badges with the longest texts they take, then LAYER, at both
    // window sizes: each whole, at least 4 points from the next, inside the
    // card, the zone's content inside the zone; LAYER takes a click on its
    // middle and none on the tempo badge's far end.
    void seedBadgesKeepClearOfLayer_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1180x740") << QSize(1180, 740);
        QTest::newRow("1440x900") << QSize(1440, 900);
    }
    void seedBadgesKeepClearOfLayer() {
        QFETCH(QSize, size);
        start({QStringLiteral("--stopped")});
        resizeContent(size);
        openByKeys();

        const auto box = [this](const char* name) {
            const QQuickItem* item = app_->item(name);
            return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                        : QRectF();
        };
        // The room between two boxes, across or down; negative where they meet.
        const auto apart = [](const QRectF& a, const QRectF& b) {
            return std::max(std::max(b.left() - a.right(), a.left() - b.right()),
                            std::max(b.top() - a.bottom(), a.top() - b.bottom()));
        };
        const auto detected = [](std::optional<qint64> tonic, std::optional<double> bpm,
                                 double confidence) {
            engine::SeedDetected d;
            d.tonic = tonic;
            d.minor = true;
            d.bpm = bpm;
            d.confidence = confidence;
            return d;
        };
        const QList<std::pair<engine::SeedDetected, QString>> cases{
            {detected(10, 399.5, 1.0), QStringLiteral("399.5 BPM")},
            {detected(9, 97, 0.42), QStringLiteral("tempo unclear")},
            {detected(3, 97, 0.49), QStringLiteral("tempo unclear")},
            {detected(std::nullopt, 97, 0.49), QStringLiteral("tempo unclear")},
        };
        const QString path = scratch_.filePath(QStringLiteral("Hum.wav"));
        for (const auto& [d, tempo] : cases) {
            summon().seedRequests().applySeed(path, d, false, std::nullopt);
            QTRY_COMPARE(app_->item("seedTempoBadge")->property("badge").toMap().value("text"),
                         QVariant(tempo));
            QVERIFY(kit::drawFrames(app_->window(), 2));
            const QString what = tempo + QStringLiteral(" at ") + QTest::currentDataTag();
            const QRectF key = box("seedKeyBadge");
            const QRectF beat = box("seedTempoBadge");
            const QRectF layer = box("seedLayer");
            const QRectF card = box("card_seed");
            QVERIFY2(apart(key, beat) >= 4 && apart(key, layer) >= 4 && apart(beat, layer) >= 4,
                     qPrintable(what));
            for (const QRectF& r : {key, beat, layer}) {
                QVERIFY2(card.contains(r), qPrintable(what));
            }
            QVERIFY2(box("seedZone").contains(box("seedContent")), qPrintable(what));

            const bool on = summon().draft().intent().seed->useAsLayer;
            QTest::mouseClick(app_->window(), Qt::LeftButton, {},
                              QPoint(int(beat.right()) - 6, int(beat.center().y())));
            QVERIFY(kit::drawFrames(app_->window(), 2));
            QCOMPARE(summon().draft().intent().seed->useAsLayer, on);
            QTest::mouseClick(app_->window(), Qt::LeftButton, {}, layer.center().toPoint());
            QTRY_COMPARE(summon().draft().intent().seed->useAsLayer, !on);
        }
        QVERIFY(kit::screenshot(app_->window(),
                                QStringLiteral("seed-badges-") + QTest::currentDataTag()));
    }

    // A click on the dim closes the panel and keeps the words; a click on the
    // panel's empty part only closes the menu.
    void dimClosesAndKeepsTheDraft() {
        start({QStringLiteral("--stopped")});
        openByKeys();
        typeIntoPrompt(QStringLiteral("slow and dark"));

        click(app_->item(QStringLiteral("intentButton")));
        QTRY_VERIFY(app_->shown(QStringLiteral("intentMenu")));
        QQuickItem* panel = app_->item(QStringLiteral("summonPanel"));
        click(panel, QPointF(panel->width() / 2, 6));
        QTRY_VERIFY(!app_->shown(QStringLiteral("intentMenu")));
        QVERIFY(summon().conversation().open());

        // Above the panel: the dim.
        click(app_->item(QStringLiteral("summonDim")), QPointF(700, 14));
        QTRY_VERIFY(!summon().conversation().open());
        QTRY_VERIFY(!panelShown());
        QCOMPARE(summon().draft().intent().text, QStringLiteral("slow and dark"));
    }

    // The first Return reads the words, the second summons the draft.
    void twoReturns() {
        start({QStringLiteral("--stopped")});
        openByKeys();
        typeIntoPrompt(QStringLiteral("dark house in C minor at 124 bpm"));
        QTRY_VERIFY(app_->shown(QStringLiteral("promptReadIt")));

        key(Qt::Key_Return);
        QTRY_COMPARE(summon().conversation().lastParsedText(),
                     QStringLiteral("dark house in C minor at 124 bpm"));
        QTRY_COMPARE(summon().draft().intent().genre, QStringLiteral("house"));
        QTRY_VERIFY(!summon().conversation().parsing());
        QVERIFY(!app_->shown(QStringLiteral("promptReadIt")));
        // The genre card shows what the reading took.
        QTRY_VERIFY(
            !app_->item(QStringLiteral("card_genre"))->property("caption").toString().isEmpty());
        QVERIFY(rig::actionLines(log_, QStringLiteral("summon")).join(u'\n').contains(u"\"text\""));

        key(Qt::Key_Return);
        QTRY_VERIFY(!summon().conversation().open());
        QString summoned;
        QTRY_VERIFY([&] {
            for (const QString& line : rig::actionLines(log_, QStringLiteral("summon"))) {
                const QJsonObject value =
                    QJsonDocument::fromJson(line.toUtf8()).object().value("value").toObject();
                if (value.contains(QStringLiteral("genre"))) {
                    summoned = value.value(QStringLiteral("genre")).toString();
                    return true;
                }
            }
            return false;
        }());
        QCOMPARE(summoned, QStringLiteral("house"));
        QTRY_COMPARE(app_->client()->status().cfg.bpm, 124.0);
    }

    // Each row of the intent menu resets exactly what it says, and closes
    // the menu.
    void intentMenuRows() {
        start({QStringLiteral("--stopped")});
        openByKeys();
        summon::SummonModel& s = summon();
        typeIntoPrompt(QStringLiteral("ambient at 70 bpm"));
        key(Qt::Key_Return);
        QTRY_COMPARE(s.conversation().lastParsedText(), QStringLiteral("ambient at 70 bpm"));
        // The snapshot's copy of the reading may come before the reply, with
        // the song's intent; the reply's intent follows.
        QTRY_COMPARE(s.draft().intent().genre, QStringLiteral("ambient"));
        QTRY_VERIFY(!s.conversation().parsing());

        const auto openMenu = [this] {
            click(app_->item(QStringLiteral("intentButton")));
            QTRY_VERIFY(app_->shown(QStringLiteral("intentMenu")));
        };

        // Clear the words: the words and the reading go, the values stay.
        openMenu();
        QVERIFY(app_->item(QStringLiteral("menuRow_song")) != nullptr);
        QVERIFY(app_->item(QStringLiteral("menuRow_vocal_pop_lofi")) != nullptr);
        QVERIFY(app_->item(QStringLiteral("menuRow_electronic_bass")) != nullptr);
        const QSet<QString> touched = s.draft().touched();
        click(app_->item(QStringLiteral("menuRow_clear")));
        QTRY_VERIFY(!app_->shown(QStringLiteral("intentMenu")));
        QVERIFY(s.draft().intent().text.isEmpty());
        QVERIFY(s.conversation().lastParsedText().isEmpty());
        QVERIFY(s.draft().captions().isEmpty());
        QVERIFY(s.conversation().understood().isEmpty());
        QCOMPARE(s.draft().intent().genre, QStringLiteral("ambient"));
        QCOMPARE(s.draft().intent().bpm, 70.0);
        QCOMPARE(s.draft().touched(), touched);
        QVERIFY(s.draft().dirty());

        // A preset: every value of the genre comes in, even where touched.
        typeIntoPrompt(QStringLiteral("my words"));
        openMenu();
        click(app_->item(QStringLiteral("menuRow_electronic_bass")));
        QTRY_VERIFY(!app_->shown(QStringLiteral("intentMenu")));
        QCOMPARE(s.draft().intent().genre, QStringLiteral("electronic_bass"));
        QCOMPARE(s.draft().intent().bpm, 140.0);
        QCOMPARE(s.draft().intent().text, QStringLiteral("my words"));
        QCOMPARE(s.draft().touched(), (QSet<QString>{"genre", "arc"}));
        const qsizetype sections = s.energy().arcSections().size();
        QCOMPARE(s.draft().intent().energyArc,
                 summon::genreArcCurve(QStringLiteral("electronic_bass"), int(sections)));

        // The song's intent: a clean draft from the song.
        openMenu();
        click(app_->item(QStringLiteral("menuRow_song")));
        QTRY_VERIFY(!app_->shown(QStringLiteral("intentMenu")));
        QVERIFY(!s.draft().dirty());
        QVERIFY(s.draft().touched().isEmpty());
        QVERIFY(s.conversation().lastParsedText().isEmpty());
        QVERIFY(!s.arc().arcOverride);
        QCOMPARE(s.draft().intent(), s.energy().intentForDraft());
    }

    // A genre chip picks its genre and marks the card as the user's.
    void genreChip() {
        start({QStringLiteral("--stopped")});
        openByKeys();
        summon::SummonModel& s = summon();
        QVERIFY(!s.draft().touched().contains(QStringLiteral("genre")));
        click(app_->item(QStringLiteral("genreChip_house")));
        QTRY_COMPARE(s.draft().intent().genre, QStringLiteral("house"));
        QVERIFY(s.draft().touched().contains(QStringLiteral("genre")));
        QCOMPARE(s.draft().intent().bpm, 124.0);
        QTRY_VERIFY(app_->item(QStringLiteral("genreChip_house"))->property("selected").toBool());
        QVERIFY(!app_->item(QStringLiteral("genreChip_trap"))->property("selected").toBool());
    }

    // A fresh song wants no motion and the window rests, yet the SUMMON
    // button's sheen sweeps on: pictures of the button a moment apart differ.
    void sheenSweepsOnAFreshSong() {
        start({QStringLiteral("--stopped")});
        openByKeys();
        QTRY_VERIFY(!app_->shell().windowState()->motion());
        // Still in its place: only the sheen can change the picture.
        QTRY_VERIFY(panelSettled());
        const QQuickItem* button = app_->item(QStringLiteral("summonButton"));
        QVERIFY(button != nullptr);
        const qreal scale = app_->window()->effectiveDevicePixelRatio();
        const QRect area = QRectF(button->mapToScene(QPointF(0, 0)) * scale, button->size() * scale)
                               .toAlignedRect();
        const auto picture = [this, area] { return app_->window()->grabWindow().copy(area); };
        const QImage first = picture();
        QVERIFY(!first.isNull());
        QTRY_VERIFY(picture() != first);
    }

    // Mid-song, SUMMON waits for the next bar: ON THE BAR with the ring
    // counting the beats down, then the panel closes by itself.
    void onTheBar() {
        start({QStringLiteral("--bpm"), QStringLiteral("60")});
        midSong();
        QVERIFY(!summon().conversation().open());
        click(app_->item(QStringLiteral("summonTopButton")));
        QTRY_VERIFY(panelSettled());
        QTRY_COMPARE(app_->item(QStringLiteral("summonStatus"))->property("text").toString(),
                     QStringLiteral("the song keeps playing \u00b7 SUMMON lands on the next bar"));
        QTRY_VERIFY(app_->shown(QStringLiteral("summonReadout")));
        QTRY_VERIFY(app_->item(QStringLiteral("summonReadoutText"))
                        ->property("text")
                        .toString()
                        .startsWith(QStringLiteral("BAR ")));

        click(app_->item(QStringLiteral("summonButton")));
        QTRY_VERIFY(summon().conversation().pendingSince().has_value());
        QTRY_VERIFY(app_->shown(QStringLiteral("summonPendingText")));
        QVERIFY(!app_->shown(QStringLiteral("summonIdleText")));
        // ON THE BAR is filled with a gradient from light at its top to a
        // deeper cyan at its bottom: down its letters, row by row, the red
        // falls smoothly.
        const QList<int> reds = inkRedByRow(app_->item(QStringLiteral("summonPendingText")));
        QVERIFY(reds.size() >= 8);
        QVERIFY2(reds.first() - reds.last() >= 25, qPrintable(numbers(reds)));
        for (qsizetype i = 1; i < reds.size(); ++i) {
            QVERIFY2(reds.at(i) <= reds.at(i - 1) + 2 && reds.at(i) >= reds.at(i - 1) - 10,
                     qPrintable(numbers(reds)));
        }
        QCOMPARE(app_->item(QStringLiteral("summonCaption"))->property("text").toString(),
                 QStringLiteral("the panel closes when it lands"));
        // At 60 BPM a bar lasts 4 s: the ring's count falls as the beats pass.
        QQuickItem* ring = app_->item(QStringLiteral("pendingRing"));
        QVERIFY(ring != nullptr);
        const int first = ring->property("beats").toInt();
        QVERIFY(first >= 1 && first <= 4);
        if (first > 1) {
            QTRY_VERIFY_WITH_TIMEOUT(ring->property("beats").toInt() < first, 6000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!summon().conversation().open(), 10000);
        QVERIFY(!summon().conversation().pendingSince());
    }
};

VELMORIN_TEST(tst_summonpanel, SummonPanelTest, Gui)

#include "tst_summonpanel.moc"
