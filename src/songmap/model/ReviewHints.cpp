// The map's hint pills: beyond the composed bars, the song length an ⌥-click
// sets, and the drag hint shown at most twice ever.

#include "engine/link/PlayActions.h"
#include "engine/model/EngineClient.h"
#include "platform/UserDefaults.h"
#include "songmap/model/MapHints.h"
#include "songmap/model/Review.h"

namespace songmap {

void Review::showHint(const QString& text, double bar, double seconds) {
    const MapHint hint{text, bar, client_.now(), QUuid::createUuid()};
    setMapHint(hint);
    client_.timeBase().schedule(seconds, *this, [self = QPointer(this), id = hint.id] {
        if (self && self->mapHint_ && self->mapHint_->id == id) {
            self->setMapHint(std::nullopt);
        }
    });
}

void Review::hintNotThereYet(qint64 bar) {
    showHint(notThereYetText(), static_cast<double>(bar), notThereYetSeconds);
}

void Review::setLengthFromMap(qint64 bar) {
    const engine::SongMapModel& map = client_.map();
    const std::optional<qint64> length =
        lengthFromMap(map.plan, map.songBars, listenableLimit(), bar);
    if (!length) {
        // Every length within reach would cut into what is already composed.
        hintNotThereYet(bar);
        return;
    }
    play_.setKnob(QStringLiteral("length"), static_cast<double>(*length));
    showHint(lengthSetText(*length), static_cast<double>(std::min(*length - 1, bar)),
             lengthSetSeconds);
}

void Review::maybeShowDragHint(double bar) {
    const int shown = platform::userDefault(platform::keys::dragHintShown).toInt();
    if (shown >= dragHintShownAtMost || mapHint_ || mapConfirm_) {
        return;
    }
    platform::setUserDefault(platform::keys::dragHintShown, shown + 1);
    showHint(dragHintText(), bar, dragHintSeconds);
}

} // namespace songmap
