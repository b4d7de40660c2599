// The mixer against a scripted transport on hand-moved time: gain values and
// the per-lane throttle, the reconcile windows, pending take toggles, the
// track replies and the old-engine notice.

#include "LanesRig.h"
#include "TestClass.h"
#include "engine/model/LaneTables.h"
#include "lanes/model/MixReconcile.h"
#include "lanes/model/MockRecorder.h"

#include <QSignalSpy>

using rig::lanesSnapshot;

namespace {

// A recording mock that only keeps what it was handed.
class CapturingMock final : public lanes::MockRecorder {
public:
    // The requests in the order they arrived; a test reads the count and the last one from here.
    QList<QJsonObject> tracks;
    void handleRec(const QString&) override {}
    void track(const QJsonObject& request) override { tracks.append(request); }
    void setInput(const std::optional<QString>&) override {}
    void setMonitor(bool) override {}
    void setTrim(double) override {}
    void publish() override {}
    // The mock offers no gain, mute, solo or takes, so a test that uses it looks purely at where
    // requests go.
    std::optional<double> gain(const QString&) const override { return std::nullopt; }
    bool muted(const QString&) const override { return false; }
    bool soloed(const QString&) const override { return false; }
    QList<engine::LaneModel> takes() const override { return {}; }
};

} // namespace

// Each test builds its own rig::Lanes, so no lanes, requests or toasts carry over from one to the
// next. A snapshot goes in through apply(), the mixer is called, and the result is read in up to
// three places: the requests on the wire, the lane as the client shows it, and the mixer's
// override that covers the engine's value for a while. Time stands still unless the test moves it,
// so calls without an advance between them happen at the same moment.
class MixerTest : public QObject {
    Q_OBJECT
private slots:
    // The sent value is the asked one limited to -60..6 dB and rounded to one decimal, halves away
    // from zero: -12.34 gives -12.3, while -0.05 gives -0.1 and 2.25 gives 2.3.
    void gainValues_data() {
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("sent");
        QTest::newRow("+10") << 10.0 << 6.0;
        QTest::newRow("-75") << -75.0 << -60.0;
        // NaN fails every ordered comparison, so a plain limit check could let it pass; it has to
        // land on the silent end, not the loud one.
        QTest::newRow("no number") << std::nan("") << -60.0;
        QTest::newRow("-12.34") << -12.34 << -12.3;
        QTest::newRow("-0.05 rounds away from zero") << -0.05 << -0.1;
        QTest::newRow("2.25") << 2.25 << 2.3;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 6.0;
    }
    void gainValues() {
        QFETCH(double, asked);
        QFETCH(double, sent);
        rig::Lanes r;
        // The lane starts at -2 dB, a value no row expects, so a lane that was left untouched
        // fails the test.
        r.apply(lanesSnapshot({"bass:-2"}));
        r.mixer().setGain(QStringLiteral("bass"), asked);
        const auto tracks = r.wire->named(QStringLiteral("track"));
        // The clock has not moved since the call: the first change of a lane goes out without
        // waiting.
        QCOMPARE(tracks.size(), std::size_t(1));
        const QJsonObject value = tracks.front().value.toObject();
        QCOMPARE(value.value(QStringLiteral("role")).toString(), QStringLiteral("bass"));
        QCOMPARE(value.value(QStringLiteral("gain_db")).toDouble(), sent);
        // Exactly role and gain_db; an additional key in the request fails here.
        QCOMPARE(value.size(), qsizetype(2));
        // No snapshot has come since the change, so the lane shows the limited and rounded value
        // from the override, not the asked one and not the engine's -2.
        QCOMPARE(r.lane(QStringLiteral("bass"))->gainDb, sent);
        QCOMPARE(r.mixer().mixOverride().value(QStringLiteral("bass")).gain, std::optional(sent));
    }

