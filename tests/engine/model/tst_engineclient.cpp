/*
 * Feeds JSON snapshots through the decoder into an EngineClient and checks what the client then
 * shows: phase, readiness, lanes, map, knobs, clock, export state, toasts and motion. A fixture
 * owns the client and keeps a pointer to the hand-moved time inside it, so expiry and protection
 * times are reached by advancing that time instead of waiting. The usual path is to install a data
 * source or an applier, apply a snapshot, and then read the client or a signal spy. Sources and
 * appliers go in before the snapshot they should affect, and spies are made after any setup that
 * must not be counted.
 */
#include "ClientSetters.h"
#include "Snapshots.h"
#include "TestClass.h"
#include "engine/model/ClientWriters.h"
#include "engine/model/EngineClient.h"
#include "engine/model/LibraryAttention.h"
#include "engine/wire/Snapshot.h"

#include <QFile>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// A client on hand-moved time, fed with snapshots written as JSON.
struct Fixture {
    // Not owned: it points into the time base that the client took over, so it is valid only as
    // long as the client lives.
    ManualTimeBase* time = nullptr;
    std::unique_ptr<EngineClient> client;

    Fixture() {
        // Time starts at 1000, not 0, so the absolute times expected below (1000, 1002.05, 990)
        // can be told apart from a default zero.
        auto t = std::make_unique<ManualTimeBase>(1000);
        // The pointer has to be taken before the move, since t is empty afterwards.
        time = t.get();
        client = std::make_unique<EngineClient>(std::move(t));
    }

    // Takes the same way as a message from the engine: decode first, then apply. A JSON text that
    // does not decode fails the test here, but QVERIFY2 returns from this helper only, so the
    // calling test still runs its next lines.
    void apply(const QByteArray& json) {
        const std::optional<Snapshot> s = decodeSnapshot(json);
        QVERIFY2(s, json.constData());
        client->apply(*s);
    }

    // Publishes the engine's lanes as they are, as the lanes feature does
    // while there are no mock takes and no pending mixer changes.
    void installPlainLanes() {
        // The applier is kept by the client it points to, so a raw pointer is enough; a shared
        // owner here would make the client keep itself alive.
        client->registerApplier(ApplierSlot::Lanes, [c = client.get()](const Snapshot&, double) {
            LanesWriter(*c).publish(c->serverLanes());
        });
    }

    // Titles of the toasts on show, in their order. Toasts still waiting in the queue are not
    // among them.
    QStringList toastTitles() const {
        QStringList out;
        for (const Toast& t : client->toasts()->visible()) {
            out << t.title;
        }
        return out;
    }
};

// A WAV header whose data chunk holds `seconds` of 16-bit stereo at 44.1 kHz
// (the samples themselves are left out).
void writeWavHeader(const QString& path, double seconds) {
    // Writes the lowest byte first whatever the byte order of the machine: 44100 is 0xAC44 and
    // becomes 44 AC 00 00.
    const auto le32 = [](QByteArray& out, quint32 v) {
        for (int i = 0; i < 4; ++i) {
            out.append(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    const auto le16 = [](QByteArray& out, quint16 v) {
        out.append(static_cast<char>(v & 0xff));
        out.append(static_cast<char>(v >> 8));
    };
    const quint32 rate = 44100;
    const quint16 blockAlign = 4;
    // Four bytes per frame (two channels of two bytes), so 8 seconds give 8 * 44100 * 4 = 1411200
    // bytes.
    const auto dataSize = static_cast<quint32>(seconds * rate * blockAlign);
    QByteArray bytes("RIFF");
    // The RIFF size counts what follows its own field: 4 bytes of "WAVE", 24 of the format chunk
    // and 8 of the data chunk's header make 36, plus the samples.
    le32(bytes, 36 + dataSize);
    bytes += "WAVEfmt ";
    // Size of the format chunk's body: the six fields written next add up to 2 + 2 + 4 + 4 + 2 + 2
    // = 16 bytes.
    le32(bytes, 16);
    // Format 1 is plain PCM; the next field is the number of channels.
    le16(bytes, 1);
    le16(bytes, 2);
    le32(bytes, rate);
    // Bytes per second, 44100 * 4 = 176400. A reader may divide the data size by this to get the
    // length, so it has to agree with the rate and the block size.
    le32(bytes, rate * blockAlign);
    le16(bytes, blockAlign);
    le16(bytes, 16);
    bytes += "data";
    // The size is announced but no samples follow, so the file is 44 bytes long. A length can come
    // only from the header, not from the size of the file.
    le32(bytes, dataSize);
    QFile file(path);
    // Truncate matters because a test writes the same path twice with different lengths. The file
    // is flushed and closed when it goes out of scope, before the caller applies the snapshot that
    // names it.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Watches every change signal of the client and of its list models.
class ChangeWatch {
public:
    // Finds the client's signals through its meta-object, so a property added later with a notify
    // signal is watched without a change here. Inherited properties are walked too, and two
    // properties sharing one signal get a spy each.
    explicit ChangeWatch(EngineClient& client) {
        const QMetaObject* meta = client.metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            if (p.hasNotifySignal()) {
                // Recorded under the property's name, not the signal's; tests therefore look for
                // "transport" and not "transportChanged".
                watch(&client, p.notifySignal(), QString::fromLatin1(p.name()));
            }
        }
        // Changes inside a list model do not pass through a notify signal of the client, so the
        // models are watched separately.
        for (QAbstractItemModel* model : std::initializer_list<QAbstractItemModel*>{
                 client.options(), client.lanes(), client.toasts()}) {
            for (const char* sig :
                 {SIGNAL(dataChanged(QModelIndex, QModelIndex, QList<int>)),
                  SIGNAL(rowsInserted(QModelIndex, int, int)),
                  SIGNAL(rowsRemoved(QModelIndex, int, int)), SIGNAL(modelReset()),
                  SIGNAL(layoutChanged(QList<QPersistentModelIndex>,
                                       QAbstractItemModel::LayoutChangeHint)),
                  SIGNAL(countChanged())}) {
                // The signals are given as strings because countChanged is not part of
                // QAbstractItemModel; a string is looked up in the class the object really has at
                // run time.
                spies_.push_back(std::make_unique<QSignalSpy>(model, sig));
                names_ << QString::fromLatin1(model->metaObject()->className()) +
                              QString::fromLatin1(sig);
            }
        }
        // Guards against a watch that sees nothing, which would let a test for silence pass. The
        // three models give 3 * 6 = 18 spies, so at least 13 have to come from the client's
        // properties.
        QVERIFY(spies_.size() > 30);
    }

    // Names of the signals that fired since the last call.
    QStringList fired() {
        // Reading also resets: a spy that fired is cleared, so the next call reports only what
        // came after this one. The names come in the order of watching, not of firing, and a
        // signal that fired several times is listed once.
        QStringList out;
        for (std::size_t i = 0; i < spies_.size(); ++i) {
            if (!spies_[i]->isEmpty()) {
                // Spies and names are parallel lists, tied by index alone.
                out << names_.at(static_cast<qsizetype>(i));
                spies_[i]->clear();
            }
        }
        return out;
    }

private:
    // Adds to both lists together, which keeps a spy and its name at the same index.
    void watch(QObject* object, const QMetaMethod& signal, const QString& name) {
        spies_.push_back(std::make_unique<QSignalSpy>(object, signal));
        names_ << name;
    }

    // Held by pointer because a QSignalSpy is a QObject and can be neither copied nor moved when
    // the vector grows.
    std::vector<std::unique_ptr<QSignalSpy>> spies_;
    QStringList names_;
};

// One snapshot with nearly every block filled in. Tests rely on its details: bar 5 and beat 1 make
// 21 beats, the third lane has neither gain nor level, and the text "gain_db": -2 occurs just
// once, so that it can be replaced. Change the numbers only together with those tests.
const QByteArray richSnapshot = R"({
    "cfg": {"bpm": 120, "key": "C", "minor": false, "profile": "pop", "song_bars": 32,
            "tempo_note": "a touch faster"},
    "ready": true, "running": true, "transport": "playing", "bar": 5, "beat": 1.0,
    "beats_to_next_bar": 3, "section": "verse", "section_start": 4, "section_bars": 8,
    "plan": [{"name": "intro", "start": 0, "bars": 4}, {"name": "verse", "start": 4, "bars": 8}],
    "options": [{"label": "Lift", "move": "lift"}, {"label": "Drop", "move": "drop"}],
    "armed": 1, "layers": {"drums": "Drums", "bass": "Bass"},
    "lanes": [{"role": "drums", "name": "Drums", "peaks": [0.1, 0.5], "gain_db": -1, "level": 0.4,
               "phase": 0.25},
              {"role": "bass", "name": "Bass", "peaks": [0.2], "gain_db": -2, "level": 0.3},
              {"role": "you", "name": "Take", "passes": 2}],
    "map": {"path": [{"bar": 0, "label": "start"}], "energy": [0.2, 0.4, 0.6],
            "loop": {"start": 4, "bars": 4}},
    "knobs": {"energy": 0.7, "wander": 0.2, "length": 32, "tone": 0.1},
    "pads": [{"id": 0, "label": "K"}],
    "underruns": 2, "latency_ms": 11.5, "log": ["engine ready"],
    "export": {"state": "idle"}, "song_complete": false,
    "master": {"level": 0.5}, "rec": {"state": "idle", "detected_key": {"tonic": 2}}
})";

} // namespace

