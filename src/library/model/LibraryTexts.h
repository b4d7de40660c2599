#pragma once

// The short texts the Library panel, the top-bar pill and the scorer rows
// show for library values. Pure functions: the current time comes in as an
// argument, and only counts follow the user's locale (their grouping); every
// other number is written as plain digits.

#include "engine/wire/LibraryWire.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace library {

// Seconds since 1970 for a client time stamp (seconds since 2001).
double unixTime(double clientTime);

// A count with the locale's grouping ("12,345" in English); the plain digits
// when the locale writes nothing.
QString formatCount(qint64 count, const QLocale& locale = QLocale());

// The drive's name of a path on an external drive: "/Volumes/<name>/…",
// "/media/<user>/<name>/…", "/run/media/<user>/<name>/…" or "/mnt/<name>/…".
std::optional<QString> volumeName(const QString& path);

// "about 12 s left", "about 4 min left", "about 1 h 30 min left"; empty
// when there is nothing sensible to say.
QString etaText(std::optional<double> seconds);

// The word shown for where a label came from ("name", "pack", "heard", …).
QString labelSourceWord(const std::optional<QString>& source);

// "scanned 3 min ago" and the like, for a time in seconds since 1970.
QString scannedAgoText(std::optional<double> time, double nowUnix);

// One line of a scan's progress: activity, count and rate, joined by " · ".
QString jobProgressText(const engine::LibJob& job, const QLocale& locale = QLocale());

// How this computer is named in texts ("this Mac" on macOS).
QString thisComputer();

} // namespace library
