// The hooks of the keys, knobs, lanes and mixer, export, ATMOS and vocal
// space: each calls the operation the player's gesture calls.

#include "diagnostics/model/HookRegistry.h"
#include "diagnostics/model/HookTable.h"
#include "diagnostics/model/MockAtmos.h"
#include "diagnostics/model/MockVocalSpace.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/DecimalText.h"
#include "lanes/model/FaderTaper.h"
#include "lanes/model/Mixer.h"
#include "lanes/model/Recorder.h"
#include "lanes/model/TakeRoles.h"
#include "lanes/model/VocalSpace.h"
#include "play/model/Atmos.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <cmath>

namespace diagnostics {
namespace {

// The parameters are in a different order from the fields of HookKey: modifiers come last so that
// a row without any can leave them out, and the aggregate puts them back before the text.
HookKey key(int qtKey, quint32 scan, const QString& text,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return HookKey{qtKey, scan, modifiers, text};
}

// Stamps are in UTC and whole seconds, since Qt::ISODate carries no milliseconds, so two log lines
// written within one second can bear the same stamp.
QString isoNow() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// Puts the client's lanes through lanes::orderedLanes, so a hook's lane index counts in that order
// and not in the order of laneList(). Without a client the list is empty and any index lookup
// fails.
QList<engine::LaneModel> shownLanes(const HookTargets& t) {
    return t.client != nullptr ? lanes::orderedLanes(t.client->laneList())
                               : QList<engine::LaneModel>();
}

// Looks a lane up by its zero-based index at the time of the call. The result is a copy, so the
// caller's role and gain stay as they were even if the client's lanes change later. An index below
// 0 or past the end gives no lane, and the calling hook then does nothing.
std::optional<engine::LaneModel> laneAt(const HookTargets& t, qint64 index) {
    const QList<engine::LaneModel> lanes = shownLanes(t);
    if (index < 0 || index >= lanes.size()) {
        return std::nullopt;
    }
    return lanes.at(static_cast<qsizetype>(index));
}

// Finds the gain by role instead of index, since a lane's position may change between a gesture
// and its log line. The first lane with the role wins. NaN stands for a lane that is gone or a
// missing client, which 0 could not do because 0 dB is a real gain.
double gainOfRole(const HookTargets& t, const QString& role) {
    if (t.client != nullptr) {
        for (const engine::LaneModel& lane : t.client->laneList()) {
            if (lane.role == role) {
                return lane.gainDb;
            }
        }
    }
    return std::nan("");
}

// Clicks or drags a lane's fader pill with mouse events on the window, and
// writes what it did and what came of it to the fader log.
void faderGesture(const HookTargets& t, qint64 laneIndex, Qt::KeyboardModifiers modifiers,
                  const QString& hookName, double fraction, double dx) {
    const std::optional<engine::LaneModel> lane = laneAt(t, laneIndex);
    // A lane can only come from a client, so past this check t.client is not null, and the timer
    // at the end relies on that.
    if (!lane || t.window == nullptr) {
        return;
    }
    const std::optional<QRectF> frame = t.window->faderPillFrame(lane->role);
    // The gesture needs real window coordinates, so a lane without a pill frame or a hidden window
    // ends it here, before anything is logged or posted.
    if (!frame || !t.window->visible()) {
        return;
    }
    // The fraction runs along the pill from its left edge: 0.5 on a pill 80 points wide that
    // starts at x 200 gives x 240. The height is always the pill's middle.
    const QPointF at(frame->left() + fraction * frame->width(), frame->center().y());
    t.window->activate();
    const QString hit = t.window->hitItem(at);
    lanes::appendFaderLog(
        QStringLiteral("%1 HOOK %2 posting at window (%3, %4), key %5, hit %6")
            .arg(isoNow(), hookName)
            .arg(engine::wire::printfFixed(at.x(), 0))
            .arg(engine::wire::printfFixed(at.y(), 0))
            .arg(t.window->isActive() ? QStringLiteral("yes") : QStringLiteral("no"), hit));
    // Comes from the copy of the lane fetched before the events were posted, so the later log line
    // has a true starting value to set against the new one.
    const double before = lane->gainDb;
    const int count = t.window->postGesture(HookMouseGesture{at, dx, modifiers});
    const QString modifierText = modifiers.testFlag(Qt::ShiftModifier) ? QStringLiteral(" (shift)")
                                 : modifiers.testFlag(Qt::AltModifier) ? QStringLiteral(" (option)")
                                                                       : QString();
    const QString role = lane->role;
    const double width = frame->width();
    const double from = at.x() - frame->left();
    QObject* context = t.client;
    const HookTargets targets = t;
    // Waits 20 ms for each unit of the count plus 800 ms, so a count of 10 logs after one second;
    // reading the gain at once could still show the old value. With the client as context, Qt
    // drops the callback if the client is destroyed first, so gainOfRole does not run on a dead
    // pointer. The captures are copies because this function has returned by then.
    QTimer::singleShot(count * 20 + 800, context, [=] {
        lanes::appendFaderLog(
            QStringLiteral("%1 HOOK %2 %3 pill %4 pt wide, from x %5, dx %6 pt%7: %8 -> %9 dB")
                .arg(isoNow(), hookName, role)
                .arg(engine::wire::printfFixed(width, 0))
                .arg(engine::wire::printfFixed(from, 0))
                .arg(engine::wire::printfSigned(dx, 0), modifierText)
                .arg(engine::wire::printfFixed(before, 2))
                .arg(engine::wire::printfFixed(gainOfRole(targets, role), 2)));
    });
}

} // namespace

// Builds the table once, on first use. Each row pairs a name, which registerPlayHooks puts after
// the key prefix, with the key event to post. A shifted digit keeps the scan code of the bare key
// but changes the Qt key and text: shift1 has scan code 10 like 1, with Key_Exclam and an
// exclamation mark.
const QList<KeyHookRow>& keyHookRows() {
    static const QList<KeyHookRow> rows = {
        {QStringLiteral("1"), key(Qt::Key_1, 10, QStringLiteral("1"))},
        {QStringLiteral("2"), key(Qt::Key_2, 11, QStringLiteral("2"))},
        {QStringLiteral("3"), key(Qt::Key_3, 12, QStringLiteral("3"))},
        {QStringLiteral("4"), key(Qt::Key_4, 13, QStringLiteral("4"))},
        {QStringLiteral("5"), key(Qt::Key_5, 14, QStringLiteral("5"))},
        {QStringLiteral("6"), key(Qt::Key_6, 15, QStringLiteral("6"))},
        {QStringLiteral("7"), key(Qt::Key_7, 16, QStringLiteral("7"))},
        {QStringLiteral("8"), key(Qt::Key_8, 17, QStringLiteral("8"))},
        {QStringLiteral("z"), key(Qt::Key_Z, 52, QStringLiteral("z"))},
        {QStringLiteral("x"), key(Qt::Key_X, 53, QStringLiteral("x"))},
        {QStringLiteral("c"), key(Qt::Key_C, 54, QStringLiteral("c"))},
        {QStringLiteral("v"), key(Qt::Key_V, 55, QStringLiteral("v"))},
        {QStringLiteral("space"), key(Qt::Key_Space, 65, QStringLiteral(" "))},
        {QStringLiteral("delete"), key(Qt::Key_Backspace, 22, QStringLiteral("\x7f"))},
        {QStringLiteral("l"), key(Qt::Key_L, 46, QStringLiteral("l"))},
        {QStringLiteral("r"), key(Qt::Key_R, 27, QStringLiteral("r"))},
        {QStringLiteral("escape"), key(Qt::Key_Escape, 9, QStringLiteral("\x1b"))},
        {QStringLiteral("return"), key(Qt::Key_Return, 36, QStringLiteral("\r"))},
        {QStringLiteral("shift1"), key(Qt::Key_Exclam, 10, QStringLiteral("!"), Qt::ShiftModifier)},
        {QStringLiteral("shift2"), key(Qt::Key_At, 11, QStringLiteral("@"), Qt::ShiftModifier)},
        {QStringLiteral("shift3"),
         key(Qt::Key_NumberSign, 12, QStringLiteral("#"), Qt::ShiftModifier)},
        {QStringLiteral("shift4"), key(Qt::Key_Dollar, 13, QStringLiteral("$"), Qt::ShiftModifier)},
        {QStringLiteral("cmddelete"),
         key(Qt::Key_Backspace, 22, QStringLiteral("\x7f"), Qt::ControlModifier)},
        {QStringLiteral("cmdk"), key(Qt::Key_K, 45, QStringLiteral("k"), Qt::ControlModifier)},
        {QStringLiteral("cmdl"), key(Qt::Key_L, 46, QStringLiteral("l"), Qt::ControlModifier)},
        {QStringLiteral("a"), key(Qt::Key_A, 38, QStringLiteral("a"))},
        {QStringLiteral("alta"), key(Qt::Key_A, 38, QString(QChar(0xe5)), Qt::AltModifier)},
    };
    return rows;
}

// The columns are name, lowest value, highest value and step. One hook call makes twenty steps, so
// energy and wander move by at most 0.5 and length by at most 80, while tone going up from -12
// passes 0, reaches 12 and stays there.
const QList<KnobHookRow>& knobHookRows() {
    static const QList<KnobHookRow> rows = {
        {QStringLiteral("energy"), 0, 1, 0.025},
        {QStringLiteral("wander"), 0, 1, 0.025},
        {QStringLiteral("length"), 16, 256, 4},
        {QStringLiteral("tone"), -12, 12, 12},
    };
    return rows;
}

// Moves one step and then clamps, so further steps at an end of the range change nothing: length
// at 254 going up gives 258, which is held to 256.
double knobStep(const KnobHookRow& row, double value, bool up) {
    const double moved = up ? value + row.step : value - row.step;
    return std::min(std::max(moved, row.lowest), row.highest);
}

namespace {

// Any name that is not matched falls through to tone, so a new row in knobHookRows needs its own
// branch here; otherwise its steps would start from the tone value.
double knobNow(const engine::Knobs& knobs, const QString& name) {
    if (name == u"energy") {
        return knobs.energy;
    }
    if (name == u"wander") {
        return knobs.wander;
    }
    if (name == u"length") {
        return knobs.length;
    }
    return knobs.tone;
}

} // namespace

// The handlers hold their own copy of t, so they use the pointers as they were at registration: a
// target that was null then stays null for them.
void registerPlayHooks(HookRegistry& registry, const HookTargets& t) {
    for (const KeyHookRow& row : keyHookRows()) {
        registry.registerPath(QStringLiteral("key.") + row.path, [t, k = row.key](qint64) {
            if (t.window != nullptr) {
                t.window->postKey(k);
            }
        });
    }
    for (const KnobHookRow& row : knobHookRows()) {
        for (const bool up : {true, false}) {
            const QString path = QStringLiteral("knob.") + row.name +
                                 (up ? QStringLiteral(".up") : QStringLiteral(".down"));
            registry.registerPath(path, [t, row, up](qint64) {
                if (t.client == nullptr || t.link == nullptr) {
                    return;
                }
                // The steps run after this handler has returned. A QPointer turns null when its
                // object is destroyed, so a step that fires after the link is gone does nothing.
                const QPointer<engine::ClientLink> link(t.link);
                const QPointer<engine::EngineClient> client(t.client);
                // Twenty steps, 5 ms apart, each from the value the last left.
                for (int i = 0; i < 20; ++i) {
                    // Steps fire from 0 to 95 ms after the call. The knob is read inside the
                    // callback; reading it in the loop would give all twenty steps the same
                    // starting value.
                    QTimer::singleShot(i * 5, t.client, [client, link, row, up] {
                        if (client && link) {
                            link->setKnob(row.name,
                                          knobStep(row, knobNow(client->knobs(), row.name), up));
                        }
                    });
                }
            });
        }
    }
}

void registerLaneHooks(HookRegistry& registry, const HookTargets& t) {
    registry.registerPath(QStringLiteral("track.gain"), [t](qint64 n) {
        // C++ division truncates toward zero, so without this check -5 would pick lane 0 instead
        // of being refused.
        if (n < 0 || t.mixer == nullptr) {
            return;
        }
        if (const auto lane = laneAt(t, n / 1000)) {
            // One number carries both lane and gain: the thousands are the lane index, the last
            // three digits are tenths of a decibel offset by 600. So 2570 means lane 2 at (570 -
            // 600) / 10 = -3.0 dB, and the digits can express -60.0 to 39.9.
            t.mixer->setGain(lane->role, static_cast<double>(n % 1000 - 600) / 10.0);
        }
    });
    // Registers a hook that takes a plain lane index and calls one Mixer method with that lane's
    // role. The registry reference is used only while registering; the stored handler copies t and
    // the method pointer.
    const auto byLane = [&registry, t](const QString& path,
                                       void (lanes::Mixer::*op)(const QString&)) {
        registry.registerPath(path, [t, op](qint64 n) {
            if (t.mixer == nullptr) {
                return;
            }
            if (const auto lane = laneAt(t, n)) {
                (t.mixer->*op)(lane->role);
            }
        });
    };
    byLane(QStringLiteral("track.mute"), &lanes::Mixer::toggleMute);
    byLane(QStringLiteral("track.solo"), &lanes::Mixer::toggleSolo);
    byLane(QStringLiteral("track.reset"), &lanes::Mixer::resetGain);
    registry.registerPath(QStringLiteral("take.remove"), [t](qint64 n) {
        if (t.mixer == nullptr) {
            return;
        }
        const QList<engine::LaneModel> takes = t.mixer->takeLanes();
        // Takes are numbered from 1 here, unlike the lane indexes of the other hooks, so 1 removes
        // the first take and 0 does nothing.
        if (n >= 1 && n <= takes.size()) {
            t.mixer->removeTake(takes.at(static_cast<qsizetype>(n - 1)).role);
        }
    });
    registry.registerPath(QStringLiteral("take.remove.hold"), [t](qint64 n) {
        if (t.client != nullptr) {
            // The number is a percentage capped at 100: 40 gives 0.4 and 250 gives 1.0. Anything
            // below 1 passes no value, which is distinct from a hold of 0.
            t.client->feedback()->setDebugRemoveHold(
                n < 1 ? std::nullopt : std::optional<double>(std::min(n / 100.0, 1.0)));
        }
    });
    registry.registerPath(QStringLiteral("clear.hold"), [t](qint64 n) {
        if (t.client != nullptr) {
            // Uses the same scale as take.remove.hold.
            t.client->feedback()->setDebugClearHold(
                n < 1 ? std::nullopt : std::optional<double>(std::min(n / 100.0, 1.0)));
        }
    });
    registry.registerPath(QStringLiteral("fader.click"), [t](qint64 n) {
        if (n >= 0) {
            // The last three digits are hundredths of the pill's width, so 2050 clicks lane 2 in
            // the middle of its pill.
            faderGesture(t, n / 1000, Qt::NoModifier, QStringLiteral("click"),
                         static_cast<double>(n % 1000) / 100.0, 0);
        }
    });
    registry.registerPath(QStringLiteral("fader.altclick"), [t](qint64 n) {
        // The number is the lane index alone, and laneAt refuses a negative one, so no check is
        // needed before the call.
        faderGesture(t, n, Qt::AltModifier, QStringLiteral("alt-click"), 0.5, 0);
    });
    registry.registerPath(QStringLiteral("fader.drag"), [t](qint64 n) {
        if (n >= 0) {
            // The drag starts at the pill's middle, and its distance is offset by 500 so that both
            // directions fit in three digits: 1540 drags lane 1 by 40 points to the right, 1460 by
            // 40 to the left.
            faderGesture(t, n / 1000, Qt::NoModifier, QStringLiteral("drag"), 0.5,
                         static_cast<double>(n % 1000 - 500));
        }
    });
    registry.registerPath(QStringLiteral("fader.shiftdrag"), [t](qint64 n) {
        if (n >= 0) {
            // Packs its number as fader.drag does; the Shift modifier is the difference.
            faderGesture(t, n / 1000, Qt::ShiftModifier, QStringLiteral("shift-drag"), 0.5,
                         static_cast<double>(n % 1000 - 500));
        }
    });
    registry.registerPath(QStringLiteral("latency.trim"), [t](qint64 n) {
        if (t.recorder != nullptr) {
            // Offset by 1000 so that a number from 0 up can also give a negative trim: 1025 sets
            // 25 and 975 sets -25.
            t.recorder->setLatencyTrim(static_cast<double>(n - 1000));
        }
    });
    // The plain export path and export.mix both start an export without stems; export.stems is the
    // one that asks for them.
    for (const auto& [path, stems] : {std::pair{QStringLiteral("export"), false},
                                      std::pair{QStringLiteral("export.mix"), false},
                                      std::pair{QStringLiteral("export.stems"), true}}) {
        registry.registerPath(path, [t, stems = stems](qint64) {
            if (t.link != nullptr) {
                t.link->startExport(stems);
            }
        });
    }
    registry.registerPath(QStringLiteral("export.menu"), [t](qint64) {
        // The callback may be unset, in which case the hook does nothing.
        if (t.app.toggleExportMenu) {
            t.app.toggleExportMenu();
        }
    });
    registry.registerPath(QStringLiteral("input.panel"), [t](qint64) {
        if (t.recorder != nullptr) {
            t.recorder->setInputPanelOpen(!t.recorder->inputPanelOpen());
        }
    });
}

void registerAtmosHooks(HookRegistry& registry, const HookTargets& t) {
    registry.registerPath(QStringLiteral("atmos"), [t](qint64 n) {
        if (t.atmos == nullptr) {
            return;
        }
        // 1, 2 and 3 pick a fixed request; any other number, 0 included, takes the default branch
        // and moves to the next one.
        switch (n) {
        case 1:
            t.atmos->requestAtmos(QStringLiteral("on"));
            break;
        case 2:
            t.atmos->requestAtmos(QStringLiteral("next"));
            break;
        case 3:
            t.atmos->atmosOff();
            break;
        default:
            t.atmos->atmosNext();
        }
    });
    registry.registerPath(QStringLiteral("atmos.confirm.branch"), [t](qint64) {
        if (t.atmos != nullptr) {
            t.atmos->confirmAtmosBranch();
        }
    });
    registry.registerPath(QStringLiteral("atmos.confirm.cancel"), [t](qint64) {
        if (t.atmos != nullptr) {
            t.atmos->cancelAtmosBranch();
        }
    });
    registry.registerPath(QStringLiteral("atmos.mock"), [t](qint64 n) {
        // The range is checked on the 64-bit number before the cast, so a large value cannot wrap
        // into a valid state.
        if (t.mockAtmos != nullptr && n >= 0 && n <= 6) {
            t.mockAtmos->setState(static_cast<int>(n));
        }
    });
    registry.registerPath(QStringLiteral("vocal_space"), [t](qint64 n) {
        if (t.vocalSpace == nullptr) {
            return;
        }
        switch (n) {
        case 1:
            t.vocalSpace->setVocalSpace(true);
            break;
        case 2:
            t.vocalSpace->setVocalSpace(false);
            break;
        case 3:
            t.vocalSpace->setVocalSpace(std::nullopt);
            break;
        default:
            // Toggles for any number other than 1 to 3: when vocal space is not present or is off
            // this turns it on, and it turns it off only when it is both present and on. Case 3
            // passes no value, which is neither on nor off.
            t.vocalSpace->setVocalSpace(!t.vocalSpace->present() || !t.vocalSpace->on());
        }
    });
    registry.registerPath(QStringLiteral("vocal_space.mock"), [t](qint64 n) {
        // The bounds are those of int, so the cast below cannot change the number.
        if (t.vocalSpace != nullptr && n >= std::numeric_limits<int>::min() &&
            n <= std::numeric_limits<int>::max()) {
            setMockVocalSpace(static_cast<int>(n), *t.vocalSpace);
        }
    });
    registry.registerPath(QStringLiteral("toast.reveal"), [t](qint64) {
        if (t.client == nullptr || t.link == nullptr) {
            return;
        }
        const QList<engine::Toast>& toasts = t.client->toasts()->visible();
        if (!toasts.isEmpty()) {
            // The last visible toast counts as the newest. One without a path passes an empty
            // QVariant, while its folder is passed in either case.
            const engine::Toast& newest = toasts.constLast();
            t.link->reveal(newest.path ? QVariant(*newest.path) : QVariant(), newest.folder);
        }
    });
    registry.registerPath(QStringLiteral("window.default"), [t](qint64) {
        // A hidden window keeps its size.
        if (t.window != nullptr && t.window->visible()) {
            t.window->resizeCentred(1440, 900);
        }
    });
}

} // namespace diagnostics
