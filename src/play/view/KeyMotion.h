#pragma once

#include "engine/model/EngineClient.h"
#include "play/model/Motion.h"
#include "ui/FrameClock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace play {

// The moving parts of one branch key: the squeeze and the wash of colour
// when its press counter changes, the lift under the pointer, and the
// brightness of its glow (swelling on each bar line while armed). It ticks
// at most 60 times a second and only while something moves: a spring or a
// fade is under way (an answer to a person, shown whether or not the surface
// is in motion), or the key is armed with an option and `motion` is on; it
// ticks on the frame clock of its key's window. An armed key whose clock is
// stopped breathes while the surface rests too, from a timer a few times a
// second (slow enough a swing to look smooth at that rate).
class KeyMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(engine::EngineClient* client READ client WRITE setClient NOTIFY clientChanged)
    Q_PROPERTY(int hit READ hit WRITE setHit NOTIFY hitChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool armed READ armed WRITE setArmed NOTIFY armedChanged)
    Q_PROPERTY(bool lit READ lit WRITE setLit NOTIFY litChanged)
    Q_PROPERTY(bool motion READ motion WRITE setMotion NOTIFY motionChanged)

    Q_PROPERTY(double scale READ scale NOTIFY frame)
    Q_PROPERTY(double flash READ flash NOTIFY frame)
    Q_PROPERTY(double glowLevel READ glowLevel NOTIFY frame)
    Q_PROPERTY(bool pressed READ pressed NOTIFY frame)
    // Flash sequences started (one per change of the press counter).
    Q_PROPERTY(int flashes READ flashes NOTIFY frame)
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)

public:
    explicit KeyMotion(QObject* parent = nullptr);

    engine::EngineClient* client() const { return client_; }
    void setClient(engine::EngineClient* client);
    int hit() const { return hit_; }
    void setHit(int hit);
    bool hovered() const { return hovered_; }
    void setHovered(bool hovered);
    bool armed() const { return armed_; }
    void setArmed(bool armed);
    bool lit() const { return lit_; }
    void setLit(bool lit);
    bool motion() const { return motion_; }
    void setMotion(bool motion);

    double scale() const { return scale_; }
    double flash() const { return flash_; }
    double glowLevel() const { return glowLevel_; }
    bool pressed() const { return pressed_; }
    int flashes() const { return flashes_; }
    bool ticking() const { return ticker_.isActive(); }

signals:
    void clientChanged();
    void hitChanged();
    void hoveredChanged();
    void armedChanged();
    void litChanged();
    void motionChanged();
    void frame();
    void tickingChanged();

private:
    double seconds() const { return static_cast<double>(elapsed_.nsecsElapsed()) / 1e9; }
    void startFlash();
    void release();
    void tick();
    bool moving(double t) const;
    // Armed, the clock stopped and the surface at rest: the glow's breath
    // alone moves.
    bool breathing() const;
    void updateTimeline();
    // The window of the item this object belongs to (its nearest item parent).
    QQuickWindow* window() const;

    QPointer<engine::EngineClient> client_;
    int hit_ = 0;
    bool hitSeen_ = false;
    bool hovered_ = false;
    bool armed_ = false;
    bool lit_ = false;
    bool motion_ = true;

    QElapsedTimer elapsed_;
    Spring press_; // 0 at rest, 1 squeezed
    EaseOut hover_{0, 0, 0, 0.15};
    EaseOut fade_{0, 0, 0, 0.3};
    bool fadePending_ = false; // the wash waits one turn at full strength

    double scale_ = 1;
    double flash_ = 0;
    double glowLevel_ = 0;
    bool pressed_ = false;
    int flashes_ = 0;
    ui::FrameTicker ticker_;
    QTimer breath_;
    QMetaObject::Connection clockRuns_;
};

} // namespace play
