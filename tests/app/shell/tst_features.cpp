// The real client, its link and every installed feature: each key of the key
// table reaches a real operation, the quit guard reads the installed features,
// and RELAUNCH reaches the link.
#include "ClientSetters.h"
#include "FakeSender.h"
#include "Snapshots.h"
#include "TestClass.h"
#include "app/features/Features.h"
#include "app/shell/AppShell.h"
#include "app/shell/ClientKeyboardTarget.h"
#include "app/shell/KeyRules.h"
#include "app/shell/QuitGuard.h"
#include "app/shell/WindowState.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/Snapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using app::KeyPress;

namespace {

// The real client with its link (offline) and its features installed, as the
// application's client factory makes them.
struct Installed {
    engine::EngineClient client;
    engine::ClientLink* link = new engine::ClientLink(client, &client);
    app::Features* features = app::installFeatures(client, *link);
    std::shared_ptr<kit::Wire> wire = kit::installFakeSender(client);

    Installed() { link->setOffline(true); }

    // What the client sent: "name", with a number or text value "name value".
    QStringList sent() const {
        QStringList out;
        for (const kit::Posted& p : wire->requests) {
            if (p.value.isDouble()) {
                out << p.name + QLatin1Char(' ') + QString::number(p.value.toInt());
            } else if (p.value.isString()) {
                out << p.name + QLatin1Char(' ') + p.value.toString();
            } else {
                out << p.name;
            }
        }
        return out;
    }

    // A playing song with the named state: "idle", "armed" (a take waits for
    // the bar), "take" (one recorded take lane), "texture" (ATMOS plays),
    // "listening back".
    void apply(const QString& state) {
        QJsonObject snapshot{
            {"bar", 5},        {"beat", 1},       {"bpm", 120},           {"transport", "playing"},
            {"running", true}, {"song_bars", 64}, {"lanes", QJsonArray{}}};
        QJsonObject rec{{"state", "idle"}, {"passes", 0}};
        QJsonObject audio{{"inputs", QJsonArray{"Mic"}}, {"input", "Mic"}};
        if (state == u"armed" || state == u"recording") {
            rec["state"] = state;
            rec["role"] = "you";
        } else if (state == u"take") {
            snapshot["lanes"] = QJsonArray{QJsonObject{{"role", "you"},
                                                       {"name", "you"},
                                                       {"gain_db", 0},
                                                       {"mute", false},
                                                       {"solo", false},
                                                       {"active", true}}};
        } else if (state == u"texture") {
            snapshot["atmos"] = QJsonObject{
                {"name", "Rain"}, {"pack", "Weather"},  {"kind", "texture"}, {"fit", 0.8},
                {"since_bar", 1}, {"state", "playing"}, {"gain_db", -6.0}};
        } else if (state == u"listening back") {
            snapshot["review"] =
                QJsonObject{{"active", true}, {"bar", 2}, {"frontier", 5}, {"at_frontier", false}};
        }
        snapshot["rec"] = rec;
        snapshot["audio"] = audio;
        kit::applySnapshot(client, snapshot);
    }
};

KeyPress key(int code, const QString& text, Qt::KeyboardModifiers modifiers = {},
             quint32 scanCode = 0) {
    KeyPress p;
    p.key = code;
    p.text = text;
    p.modifiers = modifiers;
    p.scanCode = scanCode;
    return p;
}

} // namespace

Q_DECLARE_METATYPE(KeyPress)

