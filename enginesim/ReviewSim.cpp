// Listening back, returning to the end and branching in the simulated song.

#include "ReviewSim.h"

#include "Song.h"

#include <algorithm>
#include <cmath>

namespace enginesim {

namespace {

constexpr double kLandingSeconds = 0.3; // a branch lands before a key press is taken
// Slack for rounding in added-up beats: a playhead a hair short of a bar line counts as being on
// it.
constexpr double kEpsilon = 1e-9;

ActionReply accepted(QJsonObject body) {
    body.insert(QStringLiteral("ok"), true);
    return {200, body};
}

// Requests that are well formed but don't fit the current state keep status 200 with ok false;
// callers pass 400 or 404 for malformed or unsupported ones.
ActionReply refusal(const QString& error, int status = 200) {
    return {status, QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}}};
}

// The size limit keeps the rounded number inside an int. Fractions go to the nearest whole number,
// so 2.6 gives 3. Negative numbers pass, so callers clamp or range-check the result; takeBranch()
// also uses this for its step.
std::optional<int> barNumber(const QJsonValue& value) {
    if (!value.isDouble() || !std::isfinite(value.toDouble()) || std::abs(value.toDouble()) > 1e9) {
        return std::nullopt;
    }
    return static_cast<int>(std::lround(value.toDouble()));
}

} // namespace

// supported_ is left alone, so an engine set up as an older one stays that way across songs.
void ReviewSim::reset() {
    mode_ = Mode::Off;
    frontierBar_ = 0;
    resumeTransport_.clear();
    returnAtBeats_ = 0;
    landingLeft_ = 0;
}

// Outside Mode::Off the playhead in song.beats_ belongs to the listening, so the end has to come
// from the bar that listen() saved.
int ReviewSim::frontier(const Song& song) const {
    if (mode_ != Mode::Off) {
        return frontierBar_;
    }
    return song.songComplete_ ? song.songBars_ : song.bar();
}

// std::nullopt means the action was not dealt with here, which includes a press that may go ahead.
std::optional<ActionReply> ReviewSim::act(Song& song, const QString& name,
                                          const QJsonValue& value) {
    if (name == u"review") {
        if (!supported_) {
            return refusal(QStringLiteral("unknown action review"), 404);
        }
        // An object without a usable "bar" falls through to the 400 at the end.
        if (value.isObject()) {
            if (const auto bar = barNumber(value.toObject().value(QStringLiteral("bar")))) {
                return listen(song, *bar);
            }
        } else if (value == QJsonValue(QStringLiteral("exit"))) {
            return exit(song);
        } else if (value == QJsonValue(QStringLiteral("branch"))) {
            return branch(song);
        }
        return refusal(QStringLiteral("review expects {\"bar\"}, \"exit\" or \"branch\""), 400);
    }
    if (name == u"take_branch") {
        return takeBranch(song, value);
    }
    // Listening is tested before landing, so this press gets the "needs" field, by which a client
    // can tell it from other refusals.
    if (name == u"press" && mode_ == Mode::Listening) {
        return ActionReply{
            200, QJsonObject{{QStringLiteral("ok"), false},
                             {QStringLiteral("needs"), QStringLiteral("branch")},
                             {QStringLiteral("error"),
                              QStringLiteral("listening back: a key branches the song here")}}};
    }
    if (name == u"press" && landing()) {
        return refusal(QStringLiteral("the branch is still landing"));
    }
    return std::nullopt;
}

ActionReply ReviewSim::listen(Song& song, int bar) {
    // Only the step out of Mode::Off saves the end and the transport. A second listen, or one
    // during a return, just moves the playhead; saving again would replace the composition's
    // transport with the "playing" set below.
    if (mode_ == Mode::Off) {
        // Must run before mode_ changes, because frontier() returns the stored bar once the mode
        // is no longer Off.
        frontierBar_ = frontier(song);
        resumeTransport_ = song.transport_;
    }
    mode_ = Mode::Listening;
    // With the end at bar 8, a request for bar 20 starts at 8 and one for -3 starts at 0.
    const int from = std::clamp(bar, 0, frontierBar_);
    song.armed_.reset();
    song.beats_ = static_cast<double>(from) * kBeatsPerBar;
    song.transport_ = QStringLiteral("playing");
    // Bars count from 0 in the code and from 1 in the log text.
    song.log(QStringLiteral("listening back from bar %1").arg(from + 1));
    return accepted({{QStringLiteral("bar"), from}, {QStringLiteral("frontier"), frontierBar_}});
}

