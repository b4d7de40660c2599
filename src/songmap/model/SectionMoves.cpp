/*
 * Turns the plan and the current listening position into targets for the back and forward section
 * controls. Targets are recomputed on every call from the client's map and the review's state, so
 * nothing here can go stale. previousSectionStart and nextSectionStart choose the target, and the
 * moves, the QVariant forms and the help texts go through them. Bars count from 0 in the code and
 * from 1 in the help.
 */
#include "songmap/model/SectionMoves.h"

#include "engine/model/EngineClient.h"
#include "songmap/model/HintPill.h"
#include "songmap/model/Review.h"
#include "songmap/model/SectionNavigation.h"

#include <algorithm>
#include <cmath>

namespace songmap {

// The review is also the QObject parent. The client is held by reference only, so it must outlive
// this object.
SectionMoves::SectionMoves(Review& review, const engine::EngineClient& client)
    : QObject(&review)
    , review_(review)
    , client_(client) {}

QList<qint64> SectionMoves::sectionStarts() const {
    return songmap::sectionStarts(client_.map().plan, client_.map().songBars);
}

QString SectionMoves::sectionName(qint64 bar) const {
    return sectionNameAt(client_.map().plan, bar);
}

double SectionMoves::sectionNavPosition() const {
    const double position = client_.map().playheadBar(client_.clock(), client_.now());
    // With the review at bar 8 and the clock at 3.2, the result is 8.5. The half bar puts the
    // position inside bar 8, so forward does not pick a section starting at 8 again and back goes
    // to the one before it.
    if (review_.review().active &&
        std::fabs(position - static_cast<double>(review_.review().bar)) >= 1) {
        // The engine's listening bar wins over a clock that has not caught up.
        return static_cast<double>(review_.review().bar) + 0.5;
    }
    return position;
}

std::optional<qint64> SectionMoves::previousSectionStart() const {
    if (!review_.available()) {
        return std::nullopt;
    }
    // With a finished song and no review running, back means the top of the song, not the last
    // section.
    if (client_.songComplete() && !review_.review().active) {
        return 0;
    }
    return previousStartBefore(sectionStarts(), sectionNavPosition());
}

std::optional<qint64> SectionMoves::nextSectionStart() const {
    if (!review_.available() || (client_.songComplete() && !review_.review().active)) {
        return std::nullopt;
    }
    const std::optional<qint64> start = firstStartAfter(sectionStarts(), sectionNavPosition());
    if (!start) {
        return std::nullopt;
    }
    // While the song is still being composed the limit itself is excluded: with a limit of 12, a
    // section at 12 is no target. In a finished song any start below songBars will do.
    if (*start < review_.listenableLimit() ||
        (client_.songComplete() && *start < client_.map().songBars)) {
        return start;
    }
    return std::nullopt;
}

QVariant SectionMoves::previousSectionStartValue() const {
    const auto start = previousSectionStart();
    // No target becomes an invalid QVariant, which keeps it distinct from a target at bar 0.
    return start ? QVariant(*start) : QVariant();
}

QVariant SectionMoves::nextSectionStartValue() const {
    const auto start = nextSectionStart();
    return start ? QVariant(*start) : QVariant();
}

void SectionMoves::backSection() {
    review_.listenFromBar(previousSectionStart().value_or(0));
}

void SectionMoves::forwardSection() {
    // The order matters: a target wins, then leaving the review, then the hint. A finished song
    // outside a review does nothing.
    if (const auto start = nextSectionStart()) {
        review_.listenFromBar(*start);
    } else if (review_.review().active) {
        review_.exitReview();
    } else if (!client_.songComplete()) {
        review_.hintPill()->hintNotThereYet(static_cast<qint64>(std::floor(sectionNavPosition())) +
                                            1);
    }
}

QString SectionMoves::backSectionHelp() const {
    if (!review_.available()) {
        return QStringLiteral("Listening back needs a newer sound engine");
    }
    const qint64 start = previousSectionStart().value_or(0);
    // The three-argument arg() substitutes in one pass, so a "%2" inside a section name stays as
    // text.
    return QStringLiteral("%1: %2 at bar %3. Nothing is erased")
        .arg(review_.review().active ? QStringLiteral("Back a section")
                                     : QStringLiteral("Listen from the previous section"),
             sectionName(start).toUpper(), QString::number(start + 1));
}

QString SectionMoves::forwardSectionHelp() const {
    if (!review_.available()) {
        return QStringLiteral("Listening back needs a newer sound engine");
    }
    // Says what forwardSection does now, in the same order.
    const std::optional<qint64> start = nextSectionStart();
    if (!start) {
        if (review_.review().active) {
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
    const qint64 target =
        std::clamp<qint64>(*start, 0, std::max<qint64>(review_.listenableLimit(), 0));
    // A start of 12 with a limit of 10 is announced as bar 11, named after the section holding bar
    // 10.
    return QStringLiteral("%1: %2 at bar %3")
        .arg(review_.review().active ? QStringLiteral("Forward a section")
                                     : QStringLiteral("Listen from the next section"),
             sectionName(target).toUpper(), QString::number(target + 1));
}

} // namespace songmap
