/*
 * Turns library values such as counts, times, paths and job records into the short strings shown
 * to the user, or into nothing when there is no useful answer. The functions keep no state of
 * their own and can be called in any order. Doubles are range-checked before they are cast to
 * integers, since casting a NaN or a too large double is undefined in C++. jobProgressText builds
 * its line from the activity, formatCount and middleDot, while the time texts share plainNumber.
 */
#include "library/model/LibraryTexts.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace library {

namespace {

// Seconds between 1970-01-01 and 2001-01-01.
constexpr double referenceDateOffset = 978307200.0;

const QString& middleDot() {
    static const QString text = QStringLiteral(" \u00b7 ");
    return text;
}

// Drops the fraction, so 27.8 gives "27"; a caller that wants rounding does it first. The value
// must be finite and fit a qint64, which the callers make sure of.
QString plainNumber(double whole) {
    return QString::number(static_cast<qint64>(whole));
}

} // namespace

double unixTime(double clientTime) {
    return clientTime + referenceDateOffset;
}

QString formatCount(qint64 count, const QLocale& locale) {
    const QString text = locale.toString(count);
    return text.isEmpty() ? QString::number(count) : text;
}

std::optional<QString> volumeName(const QString& path) {
    if (!path.startsWith(u'/')) {
        return std::nullopt;
    }
    // Empty parts are skipped so that the leading slash and doubled slashes do not shift the
    // indexes: "/media/u//Disk/a" gives media, u, Disk, a, and so "Disk".
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    const auto part = [&parts](qsizetype i) { return i < parts.size() ? parts.at(i) : QString(); };
    // /Volumes/<name> (macOS), /mnt/<name>
    if (parts.size() >= 2 &&
        (part(0) == QLatin1String("Volumes") || part(0) == QLatin1String("mnt"))) {
        return part(1);
    }
    // /media/<user>/<name>, /run/media/<user>/<name>
    if (parts.size() >= 3 && part(0) == QLatin1String("media")) {
        return part(2);
    }
    if (parts.size() >= 4 && part(0) == QLatin1String("run") && part(1) == QLatin1String("media")) {
        return part(3);
    }
    return std::nullopt;
}

QString etaText(std::optional<double> seconds) {
    // The finite test catches NaN, which would slip through the comparisons, and the upper bound
    // keeps the casts below in range.
    if (!seconds || !std::isfinite(*seconds) || *seconds <= 0 || *seconds >= 1e9) {
        return {};
    }
    const double s = *seconds;
    if (s < 60) {
        // Fractions are dropped, but never below one: 0.4 gives 1 and 12.9 gives 12.
        return QStringLiteral("about %1 s left").arg(std::max<qint64>(1, static_cast<qint64>(s)));
    }
    if (s < 3600) {
        // Minutes are rounded, not cut: 90 s is 1.5 min and reads as 2.
        return QStringLiteral("about %1 min left").arg(plainNumber(std::round(s / 60)));
    }
    // Both parts are cut, not rounded, which keeps the minutes within 0 to 59: 5430 s leaves 1830
    // s after one hour, so "1 h 30 min".
    const double hours = std::trunc(s / 3600);
    const double minutes = std::trunc((s - hours * 3600) / 60);
    return QStringLiteral("about %1 h %2 min left").arg(plainNumber(hours), plainNumber(minutes));
}

QString labelSourceWord(const std::optional<QString>& source) {
    if (!source || source->isEmpty()) {
        return {};
    }
    const QString& s = *source;
    if (s == QLatin1String("filename") || s == QLatin1String("name")) {
        return QStringLiteral("name");
    }
    if (s == QLatin1String("manifest")) {
        return QStringLiteral("pack");
    }
    if (s == QLatin1String("folder")) {
        return QStringLiteral("folder");
    }
    if (s == QLatin1String("mik")) {
        return QStringLiteral("MIK");
    }
    if (s == QLatin1String("audio_db")) {
        return QStringLiteral("old index");
    }
    if (s == QLatin1String("analysis") || s == QLatin1String("model")) {
        return QStringLiteral("heard");
    }
    if (s == QLatin1String("rules") || s == QLatin1String("fallback")) {
        return QStringLiteral("guess");
    }
    if (s == QLatin1String("user")) {
        return QStringLiteral("you");
    }
    // A source without a word of its own is shown as it came.
    return s;
}

QString scannedAgoText(std::optional<double> time, double nowUnix) {
    if (!time) {
        return QStringLiteral("never scanned");
    }
    const double age = nowUnix - *time;
    // A time ahead of the clock gives a negative age and also lands here. NaN has to be caught now
    // because it fails every comparison below and would reach a cast.
    if (std::isnan(age) || age < 90) {
        return QStringLiteral("scanned just now");
    }
    if (age >= 1e9) {
        return QStringLiteral("scanned long ago");
    }
    if (age < 3600) {
        return QStringLiteral("scanned %1 min ago").arg(plainNumber(age / 60));
    }
    // Hours run up to two full days, so 100000 s reads as 27 h and the day count starts at 2.
    if (age < 172800) {
        return QStringLiteral("scanned %1 h ago").arg(plainNumber(age / 3600));
    }
    return QStringLiteral("scanned %1 days ago").arg(plainNumber(age / 86400));
}

QString jobProgressText(const engine::LibJob& job, const QLocale& locale) {
    QStringList parts;
    // Tested before the phase, so a job cancelled while it walks the folders says "stopping".
    if (job.state == QLatin1String("cancelling")) {
        parts << QStringLiteral("stopping");
    } else if (job.phase == QLatin1String("walk")) {
        parts << QStringLiteral("finding files");
    } else {
        parts << QStringLiteral("listening");
    }
    // Without a total of at least 1 the count stands alone, and a count of 0 is then left out.
    if (job.total && *job.total >= 1) {
        parts << formatCount(job.done, locale) + QStringLiteral(" / ") +
                     formatCount(*job.total, locale);
    } else if (job.done >= 1) {
        parts << formatCount(job.done, locale);
    }
    if (job.rate && std::isfinite(*job.rate) && *job.rate > 0 && *job.rate <= 1e9) {
        // Halves away from zero.
        parts << QString::number(static_cast<qint64>(std::round(*job.rate))) + QStringLiteral("/s");
    }
    return parts.join(middleDot());
}

QString thisComputer() {
#ifdef Q_OS_MACOS
    return QStringLiteral("this Mac");
#else
    return QStringLiteral("this computer");
#endif
}

} // namespace library
