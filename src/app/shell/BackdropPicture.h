#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>

namespace app {

// The window's backdrop as one opaque picture, bottom to top: a vertical
// gradient from ink to backdrop ink, the nebula (110% of the view, contrast
// 1.6, saturation 1.3, added at 0.12), a cyan glow above the top edge, a
// violet glow at the lower right, a vignette, and the grain tiled over it all
// (overlay, 0.12). Everything but the nebula's place is worked out once per
// size; a new drift only composes the prepared layers again.
class BackdropPicture {
public:
    // The nebula's picture file and the grain tile; a missing or unreadable
    // file leaves its layer out. The nebula is read again, at the size it is
    // drawn, whenever the size changes, so no full-size copy stays in memory.
    BackdropPicture(QString nebulaPath, QImage grain);

    // The picture's size in pixels; preparing the layers for a new size is
    // the expensive step.
    void setSize(QSize size);
    QSize size() const { return size_; }

    // The picture with the nebula moved by `drift` whole pixels from its
    // centred place.
    QImage compose(QPoint drift) const;
    // The same, drawn into `out`, whose pixels are reused when it already has
    // the picture's size and is shared with nothing: a drifting backdrop
    // composes a window-sized picture many times a minute.
    void composeInto(QImage& out, QPoint drift) const;

    bool hasNebula() const { return nebulaReadable_; }

    // Where the drifting nebula sits, in pixels from its centred place, at
    // `seconds` on the clock: (-0.03 w s, 0.012 h s) with s = sin(2 pi t / 60).
    static QPointF driftOffset(QSizeF size, double seconds);

    // The nebula filling (aspect kept, cropped) a frame of `frame` pixels,
    // with contrast 1.6 and saturation 1.3.
    static QImage gradedNebula(const QImage& source, QSize frame);

    // One colour through contrast 1.6 then saturation 1.3 (channels 0…1).
    static void grade(double& r, double& g, double& b);

private:
    QString nebulaPath_;
    bool nebulaReadable_ = false;
    QImage grain_;
    QSize size_;
    QImage under_;  // the gradient, one pixel wide
    QImage nebula_; // graded, 1.1 × the size
    QImage over_;   // glows and vignette, premultiplied
};

} // namespace app
