// The application's hooks: help and About, song files and the window,
// recovery, the loop-quality scorer, preferences and a burst of toasts.

#include "diagnostics/model/HookProbes.h"
#include "diagnostics/model/HookRegistry.h"
#include "diagnostics/model/HookTable.h"
#include "engine/model/EngineClient.h"
#include "library/model/LibraryModel.h"
#include "platform/UserDefaults.h"
#include "songfiles/model/SongFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace diagnostics {
namespace {

// Gives the song path that the save and open hooks work on. The store is synchronised first, so
// that a path set shortly before the hook fires is the one read. A missing value and an empty one
// both come back as nullopt, and the callers then do nothing. Whether the file exists is not
// checked here.
std::optional<QString> songPathDefault() {
    platform::userDefaults()->sync();
    const QVariant stored = platform::userDefault(platform::keys::testSongPath);
    if (!stored.isValid() || stored.toString().isEmpty()) {
        return std::nullopt;
    }
    return stored.toString();
}

// Runs an action if one was set. Calling an empty std::function throws, so hooks whose action may
// be left unset go through here.
void call(const std::function<void()>& action) {
    if (action) {
        action();
    }
}

// On the next turn of the event loop, so that the hook's delivery ends
// before a question or the end of the run begins.
void nextTurn(QObject* context, const std::function<void()>& action) {
    // The context object bounds the action's life: if it is destroyed before the timer fires, the
    // action is dropped. Without a client the application object takes its place.
    if (action) {
        QTimer::singleShot(0, context != nullptr ? context : QCoreApplication::instance(), action);
    }
}

// Records the window's frame. A hidden or absent window writes nothing, so a frame written earlier
// is not replaced.
void writeFrameOf(const HookTargets& t) {
    if (t.window != nullptr && t.window->visible()) {
        writeWindowFrame(t.window->frame());
    }
}

} // namespace

