/*
 * Keeps the switch's shown state apart from the engine's last word, so that a choice can show
 * before a snapshot brings the engine's own value.
 */
#include "lanes/model/VocalSpace.h"

#include "engine/model/ChangeOnly.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/Snapshot.h"

namespace lanes {

VocalSpace::VocalSpace(engine::EngineClient& client, QObject* parent)
    : QObject(parent)
    , client_(client) {}

void VocalSpace::applyVocalSpace(const engine::Snapshot& snapshot) {
    serverVocal_ = snapshot.vocalSpace;
    // A fixed state hides the snapshot's value, which is still remembered in serverVocal_.
    setShown(mockVocal_ ? mockVocal_ : serverVocal_);
}

void VocalSpace::setVocalSpace(std::optional<bool> value) {
    // With a fixed state in place the choice changes only that state; the return keeps it from
    // reaching the engine.
    if (mockVocal_) {
        mockVocal_->on = value.value_or(mockVocal_->youLive);
        mockVocal_->autoOn = !value;
        setShown(mockVocal_);
        return;
    }
    client_.act(QStringLiteral("vocal_space"),
                value ? QJsonValue(*value) : QJsonValue(QStringLiteral("auto")));
    // Only a state already shown is adjusted. For automatic, on is taken from youLive until the
    // next snapshot replaces it.
    if (vocalSpace_) {
        engine::VocalSpaceWire shown = *vocalSpace_;
        shown.on = value.value_or(shown.youLive);
        shown.autoOn = !value;
        setShown(shown);
    }
}

void VocalSpace::setVocalSpaceValue(const QVariant& value) {
    setVocalSpace(value.typeId() == QMetaType::Bool ? std::optional<bool>(value.toBool())
                                                    : std::nullopt);
}

void VocalSpace::setShown(const std::optional<engine::VocalSpaceWire>& value) {
    engine::publishIfChanged(this, vocalSpace_, value, &VocalSpace::vocalSpaceChanged);
}

} // namespace lanes
