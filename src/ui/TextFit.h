#pragma once

// One line of text that shrinks to fit its width, down to a share of its
// size, before it is cut. The width is measured as Qt Quick's Text lays the
// line out (the same shaping, design metrics), and sizes step by whole
// pixels, as the font engines set them: a Text's own fitting steps through
// whole points, which at the app's small sizes misses the share by a tenth
// or more.
//
//     font: TextFit.shrunk(baseFont, text, width, 0.75)
//     elide: Text.ElideRight

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace ui {

// How a text is set: by a Text item (design metrics), or by a QPainter
// drawing it straight (the font's own metrics, as QFontMetricsF gives them).
enum class TextSetting { item, painter };

// The width of `text` on one line in `font`, as that setting sets it.
double textLineWidth(const QFont& font, const QString& text,
                     TextSetting setting = TextSetting::item);

// `font` at the largest whole pixel size between `least` times its size and
// its size at which `text` fits in `width`; at `least` times its size when
// none does (the text is then cut). The letter spacing stays as it is.
QFont shrunkFont(const QFont& font, const QString& text, double width, double least,
                 TextSetting setting = TextSetting::item);

// The widths of the flexible texts of a row with `room` for them, given
// their natural widths (`wants`) in the order they give way: while they
// are too wide together, the first is cut down to its `leasts` entry (0
// where none is given), then the next, and so on; each stays at least at
// its least.
QList<double> giveWay(double room, const QList<double>& wants, const QList<double>& leasts);

// How many of the leading items of a row, `widths` wide and laid `spacing`
// apart, fit whole in `room`: the items that follow give way whole.
int wholeLeading(double room, const QList<double>& widths, double spacing);

class TextFit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QFont shrunk(const QFont& font, const QString& text, double width,
                                    double least) {
        return shrunkFont(font, text, width, least);
    }
    Q_INVOKABLE static double lineWidth(const QFont& font, const QString& text) {
        return textLineWidth(font, text);
    }
    Q_INVOKABLE static QList<double> shares(double room, const QList<double>& wants,
                                            const QList<double>& leasts) {
        return giveWay(room, wants, leasts);
    }
    Q_INVOKABLE static int fitting(double room, const QList<double>& widths, double spacing) {
        return wholeLeading(room, widths, spacing);
    }
};

} // namespace ui
