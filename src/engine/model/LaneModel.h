#pragma once

#include "engine/wire/SongCoreRecords.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QVariant>
#include <optional>

namespace engine {

// One lane as shown, identified by its role.
struct LaneModel {
    Q_GADGET
    Q_PROPERTY(QString role MEMBER role)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QList<double> peaks MEMBER peaks)
    Q_PROPERTY(double bars MEMBER bars)
    Q_PROPERTY(double gainDb MEMBER gainDb)
    Q_PROPERTY(double defaultDb MEMBER defaultDb)
    Q_PROPERTY(bool mute MEMBER mute)
    Q_PROPERTY(bool solo MEMBER solo)
    Q_PROPERTY(bool active MEMBER active)
    Q_PROPERTY(qint64 passes MEMBER passes)
    Q_PROPERTY(bool hasKey READ hasKey)
    Q_PROPERTY(int keyTonic READ keyTonic)
    Q_PROPERTY(bool keyMinor READ keyMinor)
    Q_PROPERTY(bool hasMixer MEMBER hasMixer)
    Q_PROPERTY(QVariant pendingActive READ pendingActiveValue)
    Q_PROPERTY(bool pendingRemove MEMBER pendingRemove)
    Q_PROPERTY(bool stretched MEMBER stretched)
    Q_PROPERTY(QVariant stretch READ stretchValue)

public:
    QString role;
    QString name;
    QList<double> peaks;
    double bars = 2;
    double gainDb = 0;
    double defaultDb = 0;
    bool mute = false;
    bool solo = false;
    bool active = true;
    qint64 passes = 0;
    std::optional<DetectedKey> key;
    bool hasMixer = false;
    std::optional<bool> pendingActive;
    bool pendingRemove = false;
    bool stretched = false;
    std::optional<double> stretch;

    bool operator==(const LaneModel&) const = default;

    bool hasKey() const { return key.has_value(); }
    int keyTonic() const { return key ? static_cast<int>(key->tonic) : 0; }
    bool keyMinor() const { return key && key->minor; }
    QVariant pendingActiveValue() const {
        return pendingActive ? QVariant(*pendingActive) : QVariant();
    }
    QVariant stretchValue() const { return stretch ? QVariant(*stretch) : QVariant(); }
};

// Default gain per role as the engine last announced it.
using ServerDefaults = QHash<QString, double>;

// A lane of the engine's lane list.
LaneModel laneModelFrom(const Lane& lane, const ServerDefaults& serverDefaults);

// A lane of an older engine, from one entry of its layer map.
LaneModel laneModelFromLayer(const QString& role, const QString& name);

// Index of the last take lane ("you" alone or followed by an integer).
std::optional<qsizetype> lastTakeLaneIndex(const QList<LaneModel>& lanes);

} // namespace engine

Q_DECLARE_METATYPE(engine::LaneModel)
