#pragma once

#include "summon/view/DraftItem.h"
#include "ui/GlowPictures.h"

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QVariantAnimation>
#include <utility>

namespace summon {

// The key card's circle of fifths: the major keys on the outer ring, their
// relative minors on the inner ring, the draft's key lit, a sweep from twelve
// o'clock to it, and the key's name in the hub. A click picks a key in its
// ring (the middle flips major and minor); a drag of more than 6 points
// turns the dial, the key following the pointer in the draft's mode. The
// disc, rim and separators are painted once per size and kept, and so is
// the lit wedge's glow for each position; the glows reach past the dial's
// square.
class FifthsDial : public summon::DraftItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool turning READ turning NOTIFY turningChanged)
    // The draft key's place on the dial.
    Q_PROPERTY(int position READ position NOTIFY positionChanged)
    // Where the sweep ends now, in positions (the lit position + 0.5 at rest).
    Q_PROPERTY(double sweep READ sweep NOTIFY sweepChanged)

public:
    explicit FifthsDial(QQuickItem* parent = nullptr);

    bool turning() const { return turning_; }
    int position() const { return position_; }
    double sweep() const { return sweep_; }

    void paint(QPainter* painter) override;
    // The dial answers the pointer (presses, hover, its tooltip) on its
    // circle only.
    bool contains(const QPointF& point) const override;

    // Whether the dial at its size sets every label apart: neighbouring keys
    // on each ring clear of one another, and the relative key's words within
    // the hub at no less than 0.7 of their size.
    Q_INVOKABLE bool labelsFit() const;

signals:
    void turningChanged();
    void positionChanged();
    void sweepChanged();

protected:
    void intentChanged() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    double radius() const;
    QPointF centre() const;
    void setTurning(bool turning);
    const QImage& face(double dpr);
    // The room round the dial for the lit wedge's glow, and that glow for a
    // position: its picture and where the picture's top left lies.
    struct WedgeGlow {
        QImage picture;
        QPointF origin;
    };
    static double wedgeGlowRoom();
    const WedgeGlow& wedgeGlow(int position, double dpr);

    bool turning_ = false;
    bool pressed_ = false;
    QPointF pressAt_;
    int position_ = 0;
    qint64 shownTonic_ = -1;
    bool shownMinor_ = false;
    // The sweep's spring: where and how fast it set off, and its end.
    struct SweepSpring {
        double from = 0.5;
        double velocity = 0;
        double target = 0.5;
        // Its distance from the end and its speed, t seconds after it set off.
        std::pair<double, double> at(double t) const;
    };
    void setSweep(double sweep);

    // The sweep's end, in positions (moving towards position + 0.5).
    double sweep_ = 0.5;
    SweepSpring sweepSpring_;
    QVariantAnimation sweepMotion_;
    QImage face_;
    ui::GlowPictures glows_;
    QHash<int, WedgeGlow> wedgeGlows_; // by position, at wedgeGlowScale_
    double wedgeGlowScale_ = 0;
};

} // namespace summon
