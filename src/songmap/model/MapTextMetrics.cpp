#include "songmap/model/MapTextMetrics.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace songmap {

namespace {

// The size the faces are loaded at; each text is set at its own size.
constexpr int kReferenceSize = 100;

QString metricsFacePath(const QString& folder, const QString& face) {
    for (const char* ext : {".otf", ".ttf", ".OTF", ".TTF"}) {
        const QString path = QDir(folder).filePath(face + QLatin1String(ext));
        if (QFileInfo::exists(path)) {
            return path;
        }
    }
    return {};
}

// The face of that file as the font database knows it, the system family
// behind it for characters it lacks; nullopt when the file is missing or
// unreadable. Each file is added to the database once per process (adding
// the same file again only repeats its entry).
std::optional<QFont> metricsFaceFile(const QString& folder, const QString& face,
                                     QFont::Weight weight) {
    static QHash<QString, QString> families;
    const QString path = metricsFacePath(folder, face);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    const QRawFont raw(path, kReferenceSize, QFont::PreferNoHinting);
    if (!raw.isValid()) {
        return std::nullopt;
    }
    auto known = families.constFind(path);
    if (known == families.cend()) {
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList found =
            id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (found.isEmpty()) {
            return std::nullopt;
        }
        known = families.insert(path, found.first());
    }
    QFont font;
    font.setFamilies({*known, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
    font.setStyleName(raw.styleName());
    font.setWeight(weight);
    font.setPixelSize(kReferenceSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A device of 96 dots per inch: a size in pixels is set as points at that
// resolution, as the map's drawing sets it for the picture it draws on.
const QImage& measuringDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return device;
}

QFont sizedFont(QFont font, double pixels) {
    font.setPointSizeF(pixels * 72.0 / measuringDevice().logicalDpiY());
    return font;
}

QFont systemFace(QFont::Weight weight) {
    QFont font;
    font.setFamilies({QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
    font.setPixelSize(kReferenceSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

qsizetype graphemeCount(const QString& text) {
    if (text.isEmpty()) {
        return 0;
    }
    // Below the combining marks and without CR (CR LF is one character),
    // every UTF-16 unit is a character of its own.
    const bool simple = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x300 && c != QLatin1Char('\r');
    });
    if (simple) {
        return text.size();
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0) {
        ++count;
    }
    return count;
}

MapTextMetrics MapTextMetrics::load(const std::optional<QString>& family, double scale,
                                    const QString& fontsFolder) {
    MapTextMetrics metrics;
    metrics.scale_ = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    std::optional<QFont> medium;
    std::optional<QFont> semibold;
    if (family && !fontsFolder.isEmpty()) {
        medium = metricsFaceFile(fontsFolder, *family + QStringLiteral("-Medium"), QFont::Medium);
        semibold =
            metricsFaceFile(fontsFolder, *family + QStringLiteral("-SemiBold"), QFont::DemiBold);
    }
    metrics.fromFiles_ = medium && semibold;
    if (metrics.fromFiles_) {
        metrics.medium_ = *medium;
        metrics.semibold_ = *semibold;
    } else {
        // The system font stands in at its own size, as the theme does.
        metrics.scale_ = 1.0;
        metrics.medium_ = systemFace(QFont::Medium);
        metrics.semibold_ = systemFace(QFont::DemiBold);
    }
    return metrics;
}

const MapTextMetrics& MapTextMetrics::bundled() {
    static const MapTextMetrics metrics =
        load(defaultFamily, defaultScale, platform::resourcePath(QStringLiteral("Fonts")));
    return metrics;
}

double MapTextMetrics::width(const QString& text, double size, bool semibold,
                             double tracking) const {
    if (text.isEmpty()) {
        return 0.0;
    }
    // Set at the size it is drawn at (sizes do not scale the set width
    // exactly in proportion) and shaped as drawn: the face's kerning and
    // contextual positioning apply.
    const QFont& font = semibold ? semibold_ : medium_;
    const double pixels = size * scale_;
    const double advance =
        pixels > 0
            ? QFontMetricsF(sizedFont(font, pixels), &measuringDevice()).horizontalAdvance(text)
            : 0.0;
    const double clusters = static_cast<double>(graphemeCount(text));
    return advance + tracking * clusters;
}

} // namespace songmap
