// The voice of the SUMMON panel on screen: the transcript strip's marks in
// the last reading (a table over the layout's ranges) and its cut at the
// head, the level wave's bars, the mic orb's looks, and the two views in a
// window fed by a speech input whose microphone is a fake.

#include "FakeSender.h"
#include "Screenshots.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "app/QmlModules.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "summon/model/SpeechInput.h"
#include "summon/model/SummonInstall.h"
#include "summon/model/SummonModel.h"
#include "summon/view/MicOrbFace.h"
#include "summon/view/StripWave.h"
#include "summon/view/TranscriptLine.h"
#include "summon/view/TranscriptMarks.h"
#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

using summon::TranscriptMark;
using Kind = summon::TranscriptMark::Kind;
using Marks = QList<summon::TranscriptMark>;
using Items = QList<engine::ParseItem>;

// addColumn and QFETCH find a column's type through Qt's metatype system, so both list types are
// declared here, outside any namespace and ahead of their first use in the marks table.
Q_DECLARE_METATYPE(Marks)
Q_DECLARE_METATYPE(Items)

namespace {

// Both controls get the same model through the required property, so a click on the orb shows in
// the strip. The names "orb" and "strip" are set here; "transcriptLine" and "stripWave", which the
// window test also looks up, belong to items inside the controls.
constexpr auto voiceQml = R"(
import QtQuick
import Velmorin.UI
import Velmorin.Summon

Window {
    id: root
    required property QtObject summon
    width: 900
    height: 140
    visible: true
    color: "#0B0D2A"

    MicOrb {
        objectName: "orb"
        x: 800
        y: 10
        summon: root.summon
    }

    TranscriptStrip {
        objectName: "strip"
        x: 20
        y: 90
        width: 860
        height: 38
        summon: root.summon
    }
}
)";

// A microphone that the test answers for.
class FakeBackend final : public summon::SpeechBackend {
public:
    std::optional<QString> unavailable() const override { return std::nullopt; }
    // Answers inside the call itself, so a test need not wait for a device before it goes on.
    void open(int s) override { emit opened(s, std::nullopt); }
    // Sends nothing back, and neither does stop. After the second click in inAWindow no signal
    // from this microphone ends the session, which is why that test moves the clock on.
    void finish(int) override {}
    void stop(int) override {}
    // Plays the part of recognized speech. The session number must be the current one, which the
    // test takes from SpeechInput::session(); both flags stay false.
    void hear(int s, const QString& text) { emit result(s, text, false, false); }
};

// The wiring shared by the tests that need a conversation. Each of them builds its own, so nothing
// carries over from one test to the next. The order in the constructor matters: the model needs
// the client and the link, the speech input needs the model, the clock and the backend, and only
// then can the model be given its speech input.
struct VoiceModel {
    VoiceModel() {
        auto t = std::make_unique<engine::ManualTimeBase>(1000);
        // The raw pointer is taken before the move, because t is empty afterwards. The client owns
        // the clock from then on, so time may be used only while client lives.
        time = t.get();
        client = std::make_unique<engine::EngineClient>(std::move(t));
        link = std::make_unique<engine::ClientLink>(*client);
        client->setActionSender(std::make_unique<kit::FakeSender>(wire));
        model = summon::installSummon(*client, *link);
        backend = new FakeBackend;
        // Held by the test as well as by the speech input, so that a test can append levels as if
        // sound were coming in.
        levels = std::make_shared<summon::SpeechLevels>();
        speech = new summon::SpeechInput(*model, *time, backend,
                                         std::make_unique<summon::OpenSpeechPermission>(), levels);
        model->setSpeech(speech);
    }
    summon::SummonConversation& talk() { return model->conversation(); }

    engine::ManualTimeBase* time = nullptr;
    std::shared_ptr<kit::Wire> wire = std::make_shared<kit::Wire>();
    std::unique_ptr<engine::EngineClient> client;
    // Declared after client because it is built on *client: members are destroyed in reverse
    // order, so the link goes first.
    std::unique_ptr<engine::ClientLink> link;
    summon::SummonModel* model = nullptr;
    FakeBackend* backend = nullptr;
    std::shared_ptr<summon::SpeechLevels> levels;
    summon::SpeechInput* speech = nullptr;
};

} // namespace

class SummonVoiceTest : public QObject {
    Q_OBJECT

private slots:
    void marks_data();
    void marks();
    void theIgnoredLineShowsFiveWords();
    void theReadingsFormats();
    void aLongTranscriptIsCutAtTheHead();
    void aPastedBookMarksOnlyItsTail();
    void whatTheLineShows();
    void waveBars_data();
    void waveBars();
    void orbLooks();
    void inAWindow();
};

