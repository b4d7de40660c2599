// The real client, its link and every installed feature: each key of the key
// table reaches a real operation (or is listed as belonging to a feature not
// installed yet), the quit guard reads the installed features, and RELAUNCH
// reaches the link.
#include "app/features/Features.h"
#include "app/shell/AppShell.h"
#include "app/shell/ClientKeyboardTarget.h"
#include "app/shell/KeyRules.h"
#include "app/shell/QuitGuard.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"

#include <QSignalSpy>
#include <QtTest>

using app::KeyPress;

namespace {

// Records what the client would send to the engine.
class RecordingSender : public engine::ActionSender {
public:
    explicit RecordingSender(QStringList& sent)
        : sent_(sent) {}
    void act(const QString& name, const QJsonValue& value) override { record(name, value); }
    void actWithReply(const QString& name, const QJsonValue& value,
                      std::function<void(int, const QString&)>) override {
        record(name, value);
    }
    bool actWithTimeout(const QString& name, const QJsonValue& value, double) override {
        record(name, value);
        return true;
    }

private:
    void record(const QString& name, const QJsonValue& value) {
        sent_ << (value.isDouble() ? name + QLatin1Char(' ') + QString::number(value.toInt())
                                   : name);
    }
    QStringList& sent_;
};

// The real client with its link (offline) and its features installed, as the
// application's client factory makes them.
struct Installed {
    engine::EngineClient client;
    engine::ClientLink* link = new engine::ClientLink(client, &client);
    app::Features* features = app::installFeatures(client, *link);
    QStringList sent;

    Installed() {
        link->setOffline(true);
        client.setActionSender(std::make_unique<RecordingSender>(sent));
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
    // Every key of the key table: `sent` is what reaches the engine through
    // the link; `missing` names the operation of a feature that is not
    // installed yet. Installing that feature turns its row into a failure
    // until the row names the operation's real effect.
    void keyTableReachesOperations_data() {
        QTest::addColumn<KeyPress>("press");
        QTest::addColumn<bool>("exportMenuOpen");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("missing");
        for (int i = 0; i < engine::keyCount; ++i) {
            const QString digit = QString::number(i + 1);
            QTest::addRow("key %d", i + 1) << key(Qt::Key_1 + i, digit) << false
                                           << QStringLiteral("press %1").arg(i) << QString();
        }
        const char* pads = "zxcv";
        for (int i = 0; i < engine::padCount; ++i) {
            const QString letter = QString(QLatin1Char(pads[i]));
            QTest::addRow("pad %c", pads[i])
                << key(Qt::Key_A + (pads[i] - 'a'), letter) << false << "pad" << QString();
        }
        QTest::newRow("space") << key(Qt::Key_Space, " ") << false << "start" << QString();
        QTest::newRow("delete") << key(Qt::Key_Backspace, "\b") << false << "undo" << QString();
        QTest::newRow("l") << key(Qt::Key_L, "l", {}, app::scan::keyL) << false << "loop"
                           << QString();
        QTest::newRow("ctrl+backspace")
            << key(Qt::Key_Backspace, "", Qt::ControlModifier) << false << "stop" << QString();
        QTest::newRow("escape closes the export menu")
            << key(Qt::Key_Escape, "\x1b") << true << "" << QString();
        // Features not installed yet.
        QTest::newRow("r") << key(Qt::Key_R, "r") << false << ""
                           << "recKey";
        QTest::newRow("a") << key(Qt::Key_A, "a", {}, app::scan::keyA) << false << ""
                           << "atmosNext";
        QTest::newRow("alt+a") << key(Qt::Key_A, "a", Qt::AltModifier, app::scan::keyA) << false
                               << ""
                               << "atmosOff";
        QTest::newRow("shift+1") << key(Qt::Key_Exclam, "!", Qt::ShiftModifier, app::scan::digit1)
                                 << false << ""
                                 << "toggleYouLane";
        QTest::newRow("ctrl+k") << key(Qt::Key_K, "k", Qt::ControlModifier, app::scan::keyK)
                                << false << ""
                                << "openSummon";
        QTest::newRow("ctrl+l") << key(Qt::Key_L, "l", Qt::ControlModifier, app::scan::keyL)
                                << false << ""
                                << "openLibrary";
    }
    void keyTableReachesOperations() {
        QFETCH(KeyPress, press);
        QFETCH(bool, exportMenuOpen);
        QFETCH(QString, sent);
        QFETCH(QString, missing);
        Installed app;
        app.client.setExportMenuOpen(exportMenuOpen);
        app::ClientKeyboardTarget target(app.features);
        QStringList notInstalled;
        target.setNotInstalled([&](const char* op) { notInstalled << QString::fromLatin1(op); });

        QVERIFY(app::handleKeyDown(press, app::KeyFocus::surface, target));
        QCOMPARE(notInstalled, missing.isEmpty() ? QStringList() : QStringList{missing});
        QCOMPARE(app.sent, sent.isEmpty() ? QStringList() : QStringList{sent});
        if (exportMenuOpen) {
            QVERIFY(!app.client.exportMenuOpen());
        }
    }

    // The quit guard reads the export of the real client through the features.
    void quitGuardReadsTheFeatures() {
        Installed app;
        app::QuitGuard guard;
        guard.setInputs(app::quitInputs(*app.features));
        QVERIFY(!guard.currentWarning());
        engine::ExportUI rendering;
        rendering.state = engine::ExportUI::State::Rendering;
        app.client.setExport(rendering);
        QVERIFY(guard.currentWarning()->startsWith("An export is still rendering."));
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

QTEST_MAIN(FeaturesTest)
#include "tst_features.moc"