// Each handler captures its own copy of the targets, so the caller's struct need not outlive this
// call. Targets are tested when a hook fires, not here, so hooks are registered even when what
// they act on is absent, and then do nothing. The number delivered with a hook matters just to the
// handlers that name it n.
void registerAppHooks(HookRegistry& registry, const HookTargets& t) {
    // ---- Help pages and About ----
    registry.registerPath(QStringLiteral("r9.addroot"), [t](qint64) {
        // Read when the hook fires, not at registration. An unset variable reads as empty and adds
        // no root.
        const QString root = qEnvironmentVariable("VELMORIN_TEST_ADD_ROOT");
        if (t.library != nullptr && !root.isEmpty()) {
            t.library->addLibraryRoot(root);
        }
    });
    for (const QString& page :
         {QStringLiteral("help"), QStringLiteral("licence"), QStringLiteral("privacy")}) {
        // The page name is captured by value because the handler runs long after the loop's list
        // is gone. The three paths are r9.help, r9.licence and r9.privacy.
        registry.registerPath(QStringLiteral("r9.") + page, [t, page](qint64) {
            if (t.app.showHelp) {
                t.app.showHelp(page);
            }
        });
    }
    registry.registerPath(QStringLiteral("r9.help.link"), [t](qint64 n) {
        if (t.app.runHelpScript) {
            const QString target =
                n == 1 ? QStringLiteral("licence.html") : QStringLiteral("privacy.html");
            // Clicks the link inside the page itself, so the page's own link handling is what
            // runs. 1 picks the licence and any other number the privacy page. The page on show
            // must hold a link with exactly that href, or querySelector gives null and the script
            // fails.
            t.app.runHelpScript(
                QStringLiteral("document.querySelector('a[href=\"%1\"]').click()").arg(target));
        }
    });
    registry.registerPath(QStringLiteral("r9.help.probe"), [t](qint64) {
        if (t.app.probeHelp) {
            t.app.probeHelp(logsFolderOr({}));
        }
    });
    registry.registerPath(QStringLiteral("r9.about"), [t](qint64) { call(t.app.showAbout); });

    // ---- Song files and the window ----
    registry.registerPath(QStringLiteral("r8.prefs"), [t](qint64) {
        // Activated before the preferences open, so that the main window is not brought forward
        // after them. Without a window the preferences are still opened.
        if (t.window != nullptr) {
            t.window->activate();
        }
        call(t.app.openPreferences);
    });
    registry.registerPath(QStringLiteral("r8.filemenu"), [t](qint64) {
        // All conditions are tested before anything is done, so no frame is written for a menu
        // that will not open. The frame then goes out ahead of the menu, ready for whoever reads
        // it while the menu is up.
        if (t.window == nullptr || !t.window->visible() || !t.app.popFileMenu) {
            return;
        }
        writeFrameOf(t);
        t.window->activate();
        t.app.popFileMenu();
    });
    registry.registerPath(QStringLiteral("r8.window"), [t](qint64) { writeFrameOf(t); });
    registry.registerPath(QStringLiteral("r8.saveto"), [t](qint64) {
        if (t.songFiles != nullptr) {
            if (const std::optional<QString> path = songPathDefault()) {
                t.songFiles->saveSong(*path, false);
            }
        }
    });
    registry.registerPath(QStringLiteral("r8.save"), [t](qint64) {
        if (t.songFiles != nullptr) {
            t.songFiles->save();
        }
    });
    registry.registerPath(QStringLiteral("r8.openpath"), [t](qint64) {
        if (t.songFiles != nullptr) {
            if (const std::optional<QString> path = songPathDefault()) {
                t.songFiles->openSong(*path, true);
            }
        }
    });
    registry.registerPath(QStringLiteral("r8.recent"), [t](qint64) {
        if (t.songFiles == nullptr) {
            return;
        }
        // Takes the first listed song whose file still exists: if the first of three has been
        // deleted, the second opens. The return keeps it to one song per hook, and a list with no
        // file left opens nothing.
        for (const engine::RecentSong& song : t.songFiles->recent()) {
            if (QFileInfo::exists(song.path)) {
                t.songFiles->openSong(song.path, true);
                return;
            }
        }
    });
    registry.registerPath(QStringLiteral("r8.new"), [t](qint64) {
        if (t.songFiles != nullptr) {
            t.songFiles->startNewSong();
        }
    });
    // This hook and r8.close wait for the next turn, with the client as context, while r8.relaunch
    // below runs its action at once.
    registry.registerPath(QStringLiteral("r8.quit"),
                          [t](qint64) { nextTurn(t.client, t.app.quit); });
    registry.registerPath(QStringLiteral("r8.close"),
                          [t](qint64) { nextTurn(t.client, t.app.requestQuit); });
    registry.registerPath(QStringLiteral("r8.relaunch"), [t](qint64) { call(t.app.relaunch); });
    registry.registerPath(QStringLiteral("window.frame"), [t](qint64 n) {
        // The number packs width * 10000 + height: 12000800 asks for 1200 by 800. The bounds
        // demand a width of at least 600 and a height of at least 400, and cap the width at 100000
        // so that the casts to int cannot overflow. Negative numbers fail the first test.
        if (n < 6000000 || n % 10000 < 400 || n / 10000 > 100000 || t.window == nullptr ||
            !t.window->visible()) {
            return;
        }
        t.window->resizeKeepingTop(static_cast<int>(n / 10000), static_cast<int>(n % 10000));
        // Written after the resize, so that the frame recorded is the one the window really took.
        writeFrameOf(t);
    });
    registry.registerPath(QStringLiteral("window.render"), [t](qint64) {
        if (t.window == nullptr || !t.window->visible()) {
            return;
        }
        const QSizeF size = t.window->contentSize();
        // Fractions of a point are cut off: a content size of 1440 by 900.5 gives
        // render-1440x900.png.
        const QString name = QStringLiteral("render-%1x%2.png")
                                 .arg(static_cast<qint64>(size.width()))
                                 .arg(static_cast<qint64>(size.height()));
        QDir().mkpath(logsFolderOr({}));
        t.window->renderTo(QDir(logsFolderOr({})).filePath(name));
    });

    // ---- Recovery, the scorer, preferences and toasts ----
    registry.registerPath(QStringLiteral("recover.yes"), [t](qint64) {
        if (t.songFiles != nullptr) {
            t.songFiles->recoverSong();
        }
    });
    registry.registerPath(QStringLiteral("recover.no"), [t](qint64) {
        if (t.songFiles != nullptr) {
            t.songFiles->startFresh();
        }
    });
    registry.registerPath(QStringLiteral("quality.mock"), [t](qint64 n) {
        if (t.library == nullptr) {
            return;
        }
        // The range is tested before the cast, since a larger number would be changed by narrowing
        // to int. Zero, negative and too large numbers all clear the mock.
        if (n > 0 && n <= std::numeric_limits<int>::max()) {
            t.library->scorer().showMockQuality(static_cast<int>(n));
        } else {
            t.library->scorer().setMockQuality(std::nullopt);
        }
    });
    registry.registerPath(QStringLiteral("quality.score"), [t](qint64) {
        if (t.library != nullptr) {
            t.library->scorer().scoreQuality();
        }
    });
    registry.registerPath(QStringLiteral("quality.stop"), [t](qint64) {
        if (t.library != nullptr) {
            t.library->scorer().stopQuality();
        }
    });
    registry.registerPath(QStringLiteral("quality.auto"), [t](qint64 n) {
        if (t.library != nullptr) {
            // Zero turns it off; any other number, negative ones included, turns it on.
            t.library->scorer().setAutoScore(n != 0);
        }
    });
    registry.registerPath(QStringLiteral("quality.about"), [t](qint64) {
        if (t.library != nullptr) {
            t.library->scorer().openQualityHelp();
        }
    });
    registry.registerPath(QStringLiteral("quality.welcome"), [t](qint64) {
        if (t.library == nullptr) {
            return;
        }
        // Each step is skipped when its state already holds, so firing the hook again neither
        // reopens an open panel nor sets the ready stage twice.
        if (!t.library->panel().open()) {
            t.library->openLibrary();
        }
        if (!t.library->firstRun().welcomeReady()) {
            t.library->firstRun().setWelcome(library::WelcomeStage::Ready);
        }
    });
    registry.registerPath(QStringLiteral("prefs.render"), [t](qint64) {
        if (t.app.renderPreferences) {
            // The folder is made before the path is handed over, as the picture is to be written
            // into it.
            QDir().mkpath(logsFolderOr({}));
            t.app.renderPreferences(
                QDir(logsFolderOr({})).filePath(QStringLiteral("render-prefs.png")));
        }
    });
    registry.registerPath(QStringLiteral("toast.burst"), [t](qint64) {
        if (t.client == nullptr) {
            return;
        }
        using Kind = engine::Toast::Kind;
        // The texts tell the person watching what to expect when three toasts fit at once. They do
        // not control the queue, so they must change along with that limit.
        const std::array<std::pair<Kind, QString>, 5> rows = {{
            {Kind::Notice, QStringLiteral("shown at once")},
            {Kind::Failed, QStringLiteral("shown at once")},
            {Kind::Notice, QStringLiteral("shown at once")},
            {Kind::Notice, QStringLiteral("queued until one of the three above goes")},
            {Kind::Notice, QStringLiteral("queued until one of the three above goes")},
        }};
        int number = 0;
        for (const auto& [kind, detail] : rows) {
            engine::Toast toast;
            toast.kind = kind;
            // Incremented before use, so the titles run from 1 to 5 in the order of the rows. The
            // total is written into the text and must follow the array's size.
            toast.title = QStringLiteral("Toast %1 of 5").arg(++number);
            toast.detail = detail;
            t.client->toast(toast, 6);
        }
    });
}

} // namespace diagnostics
