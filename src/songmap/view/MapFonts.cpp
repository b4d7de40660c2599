/*
 * Looks up one face for each of four weights of a type family, builds QFonts from them, and draws
 * single lines of text placed by their metrics. Loading takes a face the application has already
 * registered first, then a font file from the folder, and settles on the system font alone when no
 * medium face turns up. After that the object is only read, so font() works from its members and
 * the device it is given.
 */
#include "songmap/view/MapFonts.h"

#include "platform/Folders.h"
#include "ui/FontRegistry.h"
#include "ui/TypeSet.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <cmath>

namespace songmap {

namespace {

struct WeightFile {
    QFont::Weight weight;
    const char* suffix;
};

constexpr WeightFile weightFiles[] = {
    {QFont::Normal, "Regular"},
    {QFont::Medium, "Medium"},
    {QFont::DemiBold, "SemiBold"},
    {QFont::Bold, "Bold"},
};

QString faceFilePath(const QString& folder, const QString& face) {
    for (const char* ext : {".otf", ".ttf", ".OTF", ".TTF"}) {
        const QString path = QDir(folder).filePath(face + QLatin1String(ext));
        if (QFileInfo::exists(path)) {
            return path;
        }
    }
    return {};
}

// The family the font database knows the file by. Each file is added once per
// process (the application's font registry adds the same files; a second
// registration only repeats the entry).
std::optional<QString> registeredFamily(const QString& path) {
    // Static and without a lock, so calls must stay on one thread. A file that fails to load is
    // not remembered and is tried again at the next call.
    static QHash<QString, QString> registered;
    const auto known = registered.constFind(path);
    if (known != registered.cend()) {
        return *known;
    }
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families =
        id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        return std::nullopt;
    }
    registered.insert(path, families.first());
    return families.first();
}

} // namespace

MapFonts MapFonts::load(const std::optional<QString>& family, double scale,
                        const QString& fontsFolder) {
    MapFonts fonts;
    fonts.systemFamily_ = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    fonts.scale_ = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    if (family && !fontsFolder.isEmpty()) {
        // The faces the application registered for the theme are used as
        // they are; the folder's files only fill in what they lack.
        const ui::FaceTable& theme = ui::registeredFaces();
        for (const WeightFile& file : weightFiles) {
            const QString face = *family + QLatin1Char('-') + QLatin1String(file.suffix);
            const auto known = theme.constFind(face);
            if (known != theme.cend()) {
                fonts.faces_.insert(file.weight, Face{known->family, known->styleName});
                continue;
            }
            const QString path = faceFilePath(fontsFolder, face);
            if (path.isEmpty()) {
                continue;
            }
            // Opened only to check the file and read its style name; the 12 pixels do not matter,
            // as font() sets the size itself.
            const QRawFont raw(path, 12.0);
            if (!raw.isValid()) {
                continue;
            }
            if (const auto registered = registeredFamily(path)) {
                fonts.faces_.insert(file.weight, Face{*registered, raw.styleName()});
            }
        }
    }
    // The medium face decides for the whole set: without it the other faces are dropped and the
    // scale returns to 1. With it, a missing bold alone falls back to the system font, still at
    // the preset's scale.
    if (!fonts.fromFiles()) {
        fonts.faces_.clear();
        fonts.scale_ = 1.0;
    }
    return fonts;
}

const MapFonts& MapFonts::bundled() {
    static const MapFonts fonts =
        load(ui::TypeSet::current().text, ui::TypeSet::current().textScale,
             platform::resourcePath(QStringLiteral("Fonts")));
    return fonts;
}

QFont MapFonts::font(double size, QFont::Weight weight, double tracking,
                     const QPaintDevice* device) const {
    QFont font;
    const auto face = faces_.constFind(weight);
    if (face != faces_.cend()) {
        font.setFamilies({face->family, systemFamily_});
        font.setStyleName(face->styleName);
    } else {
        font.setFamilies({systemFamily_});
    }
    font.setWeight(weight);
    const double pixels = size * scale_;
    const int dpi = device != nullptr ? device->logicalDpiY() : 96;
    // A size of 12 at scale 1.5 is 18 pixels; on a 96 dpi device that is 18 * 72 / 96 = 13.5
    // points, which Qt turns back into 18 pixels.
    font.setPointSizeF(pixels * 72.0 / (dpi > 0 ? dpi : 96));
    font.setHintingPreference(QFont::PreferNoHinting);
    if (tracking != 0) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    }
    return font;
}

void drawMapText(QPainter& painter, const QString& text, const QPointF& at) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    // With ascent 10, descent 4 and at.y 50 the baseline is 53, so the line reaches from 43 to 57,
    // centred on 50.
    const double baseline = at.y() + (metrics.ascent() - metrics.descent()) / 2;
    painter.drawText(QPointF(at.x(), baseline), text);
}

void drawMapTextBottomRight(QPainter& painter, const QString& text, const QPointF& corner) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double width = metrics.horizontalAdvance(text);
    painter.drawText(QPointF(corner.x() - width, corner.y() - metrics.descent()), text);
}

} // namespace songmap
