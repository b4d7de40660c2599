#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <Qt>
#include <functional>
#include <optional>

namespace engine {
class ClientLink;
class EngineClient;
} // namespace engine
namespace lanes {
class Mixer;
class Recorder;
class VocalSpace;
} // namespace lanes
namespace library {
class LibraryModel;
}
namespace play {
class Atmos;
}
namespace songfiles {
class SongFiles;
}
namespace songmap {
class MapDrafts;
class Review;
} // namespace songmap
namespace summon {
class SummonModel;
}

namespace diagnostics {

class MockAtmos;

// One key-down as a hook types it: the Qt key, the X key code of its
// position, the modifiers (Control for ⌘, Alt for ⌥) and the text it types.
struct HookKey {
    int key = 0;
    quint32 scanCode = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;

    bool operator==(const HookKey&) const = default;
};

// A mouse gesture on the window, in window coordinates (origin top left):
// press at `from`, ten drag steps to `from` + (dx, 0) when dx is not 0, then
// release there; one event every 20 ms.
struct HookMouseGesture {
    QPointF from;
    double dx = 0;
    Qt::KeyboardModifiers modifiers;
};

// What the hooks need of the main window; the application's view layer
// provides it. Every operation goes through the window's own event queue or
// the items the window shows.
class HookWindow {
public:
    virtual ~HookWindow() = default;
    // Whether a main window is shown.
    virtual bool visible() const = 0;
    // Posts a key-down (and its key-up) to the window's event queue.
    virtual void postKey(const HookKey& key) = 0;
    // The fader pill of a lane, in window coordinates; none while no pill of
    // that role is shown.
    virtual std::optional<QRectF> faderPillFrame(const QString& role) const = 0;
    // The class name of the deepest item at a window point, "nothing" when no
    // item is hit; and whether the window has the keyboard focus.
    virtual QString hitItem(const QPointF& at) const = 0;
    virtual bool isActive() const = 0;
    // Raises the window and gives it the focus.
    virtual void activate() = 0;
    // Posts the gesture's mouse events; returns how many it posts.
    virtual int postGesture(const HookMouseGesture& gesture) = 0;
    // The song map's last drawn layout: step count, the step number of step
    // `index` (none when the step has none) and its bar; the visible ghost
    // labels and a click on the n-th of them.
    virtual int mapStepCount() const = 0;
    virtual std::optional<qint64> mapStepNumber(int index) const = 0;
    virtual std::optional<qint64> mapStepBar(int index) const = 0;
    virtual bool clickGhost(int n) = 0;
    // Content size in logical pixels, centred on the screen (window.default).
    virtual void resizeCentred(int width, int height) = 0;
    // Content size keeping the top edge, never left of the screen
    // (window.frame).
    virtual void resizeKeepingTop(int width, int height) = 0;
    // The frame written to the window file: x, y from the screen's top left,
    // width and height.
    virtual QRectF frame() const = 0;
    // The content's size in logical pixels (the window without its menu bar).
    virtual QSizeF contentSize() const = 0;
    // Renders the window's content, built anew off screen at the content's
    // size, to a PNG file; false when nothing came out.
    virtual bool renderTo(const QString& path) = 0;
};

// The song map's last drawn layout as the hooks read it; the application
// fills it from the map it shows. Empty functions read as an empty layout.
struct MapAccess {
    std::function<int()> stepCount;
    std::function<std::optional<qint64>(int index)> stepNumber;
    std::function<std::optional<qint64>(int index)> stepBar;
    // Branches onto the n-th visible ghost label (shows the card); false
    // without one.
    std::function<bool(int n)> clickGhost;
};

// The application's own actions that some hooks call (help, About, menus,
// preferences, quitting); each may be left empty, and its hook then does
// nothing.
struct AppHookActions {
    std::function<void(const QString& page)> showHelp; // "help", "licence", "privacy"
    std::function<bool(const QString& script)> runHelpScript;
    std::function<void(const QString& folder)> probeHelp;
    std::function<void()> showAbout;
    std::function<void()> openPreferences;
    std::function<bool(const QString& path)> renderPreferences;
    std::function<bool()> popFileMenu; // false without a File menu
    std::function<void()> quit;        // the application's quit (its question first)
    std::function<void()> requestQuit; // the window's close
    std::function<void()> relaunch;
    std::function<void()> toggleExportMenu;
    std::function<void()> showSavePanel;
};

// Everything the hooks drive: the client, its link, the installed features,
// the window and the application's actions. Pointers may be null (a test
// without that feature); their hooks then do nothing.
struct HookTargets {
    engine::EngineClient* client = nullptr;
    engine::ClientLink* link = nullptr;
    lanes::Mixer* mixer = nullptr;
    lanes::Recorder* recorder = nullptr;
    lanes::VocalSpace* vocalSpace = nullptr;
    songmap::Review* review = nullptr;
    songmap::MapDrafts* drafts = nullptr;
    play::Atmos* atmos = nullptr;
    MockAtmos* mockAtmos = nullptr;
    library::LibraryModel* library = nullptr;
    summon::SummonModel* summon = nullptr;
    songfiles::SongFiles* songFiles = nullptr;
    HookWindow* window = nullptr;
    AppHookActions app;
};

} // namespace diagnostics
