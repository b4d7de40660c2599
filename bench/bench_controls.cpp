// Drawing the knob column: the four knobs (one of them mid-drag, its value
// moving every frame) and the four pads (one mid-flash), at the surface's
// sizes, into one picture.

#include "BenchApp.h"
#include "play/view/KnobItem.h"
#include "play/view/PadItem.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void knob_column_paint(benchmark::State& state) {
    bench::ensureGuiApplication();
    constexpr double columnWidth = 460;
    constexpr double knobWidth = columnWidth / 4;
    constexpr double padSide = (columnWidth - 12 - 3 * 16) / 4;
    std::array<std::unique_ptr<play::KnobItem>, 4> knobs;
    const std::array<const char*, 4> titles{"Energy", "Wander", "Length", "Tone"};
    for (size_t i = 0; i < knobs.size(); ++i) {
        knobs[i] = std::make_unique<play::KnobItem>();
        play::KnobItem& knob = *knobs[i];
        knob.setTitle(QString::fromLatin1(titles[i]));
        knob.setSize(QSizeF(knobWidth + 2 * knob.bleed(), 132 + 2 * knob.bleed()));
        knob.setLower(i == 2 ? 16 : 0);
        knob.setUpper(i == 2 ? 256 : 1);
        knob.setFormat(i == 2 ? 1 : 0);
        knob.setValue(i == 2 ? 64 : 0.5);
    }
    std::array<std::unique_ptr<play::PadItem>, 4> pads;
    const std::array<const char*, 4> labels{"KICK", "SNARE", "HAT", "FILL"};
    const std::array<QColor, 4> colors{QColor(0x4F, 0xE3, 0xFF), QColor(0xFF, 0x5F, 0xB2),
                                       QColor(0x8B, 0x6C, 0xFF), QColor(0x6F, 0xF7, 0xD8)};
    for (size_t i = 0; i < pads.size(); ++i) {
        pads[i] = std::make_unique<play::PadItem>();
        play::PadItem& pad = *pads[i];
        pad.setLabel(QString::fromLatin1(labels[i]));
        pad.setKeyCap(QString(QChar(u"ZXCV"[i])));
        pad.setColor(colors[i]);
        pad.setSize(QSizeF(padSide + 2 * pad.bleed(), padSide + 2 * pad.bleed()));
        pad.setHit(0);
    }
    pads[1]->setHit(1); // mid-flash for the run

    QImage image(static_cast<int>(columnWidth + 60), 300, QImage::Format_ARGB32_Premultiplied);
    int frame = 0;
    for (auto _ : state) {
        knobs[0]->setValue(static_cast<double>(frame % 100) / 100);
        ++frame;
        image.fill(Qt::transparent);
        QPainter painter(&image);
        for (size_t i = 0; i < knobs.size(); ++i) {
            painter.save();
            painter.translate(static_cast<double>(i) * knobWidth, 0);
            knobs[i]->paint(&painter);
            painter.restore();
        }
        for (size_t i = 0; i < pads.size(); ++i) {
            painter.save();
            painter.translate(6 + static_cast<double>(i) * (padSide + 16), 146);
            pads[i]->paint(&painter);
            painter.restore();
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(knob_column_paint)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// One knob while dragged, and one pad while flashing: what a frame costs
// when only the moving control redraws.
void knob_paint(benchmark::State& state) {
    bench::ensureGuiApplication();
    play::KnobItem knob;
    knob.setTitle(QStringLiteral("Energy"));
    knob.setSize(QSizeF(115 + 2 * knob.bleed(), 132 + 2 * knob.bleed()));
    QImage image(knob.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    int frame = 0;
    for (auto _ : state) {
        knob.setValue(static_cast<double>(frame++ % 100) / 100);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        knob.paint(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(knob_paint)->Unit(benchmark::kMicrosecond);

// The label as the engine names it: a short word, or the longest label the
// snapshot lets through (200 characters), which never fits and is cut.
void pad_paint(benchmark::State& state) {
    bench::ensureGuiApplication();
    play::PadItem pad;
    pad.setLabel(state.range(0) == 0 ? QStringLiteral("SNARE") : QString(200, u'w'));
    pad.setKeyCap(QStringLiteral("X"));
    pad.setColor(QColor(0xFF, 0x5F, 0xB2));
    pad.setSize(QSizeF(100 + 2 * pad.bleed(), 100 + 2 * pad.bleed()));
    pad.setHit(0);
    QImage image(pad.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        pad.setHit(pad.hit() + 1); // a fresh flash every frame
        image.fill(Qt::transparent);
        QPainter painter(&image);
        pad.paint(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(pad_paint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
