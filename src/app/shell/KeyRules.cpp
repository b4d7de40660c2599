/*
 * Maps one key-down to at most one operation on the target. handleKeyDown holds the precedence:
 * the Summon and Library chords first, then an open library, then an open summon panel, then the
 * text field test, and last the song's own keys. Each of those stages returns before the next can
 * see a key that belongs to it, so moving a test changes what a key means. Nothing is remembered
 * here between calls; open panels and pending questions are asked of the target each time.
 */
#include "app/shell/KeyRules.h"

#include "app/shell/KeyboardTarget.h"
#include "engine/model/PlayCounts.h"

namespace app {

namespace {

// Masking with these drops flags such as Qt's keypad modifier. Without that, the exact comparisons
// below would fail for keypad digits and keypad Enter.
constexpr Qt::KeyboardModifiers counted =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// A letter known by its position: the scan code when there is one, else the
// Qt key (synthesised events carry no scan code).
bool isPosition(const KeyPress& p, quint32 code, Qt::Key key) {
    // A scan code, when present, decides alone: code 45 matches K's position whatever letter the
    // layout puts there, and the Qt key is not consulted.
    return p.scanCode != 0 ? p.scanCode == code : p.key == key;
}

// ⇧1-⇧4 by position: the take lane 1-4, or 0.
int shiftDigitLane(const KeyPress& p) {
    if (p.scanCode != 0) {
        if (p.scanCode >= scan::digit1 && p.scanCode <= scan::digit4) {
            // Scan code 12 gives 12 - 10 + 1 = lane 3. This relies on the four digit codes being
            // consecutive.
            return static_cast<int>(p.scanCode - scan::digit1) + 1;
        }
        return 0;
    }
    // Without a scan code, Shift+2 may arrive as the digit or as the symbol it types, so both
    // forms are accepted. The symbols are those of the US layout.
    switch (p.key) {
    case Qt::Key_1:
    case Qt::Key_Exclam:
        return 1;
    case Qt::Key_2:
    case Qt::Key_At:
        return 2;
    case Qt::Key_3:
    case Qt::Key_NumberSign:
        return 3;
    case Qt::Key_4:
    case Qt::Key_Dollar:
        return 4;
    default:
        return 0;
    }
}

bool isReturn(const KeyPress& p) {
    return p.key == Qt::Key_Return || p.key == Qt::Key_Enter;
}

// One Escape dismisses one thing, the first in this order; the next press takes the following one.
// With nothing to dismiss it returns false and the key goes on to the focused control. A take is
// cancelled only while "armed" or "counting", so Escape leaves other recording states alone.
bool escapeOnSurface(KeyboardTarget& t) {
    if (t.reviewConfirmPending()) {
        t.clearReviewConfirm();
        return true;
    }
    if (t.atmosConfirmPending()) {
        t.cancelAtmosBranch();
        return true;
    }
    if (t.mapConfirmPending()) {
        t.clearMapConfirm();
        return true;
    }
    if (t.exportMenuOpen()) {
        t.closeExportMenu();
        return true;
    }
    if (t.inputPanelOpen()) {
        t.closeInputPanel();
        return true;
    }
    const QString rec = t.recState();
    if (rec == QLatin1String("armed") || rec == QLatin1String("counting")) {
        t.sendRec(QStringLiteral("cancel"));
        return true;
    }
    return false;
}

// The last stage, which goes by the character typed and not by key position. Repeats are answered
// before the lookup, so a held key that gets this far is consumed whether or not it has a binding.
bool singleCharacterKey(const KeyPress& p, KeyboardTarget& t) {
    if (p.repeat) {
        return true; // held keys act once
    }
    // Lower-casing makes Z under Shift or Caps Lock act like z. Keys that type nothing, such as
    // the arrows, have empty text and are left alone.
    const QString text = p.text.toLower();
    if (text.size() != 1) {
        return false;
    }
    const QChar c = text.at(0);
    // '3' becomes index 2. The upper bound is '1' + keyCount, exclusive, so keyCount may be at
    // most 9 before characters past '9' would match.
    if (c >= QLatin1Char('1') && c.unicode() < '1' + engine::keyCount) {
        t.press(c.unicode() - '1');
        return true;
    }
    switch (c.unicode()) {
    case 'z':
        t.hitPad(0);
        return true;
    case 'x':
        t.hitPad(1);
        return true;
    case 'c':
        t.hitPad(2);
        return true;
    case 'v':
        t.hitPad(3);
        return true;
    case 'l':
        t.cycleLoop();
        return true;
    case 'r':
        t.recKey();
        return true;
    case 'a':
        t.atmosNext();
        return true;
    default:
        return false;
    }
}

} // namespace

bool handleKeyDown(const KeyPress& p, KeyFocus focus, KeyboardTarget& t) {
    const Qt::KeyboardModifiers m = p.modifiers & counted;
    const bool typing = focus == KeyFocus::textField;

    // ⌘K and ⌘L: Summon and Library, in every state.
    if (m == Qt::ControlModifier) {
        // The exact match on Control lets Control+Shift+K fall through. A held chord is consumed
        // without acting, otherwise its repeats would open and close the panel in turn.
        if (isPosition(p, scan::keyK, Qt::Key_K)) {
            if (!p.repeat) {
                t.summonOpen() ? t.closeSummon() : t.openSummon();
            }
            return true;
        }
        if (isPosition(p, scan::keyL, Qt::Key_L)) {
            if (!p.repeat) {
                t.libraryOpen() ? t.closeLibrary() : t.openLibrary();
            }
            return true;
        }
    }

    if (t.libraryOpen()) {
        // Tested before the typing check, so Escape also works from a text field inside the
        // library.
        if (p.key == Qt::Key_Escape) {
            t.libraryEscape();
            return true;
        }
        if (!typing && t.libraryWelcomeReady() && m == Qt::NoModifier && !t.libraryEditOpen() &&
            !p.repeat) {
            // ok stays false for empty or non-numeric text, so only a typed number is taken: "3"
            // finishes the welcome with index 2.
            bool ok = false;
            const int n = p.text.toInt(&ok, 10);
            if (ok && n >= 1 && n <= engine::keyCount) {
                t.finishWelcome(n - 1);
                return true;
            }
        }
        return false;
    }

    if (t.summonOpen()) {
        if (p.key == Qt::Key_Escape) {
            t.summonEscape();
            return true;
        }
        // Return in the summon's own field is passed on instead of summoning from here.
        if (!typing && isReturn(p) && m == Qt::NoModifier && !t.summonFieldFocused()) {
            if (!p.repeat) {
                t.summonNow();
            }
            return true;
        }
        return false;
    }

    // The song's own keys never act while a text field has the focus.
    if (typing) {
        return false;
    }

    // This chord and the Alt one below must stay ahead of the general modifier test, which passes
    // on every remaining Control, Alt and Meta combination.
    if (m == Qt::ControlModifier && p.key == Qt::Key_Backspace) {
        if (!p.repeat) {
            t.clearSong();
        }
        return true;
    }
    if (m == Qt::AltModifier && isPosition(p, scan::keyA, Qt::Key_A)) {
        if (!p.repeat) {
            t.atmosOff();
        }
        return true;
    }
    if (m & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false; // menu shortcuts
    }
    // From here on only Shift can be held. A Shift press that is no lane digit continues
    // downwards, so Shift+Space still plays or pauses.
    if (m == Qt::ShiftModifier) {
        if (const int lane = shiftDigitLane(p); lane != 0) {
            if (!p.repeat) {
                t.toggleYouLane(lane);
            }
            return true;
        }
    }

    // A pending map branch takes Return before the review does; with neither, Return is passed on.
    if (isReturn(p)) {
        if (t.mapConfirmPending()) {
            if (!p.repeat) {
                t.confirmMapBranch();
            }
            return true;
        }
        if (t.reviewActive()) {
            if (!p.repeat) {
                t.exitReview();
            }
            return true;
        }
        return false;
    }
    if (p.key == Qt::Key_Space) {
        if (!p.repeat) {
            t.playPause();
        }
        return true;
    }
    if (p.key == Qt::Key_Backspace || p.key == Qt::Key_Delete) {
        t.undo(); // repeats too: holding Delete undoes step after step
        return true;
    }
    if (p.key == Qt::Key_Escape) {
        return escapeOnSurface(t);
    }
    return singleCharacterKey(p, t);
}

} // namespace app
