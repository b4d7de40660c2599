/*
 * Keeps the output and input device state for the UI and passes device choices to the engine. For
 * output it weighs three names: the system default from the watcher, a pin saved in the user
 * defaults, and the device the engine reports. Without a pin the engine is asked to follow the
 * default. Watcher signals, the setters and engine snapshots all feed this state, and
 * followInFlight, outputConnectChecked and lastOutputDevice link those paths so that one move is
 * not requested or announced twice. For input, a mock recorder takes the engine's place when there
 * is one.
 */
#include "lanes/model/Devices.h"

#include "engine/model/ChangeOnly.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/ReplyBody.h"
#include "engine/wire/Snapshot.h"
#include "lanes/model/LogFile.h"
#include "lanes/model/MockRecorder.h"
#include "lanes/model/OutputWatcher.h"
#include "platform/Folders.h"
#include "platform/UserDefaults.h"

#include <QJsonObject>
#include <QPointer>

namespace lanes {

namespace {

QString orText(const std::optional<QString>& value, const QString& fallback) {
    return value ? *value : fallback;
}

// An invalid or null variant stands for no device, which the two value setters pass on as "unpin"
// or "no input".
std::optional<QString> textOrNone(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    return value.toString();
}

} // namespace

// A null watcher is replaced by NoOutputWatcher, so the other methods can use watcher_ without a
// check. The signals are connected here, but the watcher starts only in startOutputFollow.
Devices::Devices(engine::EngineClient& client, std::unique_ptr<OutputWatcher> watcher,
                 QObject* parent)
    : QObject(parent)
    , client_(client)
    , watcher_(watcher ? std::move(watcher) : std::make_unique<NoOutputWatcher>()) {
    connect(watcher_.get(), &OutputWatcher::defaultMayHaveChanged, this,
            &Devices::readDefaultAndTell);
    connect(watcher_.get(), &OutputWatcher::sourceChanged, this, [this] {
        appendOutputLog(QStringLiteral("default output from ") + watcher_->source());
    });
}

Devices::~Devices() = default;

QString Devices::outputLogPath() const {
    return platform::logsFolder() + QStringLiteral("/output-follow.log");
}

// ---- Output -------------------------------------------------------------------------------

void Devices::startOutputFollow() {
    // A repeated call must not start the watcher again or read the saved pin over the current
    // state.
    if (following_) {
        return;
    }
    following_ = true;
    OutputUI output = output_;
    const QVariant pin = platform::userDefault(platform::keys::outputPin);
    output.pinned = pin.isValid() && !pin.toString().isEmpty()
                        ? std::optional<QString>(pin.toString())
                        : std::nullopt;
    output.systemDefault = watcher_->defaultOutputName();
    // Published before the watcher starts, so that a change it reports finds the pin in place.
    // Otherwise outputDefaultChanged could move the engine away from a pinned device.
    setOutput(output);
    watcher_->start();
}

void Devices::readDefaultAndTell(const QString& reason) {
    // If the watcher can name no default, the event is dropped and the last known one stays.
    if (const std::optional<QString> name = watcher_->defaultOutputName()) {
        outputDefaultChanged(*name, reason);
    }
}

void Devices::setSystemDefault(const std::optional<QString>& name) {
    OutputUI output = output_;
    output.systemDefault = name;
    setOutput(output);
}

void Devices::setOutputPin(const std::optional<QString>& name) {
    OutputUI output = output_;
    output.pinned = name;
    // The pin is updated before anything is sent, because outputDefaultChanged and
    // checkOutputOnSnapshot decide by output_.pinned.
    setOutput(output);
    if (!name) {
        platform::userDefaults()->remove(QLatin1String(platform::keys::outputPin));
        // With no known default there is nothing to follow, so no request goes out from here.
        if (const std::optional<QString> system = watcher_->defaultOutputName()) {
            sendAudioDevice(*system);
        }
        return;
    }
    platform::setUserDefault(platform::keys::outputPin, *name);
    client_.act(QStringLiteral("audio_device"),
                QJsonObject{{QStringLiteral("name"), *name}, {QStringLiteral("follow"), false}});
    // Copied afresh, since output_ may have changed while the pin was published and sent. The
    // chosen device is shown at once; the next snapshot with audio replaces it with what the
    // engine reports.
    output = output_;
    output.device = name;
    setOutput(output);
}

void Devices::setOutputPinValue(const QVariant& name) {
    setOutputPin(textOrNone(name));
}

void Devices::outputDefaultChanged(const QString& name, const QString& reason) {
    if (output_.systemDefault != name) {
        setSystemDefault(name);
    }
    // Logged ahead of the checks below, so a change is recorded even when no request follows.
    appendOutputLog(QStringLiteral("system default -> ") + name + QStringLiteral(" (") + reason +
                    QStringLiteral("); pinned ") + orText(output_.pinned, QStringLiteral("no")) +
                    QStringLiteral("; engine on ") + orText(output_.device, QStringLiteral("?")));
    // A pin outranks the system default. A change missed while disconnected can be made up for by
    // the connect check in checkOutputOnSnapshot, which compares the devices again.
    if (output_.pinned || !output_.supported || !client_.connected()) {
        return;
    }
    // An unknown engine device matches nothing, so the request is sent in that case too.
    if (!deviceNamesMatch(output_.device, name)) {
        sendAudioDevice(name);
    }
}

void Devices::sendAudioDevice(const QString& name) {
    const double now = client_.now();
    // The same name is not requested again while its reply is pending, until followRepeatAfter has
    // passed; a lost reply therefore blocks it only for that time. A different name goes out at
    // once.
    if (followInFlight && followInFlight->name == name &&
        now - followInFlight->at < followRepeatAfter) {
        return;
    }
    followInFlight = FollowRequest{name, now};
    appendOutputLog(QStringLiteral("audio_device {name: ") + name +
                    QStringLiteral(", follow: true}"));
    client_.actWithReply(
        QStringLiteral("audio_device"),
        QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("follow"), true}},
        [self = QPointer(this), name](int status, const QString& body) {
            // The reply can arrive after this object is destroyed; the QPointer is null by then.
            if (self) {
                self->handleFollowReply(status, body, name);
            }
        });
}

