/*
 * Keeps an edited energy arc in step between the map's override, the draft and the engine. Each
 * edit writes the override and the draft, and the commit sends the override inside a whole intent.
 * The mock takes that intent at once, while a real engine answers through handleMapEnergyReply,
 * which drops the override unless the reply counts as answered. Without an override there is
 * nothing to commit.
 */
#include "engine/model/EngineClient.h"
#include "summon/model/MockSummon.h"
#include "summon/model/SummonModel.h"
#include "summon/model/SummonNotice.h"
#include "summon/model/SummonReplies.h"

#include <cmath>

// Reshaping the energy arc on the song map: a vertical drag with ⌘ held picks
// the arc section under the pointer, sets its energy while dragging, and
// sends the engine its own intent with the new arc when released.

namespace summon {

namespace {

// Seconds the edited curve stays held after it is sent to the engine.
constexpr double commitHold = 4.0;
constexpr double mockNoticeSeconds = 3;
constexpr double tooOldNoticeSeconds = 4;
constexpr double refusedNoticeSeconds = 5;

// Halves away from zero, to two decimals.
double energyStep(double value) {
    // Written as a negation because comparisons with NaN are false, so NaN ends up here too.
    if (!(value >= 0)) {
        return 0; // negative or not a number
    }
    // 0.125 becomes 12.5, rounds to 13 and gives 0.13; 1.7 is first cut to 1.
    return std::round(std::min(value, 1.0) * 100.0) / 100.0;
}

} // namespace

int SummonModel::mapSectionAt(qint64 bar) const {
    const QList<SongEnergy::Section> sections = energy_->arcSections(energy_->editableArc().size());
    int found = 0;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        // The last section starting at or before the bar wins, which relies on ascending starts:
        // with starts 0, 8 and 16, bar 10 gives index 1.
        if (sections.at(i).start <= bar) {
            found = static_cast<int>(i);
        }
    }
    return found;
}

void SummonModel::setMapEnergyPoint(int index, double energy) {
    QList<double> arc = energy_->editableArc();
    if (index < 0 || index >= arc.size()) {
        return;
    }
    const double value = energyStep(energy);
    // Pointer moves that stay on the same hundredth leave the override and the draft alone.
    if (arc.at(index) == value) {
        return;
    }
    arc[index] = value;
    arc_->arcOverride = arc;
    arc_->arcHoldUntil = distantFuture;
    // An untouched draft first takes over the intent the map works from; a touched one keeps its
    // other values. This has to come before the edit below, or it would overwrite the new arc.
    if (!draft_->dirty()) {
        draft_->setIntent(energy_->intentForDraft());
    }
    draft_->editIntent([&arc](engine::Intent& draft) { draft.energyArc = arc; });
    energy_->refreshMapEnergy();
}

void SummonModel::commitMapEnergy() {
    if (!arc_->arcOverride || arc_->arcOverride->isEmpty()) {
        return;
    }
    // The engine's own intent is preferred to the draft, so unsent changes on the cards do not go
    // out with the arc.
    engine::Intent intent =
        talk_->serverIntent() ? *talk_->serverIntent() : energy_->intentForDraft();
    intent.energyArc = *arc_->arcOverride;

    if (mock_) {
        mock_->intent = intent;
        talk_->setServerIntent(intent);
        arc_->arcHoldUntil = distantFuture;
        showNotice(client_, QStringLiteral("Energy arc set from the map"),
                   QStringLiteral("mock: kept in the app (VelmorinMockSummon)"), mockNoticeSeconds);
        return;
    }
    if (talk_->supported()) {
        arc_->arcHoldUntil = now() + commitHold;
        // The reply can arrive after the model is gone, hence the QPointer.
        client_.actWithReply(QStringLiteral("summon"), engine::intentWireDictionary(intent),
                             [self = QPointer<SummonModel>(this)](int status, const QString& body) {
                                 if (self) {
                                     self->handleMapEnergyReply(status, body);
                                 }
                             });
        return;
    }
    // Nothing can be sent, so override and hold are cleared together, before the refresh that
    // redraws the map.
    arc_->arcOverride.reset();
    arc_->arcHoldUntil.reset();
    energy_->refreshMapEnergy();
    showNotice(
        client_, QStringLiteral("Editing the curve needs a newer sound engine"),
        QStringLiteral("The curve went back. This needs a newer sound engine. Please reinstall "
                       "Velmorin."),
        tooOldNoticeSeconds);
}

void SummonModel::handleMapEnergyReply(int status, const QString& body) {
    const ReplyBody reply = readReplyBody(body);
    const ReplyOutcome outcome = replyOutcome(status, reply);
    if (outcome == ReplyOutcome::Answered) {
        return;
    }
    // Refused, too old or unanswered: the map shows what the engine plays.
    arc_->arcOverride.reset();
    arc_->arcHoldUntil.reset();
    energy_->refreshMapEnergy();
    showNotice(client_, QStringLiteral("Energy arc"),
               outcome == ReplyOutcome::NoAnswer
                   ? QStringLiteral("The sound engine did not answer. The curve went back.")
                   : errorOrStatus(reply, status),
               refusedNoticeSeconds);
}

} // namespace summon