// A mark is a start, a length and a kind, with the start counted from the beginning of the text.
// The expected lists are compared in order, and the order counts, since a later range is laid over
// an earlier one.
void SummonVoiceTest::marks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ignored");
    QTest::addColumn<Items>("understood");
    QTest::addColumn<QStringList>("unsure");
    QTest::addColumn<Marks>("marks");

    QTest::newRow("every occurrence of an ignored word, any case")
        << "Blue moon, blue sky" << QStringList{"blue"} << Items{} << QStringList{}
        << Marks{{0, 4, Kind::Ignored}, {11, 4, Kind::Ignored}};
    // An empty string is found at every position and has no length to step over, so a scan that
    // did not skip it would never move on.
    QTest::newRow("an empty ignored word marks nothing and ends")
        << "dark trap" << QStringList{"", "trap"} << Items{} << QStringList{}
        << Marks{{5, 4, Kind::Ignored}};
    // The scan goes on behind each match, at 2 and then at 4. An ignored word is also found inside
    // a longer one, which the pasted book below relies on.
    QTest::newRow("a repeated ignored word scans on")
        << "lalala" << QStringList{"la"} << Items{} << QStringList{}
        << Marks{{0, 2, Kind::Ignored}, {2, 2, Kind::Ignored}, {4, 2, Kind::Ignored}};
    // Unlike ignored words, understood words are marked once: the second "trap", at 11, stays
    // plain.
    QTest::newRow("understood: the first occurrence, aqua")
        << "trap, more trap" << QStringList{} << Items{{"genre", "trap", "Trap"}} << QStringList{}
        << Marks{{0, 4, Kind::Understood}};
    // The unsure name stands for a card, not for the item's own field: "half_time" matches an item
    // whose field is "bpm" because its value is the half-time feel.
    QTest::newRow("understood but unsure of its card: cyan")
        << "half time please" << QStringList{} << Items{{"bpm", "half-time feel", "half time"}}
        << QStringList{"half_time"} << Marks{{0, 9, Kind::UnsureUnderstood}};
    // The whole phrase is not in the text, so it is split at the commas and each part is looked up
    // alone. "no drums" is found at 0 and "no bass" at 13; "no keys" is not there and gives no
    // mark.
    QTest::newRow("words not found whole: their parts")
        << "no drums and no bass" << QStringList{}
        << Items{{"palette.drums", "off", "no drums, no bass, no keys"}} << QStringList{}
        << Marks{{0, 8, Kind::Understood}, {13, 7, Kind::Understood}};
    QTest::newRow("an item without words marks nothing")
        << "trap" << QStringList{} << Items{{"genre", "trap", ""}} << QStringList{} << Marks{};
    // The unknown name neither stops the marking nor makes another item unsure: "epic" keeps the
    // plain Understood kind.
    QTest::newRow("an unsure name without a card is skipped")
        << "epic" << QStringList{} << Items{{"length_bars", "128", "epic"}}
        << QStringList{"nonsense"} << Marks{{0, 4, Kind::Understood}};
    QTest::newRow("an ignored word inside an understood phrase: both, in order")
        << "slow burn" << QStringList{"slow"} << Items{{"energy_arc", "rising", "slow burn"}}
        << QStringList{} << Marks{{0, 4, Kind::Ignored}, {0, 9, Kind::Understood}};
}

void SummonVoiceTest::marks() {
    QFETCH(QString, text);
    QFETCH(QStringList, ignored);
    QFETCH(Items, understood);
    QFETCH(QStringList, unsure);
    QFETCH(Marks, marks);
    QCOMPARE(summon::transcriptMarks(text, ignored, understood, unsure), marks);
}

void SummonVoiceTest::theIgnoredLineShowsFiveWords() {
    QCOMPARE(summon::ignoredLine({}), QString());
    QCOMPARE(summon::ignoredLine({"a", "b"}), QStringLiteral("ignored: a, b"));
    // The sixth and seventh words are dropped without an ellipsis or a count.
    QCOMPARE(summon::ignoredLine({"a", "b", "c", "d", "e", "f", "g"}),
             QStringLiteral("ignored: a, b, c, d, e"));
}

