/*
 * Holds the state the views observe and sits between them, the engine link and the features.
 * Requests go out through the installed sender; results come back into the setters, which notify
 * only on a real change. Features plug in as stored functions that the client calls when it needs
 * their state, with a neutral default while none is registered. The export part combines the
 * current result with a few flags to announce each result once, and the motion part derives one
 * flag from transport, recording, export and a deadline kept by a timer.
 */
#include "engine/model/EngineClient.h"

#include "engine/model/ChangeOnly.h"
#include "engine/model/ExportNotice.h"
#include "platform/WavLength.h"

namespace engine {

namespace {

// An empty optional becomes an invalid QVariant, which QML reads as undefined, so "no value" stays
// distinct from 0.
template <typename T> QVariant optionalValue(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

// The timer fires this many seconds after the deadline, so that refreshMotion already finds the
// deadline passed. Firing a little early would leave motion wanted with no timer left to end it.
constexpr double motionTimerMargin = 0.05;
constexpr double stemsToastSeconds = 16;

} // namespace

// Members are built in the order the class declares them: time_ comes first because the clock and
// the toast model use it at once. The callback given to the toast model reaches motionUntil_ and
// motionTimer_, which are declared after toasts_, so it must not run before construction is over.
EngineClient::EngineClient(std::unique_ptr<TimeBase> time, QObject* parent)
    : QObject(parent)
    , time_(time ? std::move(time) : std::make_unique<SystemTimeBase>())
    , clock_(time_->now())
    , options_(new KeyOptionListModel(this))
    , pads_(defaultPads())
    , feedback_(new PlayFeedback(this))
    , lanes_(new LaneListModel(this))
    , toasts_(new ToastModel(
          *time_, [this](double seconds) { keepMotion(seconds); }, this)) {}

EngineClient::~EngineClient() {
    // Children (the toast model, feature objects) may cancel their timers
    // with the time base as they go, so they go while it still exists.
    if (motionTimer_) {
        // The timer's callback uses this client, so it must not outlive it.
        time_->cancel(*motionTimer_);
    }
    // A copy of the list, because each deleted child takes itself out of the parent's own list
    // during the loop.
    const QObjectList children = this->children();
    qDeleteAll(children);
}

// ---- Seams ---------------------------------------------------------------------

void EngineClient::setActionSender(std::unique_ptr<ActionSender> sender) {
    sender_ = std::move(sender);
}

void EngineClient::act(const QString& name, const QJsonValue& value) {
    if (sender_) {
        sender_->act(name, value);
    }
}

// Without a sender `done` is dropped and never runs, so a caller must not count on it to end a
// waiting state.
void EngineClient::actWithReply(const QString& name, const QJsonValue& value,
                                std::function<void(int, const QString&)> done) {
    if (sender_) {
        sender_->actWithReply(name, value, std::move(done));
    }
}

void EngineClient::actWithReplyWithin(const QString& name, const QJsonValue& value,
                                      double timeoutSeconds,
                                      std::function<void(int, const QString&)> done) {
    if (sender_) {
        sender_->actWithReplyWithin(name, value, timeoutSeconds, std::move(done));
    }
}

bool EngineClient::actWithTimeout(const QString& name, const QJsonValue& value,
                                  double timeoutSeconds) {
    return sender_ && sender_->actWithTimeout(name, value, timeoutSeconds);
}

// Installing an empty applier empties the slot again, and hasApplier then answers false. A slot
// outside the array is stopped by at().
void EngineClient::registerApplier(ApplierSlot slot, SnapshotApplier applier) {
    appliers_.at(static_cast<std::size_t>(slot)) = std::move(applier);
}

bool EngineClient::hasApplier(ApplierSlot slot) const {
    return static_cast<bool>(appliers_.at(static_cast<std::size_t>(slot)));
}

// ---- What the client reads of its features -------------------------------------------

void EngineClient::readListeningFrom(std::function<ListeningState()> read) {
    listening_ = std::move(read);
}
void EngineClient::readRecordingBusyFrom(std::function<bool()> read) {
    recordingBusy_ = std::move(read);
}
void EngineClient::readRecordingImitationFrom(
    std::function<std::optional<RecordingImitation>()> read) {
    recordingImitation_ = std::move(read);
}
void EngineClient::readLibraryFrom(std::function<LibraryReadiness()> read) {
    library_ = std::move(read);
}
void EngineClient::readMapEnergyFrom(std::function<std::optional<QList<double>>()> read) {
    mapEnergy_ = std::move(read);
}
void EngineClient::setStemsNotice(std::function<Toast(const ExportUI&)> notice) {
    stemsNotice_ = std::move(notice);
}
void EngineClient::onConnectionLost(std::function<void()> forget) {
    connectionLostSteps_.push_back(std::move(forget));
}
void EngineClient::onWillTerminate(std::function<void()> step) {
    willTerminateSteps_.push_back(std::move(step));
}

// Steps run in the order they were registered and stay registered, so calling this once is up to
// the caller. A step must not register another one here: growing the vector would invalidate the
// loop's iterators.
void EngineClient::runWillTerminate() const {
    for (const auto& step : willTerminateSteps_) {
        if (step) {
            step();
        }
    }
}

ListeningState EngineClient::listening() const {
    return listening_ ? listening_() : ListeningState{};
}
bool EngineClient::recordingBusy() const {
    return recordingBusy_ && recordingBusy_();
}
std::optional<RecordingImitation> EngineClient::recordingImitation() const {
    return recordingImitation_ ? recordingImitation_() : std::nullopt;
}
LibraryReadiness EngineClient::libraryReadiness() const {
    return library_ ? library_() : LibraryReadiness{};
}
std::optional<QList<double>> EngineClient::mapEnergyOverride() const {
    return mapEnergy_ ? mapEnergy_() : std::nullopt;
}

// ---- The engine link's side --------------------------------------------------------

void EngineClient::connectionLost() {
    // Goes first, so that each step below already reads the client as not connected. The steps run
    // even if it was not connected before.
    setConnected(false);
    for (const auto& forget : connectionLostSteps_) {
        if (forget) {
            forget();
        }
    }
}

// False as well while no engine block has been received, since nothing was announced then.
bool EngineClient::engineAnnouncedShutdown() const {
    return engineWire_ && engineWire_->shuttingDown;
}

int EngineClient::engineClients() const {
    return engineWire_ ? static_cast<int>(engineWire_->clients) : 0;
}

std::optional<double> EngineClient::knobTouchedAt(const QString& name) const {
    const auto it = knobTouched_.constFind(name);
    return it != knobTouched_.cend() ? std::optional<double>(*it) : std::nullopt;
}

// ---- Toasts --------------------------------------------------------------------

void EngineClient::toast(Toast toast, double seconds) {
    toasts_->post(std::move(toast), seconds);
}

void EngineClient::announce(Toast toast, double seconds) {
    toasts_->replace(std::move(toast), seconds);
}

void EngineClient::dismissToast(std::optional<QUuid> id) {
    toasts_->dismiss(id);
}

// Only a missing id means the newest toast. Text that is not a UUID parses to a null one and
// closes nothing, so a bad id cannot close some other toast.
void EngineClient::dismissToast(const QVariant& id) {
    if (!id.isValid() || id.isNull()) {
        toasts_->dismiss(std::nullopt);
        return;
    }
    const QUuid uuid = id.userType() == QMetaType::QUuid ? id.toUuid() : QUuid(id.toString());
    if (!uuid.isNull()) {
        toasts_->dismiss(uuid);
    }
}

// ---- Export ----------------------------------------------------------------------

void EngineClient::exportStarted(bool stems) {
    // The flags are set before setExport notifies, so whoever reacts to the new state finds them
    // already right. The stems choice is kept for the notice, which is worded only when the result
    // arrives.
    exportStemsAsked_ = stems;
    exportAskedHere();
    ExportUI rendering;
    rendering.state = ExportUI::State::Rendering;
    rendering.startedAt = now();
    setExport(rendering);
}

void EngineClient::exportAskedHere() {
    ownExportAwaited_ = true;
    // Cleared for each new export: a rendering report that belonged to an earlier one must not
    // vouch for this one's result.
    ownExportReportedRendering_ = false;
}

// No key means the current state has nothing to announce, and the flags stay as they are for a
// later call.
void EngineClient::announceExport() {
    const std::optional<QString> key = exportToastKey(export_);
    if (!key) {
        return;
    }
    // A result the engine reports after it reported the export started here
    // rendering is that export's, even when an earlier one had the same.
    const bool ownResult = ownExportAwaited_ && ownExportReportedRendering_;
    // If the same file is exported twice, the second result has the key of the first. While the
    // old result is still reported, the key matches and this stays silent; once rendering has been
    // reported in between, the same key is announced again.
    if (key == lastToastedExport_ && !ownResult) {
        return;
    }
    postExportNotice(*key);
}

// The reply and the snapshot can arrive in either order. Whichever announces first clears
// ownExportAwaited_, and the other then finds the result already announced. Without a key the
// export stays awaited.
void EngineClient::announceOwnExport() {
    if (!ownExportAwaited_) {
        announceExport(); // the snapshot announced it already, or it was not started here
        return;
    }
    if (const std::optional<QString> key = exportToastKey(export_)) {
        postExportNotice(*key);
    }
}

void EngineClient::postExportNotice(const QString& key) {
    // The result counts as announced from here on, even if no notice comes of it below, as with
    // stems while no stems notice is registered.
    lastToastedExport_ = key;
    ownExportAwaited_ = false;
    ownExportReportedRendering_ = false;
    const bool withStems =
        export_.state == ExportUI::State::Done && export_.stems && !export_.stems->isEmpty();
    std::optional<ExportNotice> notice;
    if (withStems) {
        // The stems notice belongs to the lanes feature.
        if (stemsNotice_) {
            notice = ExportNotice{stemsNotice_(export_), stemsToastSeconds};
        }
    } else {
        notice = exportNotice(export_, exportStemsAsked_);
    }
    if (notice) {
        announce(std::move(notice->toast), notice->seconds);
    }
}

// ---- Motion -----------------------------------------------------------------------

void EngineClient::keepMotion(double seconds) {
    const double until = time_->now() + seconds;
    // The deadline only moves outwards. After 10 seconds asked at 100 it is 110; 3 more asked at
    // 102 would end at 105, so the running timer stays. A later deadline replaces the timer, so at
    // most one is pending.
    if (until > motionUntil_) {
        motionUntil_ = until;
        if (motionTimer_) {
            time_->cancel(*motionTimer_);
        }
        motionTimer_ = time_->schedule(seconds + motionTimerMargin, *this, [this] {
            // The handle is spent once the timer has fired; clearing it keeps keepMotion and the
            // destructor from cancelling it later.
            motionTimer_.reset();
            refreshMotion();
        });
    }
    refreshMotion();
}

// Works out the answer afresh from all four reasons, so one ending does not stop motion another
// still wants. The setters for transport and export do not call it, so code that changes them has
// to.
void EngineClient::refreshMotion() {
    const bool busy = transport_ == QLatin1String("playing") || recordingBusy() ||
                      export_.state == ExportUI::State::Rendering || time_->now() < motionUntil_;
    setMotionWanted(busy);
}

// ---- Setters ------------------------------------------------------------------------

void EngineClient::setPhase(const EnginePhase& phase) {
    publishIfChanged(this, phase_, phase, &EngineClient::phaseChanged);
}
void EngineClient::setConnected(bool connected) {
    publishIfChanged(this, connected_, connected, &EngineClient::connectedChanged);
}
void EngineClient::setReady(bool ready) {
    publishIfChanged(this, ready_, ready, &EngineClient::readyChanged);
}
void EngineClient::setStale(bool stale) {
    publishIfChanged(this, stale_, stale, &EngineClient::staleChanged);
}
void EngineClient::setEngineHasTransport(bool value) {
    publishIfChanged(this, engineHasTransport_, value, &EngineClient::engineHasTransportChanged);
}
void EngineClient::setEngineStopped(bool stopped) {
    publishIfChanged(this, engineStopped_, stopped, &EngineClient::engineStoppedChanged);
}
void EngineClient::setRunning(bool running) {
    publishIfChanged(this, running_, running, &EngineClient::runningChanged);
}
void EngineClient::setOptions(const QList<KeyOption>& options) {
    // The property is the list model itself and constant, so no signal of this class belongs to
    // it; new rows go into the same model. The lanes work the same way.
    options_->assign(options);
}
void EngineClient::setArmed(std::optional<qint64> armed) {
    publishIfChanged(this, armed_, armed, &EngineClient::armedChanged);
}
void EngineClient::setMap(const SongMapModel& map) {
    publishIfChanged(this, map_, map, &EngineClient::mapChanged);
}
void EngineClient::setServerEnergy(const QList<double>& samples) {
    publishIfChanged(this, serverEnergy_, samples, &EngineClient::serverEnergyChanged);
}
void EngineClient::setKnobs(const Knobs& knobs) {
    publishIfChanged(this, knobs_, knobs, &EngineClient::knobsChanged);
}
void EngineClient::setPads(const QList<Pad>& pads) {
    publishIfChanged(this, pads_, pads, &EngineClient::padsChanged);
}
void EngineClient::setStatus(const EngineStatus& status) {
    publishIfChanged(this, status_, status, &EngineClient::statusChanged);
}
void EngineClient::setTransport(const QString& transport) {
    publishIfChanged(this, transport_, transport, &EngineClient::transportChanged);
}
void EngineClient::setSongComplete(bool complete) {
    publishIfChanged(this, songComplete_, complete, &EngineClient::songCompleteChanged);
}
void EngineClient::setLoopBars(std::optional<qint64> bars) {
    publishIfChanged(this, loopBars_, bars, &EngineClient::loopBarsChanged);
}
void EngineClient::setLoopRequest(std::optional<LoopRequest> request) {
    publishIfChanged(this, loopRequest_, std::move(request), &EngineClient::loopRequestChanged);
}
void EngineClient::setLanes(const QList<LaneModel>& lanes) {
    lanes_->assign(lanes);
}
void EngineClient::setEngineHasRecording(bool value) {
    publishIfChanged(this, engineHasRecording_, value, &EngineClient::engineHasRecordingChanged);
}
void EngineClient::setEngineHasMixer(bool value) {
    publishIfChanged(this, engineHasMixer_, value, &EngineClient::engineHasMixerChanged);
}
void EngineClient::setEngineHasReview(bool value) {
    publishIfChanged(this, engineHasReview_, value, &EngineClient::engineHasReviewChanged);
}
void EngineClient::setExport(const ExportUI& exportState) {
    ExportUI next = exportState;
    // A finished export without its length takes it from its file, before
    // anything shows or announces the result: a WAV header is read at once.
    // The same result again keeps what was found the first time.
    if (next.state == ExportUI::State::Done && next.path && !next.seconds) {
        // Reports of one finished export repeat, and only the first reads the file; a length not
        // found then is not looked for again. A new export to the same path passes through
        // rendering first, so its file is read anew.
        const bool sameResult = export_.state == ExportUI::State::Done && export_.path == next.path;
        next.seconds = sameResult ? export_.seconds : platform::audioFileSeconds(*next.path);
    }
    // Compares the completed copy. With the length still missing, each repeated report would
    // differ from the stored result and notify for nothing.
    publishIfChanged(this, export_, next, &EngineClient::exportChanged);
}

void EngineClient::setMotionWanted(bool wanted) {
    publishIfChanged(this, motionWanted_, wanted, &EngineClient::motionWantedChanged);
}

// In-place changes always notify.

// ---- QML forms ------------------------------------------------------------------

QVariant EngineClient::armedValue() const {
    return optionalValue(armed_);
}
QVariant EngineClient::loopBarsValue() const {
    return optionalValue(loopBars_);
}

// Builds a fresh map on each read, so a change made to it in QML does not reach the client;
// knobTurned is the way in.
QVariantMap EngineClient::knobsValue() const {
    return {{QStringLiteral("energy"), knobs_.energy},
            {QStringLiteral("wander"), knobs_.wander},
            {QStringLiteral("length"), knobs_.length},
            {QStringLiteral("tone"), knobs_.tone}};
}

QVariantList EngineClient::padsValue() const {
    QVariantList out;
    out.reserve(pads_.size());
    for (const Pad& pad : pads_) {
        out.append(QVariantMap{{QStringLiteral("id"), pad.id},
                               {QStringLiteral("label"), pad.label},
                               {QStringLiteral("name"), pad.name}});
    }
    return out;
}

// Two levels of absence: undefined means no request is pending, while a map whose bars are
// undefined means that no loop was asked for. loopRequested with no bars at 12.5 gives such a map,
// with 12.5 as its time.
QVariant EngineClient::loopRequestValue() const {
    if (!loopRequest_) {
        return {};
    }
    return QVariantMap{{QStringLiteral("bars"), optionalValue(loopRequest_->bars)},
                       {QStringLiteral("at"), loopRequest_->at}};
}

} // namespace engine
