#pragma once

#include "engine/model/Appliers.h"
#include "engine/model/ClientReadings.h"
#include "engine/model/ClockSource.h"
#include "engine/model/EnginePhase.h"
#include "engine/model/EngineStatus.h"
#include "engine/model/ExportUI.h"
#include "engine/model/KeyOptionListModel.h"
#include "engine/model/LaneListModel.h"
#include "engine/model/LinkHost.h"
#include "engine/model/LiveClock.h"
#include "engine/model/LiveMix.h"
#include "engine/model/PlayFeedback.h"
#include "engine/model/SongMapModel.h"
#include "engine/model/TimeBase.h"
#include "engine/model/TimingProbes.h"
#include "engine/model/Toast.h"
#include "engine/model/ToastModel.h"
#include "engine/wire/SongWire.h"

#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kit {
class ClientSetters; // tests only: sets the state of a client without an engine
}

namespace engine {

struct Snapshot;

// A loop length sent to the engine and not yet confirmed, with the time it
// was asked for. A pair: it has no equality, so every assignment notifies.
struct LoopRequest {
    std::optional<qint64> bars;
    double at = 0;
};

// How the client reaches the engine's actions. The engine link implements
// it; without one, nothing is sent.
class ActionSender {
public:
    virtual ~ActionSender() = default;
    // Fire and forget.
    virtual void act(const QString& name, const QJsonValue& value) = 0;
    // `done` runs on the main thread with the HTTP status (0 without an
    // answer) and the body text.
    virtual void actWithReply(const QString& name, const QJsonValue& value,
                              std::function<void(int status, const QString& body)> done) = 0;
    // As actWithReply, for a request the engine answers only when something
    // long is over (a seed recording): it waits up to `timeoutSeconds`.
    // Senders without a time limit of their own use the usual one.
    virtual void actWithReplyWithin(const QString& name, const QJsonValue& value,
                                    double timeoutSeconds,
                                    std::function<void(int status, const QString& body)> done) {
        Q_UNUSED(timeoutSeconds);
        actWithReply(name, value, std::move(done));
    }
    // Blocks for at most `timeoutSeconds`; true only for status 200.
    virtual bool actWithTimeout(const QString& name, const QJsonValue& value,
                                double timeoutSeconds) = 0;
};

// The one observable model every view reads: the engine connection, the
// song and transport, keys, lanes, song map, knobs, pads, status, export and
// toasts. Observed properties notify only when their value really changes;
// what the client keeps besides them is private and changes only through the
// operations below. Everything runs on the main thread. The engine link
// drives the connection through the LinkHost side. Window state (whether the
// window is on screen, the export menu) belongs to the application's shell,
// which combines `motionWanted` with its window into the surface's motion.
class EngineClient : public QObject, public LinkHost {
    Q_OBJECT

    // Connection and engine process
    Q_PROPERTY(engine::EnginePhase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool stale READ stale NOTIFY staleChanged)
    Q_PROPERTY(bool engineStopped READ engineStopped NOTIFY engineStoppedChanged)

    // What the connected engine can do (see the readers below)
    Q_PROPERTY(bool engineHasTransport READ engineHasTransport NOTIFY engineHasTransportChanged)
    Q_PROPERTY(bool engineHasRecording READ engineHasRecording NOTIFY engineHasRecordingChanged)
    Q_PROPERTY(bool engineHasMixer READ engineHasMixer NOTIFY engineHasMixerChanged)
    Q_PROPERTY(bool engineHasReview READ engineHasReview NOTIFY engineHasReviewChanged)

    // Song and transport
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(engine::KeyOptionListModel* options READ options CONSTANT)
    Q_PROPERTY(QVariant armed READ armedValue NOTIFY armedChanged)
    Q_PROPERTY(engine::SongMapModel map READ map NOTIFY mapChanged)
    Q_PROPERTY(QVariantMap knobs READ knobsValue NOTIFY knobsChanged)
    Q_PROPERTY(QVariantList pads READ padsValue NOTIFY padsChanged)
    Q_PROPERTY(engine::EngineStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString transport READ transport NOTIFY transportChanged)
    Q_PROPERTY(bool songComplete READ songComplete NOTIFY songCompleteChanged)
    Q_PROPERTY(QVariant loopBars READ loopBarsValue NOTIFY loopBarsChanged)
    Q_PROPERTY(QVariant loopRequest READ loopRequestValue NOTIFY loopRequestChanged)
    Q_PROPERTY(engine::PlayFeedback* feedback READ feedback CONSTANT)

