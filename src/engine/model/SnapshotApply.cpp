// The apply step: one decoded, sanitised snapshot into the client's state,
// then into the features' appliers in their fixed order.

#include "engine/model/EngineClient.h"
#include "engine/model/LaneTables.h"
#include "engine/model/LibraryAttention.h"
#include "engine/model/LiveClock.h"
#include "engine/model/ReadableLogLine.h"
#include "engine/model/SnapshotModels.h"
#include "engine/wire/Snapshot.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr double glideWindowBeats = 0.5;
constexpr double glideForward = 0.25;
constexpr double glideBackward = 0.1;
constexpr double fallbackTempo = 90;
constexpr double loopRequestTimeout = 1.2;
constexpr double knobTouchProtection = 0.6;
constexpr qsizetype keysShown = keyCount;
constexpr double tempoNoteSeconds = 9;
constexpr double armedMotion = 1;
constexpr double transportMotion = 1.5;
constexpr double mapMotion = 1;

const QString& playingText() {
    static const QString text = QStringLiteral("playing");
    return text;
}

// The note with its first character upper-cased.
QString capitalisedFirst(const QString& note) {
    if (note.isEmpty()) {
        return note;
    }
    const qsizetype first = note.at(0).isHighSurrogate() && note.size() > 1 ? 2 : 1;
    return note.left(first).toUpper() + note.mid(first);
}

} // namespace

void EngineClient::runApplier(ApplierSlot slot, const Snapshot& snapshot, double now) {
    if (const SnapshotApplier& applier = appliers_.at(static_cast<std::size_t>(slot))) {
        applier(snapshot, now);
    }
}

