#pragma once

#include <QObject>
#include <QtGlobal>

namespace summon {

// What the song map asks of SUMMON while the player drags a section's energy
// on the map (a vertical Ctrl-drag). The SUMMON model provides it; the map
// reaches it from that model's QObject with qobject_cast.
class MapEnergyEditor {
public:
    virtual ~MapEnergyEditor() = default;
    // The arc section holding a bar; 0 before the first or without sections.
    virtual int mapSectionAt(qint64 bar) const = 0;
    // Sets one section's energy (clamped into 0..1, two decimals) on the map
    // and in the draft's arc.
    virtual void setMapEnergyPoint(int index, double energy) = 0;
    // Sends the engine the edited arc.
    virtual void commitMapEnergy() = 0;
};

} // namespace summon

Q_DECLARE_INTERFACE(summon::MapEnergyEditor, "velmorin.summon.MapEnergyEditor")
