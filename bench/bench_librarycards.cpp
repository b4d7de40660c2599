// The Library's HEALTH and BROWSE cards.
//
// heat_grid_paint: one paint of the heat grid at the card's width, every cell
// of the twelve roles and fourteen bands holding loops, one hovered.
// Goal: under 1 ms.
//
// key_wheel_paint: one paint of the key wheel (168 × 168), all 24 keys
// holding loops. Goal: under 1 ms.
//
// browse_scroll_frame: the browse list with 20,000 rows of the simulated
// engine's large library (long accented names, every role, key and kind of
// evidence), scrolled by 57 pt (one and a half rows) a frame and rendered
// with the software renderer; one iteration is one frame (build or reuse the
// rows that come into view, draw the whole window). Goal: every frame under
// 8 ms of CPU. The largest frame's wall time is reported as "worst_ms", and
// after the first 20 frames (the delegate pool filled) as "worst_warm_ms".
//
// browse_page_turn: the BROWSE card (1100 × 700) over the simulated engine's
// library of 20,000 files, read 60 rows down; one iteration is one turn of
// the page by its arrow: the browse request, the engine's answer of 100 rows
// taken in, and the frame that shows the new page, drawn with the software
// renderer. Scrolling down before each turn is not counted. Goal: under 8 ms
// of CPU.

#include "ActionReply.h"
#include "BenchApp.h"
#include "LibrarySim.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/LibraryAnswers.h"
#include "library/model/AnswerBounds.h"
#include "library/model/LibraryModel.h"
#include "library/view/HeatGrid.h"
#include "library/view/KeyWheel.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>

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

// The simulated engine as the library model's sender: library ops are
// answered by its large library, each answer held until deliver() as a
// reply comes later. The answers are worked out ahead (the engine's time is
// not the client's): every page of the first sort, and anything else when
// asked.
class SimSender : public engine::ActionSender {
public:
    explicit SimSender(int files) {
        library_.startLarge(files);
        for (int page = 0; page * 100 < files; ++page) {
            answer(QJsonObject{{QStringLiteral("op"), QStringLiteral("browse")},
                               {QStringLiteral("page"), page},
                               {QStringLiteral("per_page"), 100},
                               {QStringLiteral("sort"), QStringLiteral("name")}});
        }
    }

    void act(const QString&, const QJsonValue&) override {}
    void actWithReply(const QString& name, const QJsonValue& value,
                      std::function<void(int, const QString&)> done) override {
        const std::pair<int, QString> reply =
            name == u"library" ? answer(value) : std::pair{200, QString()};
        pending_.append([reply, done = std::move(done)] { done(reply.first, reply.second); });
    }
    bool actWithTimeout(const QString&, const QJsonValue&, double) override { return true; }

    // Gives the client the answers it waits for.
    void deliver() {
        const QList<std::function<void()>> replies = std::exchange(pending_, {});
        for (const std::function<void()>& reply : replies) {
            reply();
        }
    }

private:
    std::pair<int, QString> answer(const QJsonValue& op) {
        const QString key = QString::fromUtf8(QJsonDocument(op.toObject()).toJson());
        auto found = answers_.constFind(key);
        if (found == answers_.constEnd()) {
            const enginesim::ActionReply reply = library_.act(op);
            found = answers_.insert(
                key, {reply.status,
                      QString::fromUtf8(QJsonDocument(reply.body).toJson(QJsonDocument::Compact))});
        }
        return *found;
    }

    enginesim::LibrarySim library_;
    QHash<QString, std::pair<int, QString>> answers_;
    QList<std::function<void()>> pending_;
};

// The simulated engine's large library of 20,000 files, page by page as the
// client takes it in.
QList<engine::LibRow> manyRows() {
    enginesim::LibrarySim sim;
    sim.startLarge(20000);
    QList<engine::LibRow> rows;
    rows.reserve(20000);
    for (int page = 0; page < 200; ++page) {
        const enginesim::ActionReply reply = sim.act(QJsonObject{
            {QStringLiteral("op"), QStringLiteral("browse")}, {QStringLiteral("page"), page}});
        std::optional<engine::BrowseAnswer> answer =
            engine::decodeBrowseAnswer(QJsonDocument(reply.body).toJson());
        if (answer) {
            library::boundBrowse(*answer, page);
            rows << answer->rows.value_or(QList<engine::LibRow>());
        }
    }
    return rows;
}

// A window over the library model from `source`, in an engine that reaches the
// app's modules; null (and the benchmark skipped) when it cannot be made.
std::unique_ptr<QObject> libraryWindow(QQmlEngine& qml, library::LibraryModel& model,
                                       const char* source, benchmark::State& state) {
    qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
    qml.rootContext()->setContextProperty(QStringLiteral("libraryModel"), &model);
    QQmlComponent component(&qml);
    component.setData(source, QUrl());
    std::unique_ptr<QObject> root(component.create());
    if (qobject_cast<QQuickWindow*>(root.get()) == nullptr) {
        state.SkipWithError(qPrintable(component.errorString()));
        return nullptr;
    }
    return root;
}

void browseScrollFrame(benchmark::State& state) {
    bench::ensureGuiApplication();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    engine::EngineClient client(std::make_unique<engine::ManualTimeBase>(1000));
    library::LibraryModel model(client);
    model.requests().rowsModel()->setRows(manyRows());

    QQmlEngine qml;
    const std::unique_ptr<QObject> root = libraryWindow(qml, model, R"(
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
                                                        state);
    if (!root) {
        return;
    }
    auto* window = qobject_cast<QQuickWindow*>(root.get());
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

void browsePageTurn(benchmark::State& state) {
    bench::ensureGuiApplication();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    engine::EngineClient client(std::make_unique<engine::ManualTimeBase>(1000));
    auto owned = std::make_unique<SimSender>(20000);
    SimSender& engine = *owned;
    client.setActionSender(std::move(owned));
    library::LibraryModel model(client);
    model.browseLibrary();
    engine.deliver();

    QQmlEngine qml;
    const std::unique_ptr<QObject> root = libraryWindow(qml, model, R"(
import QtQuick
import Velmorin.Library
Window {
    width: 1100
    height: 700
    visible: true
    color: "#101218"
    BrowseCard {
        anchors.fill: parent
        library: libraryModel
    }
}
)",
                                                        state);
    if (!root) {
        return;
    }
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    auto* list = root->findChild<QQuickItem*>(QStringLiteral("browseList"));
    if (list == nullptr) {
        state.SkipWithError("no browse list");
        return;
    }
    window->grabWindow();
    const int pages = 200;
    int page = 0;
    int step = 1;
    for (auto _ : state) {
        state.PauseTiming();
        list->setProperty("contentY", 60 * 38);
        benchmark::DoNotOptimize(window->grabWindow().constBits());
        if (page + step < 0 || page + step >= pages) {
            step = -step;
        }
        page += step;
        state.ResumeTiming();
        model.turnLibraryPage(step);
        engine.deliver();
        const QImage frame = window->grabWindow();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(browsePageTurn)
    ->Name("browse_page_turn")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->MeasureProcessCPUTime();

} // namespace
