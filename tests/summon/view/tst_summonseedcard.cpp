// The SEED card: which files may become the seed (a local audio file, read
// by content; a folder, a text file named .wav and a remote address are
// refused), the badges of the detected key and tempo and their adopt rules,
// the label line, and the card in a window: a dropped WAV drawn by the real
// peak reader, REC and playing.

#include "FakeSender.h"
#include "FileDialogKeys.h"
#include "Screenshots.h"
#include "Snapshots.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "app/QmlModules.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "summon/model/SeedFileCheck.h"
#include "summon/model/SeedPeaks.h"
#include "summon/model/SummonInstall.h"
#include "summon/model/SummonModel.h"
#include "summon/view/SeedCardState.h"
#include "summon/view/SeedWave.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <memory>

using engine::SeedDetected;

namespace {

// The window under test. `summon` is a required property, so creation fails unless
// `CardWindow::show()` passes it in as an initial property, and `show()` finds the card by its
// objectName. The card sits 20 px in from each edge (20 + 320 + 20 = 360 wide, 20 + 200 + 20 = 240
// high).
constexpr auto seedCardQml = R"(
import QtQuick
import Velmorin.UI
import Velmorin.Summon

Window {
    id: root
    required property QtObject summon
    width: 360
    height: 240
    visible: true
    color: "#0B0D2A"

    SeedCard {
        objectName: "seedCard"
        x: 20
        y: 20
        width: 320
        height: 200
        summon: root.summon
    }
}
)";

// A mono 16-bit WAV of a decaying pulse train.
QByteArray wav(int frames) {
    // A pulse starts at every multiple of 4000 frames, a quarter of a second at the 16000 Hz
    // written below, and fades to about 1% before the next. That gives loud and quiet stretches
    // for the wave drawing. The peak of 30000 stays under the 16-bit limit of 32767, so the cast
    // cannot overflow.
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        const double env = std::exp(-(i % 4000) / 900.0);
        const auto s = static_cast<qint16>(std::lround(30000 * env * std::sin(i * 0.07)));
        char b[2];
        qToLittleEndian(s, b);
        data.append(b, 2);
    }
    // The size after "RIFF" counts what follows it: 36 bytes of remaining header plus the samples.
    // For `wav(800)` the data is 1600 bytes, the field holds 1636 and the file is 1644 bytes long.
    QByteArray out("RIFF");
    const auto le32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    const auto le16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    le32(static_cast<quint32>(36 + data.size()));
    out.append("WAVEfmt ");
    // The format fields must agree with each other and with the samples: 16000 frames a second of
    // one 2-byte channel make 32000 bytes a second and 2 bytes a frame. Change the rate or the
    // sample width and the derived fields must change too.
    le32(16);
    le16(1);
    le16(1);
    le32(16000);
    le32(32000);
    le16(2);
    le16(16);
    out.append("data");
    le32(static_cast<quint32>(data.size()));
    out.append(data);
    return out;
}

// A whole client side without a real engine behind it: manual clock, client, link, fake sender,
// summon model and card state. Members are destroyed in reverse order, so `state` goes first and
// the link goes before the client it refers to. Keep that order when adding members.
struct Model {
    Model() {
        auto t = std::make_unique<engine::ManualTimeBase>(1000);
        // Taken before the move, which leaves `t` empty. The client owns the clock from then on,
        // so `time` is valid just as long as `client` is.
        time = t.get();
        client = std::make_unique<engine::EngineClient>(std::move(t));
        link = std::make_unique<engine::ClientLink>(*client);
        // The sender shares `wire` with this struct, so a test can still read the requests after
        // the sender itself has been handed to the client.
        client->setActionSender(std::make_unique<kit::FakeSender>(wire));
        model = summon::installSummon(*client, *link);
        state.setSummon(model);
    }
    const engine::Intent& intent() const { return model->draft().intent(); }
    void seed(std::optional<SeedDetected> detected, bool recorded = false,
              std::optional<QString> note = std::nullopt) {
        // Applies a seed directly, in place of a file being taken and the engine answering. The
        // digits before "Hum.wav" matter: `theLabelLine()` expects "HUM.WAV" from this path, so
        // the label must drop that prefix and turn the rest into capitals.
        model->seedRequests().applySeed(QStringLiteral("/tmp/20250101-101010-123-Hum.wav"),
                                        detected, recorded, note);
    }