// Uses the line without a window: formats() can be read right after the setters. The text gives
// three ranges, "slow" (0, 4), "slow burn" (0, 9) and "trap" (10, 4), the first two overlapping.
void SummonVoiceTest::theReadingsFormats() {
    VoiceModel m;
    summon::TranscriptLine line;
    line.setWidth(600);
    line.setHeight(38);
    line.setConversation(&m.talk());
    m.talk().setLastParsedText(QStringLiteral("slow burn trap"));
    m.talk().setIgnored({QStringLiteral("slow")});
    m.talk().setUnderstood({{"energy_arc", "rising", "slow burn"}, {"genre", "trap", "trap"}});
    m.talk().setUnsure({QStringLiteral("genre")});
    const QList<QTextLayout::FormatRange> formats = line.formats();
    QCOMPARE(formats.size(), 3);
    // Struck through and faint; then the arc's words in aqua, semibold (the
    // strikethrough stays underneath); then the unsure genre in cyan.
    QVERIFY(formats.at(0).format.fontStrikeOut());
    // alphaF returns a float, hence the f. QCOMPARE allows floats a small difference, which is
    // needed because QColor stores its channels as 16-bit integers.
    QCOMPARE(formats.at(0).format.foreground().color().alphaF(), 0.32f);
    QCOMPARE(formats.at(1).format.foreground().color(), ui::Theme::aqua());
    QCOMPARE(formats.at(1).format.fontWeight(), QFont::DemiBold);
    // The property must be absent, not set to false: an explicit false would override the
    // strikethrough of the range underneath when the two are merged.
    QVERIFY(!formats.at(1).format.hasProperty(QTextFormat::FontStrikeOut));
    QCOMPARE(formats.at(2).start, 10);
    QCOMPARE(formats.at(2).format.foreground().color(), ui::Theme::cyan());
    // While listening the transcript has no marks.
    m.talk().setListening(true);
    QVERIFY(line.formats().isEmpty());
}

void SummonVoiceTest::aLongTranscriptIsCutAtTheHead() {
    VoiceModel m;
    summon::TranscriptLine line;
    line.setHeight(38);
    line.setConversation(&m.talk());
    m.talk().setListening(true);
    const QString words =
        QStringLiteral("something dark and cinematic with a slow burn and no drums at all, "
                       "ninety bpm in f minor, half time, the end");
    m.talk().setTranscript(words);
    // Wide enough for the whole text, so nothing is cut. Narrowing the same line afterwards shows
    // that a change of width alone moves the cut.
    line.setWidth(2000);
    QCOMPARE(line.firstVisible(), 0);
    line.setWidth(200);
    const int first = line.firstVisible();
    QVERIFY(first > 0);
    // The end stays: what is left after the cut fits beside the ellipsis.
    const QFontMetricsF metrics(ui::Theme::font(true, false, false, 13.5, ui::Theme::Regular));
    // These widths hold only while the metrics use the same font as the line itself.
    const double rest = metrics.horizontalAdvance(words.mid(first));
    QVERIFY2(rest + metrics.horizontalAdvance(QStringLiteral("\u2026")) <= 200.5,
             qPrintable(QString::number(rest)));
    // The cut is also no deeper than needed: with one more character in front, the text would
    // reach the 200 points, give or take one. first - 1 is a valid index because first > 0 was
    // checked above.
    QVERIFY(metrics.horizontalAdvance(words.mid(first - 1)) +
                metrics.horizontalAdvance(QStringLiteral("\u2026")) >
            199);
}

// A reading of 100,000 characters with 3,756 ignored words: only the tail a
// strip can show is marked and laid out, its end in view after "…", the
// marks at their places in the whole text.
void SummonVoiceTest::aPastedBookMarksOnlyItsTail() {
    VoiceModel m;
    summon::TranscriptLine line;
    line.setWidth(420);
    line.setHeight(38);
    line.setConversation(&m.talk());
    QString text;
    QStringList ignored;
    // Writes "w0 w1 w2 …" and ignores the words up to w3755. The words up to w9999 fill 58,890
    // characters, so the end of the text holds five-digit words such as w15871. Those are not in
    // the list, but shorter ones such as w1587 match their beginnings, so the tail has marks of
    // its own.
    for (int i = 0; text.size() < 100000; ++i) {
        const QString word = QStringLiteral("w%1").arg(i);
        text += word + u' ';
        if (ignored.size() < 3756) {
            ignored.append(word);
        }
    }
    // The last word can overshoot, so the text is cut to an exact length that the checks below can
    // count back from.
    text.truncate(100000);
    ignored.append(QStringLiteral("tail"));
    // Four characters replace four, so the length stays 100,000 and "tail" stands at 99,995 with
    // one character after it.
    text.replace(text.size() - 5, 4, QStringLiteral("tail"));
    m.talk().setIgnored(ignored);
    // These words stand only near the head, at 3, far outside the tail. A mark for them would fail
    // the check on the range starts.
    m.talk().setUnderstood({{"genre", "trap", "w1 "}});
    m.talk().setLastParsedText(text);

    QVERIFY(line.laidOutLength() <= summon::TranscriptLine::tailLength);
    const QList<QTextLayout::FormatRange> formats = line.formats();
    QVERIFY(formats.size() < summon::TranscriptLine::tailLength);
    for (const QTextLayout::FormatRange& range : formats) {
        // Starts count from the beginning of the whole text, not of the laid-out tail. The next
        // check reads the text at these places, so a missing shift would show up there.
        QVERIFY(range.start >= text.size() - summon::TranscriptLine::tailLength);
        QVERIFY(text.mid(range.start, range.length).startsWith(u'w') ||
                text.mid(range.start, range.length) == QStringLiteral("tail"));
    }
    // The last word is struck through where it stands.
    QCOMPARE(formats.last().start, text.size() - 5);
    QVERIFY(formats.last().format.fontStrikeOut());
    QVERIFY(line.firstVisible() > text.size() - 200);
}

