#pragma once

// The channel strip's fader: a horizontal pill carrying the lane's name and
// its gain. A click jumps the fader to the pointer, a drag moves it (Shift:
// 0.15 of the speed, no jump), Alt- or Meta-click or a double (or triple...)
// click returns it to the role's default. It asks for changes through its signals and shows
// whatever gain it is given. It answers the pointer over its rounded shape
// only.

#include "lanes/model/FaderTaper.h"
#include "ui/GlowPictures.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace lanes {

class FaderLights;

class FaderPill : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString role READ role WRITE setRole NOTIFY lookChanged)
    Q_PROPERTY(double gainDb READ gainDb WRITE setGainDb NOTIFY lookChanged)
    Q_PROPERTY(double defaultDb READ defaultDb WRITE setDefaultDb NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(double rowH READ rowH WRITE setRowH NOTIFY lookChanged)
    Q_PROPERTY(bool audible READ audible WRITE setAudible NOTIFY lookChanged)
    Q_PROPERTY(bool mixable READ mixable WRITE setMixable NOTIFY lookChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY lookChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY lookChanged)
    Q_PROPERTY(bool hovered READ hovered NOTIFY stateChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY stateChanged)
    // The knob's centre, for tests and the test hooks.
    Q_PROPERTY(double knobX READ knobX NOTIFY lookChanged)

public:
    explicit FaderPill(QQuickItem* parent = nullptr);

    QString role() const { return role_; }
    double gainDb() const { return gainDb_; }
    double defaultDb() const { return defaultDb_; }
    QColor color() const { return color_; }
    double rowH() const { return rowH_; }
    bool audible() const { return audible_; }
    bool mixable() const { return enabled_; }
    bool active() const { return active_; }
    bool compact() const { return compact_; }
    bool hovered() const { return hovered_; }
    bool dragging() const { return gesture_.pressed(); }
    double knobX() const;
    // How the pill is drawn now: its corner radius, the height of its track
    // line, the lane's colour (greyed while not heard) and the whole pill's
    // opacity.
    double cornerRadius() const;
    double trackY() const;
    QColor shownColor() const;
    double shownOpacity() const;

    void setRole(const QString& v);
    void setGainDb(double v);
    void setDefaultDb(double v);
    void setColor(const QColor& v);
    void setRowH(double v);
    void setAudible(bool v);
    void setMixable(bool v);
    void setActive(bool v);
    void setCompact(bool v);

    void paint(QPainter* painter) override;
    bool contains(const QPointF& point) const override;

signals:
    void lookChanged();
    void stateChanged();
    void changeRequested(double db);
    void resetRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mouseUngrabEvent() override;

private:
    // One change event of a press; `repeatedClick`: a press with a click
    // count of 2 or more.
    void handle(double x, Qt::KeyboardModifiers mods, bool repeatedClick);

    QString role_;
    double gainDb_ = 0;
    double defaultDb_ = 0;
    QColor color_ = Qt::white;
    double rowH_ = 28;
    bool audible_ = true;
    bool enabled_ = true;
    bool active_ = true;
    bool compact_ = false;
    bool hovered_ = false;
    double pressX_ = 0;
    FaderGesture gesture_;
    ClickCount clicks_;
    FaderLights* lights_ = nullptr;
    ui::GlowPictures glows_;
};

} // namespace lanes
