// The Library's HEALTH and BROWSE cards.
//
// heat_grid_paint: one paint of the heat grid at the card's width, every cell
// of the twelve roles and fourteen bands holding loops, one hovered.
// Goal: under 1 ms.
//
// key_wheel_paint: one paint of the key wheel (168 × 168), all 24 keys
// holding loops. Goal: under 1 ms.
//
// browse_scroll_frame: the browse list with 20,000 rows, scrolled by 57 pt
// (one and a half rows) a frame and rendered with the software renderer; one
// iteration is one frame (build or reuse the rows that come into view, draw
// the whole window). Goal: every frame under 8 ms of CPU. The largest frame's
// wall time is reported as "worst_ms", and after the first 20 frames (the
// delegate pool filled) as "worst_warm_ms".

#include "BenchApp.h"
#include "engine/model/EngineClient.h"
#include "library/model/LibraryModel.h"
#include "library/view/HeatGrid.h"
#include "library/view/KeyWheel.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

Q_IMPORT_QML_PLUGIN(VelmorinUIPlugin)
Q_IMPORT_QML_PLUGIN(VelmorinLibraryPlugin)

namespace {

engine::LibHealth fullReport() {
    engine::LibHealth health;
    for (int low = 60; low <= 190; low += 10) {
        health.bands << QStringLiteral("%1-%2").arg(low).arg(low + 9);
    }
    const QStringList roles{"drums",  "kick", "snare", "hat", "perc",  "bass",
                            "chords", "pads", "lead",  "arp", "vocal", "fx"};
    int seed = 7;
    for (const QString& role : roles) {
        qint64 total = 0;
        for (const QString& band : health.bands) {
            seed = (seed * 1103515245 + 12345) & 0x7fffffff;
            const qint64 n = seed % 400;
            health.grid[role][band] = n;
            total += n;
        }
        health.roles[role] = total;
    }
    health.thin << engine::LibThin{QStringLiteral("pads"), QStringLiteral("60-69"), 0};
    return health;
}

void heatGridPaint(benchmark::State& state) {
    bench::ensureGuiApplication();
    library::HeatGrid grid;
    grid.setSize(QSizeF(420, library::HeatGrid::gridHeight()));
    grid.setHealth(fullReport());
    QImage image(420, static_cast<int>(library::HeatGrid::gridHeight()) + 1,
                 QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        grid.paint(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(heatGridPaint)->Name("heat_grid_paint")->Unit(benchmark::kMicrosecond);

void keyWheelPaint(benchmark::State& state) {
    bench::ensureGuiApplication();
    library::KeyWheel wheel;
    wheel.setSize(QSizeF(168, 168));
    QMap<QString, qint64> keys;
    const QStringList names{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    qint64 n = 3;
    for (const QString& name : names) {
        keys[name] = n;
        keys[name + u'm'] = n * 3 + 1;
        n = n * 7 % 97 + 1;
    }
    wheel.setKeys(keys);
    QImage image(168, 168, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        wheel.paint(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(keyWheelPaint)->Name("key_wheel_paint")->Unit(benchmark::kMicrosecond);

// A page set of 20,000 rows of every kind.
QList<engine::LibRow> manyRows() {
    const QStringList roles{"drums", "bass", "pads", "multisample", "vocal", "fx"};
    QList<engine::LibRow> rows;
    rows.reserve(20000);
    for (int i = 0; i < 20000; ++i) {
        engine::LibRow row;
        row.id = i + 1;
        row.name = QStringLiteral("Loop %1 %2 bpm").arg(i).arg(80 + i % 90);
        row.path = QStringLiteral("/Volumes/Samples/Pack %1/%2.wav").arg(i / 50).arg(i);
        row.duration = 4.0 + i % 8;
        row.role = roles.at(i % roles.size());
        row.roleSrc = QStringLiteral("filename");
        row.roleConf = 0.5 + (i % 50) / 100.0;
        if (i % 3 != 0) {
            row.bpm = 80 + i % 90;
            row.bpmSrc = QStringLiteral("analysis");
            row.bpmConf = 0.9;
        }
        if (i % 4 != 0) {
            row.key = i % 2 == 0 ? QStringLiteral("F#m") : QStringLiteral("C");
            row.keySrc = QStringLiteral("mik");
        }
        row.bars = i % 5 == 0 ? std::nullopt : std::optional<qint64>(4);
        row.usable = i % 7 != 0;
        row.you = i % 11 == 0;
        if (row.you) {
            row.override = engine::LibOverride{};
            row.override->role = row.role;
        }
        row.evidence << engine::LibEvidence{QStringLiteral("filename"), {}, {}, {}, {}};
        rows << row;
    }
    return rows;
}

void browseScrollFrame(benchmark::State& state) {
    bench::ensureGuiApplication();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    engine::EngineClient client(std::make_unique<engine::ManualTimeBase>(1000));
    library::LibraryModel model(client);
    model.requests().rowsModel()->setRows(manyRows());

    QQmlEngine qml;
    qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
    qml.rootContext()->setContextProperty(QStringLiteral("libraryModel"), &model);
    QQmlComponent component(&qml);
    component.setData(R"(
import QtQuick
import Velmorin.Library
Window {
    width: 900
    height: 700
    visible: true
    color: "#101218"
    property alias list: list
    ListView {
        id: list
        anchors.fill: parent
        model: libraryModel.requests.rows
        reuseItems: true
        delegate: BrowseRow {
            width: list.width
            library: libraryModel
        }
    }
}
)",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (window == nullptr) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    auto* list = root->property("list").value<QQuickItem*>();
    window->grabWindow(); // the first frame builds the first screenful
    double y = 0;
    double worst = 0;
    double worstWarm = 0; // after the first 20 frames, once the delegate pool is filled
    int frames = 0;
    const double bottom = 20000.0 * 38 - window->height();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        y = y + 57 > bottom ? 0 : y + 57;
        list->setProperty("contentY", y);
        const QImage frame = window->grabWindow();
        benchmark::DoNotOptimize(frame.constBits());
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        worst = std::max(worst, took.count());
        if (++frames > 20) {
            worstWarm = std::max(worstWarm, took.count());
        }
    }
    state.counters["worst_ms"] = worst;
    state.counters["worst_warm_ms"] = worstWarm;
}
BENCHMARK(browseScrollFrame)
    ->Name("browse_scroll_frame")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400)
    ->MeasureProcessCPUTime();

} // namespace
