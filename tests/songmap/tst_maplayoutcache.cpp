/*
 * Checks a cache that builds a song map layout on request, keeps it while the model and size stay
 * the same, and logs one line about the labels per build when its first constructor argument is
 * true. The tests read two outcomes together: the build counter and the lines in the log file.
 * Because the tests share that file, the logs folder is removed before each of them, so the counts
 * start from zero.
 */
#include "MapFixtures.h"
#include "TestClass.h"
#include "platform/Folders.h"
#include "songmap/model/MapLayoutCache.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace mapfixtures;

namespace {

QString logPath() {
    return QDir(platform::logsFolder()).filePath(QStringLiteral("labels.log"));
}

// A log that can't be opened reads as no lines, and the empty piece after the last newline is
// skipped, so the size is the number of lines written.
QStringList logLines() {
    QFile file(logPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Two steps, five ghost names and eight options add up to the 15 labels the log test expects, two
// of which end up hidden at 1000 by 300.
engine::SongMapModel crowdedSong() {
    engine::SongMapModel model = song(16);
    model.path = {step(2, QStringLiteral("intro"), 0.4), step(4, QStringLiteral("verse"), 0.6)};
    model.ghosts = {ghost(4, {"one", "two", "three", "four", "five"})};
    model.options = eightOptions(0.5);
    return model;
}

} // namespace

class MapLayoutCacheTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(platform::logsFolder().startsWith(QDir::homePath()) ||
                qEnvironmentVariableIsSet("XDG_STATE_HOME"));
        QDir(platform::logsFolder()).removeRecursively();
    }

    void buildsOncePerModelAndSize() {
        songmap::MapLayoutCache cache(true, metrics());
        const engine::SongMapModel model = crowdedSong();
        const songmap::MapLayout& first = cache.layoutFor(model, 1000, 300);
        // A value of its own, so the second request is compared with the first result and not with
        // whatever the cache's reference shows by then.
        const songmap::MapLayout copy = first;
        QCOMPARE(cache.layoutFor(model, 1000, 300), copy);
        QCOMPARE(cache.builds(), 1);
        QCOMPARE(logLines().size(), 1);
        QVERIFY(copy == songmap::buildMapLayout(model, 1000, 300, metrics()));
    }

    void everyChangeRebuilds() {
        songmap::MapLayoutCache cache(true, metrics());
        engine::SongMapModel model = crowdedSong();
        const songmap::MapLayout before = cache.layoutFor(model, 1000, 300);
        // The transport moves nothing on the map, yet the layout is rebuilt.
        model.transport = QStringLiteral("playing");
        QCOMPARE(cache.layoutFor(model, 1000, 300), before);
        QCOMPARE(cache.builds(), 2);
        model.bar = 3;
        cache.layoutFor(model, 1000, 300);
        QCOMPARE(cache.builds(), 3);
        // A size that differs by a fraction rebuilds; the same one again does not.
        QCOMPARE(cache.layoutFor(model, 1000.25, 300).size.width(), 1000.25);
        cache.layoutFor(model, 1000.25, 300);
        QCOMPARE(cache.builds(), 4);
        cache.layoutFor(model, 1000.25, 299.5);
        QCOMPARE(cache.builds(), 5);
        // One line per build: the requests answered from the cache added none.
        QCOMPARE(logLines().size(), 5);
    }

    void logLineCountsLabels() {
        songmap::MapLayoutCache cache(true, metrics());
        const songmap::MapLayout& layout = cache.layoutFor(crowdedSong(), 1000, 300);
        QCOMPARE(layout.hidden, 2);
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 1);
        static const QRegularExpression format(QStringLiteral(
            "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ steps 2 labels 15 visible 13 hidden 2 "
            "overlaps 0$"));
        QVERIFY2(format.match(lines[0]).hasMatch(), qPrintable(lines[0]));
        // A fixed time lets the whole line be compared, newline included, where the line in the
        // file can only be matched by pattern.
        QCOMPARE(songmap::mapLabelsLogLine(
                     layout, QDateTime(QDate(2026, 12, 13), QTime(10, 40, 46), Qt::UTC)),
                 QStringLiteral("2026-12-13T10:40:46Z steps 2 labels 15 visible 13 hidden 2 "
                                "overlaps 0\n"));
        // Appended, never replaced.
        songmap::logMapLabels(layout, true);
        QCOMPARE(logLines().size(), 2);
    }

    void hooksOffTouchNothing() {
        songmap::MapLayoutCache cache(false, metrics());
        cache.layoutFor(crowdedSong(), 1000, 300);
        cache.layoutFor(song(8), 1000, 300);
        QCOMPARE(cache.builds(), 2);
        // Even the folder must be absent, which shows that building with the hooks off leaves the
        // disk alone.
        QVERIFY(!QFileInfo::exists(platform::logsFolder()));
    }

    void startsEmpty() {
        songmap::MapLayoutCache cache(false, metrics());
        QCOMPARE(cache.builds(), 0);
        // A first request with the empty layout's own size still builds.
        const songmap::MapLayout& layout = cache.layoutFor(song(16), 0, 0);
        QCOMPARE(cache.builds(), 1);
        QCOMPARE(layout.size, QSizeF(0, 0));
    }
};

VELMORIN_TEST(tst_maplayoutcache, MapLayoutCacheTest, Gui)
#include "tst_maplayoutcache.moc"