class FeaturesTest : public QObject {
    Q_OBJECT

private slots:
    // Every key of the key table reaches its feature's real operation: `sent`
    // is what reaches the engine, `effect` the state the key leaves behind.
    // `state` sets the features up first: a snapshot block (the recorder armed,
    // listening back) or a feature's own state.
    void keyTableReachesOperations_data() {
        QTest::addColumn<KeyPress>("press");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("effect");
        for (int i = 0; i < engine::keyCount; ++i) {
            const QString digit = QString::number(i + 1);
            QTest::addRow("key %d", i + 1) << key(Qt::Key_1 + i, digit) << ""
                                           << QStringList{QStringLiteral("press %1").arg(i)} << "";
        }
        const char* pads = "zxcv";
        for (int i = 0; i < engine::padCount; ++i) {
            const QString letter = QString(QLatin1Char(pads[i]));
            QTest::addRow("pad %c", pads[i])
                << key(Qt::Key_A + (pads[i] - 'a'), letter) << "" << QStringList{"pad"} << "";
        }
        QTest::newRow("space") << key(Qt::Key_Space, " ") << "" << QStringList{"start"} << "";
        QTest::newRow("delete") << key(Qt::Key_Backspace, "\b") << "" << QStringList{"undo"} << "";
        QTest::newRow("l") << key(Qt::Key_L, "l", {}, app::scan::keyL) << "" << QStringList{"loop"}
                           << "";
        QTest::newRow("ctrl+backspace")
            << key(Qt::Key_Backspace, "", Qt::ControlModifier) << "" << QStringList{"stop"} << "";
        QTest::newRow("escape closes the export menu")
            << key(Qt::Key_Escape, "\x1b") << "export menu" << QStringList{} << "menu closed";
        QTest::newRow("escape closes the input panel")
            << key(Qt::Key_Escape, "\x1b") << "input panel" << QStringList{} << "panel closed";
        QTest::newRow("escape cancels an armed take")
            << key(Qt::Key_Escape, "\x1b") << "armed" << QStringList{"rec cancel"} << "";
        QTest::newRow("r arms a take")
            << key(Qt::Key_R, "r") << "idle" << QStringList{"rec arm"} << "";
        QTest::newRow("a") << key(Qt::Key_A, "a", {}, app::scan::keyA) << "" << QStringList{"atmos"}
                           << "";
        QTest::newRow("alt+a") << key(Qt::Key_A, "a", Qt::AltModifier, app::scan::keyA) << "texture"
                               << QStringList{"atmos"} << "";
        QTest::newRow("shift+1 toggles the first take")
            << key(Qt::Key_Exclam, "!", Qt::ShiftModifier, app::scan::digit1) << "take"
            << QStringList{"track"} << "";
        QTest::newRow("return leaves listening back")
            << key(Qt::Key_Return, "\r") << "listening back" << QStringList{"review exit"} << "";
        QTest::newRow("ctrl+k opens SUMMON")
            << key(Qt::Key_K, "k", Qt::ControlModifier, app::scan::keyK) << "" << QStringList{}
            << "summon open";
        QTest::newRow("ctrl+l opens the Library")
            << key(Qt::Key_L, "l", Qt::ControlModifier, app::scan::keyL) << "" << QStringList{}
            << "library open";
    }
    void keyTableReachesOperations() {
        QFETCH(KeyPress, press);
        QFETCH(QString, state);
        QFETCH(QStringList, sent);
        QFETCH(QString, effect);
        Installed app;
        app::Features& f = *app.features;
        app::WindowState window;
        if (state == u"export menu") {
            window.setExportMenuOpen(true);
        } else if (state == u"input panel") {
            f.recorder()->setInputPanelOpen(true);
        } else if (!state.isEmpty()) {
            app.apply(state);
        }
        app.wire->clearSent();
        app::ClientKeyboardTarget target(app.features, &window);
        QStringList notInstalled;
        target.setNotInstalled([&](const char* op) { notInstalled << QString::fromLatin1(op); });

        QVERIFY(app::handleKeyDown(press, app::KeyFocus::surface, target));
        QCOMPARE(notInstalled, QStringList());
        QStringList actions;
        for (const QString& line : app.sent()) {
            // Requests the features make on their own (panel open state,
            // library lists) are not the key's.
            if (!line.startsWith(u"summon") && !line.startsWith(u"library")) {
                actions << line;
            }
        }
        QCOMPARE(actions, sent);
        if (effect == u"menu closed") {
            QVERIFY(!window.exportMenuOpen());
        } else if (effect == u"panel closed") {
            QVERIFY(!f.recorder()->inputPanelOpen());
        } else if (effect == u"summon open") {
            QVERIFY(f.summon()->conversation().open());
        } else if (effect == u"library open") {
            QVERIFY(f.library()->panel().open());
        }
    }

    // The quit guard reads the take and the export of the real client
    // through the features.
    void quitGuardReadsTheFeatures() {
        Installed app;
        app::QuitGuard guard;
        guard.setInputs(app::quitInputs(*app.features));
        QVERIFY(!guard.currentWarning());
        app.apply(QStringLiteral("recording"));
        QVERIFY(guard.currentWarning()->startsWith("A take is being recorded."));
        app.apply(QStringLiteral("idle"));
        QVERIFY(!guard.currentWarning());
        engine::ExportUI rendering;
        rendering.state = engine::ExportUI::State::Rendering;
        kit::ClientSetters(app.client).setExport(rendering);
        QVERIFY(guard.currentWarning()->startsWith("An export is still rendering."));
    }

    // A confirmed branch onto a ghost take goes through the map's drafts,
    // which flash the label while the engine answers.
    void ghostBranchFlashesThroughTheDrafts() {
        Installed app;
        songmap::GhostTake ghost;
        ghost.stepIndex = 1;
        ghost.step = 2;
        ghost.label = QStringLiteral("you");
        app.features->review()->branchCard()->askGhostBranch(ghost, 3);
        app.wire->clearSent();
        app.features->review()->branchCard()->confirmPendingMapBranch();
        QCOMPARE(app.sent(), QStringList{"take_branch"});
        QVERIFY(app.features->drafts()->branchFlash().has_value());
    }

    // The registry hands QML the typed link, and the shell hands out what the
    // factory made.
    void shellOffersTheFeatures() {
        app::AppShell shell(nullptr);
        Installed* made = nullptr;
        shell.setClientFactory([&](QObject*) -> app::AppShell::ClientParts {
            made = new Installed;
            return {&made->client, made->features};
        });
        app::Features* features = shell.features(); // makes the client
        QVERIFY(made != nullptr);
        QCOMPARE(features, made->features);
        QCOMPARE(shell.client(), &made->client);
        QCOMPARE(made->features->property("link").value<engine::ClientLink*>(), made->link);
        QVERIFY(made->features->review() != nullptr);
        QCOMPARE(made->features->property("review").value<songmap::Review*>(),
                 made->features->review());
        delete made;
    }
};

VELMORIN_TEST(tst_features, FeaturesTest, Gui)
#include "tst_features.moc"
