#pragma once

#include "engine/wire/MixWire.h"

#include <QObject>
#include <QVariant>
#include <optional>

namespace engine {
class EngineClient;
struct Snapshot;
} // namespace engine

namespace lanes {

// The vocal-space switch: the engine leaves room for a singing voice (on,
// off, or automatic while a YOU lane is armed or live). Shown from the
// snapshots; a choice shows at once and the next snapshot confirms it. The
// test hooks may put a fixed state in place of the engine's.
class VocalSpace final : public QObject {
    Q_OBJECT
    // Whether the engine has vocal space at all.
    Q_PROPERTY(bool present READ present NOTIFY vocalSpaceChanged)
    Q_PROPERTY(bool on READ on NOTIFY vocalSpaceChanged)
    Q_PROPERTY(bool automatic READ automatic NOTIFY vocalSpaceChanged)
    Q_PROPERTY(bool youLive READ youLive NOTIFY vocalSpaceChanged)
    Q_PROPERTY(bool dipActive READ dipActive NOTIFY vocalSpaceChanged)
    Q_PROPERTY(double dipDb READ dipDb NOTIFY vocalSpaceChanged)

public:
    explicit VocalSpace(engine::EngineClient& client, QObject* parent = nullptr);

    // Every snapshot.
    void applyVocalSpace(const engine::Snapshot& snapshot);
    // On, off, or (none) automatic.
    void setVocalSpace(std::optional<bool> value);
    // From QML: a Boolean, or anything else for automatic.
    Q_INVOKABLE void setVocalSpaceValue(const QVariant& value);

    const std::optional<engine::VocalSpaceWire>& vocalSpace() const { return vocalSpace_; }
    void setShown(const std::optional<engine::VocalSpaceWire>& value);
    // The engine's last value, and the test hooks' fixed one (set only).
    const std::optional<engine::VocalSpaceWire>& serverVocal() const { return serverVocal_; }
    void setMockVocal(const std::optional<engine::VocalSpaceWire>& value) { mockVocal_ = value; }

    bool present() const { return vocalSpace_.has_value(); }
    bool on() const { return vocalSpace_ && vocalSpace_->on; }
    bool automatic() const { return !vocalSpace_ || vocalSpace_->autoOn; }
    bool youLive() const { return vocalSpace_ && vocalSpace_->youLive; }
    bool dipActive() const { return vocalSpace_ && vocalSpace_->dipActive; }
    double dipDb() const { return vocalSpace_ ? vocalSpace_->dipDb : 0; }

signals:
    void vocalSpaceChanged();

private:
    engine::EngineClient& client_;
    std::optional<engine::VocalSpaceWire> vocalSpace_;
    std::optional<engine::VocalSpaceWire> serverVocal_;
    std::optional<engine::VocalSpaceWire> mockVocal_;
};

} // namespace lanes
