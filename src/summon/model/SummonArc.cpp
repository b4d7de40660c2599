/*
 * Keeps the energy arc's view state and announces its changes: the setters hand the field, the new
 * value and its signal to publishIfChanged.
 */
#include "summon/model/SummonArc.h"

#include "engine/model/ChangeOnly.h"
#include "summon/model/IntentVariant.h"

namespace summon {

using engine::publishIfChanged;

SummonArc::SummonArc(QObject* parent)
    : QObject(parent) {}

void SummonArc::setDragging(std::optional<qint64> index) {
    publishIfChanged(this, dragging_, index, &SummonArc::draggingChanged);
}

void SummonArc::setShowMapEnergy(bool show) {
    publishIfChanged(this, showMapEnergy_, show, &SummonArc::showMapEnergyChanged);
}

void SummonArc::setShape(int shape) {
    publishIfChanged(this, shape_, shape, &SummonArc::shapeChanged);
}

QVariant SummonArc::draggingValue() const {
    return optionalToVariant(dragging_);
}

void SummonArc::setDraggingValue(const QVariant& index) {
    bool ok = false;
    // An invalid or null variant, or one that does not convert to an integer, means no handle is
    // dragged; 0 remains an index of its own.
    const qint64 value = index.toLongLong(&ok);
    setDragging(index.isValid() && !index.isNull() && ok ? std::optional<qint64>(value)
                                                         : std::nullopt);
}

} // namespace summon
