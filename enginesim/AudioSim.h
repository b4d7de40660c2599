#pragma once

#include "ActionReply.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

namespace enginesim {

// The simulated audio devices: the inputs and the chosen one, the output devices and the one
// the engine plays through (following the system default unless pinned), input monitoring,
// the latency trim and the vocal-space mode. Nothing is heard; only the state is kept.
class AudioSim {
public:
    AudioSim();

    // Starts with no input chosen (recording then asks the user to choose one).
    void clearInput() { input_.reset(); }
    bool hasInput() const { return input_.has_value(); }

    // "audio_input", "monitor", "latency_trim", "vocal_space", "audio_device";
    // std::nullopt for any other name.
    std::optional<ActionReply> act(const QString& name, const QJsonValue& value);

    // The input and output are two devices with two clocks.
    bool twoDevices() const;
    double trimMs() const { return trimMs_; }
    // Latency of input and output plus the trim.
    double compMs() const;
    QString inputText() const { return input_.value_or(QString()); }
    QString device() const { return device_; }

    // The "audio" and "monitor" blocks.
    QJsonObject audioBlock() const;
    QJsonObject monitorBlock() const;
    // The "vocal_space" block; `youLive`: a YOU lane is armed or recording, `recording`: the
    // voice is being taken now.
    QJsonObject vocalSpaceBlock(bool youLive, bool recording) const;
    // Whether the engine leaves room for the voice at this moment.
    bool vocalSpaceOn(bool youLive) const;

private:
    ActionReply audioInput(const QJsonValue& value);
    ActionReply monitor(const QJsonValue& value);
    ActionReply latencyTrim(const QJsonValue& value);
    ActionReply vocalSpace(const QJsonValue& value);
    ActionReply audioDevice(const QJsonValue& value);

    QStringList inputs_;
    std::optional<QString> input_;
    QStringList devices_;
    QString device_;
    bool followDefault_ = true;
    bool monitorOn_ = false;
    double trimMs_ = 0;
    std::optional<bool> vocalMode_; // none: automatic
};

} // namespace enginesim
