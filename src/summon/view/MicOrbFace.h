#pragma once

// The mic orb of the prompt row: a dark disc with a glowing rim that pulses
// pink while listening, cyan at rest (brighter under the pointer), grey with
// a crossed-out microphone after a speech note. The item is the orb's 70 ×
// 70 frame plus room for its glow on every side.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace summon {

class MicOrbFace : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool listening READ listening WRITE setListening NOTIFY lookChanged)
    Q_PROPERTY(bool noted READ noted WRITE setNoted NOTIFY lookChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY lookChanged)
    // Seconds of the animation clock (the pulse while listening).
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY lookChanged)

public:
    // Room for the glow around the orb.
    static constexpr double glowRoom = 24;

    explicit MicOrbFace(QQuickItem* parent = nullptr);

    bool listening() const { return listening_; }
    void setListening(bool on);
    bool noted() const { return noted_; }
    void setNoted(bool on);
    bool hovered() const { return hovered_; }
    void setHovered(bool on);
    double time() const { return time_; }
    void setTime(double t);

    struct Look {
        QColor color;
        double strength = 0;
        QString symbol; // "mic", "mic.slash" or "waveform"
        double symbolOpacity = 0;
    };
    static Look look(bool listening, bool noted, bool hovered, double t);

    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    bool listening_ = false;
    bool noted_ = false;
    bool hovered_ = false;
    double time_ = 0;
};

} // namespace summon