    // A drag of 60 changes within 0.3 s: the first at once, then at most one
    // request per 0.05 s window with the newest value, and the last in any case.
    void gainThrottle() {
        rig::Lanes r;
        r.apply(lanesSnapshot({"bass", "pads"}));
        double last = 0;
        // Sixty steps of 0.005 s make 0.3 s, and the values run from -0.1 down to -6.0.
        for (int i = 0; i < 60; ++i) {
            last = -0.1 * (i + 1);
            r.mixer().setGain(QStringLiteral("bass"), last);
            // Checked inside the loop, before time moves: afterwards the list would not show that
            // the first request went out immediately.
            if (i == 0) {
                QCOMPARE(r.wire->named(QStringLiteral("track")).size(), std::size_t(1));
            }
            r.time->advance(0.005);
        }
        // Longer than a window, so the timer that holds the last value gets to run.
        r.time->advance(0.2);
        const auto tracks = r.wire->named(QStringLiteral("track"));
        // One request at the start and one for each of the six 0.05 s windows in 0.3 s make about
        // seven; the range leaves room for a change that falls right on a window's edge.
        QVERIFY2(tracks.size() >= 6 && tracks.size() <= 8, QByteArray::number(int(tracks.size())));
        QCOMPARE(tracks.front().value[QStringLiteral("gain_db")].toDouble(), -0.1);
        QCOMPARE(tracks.back().value[QStringLiteral("gain_db")].toDouble(), last);
        QVERIFY(r.mixer().gainPending().isEmpty());

        // Other lanes have their own window.
        r.mixer().setGain(QStringLiteral("bass"), -3);
        // Bass has just opened its window at this very moment. With one window for all lanes this
        // request would wait and the count below would grow by one instead of two.
        r.mixer().setGain(QStringLiteral("pads"), -4);
        QCOMPARE(r.wire->named(QStringLiteral("track")).size(), tracks.size() + 2);
    }

    // Looks at when the requests went out instead of how many there are. Steps of 0.007 s do not
    // divide a 0.05 s window evenly, so changes arrive at shifting places within it.
    void gainThrottleTimes() {
        rig::Lanes r;
        r.apply(lanesSnapshot({"bass"}));
        for (int i = 0; i < 30; ++i) {
            r.mixer().setGain(QStringLiteral("bass"), -1.0 - i * 0.1);
            r.time->advance(0.007);
        }
        // Lets the last waiting value out; the loop covers just 0.21 s and may end in the middle
        // of a window.
        r.time->advance(1);
        const auto tracks = r.wire->named(QStringLiteral("track"));
        // The first change comes before any advance, so its request carries the time the rig's
        // clock starts at.
        QCOMPARE(tracks.front().at, 1000.0);
        for (qsizetype i = 1; i < tracks.size(); ++i) {
            // The times are sums of steps such as 0.007 that a double cannot hold exactly, so a
            // true gap of 0.05 may come out a hair smaller.
            QVERIFY2(tracks[i].at - tracks[i - 1].at >= 0.05 - 1e-9,
                     QByteArray::number(tracks[i].at - tracks[i - 1].at));
        }
        // The last change has i = 29: -1.0 - 2.9 = -3.9.
        QCOMPARE(tracks.back().value[QStringLiteral("gain_db")].toDouble(), -3.9);
    }

    // The engine's gain returns when the windows close.
    void gainReconcile_data() {
        // In all rows the user has set -6 and the engine then reports engineGain. Early on the
        // user's value stands; later a report close enough to it ends the override; and once the
        // long window has passed the engine wins even if it disagrees.
        QTest::addColumn<double>("after");
        QTest::addColumn<double>("engineGain");
        QTest::addColumn<double>("shown");
        QTest::addColumn<bool>("held");
        QTest::newRow("0.3 s, old value: the user's value") << 0.3 << 0.0 << -6.0 << true;
        // -5.96 is 0.04 dB away from -6, so it counts as the engine's confirmation, and the lane
        // then takes over the engine's own figure.
        QTest::newRow("0.7 s, within 0.05 dB: settled") << 0.7 << -5.96 << -5.96 << false;
        QTest::newRow("0.7 s, old value: still the user's") << 0.7 << 0.0 << -6.0 << true;
        QTest::newRow("2.5 s, old value: the engine's") << 2.5 << 0.0 << 0.0 << false;
    }
    void gainReconcile() {
        QFETCH(double, after);
        QFETCH(double, engineGain);
        rig::Lanes r;
        r.apply(lanesSnapshot({"bass"}));
        r.mixer().setGain(QStringLiteral("bass"), -6);
        // advance() also runs the timers that fall due, so no fader value is still waiting when
        // the snapshot arrives; gainHeldWhileWaiting covers the other case.
        r.time->advance(after);
        r.apply(lanesSnapshot({QStringLiteral("bass:%1").arg(engineGain)}));
        // QTEST looks up the named column itself, which is why shown and held are not fetched
        // above.
        QTEST(r.lane(QStringLiteral("bass"))->gainDb, "shown");
        QTEST(r.mixer().mixOverride().contains(QStringLiteral("bass")), "held");
    }

