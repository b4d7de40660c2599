#include "songmap/model/MapTextMetrics.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QList>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace songmap {

namespace {

// Faces are loaded at this size and their design advances scaled linearly.
constexpr double kReferenceSize = 100.0;

QRawFont faceFile(const QString& folder, const QString& face) {
    for (const char* ext : {".otf", ".ttf", ".OTF", ".TTF"}) {
        const QString path = QDir(folder).filePath(face + QLatin1String(ext));
        if (QFileInfo::exists(path)) {
            QRawFont raw(path, kReferenceSize, QFont::PreferNoHinting);
            if (raw.isValid()) {
                return raw;
            }
        }
    }
    return QRawFont();
}

QRawFont systemFace(QFont::Weight weight) {
    QFont font;
    font.setPixelSize(static_cast<int>(kReferenceSize));
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QRawFont::fromFont(font);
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
    if (family && !fontsFolder.isEmpty()) {
        metrics.medium_ = faceFile(fontsFolder, *family + QStringLiteral("-Medium"));
        metrics.semibold_ = faceFile(fontsFolder, *family + QStringLiteral("-SemiBold"));
    }
    metrics.fromFiles_ = metrics.medium_.isValid() && metrics.semibold_.isValid();
    if (!metrics.fromFiles_) {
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
    const QRawFont& face = semibold ? semibold_ : medium_;
    double advance = 0.0;
    if (face.isValid()) {
        const QList<quint32> glyphs = face.glyphIndexesForString(text);
        const QList<QPointF> advances = face.advancesForGlyphIndexes(
            glyphs, QRawFont::KernedAdvances | QRawFont::UseDesignMetrics);
        for (const QPointF& a : advances) {
            advance += a.x();
        }
    }
    const double points = size * scale_;
    const double clusters = static_cast<double>(graphemeCount(text));
    return advance * points / kReferenceSize + tracking * clusters;
}

} // namespace songmap
