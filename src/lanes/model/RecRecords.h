#pragma once

#include "engine/wire/DetectedKey.h"
#include "engine/wire/RecordingWire.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The recording state and the input settings as shown.
namespace lanes {

// The engine's recorder as the transport and the lanes show it. Equal when
// every field is equal.
struct RecUI {
    Q_GADGET
    Q_PROPERTY(QString state MEMBER state)
    Q_PROPERTY(QVariant countin READ countinValue)
    Q_PROPERTY(qint64 passes MEMBER passes)
    Q_PROPERTY(bool hasKey READ hasKey)
    Q_PROPERTY(int keyTonic READ keyTonic)
    Q_PROPERTY(bool keyMinor READ keyMinor)
    Q_PROPERTY(QVariant inSongKey READ inSongKeyValue)
    Q_PROPERTY(QVariant compensationMs READ compensationMsValue)
    Q_PROPERTY(QVariant next READ nextValue)
    Q_PROPERTY(QVariant target READ targetValue)
    Q_PROPERTY(QVariant overdub READ overdubValue)
    Q_PROPERTY(QVariant nextPass READ nextPassValue)
    Q_PROPERTY(QVariant inDevice READ inDeviceValue)
    Q_PROPERTY(QVariant outDevice READ outDeviceValue)
    Q_PROPERTY(bool twoClock MEMBER twoClock)
    Q_PROPERTY(QVariant compMs READ compMsValue)
    Q_PROPERTY(QVariant trimMs READ trimMsValue)

public:
    QString state = QStringLiteral("idle"); // idle, armed, counting, recording, finishing, …
    std::optional<qint64> countin;
    qint64 passes = 0;
    std::optional<engine::DetectedKey> key;
    std::optional<double> inSongKey;
    std::optional<double> compensationMs;
    std::optional<QString> next;   // role the next take gets
    std::optional<QString> target; // role being recorded; none while idle
    std::optional<bool> overdub;
    std::optional<qint64> nextPass;
    std::optional<QString> inDevice; // both given when input and output are two devices
    std::optional<QString> outDevice;
    bool twoClock = false;
    std::optional<double> compMs; // devices' latency plus the trim
    std::optional<double> trimMs; // the user's latency trim

    bool operator==(const RecUI&) const = default;

    bool hasKey() const { return key.has_value(); }
    int keyTonic() const { return key ? static_cast<int>(key->tonic) : 0; }
    bool keyMinor() const { return key && key->minor; }
    QVariant countinValue() const { return countin ? QVariant(*countin) : QVariant(); }
    QVariant inSongKeyValue() const { return inSongKey ? QVariant(*inSongKey) : QVariant(); }
    QVariant compensationMsValue() const {
        return compensationMs ? QVariant(*compensationMs) : QVariant();
    }
    QVariant nextValue() const { return next ? QVariant(*next) : QVariant(); }
    QVariant targetValue() const { return target ? QVariant(*target) : QVariant(); }
    QVariant overdubValue() const { return overdub ? QVariant(*overdub) : QVariant(); }
    QVariant nextPassValue() const { return nextPass ? QVariant(*nextPass) : QVariant(); }
    QVariant inDeviceValue() const { return inDevice ? QVariant(*inDevice) : QVariant(); }
    QVariant outDeviceValue() const { return outDevice ? QVariant(*outDevice) : QVariant(); }
    QVariant compMsValue() const { return compMs ? QVariant(*compMs) : QVariant(); }
    QVariant trimMsValue() const { return trimMs ? QVariant(*trimMs) : QVariant(); }
};

// The recorder state a wire block describes.
RecUI recUIFromWire(const engine::RecWire& wire);

// The input settings as shown. Equal when every field is equal.
struct InputUI {
    Q_GADGET
    Q_PROPERTY(QStringList inputs MEMBER inputs)
    Q_PROPERTY(QVariant input READ inputValue)
    Q_PROPERTY(bool monitorOn MEMBER monitorOn)
    Q_PROPERTY(QVariant monitorLatencyMs READ monitorLatencyMsValue)
    Q_PROPERTY(QVariant inputLatencyMs READ inputLatencyMsValue)

public:
    QStringList inputs;
    std::optional<QString> input; // none: no input chosen
    bool monitorOn = false;
    std::optional<double> monitorLatencyMs;
    std::optional<double> inputLatencyMs;

    bool operator==(const InputUI&) const = default;

    QVariant inputValue() const { return input ? QVariant(*input) : QVariant(); }
    QVariant monitorLatencyMsValue() const {
        return monitorLatencyMs ? QVariant(*monitorLatencyMs) : QVariant();
    }
    QVariant inputLatencyMsValue() const {
        return inputLatencyMs ? QVariant(*inputLatencyMs) : QVariant();
    }
};

} // namespace lanes

Q_DECLARE_METATYPE(lanes::RecUI)
Q_DECLARE_METATYPE(lanes::InputUI)
