#include "ui/ThemeFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

namespace ui {

QString faceSuffix(FontWeight weight) {
    switch (weight) {
    case FontWeight::ultraLight:
    case FontWeight::thin:
    case FontWeight::light:
        return QStringLiteral("Light");
    case FontWeight::medium:
        return QStringLiteral("Medium");
    case FontWeight::semibold:
        return QStringLiteral("SemiBold");
    case FontWeight::bold:
    case FontWeight::heavy:
    case FontWeight::black:
        return QStringLiteral("Bold");
    case FontWeight::regular:
        break;
    }
    return QStringLiteral("Regular");
}

int platformWeight(FontWeight weight) {
    switch (weight) {
    case FontWeight::ultraLight:
        return QFont::Thin;
    case FontWeight::thin:
        return QFont::ExtraLight;
    case FontWeight::light:
        return QFont::Light;
    case FontWeight::medium:
        return QFont::Medium;
    case FontWeight::semibold:
        return QFont::DemiBold;
    case FontWeight::bold:
        return QFont::Bold;
    case FontWeight::heavy:
        return QFont::ExtraBold;
    case FontWeight::black:
        return QFont::Black;
    case FontWeight::regular:
        break;
    }
    return QFont::Normal;
}

double fontPointSizeForPixels(double pixels) {
    double dpi = 96.0;
    if (qGuiApp != nullptr && QGuiApplication::primaryScreen() != nullptr) {
        dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    }
    if (dpi <= 0) {
        dpi = 96.0;
    }
    return pixels * 72.0 / dpi;
}

QString themeFontKey(const TypeSet& preset, const FontRequest& request) {
    const std::optional<QString>& family = request.textFace ? preset.text : preset.display;
    const double scale = request.textFace ? preset.textScale : preset.displayScale;
    // The weight closes the key: heavy and bold load the same face but fall
    // back to different system weights, so they must not share a cache entry.
    return QStringLiteral("%1-%2-%3-%4-%5-%6")
        .arg(family.value_or(QStringLiteral("sys")), faceSuffix(request.weight),
             QString::number(request.size * scale, 'g', 10),
             request.fixedDigits ? QStringLiteral("true") : QStringLiteral("false"),
             request.slant ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(platformWeight(request.weight));
}

BuiltFont buildThemeFont(const TypeSet& preset, const FaceTable& faces,
                         const FontRequest& request) {
    const std::optional<QString>& family = request.textFace ? preset.text : preset.display;
    const double scale = request.textFace ? preset.textScale : preset.displayScale;
    const QString suffix = faceSuffix(request.weight);
    const double scaled = request.size * scale;

    BuiltFont built;
    built.key = themeFontKey(preset, request);

    const QString systemFamily = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QFont font;
    const auto face = family ? faces.constFind(*family + QLatin1Char('-') + suffix) : faces.cend();
    if (family && face != faces.cend()) {
        built.face = face.key();
        built.pixelSize = scaled;
        // The preset's own family first, the system family as the cascade for
        // characters the preset's files lack.
        font.setFamilies({face->family, systemFamily});
        font.setStyleName(face->styleName);
        font.setWeight(static_cast<QFont::Weight>(face->weight));
    } else {
        built.pixelSize = request.size;
        font.setFamilies({systemFamily});
        font.setWeight(static_cast<QFont::Weight>(platformWeight(request.weight)));
    }
    font.setPointSizeF(fontPointSizeForPixels(built.pixelSize));
    if (request.fixedDigits) {
        // Every shipped face draws its ten digits at one advance (this Qt has
        // no feature switch, so the fonts are made that way: see
        // tools/make-fonts.sh); kerning must not pull them apart again.
        font.setKerning(false);
    }
    if (request.slant) {
        // The slant is the upright face sheared by the font engine (a
        // synthetic oblique of about 12 degrees). No slanted file is shipped;
        // a system family may have one, but in another weight (DejaVu Sans
        // has its Oblique in Book only, so a light tail would come out
        // heavier): the face is named, so the engine shears that one.
        if (font.styleName().isEmpty()) {
            font.setStyleName(QFontInfo(font).styleName());
        }
        font.setStyle(QFont::StyleOblique);
    }
    built.font = font;
    return built;
}

QFont themeFont(const FontRequest& request) {
    static QHash<QString, QFont> cache;
    const TypeSet& preset = TypeSet::current();
    const FaceTable& faces = registeredFaces();
    const QString key = themeFontKey(preset, request);
    const auto hit = cache.constFind(key);
    if (hit != cache.cend()) {
        return *hit;
    }
    const QFont font = buildThemeFont(preset, faces, request).font;
    cache.insert(key, font);
    return font;
}

namespace {

// Whether the font, with the fallbacks the system gives it in its style,
// has a glyph for every visible character of the text.
bool showsAll(const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font);
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (QChar::isSpace(c) || category == QChar::Other_Control ||
            category == QChar::Other_Format || category == QChar::Mark_NonSpacing) {
            continue;
        }
        if (!metrics.inFontUcs4(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

QFont themeFontFor(const FontRequest& request, const QString& text) {
    const QFont font = themeFont(request);
    if (!request.slant || text.isEmpty() || showsAll(font, text)) {
        return font;
    }
    FontRequest upright = request;
    upright.slant = false;
    return themeFont(upright);
}

} // namespace ui