    // Mix
    Q_PROPERTY(engine::LaneListModel* lanes READ lanes CONSTANT)

    // Export, toasts, motion
    Q_PROPERTY(engine::ExportUI exportState READ exportState NOTIFY exportChanged)
    Q_PROPERTY(engine::ToastModel* toasts READ toasts CONSTANT)
    Q_PROPERTY(bool motionWanted READ motionWanted NOTIFY motionWantedChanged)

public:
    // `time` defaults to the wall clock and QTimer.
    explicit EngineClient(std::unique_ptr<TimeBase> time = {}, QObject* parent = nullptr);
    ~EngineClient() override;
    EngineClient(const EngineClient&) = delete;
    EngineClient& operator=(const EngineClient&) = delete;

    // ---- Seams for the engine link and the features ------------------------

    TimeBase& timeBase() const { return *time_; }
    Q_INVOKABLE double now() const { return time_->now(); }

    void setActionSender(std::unique_ptr<ActionSender> sender);
    // Forwarded to the sender; nothing is sent without one.
    void act(const QString& name, const QJsonValue& value = QJsonValue());
    void actWithReply(const QString& name, const QJsonValue& value,
                      std::function<void(int status, const QString& body)> done);
    void actWithReplyWithin(const QString& name, const QJsonValue& value, double timeoutSeconds,
                            std::function<void(int status, const QString& body)> done);
    bool actWithTimeout(const QString& name, const QJsonValue& value, double timeoutSeconds);

    // Installs a feature's snapshot applier in its fixed place (replacing
    // one installed there before).
    void registerApplier(ApplierSlot slot, SnapshotApplier applier);
    bool hasApplier(ApplierSlot slot) const;

    // ---- What the client reads of its features ------------------------------

    // Each is registered once, by the install function of the feature that
    // keeps it (a later registration replaces it); unregistered, it reads as
    // that feature being absent.
    void readListeningFrom(std::function<ListeningState()> read);
    void readRecordingBusyFrom(std::function<bool()> read);
    void readRecordingImitationFrom(std::function<std::optional<RecordingImitation>()> read);
    void readLibraryFrom(std::function<LibraryReadiness()> read);
    // The user's energy arc, shown on the song map instead of the engine's
    // curve while it holds.
    void readMapEnergyFrom(std::function<std::optional<QList<double>>()> read);
    // The notice of a finished export with stems.
    void setStemsNotice(std::function<Toast(const ExportUI&)> notice);
    // Runs when the socket fails: what a feature keeps per connection.
    void onConnectionLost(std::function<void()> forget);
    // Runs once, in order, when the application ends, before the engine is
    // asked to shut down (while it still answers).
    void onWillTerminate(std::function<void()> step);
    void runWillTerminate() const;
    // The test hooks' probes, while the hooks are on (null otherwise).
    void setProbes(TimingProbes* probes) { probes_ = probes; }
    TimingProbes* probes() const { return probes_; }

    ListeningState listening() const;
    bool recordingBusy() const;
    std::optional<RecordingImitation> recordingImitation() const;
    LibraryReadiness libraryReadiness() const;
    std::optional<QList<double>> mapEnergyOverride() const;

    // ---- The engine link's side ---------------------------------------------

    // The socket failed: not connected, and the features forget what they
    // keep per connection (onConnectionLost).
    void connectionLost() override;
    void noteEngineDeath() override { sawEngineDeath_ = true; }
    bool engineAnnouncedShutdown() const override;
    int engineClients() const override;
    void applySnapshot(const Snapshot& snapshot) override { apply(snapshot); }
    double clockAnchorTime() const override { return clock_.anchorTime; }

    // ---- The apply step -----------------------------------------------------

