#pragma once

// The words the live map shows: the captions of hovered headers and bars,
// the info pills of steps and ghost takes, the playhead's drag hint, the
// scrub target, the loop draft and the take-branch flash, and the lines of
// the map's branch card. Pure functions, so every wording is tested here.

#include "engine/model/SongMapModel.h"

#include <QString>

namespace songmap {

// What a caption depends on besides the hovered thing.
struct CaptionContext {
    qint64 frontierBar = 0; // the last bar the user can listen to
    bool reviewing = false; // the model is listening back
    bool optionDown = false;
    bool canReview = false; // listening back is available (engine or imitation)
    bool canSeek = true;    // the engine can jump on the map
};

// Committed steps of the path after `bar` (what a branch there discards).
qint64 mapStepsAfter(const engine::SongMapModel& model, qint64 bar);

// The verb that opens a hovered section header's caption.
QString headerVerb(qint64 sectionStart, const CaptionContext& context);
// "<verb> <NAME> · BAR <start + 1>  ▸".
QString headerCaption(const QString& name, qint64 sectionStart, const CaptionContext& context);

// What a click on bar `bar` does, with `stepsAfter` steps after it.
QString barCaption(qint64 bar, qint64 stepsAfter, const CaptionContext& context);
// "BAR <bar + 1>  ·  <barCaption>".
QString barHoverCaption(qint64 bar, qint64 stepsAfter, const CaptionContext& context);

// The action part of a step's pill.
QString stepAction(bool lastNode, qint64 stepsAfter, const CaptionContext& context);
// A step's info pill: label, bar, action and any substituted clips.
QString stepPillText(const engine::PathStep& step, bool lastNode, qint64 stepsAfter,
                     const CaptionContext& context);
// A ghost take's info pill.
QString ghostPillText(const QString& full, qint64 ownerBar);

// The caption beside a hovered playhead.
QString playheadHint(bool canReview);

// The bar a scrub released at `scrubBar` goes to: rounded (halves away from
// zero) into 0...songBars - 1.
qint64 scrubTargetBar(double scrubBar, qint64 songBars);
// The caption of the scrub target `target`.
QString scrubCaption(qint64 target, const CaptionContext& context);

// The loop draft's caption: while dragging, once sent, and once the engine
// snapped it to whole bars.
enum class LoopDraftPhase { live, sent, snapped };
QString loopDraftCaption(qint64 start, qint64 bars, LoopDraftPhase phase);

// The take-branch flash's caption by the engine's answer.
enum class FlashResult { sent, ok, notFound, unsupported };
QString flashCaption(const QString& label, FlashResult result);

// The branch cards' detail line and the map card's lines.
QString branchDiscardsDetail(qint64 discards);
QString mapBranchCardTitle(qint64 bar);
QString mapBranchCardTakes(const QString& full);

// The caption of the paused playhead.
QString pausedCaption();

} // namespace songmap
