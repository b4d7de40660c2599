#pragma once

// The seed's small waveform: one rounded bar per peak across the width, in
// aqua (pink while recording) with a soft glow; a flat line without peaks.

#include <QList>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace summon {

class SeedWave : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> peaks READ peaks WRITE setPeaks NOTIFY lookChanged)
    Q_PROPERTY(bool recording READ recording WRITE setRecording NOTIFY lookChanged)

public:
    explicit SeedWave(QQuickItem* parent = nullptr);

    const QList<double>& peaks() const { return peaks_; }
    void setPeaks(const QList<double>& peaks);
    bool recording() const { return recording_; }
    void setRecording(bool recording);

    struct Bar {
        QRectF rect;
        double opacity = 0;
    };
    static QList<Bar> bars(const QList<double>& peaks, double w, double h);

    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    QList<double> peaks_;
    bool recording_ = false;
};

// The seed's orb: a tinted disc with a glowing bead, aqua (pink while
// recording), with a stop square while the seed plays.
class SeedOrbFace : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY lookChanged)
    Q_PROPERTY(bool recording READ recording WRITE setRecording NOTIFY lookChanged)

public:
    explicit SeedOrbFace(QQuickItem* parent = nullptr);

    bool playing() const { return playing_; }
    void setPlaying(bool playing);
    bool recording() const { return recording_; }
    void setRecording(bool recording);

    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    bool playing_ = false;
    bool recording_ = false;
};

} // namespace summon
