/*
 * Drives the summon model's parts directly on an engine client whose song, status and energy are
 * set by hand, with no engine running. Taps, touches, genre picks and readings change the draft,
 * and a reading also leaves its feedback in the conversation. Arcs take a second path: an override
 * in arc() is spread over the song's bars by energy() and ends up in the client's map, where it
 * stands in for the engine's own energy. The touched cards link these paths, since a genre pick
 * leaves a touched tempo, mood or palette alone. The last test installs the model the way the
 * program does and checks that a snapshot respects the override.
 */
#include "ClientSetters.h"
#include "TestClass.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EnergyCurves.h"
#include "engine/model/EngineClient.h"
#include "engine/wire/Snapshot.h"
#include "summon/model/ArcEnergy.h"
#include "summon/model/Genre.h"
#include "summon/model/SummonInstall.h"
#include "summon/model/SummonModel.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>

using engine::Intent;
using engine::ParseItem;
using engine::ParseWire;
using engine::PlanSection;
using summon::SummonDraft;
using summon::SummonModel;

namespace {

// A client on hand-moved time (starting at 0, so tap intervals are exact)
// with its SUMMON model.
struct Fixture {
    // Not owned: the client takes the time base over and keeps it alive, so this pointer is good
    // for as long as the client is.
    engine::ManualTimeBase* time = nullptr;
    std::unique_ptr<engine::EngineClient> client;
    // Owned by the client as its QObject parent and deleted along with it, so the fixture does not
    // delete it.
    SummonModel* model = nullptr;

    Fixture() {
        auto t = std::make_unique<engine::ManualTimeBase>(0);
        // The raw pointer has to be taken before the move below, which leaves t empty.
        time = t.get();
        client = std::make_unique<engine::EngineClient>(std::move(t));
        model = new SummonModel(*client);
    }

    // Works on a copy of the client's map, so fields other than the length and the plan keep their
    // values. Calling it without a plan removes an earlier one, and sections are then cut evenly
    // from the bars.
    void setSong(qint64 bars, const QList<PlanSection>& plan = {}) {
        engine::SongMapModel map = client->map();
        map.songBars = bars;
        map.plan = plan;
        kit::ClientSetters(*client).setMap(map);
    }
};

ParseItem item(const char* field, const char* value, const char* from) {
    return ParseItem{QString::fromUtf8(field), QString::fromUtf8(value), QString::fromUtf8(from)};
}

// Together with lengths(), this lets a test compare the bounds of a whole list at once and leave
// the names to separate checks.
QList<qint64> starts(const QList<PlanSection>& sections) {
    QList<qint64> out;
    for (const PlanSection& s : sections) {
        out << s.start;
    }
    return out;
}

QList<qint64> lengths(const QList<PlanSection>& sections) {
    QList<qint64> out;
    for (const PlanSection& s : sections) {
        out << s.bars;
    }
    return out;
}

} // namespace

// Every test makes its own Fixture, so no draft, arc or clock carries over. Many also count
// signals: telling twice, or telling when nothing changed, fails even if the values are right.
class SummonModelTest : public QObject {
    Q_OBJECT

private slots:
    void startsAsSpecified();
    void draftNotifiesOnlyOnChange();
    void touchRules();
    void tapTempo_data();
    void tapTempo();
    void tapAtTheCurrentTempoStillTouches();
    void readingWithoutIntentKeepsTheDraft();
    void readingFillsWhatItLacksFromTheDraft();
    void readingWordsCountAsRead();
    void readingArcOverridesOnlyANewArc();
    void readingCaptions();
    void readingGlowLastsThreeSecondsAfterTheLatest();
    void emptyReadingClearsFeedback();
    void arcSections();
    void perBarEnergy();
    void sectionEnergyFromServer();
    void intentForDraftFromTheSong();
    void intentForDraftFromTheEngine();
    void resetDraft();
    void pickGenre();
    void setDraftArcHoldsTheOverride();
    void mapSectionEnergyHold();
    void refreshMapEnergyIsChangeOnly();
    void installGivesTheMapTheOverride();
};

void SummonModelTest::startsAsSpecified() {
    Fixture f;
    QCOMPARE(f.model->parent(), f.client.get());
    QVERIFY(f.model->draft().intent() == Intent());
    QVERIFY(!f.model->conversation().open() && !f.model->draft().dirty() &&
            !f.model->draft().glowing());
    QVERIFY(f.model->arc().showMapEnergy());
    QCOMPARE(f.model->draft().tapCount(), 0);
    QVERIFY(f.model->draft().touched().isEmpty());
    QVERIFY(!f.model->arc().arcOverride && !f.model->arc().dragging());
    // The key name is worked out from the default tonic and mode: tonic 9 is nine semitones above
    // C, which is A.
    QCOMPARE(f.model->draft().intentValue().value("keyName").toString(), QStringLiteral("A minor"));
    QCOMPARE(f.model->genres().size(), 12);
    QCOMPARE(f.model->cardIds().size(), 9);
    // Fields and cards are different sets of names: feel.swing belongs to the card feel, and bpm
    // to tempo in the reading tests. A field without a card gives an empty string, which callers
    // have to expect.
    QCOMPARE(f.model->draft().cardForField(QStringLiteral("feel.swing")), QStringLiteral("feel"));
    QCOMPARE(f.model->draft().cardForField(QStringLiteral("text")), QString());
}