// Each slot builds a fixture of its own, so no client state passes from one test or data row to
// the next. A slot whose name ends in _data supplies the rows for the slot of the same name
// without it.
class EngineClientTest : public QObject {
    Q_OBJECT
private slots:
    // The values a client shows before any snapshot has come. Other tests lean on them, for
    // example on the song length of 64 and on the stopped transport.
    void startsWithItsInitialState() {
        Fixture f;
        EngineClient& c = *f.client;
        QCOMPARE(c.phase(), EnginePhase::probing());
        QVERIFY(!c.connected() && !c.ready() && !c.motionWanted());
        QCOMPARE(c.transport(), QStringLiteral("stopped"));
        QCOMPARE(c.pads().size(), 4);
        QCOMPARE(c.pads().at(3).label, QStringLiteral("FILL"));
        QCOMPARE(c.status().section, QStringLiteral("-"));
        QCOMPARE(c.status().cfg.key, QStringLiteral("A"));
        QVERIFY(c.status().cfg.minor);
        QCOMPARE(c.status().cfg.bpm, 90.0);
        // The default song length is held in three places, the config, the map and the length
        // knob, and they have to agree from the start.
        QCOMPARE(c.status().cfg.songBars, 64);
        QCOMPARE(c.map().songBars, 64);
        QCOMPARE(c.knobs().length, 64.0);
        QCOMPARE(c.feedback()->keyHits(), QList<int>(engine::keyCount, 0));
        QCOMPARE(c.feedback()->padHits(), QList<int>(engine::padCount, 0));
        // The clock is anchored at the time of construction, which is 1000 here.
        QCOMPARE(c.clock().anchorTime, 1000.0);
    }

    void firstSnapshotConnectsAndGoesLive() {
        Fixture f;
        // Set before the spy is made, so that this step is not counted below.
        kit::ClientSetters(*f.client).setPhase(EnginePhase::connecting());
        QSignalSpy phase(f.client.get(), &EngineClient::phaseChanged);
        // Even an empty object counts as a sign of life: the client is connected and live, while
        // ready stays false because nothing in it says so.
        f.apply("{}");
        QVERIFY(f.client->connected());
        QCOMPARE(f.client->phase(), EnginePhase::live());
        QVERIFY(!f.client->ready());
        QVERIFY(f.client->sawFirstSnapshot());
        f.apply("{}");
        // One change for two snapshots: the second finds the phase already live and must not
        // announce it again.
        QCOMPARE(phase.size(), 1);
    }