void EngineClient::apply(const Snapshot& s) {
    const double now = time_->now();
    const double tempo = s.bpm.value_or(s.cfg.bpm);

    // 1. Transport text; a running mock review shows its own.
    serverTransport_ =
        s.transport ? *s.transport : (s.running ? playingText() : QStringLiteral("stopped"));
    QString transport = serverTransport_;
    const std::optional<ListeningState::Imitation> mockReview = listening().imitation;
    const bool mockReviewRuns = mockReview && mockReview->active;
    if (mockReviewRuns) {
        transport = mockReview->running ? playingText() : QStringLiteral("paused");
    }
    const bool playing = transport == playingText();

    // 2. Clock anchor, unless a mock drives the clock (clockDriver).
    if (clockDriver() == nullptr) {
        const bool run = playing && !(s.review && s.review->active && s.review->atFrontier);
        const double target = static_cast<double>(s.bar) * beatsPerBar + s.beat;
        double current = clock_.anchorBeats;
        if (clock_.running) {
            current += clock_.bpm * std::min(std::max(now - clock_.anchorTime, 0.0), 1.0) / 60.0;
        }
        const double d = target - current;
        if (run && clock_.running && std::fabs(d) < glideWindowBeats) {
            clock_.anchorBeats = current + d * (d > 0 ? glideForward : glideBackward);
        } else {
            clock_.anchorBeats = target;
        }
        clock_.anchorTime = now;
        clock_.bpm = tempo > 1 ? tempo : fallbackTempo;
        clock_.running = run;
        clock_.btnbAnchor = s.beatsToNextBar;
        clock_.btnbTime = now;
        clock_.btnbBar = static_cast<int>(s.bar);
        if (probes_) {
            probes_->logRingTiming(s.bar, s.beatsToNextBar, playing, tempo, now);
        }
    }

    // 3. Where the clock stands now, for the lane phases.
    const double beatsNow = clock_.beats(now);

    // 4. Recording, then listening back. What the engine supports follows
    // from the blocks it sends, whether or not those features are installed:
    // recording and inputs from a rec, audio or monitor block; listening back
    // from a review block.
    setEngineHasRecording(s.rec.has_value() || s.audio.has_value() || s.monitor.has_value());
    runApplier(ApplierSlot::Recording, s, now);
    setEngineHasReview(s.review.has_value());
    runApplier(ApplierSlot::Review, s, now);

    // 5. Connected and live. The engine block tells the link whether the
    // engine is on its way out.
    engineWire_ = s.engine;
    setConnected(true);
    runApplier(ApplierSlot::OutputCheck, s, now);
    if (!phase_.isLive()) {
        setPhase(EnginePhase::live());
    }

    // 6. Ready: the engine says so, or the library needs the user.
    {
        const LibraryReadiness library = libraryReadiness();
        setReady(library.welcomeScanningOrReady || s.ready ||
                 (s.library && libraryNeedsAttention(*s.library)) ||
                 (s.library && libraryDriveMissing(*s.library)) ||
                 (library.hasOfflineFolders && library.nothingPlayable));
    }

    // 7-11. Running, armed key, transport, song end, the capability flag.
    setRunning(s.running);
    if (armed_ != s.armed) {
        setArmed(s.armed);
        keepMotion(armedMotion);
    }
    if (transport_ != transport) {
        setTransport(transport);
        keepMotion(transportMotion);
    }
    setSongComplete(s.songComplete.value_or(false));
    setEngineHasTransport(s.transport.has_value() || s.exportWire.has_value() ||
                          s.songComplete.has_value());

    // 12-13. Loop length, and a pending loop change.
    setLoopBars(s.map && s.map->loop ? std::optional<qint64>(s.map->loop->bars) : std::nullopt);
    if (loopRequest_ &&
        (loopRequest_->bars == loopBars_ || now - loopRequest_->at > loopRequestTimeout)) {
        setLoopRequest(std::nullopt);
    }

    // 14. Export.
    mergeExport(s, now);
    sawFirstSnapshot_ = true;

    // 15. Keys.
    {
        const QStringList playingRoles = s.layers.keys();
        const qsizetype n = std::min(s.options.size(), keysShown);
        QList<KeyOption> keys;
        keys.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            keys.append(keyOptionFrom(s.options.at(i), i, playingRoles));
        }
        setOptions(keys);
    }

    // 16. The engine's default gains.
    if (s.mixer) {
        for (auto it = s.mixer->cbegin(); it != s.mixer->cend(); ++it) {
            if (it->defaultDb) {
                serverDefaults_.insert(it.key(), *it->defaultDb);
            }
        }
    } else if (s.gainDefaults) {
        serverDefaults_.clear();
        for (auto it = s.gainDefaults->cbegin(); it != s.gainDefaults->cend(); ++it) {
            serverDefaults_.insert(it.key(), it.value());
        }
    }

    // 17. Lanes, their phases and meters, and the take's key.
    QList<LaneModel> lanes;
    bool anyLaneGain = false;
    if (s.lanes) {
        lanes.reserve(s.lanes->size());
        for (const Lane& lane : *s.lanes) {
            lanes.append(laneModelFrom(lane, serverDefaults_));
            anyLaneGain = anyLaneGain || lane.gainDb.has_value();
            if (!mockReviewRuns) {
                clock_.lanePhase.insert(lane.role, {lane.phase, beatsNow, lane.bars});
            }
            if (lane.level) {
                mix_.meterSet(lane.role, *lane.level, now);
            }
        }
        if (const auto take = lastTakeLaneIndex(lanes)) {
            LaneModel& lane = lanes[*take];
            if (lane.role == QLatin1String("you") && !lane.key) {
                lane.key = s.rec ? s.rec->detectedKey : std::nullopt;
            }
        }
    } else {
        lanes.reserve(s.layers.size());
        for (auto it = s.layers.cbegin(); it != s.layers.cend(); ++it) {
            lanes.append(laneModelFromLayer(it.key(), it.value()));
        }
        std::stable_sort(lanes.begin(), lanes.end(), [](const LaneModel& a, const LaneModel& b) {
            return laneSortIndex(a.role) < laneSortIndex(b.role);
        });
    }

    // 18-19. Master meter and the mixer capability flag.
    if (s.master && s.master->level) {
        mix_.master.store(*s.master->level, now);
    }
    setEngineHasMixer(s.master.has_value() || anyLaneGain ||
                      (s.rec && s.rec->nextRole.has_value()));

    // 20. The lanes feature publishes the lanes.
    serverLanes_ = std::move(lanes);
    runApplier(ApplierSlot::Lanes, s, now);

    // 21. Song map, with the user's energy arc while it holds.
    {
        SongMapModel map = songMapFrom(s, options_->rows(), transport, listening());
        setServerEnergy(map.energy);
        if (std::optional<QList<double>> energy = mapEnergyOverride()) {
            map.energy = *std::move(energy);
        }
        if (!(map == map_)) {
            setMap(map);
            keepMotion(mapMotion);
        }
    }

    // 22. Knobs; a knob the user just moved keeps its local value.
    if (s.knobs) {
        Knobs knobs = *s.knobs;
        const auto touchedRecently = [&](const char* name) {
            const auto it = knobTouched_.constFind(QLatin1String(name));
            return it != knobTouched_.cend() && now - *it < knobTouchProtection;
        };
        if (touchedRecently("energy")) {
            knobs.energy = knobs_.energy;
        }
        if (touchedRecently("wander")) {
            knobs.wander = knobs_.wander;
        }
        if (touchedRecently("length")) {
            knobs.length = knobs_.length;
        }
        if (touchedRecently("tone")) {
            knobs.tone = knobs_.tone;
        }
        setKnobs(knobs);
    } else if (!knobTouched_.contains(QStringLiteral("length"))) {
        Knobs knobs = knobs_;
        knobs.length = static_cast<double>(s.songBars);
        setKnobs(knobs);
    }

    // 23-24. Pads and status.
    setPads(s.pads ? *s.pads : defaultPads());
    if (s.log != lastLogSeen_) {
        lastLogSeen_ = s.log;
        lastReadableLine_ = lastReadableLogLine(s.log);
    }
    setStatus(engineStatusFrom(s, lastReadableLine_));

    // 25. A new tempo note is announced once.
    if (!s.cfg.tempoNote) {
        lastTempoNote_.reset();
    } else if (s.cfg.tempoNote != lastTempoNote_) {
        lastTempoNote_ = s.cfg.tempoNote;
        Toast note;
        note.kind = Toast::Kind::Notice;
        note.title = capitalisedFirst(*s.cfg.tempoNote);
        note.detail = QStringLiteral("SUMMON sets another tempo whenever you want one");
        toast(std::move(note), tempoNoteSeconds);
    }

    // 26-29. The remaining features, in order.
    if (s.song) {
        runApplier(ApplierSlot::RecoverOffer, s, now);
    }
    runApplier(ApplierSlot::Summon, s, now);
    if (s.library && !libraryReadiness().imitated) {
        runApplier(ApplierSlot::Library, s, now);
    }
    runApplier(ApplierSlot::Atmos, s, now);
    runApplier(ApplierSlot::VocalSpace, s, now);
    runApplier(ApplierSlot::Song, s, now);

    // 30.
    refreshMotion();
}

void EngineClient::mergeExport(const Snapshot& s, double now) {
    if (!s.exportWire) {
        return;
    }
    const ExportWire& block = *s.exportWire;
    const ExportUI::State state = exportStateFromText(block.state).value_or(ExportUI::State::Idle);
    // An export the user just started shows until the engine reports it.
    if (state == ExportUI::State::Idle && export_.state == ExportUI::State::Rendering) {
        return;
    }
    // A mock export is not overwritten by the engine.
    const bool mockRecorderExists = recordingImitation().has_value();
    if (mockRecorderExists && export_.mock) {
        return;
    }
    ExportUI next;
    next.state = state;
    next.path = block.path;
    next.seconds = block.seconds;
    next.error = block.error;
    next.stems = block.stems;
    next.folder = block.folder;
    if (state == ExportUI::State::Rendering) {
        next.startedAt = export_.startedAt ? *export_.startedAt : now;
        ownExportReportedRendering_ = ownExportAwaited_;
    }
    next.mock = false;
    // Without "seconds", the length comes from the file (setExport).
    setExport(next);
    if (sawFirstSnapshot_) {
        announceExport();
    } else {
        // A result already there when the application starts is not news.
        lastToastedExport_ = exportToastKey(next);
    }
}

} // namespace engine
