#pragma once

#include "engine/model/ClientWriters.h"
#include "engine/model/LaneModel.h"
#include "engine/model/LiveMix.h"
#include "engine/model/TimeBase.h"
#include "lanes/model/MixRecords.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

class QJsonObject;

namespace engine {
class EngineClient;
}

namespace songmap {
class ListeningBack;
}

namespace lanes {

class MockRecorder;

// The client's side of the engine's mixer: fader, mute, solo, take on/off and
// take removal. Every change shows at once and is sent as the action "track";
// what the user asked for is held over the snapshots until the engine confirms
// it or its window passes (reconcileMix). The mixer alone publishes the
// client's lanes (publishLanes). Main thread only.
class Mixer final : public QObject {
    Q_OBJECT
    // Take role to the on/off state asked for and not yet confirmed.
    Q_PROPERTY(QVariantMap pendingActive READ pendingActiveMap NOTIFY pendingActiveChanged)

public:
    static constexpr double gainInterval = 0.05; // at most one fader request per lane
    static constexpr double noticeInterval = 4;  // between two old-engine notices

    struct Hooks {
        // A change made while listening back; the listening-back feature notes when.
        std::function<void()> noteLiveChange;
    };

    explicit Mixer(engine::EngineClient& client, QObject* parent = nullptr);
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    Hooks& hooks() { return hooks_; }
    // The in-app recording mock answers instead of the engine while set.
    void setMock(MockRecorder* mock) { mock_ = mock; }
    MockRecorder* mock() const { return mock_; }
    // Listening back, whose live changes are noted while it is on (none:
    // never listening back).
    void setListeningBack(const songmap::ListeningBack* listening);

    // ---- Operations ----------------------------------------------------------

    // Fader to `db` (clamped to -60…+6 in steps of 0.1); throttled per lane.
    Q_INVOKABLE void setGain(const QString& role, double db);
    // Fader back to the lane's default.
    Q_INVOKABLE void resetGain(const QString& role);
    Q_INVOKABLE void toggleMute(const QString& role);
    Q_INVOKABLE void toggleSolo(const QString& role);
    // A take lane on or off; shown as pending until the engine confirms.
    Q_INVOKABLE void toggleActive(const QString& role);
    // Asks the engine to delete a take lane.
    Q_INVOKABLE void removeTake(const QString& role);
    // The n-th take lane (1-based, display order) on or off; other n do nothing.
    Q_INVOKABLE void toggleYouLane(int n);

    // May a mixer request be made now; shows the old-engine notice (at most
    // every 4 s) when not.
    bool requireMixer();
    // One "gain_db" request, now.
    void sendGain(const QString& role, double db);
    // The gain timer's body: sends the newest waiting value of the role.
    void flushPendingGain(const QString& role);
    // Tells of a failed "track" request.
    void handleTrackReply(int status, const QString& body);
    // Publishes a lane list built from a snapshot (the recorder's, with the
    // recording mock's lanes), with the overrides and pending toggles merged.
    void publishLanes(QList<engine::LaneModel> lanes);

    // ---- Readers -------------------------------------------------------------

    // The client's take lanes in display order.
    QList<engine::LaneModel> takeLanes() const;
    Q_INVOKABLE QStringList takeRoles() const;

    const MixOverrides& mixOverride() const { return mixOverride_; }
    const PendingToggles& pendingActive() const { return pendingActive_; }
    QVariantMap pendingActiveMap() const;
    const QHash<QString, double>& gainPending() const { return gainPending_; }

signals:
    void pendingActiveChanged();

private:
    // Merges the overrides and pending toggles into a lane list built from a
    // snapshot, just before it is published.
    void reconcileMix(QList<engine::LaneModel>& lanes);
    void setPendingActive(const PendingToggles& pending);
    void sendTrack(const QJsonObject& request);
    void noteLiveChangeWhileReviewing();
    // The first published lane of the role, changed by `edit` and published.
    template <typename Edit> bool editLane(const QString& role, Edit edit);
    const engine::LaneModel* laneOf(const QString& role) const;
    void toggleFlag(const QString& role, bool engine::LaneModel::*flag,
                    std::optional<bool> MixOverride::*wanted, const char* key);

    engine::EngineClient& client_;
    engine::LanesWriter lanesShown_;
    Hooks hooks_;
    MockRecorder* mock_ = nullptr;
    QPointer<const songmap::ListeningBack> listening_;
    MixOverrides mixOverride_;
    PendingToggles pendingActive_;
    QHash<QString, double> gainLastSent_;
    QHash<QString, double> gainPending_;
    QHash<QString, engine::TimeBase::Handle> gainTimers_;
    double lastMixerNotice_ = engine::distantPast;
};

// The meter rule: the level falls with a time constant of 0.2 s after it
// arrived, the held peak by 0.5 per second. (level, hold) at `now`.
QPointF meterRead(const engine::LiveMix::Meter& meter, double now);

} // namespace lanes