    // A fader value still waiting for its timer holds the override past 2 s.
    void gainHeldWhileWaiting() {
        rig::Lanes r;
        r.apply(lanesSnapshot({"bass"}));
        // This one goes out at once and opens the window that makes the next value wait.
        r.mixer().setGain(QStringLiteral("bass"), -6);
        r.mixer().setGain(QStringLiteral("bass"), -7); // waits for its window
        r.time->setNow(r.time->now() + 2.5);           // time jumps, the timer has not run
        r.apply(lanesSnapshot({"bass:0"}));
        // After the same 2.5 s gainReconcile hands the lane back to the engine's 0. Here -7 has
        // not been sent yet, so the engine cannot know of it and its report must not replace it.
        QCOMPARE(r.lane(QStringLiteral("bass"))->gainDb, -7.0);
        QVERIFY(r.mixer().mixOverride().contains(QStringLiteral("bass")));
    }

    void muteReconcile() {
        rig::Lanes r;
        r.apply(lanesSnapshot({"drums", "bass"}));
        r.mixer().toggleMute(QStringLiteral("drums"));
        QVERIFY(r.lane(QStringLiteral("drums"))->mute);
        // Mute has a window of its own: at 1.0 s the override still holds, and at 1.6 s, after the
        // next advance, it is gone.
        r.time->advance(1.0);
        r.apply(lanesSnapshot({"drums", "bass"})); // engine still says unmuted
        QVERIFY(r.lane(QStringLiteral("drums"))->mute);
        r.time->advance(0.6);
        r.apply(lanesSnapshot({"drums", "bass"})); // window passed: the engine's state
        QVERIFY(!r.lane(QStringLiteral("drums"))->mute);
        QVERIFY(r.mixer().mixOverride().isEmpty());

        // Twice quickly: true then false; the engine confirming drops the override.
        r.mixer().toggleSolo(QStringLiteral("bass"));
        // The second toggle starts from the overridden state, not from the engine's, which still
        // says no solo; otherwise it would ask for true again.
        r.mixer().toggleSolo(QStringLiteral("bass"));
        // Toggles are not throttled: both solo requests go out at the same moment. The mute from
        // the first half is still in the list because the wire was not cleared.
        QCOMPARE(r.wire->jsonOf(QStringLiteral("track")),
                 (QStringList{R"({"mute":true,"role":"drums"})", R"({"role":"bass","solo":true})",
                              R"({"role":"bass","solo":false})"}));
        // No time has passed since the toggles, so it is the engine's matching state and not the
        // end of the window that removes the override.
        r.apply(lanesSnapshot({"drums", "bass:0:false:false"}));
        QVERIFY(r.mixer().mixOverride().isEmpty());
    }