ActionReply ReviewSim::exit(Song& song) {
    if (mode_ != Mode::Listening) {
        return refusal(QStringLiteral("not listening back"));
    }
    mode_ = Mode::Returning;
    // The next bar line strictly after the playhead. With four beats to a bar, beat 9.5 gives
    // floor(2.375) + 1 = 3 bars, so beat 12; standing exactly on beat 8 also gives 12. kEpsilon
    // makes a rounded-down 8 behave like 8.
    returnAtBeats_ = (std::floor(song.beats_ / kBeatsPerBar + kEpsilon) + 1) * kBeatsPerBar;
    song.transport_ = QStringLiteral("playing"); // a paused listening plays to the bar line
    if (song.beats_ >= static_cast<double>(frontierBar_) * kBeatsPerBar - kEpsilon) {
        land(song); // already at the end
    }
    return accepted({{QStringLiteral("return_bar"), frontierBar_}});
}

// Keeps composing from the bar being heard. It doesn't go through land(), so the playhead stays
// where it is inside the bar and the saved transport is not used.
ActionReply ReviewSim::branch(Song& song) {
    if (mode_ != Mode::Listening) {
        return refusal(QStringLiteral("not listening back; seek to branch while composing"));
    }
    const int bar = song.bar();
    const int dropped = dropAfter(song, bar);
    mode_ = Mode::Off;
    song.frontier_ = bar;
    song.songComplete_ = false;
    song.transport_ = QStringLiteral("playing");
    // advance() counts this down once the mode is Off, and until it reaches 0 act() refuses key
    // presses.
    landingLeft_ = kLandingSeconds;
    song.log(QStringLiteral("branched at bar %1").arg(bar + 1));
    return accepted({{QStringLiteral("bar"), bar}, {QStringLiteral("dropped"), dropped}});
}

// Undoes steps from the newest back. Each step carries the lanes and energy from before it, so the
// last one removed leaves the song as it was at the bar. With steps at bars 0, 4 and 8, dropping
// after bar 4 removes only the one at 8, as a step on the bar itself stays. This relies on
// history_ being in bar order.
int ReviewSim::dropAfter(Song& song, int bar) {
    int dropped = 0;
    while (!song.history_.isEmpty() && song.history_.last().bar > bar) {
        const Song::Step step = song.history_.takeLast();
        song.lanes_ = step.lanesBefore;
        song.energy_ = step.energyBefore;
        ++dropped;
    }
    // Cleared even when no step is dropped, while the options are refreshed only if the history
    // changed.
    song.armed_.reset();
    if (dropped > 0) {
        song.refreshOptions();
    }
    return dropped;
}

// The playhead goes to the start of the bar, whereas branch() leaves it in place. No landing time
// starts here, and transport_ and songComplete_ are not touched.
void ReviewSim::branchAt(Song& song, int bar) {
    mode_ = Mode::Off;
    dropAfter(song, bar);
    song.beats_ = static_cast<double>(bar) * kBeatsPerBar;
    song.frontier_ = bar;
}

// Replaces a past step with one of the options that were not chosen there. Everything that can
// fail is checked before the song is changed, so a refusal leaves it as it was. A value that is no
// object reads as an empty one and gets the 400.
ActionReply ReviewSim::takeBranch(Song& song, const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const std::optional<int> step = barNumber(object.value(QStringLiteral("step")));
    const QString label = object.value(QStringLiteral("label")).toString();
    if (!step || label.isEmpty()) {
        return {400, QJsonObject{{QStringLiteral("ok"), false},
                                 {QStringLiteral("result"), QStringLiteral("bad_request")},
                                 {QStringLiteral("error"),
                                  QStringLiteral("take_branch expects {\"step\", \"label\"}")}}};
    }
    const auto notFound = [](const QString& error) {
        return ActionReply{200, QJsonObject{{QStringLiteral("ok"), false},
                                            {QStringLiteral("result"), QStringLiteral("not_found")},
                                            {QStringLiteral("error"), error}}};
    };
    if (*step < 0 || *step >= song.history_.size()) {
        return notFound(QStringLiteral("there is no step %1").arg(*step));
    }
    // The label as shown may be cut short with an ellipsis.
    const QStringList& ghosts = song.history_[*step].ghosts;
    QString ghost;
    QString prefix = label;
    if (prefix.endsWith(QChar(0x2026))) {
        prefix.chop(1);
    }
    // The first match in list order wins. prefix differs from label only if an ellipsis was cut
    // off, so "Add ba…" finds "Add bass" while a plain "Add ba" must match in full.
    for (const QString& candidate : ghosts) {
        if (candidate == label || (prefix != label && candidate.startsWith(prefix))) {
            ghost = candidate;
            break;
        }
    }
    if (ghost.isEmpty()) {
        return notFound(QStringLiteral("no option \"%1\" at step %2").arg(label).arg(*step));
    }

    // Read now, because the loop below removes this step as well.
    const int atBar = song.history_[*step].bar;
    song.armed_.reset();
    // Unlike dropAfter(), this also takes out the chosen step: with five steps and step 2, it
    // removes 4, 3 and 2, and the song is as it was before step 2.
    while (song.history_.size() > *step) {
        const Song::Step taken = song.history_.takeLast();
        song.lanes_ = taken.lanesBefore;
        song.energy_ = taken.energyBefore;
    }
    song.refreshOptions(); // the options that step had
    qsizetype index = -1;
    for (qsizetype i = 0; i < song.options_.size(); ++i) {
        if (song.options_[i].label == ghost) {
            index = i;
        }
    }
    // The refreshed options need not contain the ghost. It is then added as an option of its own,
    // since commit() takes an index into options_.
    if (index < 0) {
        MoveOption road;
        road.label = ghost;
        road.move = QStringLiteral("swap");
        road.hue = QStringLiteral("swap");
        road.why = QStringLiteral("the road not taken");
        road.energy = song.energy_;
        song.options_.append(road);
        index = song.options_.size() - 1;
    }
    song.commit(static_cast<int>(index), atBar);
    // Set after commit(), so these values are the ones that stand: playing from the start of the
    // step's bar, with a finished song open again.
    mode_ = Mode::Off;
    song.beats_ = static_cast<double>(atBar) * kBeatsPerBar;
    song.frontier_ = atBar;
    song.songComplete_ = false;
    song.transport_ = QStringLiteral("playing");
    landingLeft_ = kLandingSeconds;
    return accepted({{QStringLiteral("result"), QStringLiteral("ok")},
                     {QStringLiteral("step"), *step},
                     {QStringLiteral("label"), ghost},
                     {QStringLiteral("bar"), atBar}});
}