    // Applies one decoded, sanitised snapshot: the client's own state first,
    // then the features' appliers in their order. Never fails.
    void apply(const Snapshot& snapshot);
    // A snapshot has been applied since the client was made.
    bool sawFirstSnapshot() const { return sawFirstSnapshot_; }

    // ---- What the engine sent last, before the client's own merging ----------

    // Its transport text ("playing", "paused", "stopped").
    const QString& serverTransport() const { return serverTransport_; }
    // Its lanes, before the mixer's and the recording mock's changes.
    const QList<LaneModel>& serverLanes() const { return serverLanes_; }
    // Its default gain per lane role, for lanes that carry none of their own.
    const ServerDefaults& serverDefaults() const { return serverDefaults_; }
    // Its energy curve over the song (the map shows the user's arc instead
    // while one holds). The apply step writes it; serverEnergyChanged tells
    // when it differs from the last one received.
    const QList<double>& serverEnergy() const { return serverEnergy_; }
    // Its tempo note as last announced (a new one is toasted once).
    const std::optional<QString>& lastTempoNote() const { return lastTempoNote_; }

    // ---- The engine's life --------------------------------------------------------

    // The engine died or was relaunched since the player last chose what to do
    // about the song (the recover offer reads it).
    bool sawEngineDeath() const { return sawEngineDeath_; }
    void forgetEngineDeath() { sawEngineDeath_ = false; }

    // ---- Knobs --------------------------------------------------------------------

    // The user turned the knob at time `at`: for a short while the snapshots'
    // value for it is not shown, and a turned length knob no longer follows
    // the song's length.
    void noteKnobTouched(const QString& name, double at) { knobTouched_.insert(name, at); }
    std::optional<double> knobTouchedAt(const QString& name) const;
    // The player turned the knob `name` to `value`: it shows at once.
    void knobTurned(const QString& name, double value);

    // ---- Loop and song map ------------------------------------------------------

    // A loop length (or none) was asked of the engine at `at`: it shows until
    // a snapshot confirms it or a moment passes (the apply step clears it).
    void loopRequested(std::optional<qint64> bars, double at);
    // The energy the song map draws between snapshots: the user's arc while it
    // holds, or the engine's again (SUMMON's part). The next snapshot's map
    // takes over.
    void showMapEnergy(const QList<double>& energy);

    // ---- Toasts ---------------------------------------------------------------

    // Posts a notice for `seconds` (3 to 20).
    void toast(Toast toast, double seconds);
    // Posts the notice of a result the player's own request brought (an
    // export, a save): a visible notice with the same texts (the same file
    // again) gives it its place, so that it shows as the news it is.
    void announce(Toast toast, double seconds);
    // Closes the toast with that id, or the newest one without an id.
    void dismissToast(std::optional<QUuid> id);
    // For the toast view's close button: an id (text or UUID), or nothing.
    Q_INVOKABLE void dismissToast(const QVariant& id);
    ToastModel* toasts() const { return toasts_; }

    // ---- Export ---------------------------------------------------------------

    // An export was asked of the engine, of the mix alone or with a WAV per
    // lane: it shows as rendering from now until the engine answers.
    void exportStarted(bool stems);
    // An export was started here (the engine's, or the recording mock's):
    // its result is news, even when an earlier export had the same one.
    void exportAskedHere();
    // Announces the current export result as the engine's snapshot reports
    // it: once per result, and a result already announced stays silent, unless
    // it is that of the export started here, reported rendering since.
    void announceExport();
    // Announces the result of the export started here (its reply, or the
    // mock's result): once for that export, whatever was announced before.
    void announceOwnExport();
    // The last export result announced (or already there at start).
    const std::optional<QString>& lastToastedExport() const { return lastToastedExport_; }

    // ---- Motion -------------------------------------------------------------------

    // The song wants the surface to animate: it plays, records or renders an
    // export, or something asked for motion a moment ago. The window shows it
    // only while it is on screen (the shell's part).
    bool motionWanted() const { return motionWanted_; }
    // Keeps motion wanted for at least `seconds`.
    void keepMotion(double seconds);
    // Takes the rule again (the apply step does after every snapshot).
    void refreshMotion();

    // ---- The live clock and meters (plain, never notify) ----------------------