// Walks through what outranks what: listening comes before a note, a note before a reading, and
// the hint is left for an empty conversation.
void SummonVoiceTest::whatTheLineShows() {
    using Shown = summon::TranscriptLine::Shown;
    VoiceModel m;
    summon::TranscriptLine line;
    line.setConversation(&m.talk());
    QCOMPARE(line.shown(), Shown::Hint);
    QCOMPARE(line.shownText(), summon::TranscriptLine::hint());
    m.talk().setLastParsedText(QStringLiteral("trap"));
    QCOMPARE(line.shown(), Shown::Reading);
    m.talk().setListening(true);
    QCOMPARE(line.shown(), Shown::Live);
    // Nothing has been heard yet, so a placeholder stands in for the live transcript.
    QCOMPARE(line.shownText(), QStringLiteral("listening\u2026 (on this computer only)"));
    // A note made while listening waits until listening stops.
    m.talk().setSpeechNote(QStringLiteral("No microphone input is available."));
    QCOMPARE(line.shown(), Shown::Live);
    m.talk().setListening(false);
    // The reading "trap" is still set; the note covers it.
    QCOMPARE(line.shown(), Shown::Note);
    QCOMPARE(line.shownText(), QStringLiteral("No microphone input is available."));
}

// Bars are aligned to the right and centred on the middle line at 14. A value of 0.5 gives a
// height of 0.5 × 26 = 13. The opacity is 0.35 + 0.6 × (1.4 × value), with the part in brackets
// held at 1: here 0.35 + 0.6 × 0.7 = 0.77.
void SummonVoiceTest::waveBars_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("bar");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("opacity");
    // 170 × 28: 40 slots of 4.25 points.
    QTest::newRow("one value stands at the right end")
        << QList<double>{0.5} << 0 << QRectF(39 * 4.25, 14 - 6.5, 4.25 * 0.55, 13) << 0.77;
    // 1.3 counts as 1 for the height, which leaves one point free above and below. The newest
    // value, bar 1, takes the last slot.
    QTest::newRow("a full value fills the height less two")
        << QList<double>{0.2, 1.3} << 1 << QRectF(39 * 4.25, 1, 4.25 * 0.55, 26) << 0.95;
    QTest::newRow("silence still draws a bar")
        << QList<double>{0.0} << 0 << QRectF(39 * 4.25, 14 - 0.75, 4.25 * 0.55, 1.5) << 0.35;
    // More values than the 40 slots make the slots narrower: 170 / 170 = 1 point. The usual 0.55
    // of that would be too thin, so the width is held at 1.
    QList<double> many(170, 0.1);
    QTest::newRow("many values: one point wide at least")
        << many << 169 << QRectF(169, 14 - 1.3, 1, 2.6) << 0.1 * 1.4 * 0.6 + 0.35;
}

void SummonVoiceTest::waveBars() {
    QFETCH(QList<double>, values);
    QFETCH(int, bar);
    QFETCH(QRectF, rect);
    QFETCH(double, opacity);
    const QList<ui::WaveItem::Bar> bars =
        ui::WaveItem::bars(values, 170, 28, summon::StripWave::look);
    // One bar for each value, checked first so that at(bar) below stays in range.
    QCOMPARE(bars.size(), values.size());
    const QRectF got = bars.at(bar).rect;
    QVERIFY2(std::abs(got.x() - rect.x()) < 1e-9 && std::abs(got.y() - rect.y()) < 1e-9 &&
                 std::abs(got.width() - rect.width()) < 1e-9 &&
                 std::abs(got.height() - rect.height()) < 1e-9,
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(got.x())
                            .arg(got.y())
                            .arg(got.width())
                            .arg(got.height())));
    QCOMPARE(bars.at(bar).opacity, opacity);
}