// Returns false only in Mode::Off, where the time is the composition's to use. Only then does the
// landing time run down: after 0.25 of its 0.3 seconds a press is still refused.
bool ReviewSim::advance(Song& song, double seconds) {
    if (mode_ == Mode::Off) {
        if (seconds > 0) {
            landingLeft_ = std::max(0.0, landingLeft_ - seconds);
        }
        return false;
    }
    // Written as a negation so that NaN is caught too. True is returned though nothing moves,
    // which keeps the composition waiting during a pause.
    if (!(seconds > 0) || song.transport_ != u"playing") {
        return true; // paused while listening
    }
    // One call moves at most 10 seconds: at 120 bpm half a second is 1 beat, and a minute counts
    // as 20 beats.
    const double beats = song.beats_ + std::min(seconds, 10.0) * song.bpm_ / 60.0;
    const double end = static_cast<double>(frontierBar_) * kBeatsPerBar;
    if (mode_ == Mode::Listening) {
        song.beats_ = std::min(beats, end); // holds at the frontier
        return true;
    }
    // Reaching the bar line jumps straight to the end: leaving from the middle of bar 2 with the
    // end at bar 8 plays up to bar 3, then goes to 8. Time left over past the line is dropped.
    if (beats >= std::min(returnAtBeats_, end) - kEpsilon) {
        land(song);
    } else {
        song.beats_ = beats;
    }
    return true;
}

// Hands the playhead back to the composition. A finished song stops; otherwise the transport from
// before listening returns, so a song that was paused then is paused again.
void ReviewSim::land(Song& song) {
    mode_ = Mode::Off;
    song.beats_ = static_cast<double>(frontierBar_) * kBeatsPerBar;
    if (song.songComplete_) {
        song.transport_ = QStringLiteral("stopped");
    } else {
        song.transport_ = resumeTransport_.isEmpty() ? QStringLiteral("playing") : resumeTransport_;
    }
    song.log(QStringLiteral("back at the end, bar %1").arg(frontierBar_ + 1));
}

void ReviewSim::write(const Song& song, QJsonObject& snapshot) const {
    if (!supported_) {
        return;
    }
    const int bar = song.bar();
    const bool listening = mode_ == Mode::Listening;
    // The same test as in dropAfter(), so a client can show how many steps a branch at this bar
    // would cost.
    const auto after = std::count_if(song.history_.cbegin(), song.history_.cend(),
                                     [bar](const Song::Step& step) { return step.bar > bar; });
    // While returning, "active" is already false and "returning_bar" holds the end bar; in the
    // other modes that field is null.
    snapshot.insert(
        QStringLiteral("review"),
        QJsonObject{{QStringLiteral("active"), listening},
                    {QStringLiteral("bar"), bar},
                    {QStringLiteral("frontier"), frontier(song)},
                    {QStringLiteral("at_frontier"),
                     listening && song.beats_ >=
                                      static_cast<double>(frontierBar_) * kBeatsPerBar - kEpsilon},
                    {QStringLiteral("steps_after"), static_cast<int>(after)},
                    {QStringLiteral("returning_bar"), mode_ == Mode::Returning
                                                          ? QJsonValue(frontierBar_)
                                                          : QJsonValue(QJsonValue::Null)}});
}

} // namespace enginesim