// setIntent compares the new intent with the old one and stays silent when they are equal, while
// editIntent tells without comparing.
void SummonModelTest::draftNotifiesOnlyOnChange() {
    Fixture f;
    QSignalSpy changed(&f.model->draft(), &SummonDraft::intentChanged);
    Intent same;
    f.model->draft().setIntent(same);
    QCOMPARE(changed.count(), 0);

    Intent seeded;
    seeded.seed = engine::SeedInfo{
        QStringLiteral("/s.wav"), std::nullopt, false, false, std::nullopt, QStringLiteral("one")};
    f.model->draft().setIntent(seeded);
    QCOMPARE(changed.count(), 1);
    f.model->draft().setIntent(seeded);
    QCOMPARE(changed.count(), 1);
    seeded.seed->label = QStringLiteral("two"); // an app-only field still counts
    f.model->draft().setIntent(seeded);
    QCOMPARE(changed.count(), 2);

    // An edit in place always tells.
    f.model->draft().editIntent([](Intent&) {});
    QCOMPARE(changed.count(), 3);

    // The tonic is kept a pitch class.
    Intent wide;
    // The draft brings the tonic into 0 to 11 when it is set: 14 - 12 = 2, the same note an octave
    // lower.
    wide.tonic = 14;
    f.model->draft().setIntent(wide);
    QCOMPARE(f.model->draft().intent().tonic, 2);

    QSignalSpy caption(&f.model->draft(), &SummonDraft::keyCaptionChanged);
    f.model->draft().setKeyCaption(QStringLiteral("x"));
    f.model->draft().setKeyCaption(QStringLiteral("x"));
    QCOMPARE(caption.count(), 1);
}

// Touching a card marks it as the user's own: the draft becomes dirty, and the card loses the
// caption and the unsure mark that a reading gave it. Other cards keep theirs.
void SummonModelTest::touchRules() {
    Fixture f;
    SummonDraft& m = f.model->draft();
    m.setCaptions({{"key", "from: \u2018in E\u2019"}, {"mood", "from: \u2018dark\u2019"}});
    m.setUnsureSections({"key", "tempo"});
    m.setKeySource(QStringLiteral("said"));
    m.setKeyCaption(QStringLiteral("E minor \u00B7 as you said"));

    // The spy starts after the setup, so its count covers the calls to touch() alone.
    QSignalSpy touched(&m, &SummonDraft::touchedChanged);
    // The mood has a caption but no unsure mark, and the key has both, so this shows that the
    // key's feedback is left as it was.
    m.touch(QStringLiteral("mood"));
    QVERIFY(m.dirty());
    QCOMPARE(m.touchedValue(), QStringList{"mood"});
    QCOMPARE(m.captions().keys(), QStringList{"key"});
    QCOMPARE(m.unsureSectionsValue(), (QStringList{"key", "tempo"}));
    QCOMPARE(m.keySource(), QStringLiteral("said"));

    // Touching "key" while its caption shows drops the caption and source.
    m.touch(QStringLiteral("key"));
    QVERIFY(m.captions().isEmpty());
    QCOMPARE(m.unsureSectionsValue(), QStringList{"tempo"});
    QVERIFY(!m.keyCaption());
    QVERIFY(!m.keySource());

    // With no caption shown, the key source stays.
    m.setKeySource(QStringLiteral("seed"));
    m.touch(QStringLiteral("key"));
    QCOMPARE(m.keySource(), QStringLiteral("seed"));

    // Inserting again still tells (an in-place edit), and a card without
    // caption or mark is still touched.
    QCOMPARE(touched.count(), 3);
    m.touch(QStringLiteral("seed"));
    QCOMPARE(touched.count(), 4);
    QCOMPARE(m.touchedValue(), (QStringList{"mood", "key", "seed"}));

    // Only card ids are cards.
    m.setDirty(false);
    m.touch(QStringLiteral("text"));
    QVERIFY(!m.dirty());
    QCOMPARE(touched.count(), 4);
}

// The tempo is 60 divided by the mean gap between the kept taps, rounded and held to 50 to 200. A
// bpm of 90 is the default draft's, so with touched false it means that no tempo was set. The kept
// column is the number of tap times still stored afterwards.
void SummonModelTest::tapTempo_data() {
    QTest::addColumn<QList<double>>("times");
    QTest::addColumn<double>("bpm");
    QTest::addColumn<bool>("touched");
    QTest::addColumn<int>("kept");
    QTest::newRow("the first tap only counts") << QList<double>{5} << 90.0 << false << 1;
    QTest::newRow("0.5 s") << QList<double>{0, 0.5} << 120.0 << true << 2;
    QTest::newRow("0.4 s") << QList<double>{0, 0.4} << 150.0 << true << 2;
    // 60 / 0.64 = 93.75, which rounds to 94.
    QTest::newRow("0.64 s rounds") << QList<double>{0, 0.64} << 94.0 << true << 2;
    // 60 / 0.25 = 240, above the upper limit; in the next row 60 / 1.5 = 40 is below the lower
    // one.
    QTest::newRow("0.25 s is held to 200") << QList<double>{0, 0.25} << 200.0 << true << 2;
    QTest::newRow("1.5 s is raised to 50") << QList<double>{0, 1.5} << 50.0 << true << 2;
    // A mean gap of exactly 0.2 s or exactly 2 s is outside the range that sets a tempo. The taps
    // are kept all the same, so a later one can still complete a series.
    QTest::newRow("exactly 0.2 s") << QList<double>{0, 0.2} << 90.0 << false << 2;
    QTest::newRow("exactly 2 s") << QList<double>{0, 2} << 90.0 << false << 2;
    // The gap of 2 s does not break the series. The mean of 2 s and 0.5 s is 1.25 s, or 48 BPM,
    // which is raised to 50; the last gap alone would have given 120.
    QTest::newRow("exactly 2 s keeps the series") << QList<double>{0, 2, 2.5} << 50.0 << true << 3;
    // The gap of 2.125 s is over the limit, so the last tap stands alone. The 120 was set by the
    // first two taps and remains.
    QTest::newRow("a longer gap starts anew") << QList<double>{0, 0.5, 2.625} << 120.0 << true << 1;
    // The oldest tap is dropped: from 1 s to 3 s there are four gaps of 0.5 s, giving 120. With
    // all six taps the mean would be 0.6 s, giving 100.
    QTest::newRow("six taps keep five")
        << QList<double>{0, 1, 1.5, 2, 2.5, 3} << 120.0 << true << 5;
    // 2.1 s over four gaps is 0.525 s, or 114.3 BPM. A median gap of 0.5 s would give 120, so this
    // row pins the mean.
    QTest::newRow("five taps") << QList<double>{0, 0.5, 1.0, 1.6, 2.1} << 114.0 << true << 5;
}

