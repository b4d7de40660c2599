/*
 * Shows one short-lived hint on the map and clears it by timer. The public calls choose text, bar
 * and duration, and all go through showHint, which replaces the current hint. An option-click
 * length is also sent to the engine's "length" knob before its hint appears.
 */
#include "songmap/model/HintPill.h"

#include "engine/link/PlayActions.h"
#include "engine/model/ChangeOnly.h"
#include "engine/model/EngineClient.h"
#include "platform/UserDefaults.h"
#include "songmap/model/BranchCard.h"
#include "songmap/model/MapHints.h"
#include "songmap/model/Review.h"

#include <QPointer>

namespace songmap {

HintPill::HintPill(Review& review, engine::EngineClient& client, engine::PlayActions& play)
    : QObject(&review)
    , review_(review)
    , client_(client)
    , play_(play) {}

void HintPill::setMapHint(std::optional<MapHint> hint) {
    engine::publishIfChanged(this, mapHint_, std::move(hint), &HintPill::mapHintChanged);
}

QVariant HintPill::mapHintValue() const {
    return optionalValue(mapHint_);
}

void HintPill::showHint(const QString& text, double bar, double seconds) {
    const MapHint hint{text, bar, client_.now(), QUuid::createUuid()};
    setMapHint(hint);
    // Older timers keep running after a replacement, so the id decides. If a 6-second hint is
    // replaced after 4 seconds, its timer finds another id and leaves the new hint alone. QPointer
    // covers a pill destroyed meanwhile.
    client_.timeBase().schedule(seconds, *this, [self = QPointer(this), id = hint.id] {
        if (self && self->mapHint_ && self->mapHint_->id == id) {
            self->setMapHint(std::nullopt);
        }
    });
}

void HintPill::hintNotThereYet(qint64 bar) {
    showHint(notThereYetText(), static_cast<double>(bar), notThereYetSeconds);
}

void HintPill::setLengthFromMap(qint64 bar) {
    const engine::SongMapModel& map = client_.map();
    const std::optional<qint64> length =
        lengthFromMap(map.plan, map.songBars, review_.listenableLimit(), bar);
    if (!length) {
        // Every length within reach would cut into what is already composed.
        hintNotThereYet(bar);
        return;
    }
    play_.setKnob(QStringLiteral("length"), static_cast<double>(*length));
    // The hint stays at or before bar length - 1: for length 16, a click on bar 20 puts it at 15.
    showHint(lengthSetText(*length), static_cast<double>(std::min(*length - 1, bar)),
             lengthSetSeconds);
}

void HintPill::maybeShowDragHint(double bar) {
    const int shown = platform::userDefault(platform::keys::dragHintShown).toInt();
    // The count rises only past this test, so a call blocked by another hint or an open card uses
    // up no showing.
    if (shown >= dragHintShownAtMost || mapHint_ || review_.branchCard()->mapConfirm()) {
        return;
    }
    platform::setUserDefault(platform::keys::dragHintShown, shown + 1);
    showHint(dragHintText(), bar, dragHintSeconds);
}

} // namespace songmap
