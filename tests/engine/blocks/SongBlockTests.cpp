// Song-file state, the engine process block and the recent-songs reply.

#include "BlockTestSupport.h"
#include "TestClass.h"
#include "engine/wire/SongWire.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using blocktest::decodeJson;
using blocktest::with;
using namespace engine;

// QTest::addColumn and QFETCH carry values through Qt's meta type system, which these declarations
// serve. The macro belongs at global scope, hence the fully qualified names.
Q_DECLARE_METATYPE(engine::SongWire)
Q_DECLARE_METATYPE(engine::SongAutosave)
Q_DECLARE_METATYPE(engine::SubstitutedClip)
Q_DECLARE_METATYPE(engine::EngineWire)
Q_DECLARE_METATYPE(std::optional<engine::RecentReply>)

class SongBlockTests : public QObject {
    Q_OBJECT
private slots:
    void readsSong_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<SongWire>("expected");
        QTest::newRow("empty") << "{}"_ba << SongWire{};
        // The bad autosave costs only itself: dirty, sent next to it, still reads as true.
        QTest::newRow("autosave that is not an object is absent")
            << R"({"autosave": 5, "dirty": true})"_ba
            << with<SongWire>([](SongWire& s) { s.dirty = true; });
        // All or nothing: the stray 1 also drops the well-formed bass entry before it.
        QTest::newRow("substituted with a non-object is empty")
            << R"({"substituted": [{"role": "bass"}, 1]})"_ba << SongWire{};
        QTest::newRow("every field")
            << R"({"path": "/s/a", "name": "A", "saved_at": "t", "dirty": true, "opened": true,
                   "listen_ready": true, "frontier": 12.5, "substituted": [{"role": "bass"}],
                   "autosave": {}})"_ba
            << with<SongWire>([](SongWire& s) {
                   s.path = u"/s/a"_s;
                   s.name = u"A"_s;
                   s.savedAt = u"t"_s;
                   s.dirty = true;
                   s.opened = true;
                   s.listenReady = true;
                   // 12.5 was sent. Rounding gives 13, where cutting off the fraction or rounding
                   // half to even would give 12.
                   s.frontier = 13;
                   s.substituted = {
                       with<SubstitutedClip>([](SubstitutedClip& c) { c.role = u"bass"_s; })};
                   // An empty object is a present autosave with default fields, not the absent one
                   // that a number gives in the row above.
                   s.autosave = SongAutosave{};
               });
    }
    void readsSong() {
        QFETCH(QByteArray, json);
        QFETCH(SongWire, expected);
        QCOMPARE(decodeJson(json, decodeSongWire), expected);
    }

    void readsAutosave_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<SongAutosave>("expected");
        QTest::newRow("empty") << "{}"_ba << SongAutosave{};
        // The text "7" is not parsed as a number, and -4 is not kept as it is.
        QTest::newRow("negative or text counts give 0")
            << R"({"bars": -4, "steps": "7"})"_ba << SongAutosave{};
        // savedAt is text, so a number is rounded to whole seconds and stored as its digits:
        // 1700000000.6 becomes "1700000001". The "seconds" row of writesAutosaveTime covers
        // reading such digits back.
        QTest::newRow("saved_at as seconds, written without fraction")
            << R"({"saved_at": 1700000000.6})"_ba
            << with<SongAutosave>([](SongAutosave& a) { a.savedAt = u"1700000001"_s; });
        // The leading space survives, so decoding neither trims nor checks the text. Whether it
        // names a moment is decided later, by savedAtText.
        QTest::newRow("saved_at text kept as sent")
            << R"({"saved_at": " 2024-01-02T03:04:05Z"})"_ba
            << with<SongAutosave>([](SongAutosave& a) { a.savedAt = u" 2024-01-02T03:04:05Z"_s; });
        QTest::newRow("saved_at of another kind is empty")
            << R"({"saved_at": true})"_ba << SongAutosave{};
        QTest::newRow("every field")
            << R"({"path": "/a", "bars": 32, "steps": 5, "name": "N", "previous": true})"_ba
            << with<SongAutosave>([](SongAutosave& a) {
                   a.path = u"/a"_s;
                   a.bars = 32;
                   a.steps = 5;
                   a.name = u"N"_s;
                   a.previous = true;
               });
    }
    void readsAutosave() {
        QFETCH(QByteArray, json);
        QFETCH(SongAutosave, expected);
        QCOMPARE(decodeJson(json, decodeSongAutosave), expected);
    }

    void readsSubstitutedClip_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<SubstitutedClip>("expected");
        const SubstitutedClip::Clip toClip{u"b"_s, u"/b.wav"_s};
        // A name of the wrong kind takes the whole "from" clip with it, while role and "to" in the
        // same object are unaffected.
        QTest::newRow("a clip with a number for its name is absent, the rest reads")
            << R"({"role": "bass", "from": {"name": 3}, "to": {"name": "b", "path": "/b.wav"}})"_ba
            << with<SubstitutedClip>([&](SubstitutedClip& c) {
                   c.role = u"bass"_s;
                   c.to = toClip;
               });
        // Null is treated as not sent rather than as a wrong kind, so the clip itself is present
        // with nothing in it. Compare the number in the row above, which removes the clip.
        QTest::newRow("null members of a clip are absent")
            << R"({"from": {"name": null}})"_ba
            << with<SubstitutedClip>([](SubstitutedClip& c) { c.from = SubstitutedClip::Clip{}; });
        // The valid 1 goes too; a partly read list of steps is never expected.
        QTest::newRow("one text step empties the steps")
            << R"({"steps": [1, "2"]})"_ba << SubstitutedClip{};
        // Steps are not rounded the way the song's frontier is: 2.5 empties the list. What counts
        // is the value, not the spelling, so 2.0 in the next row is the step 2.
        QTest::newRow("a fraction is not a step")
            << R"({"steps": [1, 2.5]})"_ba << SubstitutedClip{};
        QTest::newRow("steps") << R"({"steps": [1, 2.0]})"_ba
                               << with<SubstitutedClip>([](SubstitutedClip& c) {
                                      c.steps = {1, 2};
                                  });
    }
    void readsSubstitutedClip() {
        QFETCH(QByteArray, json);
        QFETCH(SubstitutedClip, expected);
        QCOMPARE(decodeJson(json, decodeSubstitutedClip), expected);
    }

    void readsEngine_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<EngineWire>("expected");
        QTest::newRow("empty: no clients") << "{}"_ba << EngineWire{};
        // The expected values are positional: 42 is the pid, nullopt the port, since "8080" is
        // text, and -2 the client count. A negative count is kept here, while the autosave counts
        // turn it into 0.
        QTest::newRow("a negative client count stays")
            << R"({"clients": -2, "shutting_down": true, "keep_engine": true, "pid": 42,
                   "port": "8080"})"_ba
            << EngineWire{42, std::nullopt, true, -2, true};
    }
    void readsEngine() {
        QFETCH(QByteArray, json);
        QFETCH(EngineWire, expected);
        QCOMPARE(decodeJson(json, decodeEngineWire), expected);
    }

    void readsRecentReply_data() {
        QTest::addColumn<QByteArray>("body");
        // Two kinds of nothing have to stay apart. An empty optional means the reply could not be
        // read; a RecentReply{} inside the optional means it was read but carried no list.
        QTest::addColumn<std::optional<RecentReply>>("expected");
        using List = QList<RecentSong>;
        QTest::newRow("not JSON") << "{"_ba << std::optional<RecentReply>{};
        QTest::newRow("not an object") << "[]"_ba << std::optional<RecentReply>{};
        QTest::newRow("an empty object has no list")
            << "{}"_ba << std::optional<RecentReply>(RecentReply{});
        QTest::newRow("null has no list")
            << R"({"recent": null})"_ba << std::optional<RecentReply>(RecentReply{});
        // One entry of the wrong kind is not skipped, it makes the reply unreadable. Null in the
        // row above is milder and only means no list.
        QTest::newRow("numbers fail the whole reply")
            << R"({"recent": [1, 2]})"_ba << std::optional<RecentReply>{};
        QTest::newRow("an object fails the whole reply")
            << R"({"recent": {}})"_ba << std::optional<RecentReply>{};
        // The first name is the file name without its extension. The second file is called
        // song.velmorin and its sent name is empty, so the folder gives "Loop". The exists value 0
        // is not a boolean and reads as true, the same as when it is missing; only a real false,
        // as in the third entry, marks a song as gone.
        QTest::newRow("name from the file when none is sent")
            << R"({"recent": [{"path": "/Songs/Night Drive.velmorin"},
                              {"path": "/Songs/Loop/song.velmorin", "name": "", "exists": 0},
                              {"path": "/x", "name": "Kept", "exists": false, "modified": "m"}]})"_ba
            << std::optional<RecentReply>(RecentReply{
                   List{{u"/Songs/Night Drive.velmorin"_s, u"Night Drive"_s, true, std::nullopt},
                        {u"/Songs/Loop/song.velmorin"_s, u"Loop"_s, true, std::nullopt},
                        {u"/x"_s, u"Kept"_s, false, u"m"_s}}});
        // The raw string keeps the backslash, so the JSON parser meets the escape for a lone low
        // surrogate. Only that one character is replaced; the entry and the reply survive.
        QTest::newRow("half a surrogate pair reads as U+FFFD")
            << R"({"recent": [{"path": "/Songs/Nuit", "name": "Caf\udce9", "exists": true}]})"_ba
            << std::optional<RecentReply>(
                   RecentReply{List{{u"/Songs/Nuit"_s, u"Caf\uFFFD"_s, true, std::nullopt}}});
    }
    void readsRecentReply() {
        QFETCH(QByteArray, body);
        QFETCH(std::optional<RecentReply>, expected);
        QCOMPARE(decodeRecentReply(body), expected);
    }

    void writesAutosaveTime_data() {
        QTest::addColumn<QString>("savedAt");
        QTest::addColumn<QDateTime>("moment"); // invalid: no text
        // Fixed in UTC so that the rows mean the same moment on a machine in any time zone.
        const QDateTime noon(QDate(2024, 3, 5), QTime(12, 30, 15), QTimeZone::utc());
        QTest::newRow("seconds") << QString::number(noon.toSecsSinceEpoch()) << noon;
        QTest::newRow("ISO with fraction") << u"2024-03-05T12:30:15.250Z"_s << noon.addMSecs(250);
        // 13:30:15 at one hour ahead of UTC is 12:30:15 UTC, the same moment as noon.
        QTest::newRow("ISO with offset") << u"2024-03-05T13:30:15+01:00"_s << noon;
        // The digits match noon, but without a zone they do not fix a moment, so no text is
        // expected.
        QTest::newRow("ISO without zone") << u"2024-03-05T12:30:15"_s << QDateTime();
        QTest::newRow("a word") << u"soon"_s << QDateTime();
        QTest::newRow("empty") << QString() << QDateTime();
        // These are noon's own seconds, so the leading space is the sole reason for the empty
        // result.
        QTest::newRow("seconds with spaces") << u" 1709641815"_s << QDateTime();
        // This many seconds after 1970 falls around the year 5138.
        QTest::newRow("too far") << u"100000000000"_s << QDateTime();
        QTest::newRow("zero") << u"0"_s << QDateTime();
    }
    void writesAutosaveTime() {
        QFETCH(QString, savedAt);
        QFETCH(QDateTime, moment);
        SongAutosave autosave;
        autosave.savedAt = savedAt;
        // An invalid moment stands for "no text expected". It has to leave here, because the
        // comparisons below compute with a real moment.
        if (!moment.isValid()) {
            QCOMPARE(autosave.savedAtText(), QString());
            return;
        }
        // The text shows local clock time, so the expected side goes through the same conversion
        // and holds in any zone.
        const QDateTime local = moment.toLocalTime();
        // The argument plays the part of the present. Seen a minute later the time alone is
        // enough; seen three days later the day and month come first. In UTC with English month
        // names that is "12:30" and then "5 Mar 12:30".
        QCOMPARE(autosave.savedAtText(local.addSecs(60)), local.toString(u"HH:mm"_s));
        QCOMPARE(autosave.savedAtText(local.addDays(3)),
                 QLocale().toString(local, u"d MMM HH:mm"_s));
    }

    // The second argument is the song length and is itself an allowed value: 99 against 64 becomes
    // 64, and -1 becomes 0. A frontier that is not set must stay unset, since 0 would claim a
    // position at the start of the song.
    void clampsFrontier() {
        SongWire song;
        song.frontier = 99;
        sanitizeSongWire(song, 64);
        QCOMPARE(song.frontier, 64);
        song.frontier = -1;
        sanitizeSongWire(song, 64);
        QCOMPARE(song.frontier, 0);
        song.frontier.reset();
        sanitizeSongWire(song, 64);
        QCOMPARE(song.frontier, std::nullopt);
    }
};

VELMORIN_TEST(tst_wire_blocks_song, SongBlockTests, Core)

#include "SongBlockTests.moc"
