#pragma once

#include "engine/model/LaneModel.h"
#include "lanes/model/LiveRec.h"
#include "lanes/model/RecRecords.h"
#include "lanes/model/Recording.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

namespace engine {
class EngineClient;
struct Snapshot;
} // namespace engine

namespace songmap {
class ListeningBack;
}

namespace lanes {

class Mixer;
class MockRecorder;

// The engine's recorder as the client mirrors it: the recording state from
// every snapshot, the live input level and peaks of the take being recorded,
// the published lane list (the engine's lanes, the mock's takes and the
// mixer's overrides), the R key and the "rec" requests, and the latency trim.
// The engine runs the recording state machine; this never moves it by itself.
// What the transport reads of it and asks of it is its lanes::Recording.
class Recorder final : public lanes::Recording {
    Q_OBJECT
    Q_PROPERTY(bool inputPanelOpen READ inputPanelOpen WRITE setInputPanelOpen NOTIFY
                   inputPanelOpenChanged)
    // The in-app recording mock answers in place of the engine's recorder.
    Q_PROPERTY(bool mockPresent READ mockPresent NOTIFY mockChanged)

public:
    static constexpr double toastSeconds = 5;
    static constexpr double trimLimitMs = 100;

    // Seams the diagnostics and play features fill when they are installed.
    struct Hooks {
        // The test hooks' record of each new recording state.
        std::function<void(const RecUI&)> writeRecState;
        // The test hooks' trim log.
        std::function<void(const QString& line)> appendTrimLog;
        // The ATMOS mock's lane, added to the published list while it runs.
        std::function<void(QList<engine::LaneModel>& lanes)> addMockLanes;
    };

    Recorder(engine::EngineClient& client, Mixer& mixer, QObject* parent = nullptr);

    Hooks& hooks() { return hooks_; }
    void setMock(MockRecorder* mock);
    MockRecorder* mock() const { return mock_; }
    bool mockPresent() const { return mock_ != nullptr; }
    // Listening back, during which R does not arm (none: never listening
    // back).
    void setListeningBack(const songmap::ListeningBack* listening);

    // ---- Appliers --------------------------------------------------------------

    // Every snapshot, first of all features: the tempo and the rec block.
    void applyRecSnapshot(const engine::Snapshot& snapshot, double now);
    // One rec block (the engine's, or the mock's).
    void applyRecWire(const engine::RecWire& wire, double now);
    // Publishes the lane list: the snapshot's lanes (with the mock's mix and
    // takes while it runs), reconciled with the mixer's overrides.
    void applyLanes();

    // ---- Operations ----------------------------------------------------------

    void recKey() override;
    void sendRec(const QString& action) override;
    void handleRecReply(int status, const QString& body);
    // Moves future takes by `ms` (whole, -100…+100).
    Q_INVOKABLE void setLatencyTrim(double ms);
    void handleLatencyTrimReply(int status, const QString& body, double ms);

    // ---- State -----------------------------------------------------------------

    const RecUI& rec() const override { return rec_; }
    void setRec(const RecUI& rec);
    bool inputPanelOpen() const { return inputPanelOpen_; }
    void setInputPanelOpen(bool open);
    QString recTargetRole() const override;
    bool wantsOverdub() const override;
    QString nextTakeRole() const;

    LiveRec& live() { return live_; }
    const LiveRec& live() const override { return live_; }
    // (level, hold) of the input meter at time t.
    Q_INVOKABLE QPointF levelAt(double t) const;
    std::optional<QString> lastRecError() const { return lastRecError_; }

signals:
    void inputPanelOpenChanged();
    void mockChanged();

private:
    void refreshTarget();
    bool hasLoop() const;
    void notice(const QString& title, const QString& detail);
    void appendTrimLog(const QString& line);

    engine::EngineClient& client_;
    Mixer& mixer_;
    Hooks hooks_;
    MockRecorder* mock_ = nullptr;
    QPointer<const songmap::ListeningBack> listening_;
    RecUI rec_;
    LiveRec live_;
    std::optional<QString> lastRecError_;
    bool inputPanelOpen_ = false;
    QString shownTarget_;
    bool shownOverdub_ = false;
};

// A trim log value: a real with at least one decimal ("-12.0", "3.5").
QString trimText(double ms);

} // namespace lanes