void SummonModelTest::tapTempo() {
    QFETCH(QList<double>, times);
    QFETCH(double, bpm);
    QFETCH(bool, touched);
    QFETCH(int, kept);
    Fixture f;
    QSignalSpy count(&f.model->draft(), &SummonDraft::tapCountChanged);
    for (const double t : times) {
        // The time is set outright instead of advanced, so the gaps are the exact differences of
        // the listed values.
        f.time->setNow(t);
        f.model->draft().tapTempo();
    }
    // tapCount() counts the taps made, including those that the stored series has dropped; the
    // series is checked through taps below.
    QCOMPARE(f.model->draft().tapCount(), times.size());
    QCOMPARE(count.count(), times.size());
    QCOMPARE(f.model->draft().intent().bpm, bpm);
    QCOMPARE(f.model->draft().touched().contains(QStringLiteral("tempo")), touched);
    QCOMPARE(f.model->draft().dirty(), touched);
    QCOMPARE(f.model->draft().taps.size(), kept);
    QCOMPARE(f.model->draft().taps.constLast(), times.constLast());
}

// Tapping the tempo the draft already has changes no value, so intentChanged stays silent. The
// card still has to count as touched, or a later genre pick would replace a tempo the user has
// confirmed.
void SummonModelTest::tapAtTheCurrentTempoStillTouches() {
    Fixture f;
    Intent at120;
    at120.bpm = 120;
    f.model->draft().setIntent(at120);
    QSignalSpy draft(&f.model->draft(), &SummonDraft::intentChanged);
    f.model->draft().tapTempo();
    f.time->setNow(0.5);
    f.model->draft().tapTempo();
    QCOMPARE(draft.count(), 0);
    QVERIFY(f.model->draft().dirty());
    QVERIFY(f.model->draft().touched().contains(QStringLiteral("tempo")));
}

// With no intent in the reading the draft's values stay, but its feedback is still taken in:
// parsing ends, cards get captions and marks, and the draft turns dirty.
void SummonModelTest::readingWithoutIntentKeepsTheDraft() {
    Fixture f;
    f.model->conversation().setParsing(true);
    QSignalSpy draft(&f.model->draft(), &SummonDraft::intentChanged);
    ParseWire reading;
    reading.understood = {item("bpm", "120", "120 bpm"), item("text", "x", "hello")};
    // The unknown field is kept in the conversation's list as it came, but it has no card to mark,
    // so the draft's unsure sections hold tempo alone.
    reading.unsure = {"bpm", "nonsense"};
    reading.ignored = {"hello"};
    f.model->words().applyReading(std::nullopt, reading, QStringLiteral("read in the app"));
    QCOMPARE(draft.count(), 0);
    QVERIFY(!f.model->conversation().parsing());
    QCOMPARE(f.model->conversation().parseNote(), QStringLiteral("read in the app"));
    QCOMPARE(f.model->conversation().understood(), reading.understood);
    QCOMPARE(f.model->conversation().unsure(), reading.unsure);
    QCOMPARE(f.model->conversation().ignored(), reading.ignored);
    QCOMPARE(f.model->draft().captions(),
             (QMap<QString, QString>{{"tempo", "from: \u2018120 bpm\u2019"}}));
    QCOMPARE(f.model->draft().unsureSectionsValue(), QStringList{"tempo"});
    // A field without a card is neither captioned nor touched.
    QCOMPARE(f.model->draft().touchedValue(), QStringList{"tempo"});
    QVERIFY(f.model->draft().dirty());
    QVERIFY(f.model->draft().glowing());
    // The time base still stands at 0, so 0 is a real feedback time here. That is why the value is
    // optional: zero must not be taken for no feedback.
    QCOMPARE(f.model->draft().feedbackAt(), std::optional<double>(0));
    QVERIFY(!f.model->draft().keySource());
    QVERIFY(!f.model->draft().keyCaption());
}

