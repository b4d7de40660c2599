#pragma once

// The text face the song map writes with: the type preset's text family,
// loaded from the shipped font files (the same files the layout measures
// its labels with), at the preset's text scale. Characters the face lacks
// come from the system font.

#include <QFont>
#include <QHash>
#include <QString>
#include <optional>

class QPainter;
class QPaintDevice;
class QPointF;

namespace songmap {

class MapFonts {
public:
    // The preset's text family ("VMin") and scale; the faces are looked for
    // as "<family>-<Weight>.otf|.ttf" in `fontsFolder`. No family, or a face
    // that is missing, gives the system font at the unscaled size.
    static MapFonts load(const std::optional<QString>& family, double scale,
                         const QString& fontsFolder);

    // The text face of this run's type preset from the resources folder,
    // loaded once. Main thread.
    static const MapFonts& bundled();

    // Loading registers the font files, on the main thread; fonts may then be
    // asked for from any thread.
    //
    // The text face at `size` points (before the preset's scale) in one of
    // the weights regular, medium, semibold or bold, with `tracking` points
    // of letter spacing. The size is set for `device`, whose resolution
    // decides how points become pixels.
    QFont font(double size, QFont::Weight weight, double tracking,
               const QPaintDevice* device) const;

    // Whether the medium face came from the preset's files.
    bool fromFiles() const { return faces_.contains(QFont::Medium); }
    double scale() const { return scale_; }

private:
    struct Face {
        QString family;
        QString styleName;
    };
    QHash<int, Face> faces_; // by QFont::Weight
    QString systemFamily_;   // for characters the faces lack
    double scale_ = 1.0;
};

// Draws `text` with its leading edge at at.x, vertically centred on at.y.
void drawMapText(QPainter& painter, const QString& text, const QPointF& at);

// Draws `text` with its bottom right corner at `corner`.
void drawMapTextBottomRight(QPainter& painter, const QString& text, const QPointF& corner);

} // namespace songmap
