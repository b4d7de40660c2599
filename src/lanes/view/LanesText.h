#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace lanes {

// The texts and small decisions of the lanes views for QML: each one is the
// model function of the same name. QML's null or undefined is "none".
class LanesText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString stemsDetail(int laneCount);
    Q_INVOKABLE static QString monitorStatus(bool hasInput, bool monitorOn,
                                             const QVariant& monitorLatencyMs);
    Q_INVOKABLE static QString latencyLine(const QVariant& compensationMs, bool hasInput,
                                           const QVariant& inputLatencyMs);
    Q_INVOKABLE static QString trimValueText(double ms);
    Q_INVOKABLE static QString compensationLine(double compMs);
    Q_INVOKABLE static QString vocalSpaceHelp(bool present, bool on, bool automatic);
    Q_INVOKABLE static double vocalSpaceDip(bool dipActive, double dipDb);
    Q_INVOKABLE static QString stretchedHelp(const QVariant& stretch);
};

} // namespace lanes
