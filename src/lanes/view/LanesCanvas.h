#pragma once

// The lanes panel's drawing layers: the waveform canvas (a still backdrop
// and the moving frame over it) under the row controls, and the meter column
// over the strips. The moving layers repaint on the window's frame tick, at
// most 30 times a second, only while the surface moves and something in them
// does: the song plays, a take is being recorded, or a meter still falls;
// otherwise they keep their last frame.

#include "lanes/view/LanesPanel.h"
#include "lanes/view/WaveFrame.h"
#include "ui/FrameClock.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace lanes {

class LanesLayer : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(lanes::LanesPanel* panel READ panel WRITE setPanel NOTIFY panelChanged)
    Q_PROPERTY(bool motion READ motion WRITE setMotion NOTIFY motionChanged)
    // Whether the frame timer runs now, and the frames painted so far.
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)
    Q_PROPERTY(int frames READ frames NOTIFY framesChanged)

public:
    explicit LanesLayer(QQuickItem* parent = nullptr);

    LanesPanel* panel() const { return panel_; }
    void setPanel(LanesPanel* panel);
    bool motion() const { return motion_; }
    void setMotion(bool motion);
    bool ticking() const { return ticker_.isActive(); }
    int frames() const { return frames_; }

signals:
    void panelChanged();
    void motionChanged();
    void tickingChanged();
    void framesChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    // Whether the layer's picture still changes with time (motion aside).
    virtual bool moving() const;
    virtual void panelRowsChanged() {}
    void refreshTicking();
    void countFrame();
    double now() const;

private:
    // Follows the panel's client, whose transport starts and stops the song.
    void watchClient();

    QPointer<LanesPanel> panel_;
    QPointer<engine::EngineClient> client_;
    bool motion_ = true;
    ui::FrameTicker ticker_;
    int frames_ = 0;
};

class WaveformCanvas : public lanes::LanesLayer {
    Q_OBJECT
    QML_ELEMENT
    // 0: all rows, 1: the rows above the recording row, 2: the recording row.
    Q_PROPERTY(int section READ section WRITE setSection NOTIFY sectionChanged)
    // The still part under the moving one: row backgrounds and centre lines,
    // repainted only when the rows change.
    Q_PROPERTY(bool backdrop READ backdrop WRITE setBackdrop NOTIFY sectionChanged)
    Q_PROPERTY(int pathGeneration READ pathGeneration NOTIFY framesChanged)
    Q_PROPERTY(int tileCount READ tileCount NOTIFY framesChanged)

public:
    explicit WaveformCanvas(QQuickItem* parent = nullptr);

    int section() const { return section_; }
    void setSection(int section);
    bool backdrop() const { return backdrop_; }
    void setBackdrop(bool backdrop);
    int pathGeneration() const { return frame_.pathCache().generation(); }
    int tileCount() const { return frame_.tileCache().size(); }

    void paint(QPainter* painter) override;

signals:
    void sectionChanged();

protected:
    bool moving() const override;
    void panelRowsChanged() override;

private:
    int section_ = 0;
    bool backdrop_ = false;
    WaveFrame frame_;
};

// The lanes' level meters: an item as wide as the meter column (5 pt), the
// meters drawn from its left edge.
class LaneMeters : public lanes::LanesLayer {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LaneMeters(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

protected:
    bool moving() const override;
};

} // namespace lanes
