#pragma once

#include "engine/model/ClockSource.h"
#include "engine/model/LaneModel.h"
#include "engine/wire/DetectedKey.h"
#include "lanes/model/MockRecorder.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

class QTimer;

namespace engine {
class EngineClient;
class ExportWriter;
} // namespace engine
namespace lanes {
class Devices;
class Recorder;
} // namespace lanes

namespace diagnostics {

// The in-app recording engine: inputs and monitoring, latency figures and the
// trim, the recording state machine (armed, count-in, recording, finishing)
// on its own beat count, takes with overdub passes and synthetic waveforms,
// the per-take mixer, a stem export that writes only a note, and meters. It
// publishes through the recorder's and the devices' own appliers, so the
// views cannot tell it from the engine. While a take is armed on a stopped
// engine it drives the musical clock itself. Everything runs on the main
// thread: tick() every 1/30 s once started.
class MockRec final : public QObject, public lanes::MockRecorder, public engine::ClockSource {
    Q_OBJECT

public:
    struct Take {
        QString role;
        QList<QList<double>> passes; // 256 peaks each
        qint64 bars = 1;
        double start = 0; // beat where the first pass started
        bool active = true;
        bool want = true;
        std::optional<double> pendingAt; // the beat `want` takes effect
        engine::DetectedKey key;
        double inKey = 0;
        QString name;
    };

    MockRec(engine::EngineClient& client, lanes::Recorder& recorder, lanes::Devices& devices,
            bool twoClock, QObject* parent = nullptr);
    ~MockRec() override;
    MockRec(const MockRec&) = delete;
    MockRec& operator=(const MockRec&) = delete;

    // Publishes once and starts the 1/30 s tick.
    void start();
    void tick();

    // ---- lanes::MockRecorder -----------------------------------------------------
    void handleRec(const QString& action) override;
    void track(const QJsonObject& request) override;
    void setInput(const std::optional<QString>& name) override { input_ = name; }
    void setMonitor(bool on) override { monitorOn_ = on; }
    void setTrim(double ms) override;
    void publish() override;
    std::optional<double> gain(const QString& role) const override;
    bool muted(const QString& role) const override { return mutes_.contains(role); }
    bool soloed(const QString& role) const override { return solos_.contains(role); }
    QList<engine::LaneModel> takes() const override;

    // The stem export: a note in a private folder, "done" 0.9 s later, shown
    // through the export's own writer.
    void exportStems(const engine::ExportWriter& exportShown);

    // ---- State -------------------------------------------------------------------
    const QString& state() const { return state_; }
    double beat() const { return mb_; }
    double countStart() const { return countStart_; }
    double recStart() const { return recStart_; }
    std::optional<double> recEnd() const { return recEnd_; }
    const std::optional<QString>& target() const { return target_; }
    bool targetIsOverdub() const { return targetIsOverdub_; }
    // engine::ClockSource: a take armed on a stopped engine.
    bool drivesClock() const override { return drivesClock_; }
    const QList<Take>& takeList() const { return takes_; }
    QString nextYouLaneName() const;

    // The waveform of peak i (16 a beat) for a seed; every eighth beat silent.
    static double mockPeak(qint64 i, double seed);
    // `count` buckets, each the largest peak it covers (0.02 without peaks).
    static QList<double> downsamplePeaks(const QList<double>& peaks, qsizetype count);
    // The export folder's name reduced to letters, digits, "#", "_" and "-".
    static QString safeFolderName(const QString& name);

private:
    void finishTake();
    bool loopMatchesLastTake() const;
    void simulateMeters(bool clockMoves, double now);

    engine::EngineClient& client_;
    lanes::Recorder& recorder_;
    lanes::Devices& devices_;
    QTimer* timer_ = nullptr;

    QStringList inputs_;
    std::optional<QString> input_;
    bool monitorOn_ = false;
    bool twoClock_ = false;
    double trimMs_ = 0;
    QString state_ = QStringLiteral("idle");
    double mb_ = 0;
    double lastT_ = 0;
    double countStart_ = 0;
    double recStart_ = 0;
    std::optional<double> recEnd_;
    std::optional<qint64> loopBarsAtStart_;
    QList<double> peaks_;
    std::optional<QString> target_;
    bool targetIsOverdub_ = false;
    QList<Take> takes_;
    qint64 takeCount_ = 0;
    double seed_ = 0;
    QHash<QString, double> gains_;
    QSet<QString> mutes_;
    QSet<QString> solos_;
    qint64 exportN_ = 0;
    bool drivesClock_ = false;
};

} // namespace diagnostics