void Devices::handleFollowReply(int status, const QString& body, const QString& name) {
    // Cleared for refused and unreadable replies too, so the next attempt need not wait for
    // followRepeatAfter.
    followInFlight.reset();
    const QJsonObject reply = engine::replyObject(body).value_or(QJsonObject());
    const bool ok = engine::accepted(reply);
    const QJsonValue device =
        reply.value(QStringLiteral("audio")).toObject().value(QStringLiteral("device"));
    // The requested name stands in when the reply names no device.
    const QString moved = device.isString() ? device.toString() : name;
    const QJsonValue reason = reply.value(QStringLiteral("reason"));
    appendOutputLog(QStringLiteral("-> %1 ok %2 device %3 reason %4")
                        .arg(status)
                        .arg(ok ? QStringLiteral("true") : QStringLiteral("false"), moved,
                             reason.isString() ? reason.toString() : QStringLiteral("-")));
    if (!ok) {
        return;
    }
    // Remembered so that the next snapshot showing this device does not look like a move by the
    // engine itself and raise a second toast.
    lastOutputDevice = moved;
    engine::Toast toast;
    toast.kind = engine::Toast::Kind::Notice;
    toast.title = QStringLiteral("output moved to ") + moved;
    toast.detail = QStringLiteral("following the system default");
    client_.toast(std::move(toast), toastSeconds);
}

// Copies the audio block into the output state, then works in one of two ways. While
// outputConnectChecked is unset, the first usable snapshot restores the pin or requests the system
// default; later ones only look for moves the engine made on its own.
void Devices::checkOutputOnSnapshot(const engine::Snapshot& snapshot) {
    if (!snapshot.audio) {
        return;
    }
    const engine::AudioWire& audio = *snapshot.audio;
    OutputUI output = output_;
    output.devices = audio.devices.value_or(QStringList());
    output.device = audio.device;
    // Support shows in the field being sent at all: a followDefault of false still counts as
    // supported.
    output.supported = audio.followDefault.has_value();
    setOutput(output);

    // Such a snapshot leaves outputConnectChecked and lastOutputDevice untouched, so the connect
    // check waits for one that names a working device.
    if (!output_.supported || audio.state != QLatin1String("ok") || !audio.device) {
        return;
    }
    const QString device = *audio.device;
    if (outputConnectChecked) {
        // Only a change to the system default, without a pin, is announced. While a request is in
        // flight this stays quiet, because handleFollowReply raises the toast for it.
        if (!output_.pinned && lastOutputDevice && device != *lastOutputDevice &&
            deviceNamesMatch(device, output_.systemDefault) && !followInFlight) {
            engine::Toast toast;
            toast.kind = engine::Toast::Kind::Notice;
            toast.title = QStringLiteral("output moved to ") + device;
            toast.detail = QStringLiteral("following the system default");
            client_.toast(std::move(toast), toastSeconds);
            appendOutputLog(QStringLiteral("engine moved itself ") + *lastOutputDevice +
                            QStringLiteral(" -> ") + device);
        }
    } else {
        outputConnectChecked = true;
        // Asked of the watcher again, as the stored default may be out of date by the time the
        // engine connects.
        const std::optional<QString> system = watcher_->defaultOutputName();
        if (output_.systemDefault != system) {
            setSystemDefault(system);
        }
        appendOutputLog(QStringLiteral("connect: engine on ") + device +
                        QStringLiteral(", system default ") + orText(system, QStringLiteral("?")) +
                        QStringLiteral(", pinned ") + orText(output_.pinned, QStringLiteral("no")));
        if (output_.pinned) {
            const QString pin = *output_.pinned;
            // Being on the pinned device is not enough: if the engine still reports followDefault
            // as true, the pin is sent again to turn following off.
            if (audio.followDefault.value_or(false) || !deviceNamesMatch(device, pin)) {
                appendOutputLog(QStringLiteral("re-pin ") + pin);
                client_.act(
                    QStringLiteral("audio_device"),
                    QJsonObject{{QStringLiteral("name"), pin}, {QStringLiteral("follow"), false}});
            }
        } else if (system && !deviceNamesMatch(device, system)) {
            sendAudioDevice(*system);
        }
    }
    // Set last, because the comparison above needs the device of the previous snapshot.
    lastOutputDevice = device;
}

