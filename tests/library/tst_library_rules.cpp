// What the library model works out from the block, the folders and the
// health report: thin roles, offline folders, present and playable counts.

#include "TestClass.h"
#include "engine/wire/JsonDocument.h"
#include "engine/wire/LibraryAnswers.h"
#include "library/model/LibraryRules.h"

#include <QTest>
#include <limits>

using namespace library;
using engine::LibraryWire;
using engine::LibRoot;

namespace {

// Decodes one JSON object with the same decoder the engine client uses. A literal that does not
// decode ends the whole test program through qFatal, so a broken fixture cannot pass for an empty
// block, and the dereference at the end is reached only with a value.
LibraryWire wire(const char* json) {
    const auto w = engine::wire::readJsonObject(QByteArrayView(json), engine::decodeLibraryWire);
    if (!w) {
        qFatal("not a block: %s", json);
    }
    return *w;
}

// Takes the bare JSON array and wraps it as {"roots": ...}, because the decoder reads a whole
// answer. The answer and the list inside it are separate optionals, so both are checked before the
// copy is returned.
QList<LibRoot> roots(const char* json) {
    const auto answer = engine::decodeRootsAnswer(QByteArray("{\"roots\":") + json + "}");
    if (!answer || !answer->roots) {
        qFatal("not a folder list: %s", json);
    }
    return *answer->roots;
}

engine::LibHealth health(const char* json) {
    const auto h = engine::decodeHealthAnswer(QByteArray(json));
    if (!h) {
        qFatal("not a report: %s", json);
    }
    return *h;
}

} // namespace

