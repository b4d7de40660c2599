/*
 * Feeds a seeded stream of damaged messages through the client and tallies what came of each one.
 * The command line is read into options, and the main loop then generates, saves, decodes,
 * applies, exercises and, at set intervals, renders one frame before starting the next. One
 * generator serves both the frames and the random inputs of the exercise steps, so adding,
 * removing or reordering a draw shifts the frames that follow for a given seed. Results of the
 * exercised calls are thrown away: the calls are made to see that they return, not to check their
 * values.
 */
#include "diagnostics/model/SnapshotFuzzRun.h"

#include "diagnostics/model/SnapshotFuzz.h"
#include "engine/link/EnginePort.h"
#include "engine/model/EnergyCurves.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/DecimalText.h"
#include "engine/wire/Snapshot.h"
#include "lanes/model/TakeRoles.h"
#include "library/model/LibraryModel.h"
#include "library/model/QualityTexts.h"
#include "platform/PrivateFolder.h"
#include "songmap/model/MapGeometry.h"
#include "songmap/model/MapHitTest.h"
#include "songmap/model/MapLayout.h"
#include "summon/model/ArcEnergy.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>

namespace diagnostics {
namespace {

// The map stage: both window widths, eight random hit tests on each.
void exerciseMap(const engine::EngineClient& client, const engine::Snapshot& snapshot,
                 FuzzRandom& random, FuzzCounts& counts) {
    const engine::SongMapModel model = client.map();
    const qint64 songBars = model.songBars;
    // At least 1, so an empty song does not divide by zero below; 10 bars give 10 and 100 bars
    // give 24.
    const double visibleBars =
        songBars > 24 ? 24.0 : static_cast<double>(std::max<qint64>(songBars, 1));
    for (const double viewWidth : {1180.0, 2560.0}) {
        // A song of 1 to 24 bars fills the view exactly, since the 88 taken off is added back;
        // longer ones grow past it. With 48 bars in 1180 the width is 1092 / 24 * 48 + 88 = 2272.
        const double width = (viewWidth - 88) / visibleBars * static_cast<double>(songBars) + 88;
        const songmap::MapLayout layout = songmap::buildMapLayout(model, width, 240);
        ++counts.mapLayouts;
        counts.maxLabels = std::max<qint64>(counts.maxLabels, layout.labels.size());
        const double playhead = model.playheadBar(client.clock(), client.now());
        static_cast<void>(songmap::mapScrollOffset(playhead, viewWidth, songBars));
        for (int n = 0; n < 8; ++n) {
            const double x = random.closed(-50, width + 50);
            const double y = random.closed(-10, 260);
            const double playheadX = random.closed(0, width);
            // A draw of 0 becomes -1 and is passed as no index; the others are not checked against
            // the model, so an index may lie beyond its contents.
            const qint64 ghost = static_cast<qint64>(random.below(6)) - 1;
            static_cast<void>(
                songmap::mapHitTest(model, layout, QPointF(x, y), playheadX,
                                    ghost >= 0 ? std::optional<qsizetype>(ghost) : std::nullopt));
            ++counts.hitTests;
        }
    }
    static_cast<void>(engine::planEnergyCurve(snapshot.plan, songBars));
}

void exerciseEnergy(const engine::EngineClient& client, const engine::Snapshot& snapshot,
                    FuzzRandom& random) {
    const QList<double> arc =
        snapshot.intent ? snapshot.intent->energyArc : QList<double>{0.3, 0.6};
    const engine::SongMapModel& model = client.map();
    static_cast<void>(summon::perBarEnergy(model, arc));
    // Drawn from 1 to 12 regardless of the song, so the section count need not fit the length of
    // the server energy.
    const qint64 sections = static_cast<qint64>(random.below(12)) + 1;
    static_cast<void>(summon::sectionEnergyFromServer(model, client.serverEnergy(), sections));
}

void countQuality(const library::LibraryModel& library, FuzzCounts& counts) {
    const std::optional<engine::LibQuality>& quality = library.requests().wire().quality;
    if (!quality) {
        return;
    }
    ++counts.qualityFrames;
    // Available and incompatible exclude each other, but a running job is counted under either, so
    // the three tallies need not add up to the quality frames.
    counts.qualityAvailable += quality->available ? 1 : 0;
    counts.qualityRunning += quality->job && quality->job->state == u"running" ? 1 : 0;
    counts.qualityIncompatible += !quality->available && quality->incompatible ? 1 : 0;
    static_cast<void>(library::qualityStatusLine(*quality));
    static_cast<void>(library::qualitySetupLine(*quality));
    if (quality->job) {
        static_cast<void>(library::qualityJobLine(*quality->job));
    }
}

// What the frame left to be deleted once control returns to an event loop:
// the run has none, so without this every frame's discarded objects (the
// views' delegates, cancelled timers) would stay for the rest of the run.
void deleteDiscarded() {
    // A null receiver covers every object of this thread, and the type limits it to deletions,
    // leaving other posted events queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The Library's state for a render: open on every third frame, the first-run
// card ready on every sixth; each changed only when it differs.
void stageLibrary(library::LibraryModel& library, qint64 index) {
    // Called only for rendered frames, so the interval decides which states appear: at 1, index 0
    // is open with the card, 3 open without it and 1 closed; at 3, every index is a multiple of 3
    // and the Library stays open.
    const bool open = index % 3 == 0;
    if (open && !library.panel().open()) {
        library.panel().setPanelAvailable(true);
        library.openLibrary();
    } else if (!open && library.panel().open()) {
        library.closeLibrary();
    }
    const library::WelcomeStage stage =
        index % 6 == 0 ? library::WelcomeStage::Ready : library::WelcomeStage::None;
    if (library.firstRun().welcome() != stage) {
        library.firstRun().setWelcome(stage);
    }
}

} // namespace

qint64 intArgument(const QString& name, qint64 fallback, const QStringList& arguments) {
    const qsizetype at = arguments.indexOf(name);
    if (at < 0 || at + 1 >= arguments.size()) {
        return fallback;
    }
    // In "--fuzz-snapshots --seed 9" the value after the first option is "--seed", which is no
    // number, so the count falls back to 1000.
    return engine::parseDecimalInteger(arguments.at(at + 1)).value_or(fallback);
}

std::optional<FuzzOptions> fuzzOptions(const QStringList& arguments) {
    const QString option = QStringLiteral("--fuzz-snapshots");
    if (!arguments.contains(option)) {
        return std::nullopt;
    }
    FuzzOptions options;
    options.count = std::max<qint64>(intArgument(option, 1000, arguments), 0);
    // Clamped while still signed: a cast of -3 would otherwise wrap to a huge seed.
    options.seed = static_cast<quint64>(
        std::max<qint64>(intArgument(QStringLiteral("--seed"), 7, arguments), 0));
    options.renderEvery = intArgument(QStringLiteral("--render-every"), 1, arguments);
    return options;
}

std::optional<QString> fuzzReportPath() {
    const std::optional<QString> folder = platform::privateFolder();
    if (!folder) {
        return std::nullopt;
    }
    return QDir(*folder).filePath(QStringLiteral("velmorin-fuzz-last.json"));
}

QString fuzzSummary(const FuzzOptions& options, const FuzzCounts& c, double seconds) {
    return QString::asprintf(
        "fuzz: %lld frames (seed %llu): %lld decoded and applied, %lld undecodable (dropped, as "
        "the "
        "app does), %lld map layouts (max %lld labels), %lld hit tests, %lld window renders (%lld "
        "with the Library open), %lld Preferences renders; quality: %lld frames (%lld available, "
        "%lld running, %lld incompatible); %s s, no crash\n",
        static_cast<long long>(options.count), static_cast<unsigned long long>(options.seed),
        static_cast<long long>(c.decoded), static_cast<long long>(c.undecodable),
        static_cast<long long>(c.mapLayouts), static_cast<long long>(c.maxLabels),
        static_cast<long long>(c.hitTests), static_cast<long long>(c.windowRenders),
        static_cast<long long>(c.libraryOpenRenders), static_cast<long long>(c.preferencesRenders),
        static_cast<long long>(c.qualityFrames), static_cast<long long>(c.qualityAvailable),
        static_cast<long long>(c.qualityRunning), static_cast<long long>(c.qualityIncompatible),
        // Qt's own "%.1f" rounds a half away from zero; the seconds round as printf does.
        engine::wire::printfFixed(seconds, 1).toLatin1().constData());
}

FuzzCounts runSnapshotFuzz(engine::EngineClient& client, library::LibraryModel* library,
                           const FuzzOptions& options, const FuzzRenders& renders,
                           const std::optional<QString>& reportPath) {
    FuzzRandom random(options.seed);
    FuzzCounts counts;
    qint64 countdown = 0;
    for (qint64 i = 0; i < options.count; ++i) {
        const QByteArray frame = SnapshotFuzz::makeFrame(random);
        if (reportPath) {
            static_cast<void>(platform::writeFileAtomically(*reportPath, frame));
        }
        // The turn is used up before decoding, so an undecodable frame due for a render is not
        // made up for: at an interval of 4 the candidates are 0, 4, 8 whatever fails. The guard on
        // the interval also keeps the modulo below away from zero.
        const bool rendersNow = options.renderEvery >= 1 && countdown == 0;
        if (options.renderEvery >= 1) {
            countdown = (countdown + 1) % options.renderEvery;
        }
        const std::optional<engine::Snapshot> snapshot = engine::decodeSnapshot(frame);
        if (!snapshot) {
            ++counts.undecodable;
            continue;
        }
        ++counts.decoded;
        // The same client takes every decoded frame, so a crash can depend on state left by
        // earlier ones and may need the whole seeded run to repeat.
        client.apply(*snapshot);
        exerciseMap(client, *snapshot, random, counts);
        exerciseEnergy(client, *snapshot, random);
        static_cast<void>(lanes::orderedLanes(client.laneList()));
        if (library != nullptr) {
            countQuality(*library, counts);
        }
        if (!rendersNow) {
            deleteDiscarded();
            continue;
        }
        if (library != nullptr) {
            stageLibrary(*library, i);
        }
        if (renders.window && renders.window()) {
            ++counts.windowRenders;
            counts.libraryOpenRenders += library != nullptr && library->panel().open() ? 1 : 0;
        }
        // Needs both a render turn and an index divisible by 10: at an interval of 3 that is 0,
        // 30, 60. An empty function is tested first, as calling one would throw.
        if (i % 10 == 0 && renders.preferences && renders.preferences()) {
            ++counts.preferencesRenders;
        }
        deleteDiscarded();
    }
    return counts;
}

} // namespace diagnostics
