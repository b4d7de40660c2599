#pragma once

#include "songmap/model/ReviewRecords.h"

#include <QObject>
#include <QVariant>
#include <optional>

namespace engine {
class EngineClient;
class PlayActions;
} // namespace engine

namespace songmap {

class Review;

// The map's hint pill: beyond the composed bars, the song length an ⌥-click
// sets, and the drag hint shown at most twice ever. One hint at a time; each
// goes after its own time unless a newer one replaced it.
class HintPill final : public QObject {
    Q_OBJECT

    Q_PROPERTY(QVariant mapHint READ mapHintValue NOTIFY mapHintChanged)

public:
    HintPill(Review& review, engine::EngineClient& client, engine::PlayActions& play);

    const std::optional<MapHint>& mapHint() const { return mapHint_; }
    QVariant mapHintValue() const;

    Q_INVOKABLE void hintNotThereYet(qint64 bar);
    Q_INVOKABLE void setLengthFromMap(qint64 bar);
    Q_INVOKABLE void maybeShowDragHint(double bar);

signals:
    void mapHintChanged();

private:
    void setMapHint(std::optional<MapHint> hint);
    void showHint(const QString& text, double bar, double seconds);

    const Review& review_;
    engine::EngineClient& client_;
    engine::PlayActions& play_;
    std::optional<MapHint> mapHint_;
};

} // namespace songmap