void SummonModelTest::readingFillsWhatItLacksFromTheDraft() {
    Fixture f;
    Intent draft;
    draft.text = QStringLiteral("my words");
    draft.energyArc = {0.2, 0.8};
    draft.seed = engine::SeedInfo{};
    draft.seed->path = QStringLiteral("/seed.wav");
    f.model->draft().setIntent(draft);

    Intent read;
    read.bpm = 128;
    // This reading has a tempo but no text, arc or seed. Those three are filled from the draft, so
    // a reading that says nothing about them does not wipe out what the user entered.
    f.model->words().applyReading(read, ParseWire{});
    QCOMPARE(f.model->draft().intent().bpm, 128.0);
    QCOMPARE(f.model->draft().intent().text, draft.text);
    QCOMPARE(f.model->draft().intent().energyArc, draft.energyArc);
    QCOMPARE(f.model->draft().intent().seed, draft.seed);

    // A reading's own text, seed and arc win.
    read.text = QStringLiteral("new words");
    read.energyArc = {0.5};
    read.seed = engine::SeedInfo{};
    read.seed->path = QStringLiteral("/other.wav");
    f.model->words().applyReading(read, ParseWire{});
    QVERIFY(f.model->draft().intent() == read);
}

// The words a reading gives back (the engine's cleaned or shortened copy of
// the words sent) count as read: nothing is left to read again. Words typed
// since the reading was asked for still are.
void SummonModelTest::readingWordsCountAsRead() {
    Fixture f;
    summon::SummonConversation& talk = f.model->conversation();
    f.model->draft().setText(QStringLiteral("dark trap \U0001F525\U0001F525"));
    // Equal texts here mean that nothing was typed after the reading was asked for. The reading's
    // shorter text may then replace both the draft's words and the remembered ones.
    talk.setLastParsedText(f.model->draft().intent().text);
    Intent read;
    read.text = QStringLiteral("dark trap");
    f.model->words().applyReading(read, ParseWire{});
    QCOMPARE(f.model->draft().intent().text, QStringLiteral("dark trap"));
    QCOMPARE(talk.lastParsedText(), QStringLiteral("dark trap"));

    // The draft's words now differ from the last ones read, so something was typed in the
    // meantime. The remembered text has to stay at "dark trap", or the new words would pass for
    // read.
    f.model->draft().setText(QStringLiteral("dark trap, slower"));
    read.text = QStringLiteral("dark trap again");
    f.model->words().applyReading(read, ParseWire{});
    QCOMPARE(talk.lastParsedText(), QStringLiteral("dark trap"));
}

void SummonModelTest::readingArcOverridesOnlyANewArc() {
    Fixture f;
    f.setSong(8);
    Intent engineIntent;
    engineIntent.energyArc = {0.3, 0.6};
    f.model->conversation().setServerIntent(engineIntent);
    Intent read;
    read.energyArc = {0.3, 0.6};
    // The arc equals the one the engine already has, so an override would add nothing and none is
    // set.
    f.model->words().applyReading(read, ParseWire{});
    QVERIFY(!f.model->arc().arcOverride);

    read.energyArc = {0.9, 0.1};
    QSignalSpy map(f.client.get(), &engine::EngineClient::mapChanged);
    f.model->words().applyReading(read, ParseWire{});
    QCOMPARE(f.model->arc().arcOverride, std::optional<QList<double>>(read.energyArc));
    // The override and the map's energy change together, and the map tells once for the whole
    // reading.
    QCOMPARE(map.count(), 1);
    QCOMPARE(f.client->map().energy, f.model->energy().perBarEnergy(read.energyArc));

    // Without an engine intent any arc is new.
    Fixture g;
    g.model->words().applyReading(read, ParseWire{});
    QCOMPARE(g.model->arc().arcOverride, std::optional<QList<double>>(read.energyArc));
}

// Feedback is gathered by card. Captions quote the words behind each field, while unsure marks
// follow the reading's own list and do not need any words.
void SummonModelTest::readingCaptions() {
    Fixture f;
    ParseWire reading;
    // The mood caption joins words from both of its fields in order: "Dark", then "heavy", which
    // appears twice but is quoted once, then "loud". "grim" would be a fourth and is left out, as
    // a caption holds three at most.
    reading.understood = {
        item("mood.bright", "0.20", "Dark"),      item("mood.bright", "0.10", "heavy"),
        item("mood.intense", "0.65", "heavy"),    item("mood.intense", "0.90", "loud"),
        item("mood.bright", "0.00", "grim"),      item("key", "F\u266F minor", "in F# minor"),
        item("palette.drums", "off", "no drums"), item("genre", "lofi", ""),
    };
    reading.unsure = {"key", "genre"};
    reading.keySource = QStringLiteral("said");
    reading.keyCaption = QStringLiteral("F\u266F minor \u2014 as you said");
    f.model->words().applyReading(std::nullopt, reading);
    QCOMPARE(f.model->draft().captions(),
             (QMap<QString, QString>{
                 {"mood", "from: \u2018Dark\u2019, \u2018heavy\u2019, \u2018loud\u2019"},
                 {"key", "from: \u2018in F# minor\u2019"},
                 {"palette", "from: \u2018no drums\u2019"},
             }));
    // An item without words captions and touches nothing.
    QCOMPARE(f.model->draft().touchedValue(), (QStringList{"mood", "key", "palette"}));
    // The genre is marked unsure although its item had no words. The marks come out as genre, key
    // although the reading listed the key first.
    QCOMPARE(f.model->draft().unsureSectionsValue(), (QStringList{"genre", "key"}));
    QCOMPARE(f.model->draft().keySource(), QStringLiteral("said"));
    // The long dash of the caption received is shown as a middle dot.
    QCOMPARE(f.model->draft().keyCaption(), QStringLiteral("F\u266F minor \u00B7 as you said"));

    // Touched cards accumulate across readings; feedback is replaced.
    ParseWire next;
    next.understood = {item("bpm", "90", "90 bpm")};
    f.model->words().applyReading(std::nullopt, next);
    // The tempo was touched last but stands before the palette, so this list does not follow the
    // order of touching.
    QCOMPARE(f.model->draft().touchedValue(), (QStringList{"mood", "key", "tempo", "palette"}));
    QCOMPARE(f.model->draft().captions().keys(), QStringList{"tempo"});
    QVERIFY(f.model->draft().unsureSections().isEmpty());
}

