/*
 * Bundles engine readings and the song configuration into one value that views can read as
 * properties. The readings are exposed as members, while the configuration goes through getters
 * that forward to the single Cfg held here, so there is no second copy to keep in step. A gadget
 * has no change signals, so views learn of a change from whoever holds the value.
 */
#pragma once

#include "engine/wire/SongCoreRecords.h"

#include <QMetaType>
#include <QObject>
#include <QVariant>

namespace engine {

// The footer's engine status and the song configuration.
struct EngineStatus {
    Q_GADGET
    Q_PROPERTY(qint64 underruns MEMBER underruns)
    Q_PROPERTY(double latencyMs MEMBER latencyMs)
    Q_PROPERTY(QString lastLog MEMBER lastLog)
    Q_PROPERTY(QString section MEMBER section)
    Q_PROPERTY(qint64 sectionStart MEMBER sectionStart)
    Q_PROPERTY(qint64 sectionBars MEMBER sectionBars)
    Q_PROPERTY(double bpm READ bpm)
    Q_PROPERTY(QString key READ key)
    Q_PROPERTY(bool minor READ minor)
    Q_PROPERTY(QString profile READ profile)
    Q_PROPERTY(qint64 songBars READ songBars)
    Q_PROPERTY(QVariant tempoNote READ tempoNote)
    Q_PROPERTY(bool newFields MEMBER newFields)

public:
    qint64 underruns = 0;
    double latencyMs = 0;
    QString lastLog;
    QString section = QStringLiteral("-");
    qint64 sectionStart = 0;
    qint64 sectionBars = 0;
    Cfg cfg;
    bool newFields = false; // the snapshot carried both a map and lanes

    // Covers the whole cfg, including parts that have no property here, and compares latencyMs
    // exactly, without a tolerance.
    bool operator==(const EngineStatus&) const = default;

    double bpm() const { return cfg.bpm; }
    QString key() const { return cfg.key; }
    bool minor() const { return cfg.minor; }
    QString profile() const { return cfg.profile; }
    qint64 songBars() const { return cfg.songBars; }
    // An absent note becomes an invalid QVariant, which QML reads as undefined and can tell from a
    // note that is present.
    QVariant tempoNote() const { return cfg.tempoNote ? QVariant(*cfg.tempoNote) : QVariant(); }
};

} // namespace engine

Q_DECLARE_METATYPE(engine::EngineStatus)
