#pragma once

// What the scorer's two views show, decided here so that the views only draw:
// the Library's one-line scorer row and the preferences' scorer rows.

#include "engine/wire/LibraryWire.h"

#include <QLocale>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace library {

// The Library's scorer row for one status.
struct QualityLineView {
    bool running = false; // a job in state "running": the running form

    // Running form.
    QString label;     // "STOPPING" or "SCORING QUALITY"
    QString jobText;   // qualityJobLine
    QString stopTitle; // "STOPPING" or "STOP"
    bool stopEnabled = false;
    double progress = 0; // 0 … 1; the bar is drawn at least 4 wide

    // Resting form.
    enum class Symbol { Sparkles, AllScored, Error };
    Symbol symbol = Symbol::Sparkles;
    bool error = false;
    QString statusText; // qualityStatusLine, also its tooltip
    bool scoreEnabled = false;
    QString scoreHelp;

    QVariantMap toVariantMap() const;
};

QualityLineView qualityLineView(const engine::LibQuality& q, bool stopAsked, bool scanning,
                                const QLocale& locale = QLocale());

// The preferences' scorer rows for the effective status.
struct QualityPrefsView {
    enum class Form { NotSetUp, Ready, Incompatible };
    Form form = Form::NotSetUp;

    // Ready.
    QString setupLine;
    std::optional<QString> scoringNow; // while a job runs
    bool autoScore = true;             // what the switch shows
    std::optional<QString> note;

    // Incompatible.
    QString incompatibleMessage;
    std::optional<QString> incompatiblePath; // home folder written as "~"

    QVariantMap toVariantMap() const;
};

QualityPrefsView qualityPrefsView(const std::optional<engine::LibQuality>& q,
                                  std::optional<bool> autoScoreSent,
                                  const std::optional<QString>& qualityNote, const QString& home,
                                  const QLocale& locale = QLocale());

// The fixed words of the two views.
namespace qualitywords {
inline constexpr auto stopHelp =
    "Stop scoring; what is scored is kept, and SCORE QUALITY carries on later";
inline constexpr auto runningHelp =
    "The Culvane listens to each loop in the background; the keys keep playing";
inline constexpr auto allScoredHelp =
    "Every loop is scored; new loops are scored after the next scan";
inline constexpr auto scanningHelp = "After the scan";
inline constexpr auto scoreHelp =
    "Listen to the loops not scored yet and retire the worst-sounding ones";
inline constexpr auto autoTitle = "Score new loops automatically";
inline constexpr auto autoDetail = "after each scan, in the background while you play; off: only "
                                   "when you press SCORE QUALITY in the Library";
inline constexpr auto newerVelmorin = "This Culvane needs a newer Velmorin.";
inline constexpr auto newerCulvane = "Velmorin needs a newer Culvane.";
inline constexpr auto incompatibleDetail =
    "Velmorin plays as it always does; the pack is not used until the two match.";
inline constexpr auto notSetUp = "Optional. Listens to every loop and retires the worst-sounding "
                                 "ones. A big download, useful for large or poorly labelled "
                                 "libraries.";
inline constexpr auto aboutTitle = "ABOUT THE CULVANE";
inline constexpr auto aboutHelp = "What it does, who it is for, and where to get it";
} // namespace qualitywords

} // namespace library