    engine::ManualTimeBase* time = nullptr;
    std::shared_ptr<kit::Wire> wire = std::make_shared<kit::Wire>();
    std::unique_ptr<engine::EngineClient> client;
    std::unique_ptr<engine::ClientLink> link;
    summon::SummonModel* model = nullptr;
    summon::SeedCardState state;
};

// The seed card over a model of its own in a window of its own.
struct CardWindow {
    // Declared first so that it is destroyed last: the window goes first, then the QML engine that
    // built it, then the model that its bindings read.
    Model m;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* card = nullptr;

    // Shows it; `card` stays null when the window does not load.
    void show() {
        QString error;
        window = kit::loadWindow(
            engine, seedCardQml,
            {{QStringLiteral("summon"), QVariant::fromValue<QObject*>(m.model)}}, &error);
        // A failing QVERIFY returns from `show()` alone and the calling test runs on. Callers
        // therefore check `QTest::currentTestFailed()` before they use `card` or `window`.
        QVERIFY2(window, qPrintable(error));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        card = kit::findItem(window.get(), QStringLiteral("seedCard"));
        QVERIFY(card);
    }
};

} // namespace

// One temporary folder serves the whole run, so files from one test are still there in the next,
// and a name used again is overwritten. Tests that need model state build their own `Model` or
// `CardWindow`.
class SummonSeedCardTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Writes the bytes and returns the full path; the file is closed on return, so a reader sees
    // the complete content. `name` may contain a subfolder, but that folder must exist already,
    // since opening a file does not create it.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(bytes);
        }
        return path;
    }

private slots:
    void whichFilesMayBeASeed_data();
    void whichFilesMayBeASeed();
    void onlyTheFirstDroppedFileCounts();
    void badges_data();
    void badges();
    void adoptingTheKey();
    void adoptingTheTempo();
    void theLabelLine();
    void inAWindow();
    void zoneFollowsTheSongsSeed_data();
    void zoneFollowsTheSongsSeed();
    void chooserByKeys();
};

void SummonSeedCardTest::whichFilesMayBeASeed_data() {
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a WAV") << QUrl::fromLocalFile(file(QStringLiteral("hum.wav"), wav(800)))
                           << true;
    // With the row above and the one below, this separates ending from content: real audio passes
    // without an ending, and the right ending does not help plain text.
    QTest::newRow("a WAV without its ending")
        << QUrl::fromLocalFile(file(QStringLiteral("hum"), wav(800))) << true;
    QTest::newRow("a text file named .wav")
        << QUrl::fromLocalFile(file(QStringLiteral("notes.wav"), "just some words\n")) << false;
    // Named like a sound on purpose, so that a check of the name alone would let the folder
    // through.
    QDir(dir_.path()).mkdir(QStringLiteral("folder.wav"));
    QTest::newRow("a folder") << QUrl::fromLocalFile(dir_.filePath(QStringLiteral("folder.wav")))
                              << false;
    QTest::newRow("a remote address")
        << QUrl(QStringLiteral("https://example.com/hum.wav")) << false;
    QTest::newRow("a missing file")
        << QUrl::fromLocalFile(dir_.filePath(QStringLiteral("gone.wav"))) << false;
    QTest::newRow("nothing") << QUrl() << false;
}

void SummonSeedCardTest::whichFilesMayBeASeed() {
    QFETCH(QUrl, url);
    QFETCH(bool, accepted);
    QCOMPARE(summon::acceptableSeedFile(url), accepted);
    // A fresh model for each row, so the request count starts at zero. The same URL now goes
    // through the card state, which must agree with the plain check above and, on success, leave a
    // seed in the draft, one "seed" request on the wire and a busy line.
    Model m;
    QCOMPARE(m.state.takeFile(url), accepted);
    QCOMPARE(m.intent().seed.has_value(), accepted);
    // Refused without a word: no request, no busy line.
    QCOMPARE(m.wire->namedRefs(QStringLiteral("seed")).size(), accepted ? 1 : 0);
    QCOMPARE(m.model->seed().busy().has_value(), accepted);
}

