#pragma once

// The decisions of the Library panel that do not depend on how it is drawn:
// when the first-run card covers the browser and which face it shows, how
// high the sources card is, the colour of the title bar's status dot and the
// top-bar button's attention dot. Pure functions over the model's values.

#include "engine/wire/LibraryRecords.h"
#include "engine/wire/LibraryWire.h"
#include "library/model/LibraryTypes.h"

#include <QList>
#include <QString>

namespace library {

// The colour of the title bar's status dot, by what it says.
enum class StatusTone {
    FirstRun, // cyan
    Offline,  // amber: some folder is not mounted
    Scanning, // violet
    Calm,     // aqua
};

// The top-bar button's attention dot.
enum class AttentionDot {
    None,
    FirstRun, // cyan
    Offline,  // amber: every folder is offline and nothing can play
};

// What the first-run card shows; the first case that applies wins.
enum class WelcomeFace {
    Offline,   // every folder offline, nothing playable, no scan
    Intro,     // stage none or intro
    Scanning,  // the first scan
    ReadyThin, // ready with fewer than 200 playable files
    Ready,
    Done,
};

// What the card rule and the faces read of the model.
struct WelcomeInputs {
    WelcomeStage stage = WelcomeStage::None;
    bool anyOffline = false; // offline folder names are not empty
    qint64 playable = 0;
    bool offlineDismissed = false;
    bool welcomeDismissed = false;
    bool firstRun = false;
    qsizetype rootCount = 0;
    qint64 nRoots = 0;
};

// Whether the first-run card covers the browser.
bool showsWelcome(const WelcomeInputs& in);

WelcomeFace welcomeFace(const WelcomeInputs& in);
// "YOUR SAMPLES ARE OFFLINE", "START WITH YOUR OWN SOUNDS", …
QString welcomeTitle(WelcomeFace face);
// The badge's symbol name.
QString welcomeSymbol(WelcomeFace face);
// Offline and thin faces take the amber accent, the others cyan.
bool welcomeAmber(WelcomeFace face);

// Whether the loop-quality scorer works in the background now (the ready
// card's scoring note).
bool scoringInBackground(const std::optional<engine::LibQuality>& quality);

// The sources card's height in a card area `areaHeight` high: one row per
// folder and per unmounted entry that matches no folder (at least one row),
// room for the scan bar, the new-folders banner and the scorer's line, at
// most half the area plus the scorer's allowance.
double sourcesHeight(double areaHeight, const QList<engine::LibRoot>& roots,
                     const engine::LibraryWire& wire);

StatusTone statusTone(bool firstRun, bool anyOffline, bool scanning);
AttentionDot attentionDot(bool firstRun, bool anyOffline, qint64 playable);

// Whether the job scans the folder: by its folder id or its list.
bool jobScansRoot(const std::optional<engine::LibJob>& job, qint64 rootId);

// The smallest width of the left column, and its share of the card area.
inline constexpr double leftColumnMinWidth = 430;
inline constexpr double leftColumnShare = 0.38;
double leftColumnWidth(double areaWidth);

} // namespace library
