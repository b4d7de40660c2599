// The key row at the size of a 1440-pt window, eight keys with options, one
// of them armed.
//
// key_row_paint: one frame of the playing row. Each key's face, glow and
// stack diagram are drawn once into their own layer (the items keep them as
// textures) and the frame composes the eight keys from them, the glows at
// the brightness of the moment, and draws the armed key's countdown ring
// afresh, which is the only drawing a playing frame does.
//
// key_row_repaint: drawing every layer again, as when a snapshot brings new
// options (at most once a bar, and only for the keys whose look changed).
//
// key_row_ring_frame: the countdown ring alone.

#include "BenchApp.h"
#include "play/model/CountdownRingFace.h"
#include "play/model/KeyGlowLevel.h"
#include "play/model/KeyRowGeometry.h"
#include "play/model/StackDiagram.h"
#include "play/view/KeyPainters.h"
#include "ui/LaneColors.h"
#include "ui/ThemeFont.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <functional>

// Refers to the statically linked QML plugin by name, so that the linker keeps it in the
// executable. It has to stay outside the unnamed namespace, because it declares a function that is
// defined elsewhere.
Q_IMPORT_QML_PLUGIN(VelmorinUIPlugin)

namespace {

// What one key shows: hue picks its color through ui::moveColor(), and the three lists feed the
// stack diagram. In the entries below, added roles also appear in after, and gone roles do not.
struct Key {
    QString hue;
    QStringList after;
    QStringList added;
    QStringList gone;
};

// The loops below index exactly eight entries and treat index 2 as armed, so the count and order
// matter. The entries cover added roles, gone roles, both, neither, and an empty stack.
const QList<Key>& keys() {
    static const QList<Key> list{
        {"build", {"drums", "bass", "lead"}, {"lead"}, {}},
        {"drop", {"drums"}, {}, {"bass"}},
        {"add", {"drums", "bass", "chords"}, {"chords"}, {}},
        {"fill", {"drums", "bass"}, {}, {}},
        {"swap", {"drums", "arp"}, {"arp"}, {"lead"}},
        {"stop", {}, {}, {"drums", "bass"}},
        {"hold", {"drums", "bass", "pads", "lead", "you1"}, {}, {}},
        {"breakdown", {"kick", "pads"}, {}, {"hat"}},
    };
    return list;
}

// Sizes, fonts and the symbol cache shared by the three benchmarks. The cache is changed while
// drawing, so it is passed on by pointer and carries over from one frame to the next.
struct Frame {
    double keyW = 0;
    double keyH = 0;
    QFont deltaFont;
    QFont numeralFont;
    play::SymbolCache symbols;
};

// Built on the first call and then kept. That call must come after ensureGuiApplication(), since
// fonts need the application object; a plain global would be made before main() and break this.
Frame& frame() {
    static Frame f = [] {
        Frame made;
        const play::KeySize size = play::keySize(play::keyCellWidth(1380));
        made.keyW = size.width;
        made.keyH = size.height;
        made.deltaFont = ui::themeFont({true, true, false, 12, ui::FontWeight::regular});
        made.numeralFont = ui::themeFont({false, true, false, 11, ui::FontWeight::semibold});
        return made;
    }();
    return f;
}

// Draws the ring for moment t, which the callers run from 0 to 1 while the second figure falls
// from 4 to 0: t = 0.25 gives {0.25, 3}. The painter must still be at the row's origin, because x
// is added here.
void paintRing(QPainter& p, Frame& f, double x, double t) {
    const play::RingFace face = play::ringFace({t, 4 * (1 - t)}, true, QStringLiteral("playing"));
    p.save();
    p.translate(x + f.keyW - 10 - 14, 14 + 10 + 14);
    play::paintCountdownRing(p, {0, 0}, ui::moveColor(QStringLiteral("build")), face, f.numeralFont,
                             &f.symbols);
    p.restore();
}

void keyRowRepaint(benchmark::State& state) {
    bench::ensureGuiApplication();
    Frame& f = frame();
    QImage image(1380 + 28, static_cast<int>(f.keyH) + 28, QImage::Format_ARGB32_Premultiplied);
    double t = 0;
    for (auto _ : state) {
        // The layers are translucent, so without clearing they would build up from frame to frame.
        image.fill(Qt::transparent);
        QPainter p(&image);
        for (int i = 0; i < 8; ++i) {
            const Key& k = keys()[i];
            const QColor c = ui::moveColor(k.hue);
            const bool armed = i == 2;
            const double x = i * (f.keyW + play::keyRowSpacing);
            p.save();
            p.translate(x, 0);
            play::paintKeyGlow(p, QSizeF(f.keyW + 28, f.keyH + 28), c, armed, true);
            // The glow reaches 14 beyond the face on each side, hence the 28 added to its size and
            // this step in to the face's corner.
            p.translate(14, 14);
            play::paintKeyFace(p, QSizeF(f.keyW, f.keyH), c, true, armed);
            const QSizeF diagram(f.keyW - 28, 46);
            // Adds to the shift above: the diagram starts 28 from the glow's left edge, is 46 high
            // and ends 10 above the bottom of the face.
            p.translate(14, f.keyH - 10 - 46);
            play::paintStackDiagram(
                p, diagram, c,
                play::stackDiagramRows(k.after, k.added, k.gone, diagram.width(), 46), f.deltaFont);
            p.restore();
            if (armed) {
                // Drawn after restore(), as paintRing() applies x itself; inside the saved state
                // the offset would count twice.
                paintRing(p, f, x, t);
            }
        }
        // Moves on by a sixtieth per iteration and starts again once 1 is reached, so the timing
        // covers the whole countdown and not one fixed moment.
        t = t >= 1 ? 0 : t + 1.0 / 60;
        // constBits() never detaches the image, so no pixel copy enters the timing.
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(keyRowRepaint)->Name("key_row_repaint")->Unit(benchmark::kMicrosecond);

// One key's layers, as its items keep them.
struct KeyLayers {
    QImage glow;
    QImage face;
    QImage diagram;
};

// Runs paint once, before returning, on a cleared image of its own, so callers may capture locals
// by reference. Sizes are rounded up so that a fractional edge is not cut off: 100.5 becomes 101
// pixels.
QImage layer(QSizeF size, const std::function<void(QPainter&)>& paint) {
    QImage image(static_cast<int>(std::ceil(size.width())),
                 static_cast<int>(std::ceil(size.height())), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paint(p);
    return image;
}

// The layers are painted before the timing loop starts, so an iteration measures only composing
// them and drawing the ring.
void keyRowPaint(benchmark::State& state) {
    bench::ensureGuiApplication();
    Frame& f = frame();
    QList<KeyLayers> layers;
    for (int i = 0; i < 8; ++i) {
        const Key& k = keys()[i];
        const QColor c = ui::moveColor(k.hue);
        const bool armed = i == 2;
        const QSizeF diagram(f.keyW - 28, 46);
        layers.append({layer(QSizeF(f.keyW + 28, f.keyH + 28),
                             [&](QPainter& p) {
                                 play::paintKeyGlow(p, QSizeF(f.keyW + 28, f.keyH + 28), c, armed,
                                                    true);
                             }),
                       layer(QSizeF(f.keyW, f.keyH),
                             [&](QPainter& p) {
                                 play::paintKeyFace(p, QSizeF(f.keyW, f.keyH), c, true, armed);
                             }),
                       layer(diagram, [&](QPainter& p) {
                           play::paintStackDiagram(p, diagram, c,
                                                   play::stackDiagramRows(k.after, k.added, k.gone,
                                                                          diagram.width(), 46),
                                                   f.deltaFont);
                       })});
    }
    QImage image(1380 + 28, static_cast<int>(f.keyH) + 28, QImage::Format_ARGB32_Premultiplied);
    double t = 0;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        for (int i = 0; i < 8; ++i) {
            const bool armed = i == 2;
            const double x = i * (f.keyW + play::keyRowSpacing);
            // Only the armed key's glow changes with t; the others stay at 0.35. The 4 * t passed
            // here is the complement of the 4 * (1 - t) used for the ring.
            p.setOpacity(armed ? play::keyGlowLevel(true, true, 0, true, 4 * t, t) : 0.35);
            p.drawImage(QPointF(x, 0), layers[i].glow);
            // Opacity stays set on the painter, so it must go back to 1 or the face, diagram and
            // ring would be dimmed too.
            p.setOpacity(1);
            p.drawImage(QPointF(x + 14, 14), layers[i].face);
            // The same place that keyRowRepaint() reaches through its two translations; change
            // both together.
            p.drawImage(QPointF(x + 28, 14 + f.keyH - 10 - 46), layers[i].diagram);
            if (armed) {
                paintRing(p, f, x, t);
            }
        }
        t = t >= 1 ? 0 : t + 1.0 / 60;
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(keyRowPaint)->Name("key_row_paint")->Unit(benchmark::kMicrosecond);

void keyRowRingFrame(benchmark::State& state) {
    bench::ensureGuiApplication();
    Frame& f = frame();
    // Just large enough for a ring placed at its middle, so clearing the image adds little to the
    // time. With no key to offset from, paintRing() is not used.
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    double t = 0;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        const play::RingFace face =
            play::ringFace({t, 4 * (1 - t)}, true, QStringLiteral("playing"));
        play::paintCountdownRing(p, {20, 20}, ui::moveColor(QStringLiteral("build")), face,
                                 f.numeralFont, &f.symbols);
        t = t >= 1 ? 0 : t + 1.0 / 60;
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(keyRowRingFrame)->Name("key_row_ring_frame")->Unit(benchmark::kMicrosecond);

} // namespace