void SummonModelTest::readingGlowLastsThreeSecondsAfterTheLatest() {
    Fixture f;
    QSignalSpy glow(&f.model->draft(), &SummonDraft::glowingChanged);
    f.model->words().applyReading(std::nullopt, ParseWire{});
    QVERIFY(f.model->draft().glowing());
    // The first glow would end at 3 s. The second reading, at 1 s, moves the end to 4 s.
    f.time->advance(1);
    f.model->words().applyReading(std::nullopt, ParseWire{});
    QCOMPARE(f.model->draft().feedbackAt(), std::optional<double>(1));
    f.time->advance(2.5); // 3.5 s after the first
    QVERIFY(f.model->draft().glowing());
    // One timer is pending, not two: the first reading's timer no longer counts and must not end
    // the glow early.
    QCOMPARE(f.time->pendingCount(), 1);
    f.time->advance(0.5); // 3 s after the second
    QVERIFY(!f.model->draft().glowing());
    // The signal came once for on and once for off. The second reading found the glow already on
    // and did not tell again.
    QCOMPARE(glow.count(), 2);
    QCOMPARE(f.time->pendingCount(), 0);
}

void SummonModelTest::emptyReadingClearsFeedback() {
    Fixture f;
    ParseWire reading;
    reading.understood = {item("key", "E minor", "E minor")};
    reading.unsure = {"key"};
    // The reading gives a source but no caption of its own, so the caption is made from the
    // source.
    reading.keySource = QStringLiteral("genre_default");
    f.model->words().applyReading(std::nullopt, reading);
    QVERIFY(!f.model->draft().captions().isEmpty());
    QCOMPARE(f.model->draft().keyCaption(), QStringLiteral("the genre's usual key"));

    // Cleared so that the check below shows that even an empty reading makes the draft dirty.
    f.model->draft().setDirty(false);
    f.model->words().applyReading(std::nullopt, ParseWire{});
    QVERIFY(f.model->draft().captions().isEmpty());
    QVERIFY(f.model->draft().unsureSections().isEmpty());
    QVERIFY(f.model->conversation().understood().isEmpty());
    QVERIFY(!f.model->draft().keyCaption());
    QVERIFY(!f.model->draft().keySource());
    QVERIFY(f.model->draft().dirty());
    // An empty reading takes back the feedback, not the touches: the key stays on the list from
    // the reading before.
    QCOMPARE(f.model->draft().touchedValue(), QStringList{"key"});
}

void SummonModelTest::arcSections() {
    Fixture f;
    f.setSong(64);
    // With no plan and no count asked for, the song is cut into nine slices. 64 / 9 gives 7 whole
    // bars each, 63 in all, and the last slice takes the bar left over.
    QList<PlanSection> nine = f.model->energy().arcSections();
    QCOMPARE(starts(nine), (QList<qint64>{0, 7, 14, 21, 28, 35, 42, 49, 56}));
    QCOMPARE(lengths(nine), (QList<qint64>{7, 7, 7, 7, 7, 7, 7, 7, 8}));
    for (const PlanSection& s : nine) {
        QVERIFY(s.name.isEmpty());
    }
    QVERIFY(f.model->energy().arcSections(0).isEmpty());

    const QList<PlanSection> four{
        {"intro", 0, 8}, {"verse", 8, 16}, {"chorus", 24, 16}, {"outro", 40, 8}};
    f.setSong(48, four);
    // The count asked for equals the number of plan sections, so the plan is returned as it is,
    // with its uneven lengths and its names.
    QCOMPARE(f.model->energy().arcSections(4), four);
    QCOMPARE(f.model->energy().arcSections(), four);

    // Without the empty gap there are three sections, not the four asked for. The 48 bars are
    // therefore cut evenly into slices of 12, each named after the section in which it starts: the
    // slice at bar 12 is still verse, and the one at 24 is chorus.
    const QList<PlanSection> three{
        {"verse", 0, 16}, {"gap", 16, 0}, {"chorus", 16, 16}, {"outro", 32, 16}};
    f.setSong(48, three);
    const QList<PlanSection> slices = f.model->energy().arcSections(4);
    QCOMPARE(starts(slices), (QList<qint64>{0, 12, 24, 36}));
    QCOMPARE(lengths(slices), (QList<qint64>{12, 12, 12, 12}));
    QCOMPARE(slices.at(0).name, QStringLiteral("verse"));
    QCOMPARE(slices.at(1).name, QStringLiteral("verse"));
    QCOMPARE(slices.at(2).name, QStringLiteral("chorus"));
    QCOMPARE(slices.at(3).name, QStringLiteral("outro"));
    // The empty plan section is no section.
    QCOMPARE(f.model->energy().arcSections().size(), 3);

    // More slices than bars are a bar each.
    f.setSong(2);
    // 2 / 4 rounds down to no bars, and a slice is held to at least one. The last slices therefore
    // lie past the end of the song, which users of the list have to allow for.
    QCOMPARE(lengths(f.model->energy().arcSections(4)), (QList<qint64>{1, 1, 1, 1}));
    QCOMPARE(f.model->energy().arcSectionList(2).size(), 2);
    QCOMPARE(f.model->energy().arcSectionList(2).at(1).toMap().value("start").toLongLong(), 1);
}

