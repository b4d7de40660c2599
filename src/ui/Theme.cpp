/*
 * Gathers the look that QML reads: palette colours, the meter gradient, art files and fonts.
 * Colour methods forward to free functions of the namespace, while font methods turn QML's integer
 * weight into a FontWeight and go through the shared cache of themeFont. Art URLs, the gradient
 * and the nebula picture are made on first use and kept in function statics, so they do not follow
 * later changes on disk.
 */
#include "ui/Theme.h"

#include "platform/Folders.h"
#include "ui/Colors.h"
#include "ui/LaneColors.h"
#include "ui/TypeSet.h"

#include <QImageReader>
#include <QVariantMap>

namespace ui {

QString artPath(const QString& name, const QString& extension) {
    return platform::resourcePath(QStringLiteral("Art/") + name + QLatin1Char('.') + extension);
}

const QImage& panelNebula() {
    static const QImage picture = [] {
        const QString path = artPath(QStringLiteral("nebula-2k"), QStringLiteral("jpg"));
        if (path.isEmpty()) {
            return QImage();
        }
        QImageReader reader(path);
        // The size comes from the header before decoding, so the reader can scale while it reads.
        // If the format cannot tell its size, the picture is decoded at full size instead.
        if (const QSize full = reader.size(); full.isValid() && !full.isEmpty()) {
            reader.setScaledSize(full / 2);
        }
        // A failed read gives a null image, which stays null through the conversion, so callers
        // need only one check.
        return reader.read().convertToFormat(QImage::Format_RGB32);
    }();
    return picture;
}

namespace {

QUrl artUrl(const QString& name, const QString& extension) {
    const QString path = artPath(name, extension);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

} // namespace

Theme::Theme(QObject* parent)
    : QObject(parent) {}

QColor Theme::color(quint32 value) {
    return ui::color24(value, 1.0);
}

QColor Theme::glassHighlight() {
    return ui::whiteOpacity(whites::glassHighlight);
}
QColor Theme::white68() {
    return ui::whiteOpacity(whites::white68);
}
QColor Theme::white60() {
    return ui::whiteOpacity(whites::white60);
}
QColor Theme::white07() {
    return ui::whiteOpacity(whites::white07);
}
QColor Theme::white70() {
    return ui::whiteOpacity(whites::white70);
}

QVariantList Theme::meterStops() {
    static const QVariantList stops = [] {
        QVariantList list;
        const auto stop = [&list](double position, const QColor& c) {
            list.append(
                QVariantMap{{QStringLiteral("position"), position}, {QStringLiteral("color"), c}});
        };
        // Cyan stands at both 0 and 0.45 to hold the colour flat over that stretch. From there it
        // blends to violet at 0.85 and to pink at the end. Positions must stay in rising order.
        stop(0.0, cyan());
        stop(0.45, cyan());
        stop(0.85, violet());
        stop(1.0, pink());
        return list;
    }();
    return stops;
}

QUrl Theme::nebulaImage() {
    static const QUrl url = artUrl(QStringLiteral("nebula-2k"), QStringLiteral("jpg"));
    return url;
}
QUrl Theme::grainImage() {
    static const QUrl url = artUrl(QStringLiteral("grain-512"), QStringLiteral("png"));
    return url;
}
QUrl Theme::glowSprite() {
    static const QUrl url = artUrl(QStringLiteral("glow-sprite"), QStringLiteral("png"));
    return url;
}

QString Theme::typeKey() {
    return TypeSet::current().key;
}
double Theme::capsTracking() {
    return TypeSet::current().capsTracking;
}
double Theme::displayTracking() {
    return TypeSet::current().displayTracking;
}

// QML passes the weight as a plain int, so values outside the enum can arrive. They become
// regular, as does Regular itself, which has no case of its own.
FontWeight Theme::toFontWeight(int weight) {
    switch (weight) {
    case UltraLight:
        return FontWeight::ultraLight;
    case Thin:
        return FontWeight::thin;
    case Light:
        return FontWeight::light;
    case Medium:
        return FontWeight::medium;
    case Semibold:
        return FontWeight::semibold;
    case Bold:
        return FontWeight::bold;
    case Heavy:
        return FontWeight::heavy;
    case Black:
        return FontWeight::black;
    default:
        return FontWeight::regular;
    }
}

QFont Theme::font(bool textFace, bool fixedDigits, bool slant, double size, int weight) {
    return themeFont(FontRequest{textFace, fixedDigits, slant, size, toFontWeight(weight)});
}

QFont Theme::fontFor(const QString& text, bool textFace, bool fixedDigits, bool slant, double size,
                     int weight) {
    return themeFontFor(FontRequest{textFace, fixedDigits, slant, size, toFontWeight(weight)},
                        text);
}

QFont Theme::trackedFont(bool textFace, bool fixedDigits, bool slant, double size, int weight,
                         double tracking) {
    // This is a copy of the cached font. Setting the spacing detaches it, so the cache entry,
    // whose key knows nothing of tracking, stays as it was for other callers.
    QFont f = font(textFace, fixedDigits, slant, size, weight);
    f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return f;
}

QColor Theme::color24(int value, double opacity) {
    // The ui:: prefix matters here and in the methods below: without it the name would find the
    // member itself, and the call would recurse without end.
    return ui::color24(static_cast<quint32>(value), opacity);
}
QColor Theme::whiteOpacity(double opacity) {
    return ui::whiteOpacity(opacity);
}
QColor Theme::desaturated(const QColor& color, double amount) {
    return ui::desaturated(color, amount);
}
QColor Theme::laneColor(const QString& role) {
    return ui::laneColor(role);
}
QColor Theme::moveColor(const QString& family) {
    return ui::moveColor(family);
}
QColor Theme::mapMoveColor(const QString& family) {
    return ui::mapMoveColor(family);
}
QColor Theme::padColor(int index) {
    return ui::padColor(index);
}

} // namespace ui
