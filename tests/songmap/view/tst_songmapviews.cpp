// The song map and the overview strip as the surface places them: fed by a
// real engine client, following its song map and its playhead.

#include "ClientSetters.h"
#include "MapSongs.h"
#include "SongMapPlugins.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "engine/model/EngineClient.h"
#include "engine/model/TimeBase.h"
#include "songmap/model/MapGeometry.h"
#include "songmap/view/OverviewStripItems.h"
#include "songmap/view/StaticMapLayer.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

namespace {

constexpr auto viewsQml = R"(
import QtQuick
import Velmorin.SongMap

Window {
    id: root
    required property QtObject client
    width: 1000
    height: 398
    visible: true
    color: "#07081A"

    OverviewStrip {
        objectName: "strip"
        width: parent.width
        height: 38
        client: root.client
    }

    SongMapView {
        objectName: "map"
        y: 38
        width: parent.width
        height: 360
        client: root.client
    }
}
)";

} // namespace

class TestSongMapViews : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;

    QQuickWindow* load(QObject* client) {
        engine_ = std::make_unique<QQmlEngine>();
        engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(engine_.get());
        component.setData(viewsQml, QUrl());
        window_.reset(qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
            {{QStringLiteral("client"), QVariant::fromValue(client)}})));
        if (window_ == nullptr) {
            qWarning() << component.errors();
        }
        return window_.get();
    }

    template <typename T> T* find(const char* name) {
        return window_->findChild<T*>(QString::fromLatin1(name));
    }

private slots:
    void cleanup() {
        window_.reset();
        engine_.reset();
    }

    // The map and the strip show the client's song at its playhead.
    void followTheClient() {
        auto time = std::make_unique<engine::ManualTimeBase>(5000.0);
        engine::ManualTimeBase* clock = time.get();
        engine::EngineClient client(std::move(time));
        kit::ClientSetters(client).clock().running = true;
        kit::ClientSetters(client).clock().anchorTime = clock->now();
        kit::ClientSetters(client).clock().anchorBeats = 160; // bar 40
        kit::ClientSetters(client).setMap(mapsongs::song64());
        QVERIFY(load(&client));

        auto* layer = find<songmap::StaticMapLayer>("staticMapLayer");
        auto* canvas = find<songmap::OverviewStripCanvas>("overviewStripCanvas");
        auto* marker = find<songmap::OverviewMarker>("overviewMarker");
        QVERIFY(layer && canvas && marker);
        QTRY_COMPARE(layer->model(), client.map());
        QCOMPARE(canvas->model(), client.map());
        QCOMPARE(layer->position(), 40.0);
        QCOMPARE(marker->position(), 40.0);
        QTRY_COMPARE(layer->scroll(), 1184.0); // 38 pt a bar, bar 40 at 38 %
        QCOMPARE(layer->fullWidth(), 2520.0);
        QTRY_COMPARE(layer->sliceCount(), 3);
        QTRY_COMPARE(layer->painting(), 0);
        QCOMPARE(layer->repaints(), 3);
        // The strip's window shows the same bars as the map.
        QCOMPARE(marker->firstBar(), 1184.0 / 38.0);

        // A new snapshot with the song moved on: the map follows, and the
        // slices are painted again for the new bar.
        engine::SongMapModel next = client.map();
        next.bar = 41;
        kit::ClientSetters(client).clock().anchorBeats = 164;
        kit::ClientSetters(client).setMap(next);
        QTRY_COMPARE(layer->position(), 41.0);
        QTRY_COMPARE(layer->scroll(), 1222.0);
        QTRY_COMPARE(layer->repaints(), 6);
        QTRY_COMPARE(canvas->paints(), 2);
    }

    // Without a client nothing is drawn and nothing complains.
    void quietWithoutAMap() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QVERIFY(load(nullptr));
        auto* layer = find<songmap::StaticMapLayer>("staticMapLayer");
        QVERIFY(layer);
        QVERIFY(!layer->isVisible());
        QVERIFY(!find<QQuickItem>("overviewStripCanvas")->isVisible());
        // A hidden map paints nothing, also once the window has drawn frames.
        QVERIFY(kit::drawFrames(window_.get(), 3));
        QCOMPARE(layer->painting(), 0);
        QCOMPARE(layer->repaints(), 0);
    }
};

VELMORIN_TEST(tst_songmapviews, TestSongMapViews, Gui)
#include "tst_songmapviews.moc"