void SummonModelTest::perBarEnergy() {
    Fixture f;
    f.setSong(16);
    // An empty arc has nothing to spread, so each bar gets a flat 0.3.
    QCOMPARE(f.model->energy().perBarEnergy({}), QList<double>(16, 0.3));

    f.setSong(32, {{"verse", 0, 16}, {"chorus", 16, 16}});
    // The raw curve holds each section's value over its 16 bars; smoothing then softens the step
    // between them. The ends are far from the step and keep their values, apart from rounding,
    // hence the small tolerance.
    QList<double> raw(16, 0.2);
    raw.append(QList<double>(16, 0.9));
    const QList<double> bars = f.model->energy().perBarEnergy({0.2, 0.9});
    QCOMPARE(bars, engine::smoothEnergyCurve(raw));
    QVERIFY(std::abs(bars.first() - 0.2) < 1e-12);
    QVERIFY(std::abs(bars.last() - 0.9) < 1e-12);

    // Bars past the sections keep the last value.
    f.setSong(40, {{"verse", 0, 16}, {"chorus", 16, 16}});
    QVERIFY(std::abs(f.model->energy().perBarEnergy({0.2, 0.9}).last() - 0.9) < 1e-12);
}

void SummonModelTest::sectionEnergyFromServer() {
    Fixture f;
    f.setSong(64, {{"intro", 0, 16}, {"verse", 16, 16}, {"chorus", 32, 16}, {"outro", 48, 16}});
    // The engine has sent no energy yet, so each value is a guess from the section's name. Without
    // a plan, further down, the slices have no names and share the guess for an empty one.
    QCOMPARE(
        f.model->energy().sectionEnergyFromServer(4),
        (QList<double>{engine::sectionEnergyGuess("intro"), engine::sectionEnergyGuess("verse"),
                       engine::sectionEnergyGuess("chorus"), engine::sectionEnergyGuess("outro")}));
    f.setSong(64);
    QCOMPARE(f.model->energy().sectionEnergyFromServer(2),
             (QList<double>(2, engine::sectionEnergyGuess(QString()))));

    f.setSong(64, {{"intro", 0, 16}, {"verse", 16, 16}, {"chorus", 32, 16}, {"outro", 48, 16}});
    QList<double> samples;
    // Each sample's value is its own index, so an average shows exactly which samples were used:
    // the first 16 bars take samples 0 to 31, whose mean is 15.5.
    for (int i = 0; i < 128; ++i) {
        samples.append(i);
    }
    kit::ClientSetters(*f.client).setServerEnergy(samples);
    // 2 samples a bar: a 16-bar section averages 32 samples.
    QCOMPARE(f.model->energy().sectionEnergyFromServer(4),
             (QList<double>{15.5, 47.5, 79.5, 111.5}));

    // A section past the samples still reads one.
    kit::ClientSetters(*f.client).setServerEnergy({0.25, 0.75});
    f.setSong(4, {{"a", 0, 1}, {"b", 1, 1}, {"c", 2, 1}, {"d", 3, 1}});
    QCOMPARE(f.model->energy().sectionEnergyFromServer(4), (QList<double>{0.25, 0.25, 0.75, 0.75}));
    // The first section covers the whole song and averages both samples to 0.5. The second starts
    // at bar 5 of a one-bar song and is given the last sample, 0.75.
    f.setSong(1, {{"a", 0, 1}, {"b", 5, 1}});
    QCOMPARE(f.model->energy().sectionEnergyFromServer(2), (QList<double>{0.5, 0.75}));
}

// With no intent from the engine, the draft is put together from the running song. Its profile
// picks the genre, which supplies mood and palette, while tempo, key and length come from the song
// itself.
void SummonModelTest::intentForDraftFromTheSong() {
    Fixture f;
    engine::EngineStatus status;
    status.cfg.profile = QStringLiteral("zelkor");
    status.cfg.key = QStringLiteral("F#");
    status.cfg.minor = false;
    status.cfg.bpm = 133;
    kit::ClientSetters(*f.client).setStatus(status);
    f.setSong(32);
    const Intent intent = f.model->energy().intentForDraft();
    const summon::Genre& bass = *summon::Genre::lookup(QStringLiteral("electronic_bass"));
    QCOMPARE(intent.genre, bass.id);
    QCOMPARE(intent.profile, bass.profile);
    QCOMPARE(intent.bright, bass.bright);
    QCOMPARE(intent.intense, bass.intense);
    QCOMPARE(intent.palette, bass.palette);
    QCOMPARE(intent.bpm, 133.0); // the song's tempo, not the genre's
    // F# is six semitones above C.
    QCOMPARE(intent.tonic, 6);
    QCOMPARE(intent.minor, false);
    QCOMPARE(intent.lengthBars, 32);
    // This song has no plan, so its arc has one value for each of the nine even slices.
    QCOMPARE(intent.energyArc.size(), 9);

    // A profile that matches no genre leaves the default intent's genre and palette in place, and
    // a key that cannot be read becomes tonic 9.
    status.cfg.profile = QStringLiteral("unknown");
    status.cfg.key = QStringLiteral("?");
    kit::ClientSetters(*f.client).setStatus(status);
    const Intent plain = f.model->energy().intentForDraft();
    QCOMPARE(plain.tonic, 9);
    QCOMPARE(plain.genre, Intent().genre);
    QCOMPARE(plain.palette, Intent().palette);
}

