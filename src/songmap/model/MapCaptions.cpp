/*
 * Builds the text the song map shows, each caption from its arguments alone, with no state kept
 * between calls. Bars come in counted from zero and are printed counted from one. Several captions
 * first compare the bar with frontierBar, then look at optionDown and canReview, so the order of
 * the tests decides which wording wins. barHoverCaption and stepPillText wrap the shorter texts of
 * barCaption and stepAction. Wording with the ⌥ sign passes through engine::platformKeys, and new
 * wording with that sign should too.
 */
#include "songmap/model/MapCaptions.h"

#include "engine/model/KeyNames.h"

#include <QStringList>
#include <cmath>

namespace songmap {

namespace {

QString number(qint64 value) {
    return QString::number(value);
}

// Only exactly 1 takes the singular: 1 gives "1 step", 0 and 2 give "0 steps" and "2 steps".
QString discardsCount(qint64 count) {
    return number(count) + (count == 1 ? QStringLiteral(" step") : QStringLiteral(" steps"));
}

} // namespace

// The comparison is strict, so a step on `bar` itself is not counted: steps at bars 4, 8 and 12
// with bar 8 give 1. The whole path is scanned, so its order does not matter.
qint64 mapStepsAfter(const engine::SongMapModel& model, qint64 bar) {
    qint64 count = 0;
    for (const engine::PathStep& step : model.path) {
        if (step.bar > bar) {
            ++count;
        }
    }
    return count;
}

QString headerVerb(qint64 sectionStart, const CaptionContext& context) {
    // A section that starts exactly on frontierBar counts as made; only a later start gets the
    // wording for unmade music.
    if (sectionStart > context.frontierBar) {
        // While reviewing, the option key changes nothing past the frontier.
        if (!context.reviewing && context.optionDown) {
            return QStringLiteral("SET LENGTH NEAR");
        }
        return QStringLiteral("NOT MADE YET:");
    }
    // Tested before canReview, so a held option key names the branch whether or not listening back
    // is available.
    if (context.optionDown) {
        return QStringLiteral("BRANCH AT");
    }
    return context.canReview ? QStringLiteral("LISTEN FROM")
                             : engine::platformKeys(QStringLiteral("⌥ REWIND TO"));
}

// With canReview set and option up, "chorus" starting at bar 16, already made, reads "LISTEN FROM
// CHORUS · BAR 17  ▸".
QString headerCaption(const QString& name, qint64 sectionStart, const CaptionContext& context) {
    return headerVerb(sectionStart, context) + u' ' + name.toUpper() + QStringLiteral(" · BAR ") +
           number(sectionStart + 1) + QStringLiteral("  ▸");
}

QString barCaption(qint64 bar, qint64 stepsAfter, const CaptionContext& context) {
    // The frontier comes first because neither listening nor branching is offered on a bar that is
    // not made yet.
    if (bar > context.frontierBar) {
        return context.reviewing
                   ? QStringLiteral("not made yet")
                   : engine::platformKeys(QStringLiteral("not made yet · ⌥-click sets the length"));
    }
    if (!context.optionDown) {
        return context.canReview
                   ? engine::platformKeys(QStringLiteral("listen from here · ⌥ branch"))
                   : engine::platformKeys(QStringLiteral("⌥-click: rewind here"));
    }
    // Leaves out the count when nothing follows, so the caption never says "discards 0 steps".
    if (stepsAfter <= 0) {
        return engine::platformKeys(QStringLiteral("⌥ branch here"));
    }
    return engine::platformKeys(QStringLiteral("⌥ branch here · discards ")) +
           discardsCount(stepsAfter);
}

QString barHoverCaption(qint64 bar, qint64 stepsAfter, const CaptionContext& context) {
    return QStringLiteral("BAR ") + number(bar + 1) + QStringLiteral("  ·  ") +
           barCaption(bar, stepsAfter, context);
}

QString stepAction(bool lastNode, qint64 stepsAfter, const CaptionContext& context) {
    // Outranks the other cases: without seeking, no click on a step is offered, whatever keys are
    // held.
    if (!context.canSeek) {
        return QStringLiteral("jumping on the map needs a newer sound engine");
    }
    if (context.optionDown) {
        if (stepsAfter > 0) {
            return engine::platformKeys(QStringLiteral("⌥-click: branch here · discards ")) +
                   discardsCount(stepsAfter);
        }
        return engine::platformKeys(QStringLiteral("⌥-click: branch here"));
    }
    if (context.canReview) {
        return engine::platformKeys(QStringLiteral("click: listen from here · ⌥-click: branch"));
    }
    // Reached only without option and without listening back; the last node then offers no action
    // and just reads "now".
    return lastNode ? QStringLiteral("now")
                    : engine::platformKeys(QStringLiteral("⌥-click: rewind here (next bar)"));
}

QString stepPillText(const engine::PathStep& step, bool lastNode, qint64 stepsAfter,
                     const CaptionContext& context) {
    QString text = step.label.toUpper() + QStringLiteral("  ·  bar ") + number(step.bar + 1) +
                   QStringLiteral("  ·  ") + stepAction(lastNode, stepsAfter, context);
    // Most of the pill is fixed in shape; this part appears only when the step lists
    // substitutions, joined with commas.
    if (!step.substituted.isEmpty()) {
        text += QStringLiteral("  ·  substituted: ") + step.substituted.join(QStringLiteral(", "));
    }
    return text;
}

QString ghostPillText(const QString& full, qint64 ownerBar) {
    return QStringLiteral("TAKE ") + full + QStringLiteral(" AT BAR ") + number(ownerBar + 1) +
           QStringLiteral("  ·  click: branch here (asks first)");
}

QString playheadHint(bool canReview) {
    return canReview ? QStringLiteral("drag to listen from anywhere  ◂ ▸")
                     : QStringLiteral("drag to scrub  ◂ ▸");
}

// With 8 bars, 2.5 goes to bar 3, and 7.5 rounds to 8 and is held at bar 7. A song of zero bars
// gives 0.
qint64 scrubTargetBar(double scrubBar, qint64 songBars) {
    const qint64 last = std::max<qint64>(songBars - 1, 0);
    // Infinities of either sign and NaN all go to the first bar.
    if (!std::isfinite(scrubBar)) {
        return 0;
    }
    const double rounded = std::round(scrubBar); // halves away from zero
    if (rounded <= 0) {
        return 0;
    }
    // Compared as doubles before the cast, so only a value between 0 and `last` is ever converted
    // to an integer.
    if (rounded >= static_cast<double>(last)) {
        return last;
    }
    return static_cast<qint64>(rounded);
}

QString scrubCaption(qint64 target, const CaptionContext& context) {
    QString lead;
    // A target past the frontier is named as unmade even when listening back is available.
    if (target > context.frontierBar) {
        lead = QStringLiteral("NOT MADE YET · BAR ");
    } else if (context.canReview) {
        lead = QStringLiteral("LISTEN FROM BAR ");
    } else {
        lead = QStringLiteral("SCRUB → BAR ");
    }
    return lead + number(target + 1) + QStringLiteral("  ·  release");
}

// The last bar is start + bars because the shift to counting from one cancels the minus one of an
// inclusive end: start 4 with 3 bars reads "BARS 5–7".
QString loopDraftCaption(qint64 start, qint64 bars, LoopDraftPhase phase) {
    switch (phase) {
    case LoopDraftPhase::live:
        return QStringLiteral("LOOP ") + number(bars) +
               (bars == 1 ? QStringLiteral(" BAR") : QStringLiteral(" BARS")) +
               QStringLiteral(" · BARS ") + number(start + 1) + QStringLiteral("–") +
               number(start + bars) + QStringLiteral(" · release");
    case LoopDraftPhase::sent:
        return QStringLiteral("LOOP ") + number(bars) + QStringLiteral(" · sent");
    case LoopDraftPhase::snapped:
        return QStringLiteral("LOOP SNAPPED · BARS ") + number(start + 1) + QStringLiteral("–") +
               number(start + bars);
    }
    // Every named phase returns above; a value outside the enumeration gives an empty caption.
    return {};
}

QString flashCaption(const QString& label, FlashResult result) {
    const QString upper = label.toUpper();
    switch (result) {
    case FlashResult::sent:
        return QStringLiteral("TAKING ") + upper + QStringLiteral(" · NEXT BAR");
    case FlashResult::ok:
        return QStringLiteral("✓ ") + upper + QStringLiteral(" TAKEN · NEXT BAR");
    case FlashResult::notFound:
        return upper + QStringLiteral(" IS NO LONGER OFFERED");
    // The one answer whose caption leaves the label out, since it concerns the server and not the
    // take.
    case FlashResult::unsupported:
        return QStringLiteral("TAKE BRANCH NEEDS THE ROUND 2 SERVER");
    }
    return {};
}

QString branchDiscardsDetail(qint64 discards) {
    // Zero and negative counts both read as nothing lost.
    if (discards <= 0) {
        return QStringLiteral("nothing after this is lost");
    }
    return QStringLiteral("discards ") + number(discards) +
           (discards == 1 ? QStringLiteral(" step after this")
                          : QStringLiteral(" steps after this"));
}

QString mapBranchCardTitle(qint64 bar) {
    return QStringLiteral("BRANCH HERE? · BAR ") + number(bar + 1);
}

QString mapBranchCardTakes(const QString& full) {
    return QStringLiteral("takes ") + full.toUpper() + QStringLiteral(" instead");
}

QString pausedCaption() {
    return QStringLiteral("❚❚  PAUSED");
}

} // namespace songmap
