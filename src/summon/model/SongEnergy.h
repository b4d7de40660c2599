#pragma once

// The energy arc against the song: the arc's sections, the arc spread over
// the song's bars, the engine's energy per section, the intent a fresh draft
// starts from, and the held arc the song map draws. It holds nothing of its
// own: the held arc is the SummonArc's, the engine's intent the
// conversation's.

#include "engine/wire/IntentWire.h"
#include "engine/wire/SongCoreRecords.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <optional>

namespace summon {

class SummonModel;

class SongEnergy final : public QObject {
    Q_OBJECT

public:
    // One arc section: a plan section or an equal slice of the song.
    using Section = engine::PlanSection;

    // Parented to the model whose client and parts it reads.
    explicit SongEnergy(SummonModel& model);

    // The intent a fresh draft starts from: the engine's intent (with the
    // held arc override), else one built from the song's configuration.
    engine::Intent intentForDraft() const;

    // The arc's sections: the plan's when it has `count` of them (without a
    // count: all of them, 9 slices when there is no plan), else `count`
    // equal slices of the song.
    QList<Section> arcSections(std::optional<qint64> count = std::nullopt) const;
    // For views: name, start and bars of each; a negative count means none.
    Q_INVOKABLE QVariantList arcSectionList(int count = -1) const;

    // An arc spread over the song's bars (one value per section), smoothed.
    QList<double> perBarEnergy(const QList<double>& arc) const;
    // The engine's per-bar energy averaged over `count` arc sections; the
    // sections' typical energies when the engine sent none.
    QList<double> sectionEnergyFromServer(qint64 count) const;
    // The arc a song-map energy edit starts from.
    QList<double> editableArc() const;

    // The per-bar energy of the held arc override, or nothing. Drops an
    // override whose hold has passed while the panel is closed.
    std::optional<QList<double>> mapSectionEnergy();
    // The song map's energy follows the override, else the engine's energy.
    void refreshMapEnergy();

private:
    SummonModel& model_;
};

} // namespace summon
