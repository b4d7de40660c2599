#pragma once

#include "ui/GlowPictures.h"
#include "ui/Overhang.h"
#include "ui/WaveItem.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace summon {

// The seed's small waveform: one rounded bar per peak across the width, in
// aqua (pink while recording); a flat line without peaks. Its glow is the
// card's, laid under it.
class SeedWave : public ui::WaveItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool recording READ recording WRITE setRecording NOTIFY lookChanged)

public:
    explicit SeedWave(QQuickItem* parent = nullptr);

    static const Look look;

    bool recording() const { return recording_; }
    void setRecording(bool recording);

private:
    bool recording_ = false;
};

// The seed's orb: a tinted disc with a glowing bead, aqua (pink while
// recording), with a stop square while the seed plays. The bead's glow
// reaches past the orb.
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

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    bool playing_ = false;
    bool recording_ = false;
    QPointer<ui::Overhang> overhang_;
    ui::GlowPictures glows_;
};

} // namespace summon
