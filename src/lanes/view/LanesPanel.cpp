/*
 * Turns the client's lanes, the mixer's pending toggles, the recorder's state and the input into
 * what the lanes panel shows. Changes in these inputs lead to rebuild, which plans the rows, fits
 * them to the height, and makes for each row both a record for the QML views and an entry for the
 * canvases. Scrolling skips that and only sends its own signal. The recording header's texts are
 * worked out on each read, so recChanged is what makes QML fetch them again. User actions are
 * passed on to the recorder or mixer, and no lane is changed here.
 */
#include "lanes/view/LanesPanel.h"

#include "engine/model/LaneListModel.h"
#include "engine/model/LaneTables.h"
#include "engine/model/PlayFeedback.h"
#include "lanes/model/DbLabel.h"
#include "lanes/model/LaneTexts.h"
#include "lanes/model/TakeRoles.h"
#include "ui/LaneColors.h"
#include "ui/Theme.h"

#include <cmath>

namespace lanes {

LanesPanel::LanesPanel(QObject* parent)
    : QObject(parent)
    , rows_(new PanelRowModel(this))
    , recRows_(new PanelRowModel(this)) {
    relayout();
    // With no inputs yet, this fills the models from the plan for an empty lane list, so the views
    // have rows before QML sets a client.
    rebuild();
}

void LanesPanel::setClient(engine::EngineClient* client) {
    if (client_ == client) {
        return;
    }
    client_ = client;
    // The connections are kept one by one because they come from three senders: the client, its
    // lane model and its feedback object. Disconnecting the client alone would leave the other two
    // calling rebuild.
    for (const auto& link : links_) {
        disconnect(link);
    }
    links_.clear();
    if (client_ != nullptr) {
        const auto again = [this] { rebuild(); };
        engine::LaneListModel* lanes = client_->lanes();
        links_ << connect(lanes, &QAbstractItemModel::dataChanged, this, again)
               << connect(lanes, &QAbstractItemModel::rowsInserted, this, again)
               << connect(lanes, &QAbstractItemModel::rowsRemoved, this, again)
               << connect(lanes, &QAbstractItemModel::rowsMoved, this, again)
               << connect(lanes, &QAbstractItemModel::modelReset, this, again)
               << connect(client_, &engine::EngineClient::statusChanged, this, again)
               << connect(client_->feedback(), &engine::PlayFeedback::debugRemoveHoldChanged, this,
                          again);
    }
    // Sent before the rebuild, so the drawing layers already follow the new client when the row
    // signals reach them.
    emit inputsChanged();
    rebuild();
}

void LanesPanel::setMixer(Mixer* mixer) {
    if (mixer_ == mixer) {
        return;
    }
    mixer_ = mixer;
    if (mixer_ != nullptr) {
        connect(mixer_, &Mixer::pendingActiveChanged, this, &LanesPanel::rebuild);
    }
    emit inputsChanged();
    rebuild();
}

void LanesPanel::setRecorder(Recorder* recorder) {
    if (recorder_ == recorder) {
        return;
    }
    recorder_ = recorder;
    if (recorder_ != nullptr) {
        connect(recorder_, &Recorder::recChanged, this, &LanesPanel::rebuild);
        // The target decides which row is marked, whether its key badge shows, and the recording
        // row's title.
        connect(recorder_, &Recorder::recTargetChanged, this, &LanesPanel::rebuild);
    }
    emit inputsChanged();
    rebuild();
}

void LanesPanel::setDevices(Devices* devices) {
    if (devices_ == devices) {
        return;
    }
    devices_ = devices;
    if (devices_ != nullptr) {
        // The input feeds only hasInput and the hint, which QML reads again on the recChanged that
        // ends a rebuild.
        connect(devices_, &Devices::inputChanged, this, &LanesPanel::rebuild);
    }
    emit inputsChanged();
    rebuild();
}

void LanesPanel::setPanelHeight(double height) {
    if (height_ == height) {
        return;
    }
    height_ = height;
    // A new layout alone would not do: the row height also decides showKey in the row records.
    rebuild();
}

void LanesPanel::setScrollY(double y) {
    if (scrollY_ == y) {
        return;
    }
    scrollY_ = y;
    emit scrollChanged();
}

// The recording row has its own model and is left out of the count, hence the minus one.
int LanesPanel::hiddenCount() const {
    if (geometry_.fits) {
        return 0;
    }
    return hiddenBelow(rowCount() - 1, geometry_.rowH, geometry_.gap, scrollY_,
                       geometry_.visibleHeight);
}

QList<engine::LaneModel> LanesPanel::clientLanes() const {
    return client_ != nullptr ? client_->laneList() : QList<engine::LaneModel>{};
}

// Without a recorder the role falls back to "you", the same default that rebuild and hint use.
QString LanesPanel::recTitle() const {
    return engine::laneLabel(recorder_ != nullptr ? recorder_->recTargetRole()
                                                  : QStringLiteral("you"));
}

QString LanesPanel::recHelp() const {
    return recHeaderHelp(recTitle());
}

QString LanesPanel::recState() const {
    return recorder_ != nullptr ? recorder_->recState() : QStringLiteral("idle");
}

bool LanesPanel::recActive() const {
    return recState() != QLatin1String("idle");
}

// Also true without a client, since the lane list is then empty.
bool LanesPanel::firstTake() const {
    return takeLanes(clientLanes()).isEmpty();
}

bool LanesPanel::hasInput() const {
    // Asks whether the optional holds an input at all, not what the input is.
    return devices_ != nullptr && devices_->input().input;
}

QString LanesPanel::hint() const {
    return recHint(recorder_ != nullptr ? recorder_->recTargetRole() : QStringLiteral("you"),
                   recorder_ != nullptr && recorder_->wantsOverdub(), !firstTake(),
                   devices_ != nullptr ? devices_->input().input : std::nullopt);
}

// A row without a lane gives an empty role instead of being skipped, so a position in this list is
// also the row's position on screen.
QStringList LanesPanel::meterRoles() const {
    QStringList roles;
    for (const RowEntry& entry : upperEntries_) {
        roles.append(entry.lane ? entry.lane->role : QString());
    }
    return roles;
}

// Reads the row count and compactness from plan_, so a new plan must be stored before this runs.
void LanesPanel::relayout() {
    geometry_ = rowGeometry(rowCount(), plan_.compact, height_);
}

// The plan comes first, as the geometry depends on it, and the geometry comes before the records,
// as showKey needs the row height. Signals wait until models, entries and geometry all belong to
// the same state, so a listener that reads back never sees a mix of old and new.
void LanesPanel::rebuild() {
    const QList<engine::LaneModel> lanes = clientLanes();
    plan_ = planRows(lanes);
    relayout();
    const RecUI rec = recorder_ != nullptr ? recorder_->rec() : RecUI{};
    const QString target =
        recorder_ != nullptr ? recorder_->recTargetRole() : QStringLiteral("you");
    const bool recOn = rec.state != QLatin1String("idle");
    // Narrower than recOn, which holds in every state but idle. The target row is marked
    // throughout, but loses its key badge only while capturing.
    const bool capturing =
        rec.state == QLatin1String("recording") || rec.state == QLatin1String("finishing");
    // Collected over all lanes before the row loop, because one solo changes whether every other
    // row is audible.
    bool anySolo = false;
    for (const engine::LaneModel& lane : lanes) {
        anySolo = anySolo || lane.solo;
    }
    const QList<engine::LaneModel> takes = takeLanes(lanes);
    // The last take in the list counts as the newest. Only that row gets the recorder's inSongKey
    // and the debug hold.
    const QString newest = takes.isEmpty() ? QString() : takes.last().role;
    const engine::EngineStatus status =
        client_ != nullptr ? client_->status() : engine::EngineStatus{};
    const bool mock = mixer_ != nullptr && mixer_->mock() != nullptr;
    const std::optional<double> debugHold =
        client_ != nullptr ? client_->feedback()->debugRemoveHold() : std::nullopt;

    QList<QVariantMap> upper;
    QList<QVariantMap> recRecords;
    QList<RowEntry> upperEntries;
    QList<RowEntry> recEntries;
    for (const PanelRow& row : plan_.rows) {
        RowEntry entry;
        entry.kind = row.kind;
        entry.color = ui::Theme::grey();
        QVariantMap r;
        r.insert(QStringLiteral("rowId"), row.id());
        r.insert(QStringLiteral("placeholder"), row.placeholder);
        if (row.kind == RowKind::lane || row.kind == RowKind::take) {
            const engine::LaneModel& lane = row.lane;
            const bool take = row.kind == RowKind::take;
            entry.lane = lane;
            entry.color = ui::laneColor(lane.role);
            // Mute wins over solo. If one lane is soloed, an unmuted lane without solo is not
            // audible, and neither is a lane that is both soloed and muted; with no solo, every
            // unmuted lane is.
            entry.audible = !lane.mute && (lane.solo || !anySolo);
            entry.inactive = take && !lane.active;
            entry.isTarget = recOn && lane.role == target;
            const bool enabled = lane.hasMixer || mock;
            // Has three states: nothing pending, switching on, switching off. The mixer's own
            // request wins over the one the client reports, so if the mixer wants off while the
            // lane still says on, the row shows off.
            std::optional<bool> pendingWant;
            if (mixer_ != nullptr && mixer_->pendingActive().contains(lane.role)) {
                pendingWant = mixer_->pendingActive().value(lane.role).want;
            } else if (lane.pendingActive) {
                pendingWant = lane.pendingActive;
            }
            r.insert(QStringLiteral("kind"),
                     take ? QStringLiteral("take") : QStringLiteral("lane"));
            r.insert(QStringLiteral("role"), lane.role);
            r.insert(QStringLiteral("name"), lane.name);
            r.insert(QStringLiteral("label"), engine::laneLabel(lane.role));
            r.insert(QStringLiteral("gainDb"), lane.gainDb);
            r.insert(QStringLiteral("defaultDb"), lane.defaultDb);
            r.insert(QStringLiteral("gainText"), dbLabel(lane.gainDb));
            r.insert(QStringLiteral("mute"), lane.mute);
            r.insert(QStringLiteral("solo"), lane.solo);
            r.insert(QStringLiteral("active"), lane.active);
            r.insert(QStringLiteral("enabled"), enabled);
            r.insert(QStringLiteral("laneColor"), entry.color);
            r.insert(QStringLiteral("audible"), entry.audible);
            r.insert(QStringLiteral("inactive"), entry.inactive);
            r.insert(QStringLiteral("isTarget"), entry.isTarget);
            // QML gets the optional as two values, because pendingWant is false both for a pending
            // switch-off and when nothing is pending.
            r.insert(QStringLiteral("pending"), pendingWant.has_value());
            r.insert(QStringLiteral("pendingWant"), pendingWant.value_or(false));
            r.insert(QStringLiteral("pendingRemove"), lane.pendingRemove);
            // Rows other than the newest take carry an invalid QVariant, which QML sees as
            // undefined, so a hold of 0 stays distinct from no hold.
            r.insert(QStringLiteral("debugHold"),
                     take && lane.role == newest && debugHold ? QVariant(*debugHold) : QVariant());
            // The badge needs a row at least 24 high and hides on the lane being captured. The key
            // texts below are filled in whenever the lane has a key, shown or not.
            const bool showKey =
                take && lane.key && geometry_.rowH >= 24 && !(capturing && lane.role == target);
            r.insert(QStringLiteral("showKey"), showKey);
            if (lane.key) {
                // An older take gets no inSongKey, since the recorder's value belongs to the
                // newest one.
                const KeyBadgeText key =
                    keyBadgeText(*lane.key, lane.role == newest ? rec.inSongKey : std::nullopt,
                                 status.cfg.key, status.cfg.minor);
                r.insert(QStringLiteral("keyText"), key.text);
                r.insert(QStringLiteral("keyName"), key.name);
                r.insert(QStringLiteral("keyHelp"), key.help);
                r.insert(QStringLiteral("keyFits"), key.fits);
            }
            r.insert(QStringLiteral("stretched"), lane.stretched);
            r.insert(QStringLiteral("stretchHelp"), stretchedHelp(lane.stretch));
            // Non-finite values are replaced before the cast, as converting them to int is
            // undefined. The test against 16 uses the unrounded value: 15.8 gives 0, 16.4 gives 16
            // and 16.5 gives 17, while NaN fails the test and gives 0.
            const double bars = std::isfinite(lane.bars) ? std::round(lane.bars) : 16;
            r.insert(QStringLiteral("bars"), lane.bars >= 16 ? static_cast<int>(bars) : 0);
            r.insert(QStringLiteral("atmos"), !take && lane.role == QLatin1String("atmos"));
            r.insert(QStringLiteral("faderHelp"),
                     faderHelp(lane.role, lane.gainDb, lane.defaultDb, enabled));
            r.insert(QStringLiteral("muteHelp"), muteHelp(lane.role, lane.mute));
            r.insert(QStringLiteral("soloHelp"), soloHelp(lane.role, lane.solo));
            r.insert(QStringLiteral("toggleHelp"), toggleHelp(lane.role, lane.active));
            r.insert(QStringLiteral("toggleWord"), toggleWord(lane.active, pendingWant));
        } else {
            r.insert(QStringLiteral("kind"), row.kind == RowKind::rec
                                                 ? QStringLiteral("rec")
                                                 : QStringLiteral("placeholder"));
            // Recording and placeholder rows carry no lane keys such as role or gainDb, so a view
            // must check the kind before reading those.
            r.insert(QStringLiteral("audible"), true);
        }
        if (row.kind == RowKind::rec) {
            recRecords.append(r);
            recEntries.append(entry);
        } else {
            upper.append(r);
            upperEntries.append(entry);
        }
    }
    rows_->assign(upper);
    recRows_->assign(recRecords);
    // The waveform canvas sets its rows anew on entriesChanged, so the signal is held back when no
    // entry differs, for example after a change that only touched a help text.
    if (upperEntries != upperEntries_ || recEntries != recEntries_) {
        upperEntries_ = upperEntries;
        recEntries_ = recEntries;
        emit entriesChanged();
    }
    emit layoutChanged();
    // The scroll position is unchanged, but hiddenCount and its texts also depend on the row count
    // and geometry and are notified by this signal.
    emit scrollChanged();
    emit recChanged();
}

void LanesPanel::toggleInputPanel() {
    if (recorder_ != nullptr) {
        // The open state lives in the recorder; the panel keeps no copy of it.
        recorder_->setInputPanelOpen(!recorder_->inputPanelOpen());
    }
}

// The row is not changed here. It follows once the mixer or the client reports the change and
// rebuild runs.
void LanesPanel::toggleActive(const QString& role) {
    if (mixer_ != nullptr) {
        mixer_->toggleActive(role);
    }
}

// The row stays until the client's lanes change. Its pendingRemove mark is taken from the client's
// lane, not from the mixer.
void LanesPanel::removeTake(const QString& role) {
    if (mixer_ != nullptr) {
        mixer_->removeTake(role);
    }
}

} // namespace lanes
