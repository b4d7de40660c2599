/*
 * Simulates the engine's audio settings: the chosen input and output device, monitoring, the
 * latency trim and the vocal space mode. act() sends a named action to its handler, which checks
 * the JSON value before it changes any member, so a refused request leaves the settings as they
 * were. The block methods then turn the same members into JSON for reporting. Device names are
 * matched against two fixed lists, and the listed spelling is what gets stored. No audio is
 * processed; the latencies are constants.
 */
#include "AudioSim.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace enginesim {

namespace {

constexpr double kInputLatencyMs = 5.3;
constexpr double kOutputLatencyMs = 11.6;
constexpr double kMonitorLatencyMs = 9.8;
constexpr double kTrimLimitMs = 100;
// Negative because the dip lowers the level; vocalSpaceBlock() reports 0 when no dip is active.
constexpr double kVocalDipDb = -3;

QJsonArray toArray(const QStringList& list) {
    QJsonArray array;
    for (const QString& text : list) {
        array.append(text);
    }
    return array;
}

// The listed name that `name` means: the same text, or the same ignoring case.
std::optional<QString> findName(const QStringList& names, const QString& name) {
    // An exact match is sought through the whole list first, so a name that differs from another
    // only in case can still be chosen. The result is the listed spelling, not the caller's.
    for (const QString& candidate : names) {
        if (candidate == name) {
            return candidate;
        }
    }
    for (const QString& candidate : names) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace

// The initial input and output must each appear in their own list. The USB interface is in both,
// which makes it possible to use one device for both directions.
AudioSim::AudioSim()
    : inputs_{QStringLiteral("Simulated Microphone"), QStringLiteral("USB Audio Interface")}
    , input_(QStringLiteral("Simulated Microphone"))
    , devices_{QStringLiteral("Simulated Speakers"), QStringLiteral("Simulated Headphones"),
               QStringLiteral("USB Audio Interface")}
    , device_(QStringLiteral("Simulated Speakers")) {}

// An empty result means that the action is not one of these five, which differs from a refusal.
std::optional<ActionReply> AudioSim::act(const QString& name, const QJsonValue& value) {
    if (name == u"audio_input") {
        return audioInput(value);
    }
    if (name == u"monitor") {
        return monitor(value);
    }
    if (name == u"latency_trim") {
        return latencyTrim(value);
    }
    if (name == u"vocal_space") {
        return vocalSpace(value);
    }
    if (name == u"audio_device") {
        return audioDevice(value);
    }
    return std::nullopt;
}

ActionReply AudioSim::audioInput(const QJsonValue& value) {
    // An explicit null deselects the input. An undefined value is not null in Qt's JSON and is
    // refused as a bad value below.
    if (value.isNull()) {
        input_.reset();
        return ok({{QStringLiteral("input"), QJsonValue::Null}});
    }
    if (!value.isString()) {
        return badValue(QStringLiteral("audio_input expects a device name or null"));
    }
    const std::optional<QString> found = findName(inputs_, value.toString());
    // A well-formed but unknown name is answered with status 200 and ok false, and the current
    // input stays selected. Only a value of the wrong type gets 400.
    if (!found) {
        return {200, QJsonObject{{QStringLiteral("ok"), false},
                                 {QStringLiteral("error"),
                                  QStringLiteral("no input named ") + value.toString()}}};
    }
    input_ = found;
    return ok({{QStringLiteral("input"), *found}});
}

ActionReply AudioSim::monitor(const QJsonValue& value) {
    // Only a JSON boolean counts; a 1 or the text "true" is refused and the setting stays.
    if (!value.isBool()) {
        return badValue(QStringLiteral("monitor expects true or false"));
    }
    monitorOn_ = value.toBool();
    return ok({{QStringLiteral("on"), monitorOn_}});
}

ActionReply AudioSim::latencyTrim(const QJsonValue& value) {
    const QJsonValue ms = value.toObject().value(QStringLiteral("ms"));
    // A missing ms is undefined and so fails the number test, as does a value that is not an
    // object.
    if (!ms.isDouble() || !std::isfinite(ms.toDouble())) {
        return badValue(QStringLiteral("latency_trim expects {\"ms\": number}"));
    }
    // Rounds to whole milliseconds and then limits to 100 either way, so 250 becomes 100. Adding
    // 0.0 turns a negative zero into plain zero: -0.4 rounds to -0, which would otherwise be
    // reported with its sign.
    trimMs_ = std::clamp(std::round(ms.toDouble()), -kTrimLimitMs, kTrimLimitMs) + 0.0;
    return ok({{QStringLiteral("trim_ms"), trimMs_}, {QStringLiteral("comp_ms"), compMs()}});
}

ActionReply AudioSim::vocalSpace(const QJsonValue& value) {
    // Clearing the mode hands the decision back to vocalSpaceOn(), which then follows whether you
    // are live; true or false overrides that until "auto" is sent again.
    if (value == QJsonValue(QStringLiteral("auto"))) {
        vocalMode_.reset();
    } else if (value.isBool()) {
        vocalMode_ = value.toBool();
    } else {
        return badValue(QStringLiteral("vocal_space expects true, false or \"auto\""));
    }
    return ok();
}

ActionReply AudioSim::audioDevice(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue name = object.value(QStringLiteral("name"));
    if (!name.isString()) {
        return badValue(QStringLiteral("audio_device expects {\"name\", \"follow\"}"));
    }
    // A missing or non-boolean follow counts as false, so the device is pinned.
    const bool follow = object.value(QStringLiteral("follow")).toBool(false);
    const std::optional<QString> found = findName(devices_, name.toString());
    if (!found) {
        // The failure reply names the device still in use, and both the device and the follow
        // setting stay unchanged.
        return {200, QJsonObject{{QStringLiteral("ok"), false},
                                 {QStringLiteral("audio"),
                                  QJsonObject{{QStringLiteral("device"), device_}}},
                                 {QStringLiteral("reason"),
                                  QStringLiteral("no output device named ") + name.toString()}}};
    }
    device_ = *found;
    followDefault_ = follow;
    return ok({{QStringLiteral("audio"), QJsonObject{{QStringLiteral("device"), device_}}},
               {QStringLiteral("reason"), follow ? QStringLiteral("following the system default")
                                                 : QStringLiteral("pinned")}});
}

// False without an input, and also when the USB interface serves both ways. The exact comparison
// works because findName() stores listed spellings.
bool AudioSim::twoDevices() const {
    return input_ && *input_ != device_;
}

double AudioSim::compMs() const {
    // With no trim this is 16.9 ms; a trim of 20 gives 36.9, and one of -100 gives a negative
    // -83.1.
    return kInputLatencyMs + kOutputLatencyMs + trimMs_;
}

QJsonObject AudioSim::audioBlock() const {
    return {{QStringLiteral("inputs"), toArray(inputs_)},
            {QStringLiteral("input"), input_ ? QJsonValue(*input_) : QJsonValue()},
            {QStringLiteral("input_latency_ms"), kInputLatencyMs},
            {QStringLiteral("state"), QStringLiteral("ok")},
            {QStringLiteral("device"), device_},
            {QStringLiteral("devices"), toArray(devices_)},
            {QStringLiteral("follow_default"), followDefault_}};
}

QJsonObject AudioSim::monitorBlock() const {
    return {{QStringLiteral("on"), monitorOn_}, {QStringLiteral("latency_ms"), kMonitorLatencyMs}};
}

bool AudioSim::vocalSpaceOn(bool youLive) const {
    // A mode set by hand wins, even when it is false; the live state matters only in auto.
    return vocalMode_.value_or(youLive);
}

QJsonObject AudioSim::vocalSpaceBlock(bool youLive, bool recording) const {
    const bool on = vocalSpaceOn(youLive);
    // The dip needs both the space on and a recording running: in auto, being live while recording
    // reports -3, and stopping the recording brings it back to 0.
    const bool dip = on && recording;
    return {{QStringLiteral("on"), on},
            {QStringLiteral("auto"), !vocalMode_.has_value()},
            {QStringLiteral("you_live"), youLive},
            {QStringLiteral("dip_active"), dip},
            {QStringLiteral("dip_db"), dip ? kVocalDipDb : 0.0}};
}

} // namespace enginesim
