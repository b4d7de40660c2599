/*
 * Works out energy arcs from several sources, falling from one to the next when a source is
 * missing or empty: the held override, the engine's intent, the draft, and the engine's energy
 * averaged per section. The section and averaging work is done by free functions that get the
 * client's song map. State is read from the model at each call, and the one thing changed there is
 * the override, which mapSectionEnergy drops once its hold is over.
 */
#include "summon/model/SongEnergy.h"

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

SongEnergy::SongEnergy(SummonModel& model)
    : QObject(&model)
    , model_(model) {}

engine::Intent SongEnergy::intentForDraft() const {
    const qint64 sections = arcSections().size();
    if (model_.conversation().serverIntent()) {
        engine::Intent intent = *model_.conversation().serverIntent();
        // An empty override counts as none, so it cannot wipe the arc of the engine's intent.
        if (model_.arc().arcOverride && !model_.arc().arcOverride->isEmpty()) {
            intent.energyArc = *model_.arc().arcOverride;
        }
        if (intent.energyArc.isEmpty()) {
            intent.energyArc = sectionEnergyFromServer(sections);
        }
        return intent;
    }
    const engine::Cfg& cfg = model_.client().status().cfg;
    engine::Intent intent;
    // A profile that matches no genre leaves these five fields at the Intent's own defaults.
    if (const Genre* genre = Genre::forProfile(cfg.profile)) {
        intent.genre = genre->id;
        intent.profile = genre->profile;
        intent.bright = genre->bright;
        intent.intense = genre->intense;
        intent.palette = genre->palette;
    }
    // A key name that cannot be read gives 9, the pitch class of A.
    intent.tonic = engine::blocks::pitchClassOf(engine::pitchClassFromName(cfg.key).value_or(9));
    intent.minor = cfg.minor;
    intent.bpm = cfg.bpm;
    intent.lengthBars = model_.client().map().songBars;
    intent.energyArc = sectionEnergyFromServer(sections);
    return intent;
}

QList<SongEnergy::Section> SongEnergy::arcSections(std::optional<qint64> count) const {
    // The namespace is needed: inside the class the plain name finds only the member, which takes
    // no map.
    return summon::arcSections(model_.client().map(), count);
}

QVariantList SongEnergy::arcSectionList(int count) const {
    QVariantList out;
    for (const Section& section :
         arcSections(count < 0 ? std::nullopt : std::optional<qint64>(count))) {
        out.append(QVariantMap{{QStringLiteral("name"), section.name},
                               {QStringLiteral("start"), section.start},
                               {QStringLiteral("bars"), section.bars}});
    }
    return out;
}

QList<double> SongEnergy::perBarEnergy(const QList<double>& arc) const {
    return summon::perBarEnergy(model_.client().map(), arc);
}

QList<double> SongEnergy::sectionEnergyFromServer(qint64 count) const {
    return summon::sectionEnergyFromServer(model_.client().map(), model_.client().serverEnergy(),
                                           count);
}

// The first arc that is not empty wins: override, engine's intent, draft, then the averaged energy
// with one value per section.
QList<double> SongEnergy::editableArc() const {
    if (model_.arc().arcOverride && !model_.arc().arcOverride->isEmpty()) {
        return *model_.arc().arcOverride;
    }
    if (model_.conversation().serverIntent() &&
        !model_.conversation().serverIntent()->energyArc.isEmpty()) {
        return model_.conversation().serverIntent()->energyArc;
    }
    if (!model_.draft().intent().energyArc.isEmpty()) {
        return model_.draft().intent().energyArc;
    }
    return sectionEnergyFromServer(arcSections().size());
}

std::optional<QList<double>> SongEnergy::mapSectionEnergy() {
    if (!model_.arc().arcOverride || model_.arc().arcOverride->isEmpty()) {
        return std::nullopt;
    }
    // The hold is checked only when this is called; no timer runs here. An override without a hold
    // time, or one seen while the conversation is open, stays.
    if (!model_.conversation().open() && model_.arc().arcHoldUntil &&
        model_.now() > *model_.arc().arcHoldUntil) {
        model_.arc().arcOverride.reset();
        return std::nullopt;
    }
    return perBarEnergy(*model_.arc().arcOverride);
}

void SongEnergy::refreshMapEnergy() {
    // This call may drop an expired override, and then the map goes back to the engine's energy.
    const std::optional<QList<double>> held = mapSectionEnergy();
    model_.client().showMapEnergy(held ? *held : model_.client().serverEnergy());
}

} // namespace summon
