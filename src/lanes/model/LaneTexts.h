#pragma once

#include "engine/wire/DetectedKey.h"

#include <QString>
#include <optional>

// The words of the lanes panel's controls and badges, their help texts and
// the small decisions behind them.
namespace lanes {

// A linear level as a meter's bar fraction: min(√v, 1), 0 below silence.
double meterFraction(double level);

// The note name of a pitch class, taken modulo 12 ("C", "C♯", … "B♭", "B").
QString noteName(int pitchClass);

// The key badge.
struct KeyBadgeText {
    bool fits = false;
    bool unsure = false;
    QString text; // "E♭ minor? · in key"
    QString name; // "E♭ minor?": the badge where the lane has no room for the rest
    QString help;
};
KeyBadgeText keyBadgeText(const engine::DetectedKey& key, std::optional<double> inSongKey,
                          const QString& songKey, bool songMinor);

QString stretchedHelp(std::optional<double> stretch);

// The channel strip.
QString faderHelp(const QString& role, double gainDb, double defaultDb, bool enabled);
QString muteHelp(const QString& role, bool muted);
QString soloHelp(const QString& role, bool soloed);
// The take toggle's word and help (the help from the lane's own state).
QString toggleWord(bool active, std::optional<bool> pendingWant);
QString toggleHelp(const QString& role, bool active);
QString recHeaderHelp(const QString& title);

// The export menu's second row.
QString stemsDetail(int laneCount);

// The input panel.
QString monitorStatus(bool hasInput, bool monitorOn, std::optional<double> monitorLatencyMs);
QString latencyLine(std::optional<double> compensationMs, bool hasInput,
                    std::optional<double> inputLatencyMs);
QString trimValueText(double ms);
QString compensationLine(double compMs);

// The vocal space chip's tooltip; `present` false when the engine has none.
QString vocalSpaceHelp(bool present, bool on, bool automatic);
// Its dot's strength 0 ... 1 from the current dip.
double vocalSpaceDip(bool dipActive, double dipDb);

} // namespace lanes
