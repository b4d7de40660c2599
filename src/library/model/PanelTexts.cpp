/*
 * Turns engine records and plain counts into English sentences and short lines for display. The
 * functions take what they need as arguments, including the current time in Unix seconds, and
 * build a new string, so no order of calls matters. Where there may be nothing to say, the result
 * is an empty optional or an empty string and the caller can leave the line out. The two
 * folder-row functions each take `reachable` from the caller, who has to pass both the same value
 * or the counts and the path would disagree.
 */
#include "library/model/PanelTexts.h"

#include "engine/wire/BlockReading.h"
#include "engine/wire/Lenient.h"
#include "library/model/LibraryTexts.h"

#include <algorithm>
#include <cmath>

namespace library {

namespace {

// In seconds, as it is compared with the difference of two Unix times in lastScanLine.
constexpr double lastScanShownSeconds = 600;

// Carries its own spaces, so callers add none. Some lines below spell the same separator inside a
// longer literal, so a new separator has to be changed there too.
const QString& middleDot() {
    static const QString text = QStringLiteral(" \u00b7 ");
    return text;
}

// "a", "a and b", "a, b and c".
QString joinedWithAnd(const QStringList& words) {
    // An empty list gives an empty string here: value(0) falls back to a default, where first()
    // and last() need at least one element.
    if (words.size() <= 1) {
        return words.value(0);
    }
    // With three words the first two become "a, b" before " and c" is added; with two, the joined
    // part is just "a" and no comma appears.
    return words.first(words.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           words.last();
}

// A role without a case here is shown exactly as it came, so a new role needs a case only if its
// id reads badly in a sentence.
QString roleDisplayWord(const QString& role) {
    if (role == QLatin1String("vocal")) {
        return QStringLiteral("vocals");
    }
    if (role == QLatin1String("fx")) {
        return QStringLiteral("effects");
    }
    if (role == QLatin1String("arp")) {
        return QStringLiteral("arps");
    }
    if (role == QLatin1String("perc")) {
        return QStringLiteral("percussion");
    }
    return role;
}

} // namespace

QString librarySummaryLine(const SummaryInputs& in, const QLocale& locale) {
    // Takes the larger count, so a folder known to just one side still counts: nRoots 0 with
    // rootCount 2 gives 2. The explicit type is needed because the two fields have different
    // integer types.
    const qint64 folders = std::max<qint64>(in.nRoots, in.rootCount);
    if (in.firstRun || folders == 0) {
        return QStringLiteral("no folders yet");
    }
    QString line = formatCount(in.playable, locale) + QStringLiteral(" of ") +
                   formatCount(in.present, locale) + QStringLiteral(" ready to play") +
                   middleDot() +
                   (folders == 1 ? QStringLiteral("1 folder")
                                 : QString::number(folders) + QStringLiteral(" folders"));
    const qint64 offline = in.offlineCount;
    if (offline >= 1) {
        // The number appears only while some folder is still mounted: 1 offline of 3 gives "1 not
        // mounted", 3 of 3 gives plain "not mounted".
        line += middleDot() + (offline < folders
                                   ? QString::number(offline) + QStringLiteral(" not mounted")
                                   : QStringLiteral("not mounted"));
    }
    // The closing remark about the last scan is left out when offline folders leave nothing to
    // play, or when the pools already come from the library.
    if ((offline >= 1 && in.playable == 0) || in.poolsFromLibrary) {
        return line;
    }
    return line + middleDot() + QStringLiteral("the keys use the last scan until this one ends");
}

QString thinLibrarySentence(qint64 count, const QStringList& roles, const QLocale& locale) {
    QString sentence =
        count != 0
            ? QStringLiteral("Only ") + formatCount(count, locale) + QStringLiteral(" clip") +
                  (count == 1 ? QStringLiteral(" is") : QStringLiteral("s are")) +
                  QStringLiteral(" ready to play, so the keys will repeat themselves.")
            : QStringLiteral("No clips are ready to play yet.");
    if (!roles.isEmpty()) {
        QStringList words;
        for (const QString& role : roles) {
            words << roleDisplayWord(role);
        }
        sentence += QStringLiteral(" Little or nothing yet for: ") + joinedWithAnd(words) + u'.';
    }
    return sentence + QStringLiteral(" A few hundred well-named loops are enough to start.");
}

QString offlineFoldersSentence(const QStringList& names) {
    QStringList quoted;
    // first() must not be asked for more than the list holds, hence the minimum with the list's
    // size.
    for (const QString& name : names.first(std::min<qsizetype>(names.size(), 3))) {
        quoted << QStringLiteral("\u201c") + name + QStringLiteral("\u201d");
    }
    QString subject =
        quoted.isEmpty() ? QStringLiteral("Your sample folder") : joinedWithAnd(quoted);
    // Five names give three quoted ones followed by " and 2 more". The verb below goes by the full
    // list; an empty list takes the singular, to fit "Your sample folder".
    if (names.size() >= 4) {
        subject +=
            QStringLiteral(" and ") + QString::number(names.size() - 3) + QStringLiteral(" more");
    }
    return subject + (names.size() < 2 ? QStringLiteral(" is") : QStringLiteral(" are")) +
           QStringLiteral(" not mounted, so the keys have nothing to play right now.");
}

QString readinessSentence(qint64 playable, const QLocale& locale) {
    return formatCount(playable, locale) + QStringLiteral(" clips are ready to play.");
}

QString offlineNote(const QStringList& names) {
    return QStringLiteral("Not mounted, so not counted: ") + names.join(QStringLiteral(", ")) +
           u'.';
}

QString jobPhaseWord(const engine::LibJob& job) {
    // The state is tested before the phase, so a job being cancelled reads STOPPING whatever phase
    // it is in.
    if (job.state == QLatin1String("cancelling")) {
        return QStringLiteral("STOPPING");
    }
    if (job.phase == QLatin1String("walk") || job.phase == QLatin1String("start")) {
        return QStringLiteral("FINDING FILES");
    }
    if (job.phase == QLatin1String("done")) {
        return QStringLiteral("FINISHING");
    }
    // Any phase not matched above lands here, including one this code does not know.
    return QStringLiteral("LISTENING");
}

QString jobCountsText(const engine::LibJob& job, const QLocale& locale) {
    QString text = formatCount(job.done, locale);
    // Tests whether a total is present, not its value: a known total of 0 still prints "0 / 0
    // files".
    if (job.total) {
        text += QStringLiteral(" / ") + formatCount(*job.total, locale) + QStringLiteral(" files");
    } else {
        text += QStringLiteral(" files found");
    }
    if (job.rate && *job.rate > 0) {
        if (const std::optional<qint64> perSecond = engine::wire::roundedInt(*job.rate)) {
            text += middleDot() + QString::number(*perSecond) + QStringLiteral(" a second");
        }
    }
    return text;
}

QString rootsLeftOutLine(qsizetype count, const QLocale& locale) {
    if (count < 1) {
        return {};
    }
    return formatCount(count, locale) + (count == 1
                                             ? QStringLiteral(" more folder is not listed here")
                                             : QStringLiteral(" more folders are not listed here"));
}

std::optional<double> jobFraction(const engine::LibJob& job) {
    if (!job.total) {
        return std::nullopt;
    }
    // A known total of 0 or less gives an empty bar and avoids dividing by zero; an empty optional
    // is kept for an unknown total.
    if (*job.total < 1) {
        return 0.0;
    }
    // An engine that counts past its total (or below zero) still draws
    // within the track.
    return std::clamp(static_cast<double>(job.done) / static_cast<double>(*job.total), 0.0, 1.0);
}

std::optional<QString> lastScanLine(const std::optional<engine::LibJob>& lastJob, double nowUnix) {
    if (!lastJob || lastJob->state == QLatin1String("done") || !lastJob->finishedAt) {
        return std::nullopt;
    }
    const double age = nowUnix - *lastJob->finishedAt;
    // Written as a negation so that a NaN age is rejected too; `age >= 600` would let it through.
    // An age of exactly 600 is already too old, while a finish time slightly ahead of the clock
    // still shows.
    if (!(age < lastScanShownSeconds)) {
        return std::nullopt;
    }
    if (lastJob->state == QLatin1String("cancelled")) {
        return QStringLiteral("the last scan was stopped; Rescan picks it up where it left off");
    }
    // Reached by every state other than "done" and "cancelled". Without an error text the line
    // points to the log instead.
    return QStringLiteral("the last scan ended with an error: ") +
           lastJob->error.value_or(QStringLiteral("see out/library-scan.log"));
}

QString rootCountsLine(const engine::LibRoot& root, bool reachable, bool scanningThis,
                       double nowUnix, const QLocale& locale) {
    // Offline, the ready count is a fixed 0 whatever nUsable holds, and scanningThis is ignored.
    if (!reachable) {
        return formatCount(root.nPresent, locale) +
               QStringLiteral(" files \u00b7 0 ready while not mounted \u00b7 ") +
               scannedAgoText(root.lastScan, nowUnix);
    }
    return formatCount(root.nPresent, locale) + QStringLiteral(" files") + middleDot() +
           formatCount(root.nUsable, locale) + QStringLiteral(" ready") + middleDot() +
           (scanningThis ? QStringLiteral("scanning now") : scannedAgoText(root.lastScan, nowUnix));
}

QString rootPathLine(const engine::LibRoot& root, bool reachable) {
    if (reachable) {
        return root.path;
    }
    return QStringLiteral("not mounted \u00b7 ") + volumeName(root.path).value_or(root.path);
}

QString unmountedPathLine(const engine::LibMount& mount) {
    // The drive comes from the record's own field here, whereas rootPathLine works it out from the
    // path.
    return QStringLiteral("not mounted \u00b7 ") + mount.volume.value_or(mount.path);
}

QString unmountedTitle(const engine::LibMount& mount) {
    return mount.label ? *mount.label : engine::blocks::lastPathComponent(mount.path);
}

} // namespace library