void SummonSeedCardTest::onlyTheFirstDroppedFileCounts() {
    Model m;
    const QUrl first = QUrl::fromLocalFile(file(QStringLiteral("one.wav"), wav(400)));
    const QUrl second = QUrl::fromLocalFile(file(QStringLiteral("two.wav"), wav(400)));
    // An empty drop is refused and reports false. The next call must succeed before the seed is
    // dereferenced below.
    QVERIFY(!m.state.takeDrop({}));
    QVERIFY(m.state.takeDrop({first, second}));
    QCOMPARE(m.intent().seed->path, first.toLocalFile());
}

// The four detection columns are QVariants so that an invalid `QVariant()` can stand for a value
// the detection did not deliver, which differs from 0 or false.
void SummonSeedCardTest::badges_data() {
    QTest::addColumn<QVariant>("tonic");
    QTest::addColumn<QVariant>("minor");
    QTest::addColumn<QVariant>("bpm");
    QTest::addColumn<QVariant>("confidence");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("keyClickable");
    QTest::addColumn<QString>("tempo"); // "" for no badge
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("tempoClickable");

    // Tonics count semitones from C = 0, so 9 is A. A whole tempo is shown without decimals, and
    // 0.834 is shown as 83%.
    QTest::newRow("minor key, whole tempo") << QVariant(9) << QVariant(true) << QVariant(120.0)
                                            << QVariant(0.834) << "A minor" << true << "120 BPM"
                                            << "83%" << true;
    // The tonic wraps around the octave: -1 becomes 11, which is B. A missing mode reads as major.
    // A missing confidence does not make the tempo unclear; it just leaves the detail empty.
    QTest::newRow("tonic -1, mode absent") << QVariant(-1) << QVariant() << QVariant(97.5)
                                           << QVariant() << "B major" << true << "97.5 BPM"
                                           << "" << true;
    // Wraps the other way: 14 - 12 = 2, which is D. Without a bpm the tempo is unclear and cannot
    // be clicked, while the key badge is unaffected.
    QTest::newRow("tonic 14") << QVariant(14) << QVariant(false) << QVariant() << QVariant()
                              << "D major" << true << "tempo unclear"
                              << "" << false;
    // The limit is inclusive: 0.5 still counts as clear, and 0.49 in the next row does not. The
    // percentage is shown in both cases.
    QTest::newRow("confidence exactly 0.5") << QVariant() << QVariant() << QVariant(90.0)
                                            << QVariant(0.5) << "key unclear" << false << "90 BPM"
                                            << "50%" << true;
    QTest::newRow("confidence 0.49") << QVariant() << QVariant() << QVariant(90.0) << QVariant(0.49)
                                     << "key unclear" << false << "tempo unclear"
                                     << "49%" << false;
}

void SummonSeedCardTest::badges() {
    QFETCH(QVariant, tonic);
    QFETCH(QVariant, minor);
    QFETCH(QVariant, bpm);
    QFETCH(QVariant, confidence);
    SeedDetected detected;
    // Copies just the values the row provides. An unconditional `toInt()` would turn a missing
    // tonic into 0, which is the key of C rather than no key.
    if (tonic.isValid()) {
        detected.tonic = tonic.toInt();
    }
    if (minor.isValid()) {
        detected.minor = minor.toBool();
    }
    if (bpm.isValid()) {
        detected.bpm = bpm.toDouble();
    }
    if (confidence.isValid()) {
        detected.confidence = confidence.toDouble();
    }
    Model m;
    m.seed(detected);
    const QVariantMap key = m.state.keyBadge();
    const QVariantMap tempo = m.state.tempoBadge();
    QTEST(key.value(QStringLiteral("text")).toString(), "key");
    QTEST(key.value(QStringLiteral("clickable")).toBool(), "keyClickable");
    QTEST(tempo.value(QStringLiteral("text")).toString(), "tempo");
    QTEST(tempo.value(QStringLiteral("detail")).toString(), "detail");
    QTEST(tempo.value(QStringLiteral("clickable")).toBool(), "tempoClickable");
    // The warm look is tied to being clickable: a tempo that can be adopted is warm, an unclear
    // one is not.
    QCOMPARE(tempo.value(QStringLiteral("warm")).toBool(),
             tempo.value(QStringLiteral("clickable")).toBool());
}