bool Devices::deviceNamesMatch(const std::optional<QString>& a, const std::optional<QString>& b) {
    // An empty name has to be refused here, since every string contains the empty one and it would
    // match any device.
    if (!a || !b || a->isEmpty() || b->isEmpty()) {
        return false;
    }
    if (*a == *b) {
        return true;
    }
    const QString lowerA = a->toLower();
    const QString lowerB = b->toLower();
    // Names also match when one contains the other, ignoring case: "Speakers" matches "USB
    // speakers".
    const bool match = lowerA == lowerB || lowerA.contains(lowerB) || lowerB.contains(lowerA);
    if (match) {
        appendOutputLog(QStringLiteral("names match loosely: ") + *a + QStringLiteral(" ~ ") + *b);
    }
    return match;
}

void Devices::appendOutputLog(const QString& message) {
    // Without a port callback the line is logged with port 0.
    const int port = enginePort_ ? enginePort_() : 0;
    appendLogLine(outputLogPath(), logTimeNow() + QStringLiteral(" [") + QString::number(port) +
                                       QStringLiteral("] ") + message);
}

// ---- Input -----------------------------------------------------------------------------------

void Devices::applyInputSnapshot(const engine::Snapshot& snapshot) {
    // The mock supplies the input state itself, so an engine snapshot must not overwrite it.
    if (mock_) {
        return;
    }
    // Built from an empty state instead of a copy of input_, so a value missing from this snapshot
    // is cleared and does not linger.
    InputUI input;
    if (snapshot.audio) {
        input.inputs = snapshot.audio->inputs.value_or(QStringList());
        input.input = snapshot.audio->input;
        input.inputLatencyMs = snapshot.audio->inputLatencyMs;
    }
    const engine::RecWire* rec = snapshot.rec ? &*snapshot.rec : nullptr;
    if (snapshot.monitor) {
        input.monitorOn = snapshot.monitor->on;
        input.monitorLatencyMs = snapshot.monitor->latencyMs;
    } else if (rec) {
        input.monitorOn = rec->monitor.value_or(false);
    }
    // The rec block fills each missing latency separately: a monitor block that is on but has no
    // latency keeps its switch and takes rec's latency.
    if (!input.monitorLatencyMs && rec) {
        input.monitorLatencyMs = rec->monitorLatencyMs;
    }
    if (!input.inputLatencyMs && rec) {
        input.inputLatencyMs = rec->inputLatencyMs;
    }
    setInput(input);
}

void Devices::setAudioInput(const std::optional<QString>& name) {
    if (mock_) {
        mock_->setInput(name);
        mock_->publish();
        return;
    }
    // No name is sent as JSON null. The choice is shown below without waiting; the next snapshot
    // replaces it with the engine's own report.
    client_.act(QStringLiteral("audio_input"), name ? QJsonValue(*name) : QJsonValue());
    InputUI input = input_;
    input.input = name;
    setInput(input);
    // Runs after setInput and passes the inputs known at that moment along with the choice.
    if (hooks_.rememberInput) {
        hooks_.rememberInput(name, input_.inputs);
    }
}

void Devices::setAudioInputValue(const QVariant& name) {
    setAudioInput(textOrNone(name));
}

void Devices::setMonitor(bool on) {
    if (mock_) {
        mock_->setMonitor(on);
        mock_->publish();
        return;
    }
    client_.act(QStringLiteral("monitor"), on);
    InputUI input = input_;
    input.monitorOn = on;
    setInput(input);
}

// ---- State -----------------------------------------------------------------------------------

void Devices::setOutput(const OutputUI& output) {
    // Callers edit a copy of output_ and hand it in, which leaves the old value intact for the
    // comparison.
    engine::publishIfChanged(this, output_, output, &Devices::outputChanged);
}

void Devices::setInput(const InputUI& input) {
    engine::publishIfChanged(this, input_, input, &Devices::inputChanged);
}

} // namespace lanes
