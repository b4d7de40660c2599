/*
 * Keeps counters of the player's touches and optional debug values, and signals their changes to
 * the views. A bump raises its counter before emitting, so a slot that reads it back sees the new
 * count. The debug setters go through publishIfChanged, and their QVariant getters serve the Qt
 * properties.
 */
#include "engine/model/PlayFeedback.h"

#include "engine/model/ChangeOnly.h"

namespace engine {

namespace {

// An unset optional becomes an invalid QVariant, which QML reads as undefined, so unset stays
// distinct from 0.
template <typename T> QVariant optionalValue(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

PlayFeedback::PlayFeedback(QObject* parent)
    : QObject(parent) {}

void PlayFeedback::bumpKeyHit(int index) {
    // An index outside the list changes nothing and emits nothing.
    if (index >= 0 && index < keyHits_.size()) {
        ++keyHits_[index];
        emit keyHitsChanged();
    }
}

void PlayFeedback::bumpPadHit(int index) {
    if (index >= 0 && index < padHits_.size()) {
        ++padHits_[index];
        emit padHitsChanged();
    }
}

void PlayFeedback::bumpUndoHits() {
    ++undoHits_;
    emit undoHitsChanged();
}

void PlayFeedback::bumpClearHits() {
    ++clearHits_;
    emit clearHitsChanged();
}

void PlayFeedback::setDebugHover(std::optional<qint64> hover) {
    publishIfChanged(this, debugHover_, hover, &PlayFeedback::debugHoverChanged);
}

void PlayFeedback::setDebugClearHold(std::optional<double> hold) {
    publishIfChanged(this, debugClearHold_, hold, &PlayFeedback::debugClearHoldChanged);
}

void PlayFeedback::setDebugRemoveHold(std::optional<double> hold) {
    publishIfChanged(this, debugRemoveHold_, hold, &PlayFeedback::debugRemoveHoldChanged);
}

QVariant PlayFeedback::debugHoverValue() const {
    return optionalValue(debugHover_);
}

QVariant PlayFeedback::debugClearHoldValue() const {
    return optionalValue(debugClearHold_);
}

QVariant PlayFeedback::debugRemoveHoldValue() const {
    return optionalValue(debugRemoveHold_);
}

} // namespace engine