void SummonSeedCardTest::adoptingTheKey() {
    Model m;
    // No detection while idle: "key unclear", no tempo badge.
    m.seed(std::nullopt);
    QCOMPARE(m.state.keyBadge().value(QStringLiteral("text")).toString(),
             QStringLiteral("key unclear"));
    QVERIFY(m.state.tempoBadge().isEmpty());
    // Being analysed: neither.
    m.model->seed().setBusy(QStringLiteral("analysing\u2026"));
    QVERIFY(m.state.keyBadge().isEmpty());
    m.model->seed().setBusy(std::nullopt);

    // The detected key is made equal to the draft's own, so adopting it cannot change the intent.
    // The touched mark is then the one visible effect, and it must be set even though the value
    // stays the same.
    SeedDetected d;
    d.tonic = m.intent().tonic;
    d.minor = m.intent().minor;
    m.seed(d);
    // A copy is needed: `intent()` returns a reference into the live draft, and comparing that
    // with itself would prove nothing.
    const engine::Intent before = m.intent();
    m.state.useDetectedKey();
    QCOMPARE(m.intent(), before);
    QVERIFY(m.model->draft().touched().contains(QStringLiteral("key")));

    SeedDetected major;
    major.tonic = 2; // mode absent: adopted as major
    m.seed(major);
    m.state.useDetectedKey();
    QCOMPARE(m.intent().tonic, 2);
    QCOMPARE(m.intent().minor, false);
}

void SummonSeedCardTest::adoptingTheTempo() {
    Model m;
    SeedDetected d;
    d.bpm = 97.5;
    d.confidence = 0.9;
    m.seed(d);
    m.state.useDetectedTempo();
    QCOMPARE(m.intent().bpm, 97.5); // not rounded
    QVERIFY(m.model->draft().touched().contains(QStringLiteral("tempo")));
    // An unclear tempo cannot be adopted.
    SeedDetected unsure;
    // A confidence of 0.3 is below the 0.5 limit shown in `badges_data()`, so the call must do
    // nothing: the draft keeps the 97.5 adopted before instead of taking 140.
    unsure.bpm = 140;
    unsure.confidence = 0.3;
    m.seed(unsure);
    m.state.useDetectedTempo();
    QCOMPARE(m.intent().bpm, 97.5);
}

void SummonSeedCardTest::theLabelLine() {
    Model m;
    QCOMPARE(m.state.label(), QString());
    QVERIFY(!m.state.hasContent());
    m.seed(std::nullopt, false, QStringLiteral("from the file name"));
    QCOMPARE(m.state.label(), QStringLiteral("HUM.WAV"));
    QCOMPARE(m.state.note(), QStringLiteral("from the file name"));
    // A busy text takes the place of the file name and hides the note, although the seed
    // underneath is still set. Clearing it lets the seed's own label through again.
    m.model->seed().setBusy(QStringLiteral("analysing\u2026"));
    QCOMPARE(m.state.label(), QStringLiteral("analysing\u2026"));
    QVERIFY(m.state.labelBusy());
    QCOMPARE(m.state.note(), QString());
    m.model->seed().setBusy(std::nullopt);
    // The recorded flag outranks the file name: the path is the same as before, yet the label no
    // longer shows it.
    m.seed(std::nullopt, true);
    QCOMPARE(m.state.label(), QStringLiteral("RECORDED SEED"));
    // A recording under way without a seed yet has content.
    m.model->seedRequests().clearSeed();
    QVERIFY(!m.state.hasContent());
    m.model->seed().setRecording(true);
    QVERIFY(m.state.hasContent());
}