void SummonVoiceTest::orbLooks() {
    using Face = summon::MicOrbFace;
    QCOMPARE(Face::look(false, false, false, 0).color, ui::Theme::cyan());
    QCOMPARE(Face::look(false, false, false, 0).strength, 0.6);
    // The third argument only lifts the resting strength, from 0.6 to 0.85.
    QCOMPARE(Face::look(false, false, true, 0).strength, 0.85);
    QCOMPARE(Face::look(false, false, false, 0).symbol, QStringLiteral("mic"));
    const Face::Look noted = Face::look(false, true, false, 0);
    QCOMPARE(noted.color, ui::Theme::grey());
    QCOMPARE(noted.symbol, QStringLiteral("mic.slash"));
    QCOMPARE(noted.symbolOpacity, 0.45);
    // Listening wins over the note: both flags are true, yet the colour and the symbol are those
    // of listening.
    const Face::Look listening = Face::look(true, true, false, 0.25);
    QCOMPARE(listening.color, ui::Theme::pink());
    QCOMPARE(listening.symbol, QStringLiteral("waveform"));
    // The strength now follows the last argument: 0.25 gives sin(1), brought from the range -1 to
    // 1 into 0 to 1, about 0.92.
    QCOMPARE(listening.strength, std::sin(1.0) * 0.5 + 0.5);
}

void SummonVoiceTest::inAWindow() {
    VoiceModel m;
    // Declared after the model and before the window, so the window is destroyed first, then the
    // engine, and the model they use last.
    QQmlEngine engine;
    QString error;
    const auto window = kit::loadWindow(
        engine, voiceQml, {{QStringLiteral("summon"), QVariant::fromValue<QObject*>(m.model)}},
        &error);
    QVERIFY2(window, qPrintable(error));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QQuickItem* orb = kit::findItem(window.get(), QStringLiteral("orb"));
    QQuickItem* line = kit::findItem(window.get(), QStringLiteral("transcriptLine"));
    QVERIFY(orb && line);
    kit::screenshot(window.get(), QStringLiteral("voice-idle"));

    // A click on the orb listens; the strip follows the transcript and the
    // live levels.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, kit::centreOf(orb));
    QVERIFY(m.talk().listening());
    // Ninety levels between 0.15 and 0.75. The strip must show every one of them, which the count
    // of 90 below checks.
    for (int i = 0; i < 90; ++i) {
        m.levels->append(0.15 + 0.6 * std::abs(std::sin(i * 0.35)));
    }
    m.backend->hear(m.speech->session(), QStringLiteral("dark cinematic bass, half time"));
    QTRY_COMPARE(line->property("shownText").toString(),
                 QStringLiteral("dark cinematic bass, half time"));
    QQuickItem* wave = kit::findItem(window.get(), QStringLiteral("stripWave"));
    QTRY_COMPARE(wave->property("values").value<QList<double>>().size(), 90);
    kit::screenshot(window.get(), QStringLiteral("voice-listening"));

    // A second click stops and reads what was said.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, kit::centreOf(orb));
    // The fake microphone never reports an end, so the manual clock has to run on before the
    // session closes. What was heard last is then taken as the reading.
    m.time->advance(2.5);
    QVERIFY(!m.talk().listening());
    QCOMPARE(m.talk().lastParsedText(), QStringLiteral("dark cinematic bass, half time"));
    // The reading's marks are written by hand here, to give the screenshot ignored, understood and
    // unsure words at once.
    m.talk().setIgnored({QStringLiteral("bass")});
    m.talk().setUnderstood({{"genre", "cinematic", "cinematic"},
                            {"mood.bright", "0.2", "dark"},
                            {"bpm", "half-time feel", "half time"}});
    m.talk().setUnsure({QStringLiteral("bpm")});
    // Once listening has stopped, the wave shows the peaks kept by the conversation instead of the
    // live levels.
    QCOMPARE(wave->property("values").value<QList<double>>(), m.talk().spokenPeaks());
    kit::screenshot(window.get(), QStringLiteral("voice-reading"));

    m.talk().setSpeechNote(QStringLiteral("No microphone input is available."));
    QCOMPARE(line->property("shown").toInt(),
             static_cast<int>(summon::TranscriptLine::Shown::Note));
    kit::screenshot(window.get(), QStringLiteral("voice-note"));
}

VELMORIN_TEST(tst_summonvoice, SummonVoiceTest, Gui)
#include "tst_summonvoice.moc"
