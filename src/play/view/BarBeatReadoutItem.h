#pragma once

#include "play/view/ControlItem.h"
#include "play/view/ControlPaint.h"

#include <QVariant>
#include <optional>

namespace play {

// The large bar and beat counter: the bar in thin digits with a cyan glow,
// ".beat", "/4" and a lamp that blinks on every beat while playing. Reads
// the client's clock every frame (30 a second while playing and motion is
// on); fixed on the last beat of the last bar once the song is complete.
class BarBeatReadoutItem : public play::ControlItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY lookChanged)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY lookChanged)
    Q_PROPERTY(QVariant endBar READ endBarValue WRITE setEndBar NOTIFY lookChanged)
    // What it shows now (tests): "12", ".3", and the lamp's brightness.
    Q_PROPERTY(QString barText READ barText NOTIFY lookChanged)
    Q_PROPERTY(QString beatText READ beatText NOTIFY lookChanged)

public:
    explicit BarBeatReadoutItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    bool running() const { return running_; }
    void setRunning(bool running);
    bool paused() const { return paused_; }
    void setPaused(bool paused);
    QVariant endBarValue() const;
    void setEndBar(const QVariant& bar);
    QString barText() const;
    QString beatText() const;
    // The lamp's opacity and whether it is lit cyan.
    double lampOpacity() const;

protected:
    bool animating(double t) const override;
    void clientAttached() override;

signals:
    void lookChanged();

private:
    double beatsNow() const;
    void changed();

    bool running_ = false;
    bool paused_ = false;
    std::optional<qint64> endBar_;
    paint::ShadowCache glows_;
};

} // namespace play