    // The clock has one writer at a time: the apply step from the engine's
    // snapshots, or the in-app mock that drives it now (ClockSource). Readers
    // take it const.
    const LiveClock& clock() const { return clock_; }
    // A mock adds itself while it exists and removes itself before it goes.
    void addClockSource(const ClockSource& source);
    void removeClockSource(const ClockSource& source);
    // The one place the writer is chosen: the first source that drives the
    // clock, or nothing while the snapshots do.
    const ClockSource* clockDriver() const;
    // The clock to re-anchor, for the source that drives it now; nothing for
    // any other.
    LiveClock* drivenClock(const ClockSource& source);
    // The phase of a lane the engine does not send (a mock's own lane), set
    // from the clock's beats at that moment, or forgotten.
    void setLanePhase(const QString& role, const LiveClock::LanePhase& phase);
    void removeLanePhase(const QString& role);
    LiveMix& mix() { return mix_; }
    const LiveMix& mix() const { return mix_; }
    Q_INVOKABLE double playheadBarAt(double t) const { return map_.playheadBar(clock_, t); }

    // ---- Observed state ---------------------------------------------------------

    EnginePhase phase() const override { return phase_; }
    bool connected() const override { return connected_; }
    bool ready() const { return ready_; }
    bool stale() const { return stale_; }
    bool engineStopped() const { return engineStopped_; }
    // Capabilities: each follows from what the engine's snapshots carry, so an
    // older engine that never sends the data leaves the feature off (and the
    // feature says that a newer sound engine is needed).
    // Transport, export and song-end blocks: pause, seeking on the map and
    // the engine's own reveal of an export.
    bool engineHasTransport() const { return engineHasTransport_; }
    // A recording, input or monitor block: recording and the remembered input.
    bool engineHasRecording() const { return engineHasRecording_; }
    // A master meter, lane gains or a next recording role: the lane mixer
    // (gain, mute, solo, takes) and the footer's mixer readouts.
    bool engineHasMixer() const { return engineHasMixer_; }
    // A review block: listening back, branching from an earlier bar and
    // section navigation.
    bool engineHasReview() const { return engineHasReview_; }
    bool running() const { return running_; }
    KeyOptionListModel* options() const { return options_; }
    const QList<KeyOption>& optionList() const { return options_->rows(); }
    std::optional<qint64> armed() const { return armed_; }
    const SongMapModel& map() const { return map_; }
    const Knobs& knobs() const { return knobs_; }
    const QList<Pad>& pads() const { return pads_; }
    const EngineStatus& status() const { return status_; }
    const QString& transport() const { return transport_; }
    bool songComplete() const { return songComplete_; }
    std::optional<qint64> loopBars() const { return loopBars_; }
    const std::optional<LoopRequest>& loopRequest() const { return loopRequest_; }
    // The player's own touches: hit counters, holds and hover.
    PlayFeedback* feedback() const { return feedback_; }
    LaneListModel* lanes() const { return lanes_; }
    const QList<LaneModel>& laneList() const { return lanes_->rows(); }
    const ExportUI& exportState() const { return export_; }

