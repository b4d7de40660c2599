#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace summon {

// What the value cards write, for QML: the mood readout and words, the key's
// relative key and source line, the tempo and length figures, the arc's
// shape names, and the palette's lanes, lit rule, count and tooltips. The
// cards only place what this answers.
class CardTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit CardTexts(QObject* parent = nullptr);

    Q_INVOKABLE static QString moodReadout(double bright, double intense);
    Q_INVOKABLE static QString moodWords(double bright, double intense);

    // The key card's source line: cyan (and the longer tooltip) for the
    // genre's usual key.
    Q_INVOKABLE static bool keyFromGenre(const QVariant& keySource);
    Q_INVOKABLE static QString keySourceTooltip(const QVariant& keySource);

    Q_INVOKABLE static QString number(double value);
    Q_INVOKABLE static QString halfTime(double bpm);
    Q_INVOKABLE static QString playingTime(double bars, double bpm);

    Q_INVOKABLE static QString arcShapeName(int shape);

    Q_INVOKABLE static QStringList paletteLanes();
    Q_INVOKABLE static QString laneSymbol(const QString& role);
    Q_INVOKABLE static bool laneLit(const QVariantMap& palette, const QString& role);
    Q_INVOKABLE static QString paletteCount(const QVariantMap& palette);
    Q_INVOKABLE static QString laneTooltip(const QString& role, bool lit);
};

} // namespace summon