    // A lane's role is its identity however long: it keeps its mixer and
    // default-gain entries, and mute and solo send it whole.
    void longRoleSentWhole() {
        // 6 characters of prefix and 244 of filling make the 250 checked below.
        const QString role = QStringLiteral("layer_") + QString(244, u'q');
        QCOMPARE(role.size(), 250);
        rig::Lanes r;
        // The default comes from a separate gain_defaults map keyed by role, so -9 is found below
        // only if the whole role is used for the lookup.
        r.apply(lanesSnapshot({role + ":-4"}, "\"gain_defaults\":{\"" + role.toUtf8() + "\":-9}"));
        QVERIFY(r.lane(role) != nullptr);
        QCOMPARE(r.lane(role)->defaultDb, -9.0);
        r.mixer().toggleMute(role);
        r.mixer().toggleSolo(role);
        const QStringList sent = r.wire->jsonOf(QStringLiteral("track"));
        QCOMPARE(sent.size(), 2);
        for (const QString& json : sent) {
            // The closing quote is part of the search, so a role cut short at its end does not
            // match.
            QVERIFY2(json.contains("\"role\":\"" + role + "\""), qPrintable(json));
        }
        // Only the copy a player reads is cut.
        QVERIFY(engine::laneLabel(role).size() < role.size());
    }

    void resetGain() {
        rig::Lanes r;
        r.apply(R"({"master":{"level":0},"lanes":[{"role":"pads","gain_db":-3,"default_db":-8}]})");
        r.mixer().setGain(QStringLiteral("pads"), -1);
        // -1 has gone out and opened the window; -2 is the value the reset has to discard.
        r.mixer().setGain(QStringLiteral("pads"), -2); // waits
        r.mixer().resetGain(QStringLiteral("pads"));
        // The lane's own default_db is shown without waiting for the engine's answer.
        QCOMPARE(r.lane(QStringLiteral("pads"))->gainDb, -8.0);
        r.time->advance(0.2); // the waiting timer finds nothing
        // -2 is not among the requests. The reset is sent as a flag without a gain, leaving the
        // value to the engine.
        QCOMPARE(
            r.wire->jsonOf(QStringLiteral("track")),
            (QStringList{R"({"gain_db":-1,"role":"pads"})", R"({"reset":true,"role":"pads"})"}));
        // A lane the client does not know resets to the role's table value.
        r.mixer().resetGain(QStringLiteral("chords"));
        // The snapshot has no chords lane and so no default_db for it; the override takes -6 from
        // the role table instead.
        QCOMPARE(r.mixer().mixOverride().value(QStringLiteral("chords")).gain, std::optional(-6.0));
    }

