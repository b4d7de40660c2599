// The keyboard table: synthesised key-downs through the rules and through the
// application event filter on a real window.
#include "TestClass.h"
#include "app/QmlModules.h"
#include "app/shell/KeyRules.h"
#include "app/shell/KeyboardMonitor.h"
#include "app/shell/KeyboardTarget.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

using app::KeyFocus;
using app::KeyPress;

namespace {

// Records every operation; state is set per case from a list of words.
class FakeTarget : public app::KeyboardTarget {
public:
    // One entry per operation in call order, with its argument where it has one; table() joins the
    // entries with ", " to compare them with a row.
    QStringList log;
    // The state words that hold for this case. The words in a row must be spelled exactly as in
    // the getters below, since an unknown word simply leaves every state off.
    QSet<QString> on;
    QString rec = QStringLiteral("idle");

    // The getters below all come down to this lookup. The operations only write to the log and
    // never change the set, so a row sees the rules' answer to one fixed state: openSummon, for
    // example, does not make summonOpen true.
    bool has(const char* word) const { return on.contains(QLatin1String(word)); }

    bool summonOpen() const override { return has("summon"); }
    bool summonFieldFocused() const override { return has("prompt"); }
    bool libraryOpen() const override { return has("library"); }
    bool libraryWelcomeReady() const override { return has("welcome"); }
    bool libraryEditOpen() const override { return has("edit"); }
    bool mapConfirmPending() const override { return has("mapConfirm"); }
    bool reviewActive() const override { return has("review"); }
    bool reviewConfirmPending() const override { return has("reviewConfirm"); }
    bool atmosConfirmPending() const override { return has("atmosConfirm"); }
    bool exportMenuOpen() const override { return has("exportMenu"); }
    bool inputPanelOpen() const override { return has("inputPanel"); }
    QString recState() const override { return rec; }

    // Counts from 0, so the digit 1 arrives as "press 0".
    void press(int i) override { log << QStringLiteral("press %1").arg(i); }
    void undo() override { log << "undo"; }
    void playPause() override { log << "playPause"; }
    void cycleLoop() override { log << "cycleLoop"; }
    void hitPad(int p) override { log << QStringLiteral("pad %1").arg(p); }
    void clearSong() override { log << "clearSong"; }
    void atmosNext() override { log << "atmosNext"; }
    void atmosOff() override { log << "atmosOff"; }
    void cancelAtmosBranch() override { log << "cancelAtmosBranch"; }
    void confirmMapBranch() override { log << "confirmMapBranch"; }
    void exitReview() override { log << "exitReview"; }
    // Counts from 1, unlike press and hitPad: shift-1 arrives as "lane 1".
    void toggleYouLane(int n) override { log << QStringLiteral("lane %1").arg(n); }
    void recKey() override { log << "recKey"; }
    void sendRec(const QString& a) override { log << "rec " + a; }
    void openSummon() override { log << "openSummon"; }
    void closeSummon() override { log << "closeSummon"; }
    void summonEscape() override { log << "summonEscape"; }
    void summonNow() override { log << "summonNow"; }
    void openLibrary() override { log << "openLibrary"; }
    void closeLibrary() override { log << "closeLibrary"; }
    void libraryEscape() override { log << "libraryEscape"; }
    void finishWelcome(int i) override { log << QStringLiteral("finishWelcome %1").arg(i); }
    void clearReviewConfirm() override { log << "clearReviewConfirm"; }
    void clearMapConfirm() override { log << "clearMapConfirm"; }
    void closeExportMenu() override { log << "closeExportMenu"; }
    void closeInputPanel() override { log << "closeInputPanel"; }
};

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
// The short names follow a Mac keyboard, where Qt reports Command as ControlModifier and the
// Control key as MetaModifier. On other platforms cmd therefore stands for the Ctrl key.
constexpr Qt::KeyboardModifiers cmd = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers opt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers ctl = Qt::MetaModifier;

} // namespace

