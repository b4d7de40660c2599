#pragma once

#include "ui/Colors.h"
#include "ui/ThemeFont.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ui {

// A file in the Art folder of the resources ("nebula-2k", "jpg"): its path,
// or empty when it is in neither the resources nor Resources/Art under the
// current directory.
QString artPath(const QString& name, const QString& extension);

// The app's nebula picture for panels that lay it faintly over their fill,
// decoded once at half its size (at the opacities the panels use, a finer
// picture cannot be seen, and the full one would hold 9 MB for good); null
// when the file is missing. Every panel shares this one copy.
const QImage& panelNebula();

// The shared look for every view: named colours, the meter gradient, the art
// images, the font builder and the lane, move and pad colours.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor mapInk READ mapInk CONSTANT)
    Q_PROPERTY(QColor backdropInk READ backdropInk CONSTANT)
    Q_PROPERTY(QColor mapPanel READ mapPanel CONSTANT)
    Q_PROPERTY(QColor cardTop READ cardTop CONSTANT)
    Q_PROPERTY(QColor cardBottom READ cardBottom CONSTANT)
    Q_PROPERTY(QColor glassTop READ glassTop CONSTANT)
    Q_PROPERTY(QColor glassBottom READ glassBottom CONSTANT)
    Q_PROPERTY(QColor glassHighlight READ glassHighlight CONSTANT)
    Q_PROPERTY(QColor cyan READ cyan CONSTANT)
    Q_PROPERTY(QColor pink READ pink CONSTANT)
    Q_PROPERTY(QColor violet READ violet CONSTANT)
    Q_PROPERTY(QColor aqua READ aqua CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(QColor teal READ teal CONSTANT)
    Q_PROPERTY(QColor red READ red CONSTANT)
    Q_PROPERTY(QColor gold READ gold CONSTANT)
    Q_PROPERTY(QColor lavender READ lavender CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor rose READ rose CONSTANT)
    Q_PROPERTY(QColor purple READ purple CONSTANT)
    Q_PROPERTY(QColor silver READ silver CONSTANT)
    Q_PROPERTY(QColor sky READ sky CONSTANT)
    Q_PROPERTY(QColor lime READ lime CONSTANT)
    Q_PROPERTY(QColor grey READ grey CONSTANT)
    Q_PROPERTY(QColor white68 READ white68 CONSTANT)
    Q_PROPERTY(QColor white60 READ white60 CONSTANT)
    Q_PROPERTY(QColor white07 READ white07 CONSTANT)
    Q_PROPERTY(QColor white70 READ white70 CONSTANT)

    // The lane meters' gradient: a list of {position, color} stops.
    Q_PROPERTY(QVariantList meterStops READ meterStops CONSTANT)

    // Art images as file URLs; an empty URL when the file is missing (its
    // layer is then left out).
    Q_PROPERTY(QUrl nebulaImage READ nebulaImage CONSTANT)
    Q_PROPERTY(QUrl grainImage READ grainImage CONSTANT)
    Q_PROPERTY(QUrl glowSprite READ glowSprite CONSTANT)

    // The type preset of this run and its letter-spacing values.
    Q_PROPERTY(QString typeKey READ typeKey CONSTANT)
    Q_PROPERTY(double capsTracking READ capsTracking CONSTANT)
    Q_PROPERTY(double displayTracking READ displayTracking CONSTANT)

public:
    enum Weight { UltraLight, Thin, Light, Regular, Medium, Semibold, Bold, Heavy, Black };
    Q_ENUM(Weight)

    explicit Theme(QObject* parent = nullptr);

    static QColor ink() { return color(rgb::ink); }
    static QColor mapInk() { return color(rgb::mapInk); }
    static QColor backdropInk() { return color(rgb::backdropInk); }
    static QColor mapPanel() { return color(rgb::mapPanel); }
    static QColor cardTop() { return color(rgb::cardTop); }
    static QColor cardBottom() { return color(rgb::cardBottom); }
    static QColor glassTop() { return color(rgb::glassTop); }
    static QColor glassBottom() { return color(rgb::glassBottom); }
    static QColor glassHighlight();
    static QColor cyan() { return color(rgb::cyan); }
    static QColor pink() { return color(rgb::pink); }
    static QColor violet() { return color(rgb::violet); }
    static QColor aqua() { return color(rgb::aqua); }
    static QColor amber() { return color(rgb::amber); }
    static QColor teal() { return color(rgb::teal); }
    static QColor red() { return color(rgb::red); }
    static QColor gold() { return color(rgb::gold); }
    static QColor lavender() { return color(rgb::lavender); }
    static QColor orange() { return color(rgb::orange); }
    static QColor rose() { return color(rgb::rose); }
    static QColor purple() { return color(rgb::purple); }
    static QColor silver() { return color(rgb::silver); }
    static QColor sky() { return color(rgb::sky); }
    static QColor lime() { return color(rgb::lime); }
    static QColor grey() { return color(rgb::grey); }
    static QColor white68();
    static QColor white60();
    static QColor white07();
    static QColor white70();

    static QVariantList meterStops();
    static QUrl nebulaImage();
    static QUrl grainImage();
    static QUrl glowSprite();

    static QString typeKey();
    static double capsTracking();
    static double displayTracking();

    // The font builder: text or display face, fixed-width figures, synthetic
    // slant, size in points before the preset's scale, one of the nine weights.
    Q_INVOKABLE static QFont font(bool textFace, bool fixedDigits, bool slant, double size,
                                  int weight);
    // The font for a text: a slanted font comes upright for a text its face
    // cannot show all of, so other scripts show in the system's fonts.
    Q_INVOKABLE static QFont fontFor(const QString& text, bool textFace, bool fixedDigits,
                                     bool slant, double size, int weight);
    // The same font with letter spacing in points.
    Q_INVOKABLE static QFont trackedFont(bool textFace, bool fixedDigits, bool slant, double size,
                                         int weight, double tracking);

    Q_INVOKABLE static QColor color24(int value, double opacity);
    Q_INVOKABLE static QColor whiteOpacity(double opacity);
    Q_INVOKABLE static QColor desaturated(const QColor& color, double amount);
    Q_INVOKABLE static QColor laneColor(const QString& role);
    Q_INVOKABLE static QColor moveColor(const QString& family);
    Q_INVOKABLE static QColor mapMoveColor(const QString& family);
    Q_INVOKABLE static QColor padColor(int index);

    static FontWeight toFontWeight(int weight);

private:
    static QColor color(quint32 value);
};

} // namespace ui