// One window goes through the card's life in order: empty, recording, dropped file, detected,
// adopted, layered. Later steps rely on the state left by earlier ones, so a step cannot be moved
// on its own.
void SummonSeedCardTest::inAWindow() {
    CardWindow w;
    w.show();
    if (QTest::currentTestFailed()) {
        return;
    }
    Model& m = w.m;
    QQuickWindow* window = w.window.get();
    QQuickItem* card = w.card;
    // The card's own state object, not `m.state`. Both work on the same model, but the drop below
    // has to take the path the real card uses.
    auto* state = card->findChild<summon::SeedCardState*>();
    QVERIFY(state);
    QVERIFY(kit::findVisibleItem(card, QStringLiteral("seedPrompt")));
    QVERIFY(kit::findVisibleItem(card, QStringLiteral("seedHint")));
    QCOMPARE(kit::findItem(card, QStringLiteral("seedLayer"))->opacity(), 0.55);
    kit::screenshot(window, QStringLiteral("seed-empty"));

    // REC: the chip says STOP and the orb and wave turn pink.
    QQuickItem* chip = kit::findItem(card, QStringLiteral("recChip"));
    QTest::mouseClick(window, Qt::LeftButton, {}, kit::centreOf(chip));
    QVERIFY(m.model->seed().recording());
    QCOMPARE(kit::findItem(card, QStringLiteral("recChipText"))->property("text").toString(),
             QStringLiteral("STOP"));
    QVERIFY(kit::findVisibleItem(card, QStringLiteral("seedContent")));
    kit::screenshot(window, QStringLiteral("seed-recording"));
    // The same chip toggles, so this second click stops the recording and returns the model to
    // idle before the file is dropped.
    QTest::mouseClick(window, Qt::LeftButton, {}, kit::centreOf(chip));
    QVERIFY(!m.model->seed().recording());

    // A dropped WAV: its peaks drawn by the real reader, then the engine's
    // detection.
    const QString path = file(QStringLiteral("Loop.wav"), wav(48000));
    QVERIFY(state->takeDrop({QUrl::fromLocalFile(path)}));
    // The peaks arrive after `takeDrop()` has returned, so the test has to keep the event loop
    // running until they are there.
    QTRY_VERIFY(!m.model->seed().peaks().isEmpty());
    auto* wave = qobject_cast<summon::SeedWave*>(kit::findItem(card, QStringLiteral("seedWave")));
    QVERIFY(wave);
    QCOMPARE(wave->values(), m.model->seed().peaks());
    SeedDetected d;
    d.tonic = 4;
    d.minor = true;
    d.bpm = 92;
    d.confidence = 0.834;
    // Plays the engine's answer by hand for the same path. The busy text is cleared after it,
    // because the label would otherwise show that text and not "LOOP.WAV".
    m.model->seedRequests().applySeed(path, d, false, std::nullopt);
    m.model->seed().setBusy(std::nullopt);
    QCOMPARE(kit::findItem(card, QStringLiteral("seedLabel"))->property("text").toString(),
             QStringLiteral("LOOP.WAV"));
    QVERIFY(kit::findVisibleItem(card, QStringLiteral("seedRemove")));
    m.model->seed().setPlaying(true);
    kit::screenshot(window, QStringLiteral("seed-detected"));
    m.model->seed().setPlaying(false);

    // The key badge adopts the key.
    QQuickItem* keyBadge = kit::findItem(card, QStringLiteral("seedKeyBadge"));
    QTest::mouseClick(window, Qt::LeftButton, {}, kit::centreOf(keyBadge));
    QCOMPARE(m.intent().tonic, 4);
    QVERIFY(m.intent().minor);
    // LAYER switches with a seed.
    QQuickItem* layer = kit::findItem(card, QStringLiteral("seedLayer"));
    QTest::mouseClick(window, Qt::LeftButton, {}, kit::centreOf(layer));
    QVERIFY(m.intent().seed->useAsLayer);

    // The wave glows in aqua beyond its bars: just above its top over its
    // loudest bars, not over a quiet stretch beside them.
    const QList<double> peaks = wave->values();
    const auto loudest = std::max_element(peaks.cbegin(), peaks.cend()) - peaks.cbegin();
    // Width of one bar in pixels, used to turn a bar index into an x position and back. With 300
    // px and 100 peaks, for example, a bar is 3 px wide and bar 10 starts at x = 30.
    const double step = wave->width() / static_cast<double>(peaks.size());
    const double loud = step * static_cast<double>(loudest);
    // Equal to `loud` means no quiet place found yet; the check after the loop relies on that. The
    // search starts 6 px to the right of the loudest bar's start and ends before the last pixel,
    // which keeps `x / step` below the number of peaks.
    double quiet = loud;
    for (double x = loud + 6; x < wave->width() - 1; x += 1) {
        if (peaks.at(static_cast<qsizetype>(x / step)) < 0.2) {
            quiet = x;
            break;
        }
    }
    QVERIFY(quiet > loud);
    // Strongest green in four neighbouring pixels on the row just above the wave item, where its
    // bars do not reach. Scene positions index the grabbed image directly, which holds at a device
    // pixel ratio of 1.
    const auto greenAbove = [&](double from) {
        const QImage shot = window->grabWindow();
        int strongest = 0;
        for (double x = from; x < from + 4; x += 1) {
            const QPointF p = wave->mapToScene(QPointF(x, -1));
            strongest = std::max(
                strongest, qGreen(shot.pixel(static_cast<int>(p.x()), static_cast<int>(p.y()))));
        }
        return strongest;
    };
    // Compares two places in the same row, so the background's own green cancels out and a lead of
    // 4 levels out of 255 is enough. Repeated, since the glow may need further frames to appear.
    QTRY_VERIFY(greenAbove(loud) - greenAbove(quiet) >= 4);
}