// Lets the modifiers be a test column. It has to stand outside the unnamed namespace and before
// the first addColumn that uses the type.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void table_data() {
        QTest::addColumn<QString>("state"); // words; "rec=armed" sets the recording state
        QTest::addColumn<int>("key");
        // The physical key's code, which tells positions apart whatever the layout prints on them:
        // in these rows 10 to 17 are the digits 1 to 8. Zero means that the event brought no code.
        QTest::addColumn<int>("scan");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("typing"); // a text field has the focus
        // Separate from the log, because a key can be consumed without doing anything, as a held
        // digit is. A key that is not consumed goes on to the window.
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<QString>("log");

        // Streams its arguments in the order of the addColumn calls above, and the two must stay
        // in step. The QString parameters turn the literals into the type of their columns.
        auto row = [](const char* name, QString state, int key, int scan, Qt::KeyboardModifiers m,
                      QString text, bool repeat, bool typing, bool consumed, QString log) {
            QTest::newRow(name) << state << key << scan << m << text << repeat << typing << consumed
                                << log;
        };
        // Play keys.
        row("1 presses key 0", "", Qt::Key_1, 10, none, "1", false, false, true, "press 0");
        row("8 presses key 7", "", Qt::Key_8, 17, none, "8", false, false, true, "press 7");
        // The play keys end at 8: 9 and 0 are neither used nor consumed.
        row("9 passes", "", Qt::Key_9, 18, none, "9", false, false, false, "");
        row("0 passes", "", Qt::Key_0, 19, none, "0", false, false, false, "");
        // The repeat is consumed although it does nothing, so holding the key neither plays again
        // nor lets the event through.
        row("held digit acts once", "", Qt::Key_3, 12, none, "3", true, false, true, "");
        row("z x c v are the pads", "", Qt::Key_V, 55, none, "v", false, false, true, "pad 3");
        // Shift makes no difference to the pads, while on the digits it switches from playing to
        // take lanes.
        row("shifted Z is pad 0", "", Qt::Key_Z, 52, shift, "Z", false, false, true, "pad 0");
        row("l cycles the loop", "", Qt::Key_L, 46, none, "l", false, false, true, "cycleLoop");
        row("r is the record key", "", Qt::Key_R, 27, none, "r", false, false, true, "recKey");
        row("a is ATMOS", "", Qt::Key_A, 38, none, "a", false, false, true, "atmosNext");
        row("other letters pass", "", Qt::Key_Q, 24, none, "q", false, false, false, "");
        // The first press of an unbound key passes, as in the row above, but its repeats are
        // consumed.
        row("held other key is swallowed", "", Qt::Key_Q, 24, none, "q", true, false, true, "");
        row("arrow passes", "", Qt::Key_Left, 113, none, "", false, false, false, "");
        row("space plays", "", Qt::Key_Space, 65, none, " ", false, false, true, "playPause");
        row("held space acts once", "", Qt::Key_Space, 65, none, " ", true, false, true, "");
        row("delete undoes", "", Qt::Key_Backspace, 22, none, "\b", false, false, true, "undo");
        // Undo is an exception to acting once: each repeat takes back another step.
        row("held delete keeps undoing", "", Qt::Key_Backspace, 22, none, "\b", true, false, true,
            "undo");
        row("forward delete undoes", "", Qt::Key_Delete, 119, none, "", true, false, true, "undo");
        row("cmd-delete clears", "", Qt::Key_Backspace, 22, cmd, "", false, false, true,
            "clearSong");
        // Clearing does not repeat, unlike the plain delete: the held key is consumed and the log
        // stays empty.
        row("held cmd-delete clears once", "", Qt::Key_Backspace, 22, cmd, "", true, false, true,
            "");
        row("opt-A is ATMOS off", "", Qt::Key_A, 38, opt, "a", false, false, true, "atmosOff");
        // Command keeps the digit from playing and leaves the event for others to handle.
        row("cmd-1 passes to the menus", "", Qt::Key_1, 10, cmd, "1", false, false, false, "");
        row("ctl-space passes", "", Qt::Key_Space, 65, ctl, " ", false, false, false, "");
        row("cmd-N passes", "", Qt::Key_N, 57, cmd, "", false, false, false, "");
        // ⇧1-⇧4 by position.
        row("shift-1 toggles take lane 1", "", Qt::Key_Exclam, 10, shift, "!", false, false, true,
            "lane 1");
        row("shift-4 toggles take lane 4", "", Qt::Key_Dollar, 13, shift, "$", false, false, true,
            "lane 4");
        // The key value is a quotation mark, as on layouts that print it above the 2. Code 11 is
        // still the position of the 2, so the lane comes out as 2.
        row("shift-2 on another layout", "", Qt::Key_QuoteDbl, 11, shift, "\"", false, false, true,
            "lane 2");
        row("held shift-3 acts once", "", Qt::Key_NumberSign, 12, shift, "#", true, false, true,
            "");
        // The fifth digit key is where the lanes stop, and the event passes so that the typed % is
        // not lost.
        row("shift-5 is no lane, % passes", "", Qt::Key_Percent, 14, shift, "%", false, false,
            false, "");
        // Return.
        row("return confirms the map branch", "mapConfirm review", Qt::Key_Return, 36, none, "\r",
            false, false, true, "confirmMapBranch");
        // In the row above review was active as well, and the map branch took the key; leaving the
        // review comes second.
        row("enter goes back to the end", "review", Qt::Key_Enter, 104, none, "\r", false, false,
            true, "exitReview");
        row("return with nothing pending passes", "", Qt::Key_Return, 36, none, "\r", false, false,
            false, "");
        // The Escape ladder.
        row("escape: review branch first", "reviewConfirm atmosConfirm mapConfirm exportMenu",
            Qt::Key_Escape, 9, none, "", false, false, true, "clearReviewConfirm");
        // Each rung of the ladder is tried with lower ones set beside it, so the row fails if the
        // order changes or if one press closes two things.
        row("escape: ATMOS branch", "atmosConfirm mapConfirm", Qt::Key_Escape, 9, none, "", false,
            false, true, "cancelAtmosBranch");
        // Marked as a repeat and still acting: a held Escape goes on down the ladder instead of
        // acting once.
        row("escape: map branch", "mapConfirm exportMenu", Qt::Key_Escape, 9, none, "", true, false,
            true, "clearMapConfirm");
        row("escape: export menu", "exportMenu inputPanel", Qt::Key_Escape, 9, none, "", false,
            false, true, "closeExportMenu");
        // The armed take is on too and must survive this press, because only the panel is closed.
        row("escape: input panel", "inputPanel rec=armed", Qt::Key_Escape, 9, none, "", false,
            false, true, "closeInputPanel");
        row("escape: armed take", "rec=armed", Qt::Key_Escape, 9, none, "", false, false, true,
            "rec cancel");
        row("escape: counting take", "rec=counting", Qt::Key_Escape, 9, none, "", true, false, true,
            "rec cancel");
        // Only a take that is armed or counting in is cancelled; one that is already recording is
        // left alone by Escape.
        row("escape: recording take passes", "rec=recording", Qt::Key_Escape, 9, none, "", false,
            false, false, "");
        row("escape on the bare surface passes", "", Qt::Key_Escape, 9, none, "", false, false,
            false, "");
        // Summon and Library.
        row("cmd-K opens Summon", "", Qt::Key_K, 45, cmd, "", false, false, true, "openSummon");
        // The same shortcut closes what it opened, and which of the two happens depends on
        // summonOpen.
        row("cmd-K closes Summon", "summon", Qt::Key_K, 45, cmd, "", false, false, true,
            "closeSummon");
        // The rules call openSummon alone here and do not ask for the Library to be closed.
        row("cmd-K from the Library", "library", Qt::Key_K, 45, cmd, "", false, false, true,
            "openSummon");
        row("held cmd-L acts once", "", Qt::Key_L, 46, cmd, "", true, false, true, "");
        // The Command shortcut is answered even with the focus in a text field, where the song's
        // own keys are not.
        row("cmd-L while typing", "", Qt::Key_L, 46, cmd, "", false, true, true, "openLibrary");
        row("library: escape", "library", Qt::Key_Escape, 9, none, "", true, false, true,
            "libraryEscape");
        row("library: digits pass", "library", Qt::Key_2, 11, none, "2", false, false, false, "");
        // The choice is counted from 0, so the digit 2 finishes the welcome with 1.
        row("library: welcome digit", "library welcome", Qt::Key_2, 11, none, "2", false, false,
            true, "finishWelcome 1");
        // An open edit takes precedence over the welcome's digits, so the 2 goes to what is being
        // edited.
        row("library: welcome with an edit open", "library welcome edit", Qt::Key_2, 11, none, "2",
            false, false, false, "");
        row("library: space passes", "library", Qt::Key_Space, 65, none, " ", false, false, false,
            "");
        row("summon: escape", "summon", Qt::Key_Escape, 9, none, "", false, false, true,
            "summonEscape");
        // With the prompt unfocused the rules summon by themselves; in the next row the prompt has
        // the focus and Return has to reach it.
        row("summon: return summons", "summon", Qt::Key_Return, 36, none, "\r", false, false, true,
            "summonNow");
        row("summon: return reaches the prompt", "summon prompt", Qt::Key_Return, 36, none, "\r",
            false, true, false, "");
        row("summon: digits reach the panel", "summon", Qt::Key_1, 10, none, "1", false, false,
            false, "");
        // A text field has the focus: the song's keys never act.
        row("typing: digit", "", Qt::Key_1, 10, none, "1", false, true, false, "");
        row("typing: delete", "", Qt::Key_Backspace, 22, none, "\b", false, true, false, "");
        row("typing: space", "", Qt::Key_Space, 65, none, " ", false, true, false, "");
        // Without the text field the same key would cancel the take, as in the ladder above. While
        // typing it passes and the take stays armed.
        row("typing: escape with an armed take", "rec=armed", Qt::Key_Escape, 9, none, "", false,
            true, false, "");
        // The Library's Escape is answered before the text field gets its say.
        row("typing: library escape still closes", "library", Qt::Key_Escape, 9, none, "", false,
            true, true, "libraryEscape");
        // Synthesised events without a scan code fall back to the key.
        row("no scan code: shift-1", "", Qt::Key_Exclam, 0, shift, "!", false, false, true,
            "lane 1");
        // Code 0 cannot name a position, so the key value decides; the row above finds lane 1 from
        // the exclamation mark in the same way.
        row("no scan code: cmd-K", "", Qt::Key_K, 0, cmd, "", false, false, true, "openSummon");
    }
    void table() {
        QFETCH(QString, state);
        QFETCH(int, key);
        QFETCH(int, scan);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(QString, text);
        QFETCH(bool, repeat);
        QFETCH(bool, typing);
        QFETCH(bool, consumed);
        QFETCH(QString, log);
        // A new target for each row, so neither state nor log carries over.
        FakeTarget target;
        for (const QString& word : state.split(' ', Qt::SkipEmptyParts)) {
            // This word goes to the recording state instead of the set, less its first four
            // characters: "rec=armed" leaves "armed".
            if (word.startsWith("rec=")) {
                target.rec = word.mid(4);
            } else {
                target.on.insert(word);
            }
        }
        // Filled by position. The cast is needed because braces do not allow an int to narrow
        // silently to an unsigned type.
        const KeyPress press{key, quint32(scan), mods, text, repeat};
        // The return value and the log are checked separately, so a key that acts but is not
        // consumed fails as surely as one that is consumed but acts wrongly.
        QCOMPARE(
            app::handleKeyDown(press, typing ? KeyFocus::textField : KeyFocus::surface, target),
            consumed);
        QCOMPARE(target.log.join(", "), log);
    }

    // Caps Lock and the keypad flag never count as modifiers.
    void keypadFlagIgnored() {
        FakeTarget target;
        // The flag is the only modifier set, and code 14 is the digit 5, so the key plays as it
        // would with no modifier at all.
        const KeyPress press{Qt::Key_5, 14, Qt::KeypadModifier, "5", false};
        QVERIFY(app::handleKeyDown(press, KeyFocus::surface, target));
        QCOMPARE(target.log, QStringList{"press 4"});
    }

    // Through the event filter on a real window: keys reach the song from the
    // surface, never from a focused text field or while a dialog is open, and
    // keys for other windows are left alone.
    void monitorOnWindow() {
        // Declared before the window's root object and so destroyed after it, as objects made by
        // an engine must not outlive it.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls
            ApplicationWindow {
                width: 400; height: 300; visible: true
                property alias field: field
                property alias dialog: dialog
                property alias surface: surface
                Item { id: surface; objectName: "surface"; focus: true; anchors.fill: parent }
                TextField { id: field; objectName: "field"; y: 10; width: 200 }
                Dialog { id: dialog; modal: true; width: 200; height: 100; standardButtons: Dialog.Cancel
                         TextField { objectName: "fileName" } }
            })",
                          QUrl());
        // The caller owns what create() returns. It is null when the QML does not load, and the
        // next check then prints the reason.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        QVERIFY(window);
        // Keys are sent only once the window is really on screen, so that focus can settle on its
        // items.
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QObject owner;
        auto target = std::make_unique<FakeTarget>();
        // Kept because the target is moved into the monitor below, after which this pointer is the
        // only way to read the log. It does not own the target.
        FakeTarget* fake = target.get();
        app::KeyboardMonitor monitor;
        monitor.install(window, std::move(target), &owner);

        auto* surface = root->property("surface").value<QQuickItem*>();
        auto* field = root->property("field").value<QQuickItem*>();
        surface->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_1, Qt::NoModifier);
        QTest::keyClick(window, Qt::Key_Space, Qt::NoModifier);
        // Each click is a press and a release, and the log has one entry for each click, so
        // releases trigger nothing.
        QCOMPARE(fake->log, (QStringList{"press 0", "playPause"}));

        // Typing a name: nothing reaches the song, the field gets the text.
        fake->log.clear();
        // From here the keys belong to the field, although the monitor still sees them first.
        field->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Z);
        QTest::keyClick(window, Qt::Key_1);
        QTest::keyClick(window, Qt::Key_Space);
        QTest::keyClick(window, Qt::Key_Backspace);
        QVERIFY(fake->log.isEmpty());
        // The space was typed and then removed by Backspace, so "z1" shows that all four keys
        // reached the field.
        QCOMPARE(field->property("text").toString(), QStringLiteral("z1"));

        // A dialog with a text field: nothing reaches the song, Escape closes
        // the dialog.
        surface->forceActiveFocus();
        QMetaObject::invokeMethod(root->property("dialog").value<QObject*>(), "open");
        // Opening may take some frames, and keys sent before it is done could still go to the
        // surface, so the test waits for "opened".
        QTRY_VERIFY(root->property("dialog").value<QObject*>()->property("opened").toBool());
        QTest::keyClick(window, Qt::Key_2);
        QTest::keyClick(window, Qt::Key_Backspace);
        QTest::keyClick(window, Qt::Key_Escape);
        // The log was last cleared before the typing, so this also covers the 2, which would have
        // pressed a key, and the Backspace, which would have undone a step.
        QVERIFY(fake->log.isEmpty());
        // Shows that Escape got through to the dialog; closing may take some frames as well, hence
        // the wait.
        QTRY_VERIFY(!root->property("dialog").value<QObject*>()->property("visible").toBool());

        // Back on the surface the keys act again; a key for another window
        // does not.
        surface->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_3);
        QCOMPARE(fake->log, QStringList{"press 2"});
        QWindow other;
        QKeyEvent elsewhere(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4");
        // Sent straight to a second window that the monitor was not installed on. If the filter
        // ignored the receiver, the 4 would add "press 3" to the log.
        QCoreApplication::sendEvent(&other, &elsewhere);
        QCOMPARE(fake->log, QStringList{"press 2"});
    }
};

VELMORIN_TEST(tst_keyboard, KeyboardTest, Gui)
#include "tst_keyboard.moc"