    // QML forms of the optional and record values.
    QVariant armedValue() const;
    QVariantMap knobsValue() const;
    QVariantList padsValue() const;
    QVariant loopBarsValue() const;
    QVariant loopRequestValue() const;

signals:
    void phaseChanged();
    void connectedChanged();
    void readyChanged();
    void staleChanged();
    void engineHasTransportChanged();
    void engineStoppedChanged();
    void runningChanged();
    void armedChanged();
    void mapChanged();
    void knobsChanged();
    void padsChanged();
    void statusChanged();
    void transportChanged();
    void songCompleteChanged();
    void loopBarsChanged();
    void loopRequestChanged();
    void engineHasRecordingChanged();
    void engineHasMixerChanged();
    void engineHasReviewChanged();
    void exportChanged();
    void motionWantedChanged();
    void serverEnergyChanged();

private:
    // The setters: the apply step's, the link's (through LinkHost) and those of
    // the owners' writers (ClientWriters.h). Every assignment follows the
    // setter rule: an equal value notifies nobody (the loop request excepted:
    // a pair always notifies).
    friend class LanesWriter;
    friend class ExportWriter;
    friend class kit::ClientSetters;
    void setPhase(const EnginePhase& phase) override;
    void setConnected(bool connected);
    void setReady(bool ready);
    void setStale(bool stale) override;
    void setEngineHasTransport(bool value);
    void setEngineStopped(bool stopped) override;
    void setRunning(bool running);
    void setOptions(const QList<KeyOption>& options);
    void setArmed(std::optional<qint64> armed);
    void setMap(const SongMapModel& map);
    void setKnobs(const Knobs& knobs);
    void setPads(const QList<Pad>& pads);
    void setStatus(const EngineStatus& status);
    void setTransport(const QString& transport);
    void setSongComplete(bool complete);
    void setLoopBars(std::optional<qint64> bars);
    void setLoopRequest(std::optional<LoopRequest> request);
    void setLanes(const QList<LaneModel>& lanes);
    void setEngineHasRecording(bool value);
    void setEngineHasMixer(bool value);
    void setEngineHasReview(bool value);
    void setExport(const ExportUI& exportState);
    void setServerEnergy(const QList<double>& samples);
    void mergeExport(const Snapshot& snapshot, double now);
    // Posts the notice of the current export result, whose key is `key`.
    void postExportNotice(const QString& key);
    void runApplier(ApplierSlot slot, const Snapshot& snapshot, double now);
    void setMotionWanted(bool wanted);

    std::unique_ptr<TimeBase> time_;
    std::unique_ptr<ActionSender> sender_;
    std::array<SnapshotApplier, applierSlotCount> appliers_;
    std::function<ListeningState()> listening_;
    std::function<bool()> recordingBusy_;
    std::function<std::optional<RecordingImitation>()> recordingImitation_;
    std::function<LibraryReadiness()> library_;
    std::function<std::optional<QList<double>>()> mapEnergy_;
    std::function<Toast(const ExportUI&)> stemsNotice_;
    std::vector<std::function<void()>> connectionLostSteps_;
    std::vector<std::function<void()>> willTerminateSteps_;
    QPointer<TimingProbes> probes_;

    LiveClock clock_;
    std::vector<const ClockSource*> clockSources_;
    LiveMix mix_;

    EnginePhase phase_;
    bool connected_ = false;
    bool ready_ = false;
    bool stale_ = false;
    bool engineHasTransport_ = false;
    bool engineStopped_ = false;
    bool running_ = false;
    KeyOptionListModel* options_;
    std::optional<qint64> armed_;
    SongMapModel map_;
    Knobs knobs_;
    QList<Pad> pads_;
    EngineStatus status_;
    QString transport_ = QStringLiteral("stopped");
    bool songComplete_ = false;
    std::optional<qint64> loopBars_;
    std::optional<LoopRequest> loopRequest_;
    PlayFeedback* feedback_;
    LaneListModel* lanes_;
    bool engineHasRecording_ = false;
    bool engineHasMixer_ = false;
    bool engineHasReview_ = false;
    ExportUI export_;
    bool exportStemsAsked_ = false; // the export being rendered has stems
    std::optional<QString> lastToastedExport_;
    // The export started here awaits its announcement; the engine has
    // reported it rendering since it started.
    bool ownExportAwaited_ = false;
    bool ownExportReportedRendering_ = false;
    ToastModel* toasts_;
    bool motionWanted_ = false;
    double motionUntil_ = distantPast;
    std::optional<TimeBase::Handle> motionTimer_;

    // Connection and the engine's life
    std::optional<EngineWire> engineWire_; // the engine block of the last snapshot
    bool sawFirstSnapshot_ = false;
    bool sawEngineDeath_ = false;
    // What the engine sent last
    QString serverTransport_ = QStringLiteral("stopped");
    QList<LaneModel> serverLanes_;
    ServerDefaults serverDefaults_;
    QList<double> serverEnergy_;
    std::optional<QString> lastTempoNote_;
    QHash<QString, double> knobTouched_; // knob name to when the user turned it

    // The newest readable log line is looked up again only when the log
    // changed.
    QStringList lastLogSeen_;
    QString lastReadableLine_;
};

} // namespace engine
