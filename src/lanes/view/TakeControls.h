#pragma once

// The painted parts of the take controls and the input meter: the toggle's
// countdown ring, the remove button with its 0.3 s hold, and the single
// level meter. Each redraws only while something moves in it; the rings'
// glows reach past their items.

#include "engine/model/EngineClient.h"
#include "engine/model/TimeBase.h"
#include "lanes/model/Recorder.h"
#include "ui/GlowPictures.h"
#include "ui/Overhang.h"

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace lanes {

// The take toggle's ring: the stop or play symbol, or while a switch waits
// for the bar line a cyan arc over the bar so far and the beats left.
class TakeRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(engine::EngineClient* client READ client WRITE setClient NOTIFY lookChanged)
    Q_PROPERTY(bool pending READ pending WRITE setPending NOTIFY lookChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY lookChanged)
    // What the ring shows now: beats left (1 … 4, 0 without a running clock)
    // and the pending word's pulse.
    Q_PROPERTY(int beatsLeft READ beatsLeft NOTIFY frameChanged)
    Q_PROPERTY(double arc READ arc NOTIFY frameChanged)
    Q_PROPERTY(double pulse READ pulse NOTIFY frameChanged)
    Q_PROPERTY(bool ticking READ ticking NOTIFY frameChanged)

public:
    explicit TakeRing(QQuickItem* parent = nullptr);

    engine::EngineClient* client() const { return client_; }
    void setClient(engine::EngineClient* client);
    bool pending() const { return pending_; }
    void setPending(bool pending);
    bool active() const { return active_; }
    void setActive(bool active);
    int beatsLeft() const;
    double arc() const;
    double pulse() const;
    bool ticking() const { return timer_.isActive(); }

    void paint(QPainter* painter) override;

signals:
    void lookChanged();
    void frameChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    void refresh();

    QPointer<engine::EngineClient> client_;
    bool pending_ = false;
    bool active_ = true;
    QTimer timer_;
    // The ring's picture, with room for the arc's glow past the ring.
    QPointer<ui::Overhang> overhang_;
    ui::GlowPictures glows_;
};

// The remove button: a press held 0.3 s removes the take once; a shorter
// press shows "HOLD" for 1.2 s; a press taken away (the lanes scrolling, a
// grab, the window losing focus) removes nothing and leaves the button at
// rest. The delays run on the client's time base.
class RemoveTakeRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(engine::EngineClient* client READ client WRITE setClient NOTIFY lookChanged)
    Q_PROPERTY(bool pending READ pending WRITE setPending NOTIFY lookChanged)
    Q_PROPERTY(QVariant debugHold READ debugHold WRITE setDebugHold NOTIFY lookChanged)
    Q_PROPERTY(bool hovered READ hovered NOTIFY lookChanged)
    // The label beside the button ("" when none) and its colour.
    Q_PROPERTY(QString label READ label NOTIFY frameChanged)
    Q_PROPERTY(QColor labelColor READ labelColor NOTIFY frameChanged)
    Q_PROPERTY(double progress READ progress NOTIFY frameChanged)

public:
    explicit RemoveTakeRing(QQuickItem* parent = nullptr);

    engine::EngineClient* client() const { return client_; }
    void setClient(engine::EngineClient* client);
    bool pending() const { return pending_; }
    void setPending(bool pending);
    QVariant debugHold() const;
    void setDebugHold(const QVariant& hold);
    bool hovered() const { return hovered_; }
    QString label() const;
    QColor labelColor() const;
    double progress() const;

    void paint(QPainter* painter) override;
    // The circle is the button's hit area, for presses, hover and the cursor.
    bool contains(const QPointF& point) const override;

signals:
    void lookChanged();
    void frameChanged();
    void removeRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    double now() const;
    void refresh();

    QPointer<engine::EngineClient> client_;
    bool pending_ = false;
    std::optional<double> debugHold_;
    std::optional<double> pressStart_;
    bool fired_ = false;
    std::optional<double> hintUntil_;
    bool hovered_ = false;
    QTimer timer_;
    // The button's picture, with room for the arc's glow past the button.
    QPointer<ui::Overhang> overhang_;
    ui::GlowPictures glows_;
};

// One level meter with a falling hold mark, fed by the recorder's input
// level; looked at 30 times a second while shown, and redrawn when its bar or
// hold mark moved by a pixel.
class LevelMeter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(engine::EngineClient* client READ client WRITE setClient NOTIFY lookChanged)
    Q_PROPERTY(lanes::Recorder* recorder READ recorder WRITE setRecorder NOTIFY lookChanged)
    Q_PROPERTY(bool horizontal READ horizontal WRITE setHorizontal NOTIFY lookChanged)
    Q_PROPERTY(QColor well READ well WRITE setWell NOTIFY lookChanged)

public:
    explicit LevelMeter(QQuickItem* parent = nullptr);

    engine::EngineClient* client() const { return client_; }
    void setClient(engine::EngineClient* client);
    Recorder* recorder() const { return recorder_; }
    void setRecorder(Recorder* recorder);
    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool horizontal);
    QColor well() const { return well_; }
    void setWell(const QColor& well);

    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    QPointer<engine::EngineClient> client_;
    QPointer<Recorder> recorder_;
    bool horizontal_ = false;
    QColor well_ = QColor::fromRgbF(0, 0, 0, 0.55f);
    // A timer rather than the window's frame tick: a running frame tick has
    // the window draw every frame, and this meter moves even while the rest
    // of the surface rests.
    QTimer timer_;
    // The bar's and the hold mark's lengths in pixels when last drawn.
    QPoint shown_{-1, -1};

    QPoint levelPixels() const;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void refreshTicking();
};

} // namespace lanes
