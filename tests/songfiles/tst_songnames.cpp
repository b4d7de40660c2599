// The names a song goes by, and the File menu's recent entries.
#include "TestClass.h"
#include "engine/wire/SongWire.h"
#include "songfiles/model/RecentMenu.h"
#include "songfiles/model/SongNames.h"

#include <QTest>

using namespace songfiles;
using engine::SongWire;
using namespace Qt::StringLiterals;

namespace {

// Table-driven checks of the text a song is shown under: its name taken from a path, its title,
// the default file name, what the save dialog starts with, and the recent entries. Qt Test runs
// each "_data" function first and then the test of the same name once per row, with QFETCH reading
// the columns by name. This helper fills only the path and the name of a SongWire, so a row can
// leave either of them absent. Dates are passed in as fixed values, so no expected text depends on
// the clock.
std::optional<SongWire> song(std::optional<QString> path, std::optional<QString> name) {
    SongWire s;
    s.path = std::move(path);
    s.name = std::move(name);
    return s;
}

} // namespace

// QTest stores and fetches row values through Qt's meta-type system, which has to know the
// optional before it serves as a column in titles_data(). The macro specialises a Qt template, so
// it stands outside the anonymous namespace.
Q_DECLARE_METATYPE(std::optional<SongWire>)

class SongNamesTest : public QObject {
    Q_OBJECT
private slots:
    // Without a name from the engine the song folder names the song, never
    // the song file's own name "song".
    void nameFromPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // Streamed string literals are stored as QString, which is why they fit the QString
        // columns.
        QTest::newRow("song file in its folder") << "/Songs/Night Drive/song.velmorin"
                                                 << "Night Drive";
        QTest::newRow("trailing slash") << "/Songs/Loop/song.velmorin/"
                                        << "Loop";
        QTest::newRow("named file") << "/Songs/Night Drive.velmorin"
                                    << "Night Drive";
        // Only the last suffix goes: cutting at the first dot would leave "v1" instead of "v1.2
        // mix".
        QTest::newRow("dots in the name") << "/Songs/v1.2 mix.velmorin"
                                          << "v1.2 mix";
        QTest::newRow("a folder") << "/Songs/Loop"
                                  << "Loop";
        // There is no folder name above the file to borrow, so the file's own base name is used
        // after all.
        QTest::newRow("song file at the root") << "/song.velmorin"
                                               << "song";
        QTest::newRow("song file alone") << "song.velmorin"
                                         << "song";
        QTest::newRow("empty") << ""
                               << "";
    }
    void nameFromPath() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(engine::songNameFromPath(path), name);
    }

    void titles_data() {
        QTest::addColumn<std::optional<SongWire>>("song");
        QTest::addColumn<QString>("title");
        QTest::newRow("no song") << std::optional<SongWire>() << "Untitled";
        QTest::newRow("no name, no file") << song(std::nullopt, std::nullopt) << "Untitled";
        QTest::newRow("empty name, no file")
            << song(std::nullopt, QStringLiteral("")) << "Untitled";
        QTest::newRow("a name") << song(std::nullopt, QStringLiteral("Night Drive"))
                                << "Night Drive";
        QTest::newRow("the name wins over the file")
            << song(QStringLiteral("/S/Loop/song.velmorin"), QStringLiteral("Night Drive"))
            << "Night Drive";
        QTest::newRow("no name: the song folder")
            << song(QStringLiteral("/S/Loop/song.velmorin"), std::nullopt) << "Loop";
    }
    void titles() {
        // QFETCH declares a local variable called song, which hides the helper function song() for
        // the rest of this body.
        QFETCH(std::optional<SongWire>, song);
        QFETCH(QString, title);
        QCOMPARE(songTitle(song), title);
        QCOMPARE(windowTitle(songTitle(song)), title + QStringLiteral(" · Velmorin"));
    }

    void defaultFileName_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("minor");
        QTest::addColumn<double>("bpm");
        QTest::addColumn<QString>("name");
        QTest::newRow("A minor 92") << "A" << true << 92.0 << "A minor 92bpm 2024-03-05 14.07";
        // 120.5 tells rounding half up (121) from rounding half to even (120); the next row,
        // 99.49, must go down to 99.
        QTest::newRow("half rounds up")
            << "Eb" << false << 120.5 << "Eb major 121bpm 2024-03-05 14.07";
        QTest::newRow("below half") << "C" << false << 99.49 << "C major 99bpm 2024-03-05 14.07";
    }
    void defaultFileName() {
        QFETCH(QString, key);
        QFETCH(bool, minor);
        QFETCH(double, bpm);
        QFETCH(QString, name);
        engine::Cfg cfg;
        cfg.key = key;
        cfg.minor = minor;
        cfg.bpm = bpm;
        // The 59 seconds are cut, not rounded: 14:07:59 gives "14.07", not "14.08". Hour and
        // minute are joined by a dot instead of a colon.
        QCOMPARE(defaultSongFileName(cfg, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 59))), name);
    }

    // The save dialog's name field never carries a folder separator or a
    // control character.
    void saveDialogNames_data() {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("shown");
        const QString fallback = QStringLiteral("A minor 92bpm 2024-03-05 14.07");
        QTest::newRow("plain") << std::optional<QString>(u"Night Drive"_s) << "Night Drive";
        // Each slash turns into a hyphen, while the control characters in the rows below turn into
        // spaces.
        QTest::newRow("slashes") << std::optional<QString>(u"AC/DC/live"_s) << "AC-DC-live";
        QTest::newRow("line break and tab")
            << std::optional<QString>(u"One\nTwo\tThree"_s) << "One Two Three";
        // The NUL between the letters becomes a space, and the escape at the end leaves no
        // trailing space behind.
        QTest::newRow("NUL and escape")
            << std::optional<QString>(QStringLiteral("a") + QChar(0) + QStringLiteral("b\x1b"))
            << "a b";
        // U+2028 is a separator and not a control character in Unicode, so a test for control
        // characters alone would let it through.
        QTest::newRow("line separator")
            << std::optional<QString>(QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b"))
            << "a b";
        // Nothing is left of this name once its line breaks are gone, so it counts as no name.
        QTest::newRow("only controls: the default")
            << std::optional<QString>(u"\n\r"_s) << fallback;
        QTest::newRow("no name: the default") << std::optional<QString>() << fallback;
        QTest::newRow("unicode kept") << std::optional<QString>(u"Nuit · été"_s) << "Nuit · été";
    }
    void saveDialogNames() {
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, shown);
        // cfg.minor is not set here, yet the fallback rows expect "A minor", so they also rely on
        // engine::Cfg being minor by default.
        engine::Cfg cfg;
        cfg.key = QStringLiteral("A");
        cfg.bpm = 92;
        const QDateTime now(QDate(2024, 3, 5), QTime(14, 7));
        QCOMPARE(saveDialogName(song(std::nullopt, name), cfg, now), shown);
        // A key from the engine with a slash cannot break the default either.
        cfg.key = QStringLiteral("F/G");
        QVERIFY(!saveDialogName(std::nullopt, cfg, now).contains(u'/'));
    }

    // Without a path the dialog starts in the folder passed in. With one it starts in the folder
    // that holds the song: two levels up from "/S/Loop/song.velmorin", because Loop belongs to the
    // song itself, but one level up from "/S/Night.velmorin".
    void saveDialogFolders() {
        QCOMPARE(saveDialogFolder(std::nullopt, u"/Out"_s), u"/Out"_s);
        QCOMPARE(saveDialogFolder(song(std::nullopt, std::nullopt), u"/Out"_s), u"/Out"_s);
        QCOMPARE(saveDialogFolder(song(u"/S/Loop/song.velmorin"_s, std::nullopt), u"/Out"_s),
                 u"/S"_s);
        QCOMPARE(saveDialogFolder(song(u"/S/Night.velmorin"_s, std::nullopt), u"/Out"_s), u"/S"_s);
        // A separator at the end names the same song: the dialog starts beside it.
        QCOMPARE(saveDialogFolder(song(u"/S/Loop/song.velmorin/"_s, std::nullopt), u"/Out"_s),
                 u"/S"_s);
        // A path that names the song folder itself, with or without the final slash, gives that
        // folder's parent.
        QCOMPARE(saveDialogFolder(song(u"/S/Loop/"_s, std::nullopt), u"/Out"_s), u"/S"_s);
        QCOMPARE(saveDialogFolder(song(u"/S/Loop"_s, std::nullopt), u"/Out"_s), u"/S"_s);
    }

    void saveChangesQuestion() {
        // The comparison is exact, so the curly quotes and the curly apostrophe are part of the
        // expected text.
        QCOMPARE(saveChangesMessage(u"Night Drive"_s),
                 u"Do you want to save the changes to “Night Drive”?"_s);
        QCOMPARE(saveChangesDetail(), u"Your changes will be lost if you don’t save them."_s);
    }

    void recentMenu() {
        // An empty list still gives one entry, a disabled placeholder without a path.
        const QList<RecentMenuItem> none{{u"No recent songs"_s, QString(), false}};
        QCOMPARE(recentMenuItems({}), none);
        const QList<engine::RecentSong> recent{
            {u"/S/A/song.velmorin"_s, u"A"_s, true, std::nullopt},
            {u"/S/B/song.velmorin"_s, u"B"_s, false, std::nullopt},
            {u"/S/C/song.velmorin"_s, u"C"_s, true, std::nullopt}};
        // Order is kept, and the title comes first here where the recent songs have the path
        // first. B's false flag both adds "(missing)" to its title and disables it, while its path
        // stays in the item.
        const QList<RecentMenuItem> items{{u"A"_s, u"/S/A/song.velmorin"_s, true},
                                          {u"B (missing)"_s, u"/S/B/song.velmorin"_s, false},
                                          {u"C"_s, u"/S/C/song.velmorin"_s, true}};
        QCOMPARE(recentMenuItems(recent), items);
        // The same items as a list of maps read by key; index 1 is B, the only disabled one.
        const QVariantList value = recentMenuValue(items);
        QCOMPARE(value.at(1).toMap().value(u"title"_s).toString(), u"B (missing)"_s);
        QCOMPARE(value.at(1).toMap().value(u"enabled"_s).toBool(), false);
    }
};

VELMORIN_TEST(tst_songnames, SongNamesTest, Core)
#include "tst_songnames.moc"
