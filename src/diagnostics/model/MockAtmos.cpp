/*
 * Builds a simulated ATMOS record and a matching lane from one state number and the client's
 * current bar. setState stores the state and the bar first, then has ATMOS merge and the recorder
 * apply its lanes; wire and addLane change nothing in the object and work from what was stored.
 * States 1 to 5 show a texture, while 0 and 6 give neither a record nor a lane.
 */
#include "diagnostics/model/MockAtmos.h"

#include "diagnostics/model/MockShapes.h"
#include "engine/model/EngineClient.h"
#include "lanes/model/Recorder.h"
#include "play/model/Atmos.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace diagnostics {
namespace {

const QString atmosRole = QStringLiteral("atmos");
const QString textureName = QStringLiteral("Glass Choir Drift");

// Relies on the order of the enum: Starting to Stopping must stay one unbroken run.
bool showsTexture(int state) {
    return state >= MockAtmos::Starting && state <= MockAtmos::Stopping;
}

} // namespace

MockAtmos::MockAtmos(engine::EngineClient& client, play::Atmos& atmos, lanes::Recorder& recorder,
                     QObject* parent)
    : QObject(parent)
    , client_(client)
    , atmos_(atmos)
    , recorder_(recorder) {}

const QList<double>& MockAtmos::peaks() {
    static const QList<double> values = [] {
        QList<double> made;
        made.reserve(256);
        for (int i = 0; i < 256; ++i) {
            const double x = i;
            const double n = fraction(std::sin(12.9898 * x) * 43758.5453);
            // Three fast waves and one slow wave span the 256 peaks. With these weights v stays
            // between 0.12 and 0.77, so the clamp below matters only once a weight changes.
            const double v = 0.05 * n + 0.08 * std::sin(6 * std::numbers::pi * x / 256) +
                             0.22 * std::sin(2 * std::numbers::pi * x / 256 - 1.2) + 0.42;
            made.append(std::min(std::max(v, 0.08), 1.0));
        }
        return made;
    }();
    return values;
}

std::optional<engine::AtmosWire> MockAtmos::wire() const {
    if (!showsTexture(state_)) {
        return std::nullopt;
    }
    static const char* const names[] = {"server",   "starting", "on", "swap_pending",
                                        "swapping", "stopping", "off"};
    engine::AtmosWire wire;
    wire.name = textureName;
    wire.pack = QStringLiteral("Night Textures Vol 2");
    wire.fit = 0.82;
    wire.kind = QStringLiteral("pitched");
    wire.sinceBar = startBar_;
    // The table is indexed by the state, so it must keep the enum's order. The check above lets
    // only 1 to 5 through; the first and last entries keep the indices aligned.
    wire.state = QString::fromLatin1(names[state_]);
    wire.gainDb = -12.0;
    if (state_ == SwapPending) {
        const engine::SongMapModel& map = client_.map();
        const auto next = std::find_if(map.plan.begin(), map.plan.end(), [&](const auto& section) {
            return section.start > map.bar;
        });
        // Without a later section the swap is set four bars ahead: bar 10 gives 14.
        wire.pendingBar = next != map.plan.end() ? next->start : map.bar + 4;
    }
    if (state_ == SwapPending || state_ == Swapping) {
        wire.nextName = QStringLiteral("Low Tide Air");
    }
    return wire;
}

void MockAtmos::setState(int n) {
    state_ = std::clamp(n, 0, 6);
    // Every call moves the start bar, even between two states that both show the texture.
    startBar_ = client_.map().bar;
    if (showsTexture(state_)) {
        client_.setLanePhase(atmosRole, {0, client_.clock().beats(client_.now()), 8});
    }
    atmos_.mergeAtmos();
    recorder_.applyLanes();
}

void MockAtmos::addLane(QList<engine::LaneModel>& lanes) const {
    if (!showsTexture(state_) ||
        std::any_of(lanes.begin(), lanes.end(),
                    [](const engine::LaneModel& lane) { return lane.role == atmosRole; })) {
        return;
    }
    engine::LaneModel lane;
    lane.role = atmosRole;
    lane.name = textureName;
    lane.peaks = peaks();
    lane.bars = 8;
    lane.gainDb = -12;
    lane.defaultDb = -12;
    lane.active = true;
    lane.passes = 0;
    lane.hasMixer = true;
    lanes.append(lane);
}

} // namespace diagnostics
