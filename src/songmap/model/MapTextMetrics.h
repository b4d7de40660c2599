#pragma once

// Text widths for the map's labels, measured from the shipped font files
// themselves so a layout comes out the same on every machine, whatever fonts
// the system has installed. A text is shaped as the map draws it (kerning
// from the face's positioning tables included), so a label's box holds
// exactly the ink the map puts there.

#include <QFont>
#include <QString>
#include <optional>

namespace songmap {

class MapTextMetrics {
public:
    // The text family of the default type preset and its scale.
    static inline const QString defaultFamily = QStringLiteral("VMin");
    static constexpr double defaultScale = 0.98;

    // Reads "<family>-Medium" and "<family>-SemiBold" (.otf or .ttf) from
    // `fontsFolder`, adding them to the application's fonts. Main thread. A preset without a family
    // of its own (no value), or a face that is missing or unreadable, measures with the system font
    // instead.
    static MapTextMetrics load(const std::optional<QString>& family, double scale,
                               const QString& fontsFolder);

    // The default preset's text face from the resources folder, loaded once.
    // Main thread (it needs the application's font database).
    static const MapTextMetrics& bundled();

    // The width of `text` set at `size` points (before the preset's scale) in
    // the medium or semibold face, with `tracking` points after every
    // user-perceived character. Not rounded.
    double width(const QString& text, double size, bool semibold, double tracking) const;

    // Whether both faces came from the font files (not the system font).
    bool fromFiles() const { return fromFiles_; }
    double scale() const { return scale_; }

private:
    QFont medium_;
    QFont semibold_;
    double scale_ = 1.0;
    bool fromFiles_ = false;
};

// The number of user-perceived characters (grapheme clusters) of a text.
qsizetype graphemeCount(const QString& text);

} // namespace songmap
