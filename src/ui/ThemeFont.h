#pragma once

#include "ui/FontRegistry.h"
#include "ui/TypeSet.h"

#include <QFont>
#include <QString>

namespace ui {

// The nine weights a view may ask for.
enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };

struct FontRequest {
    bool textFace = true;     // the preset's text face; false: its display face
    bool fixedDigits = false; // fixed-width figures for readouts
    bool slant = false;       // a synthetic slant
    double size = 13.0;       // points, before the preset's scale
    FontWeight weight = FontWeight::regular;

    bool operator==(const FontRequest&) const = default;
};

// "Light", "Regular", "Medium", "SemiBold" or "Bold": the file a weight loads.
QString faceSuffix(FontWeight weight);

// The font database weight for a weight, one to one (heavy and black keep
// their own weight even though they load the Bold face).
int platformWeight(FontWeight weight);

// The cache key of a request: family (or "sys"), face suffix, scaled size,
// the two flags and the weight.
QString themeFontKey(const TypeSet& preset, const FontRequest& request);

struct BuiltFont {
    QFont font;
    QString key;      // themeFontKey of the request
    QString face;     // the face that was loaded, empty for the system font
    double pixelSize; // the size the text is set at, in points of the window
    bool operator==(const BuiltFont&) const = default;
};

// Builds a font for a request under a preset and a table of registered faces.
// A preset without a family for the face, or a face that did not register,
// gives the system font at the unscaled size. A preset face lists the system
// family after its own, so missing characters come from the system font.
BuiltFont buildThemeFont(const TypeSet& preset, const FaceTable& faces, const FontRequest& request);

// The font for a request under this run's preset, built once per distinct
// request (registers the application's fonts on first use). Main thread.
QFont themeFont(const FontRequest& request);

// The font to set `text` in. A slanted font that cannot show every
// character of the text comes upright: the system font that shows those
// characters may have a slanted file of its own without them (DejaVu Sans
// Oblique has no Arabic), and the characters would show as boxes.
QFont themeFontFor(const FontRequest& request, const QString& text);

// Font sizes in views are points of the window; QFont measures them against
// the screen's logical resolution.
double fontPointSizeForPixels(double pixels);

} // namespace ui