void SummonModelTest::intentForDraftFromTheEngine() {
    Fixture f;
    f.setSong(64, {{"verse", 0, 32}, {"chorus", 32, 32}});
    QList<double> samples;
    // One sample a bar, with the step at bar 32 where the chorus begins, so the two sections
    // average to exactly 0.25 and 0.75.
    for (int i = 0; i < 64; ++i) {
        samples.append(i < 32 ? 0.25 : 0.75);
    }
    kit::ClientSetters(*f.client).setServerEnergy(samples);
    Intent engineIntent;
    engineIntent.genre = QStringLiteral("house");
    f.model->conversation().setServerIntent(engineIntent);
    // The genre comes from the engine's intent. That intent has no arc here, and the draft gets
    // one measured from the engine's energy, one value for each plan section.
    Intent fresh = f.model->energy().intentForDraft();
    QCOMPARE(fresh.genre, QStringLiteral("house"));
    QCOMPARE(fresh.energyArc, (QList<double>{0.25, 0.75}));

    // An override wins over the measured energy and keeps its own three values, although the plan
    // has two sections.
    f.model->arc().arcOverride = QList<double>{0.5, 0.6, 0.7};
    fresh = f.model->energy().intentForDraft();
    QCOMPARE(fresh.energyArc, (QList<double>{0.5, 0.6, 0.7}));
}

void SummonModelTest::resetDraft() {
    Fixture f;
    Intent engineIntent;
    engineIntent.text = QStringLiteral("from the engine");
    engineIntent.energyArc = {0.4};
    // This intent is what resetDraft() goes back to.
    f.model->conversation().setServerIntent(engineIntent);
    ParseWire reading;
    reading.understood = {item("bpm", "99", "99")};
    reading.unsure = {"bpm"};
    reading.ignored = {"zap"};
    reading.keySource = QStringLiteral("seed");
    f.model->words().applyReading(std::nullopt, reading, QStringLiteral("note"));
    f.model->shaping().resetDraft();
    QVERIFY(f.model->draft().intent() == engineIntent);
    QVERIFY(f.model->draft().touched().isEmpty());
    QVERIFY(f.model->draft().captions().isEmpty());
    QVERIFY(f.model->draft().unsureSections().isEmpty());
    QVERIFY(f.model->conversation().understood().isEmpty());
    QVERIFY(f.model->conversation().unsure().isEmpty());
    QVERIFY(f.model->conversation().ignored().isEmpty());
    // The restored words came from the engine, so they count as read and are not waiting for
    // another reading.
    QCOMPARE(f.model->conversation().lastParsedText(), QStringLiteral("from the engine"));
    // The key caption, its source, the note and the feedback time stay.
    QCOMPARE(f.model->draft().keyCaption(), QStringLiteral("from your seed"));
    QCOMPARE(f.model->draft().keySource(), QStringLiteral("seed"));
    QCOMPARE(f.model->conversation().parseNote(), QStringLiteral("note"));
    QVERIFY(f.model->draft().feedbackAt());
}

// A genre pick replaces profile, tempo, mood and palette, except where the tempo, mood or palette
// card has been touched. Tonic, arc and swing are not the genre's to set and stay.
void SummonModelTest::pickGenre() {
    Fixture f;
    Intent draft;
    draft.tonic = 2;
    draft.energyArc = {0.1, 0.2};
    draft.swing = 0.4;
    f.model->draft().setIntent(draft);
    // This touch is what protects the 101 BPM set next; without it the pick would bring in the
    // tempo of house.
    f.model->draft().touch(QStringLiteral("tempo"));
    draft.bpm = 101;
    f.model->draft().setIntent(draft);

    f.model->draft().pickGenre(QStringLiteral("house"));
    const summon::Genre& house = *summon::Genre::lookup(QStringLiteral("house"));
    const Intent& d = f.model->draft().intent();
    QCOMPARE(d.genre, house.id);
    QCOMPARE(d.profile, house.profile);
    QCOMPARE(d.bpm, 101.0);
    QCOMPARE(d.bright, house.bright);
    QCOMPARE(d.intense, house.intense);
    QCOMPARE(d.palette, house.palette);
    QCOMPARE(d.tonic, 2);
    QCOMPARE(d.energyArc, draft.energyArc);
    QCOMPARE(d.swing, 0.4);
    QVERIFY(f.model->draft().touched().contains(QStringLiteral("genre")));

    // Touched mood and palette stay too; an id outside the table does nothing.
    f.model->draft().touch(QStringLiteral("mood"));
    f.model->draft().touch(QStringLiteral("palette"));
    f.model->draft().pickGenre(QStringLiteral("ambient"));
    // The genre itself moves on to ambient while the mood and palette keep the values from house,
    // because both cards were touched after that pick.
    QCOMPARE(f.model->draft().intent().genre, QStringLiteral("ambient"));
    QCOMPARE(f.model->draft().intent().bright, house.bright);
    QCOMPARE(f.model->draft().intent().palette, house.palette);
    f.model->draft().pickGenre(QStringLiteral("polka"));
    QCOMPARE(f.model->draft().intent().genre, QStringLiteral("ambient"));
}

