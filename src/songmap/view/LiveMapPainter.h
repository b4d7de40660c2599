#pragma once

// Draws one frame of the live map overlay: the pulsing loop, the flowing
// current particles, the hover highlights and captions, the loop draft, the
// frontier flag, the playhead with its handle and scrub target, the paused
// caption, the star, the ripple on the newest step, ghost and flash
// feedback, the sticky section header and the info pill. Soft glows come
// from pictures made once (the glow sprite, the flag's glow); nothing is
// blurred per frame. What stays the same from frame to frame is copied from
// stamps made once (OverlayStamps), so that a frame costs little more than
// what moves in it.

#include "songmap/view/LiveMapFrame.h"
#include "songmap/view/MapFonts.h"
#include "songmap/view/OverlayStamps.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPen>
#include <QTransform>
#include <memory>
#include <optional>

class QPainter;

namespace songmap {

class LiveMapPainter {
public:
    // `fonts`: the map's text face; `glowSprite`: the star's sprite file
    // (none or unreadable: the star is drawn from its gradients alone).
    LiveMapPainter(std::shared_ptr<const MapFonts> fonts, const QString& glowSprite);

    // Draws the frame in view coordinates of a canvas (viewWidth x height).
    void paint(QPainter& painter, const LiveMapFrame& frame);

    // The info pill of the frame's hover, measured on `device`'s resolution.
    std::optional<InfoPill> infoPill(const LiveMapFrame& frame) const;

    // The caption pills the frame's hover shows for its step's options,
    // where they are drawn (map coordinates): where those options answer the
    // pointer.
    QList<ShownPill> shownPills(const LiveMapFrame& frame) const;

    // Particles placed by the last frame (at most 400).
    int lastParticles() const { return lastParticles_; }
    // The captions, pills and flag the last frame drew, in drawing order.
    const QList<DrawnCaption>& lastCaptions() const { return drawn_; }
    // Stamps kept for the frames to come.
    int stamps() const { return stamps_.size(); }

private:
    QFont font(double size, QFont::Weight weight, double tracking) const;
    double textWidth(const QString& text, double size, QFont::Weight weight, double tracking) const;
    // Where the caption pill of `text` at (x, centre y) lies.
    QRectF captionPillRect(const QString& text, double size, double x, double cy) const;
    // A caption pill a step or ghost hover shows for an option of its step,
    // in drawing order (the hovered option last), each at the place its step
    // keeps for it off the map's labels and the other options, whichever of
    // them is hovered; the info pill keeps clear of them.
    struct RevealedPill {
        QString text;
        QColor colour;
        double size = 9;
        QRectF rect;
        qsizetype label = -1; // its label in the layout
    };
    QList<RevealedPill> revealedPills(const LiveMapFrame& f) const;
    QList<QRectF> revealedRects(const LiveMapFrame& f) const;
    void drawCaptionPill(QPainter& p, const QString& text, const QColor& colour, double size,
                         double x, double cy) const;
    // The caption pill from a stamp (`label`: the map label it shows again).
    void stampCaptionPill(QPainter& p, const LiveMapFrame& f, const QString& text,
                          const QColor& colour, double size, double x, double cy,
                          qsizetype label = -1);
    // Keeps what was drawn at `rect` (the painter's coordinates) for lastCaptions().
    void noteDrawn(const QPainter& p, const QString& text, const QRectF& rect,
                   qsizetype label = -1);
    // `drawing` from a stamp (`bounds` in the painter's coordinates).
    void stamp(QPainter& p, const LiveMapFrame& f, StampKey key, QRectF bounds, double opacity,
               const OverlayStamps::Drawing& drawing);

    // A highlighted fork curve from a stamp: a wide soft halo, the line and
    // the dot at its end.
    struct ForkLook {
        const char* name;
        double pad;
        QPen halo;
        QPen line;
        QColor dot;
        double dotRadius;
    };
    void stampFork(QPainter& p, const LiveMapFrame& f, const GhostFork& fork, const ForkLook& look);

    void drawStickyBacking(QPainter& p, const LiveMapFrame& f) const;
    void drawStickyHeader(QPainter& p, const LiveMapFrame& f);
    void drawLoop(QPainter& p, const LiveMapFrame& f, double barPulse);
    void drawParticles(QPainter& p, const LiveMapFrame& f, double pulse, double hx);
    void drawHeaderHover(QPainter& p, const LiveMapFrame& f, qint64 k);
    void drawBarHover(QPainter& p, const LiveMapFrame& f, qint64 b);
    void drawLoopDraft(QPainter& p, const LiveMapFrame& f);
    // The loop bracket around `region` stroked with `line`, from stamps.
    void stampBracket(QPainter& p, const LiveMapFrame& f, const QRectF& region, const QPen& line,
                      double opacity);
    void drawMarchingBracket(QPainter& p, const LiveMapFrame& f, const QRectF& region,
                             double opacity, double phase);
    // The frontier flag while listening back: its pole's x, its words and
    // where they go (map coordinates).
    struct FrontierMark {
        double x = 0;
        QString label;
        QFont font;
        double labelWidth = 0;
        bool left = false; // the triangle points left of the pole
        QPointF labelAt;
        std::optional<QRectF> pausedPill; // the paused caption, which its words keep clear of
        QRectF flagRect() const;
        QRectF labelRect() const;
    };
    std::optional<FrontierMark> frontierMark(const LiveMapFrame& f) const;
    // The paused caption's place while the playhead stands (none while it
    // moves): beside the playhead, clear of the view's edge and of the
    // frontier flag.
    std::optional<QRectF> pausedPill(const LiveMapFrame& f, const QRectF& flag) const;
    void drawFrontier(QPainter& p, const LiveMapFrame& f);
    void drawPlayhead(QPainter& p, const LiveMapFrame& f, double hx, bool moving,
                      double beatPulse) const;
    void drawHandle(QPainter& p, const LiveMapFrame& f, double hx);
    void drawStar(QPainter& p, const LiveMapFrame& f, double hx, bool moving,
                  double beatPulse) const;
    void drawRipple(QPainter& p, const LiveMapFrame& f, double barPulse) const;
    void drawGhostHover(QPainter& p, const LiveMapFrame& f, qint64 j);
    void drawFlash(QPainter& p, const LiveMapFrame& f);
    void drawStepHover(QPainter& p, const LiveMapFrame& f, qint64 i,
                       const std::optional<InfoPill>& pill);
    void drawInfoPill(QPainter& p, const LiveMapFrame& f, const InfoPill& pill);

    // A particle's dot, pre-rendered: colour group (0 halo, 1 dim cyan, 2 dim
    // violet, 3 bright cyan, 4 bright violet), radius in tenths of a point
    // and a quarter-pixel phase on each axis, at the device's scale.
    const QImage& dot(int colour, int radiusTenths, int phaseX, int phaseY, double scale);
    struct Dot {
        QPointF at;
        int radius = 8; // tenths of a point
    };

    std::shared_ptr<const MapFonts> fonts_;
    OverlayStamps stamps_;
    QHash<QString, QRectF> captionBoxes_; // caption text boxes by text and size
    QHash<quint32, QImage> dots_;
    double dotScale_ = 0;
    QImage sprite_;   // 96 x 96 px, 48 x 48 pt
    QImage flagGlow_; // the frontier flag's blurred triangle
    const QPaintDevice* device_ = nullptr;
    int lastParticles_ = 0;
    QTransform viewTransform_; // the painter's transform for view coordinates
    QList<DrawnCaption> drawn_;
};

} // namespace songmap