// The song's intent brings a seed and the panel opens with it; then, while
// the draft is untouched, the intent drops its seed or names another file:
// the zone follows the draft, the empty zone that opens the file dialog, or
// the other file's waveform.
void SummonSeedCardTest::zoneFollowsTheSongsSeed_data() {
    QTest::addColumn<bool>("another"); // the intent names another file, else none
    QTest::newRow("the seed dropped") << false;
    QTest::newRow("another seed") << true;
}

void SummonSeedCardTest::zoneFollowsTheSongsSeed() {
    QFETCH(bool, another);
    CardWindow w;
    w.show();
    if (QTest::currentTestFailed()) {
        return;
    }
    Model& m = w.m;
    QQuickWindow* window = w.window.get();
    QQuickItem* card = w.card;
    const auto intent = [](const QString& path) {
        QJsonObject in{{"genre", "soul"}, {"bpm", 97}};
        // No seed means the "seed" key is left out, not sent with an empty path.
        if (!path.isEmpty()) {
            in.insert("seed", QJsonObject{{"path", path}});
        }
        return QJsonObject{{"intent", in}};
    };
    const QString first = file(QStringLiteral("First.wav"), wav(48000));
    // The snapshot has to come before the panel opens, so that the draft starts out with the
    // song's seed.
    kit::applySnapshot(*m.client, intent(first));
    m.model->openSummon();
    QTRY_VERIFY(!m.model->seed().peaks().isEmpty());
    QVERIFY(kit::findVisibleItem(card, QStringLiteral("seedContent"))->isVisible());
    // The premise of the whole test: the draft is untouched, so it is still free to follow the
    // song's intent.
    QVERIFY(!m.model->draft().dirty());

    const QString second = another ? file(QStringLiteral("Second.wav"), wav(9000)) : QString();
    kit::applySnapshot(*m.client, intent(second));
    QCOMPARE(m.intent().seed.has_value(), another);
    if (another) {
        const QList<double> peaks = summon::readSeedPeaks(second, summon::seedPeakCount);
        // Guards the comparison below: if both files gave equal peaks, the first file's waveform
        // left in place would pass for the second's. They differ in length, 48000 frames against
        // 9000.
        QVERIFY(peaks != summon::readSeedPeaks(first, summon::seedPeakCount));
        QTRY_COMPARE(m.model->seed().peaks(), peaks);
        QCOMPARE(kit::findItem(card, QStringLiteral("seedLabel"))->property("text").toString(),
                 QStringLiteral("SECOND.WAV"));
        // What follows concerns the empty zone, which exists just in the row where the seed was
        // dropped.
        return;
    }
    QVERIFY(kit::findItem(card, QStringLiteral("seedPrompt"))->isVisible());
    QVERIFY(!kit::findItem(card, QStringLiteral("seedContent"))->isVisible());
    QVERIFY(kit::findItem(card, QStringLiteral("seedHint"))->isVisible());
    QVERIFY(!kit::findVisibleItem(card, QStringLiteral("seedRemove")));
    kit::screenshot(window, QStringLiteral("seed-dropped-by-the-song"));
    QObject* chooser = card->findChild<QObject*>(QStringLiteral("seedChooser"));
    QVERIFY(chooser);
    QTest::mouseClick(window, Qt::LeftButton, {},
                      kit::centreOf(kit::findItem(card, QStringLiteral("seedZone"))));
    QTRY_VERIFY(kit::shownFileDialog(chooser) != nullptr);
    // Closes the dialog again and waits for it, so that it is not still open when the window is
    // destroyed.
    kit::pressKey(Qt::Key_Escape);
    QTRY_VERIFY(!chooser->property("visible").toBool());
}

