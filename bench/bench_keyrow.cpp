// Painting the key row for one frame at the size of a 1440-pt window: all
// eight faces with their tints, glows and stack diagrams, one armed key's
// countdown ring, into one image, the way the items would draw them if
// everything had to be drawn again. In the running row the faces, glows
// and diagrams are kept as textures and only the armed key's ring is drawn
// again each frame, so key_row_ring_frame is what a playing frame costs.

#include "play/model/CountdownRingFace.h"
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

Q_IMPORT_QML_PLUGIN(VelmorinUIPlugin)

namespace {

void ensureGuiApplication() {
    if (QGuiApplication::instance() != nullptr) {
        return;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "velmorin-bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

struct Key {
    QString hue;
    QStringList after;
    QStringList added;
    QStringList gone;
};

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

struct Frame {
    double keyW = 0;
    double keyH = 0;
    QFont deltaFont;
    QFont numeralFont;
    play::SymbolCache symbols;
};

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

void paintRing(QPainter& p, Frame& f, double x, double t) {
    const play::RingFace face = play::ringFace({t, 4 * (1 - t)}, true, QStringLiteral("playing"));
    p.save();
    p.translate(x + f.keyW - 10 - 14, 14 + 10 + 14);
    play::paintCountdownRing(p, {0, 0}, ui::moveColor(QStringLiteral("build")), face, f.numeralFont,
                             &f.symbols);
    p.restore();
}

void keyRowPaint(benchmark::State& state) {
    ensureGuiApplication();
    Frame& f = frame();
    QImage image(1380 + 28, static_cast<int>(f.keyH) + 28, QImage::Format_ARGB32_Premultiplied);
    double t = 0;
    for (auto _ : state) {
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
            p.translate(14, 14);
            play::paintKeyFace(p, QSizeF(f.keyW, f.keyH), c, true, armed);
            const QSizeF diagram(f.keyW - 28, 46);
            p.translate(14, f.keyH - 10 - 46);
            play::paintStackDiagram(
                p, diagram, c,
                play::stackDiagramRows(k.after, k.added, k.gone, diagram.width(), 46), f.deltaFont);
            p.restore();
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
    ensureGuiApplication();
    Frame& f = frame();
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