    void pendingHold_data() {
        // The rows fit twelve beats plus one second: 12 × 0.5 + 1 = 7 at 120 bpm and 12 × 0.667 +
        // 1 = 9 at 90. Below 30 bpm the tempo counts as 30, so 20 bpm gives 12 × 2 + 1 = 25 and
        // not 37.
        QTest::addColumn<double>("bpm");
        QTest::addColumn<double>("hold");
        QTest::newRow("120 bpm") << 120.0 << 7.0;
        QTest::newRow("90 bpm") << 90.0 << 9.0;
        QTest::newRow("20 bpm floors at 30") << 20.0 << 25.0;
    }
    void pendingHold() {
        QFETCH(double, bpm);
        QFETCH(double, hold);
        QCOMPARE(lanes::pendingToggleHold(bpm), hold);
        rig::Lanes r;
        const QByteArray tempo = QStringLiteral(R"("bpm":%1)").arg(bpm).toUtf8();
        // The replacement relies on lanesSnapshot spelling the tempo exactly like this; if that
        // text changes, nothing is replaced and the mixer runs at a tempo other than the row's.
        const auto snapshot = [&] {
            QByteArray s = lanesSnapshot({"drums", "you1"});
            return s.replace(R"("bpm":120)", tempo);
        };
        r.apply(snapshot());
        // Created after the first snapshot, so it counts the signals of the toggle and its expiry
        // alone.
        QSignalSpy changed(&r.mixer(), &lanes::Mixer::pendingActiveChanged);
        r.mixer().toggleActive(QStringLiteral("you1"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(r.mixer().pendingActive().value(QStringLiteral("you1")).want, false);
        QVERIFY(r.lane(QStringLiteral("you1"))->active); // the lane waits for the engine
        // With the 0.02 s further down this checks the hold from both sides, 0.01 s before its end
        // and 0.01 s after. The snapshots keep reporting the take as active, so the engine does
        // not confirm the toggle in between.
        r.time->advance(hold - 0.01);
        r.apply(snapshot());
        QVERIFY(r.mixer().pendingActive().contains(QStringLiteral("you1")));
        // A snapshot that leaves the pending toggles as they are sends no signal.
        QCOMPARE(changed.size(), 1);
        r.time->advance(0.02);
        r.apply(snapshot());
        QVERIFY(r.mixer().pendingActive().isEmpty());
        QCOMPARE(changed.size(), 2);
    }

    void pendingToggles() {
        rig::Lanes r;
        r.apply(lanesSnapshot({"drums", "you", "you1", "you2"}));
        // Toggling back before the engine answers: nothing pending, both sent.
        r.mixer().toggleActive(QStringLiteral("you1"));
        // The lane itself still says active, so the second toggle must start from the pending
        // wish; starting from the lane it would send false twice.
        r.mixer().toggleActive(QStringLiteral("you1"));
        QVERIFY(r.mixer().pendingActive().isEmpty());
        QCOMPARE(
            r.wire->jsonOf(QStringLiteral("track")),
            (QStringList{R"({"active":false,"role":"you1"})", R"({"active":true,"role":"you1"})"}));
        // The engine confirming, and a take that is gone, drop the toggles.
        r.mixer().toggleActive(QStringLiteral("you"));
        r.mixer().toggleActive(QStringLiteral("you2"));
        QCOMPARE(r.mixer().pendingActive().size(), 2);
        // The last field of "you" is its active flag, now false as the toggle wanted; you2 is
        // missing from the list altogether. Two different reasons, and both entries go.
        r.apply(lanesSnapshot({"drums", "you:0:false:false:false", "you1"}));
        QVERIFY(r.mixer().pendingActive().isEmpty());

        // Shift+digit: the n-th take in display order; outside the range nothing.
        r.wire->requests.clear();
        // The takes are now you and you1, counted from 1: 0 and -1 lie below the range and 3 above
        // it. The 1 means "you", which the last snapshot made inactive, hence the request for
        // true.
        for (const int n : {0, -1, 3, 1}) {
            r.mixer().toggleYouLane(n);
        }
        QCOMPARE(r.wire->jsonOf(QStringLiteral("track")),
                 (QStringList{R"({"active":true,"role":"you"})"}));
        // Removing drops the pending toggle; no lane lookup is made.
        r.mixer().removeTake(QStringLiteral("you"));
        // you9 is not in the snapshot, yet its removal is sent too: one toggle and two removals
        // make the three requests below.
        r.mixer().removeTake(QStringLiteral("you9"));
        QVERIFY(r.mixer().pendingActive().isEmpty());
        QCOMPARE(r.wire->named(QStringLiteral("track")).size(), std::size_t(3));
        // Operations on lanes that do not exist.
        r.mixer().toggleMute(QStringLiteral("nope"));
        // Unlike a removal, mute and active have to read the lane's present state first, so
        // without a lane nothing is sent and the count stays at three.
        r.mixer().toggleActive(QStringLiteral("nope"));
        QCOMPARE(r.wire->named(QStringLiteral("track")).size(), std::size_t(3));
    }

    // A toast appears when ok is the Boolean false or the status is an HTTP error. Its detail is
    // the reply's error if that is a text, otherwise the status.
    void trackReplies_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("detail"); // empty: no toast
        QTest::newRow("500 with an error") << 500 << R"({"ok":false,"error":"mixer busy"})"
                                           << "mixer busy";
        QTest::newRow("200 refused without error") << 200 << R"({"ok":false})"
                                                   << "HTTP 200";
        QTest::newRow("200 empty") << 200 << ""
                                   << "";
        QTest::newRow("200 ok") << 200 << R"({"ok":true})"
                                << "";
        // A text is not the Boolean false, so with status 200 this is no refusal.
        QTest::newRow("200 non-Boolean ok") << 200 << R"({"ok":"no"})"
                                            << "";
        QTest::newRow("404 empty") << 404 << ""
                                   << "HTTP 404";
        // Status 0 stands for a request that got no reply; the mixer says nothing about it.
        QTest::newRow("no answer") << 0 << ""
                                   << "";
        QTest::newRow("error not a text") << 500 << R"({"error":3})"
                                          << "HTTP 500";
    }
    void trackReplies() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, detail);
        rig::Lanes r;
        r.apply(lanesSnapshot({"drums"}));
        r.mixer().toggleMute(QStringLiteral("drums"));
        r.wire->answer(status, body);
        if (detail.isEmpty()) {
            QVERIFY(r.toastTitles().isEmpty());
        } else {
            QCOMPARE(r.toastTitles(), QStringList{"Mixer"});
            QCOMPARE(r.toastDetails(), QStringList{detail});
        }
        QVERIFY(r.lane(QStringLiteral("drums"))->mute); // not rolled back
    }

    void oldEngineNotice() {
        rig::Lanes r;
        r.apply(R"({"lanes":[{"role":"drums"}]})"); // no mixer reported
        QVERIFY(!r.client->engineHasMixer());
        r.mixer().setGain(QStringLiteral("drums"), -3);
        // A second blocked call at the same moment adds no second toast.
        r.mixer().toggleMute(QStringLiteral("drums"));
        QCOMPARE(r.toastTitles(), QStringList{"Faders need a newer sound engine"});
        r.clearToasts();
        r.time->advance(3.9);
        // Still quiet at 3.9 s. This silent call must not restart the wait either, or the reset at
        // 4.1 s would show nothing.
        r.mixer().toggleSolo(QStringLiteral("drums"));
        QVERIFY(r.toastTitles().isEmpty());
        r.time->advance(0.2);
        r.mixer().resetGain(QStringLiteral("drums"));
        QCOMPARE(r.toastTitles(), QStringList{"Faders need a newer sound engine"});
        // The calls end before anything is sent or overridden, so the lane does not show a mix the
        // engine cannot make.
        QVERIFY(r.wire->requests.empty());
        QVERIFY(r.mixer().mixOverride().isEmpty());
    }

    // The recording mock answers instead of the engine, even without a mixer.
    void mockTakesTheRequests() {
        rig::Lanes r;
        CapturingMock mock;
        r.features.setMockRecorder(&mock);
        // The same snapshot as in oldEngineNotice, where these calls gave nothing but the notice.
        r.apply(R"({"lanes":[{"role":"drums"}]})");
        r.mixer().setGain(QStringLiteral("drums"), -3);
        r.mixer().resetGain(QStringLiteral("drums"));
        QVERIFY(r.wire->requests.empty());
        QCOMPARE(mock.tracks.size(), 1); // the reset's gain waits for its window
        r.time->advance(0.1);
        QCOMPARE(mock.tracks.size(), 2);
        QCOMPARE(mock.tracks.last().value(QStringLiteral("gain_db")).toDouble(), 0.0);
        // The mock was declared after the rig and is destroyed before it, so the features give up
        // the pointer first.
        r.features.setMockRecorder(nullptr);
    }

    void meters() {
        engine::LiveMix::Meter meter;
        meter.store(1.0, 100);
        const QPointF oneSecond = lanes::meterRead(meter, 101);
        // After one second x is at about e^-5 = 0.0067 of the stored 1.0.
        QVERIFY(qAbs(oneSecond.x() - 0.0067) < 0.0001);
        QCOMPARE(oneSecond.y(), 0.5);
        // y had lost half after one second; at that pace it would be below zero after three, so it
        // stops at 0.
        QCOMPARE(lanes::meterRead(meter, 103).y(), 0.0);
        // The reader's time is 1 s before the store. Letting the decay run backwards would raise x
        // far above 1.0; it stays at the stored value.
        QCOMPARE(lanes::meterRead(meter, 99).x(), 1.0); // a reader behind the store
    }
};

VELMORIN_TEST(tst_lanes_mixer, MixerTest, Core)
#include "tst_mixer.moc"