// The empty zone's file dialog, by keys alone: it opens in the last seed's
// folder (else Music)
// with the keyboard in its name field; a typed path to a sound, "#" and all,
// and Return make it the seed; the next time it opens in that sound's folder.
void SummonSeedCardTest::chooserByKeys() {
    CardWindow w;
    w.show();
    if (QTest::currentTestFailed()) {
        return;
    }
    Model& m = w.m;
    QQuickWindow* window = w.window.get();
    QQuickItem* card = w.card;
    QObject* chooser = card->findChild<QObject*>(QStringLiteral("seedChooser"));
    QVERIFY(chooser);
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    // The folder must exist before the dialog opens: `canonicalPath()` gives an empty string for a
    // missing folder, and the comparison below would then say nothing about where the dialog is.
    QVERIFY(QDir().mkpath(music));

    QTest::mouseClick(window, Qt::LeftButton, {},
                      kit::centreOf(kit::findItem(card, QStringLiteral("seedPrompt"))));
    QFileDialog* shown = nullptr;
    QTRY_VERIFY((shown = kit::shownFileDialog(chooser)) != nullptr);
    // Typed keys go to whatever has the focus, so the test waits for the name field before typing
    // the path.
    QTRY_VERIFY(kit::focusedNameField(shown) != nullptr);
    // Music, unless a seed was taken earlier in this run.
    QCOMPARE(QDir(shown->directory()).canonicalPath(),
             QDir(summon::SeedCardState::chooserFolder()).canonicalPath());
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("Hums #1")));
    // In a URL, "#" would start a fragment, "?" a query, and "%41" would decode to "A". The path
    // must reach the draft letter for letter, so a careless conversion between path and URL fails
    // the comparison below.
    const QString path = file(QStringLiteral("Hums #1/Take ?%41.wav"), wav(16000));
    kit::typeKeys(path);
    kit::pressKey(Qt::Key_Return);
    QTRY_VERIFY(!chooser->property("visible").toBool());
    QTRY_VERIFY(m.intent().seed.has_value());
    QCOMPARE(m.intent().seed->path, path);

    // Empties the zone so that the prompt can be clicked again. The chooser's folder must outlast
    // the seed: the dialog is expected in "Hums #1" although the draft no longer names a file
    // there.
    m.model->seedRequests().clearSeed();
    QTRY_VERIFY(kit::findVisibleItem(card, QStringLiteral("seedPrompt")));
    QTest::mouseClick(window, Qt::LeftButton, {},
                      kit::centreOf(kit::findItem(card, QStringLiteral("seedPrompt"))));
    QTRY_VERIFY((shown = kit::shownFileDialog(chooser)) != nullptr);
    QCOMPARE(QDir(shown->directory()).canonicalPath(),
             QDir(dir_.filePath(QStringLiteral("Hums #1"))).canonicalPath());
    kit::pressKey(Qt::Key_Escape);
    QTRY_VERIFY(!chooser->property("visible").toBool());
}

VELMORIN_TEST(tst_summonseedcard, SummonSeedCardTest, Widgets)
#include "tst_summonseedcard.moc"
