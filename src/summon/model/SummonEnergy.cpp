/*
 * Builds a full intent from the engine's state and settles which energy arc counts at a given
 * moment. An arc held in the arc part comes before the engine's own intent, and energy per section
 * worked out from the client's map and server energy fills in where neither has values. For the
 * song map the held arc is spread to one value per bar. Asking for that value also drops an arc
 * whose hold has run out, so the question can change state.
 */
#include "engine/model/EngineClient.h"
#include "engine/wire/BlockReading.h"
#include "engine/wire/EngineText.h"
#include "summon/model/ArcEnergy.h"
#include "summon/model/Genre.h"
#include "summon/model/SummonModel.h"

// The draft's starting point and the energy arc against the song: its
// sections, the override the song map draws, and the engine's energy per
// section.

namespace summon {

// With a server intent, its copy is the base and only the arc may be replaced or filled in.
// Without one, the intent is put together from the engine's configuration and the map.
engine::Intent SummonModel::intentForDraft() const {
    const qint64 sections = arcSections().size();
    if (talk_->serverIntent()) {
        engine::Intent intent = *talk_->serverIntent();
        if (arc_->arcOverride && !arc_->arcOverride->isEmpty()) {
            intent.energyArc = *arc_->arcOverride;
        }
        if (intent.energyArc.isEmpty()) {
            intent.energyArc = sectionEnergyFromServer(sections);
        }
        return intent;
    }
    const engine::Cfg& cfg = client_.status().cfg;
    engine::Intent intent;
    // A profile with no genre in the table leaves genre, mood and palette at the defaults of a new
    // intent.
    if (const Genre* genre = Genre::forProfile(cfg.profile)) {
        intent.genre = genre->id;
        intent.profile = genre->profile;
        intent.bright = genre->bright;
        intent.intense = genre->intense;
        intent.palette = genre->palette;
    }
    // A key name that yields no pitch class falls back to 9.
    intent.tonic = engine::blocks::pitchClassOf(engine::pitchClassFromName(cfg.key).value_or(9));
    intent.minor = cfg.minor;
    intent.bpm = cfg.bpm;
    intent.lengthBars = client_.map().songBars;
    intent.energyArc = sectionEnergyFromServer(sections);
    return intent;
}

QList<SummonModel::Section> SummonModel::arcSections(std::optional<qint64> count) const {
    return summon::arcSections(client_.map(), count);
}

// A negative count stands for no count; 0 is passed on as a real count.
QVariantList SummonModel::arcSectionList(int count) const {
    QVariantList out;
    for (const Section& section :
         arcSections(count < 0 ? std::nullopt : std::optional<qint64>(count))) {
        out.append(QVariantMap{{QStringLiteral("name"), section.name},
                               {QStringLiteral("start"), section.start},
                               {QStringLiteral("bars"), section.bars}});
    }
    return out;
}

QList<double> SummonModel::perBarEnergy(const QList<double>& arc) const {
    return summon::perBarEnergy(client_.map(), arc);
}

QList<double> SummonModel::sectionEnergyFromServer(qint64 count) const {
    return summon::sectionEnergyFromServer(client_.map(), client_.serverEnergy(), count);
}

// The first arc that has values wins: held override, server intent, draft, then the engine's
// section energy. An empty arc counts as absent.
QList<double> SummonModel::editableArc() const {
    if (arc_->arcOverride && !arc_->arcOverride->isEmpty()) {
        return *arc_->arcOverride;
    }
    if (talk_->serverIntent() && !talk_->serverIntent()->energyArc.isEmpty()) {
        return talk_->serverIntent()->energyArc;
    }
    if (!draft_->intent().energyArc.isEmpty()) {
        return draft_->intent().energyArc;
    }
    return sectionEnergyFromServer(arcSections().size());
}

// No value means the map shows the engine's energy. The hold is checked only while the panel is
// closed: with a hold until 14, a call at 14 still returns the arc and one at 14.1 drops it. An
// infinite hold never runs out here.
std::optional<QList<double>> SummonModel::mapSectionEnergy() {
    if (!arc_->arcOverride || arc_->arcOverride->isEmpty()) {
        return std::nullopt;
    }
    if (!talk_->open() && arc_->arcHoldUntil && now() > *arc_->arcHoldUntil) {
        arc_->arcOverride.reset();
        return std::nullopt;
    }
    return perBarEnergy(*arc_->arcOverride);
}

void SummonModel::refreshMapEnergy() {
    const std::optional<QList<double>> held = mapSectionEnergy();
    client_.showMapEnergy(held ? *held : client_.serverEnergy());
}

} // namespace summon