// Qt Test runs each slot ending in _data first and then its partner once per row. Several slots
// share a name with the library function they check, and inside the class the slot hides that
// function, so those calls must keep their library:: prefix.
class LibraryRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Ids and counts from QML: only whole numbers within ±1e15 pass.
    void wholeFromQml() {
        // Doubles of this size still hold whole numbers exactly, so 1e15 + 2 is a real value just
        // past the limit. Numeric text converts, while fractions, NaN, infinity, words and empty
        // variants give no value.
        const struct {
            QVariant value;
            std::optional<qint64> whole;
        } cases[] = {
            {QVariant(7), 7},
            {QVariant(-3.0), -3},
            {QVariant(1e15), static_cast<qint64>(1e15)},
            {QVariant(1e15 + 2), std::nullopt},
            {QVariant(2.5), std::nullopt},
            {QVariant(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
            {QVariant(std::numeric_limits<double>::infinity()), std::nullopt},
            {QVariant(QStringLiteral("12")), 12},
            {QVariant(QStringLiteral("twelve")), std::nullopt},
            {QVariant(), std::nullopt},
            {QVariant::fromValue(nullptr), std::nullopt},
        };
        for (const auto& c : cases) {
            QCOMPARE(library::wholeFromQml(c.value), c.whole);
        }
    }

    void thinRoles() {
        // Without a report nothing is called thin. A report with no role counts is different: all
        // eight roles come back, in the fixed order listed below.
        QCOMPARE(library::thinRoles(std::nullopt), QStringList());
        QCOMPARE(library::thinRoles(health(R"({"roles":{}})")),
                 (QStringList{"drums", "bass", "chords", "pads", "lead", "arp", "vocal", "fx"}));
        // The limit lies between 9 and 10: bass with 9 is thin, drums with 10 is not. fx has no
        // entry and counts as thin, and kick is ignored because it is not one of the eight roles.
        QCOMPARE(
            library::thinRoles(health(
                R"({"roles":{"drums":10,"bass":9,"chords":40,"pads":10,"lead":10,"arp":10,"vocal":10,"kick":1}})")),
            (QStringList{"bass", "fx"}));
    }

    void rootMounted_data() {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QByteArray>("root");
        QTest::addColumn<bool>("mounted");
        const QByteArray loops = R"({"id":3,"path":"/Volumes/Drive/Loops"})";
        QTest::newRow("plain folder") << QByteArray("{}") << loops << true;
        QTest::newRow("missing folder")
            << QByteArray("{}") << QByteArray(R"({"id":3,"path":"/x","exists":false})") << false;
        // An unmounted entry may be a drive name, matched against the drive in the folder's path,
        // or a full path as in the next row.
        QTest::newRow("drive name listed")
            << QByteArray(R"({"unmounted":["Drive"]})") << loops << false;
        QTest::newRow("full path listed")
            << QByteArray(R"({"unmounted":["/Volumes/Drive/Loops"]})") << loops << false;
        QTest::newRow("other drive listed")
            << QByteArray(R"({"unmounted":["Other"]})") << loops << true;
        // A mount entry with the folder's id outranks the unmounted list: Drive is listed here,
        // yet mounted is true for id 3, so the folder counts as mounted.
        QTest::newRow("mount entry decides")
            << QByteArray(R"({"unmounted":["Drive"],"roots":[{"id":3,"mounted":true}]})") << loops
            << true;
        QTest::newRow("mount entry says offline")
            << QByteArray(R"({"roots":[{"id":3,"mounted":false}]})") << loops << false;
        QTest::newRow("first of two entries decides")
            << QByteArray(R"({"roots":[{"id":3,"mounted":false},{"id":3,"mounted":true}]})")
            << loops << false;
    }
    void rootMounted() {
        QFETCH(QByteArray, block);
        QFETCH(QByteArray, root);
        QFETCH(bool, mounted);
        const QList<LibRoot> list = roots(("[" + root + "]").constData());
        const LibraryWire w = wire(block.constData());
        QCOMPARE(library::rootMounted(list.first(), w), mounted);
        // The one-pass form over a list agrees, whatever stands beside the folder.
        const QList<LibRoot> two =
            roots(("[" + root + R"(,{"id":9,"path":"/y","exists":false}])").constData());
        // Folder 9 has no mount entry and does not exist, so its answer is false in every row.
        // Answers come back in the order of the list.
        QCOMPARE(library::rootsMounted(two, w), (QList<bool>{mounted, false}));
    }

    void offlineFolders() {
        // Folders 1 and 2 lie on the listed drive and folder 3 does not. Id 9 is known only from
        // the block's mount entries, which carry their own path, so it follows the folders of the
        // list.
        const QList<LibRoot> list = roots(
            R"([{"id":1,"path":"/Volumes/Drive/Loops"},{"id":2,"path":"/Volumes/Drive/Loops/Kits","nested_in":1},{"id":3,"path":"/home/ann/Samples"}])");
        const LibraryWire block = wire(
            R"({"unmounted":["Drive"],"roots":[{"id":9,"path":"/Volumes/Old/Stems","mounted":false}]})");
        QCOMPARE(offlineFolderPaths(list, block),
                 (QStringList{"/Volumes/Drive/Loops", "/Volumes/Drive/Loops/Kits",
                              "/Volumes/Old/Stems"}));
        // The nested folder is not named on its own.
        QCOMPARE(offlineFolderNames(list, block), (QStringList{"Loops", "Stems"}));

        // With nothing matched and no mount entries, the engine's own list.
        QCOMPARE(offlineFolderNames({}, wire(R"({"unmounted":["X"]})")), QStringList{"X"});
        // The same block yields a name but no path: the fallback to the unmounted list serves the
        // names only.
        QCOMPARE(offlineFolderPaths({}, wire(R"({"unmounted":["X"]})")), QStringList());
    }

    void rowOffline() {
        const auto row = [](const char* path) {
            engine::LibRow r;
            r.path = QString::fromLatin1(path);
            return r;
        };
        // One folder is given without a closing slash and one with it; both must cover the files
        // beneath them.
        const QStringList offline{"/a/b", "/c/d/"};
        QVERIFY(library::rowOffline(row("/a/b/x.wav"), offline));
        QVERIFY(library::rowOffline(row("/c/d/e/x.wav"), offline));
        // "/a/bc" starts with the characters of "/a/b" but is a different folder, so a bare prefix
        // test would fail here.
        QVERIFY(!library::rowOffline(row("/a/bc/x.wav"), offline));
        QVERIFY(!library::rowOffline(row("/z/x.wav"), offline));
    }

    // The literals are wrapped in qint64 and QByteArray because Qt Test checks each value against
    // its column's exact type; a plain 150 would arrive as an int.
    void counts_data() {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QByteArray>("folders");
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<qint64>("present");
        QTest::addColumn<qint64>("playable");
        // Folder 3 is nested in folder 2 and is not added again: present is 100 + 50 = 150, not
        // 180. Folder 2's -5 counts as 0, so playable is 80 + 0 = 80.
        const QByteArray two =
            R"([{"id":1,"path":"/Volumes/A/L","n_present":100,"n_usable":80},{"id":2,"path":"/h/S","n_present":50,"n_usable":-5},{"id":3,"path":"/h/S/in","nested_in":2,"n_present":30,"n_usable":30}])";
        QTest::newRow("fresh list") << QByteArray(R"({"n_files":999,"n_usable":999})") << two
                                    << true << qint64(150) << qint64(80);
        // An offline drive takes its files out of playable but not out of present: 150 stays, and
        // 80 - 80 leaves 0.
        QTest::newRow("fresh list, drive offline")
            << QByteArray(R"({"unmounted":["A"]})") << two << true << qint64(150) << qint64(0);
        QTest::newRow("stale list: the engine's counts")
            << QByteArray(R"({"n_files":999,"n_usable":900})") << two << false << qint64(999)
            << qint64(900);
        // With a stale list the total comes from the block, less the offline folder's own usable
        // count: 900 - 80 = 820.
        QTest::newRow("stale list less the offline folders")
            << QByteArray(R"({"n_files":999,"n_usable":900,"unmounted":["A"]})") << two << false
            << qint64(999) << qint64(820);
        // The only mount entry is offline, so playable is 0 and not 900 - 80 = 820.
        QTest::newRow("every mount offline")
            << QByteArray(R"({"n_usable":900,"roots":[{"id":1,"mounted":false}]})") << two << false
            << qint64(0) << qint64(0);
        // Both results stop at zero: -4 files become 0, and 10 - 80 = -70 becomes 0.
        QTest::newRow("never negative")
            << QByteArray(R"({"n_files":-4,"n_usable":10,"unmounted":["A"]})") << two << false
            << qint64(0) << qint64(0);
    }
    void counts() {
        QFETCH(QByteArray, block);
        QFETCH(QByteArray, folders);
        QFETCH(bool, fresh);
        QFETCH(qint64, present);
        QFETCH(qint64, playable);
        const LibraryWire w = wire(block.constData());
        const QList<LibRoot> list = roots(folders.constData());
        QCOMPARE(presentFileCount(list, fresh, w), present);
        QCOMPARE(playableCount(list, fresh, w), playable);
    }
};

// The .moc include that follows is needed because a Q_OBJECT class is defined in a .cpp file, and
// its name must match this file's.
VELMORIN_TEST(tst_library_rules, LibraryRulesTest, Core)
#include "tst_library_rules.moc"