void SummonModelTest::setDraftArcHoldsTheOverride() {
    Fixture f;
    f.setSong(16);
    // A hold left from earlier would let the override run out, so setting a draft arc has to clear
    // it.
    f.model->arc().arcHoldUntil = 5.0;
    f.model->shaping().setDraftArc({0.1, 0.9});
    QCOMPARE(f.model->draft().intent().energyArc, (QList<double>{0.1, 0.9}));
    QVERIFY(f.model->draft().touched().contains(QStringLiteral("arc")));
    QCOMPARE(f.model->arc().arcOverride, std::optional<QList<double>>({0.1, 0.9}));
    QVERIFY(!f.model->arc().arcHoldUntil);
    // The map follows at once, without a separate call to refreshMapEnergy().
    QCOMPARE(f.client->map().energy, f.model->energy().perBarEnergy({0.1, 0.9}));
    QCOMPARE(f.model->energy().editableArc(), (QList<double>{0.1, 0.9}));
}

void SummonModelTest::mapSectionEnergyHold() {
    Fixture f;
    f.setSong(8);
    QVERIFY(!f.model->energy().mapSectionEnergy());
    // An override that is present but empty counts as none, so the map keeps the engine's energy.
    f.model->arc().arcOverride = QList<double>{};
    QVERIFY(!f.model->energy().mapSectionEnergy());

    // Without a hold date the override stays, however old.
    f.model->arc().arcOverride = QList<double>{0.5};
    f.time->setNow(1e6);
    // The plan is missing and the arc has one value, so all eight bars carry 0.5.
    QCOMPARE(f.model->energy().mapSectionEnergy(),
             std::optional<QList<double>>(QList<double>(8, 0.5)));

    // While the panel is open a passed hold does not drop it.
    f.model->arc().arcHoldUntil = 10.0;
    f.model->conversation().setOpen(true);
    QVERIFY(f.model->energy().mapSectionEnergy());
    QVERIFY(f.model->arc().arcOverride);

    // Closed and past its hold: dropped.
    f.model->conversation().setOpen(false);
    f.model->arc().arcHoldUntil = 1e6;
    // The time equals the hold exactly, and an override is dropped only when the time is later
    // than its hold.
    QVERIFY(f.model->energy().mapSectionEnergy()); // not later than the hold yet
    f.time->setNow(1e6 + 0.01);
    // This call does more than read: finding the hold passed with the panel closed, it clears the
    // override itself. The check below therefore depends on this one having run first.
    QVERIFY(!f.model->energy().mapSectionEnergy());
    QVERIFY(!f.model->arc().arcOverride);
}

void SummonModelTest::refreshMapEnergyIsChangeOnly() {
    Fixture f;
    f.setSong(4);
    kit::ClientSetters(*f.client).setServerEnergy({0.1, 0.2, 0.3, 0.4});
    QSignalSpy map(f.client.get(), &engine::EngineClient::mapChanged);
    // With no override the engine's energy goes into the map unchanged. The second call finds the
    // map already equal and does not tell.
    f.model->energy().refreshMapEnergy();
    QCOMPARE(map.count(), 1);
    QCOMPARE(f.client->map().energy, f.client->serverEnergy());
    f.model->energy().refreshMapEnergy();
    QCOMPARE(map.count(), 1);
    // Writing the override directly tells nobody, so the map keeps its old energy until
    // refreshMapEnergy() runs.
    f.model->arc().arcOverride = QList<double>{0.75};
    f.model->energy().refreshMapEnergy();
    QCOMPARE(map.count(), 2);
    QCOMPARE(f.client->map().energy, QList<double>(4, 0.75));
}

void SummonModelTest::installGivesTheMapTheOverride() {
    Fixture f;
    engine::ClientLink link(*f.client);
    QVERIFY(!f.client->mapEnergyOverride());
    SummonModel* model = summon::installSummon(*f.client, link);
    QVERIFY(model);
    QCOMPARE(model->parent(), f.client.get());
    // Installing sets no arc, so at this point the map still belongs to the engine.
    QVERIFY(!f.client->mapEnergyOverride());

    // The override is spread over the song as the client knows it when the
    // snapshot arrives.
    f.setSong(4);
    model->arc().arcOverride = QList<double>{0.25};
    const std::optional<engine::Snapshot> s =
        engine::decodeSnapshot(R"({"song_bars": 4, "map": {"energy": [0.9, 0.9, 0.9, 0.9]}})");
    QVERIFY(s);
    f.client->apply(*s);
    // The engine's energy is kept beside the map, not overwritten, so it can return to the map
    // once the override is gone.
    QCOMPARE(f.client->serverEnergy(), (QList<double>{0.9, 0.9, 0.9, 0.9}));
    QCOMPARE(f.client->map().songBars, 4);
    QCOMPARE(f.client->map().energy, QList<double>(4, 0.25));

    // A model gone leaves the map to the engine.
    delete model;
    QVERIFY(!f.client->mapEnergyOverride());
}

VELMORIN_TEST(tst_summon_model, SummonModelTest, Core)
#include "tst_summon_model.moc"