    // Readiness has several independent grounds: the engine says so, the library shows its
    // welcome, the folders are offline with nothing to play, or the snapshot's library block
    // reports a first run or a missing drive. The false rows show what is not enough alone.
    void readyRule_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("welcome");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("nothingPlayable");
        QTest::addColumn<bool>("ready");
        QTest::newRow("engine not ready") << QByteArray("{}") << false << false << false << false;
        QTest::newRow("engine ready")
            << QByteArray(R"({"ready": true})") << false << false << false << true;
        QTest::newRow("library welcome") << QByteArray("{}") << true << false << false << true;
        QTest::newRow("offline folders, nothing to play")
            << QByteArray("{}") << false << true << true << true;
        // Offline folders alone do not count: while something can still be played, the engine's
        // own word decides.
        QTest::newRow("offline folders, something to play")
            << QByteArray("{}") << false << true << false << false;
        QTest::newRow("library first run")
            << QByteArray(R"({"library": {"first_run": true}})") << false << false << false << true;
        // Both parts are needed for a missing drive, the message and at least one unmounted
        // folder; the attention test below checks them one by one.
        QTest::newRow("library drive missing")
            << QByteArray(R"({"library": {"drive_message": "plug it in", "unmounted": ["/m"]}})")
            << false << false << false << true;
        QTest::newRow("library settled")
            << QByteArray(R"({"library": {"n_roots": 1, "n_usable": 5}})") << false << false
            << false << false;
    }
    void readyRule() {
        QFETCH(QByteArray, json);
        QFETCH(bool, welcome);
        QFETCH(bool, offline);
        QFETCH(bool, nothingPlayable);
        QFETCH(bool, ready);
        Fixture f;
        // Installed before the snapshot so that applying it can take these answers into account.
        // The row's values are copied into the reader, and the last field, the library mock, stays
        // off.
        f.client->readLibraryFrom([=] {
            return LibraryReadiness{welcome, offline, nothingPlayable, false};
        });
        f.apply(json);
        QCOMPARE(f.client->ready(), ready);
    }

    // The capability flags follow every snapshot, without the recording or
    // listening-back features installed.
    void capabilityFlags_data() {
        // Any one of the rec, audio or monitor blocks stands for recording, and the review block
        // for listening back. The block's presence decides, not its contents, which is why an
        // empty audio object counts.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("hasRecording");
        QTest::addColumn<bool>("hasReview");
        QTest::newRow("none") << QByteArray("{}") << false << false;
        QTest::newRow("rec block") << QByteArray(R"({"rec": {}})") << true << false;
        QTest::newRow("audio block with inputs")
            << QByteArray(R"({"audio": {"inputs": ["Built-in"]}})") << true << false;
        QTest::newRow("audio block without inputs")
            << QByteArray(R"({"audio": {"input": "Built-in"}})") << true << false;
        QTest::newRow("empty audio block") << QByteArray(R"({"audio": {}})") << true << false;
        QTest::newRow("monitor block")
            << QByteArray(R"({"monitor": {"on": false}})") << true << false;
        QTest::newRow("review block") << QByteArray(R"({"review": {}})") << false << true;
        // A number, a string, null and an array in place of an object are treated as if the block
        // had not been sent.
        QTest::newRow("blocks that are not objects")
            << QByteArray(R"({"rec": 1, "audio": "on", "monitor": null, "review": []})") << false
            << false;
    }
    void capabilityFlags() {
        QFETCH(QByteArray, json);
        QFETCH(bool, hasRecording);
        QFETCH(bool, hasReview);
        Fixture f;
        // Made before the first snapshot, because that is where the one expected change happens.
        QSignalSpy recordingChanges(f.client.get(), &EngineClient::engineHasRecordingChanged);
        f.apply(json);
        QCOMPARE(f.client->engineHasRecording(), hasRecording);
        QCOMPARE(f.client->engineHasReview(), hasReview);
        f.apply(json);
        // The second, equal snapshot must add nothing: one change where the flag went from false
        // to true, none where it stayed false. This has to be read before the empty snapshot
        // below, which turns the flag back and signals again.
        QCOMPARE(recordingChanges.size(), hasRecording ? 1 : 0);
        // An engine replaced by an older one drops them with its first snapshot.
        f.apply("{}");
        QVERIFY(!f.client->engineHasRecording());
        QVERIFY(!f.client->engineHasReview());
    }

    // The engine may send more options than there are keys; the surplus is cut off, both in the
    // key list and in the map.
    void buildsEightKeys() {
        Fixture f;
        QByteArray options = "[";
        // Nine options, k0 to k8, of which k8 has to disappear.
        for (int i = 0; i < 9; ++i) {
            options += QByteArray(i ? ",{\"label\": \"k" : "{\"label\": \"k") +
                       QByteArray::number(i) + "\"}";
        }
        f.apply("{\"options\": " + options + "]}");
        KeyOptionListModel* keys = f.client->options();
        QCOMPARE(keys->rowCount(), 8);
        // Looks the roles up by name, as a QML delegate does, so a renamed role fails here as
        // well.
        const auto roles = keys->roleNames();
        QCOMPARE(keys->data(keys->index(7), roles.key("label")).toString(), QStringLiteral("k7"));
        // These options were sent without ids, and the last key's id is its position, 7.
        QCOMPARE(keys->data(keys->index(7), roles.key("id")).toLongLong(), 7);
        QCOMPARE(f.client->map().options.size(), 8);
    }

    // Checks both ways a lane's data goes: the records into the lane list, and the fast-moving
    // phases and meters into the plain clock and mixer.
    void lanesFromTheLaneList() {
        Fixture f;
        f.installPlainLanes();
        f.apply(richSnapshot);
        const QList<LaneModel>& lanes = f.client->laneList();
        QCOMPARE(lanes.size(), 3);
        QCOMPARE(lanes.at(0).role, QStringLiteral("drums")); // engine order kept
        QCOMPARE(lanes.at(1).gainDb, -2.0);
        QVERIFY(lanes.at(1).hasMixer);
        // The take was sent with neither gain nor level, so it counts as a lane without a mixer.
        QVERIFY(!lanes.at(2).hasMixer);
        // The bare take lane takes the recording's detected key.
        QVERIFY(lanes.at(2).key);
        QCOMPARE(lanes.at(2).key->tonic, 2);
        // Phases and meters went to the plain clock and mixer.
        QCOMPARE(f.client->clock().lanePhase.value(QStringLiteral("drums")).phase, 0.25);
        // The beat at which the phase was taken: bar 5 * 4 beats + beat 1.0 = 21.
        QCOMPARE(f.client->clock().lanePhase.value(QStringLiteral("drums")).beats, 21.0);
        QCOMPARE(f.client->mix().lanes.value(QStringLiteral("bass")).v, 0.3);
        QCOMPARE(f.client->mix().master.v, 0.5);
        QVERIFY(f.client->engineHasMixer());
    }

    // Without a lane list the lanes are built from the layers object, which carries just roles and
    // names; the rest has to come from defaults.
    void lanesFromOlderLayers() {
        Fixture f;
        f.installPlainLanes();
        f.apply(R"({"layers": {"pads": "Pads", "drums": "Drums", "you1": "Take"},
                    "rec": {"next_role": "you2", "detected_key": {"tonic": 4}}})");
        const QList<LaneModel>& lanes = f.client->laneList();
        QCOMPARE(lanes.size(), 3);
        // Sent as pads, drums, you1, but shown as drums, pads, you1.
        QCOMPARE(lanes.at(0).role, QStringLiteral("drums"));
        QCOMPARE(lanes.at(1).role, QStringLiteral("pads"));
        QCOMPARE(lanes.at(2).role, QStringLiteral("you1"));
        for (const LaneModel& l : lanes) {
            QCOMPARE(l.bars, 2.0);
            // The detected key in the recording block is not given to lanes made from layers,
            // unlike the bare take in a lane list.
            QVERIFY(l.active && !l.hasMixer && !l.key);
        }
        // No gain was sent, so this is the client's own default for pads.
        QCOMPARE(lanes.at(1).gainDb, -8.0);
        QVERIFY(f.client->clock().lanePhase.isEmpty());
        QVERIFY(f.client->engineHasMixer()); // the recording names its next role
        QVERIFY(!f.client->status().newFields);
    }

    // With no applier in the lanes slot the engine's lanes are kept but not shown: serverLanes is
    // filled by the snapshot, the list model only by whoever publishes to it.
    void lanesWaitForTheirFeature() {
        Fixture f;
        f.apply(richSnapshot);
        QCOMPARE(f.client->serverLanes().size(), 3);
        QCOMPARE(f.client->lanes()->rowCount(), 0);
    }

    // Without a map block the client makes one up from the song length, the plan and the history,
    // and marks it as synthetic.
    void syntheticMapWhenTheEngineSendsNone() {
        Fixture f;
        f.apply(R"({"song_bars": 8, "plan": [{"name": "chorus", "start": 0, "bars": 4}],
                    "history": [{"bar": 0, "label": "in", "section": "intro"}]})");
        const SongMapModel& map = f.client->map();
        QVERIFY(map.synthetic);
        // One value per bar of the 8-bar song. The first bar lies in the planned chorus, which
        // gives 0.85, while the path entry takes 0.22 from its intro section.
        QCOMPARE(map.energy.size(), 8);
        QCOMPARE(map.energy.first(), 0.85);
        QCOMPARE(map.path.size(), 1);
        QCOMPARE(map.path.first().energy, 0.22);
        QCOMPARE(f.client->serverEnergy(), map.energy);
        // As soon as the engine sends a map its curve is used as it is: a single value is not
        // stretched to the 8 bars.
        f.apply(R"({"song_bars": 8, "map": {"energy": [0.5]}})");
        QVERIFY(!f.client->map().synthetic);
        QCOMPARE(f.client->map().energy, QList<double>{0.5});
    }

    // The override changes what the map shows, while serverEnergy keeps the engine's curve, so the
    // original is still there when the override ends.
    void energyArcOverrideReplacesOnlyTheShownCurve() {
        Fixture f;
        f.client->readMapEnergyFrom([] {
            return std::optional<QList<double>>(QList<double>{1, 1});
        });
        f.apply(R"({"map": {"energy": [0.5]}})");
        QCOMPARE(f.client->map().energy, (QList<double>{1, 1}));
        QCOMPARE(f.client->serverEnergy(), QList<double>{0.5});
    }

    // A knob the user has just moved must not jump back because a snapshot still carries the old
    // value. The protection works per knob: energy and length follow the same snapshot that wander
    // ignores.
    void knobTouchProtection() {
        Fixture f;
        // Touched at 999.7, so the touch is 0.3 s old when the snapshot comes and still protects.
        f.client->noteKnobTouched(QStringLiteral("wander"), f.time->now() - 0.3);
        f.apply(R"({"knobs": {"energy": 0.9, "wander": 0.9, "length": 48, "tone": 0.9}})");
        QCOMPARE(f.client->knobs().energy, 0.9);
        QCOMPARE(f.client->knobs().wander, 0.5); // the user's value stays
        QCOMPARE(f.client->knobs().length, 48.0);
        // Now the touch is 0.61 s old and the engine's value is taken, so the limit lies between
        // 0.3 and 0.61 s.
        f.time->advance(0.31);
        f.apply(R"({"knobs": {"energy": 0.9, "wander": 0.9, "length": 48, "tone": 0.9}})");
        QCOMPARE(f.client->knobs().wander, 0.9);
    }

    // An engine that sends no knobs block still moves the length knob through the song length,
    // until the user has touched that knob.
    void lengthKnobFollowsTheSongWithoutKnobs() {
        Fixture f;
        f.apply(R"({"song_bars": 96})");
        QCOMPARE(f.client->knobs().length, 96.0);
        // A touch at time 0 is 1000 s old, far beyond the short protection above, and still keeps
        // the knob at 96. For this fallback it matters that the knob was touched, not when.
        f.client->noteKnobTouched(QStringLiteral("length"), 0);
        f.apply(R"({"song_bars": 40})");
        QCOMPARE(f.client->knobs().length, 96.0);
    }

    // A loop request stays pending until the engine's loop matches it or it grows too old. This
    // first part lets it age with no answer.
    void loopRequestTimesOut() {
        Fixture f;
        kit::ClientSetters(*f.client).setLoopRequest(LoopRequest{4, f.time->now()});
        f.time->advance(1.0);
        f.apply("{}");
        QVERIFY(f.client->loopRequest());
        // The request is 1.0 s old at the first snapshot and 1.3 s at this one, so the limit lies
        // in between.
        f.time->advance(0.3);
        f.apply("{}");
        QVERIFY(!f.client->loopRequest());

        // Confirmed by the engine: cleared at once.
        kit::ClientSetters(*f.client).setLoopRequest(LoopRequest{4, f.time->now()});
        // The request holds 4 and the engine answers with a loop of 4 bars, so no time has to
        // pass; the loop's start plays no part in the request.
        f.apply(R"({"map": {"loop": {"start": 0, "bars": 4}}})");
        QVERIFY(!f.client->loopRequest());
        QCOMPARE(f.client->loopBars(), std::optional<qint64>(4));
        // A request to end the loop matches an absent loop.
        kit::ClientSetters(*f.client).setLoopRequest(LoopRequest{std::nullopt, f.time->now()});
        f.apply("{}");
        QVERIFY(!f.client->loopRequest());
    }

    // A result already present in the first snapshot is old news from before this client
    // connected. It is shown in the state and remembered, but raises no toast.
    void exportResultOfTheFirstSnapshotIsRecordedNotAnnounced() {
        Fixture f;
        const QByteArray done = R"({"export": {"state": "done", "path": "/x/mix.wav",
                                               "seconds": 75.4}})";
        f.apply(done);
        QCOMPARE(f.client->exportState().state, ExportUI::State::Done);
        QCOMPARE(f.client->exportState().seconds, std::optional<double>(75.4));
        // The remembered mark joins the state and the path, which is how the same result is
        // recognised when it comes again.
        QCOMPARE(f.client->lastToastedExport(), std::optional<QString>("done:/x/mix.wav"));
        f.apply(done);
        QVERIFY(f.toastTitles().isEmpty());

        // The engine sends no start time, so the client stamps the change to rendering with its
        // own time, still 1000.
        f.apply(R"({"export": {"state": "rendering"}})");
        QCOMPARE(f.client->exportState().startedAt, std::optional<double>(1000));
        f.apply(R"({"export": {"state": "failed", "error": "disk full"}})");
        QCOMPARE(f.toastTitles(), QStringList{"Export failed"});
        QCOMPARE(f.client->toasts()->visible().first().detail, QStringLiteral("disk full"));
        // The same failure arrives again, as it does with each snapshot while the state lasts, and
        // must not raise a second toast.
        f.apply(R"({"export": {"state": "failed", "error": "disk full"}})");
        QCOMPARE(f.toastTitles().size(), 1);
    }

    // A finished export without its length takes it from its file before the
    // result shows or is announced; the same result again is not read again.
    void exportLengthComesBeforeTheToast() {
        // Real files are needed here, because the length is read from the path named in the
        // snapshot.
        QTemporaryDir dir;
        const QString mix = dir.filePath(QStringLiteral("mix.wav"));
        writeWavHeader(mix, 8);
        const auto done = [](const QString& path) {
            return "{\"export\": {\"state\": \"done\", \"path\": \"" + path.toUtf8() + "\"}}";
        };
        Fixture f;
        QList<ExportUI> shown;
        // Collects the state as a view would see it at each signal. A first signal without the
        // length, followed by a second with it, would show up in this list although the final
        // state looked right.
        QObject::connect(f.client.get(), &EngineClient::exportChanged, f.client.get(),
                         [&] { shown << f.client->exportState(); });
        f.apply("{}"); // after the first snapshot, results are news

        f.apply(done(mix));
        QCOMPARE(f.client->exportState().seconds, std::optional<double>(8));
        QCOMPARE(f.toastTitles(), QStringList{"Exported mix.wav · 0:08"});
        // Proves the order: by the time a change was signalled, the length was already in place.
        for (const ExportUI& e : std::as_const(shown)) {
            QCOMPARE(e.seconds, std::optional<double>(8));
        }

        // The same result again keeps its length, even when the file changed.
        writeWavHeader(mix, 5);
        f.apply(done(mix));
        QCOMPARE(f.client->exportState().seconds, std::optional<double>(8));
        // A new result (after rendering) is read again.
        f.apply(R"({"export": {"state": "rendering"}})");
        // The rendering state in between ended the old result, so the file is opened again and now
        // gives 5 seconds.
        f.apply(done(mix));
        QCOMPARE(f.client->exportState().seconds, std::optional<double>(5));
        QCOMPARE(f.toastTitles().size(), 1); // the same path is announced once

        // A file that cannot be read: the toast at once, without a length.
        f.apply(done(dir.filePath(QStringLiteral("gone.wav"))));
        // No length is an empty value and not zero, so the toast leaves that part out instead of
        // showing 0:00.
        QVERIFY(!f.client->exportState().seconds);
        QCOMPARE(f.toastTitles().last(), QStringLiteral("Exported gone.wav"));
        // A path written with a trailing slash is named by its last component.
        f.apply(done(dir.filePath(QStringLiteral("take/"))));
        QCOMPARE(f.toastTitles().last(), QStringLiteral("Exported take"));
    }

    // An export just started on this side may meet a snapshot the engine sent before it knew of
    // it; such an idle state must not end it.
    void idleExportDoesNotCutAStartedOneShort() {
        Fixture f;
        ExportUI rendering;
        rendering.state = ExportUI::State::Rendering;
        // Ten seconds before the fixture's time, so a start time stamped anew by the client would
        // show as 1000.
        rendering.startedAt = 990;
        kit::ClientSetters(*f.client).setExport(rendering);
        f.apply(R"({"export": {"state": "idle"}})");
        QCOMPARE(f.client->exportState(), rendering);
        // The engine catches up. The state was already rendering, so the earlier start time is
        // kept.
        f.apply(R"({"export": {"state": "rendering"}})");
        QCOMPARE(f.client->exportState().startedAt, std::optional<double>(990));
        // An unknown state word is ignored and leaves the export as it was.
        f.apply(R"({"export": {"state": "bogus"}})");
        QCOMPARE(f.client->exportState().state, ExportUI::State::Rendering);
    }

    // Unlike an export result, a tempo note in the very first snapshot is announced.
    void tempoNoteIsAnnouncedOnce() {
        Fixture f;
        const QByteArray withNote = R"({"cfg": {"tempo_note": "éasy going, 84 bpm"}})";
        f.apply(withNote);
        f.apply(withNote);
        // The first letter is raised for the title, beyond ASCII too: é becomes É. The second,
        // equal snapshot added no toast.
        QCOMPARE(f.toastTitles(), QStringList{"Éasy going, 84 bpm"});
        QCOMPARE(f.client->toasts()->visible().first().detail,
                 QStringLiteral("SUMMON sets another tempo whenever you want one"));
        // Long enough for the toast to go, so the empty list after the next snapshot shows that
        // the note was not announced again.
        f.time->advance(9);
        QVERIFY(f.toastTitles().isEmpty());
        f.apply(withNote);
        QVERIFY(f.toastTitles().isEmpty());
        // A snapshot without a note clears the remembered one, which makes the same text news
        // again.
        f.apply("{}");
        QVERIFY(!f.client->lastTempoNote());
        f.apply(withNote);
        QCOMPARE(f.toastTitles().size(), 1);
    }

    // Snapshots keep coming while nothing changes, so equal contents must not wake the views bound
    // to the client.
    void identicalSnapshotNotifiesNobody() {
        Fixture f;
        f.installPlainLanes();
        ChangeWatch watch(*f.client);
        f.apply(richSnapshot);
        // Reading the list also clears the spies, so the check at the end sees the second snapshot
        // alone. The three names show that the watch works before silence is taken as a result.
        const QStringList first = watch.fired();
        QVERIFY(first.contains("transport"));
        QVERIFY(first.contains("map"));
        QVERIFY(first.contains("motionWanted"));
        // The second snapshot comes at a different time; a later time alone must not count as a
        // change.
        f.time->advance(0.05);
        f.apply(richSnapshot);
        QCOMPARE(watch.fired(), QStringList());
    }

    // A changed value is reported for its own row and not by resetting or rebuilding the list, so
    // a view keeps its other delegates.
    void oneLaneGainChangesOnlyItsRow() {
        Fixture f;
        f.installPlainLanes();
        f.apply(richSnapshot);
        // The spies are made after the first snapshot, otherwise its row insertions would be
        // counted.
        QSignalSpy changed(f.client->lanes(), &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(f.client->lanes(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(f.client->lanes(), &QAbstractItemModel::rowsRemoved);
        QByteArray next = richSnapshot;
        next.replace(R"("gain_db": -2)", R"("gain_db": -6)");
        f.apply(next);
        QCOMPARE(changed.size(), 1);
        // The first two arguments are the top and bottom index of the changed range; both being
        // row 1 means bass alone.
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(changed.at(0).at(1).value<QModelIndex>().row(), 1);
        QVERIFY(inserted.isEmpty() && removed.isEmpty());
        QCOMPARE(f.client->laneList().at(1).gainDb, -6.0);
    }

    // The list follows the lanes, not their places: a lane that comes in
    // above others is one insert, one that goes one removal, and a lane that
    // moves one move; the rows around them keep their records untouched.
    void lanesKeepTheirRowsAsOthersComeAndGo() {
        Fixture f;
        f.installPlainLanes();
        f.apply(kit::lanesSnapshot({"drums", "pads", "lead"}));
        QSignalSpy changed(f.client->lanes(), &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(f.client->lanes(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(f.client->lanes(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(f.client->lanes(), &QAbstractItemModel::rowsMoved);
        f.apply(kit::lanesSnapshot({"drums", "bass", "pads", "lead"}));
        QCOMPARE(inserted.size(), 1);
        // Argument 1 of rowsInserted and rowsRemoved is the first row affected: bass comes in at
        // row 1, and drums later leaves from row 0.
        QCOMPARE(inserted.at(0).at(1).toInt(), 1);
        QVERIFY(changed.isEmpty() && removed.isEmpty() && moved.isEmpty());
        f.apply(kit::lanesSnapshot({"bass", "pads", "lead"}));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.at(0).at(1).toInt(), 0);
        // Lead goes from the last row to the first while the other two keep their order, which has
        // to be one move and not a removal with an insert.
        f.apply(kit::lanesSnapshot({"lead", "bass", "pads"}));
        QCOMPARE(moved.size(), 1);
        // The spies were not cleared, so the one insert is still that of bass.
        QVERIFY(changed.isEmpty() && inserted.size() == 1);
        QStringList roles;
        for (int i = 0; i < f.client->lanes()->rowCount(); ++i) {
            roles << f.client->lanes()
                         ->data(f.client->lanes()->index(i), LaneListModel::RoleRole)
                         .toString();
        }
        QCOMPARE(roles, (QStringList{"lead", "bass", "pads"}));
    }

    // A clock that disagrees a little with the engine is eased towards it, so the playhead does
    // not jump; a large difference, or a clock that was not running, takes the engine's position
    // at once.
    void clockAnchorGlides_data() {
        QTest::addColumn<double>("clockAt");
        QTest::addColumn<bool>("clockRunning");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<double>("anchor");
        QTest::addColumn<bool>("running");
        // The snapshot: bar 3, beat 1.5, so 13.5 beats.
        QTest::newRow("small jump forward") << 13.2 << true << QByteArray() << 13.275 << true;
        // Back goes more gently than forward. Forward, 13.2 + 0.25 * 0.3 = 13.275, a quarter of
        // the gap; back, 13.8 - 0.1 * 0.3 = 13.77, a tenth. The gap of 0.7 in the next row is not
        // eased at all.
        QTest::newRow("small jump back") << 13.8 << true << QByteArray() << 13.77 << true;
        QTest::newRow("big jump") << 14.2 << true << QByteArray() << 13.5 << true;
        QTest::newRow("clock stopped") << 13.2 << false << QByteArray() << 13.5 << true;
        QTest::newRow("listening back at the end")
            << 13.2 << true << QByteArray(R"(, "review": {"active": true, "at_frontier": true})")
            << 13.5 << false;
    }
    void clockAnchorGlides() {
        QFETCH(double, clockAt);
        QFETCH(bool, clockRunning);
        QFETCH(QByteArray, extra);
        QFETCH(double, anchor);
        QFETCH(bool, running);
        Fixture f;
        // A reference into the client, so it shows the clock as it stands after the snapshot as
        // well.
        LiveClock& clock = kit::ClientSetters(*f.client).clock();
        clock.anchorBeats = clockAt;
        // Anchored at the present moment, so no beats have run since and the clock stands exactly
        // at clockAt when the snapshot arrives.
        clock.anchorTime = f.time->now();
        clock.running = clockRunning;
        // The row's extra text begins with a comma and goes in before the closing brace, so an
        // empty one leaves valid JSON.
        f.apply(R"({"transport": "playing", "bar": 3, "beat": 1.5, "beats_to_next_bar": 2.5,
                    "bpm": 100)" +
                extra + "}");
        // The eased position comes out of floating-point arithmetic, hence a tolerance instead of
        // an exact match.
        QVERIFY(std::fabs(clock.anchorBeats - anchor) < 1e-9);
        QCOMPARE(clock.running, running);
        QCOMPARE(clock.bpm, 100.0);
        QCOMPARE(clock.btnbAnchor, std::optional<double>(2.5));
        QCOMPARE(clock.btnbBar, 3);
    }

    // An explicit transport wins over the running flag, which serves only when no transport is
    // sent. The last column tells whether the engine is taken to support transport at all.
    void transportText_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("transport");
        QTest::addColumn<bool>("round1b");
        QTest::newRow("nothing sent") << QByteArray("{}") << "stopped" << false;
        QTest::newRow("running, older engine")
            << QByteArray(R"({"running": true})") << "playing" << false;
        // The field's presence is the sign, not its value: false marks a newer engine just as true
        // would.
        QTest::newRow("only song_complete")
            << QByteArray(R"({"song_complete": false})") << "stopped" << true;
        QTest::newRow("paused") << QByteArray(R"({"transport": "paused", "running": true})")
                                << "paused" << true;
        QTest::newRow("export block") << QByteArray(R"({"export": {}})") << "stopped" << true;
    }
    void transportText() {
        QFETCH(QByteArray, json);
        QFETCH(QString, transport);
        QFETCH(bool, round1b);
        Fixture f;
        f.apply(json);
        QCOMPARE(f.client->transport(), transport);
        // With no mock active the shown transport and the engine's own are the same; the next test
        // shows them apart.
        QCOMPARE(f.client->serverTransport(), transport);
        QCOMPARE(f.client->engineHasTransport(), round1b);
    }

    void mockReviewShowsItsOwnTransportAndKeepsTheClock() {
        // The mock, active: it shows its transport and drives the clock.
        struct Driving final : ClockSource {
            bool drivesClock() const override { return true; }
        } mockClock;
        // Created after mockClock and so destroyed before it, which keeps the clock source alive
        // for as long as the client exists.
        Fixture f;
        f.client->readListeningFrom([] {
            ListeningState listening;
            // With this state the client shows "paused" although the engine plays.
            listening.imitation = ListeningState::Imitation{true, false};
            return listening;
        });
        f.client->addClockSource(mockClock);
        f.apply(R"({"transport": "playing", "bar": 9, "lanes": [{"role": "bass"}]})");
        QCOMPARE(f.client->transport(), QStringLiteral("paused"));
        QCOMPARE(f.client->serverTransport(), QStringLiteral("playing"));
        // While another source drives the clock the snapshot leaves it alone; otherwise bar 9
        // would have put the anchor at 36 beats. The lane phases are left out for the same reason.
        QCOMPARE(f.client->clock().anchorBeats, 0.0);
        QVERIFY(f.client->clock().lanePhase.isEmpty());
    }

    // Default gains come from the mixer block or, failing that, from gain_defaults. The two are
    // not merged: pads is missing from the first result although it was sent.
    void serverDefaults() {
        Fixture f;
        f.apply(R"({"mixer": {"bass": {"default_db": -3}}, "gain_defaults": {"pads": -9}})");
        QCOMPARE(f.client->serverDefaults(), (ServerDefaults{{"bass", -3}}));
        f.apply(R"({"gain_defaults": {"pads": -9}})");
        QCOMPARE(f.client->serverDefaults(), (ServerDefaults{{"pads", -9}}));
        // A mixer block without any default_db brings no defaults, so the last known ones are
        // kept. The lane in the next snapshot, sent without a default, then gets its -9 from them.
        f.apply(R"({"mixer": {"lead": {"gain_db": -1}}})");
        QCOMPARE(f.client->serverDefaults(), (ServerDefaults{{"pads", -9}}));
        f.apply(R"({"lanes": [{"role": "pads"}]})");
        QCOMPARE(f.client->serverLanes().first().defaultDb, -9.0);
    }

    // The slot decides the order, not the registration: song is registered first and runs last.
    // Appliers may thus be installed in any order by their features.
    void appliersRunInTheirOrder() {
        Fixture f;
        QStringList order;
        const QList<std::pair<ApplierSlot, QString>> appliers{
            {ApplierSlot::Song, "song"},     {ApplierSlot::Recording, "recording"},
            {ApplierSlot::Review, "review"}, {ApplierSlot::OutputCheck, "output"},
            {ApplierSlot::Lanes, "lanes"},   {ApplierSlot::RecoverOffer, "recover"},
            {ApplierSlot::Summon, "summon"}, {ApplierSlot::Library, "library"},
            {ApplierSlot::Atmos, "atmos"},   {ApplierSlot::VocalSpace, "vocal"}};
        for (const auto& [slot, name] : appliers) {
            f.client->registerApplier(slot,
                                      [&order, name](const Snapshot&, double) { order << name; });
        }
        f.apply(R"({"song": {}, "library": {}})");
        QCOMPARE(order, (QStringList{"recording", "review", "output", "lanes", "recover", "summon",
                                     "library", "atmos", "vocal", "song"}));
        // The recover offer needs a song block, the library applier a library
        // block and no library mock.
        order.clear();
        f.apply("{}");
        QCOMPARE(order, (QStringList{"recording", "review", "output", "lanes", "summon", "atmos",
                                     "vocal", "song"}));
        order.clear();
        // The fourth field says that the library is mocked, so the engine's library block must not
        // reach the applier.
        f.client->readLibraryFrom([] { return LibraryReadiness{false, false, false, true}; });
        f.apply(R"({"library": {}})");
        QVERIFY(!order.contains("library"));
    }

    void settersNotifyOnlyOnChange() {
        Fixture f;
        EngineClient& c = *f.client;
        QSignalSpy transport(&c, &EngineClient::transportChanged);
        // Already the initial value, so nothing is signalled.
        kit::ClientSetters(c).setTransport(QStringLiteral("stopped"));
        QCOMPARE(transport.size(), 0);
        kit::ClientSetters(c).setTransport(QStringLiteral("playing"));
        QCOMPARE(transport.size(), 1);

        QSignalSpy loop(&c, &EngineClient::loopRequestChanged);
        kit::ClientSetters(c).setLoopRequest(LoopRequest{4, 1});
        kit::ClientSetters(c).setLoopRequest(LoopRequest{4, 1});
        QCOMPARE(loop.size(), 2); // a pair has no equality

        PlayFeedback& feedback = *c.feedback();
        QSignalSpy hold(&feedback, &PlayFeedback::debugClearHoldChanged);
        feedback.setDebugClearHold(qQNaN());
        feedback.setDebugClearHold(qQNaN());
        QCOMPARE(hold.size(), 2); // NaN never equals itself
        // Going from NaN to no value is one change; the second call finds it already empty, and
        // two empty values are equal, so the count stops at 3.
        feedback.setDebugClearHold(std::nullopt);
        feedback.setDebugClearHold(std::nullopt);
        QCOMPARE(hold.size(), 3);

        QSignalSpy hits(&feedback, &PlayFeedback::keyHitsChanged);
        feedback.bumpKeyHit(3);
        feedback.bumpKeyHit(3);
        // An index outside 0 to keyCount - 1 is ignored and signals nothing, so two of the four
        // calls count.
        feedback.bumpKeyHit(keyCount); // no such key
        feedback.bumpKeyHit(-1);
        QCOMPARE(hits.size(), 2);
        QCOMPARE(feedback.keyHits().at(3), 2);
        QSignalSpy pads(&feedback, &PlayFeedback::padHitsChanged);
        feedback.bumpPadHit(padCount); // no such pad
        feedback.bumpPadHit(padCount - 1);
        QCOMPARE(pads.size(), 1);

        QSignalSpy phase(&c, &EngineClient::phaseChanged);
        kit::ClientSetters(c).setPhase(EnginePhase::launching(3));
        kit::ClientSetters(c).setPhase(EnginePhase::launching(3));
        kit::ClientSetters(c).setPhase(EnginePhase::launching(4));
        kit::ClientSetters(c).setPhase(EnginePhase::failed(QStringLiteral("x")));
        kit::ClientSetters(c).setPhase(EnginePhase::failed(QStringLiteral("x")));
        // Phases are compared together with what they carry. Of the five calls launching(3),
        // launching(4) and failed("x") are changes, and the two repeats are not.
        QCOMPARE(phase.size(), 3);
    }

    // The window's part (hidden, shown again) is the shell's: tst_shell.
    void motionHolds() {
        Fixture f;
        EngineClient& c = *f.client;
        c.keepMotion(2);
        // A shorter hold must not cut a longer one short: the end stays at the later time, and
        // both calls share one timer.
        c.keepMotion(0.6);
        QVERIFY(c.motionWanted());
        QCOMPARE(f.time->pendingCount(), 1);
        // The timer is set slightly after the hold ends, 1000 + 2 + 0.05, so that the hold is
        // surely over when it fires.
        QCOMPARE(f.time->nextDue(), 1002.05);
        f.time->advance(1.9);
        QVERIFY(c.motionWanted());
        // At 1002.1 the timer has fired, and motion ends without another call.
        f.time->advance(0.2);
        QVERIFY(!c.motionWanted());

        // Playing keeps it on.
        kit::ClientSetters(c).setTransport(QStringLiteral("playing"));
        c.refreshMotion();
        QVERIFY(c.motionWanted());
        kit::ClientSetters(c).setTransport(QStringLiteral("stopped"));
        c.refreshMotion();
        QVERIFY(!c.motionWanted());

        // Recording and a running export keep it on.
        bool busy = true;
        // The reader looks at the local flag by reference, so flipping it below changes the answer
        // at the next refresh.
        c.readRecordingBusyFrom([&busy] { return busy; });
        c.refreshMotion();
        QVERIFY(c.motionWanted());
        // Switched off first, so that the export alone has to keep motion on.
        busy = false;
        ExportUI rendering;
        rendering.state = ExportUI::State::Rendering;
        kit::ClientSetters(c).setExport(rendering);
        c.refreshMotion();
        QVERIFY(c.motionWanted());
    }

    void toastsFromViewsAndTimers() {
        Fixture f;
        Toast t;
        t.title = QStringLiteral("Saved");
        f.client->toast(t, 5);
        QVERIFY(f.client->motionWanted()); // a toast keeps the surface moving briefly
        // A view hands the id over as text in a QVariant, which has to find the same toast again.
        f.client->dismissToast(QVariant(t.id.toString()));
        QVERIFY(f.toastTitles().isEmpty());
        f.client->toast(t, 5);
        // An empty QVariant names no toast and still takes away the one on show.
        f.client->dismissToast(QVariant());
        QVERIFY(f.toastTitles().isEmpty());
    }

    // A result asked for again while its twin shows takes the twin's place at
    // once, with a timer of its own; the waiting toasts keep waiting.
    void announcedTwinKeepsItsSlot() {
        Fixture f;
        const auto titled = [](const char* title) {
            Toast t;
            t.title = QString::fromLatin1(title);
            return t;
        };
        for (const char* title : {"one", "Saved", "three", "four"}) {
            // Three toasts fit on show, so "four" waits in the queue; its 5 s do not run while it
            // waits.
            f.client->toast(titled(title), 5);
        }
        const QUuid twin = f.client->toasts()->visible().at(1).id;
        f.time->advance(4);
        // The same title but an id of its own, which lets the checks below tell the new copy from
        // the old one.
        const Toast again = titled("Saved");
        f.client->announce(again, 5);
        QCOMPARE(f.toastTitles(), (QStringList{"one", "Saved", "three"}));
        QCOMPARE(f.client->toasts()->visible().at(1).id, again.id);
        // Had the old timer stayed, it would fire at 1005, while the new copy is meant to stay
        // until 1009.
        QVERIFY(!f.client->toasts()->hasTimer(twin));
        QCOMPARE(f.client->toasts()->queue().size(), 1);
        // one and three go at 1005, four comes; the new copy stays its 5 s.
        f.time->advance(1);
        QCOMPARE(f.toastTitles(), (QStringList{"Saved", "four"}));
        // Now 1009: the new copy's 5 s since 1004 are over, while "four" has been on show only
        // since 1005 and stays until 1010.
        f.time->advance(4);
        QCOMPARE(f.toastTitles(), (QStringList{"four"}));
    }

    void connectionLossForgetsPerConnectionState() {
        Fixture f;
        int forgotten = 0;
        f.client->onConnectionLost([&forgotten] { ++forgotten; });
        f.apply("{}");
        // The link talks to the client through this interface, and the test does the same.
        LinkHost& host = *f.client;
        host.connectionLost();
        QVERIFY(!f.client->connected());
        QCOMPARE(forgotten, 1);
        QVERIFY(!host.engineAnnouncedShutdown());
        // The announcement follows the latest snapshot and does not stick: the next one without it
        // takes it back.
        f.apply(R"({"engine": {"shutting_down": true}})");
        QVERIFY(host.engineAnnouncedShutdown());
        f.apply("{}");
        QVERIFY(!host.engineAnnouncedShutdown());
        f.time->advance(2);
        f.apply("{}");
        // A snapshot moves the clock's anchor to the time it was applied, 1000 + 2, even if it
        // carries nothing else.
        QCOMPARE(host.clockAnchorTime(), 1002.0);
        host.noteEngineDeath();
        QVERIFY(f.client->sawEngineDeath());
    }

    // The library asks for attention on a first run, while a scan runs, or when there are folders
    // but no usable file in them. Having no folders at all is not enough without the first-run
    // flag.
    void libraryAttention_data() {
        QTest::addColumn<bool>("firstRun");
        QTest::addColumn<int>("roots");
        QTest::addColumn<int>("usable");
        QTest::addColumn<bool>("scanning");
        QTest::addColumn<bool>("attention");
        QTest::newRow("settled") << false << 2 << 10 << false << false;
        QTest::newRow("first run") << true << 0 << 0 << false << true;
        QTest::newRow("folders without usable files") << false << 2 << 0 << false << true;
        QTest::newRow("no folders yet") << false << 0 << 0 << false << false;
        QTest::newRow("scan running") << false << 2 << 10 << true << true;
    }
    void libraryAttention() {
        QFETCH(bool, firstRun);
        QFETCH(int, roots);
        QFETCH(int, usable);
        QFETCH(bool, scanning);
        QFETCH(bool, attention);
        LibraryWire library;
        library.firstRun = firstRun;
        library.nRoots = roots;
        library.nUsable = usable;
        if (scanning) {
            // That a job exists is the sign of a scan; its contents stay at their defaults and do
            // not matter here.
            library.job = LibJob{};
        }
        QCOMPARE(libraryNeedsAttention(library), attention);
        // The drive counts as missing only with both a message and an unmounted folder, so it is
        // checked with neither, with the message alone, and with both.
        QVERIFY(!libraryDriveMissing(library));
        library.driveMessage = QStringLiteral("plug in the drive");
        QVERIFY(!libraryDriveMissing(library));
        library.unmounted = QStringList{QStringLiteral("/media/x")};
        QVERIFY(libraryDriveMissing(library));
    }

    // While the recording is imitated and the export shown is itself a mock, the engine's export
    // block must not replace it.
    void mockExportIsNotOverwritten() {
        Fixture f;
        // An imitation with default contents is enough; what counts is that the reader returns one
        // instead of an empty value.
        f.client->readRecordingImitationFrom(
            [] { return std::optional<RecordingImitation>(RecordingImitation{}); });
        ExportUI mock;
        mock.state = ExportUI::State::Done;
        mock.mock = true;
        kit::ClientSetters(*f.client).setExport(mock);
        f.apply(R"({"export": {"state": "failed"}})");
        QCOMPARE(f.client->exportState(), mock);
    }
};

// The test class has Q_OBJECT inside a source file, so the moc output has to be included after the
// class for its slots to be found.
VELMORIN_TEST(tst_engineclient, EngineClientTest, Core)
#include "tst_engineclient.moc"
