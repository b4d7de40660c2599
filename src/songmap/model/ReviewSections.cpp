// Section navigation on the listening-back feature: where the transport's
// back and forward controls go, and what their help says.

#include "engine/model/EngineClient.h"
#include "songmap/model/Review.h"
#include "songmap/model/SectionNavigation.h"

#include <algorithm>
#include <cmath>

namespace songmap {

QList<qint64> Review::sectionStarts() const {
    return songmap::sectionStarts(client_.map().plan, client_.map().songBars);
}

QString Review::sectionName(qint64 bar) const {
    return sectionNameAt(client_.map().plan, bar);
}

// Gives the position that both section searches start from, in bars counted from 0.
double Review::sectionNavPosition() const {
    const double position = client_.map().playheadBar(client_.clock(), client_.now());
    if (review_.active && std::fabs(position - static_cast<double>(review_.bar)) >= 1) {
        // The engine's listening bar wins over a clock that has not caught up.
        return static_cast<double>(review_.bar) + 0.5;
    }
    return position;
}

std::optional<qint64> Review::previousSectionStart() const {
    if (!available()) {
        return std::nullopt;
    }
    // A finished song that is not being listened to goes back to its beginning, wherever the
    // playhead is.
    if (client_.songComplete() && !review_.active) {
        return 0;
    }
    return previousStartBefore(sectionStarts(), sectionNavPosition());
}

std::optional<qint64> Review::nextSectionStart() const {
    // A finished song offers no forward move until listening has begun, so the completed-song case
    // further down applies only while listening.
    if (!available() || (client_.songComplete() && !review_.active)) {
        return std::nullopt;
    }
    const std::optional<qint64> start = firstStartAfter(sectionStarts(), sectionNavPosition());
    if (!start) {
        return std::nullopt;
    }
    // A start equal to the limit is already out of reach: with a limit of 24, a section at 24 is
    // refused unless the song is complete and longer than 24 bars.
    if (*start < listenableLimit() || (client_.songComplete() && *start < client_.map().songBars)) {
        return start;
    }
    return std::nullopt;
}

// An invalid QVariant stands for no start, which keeps it distinct from a start at bar 0.
QVariant Review::previousSectionStartValue() const {
    const auto start = previousSectionStart();
    return start ? QVariant(*start) : QVariant();
}

QVariant Review::nextSectionStartValue() const {
    const auto start = nextSectionStart();
    return start ? QVariant(*start) : QVariant();
}

void Review::backSection() {
    // With no earlier start, going back means bar 0.
    listenFromBar(previousSectionStart().value_or(0));
}

void Review::forwardSection() {
    if (const auto start = nextSectionStart()) {
        listenFromBar(*start);
    } else if (review_.active) {
        // Past the last reachable section, forward leaves listening and returns to the end.
        exitReview();
    } else if (!client_.songComplete()) {
        // The hint sits on the next bar line: position 12.4 puts it at bar 13. A finished song
        // that is not being listened to gets neither a move nor a hint.
        hintNotThereYet(static_cast<qint64>(std::floor(sectionNavPosition())) + 1);
    }
}

QString Review::backSectionHelp() const {
    if (!available()) {
        return QStringLiteral("Listening back needs a newer sound engine");
    }
    const qint64 start = previousSectionStart().value_or(0);
    // Players read bars from 1, so start 8 is shown as bar 9.
    return QStringLiteral("%1: %2 at bar %3. Nothing is erased")
        .arg(review_.active ? QStringLiteral("Back a section")
                            : QStringLiteral("Listen from the previous section"),
             sectionName(start).toUpper(), QString::number(start + 1));
}

QString Review::forwardSectionHelp() const {
    if (!available()) {
        return QStringLiteral("Listening back needs a newer sound engine");
    }
    // Says what forwardSection does now, in the same order.
    const std::optional<qint64> start = nextSectionStart();
    if (!start) {
        if (review_.active) {
            return QStringLiteral("At the last section: back to the end (↩), "
                                  "composing resumes on the next bar");
        }
        if (client_.songComplete()) {
            return QStringLiteral("The song is finished. While listening, ▶▶ moves a section");
        }
        return QStringLiteral("The song hasn't got further than this yet. "
                              "While listening, ▶▶ moves a section");
    }
    // Listening starts no later than the listenable limit: name where it goes.
    const qint64 target = std::clamp<qint64>(*start, 0, std::max<qint64>(listenableLimit(), 0));
    // The clamp matters in a finished song, where a start beyond the limit is accepted: start 40
    // with a limit of 36 is named as bar 37. The inner maximum keeps the clamp's range valid if
    // the limit is negative.
    return QStringLiteral("%1: %2 at bar %3")
        .arg(review_.active ? QStringLiteral("Forward a section")
                            : QStringLiteral("Listen from the next section"),
             sectionName(target).toUpper(), QString::number(target + 1));
}

} // namespace songmap
