// Energy edits on the song map: the section under the pointer, the edited
// value, the commit to the engine and what its answer does.

#include "ClientSetters.h"
#include "SummonRig.h"
#include "TestClass.h"
#include "summon/model/MockSummon.h"

#include <QSignalSpy>
#include <cmath>
#include <limits>

using engine::Intent;
using engine::PlanSection;
using rig::Summon;

namespace {

// A 48-bar song in three 16-bar sections whose engine intent has one energy
// per section.
void threeSections(Summon& s) {
    // Changes a copy and sets the whole map back, so fields not named here keep the rig's values.
    engine::SongMapModel map = s.client->map();
    map.songBars = 48;
    // Each section gives its name, first bar and length, so they cover bars 0 to 15, 16 to 31 and
    // 32 to 47 without a gap.
    map.plan = {PlanSection{"verse", 0, 16}, PlanSection{"chorus", 16, 16},
                PlanSection{"outro", 32, 16}};
    kit::ClientSetters(*s.client).setMap(map);
    // A flat 0.4 differs from the arc of 0.3, 0.5 and 0.7, so a map back on the engine's curve can
    // be told from one showing an edit.
    kit::ClientSetters(*s.client).setServerEnergy(QList<double>(48, 0.4));
    Intent engineIntent = rig::intent(QStringLiteral("soul"), 10, false, 96, 48);
    engineIntent.energyArc = {0.3, 0.5, 0.7};
    s.model->conversation().setServerIntent(engineIntent);
    s.model->conversation().setSupported(true);
}

} // namespace

// These cases run without an engine. threeSections fills in the client and the engine's intent,
// setMapEnergyPoint edits one section, and commitMapEnergy sends the arc. The rig records what
// goes out in sent, feeds back a chosen reply through answer, and has a clock that the cases move
// by hand.
class SummonMapEnergyTest : public QObject {
    Q_OBJECT

private slots:
    void sectionUnderTheBar_data();
    void sectionUnderTheBar();
    void editedValue_data();
    void editedValue();
    void editsLeaveTheDraftAsCleanOrDirtyAsItWas();
    void commitSendsTheEnginesIntentWithTheArc();
    void aDragThatChangedNothingSendsNothing();
    void tooOldEngineTakesTheCurveBack();
    void commitAnswers_data();
    void commitAnswers();
    void mockKeepsTheCurve();
};

// Bars count from 0 and a section owns its first bar, so bar 16 is already section 1. Bars outside
// the song go to the nearest end: 100 gives the last of the three sections and -1 the first.
void SummonMapEnergyTest::sectionUnderTheBar_data() {
    QTest::addColumn<qint64>("bar");
    QTest::addColumn<int>("section");
    QTest::newRow("bar 16") << qint64(16) << 1;
    QTest::newRow("bar 20") << qint64(20) << 1;
    QTest::newRow("bar 100") << qint64(100) << 2;
    QTest::newRow("bar -1") << qint64(-1) << 0;
    QTest::newRow("bar 0") << qint64(0) << 0;
}

void SummonMapEnergyTest::sectionUnderTheBar() {
    QFETCH(qint64, bar);
    QFETCH(int, section);
    Summon s;
    threeSections(s);
    QCOMPARE(s.model->mapSectionAt(bar), section);
}

void SummonMapEnergyTest::editedValue_data() {
    QTest::addColumn<double>("energy");
    QTest::addColumn<double>("stored");
    // 0.125 is exact in binary, so this is a true half: 12.5 hundredths become 13.
    QTest::newRow("two decimals, halves up") << 0.125 << 0.13;
    QTest::newRow("above 1") << 1.7 << 1.0;
    QTest::newRow("negative") << -0.2 << 0.0;
    // NaN fails every ordered comparison, so a plain clamp could let it through; it has to end as
    // 0, unlike infinity, which ends as 1.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1.0;
}

void SummonMapEnergyTest::editedValue() {
    QFETCH(double, energy);
    QFETCH(double, stored);
    Summon s;
    threeSections(s);
    s.model->setMapEnergyPoint(1, energy);
    const QList<double> arc{0.3, stored, 0.7};
    QCOMPARE(s.model->arc().arcOverride.value(), arc);
    // An edit that is not yet committed is held without end, so it cannot expire in the middle of
    // a drag; the commit sets a finite time.
    QVERIFY(std::isinf(*s.model->arc().arcHoldUntil));
    QCOMPARE(s.model->draft().intent().energyArc, arc);
    // The arc has one value per section and the map one per bar, so perBarEnergy spreads the three
    // values over the song.
    QCOMPARE(s.client->map().energy, s.model->energy().perBarEnergy(arc));

    // The same value again changes nothing.
    QSignalSpy draft(&s.model->draft(), &summon::SummonDraft::intentChanged);
    // Passes the value as stored, already rounded and clamped; the spy was made after the first
    // edit, so it counts later changes only.
    s.model->setMapEnergyPoint(1, stored);
    QCOMPARE(draft.count(), 0);
    // Nor does an index outside the arc.
    s.model->setMapEnergyPoint(3, 0.5);
    s.model->setMapEnergyPoint(-1, 0.5);
    QCOMPARE(draft.count(), 0);
    QCOMPARE(s.model->arc().arcOverride.value(), arc);
}

void SummonMapEnergyTest::editsLeaveTheDraftAsCleanOrDirtyAsItWas() {
    // With a clean draft, the edit takes over the engine's intent and changes only the arc, and
    // the draft still counts as untouched.
    Summon clean;
    threeSections(clean);
    clean.model->setMapEnergyPoint(0, 0.9);
    QVERIFY(!clean.model->draft().dirty());
    QCOMPARE(clean.model->draft().intent().genre,
             QStringLiteral("soul")); // rebuilt from the engine's
    QCOMPARE(clean.model->draft().intent().energyArc, (QList<double>{0.9, 0.5, 0.7}));
    QVERIFY(clean.model->draft().touched().isEmpty());

    Summon dirty;
    threeSections(dirty);
    // Picking a genre first makes the draft dirty; the edit must then keep trap and not fall back
    // to the engine's soul.
    dirty.model->draft().pickGenre(QStringLiteral("trap"));
    dirty.model->setMapEnergyPoint(2, 0.1);
    QVERIFY(dirty.model->draft().dirty());
    QCOMPARE(dirty.model->draft().intent().genre, QStringLiteral("trap"));
    QCOMPARE(dirty.model->draft().intent().energyArc, (QList<double>{0.3, 0.5, 0.1}));
}

void SummonMapEnergyTest::commitSendsTheEnginesIntentWithTheArc() {
    Summon s;
    threeSections(s);
    s.model->draft().pickGenre(QStringLiteral("house")); // unsent draft changes stay out
    s.model->setMapEnergyPoint(1, 0.95);
    s.model->commitMapEnergy();
    // Built from the engine's intent, so the genre expected on the wire is soul although the draft
    // says house.
    Intent expected = *s.model->conversation().serverIntent();
    expected.energyArc = {0.3, 0.95, 0.7};
    const rig::Sent* sent = s.last(QStringLiteral("summon"));
    // The request asks for a reply because the answer decides whether the curve stays or goes
    // back, as commitAnswers shows.
    QVERIFY(sent && sent->withReply);
    QCOMPARE(sent->value.toObject(), engine::intentWireDictionary(expected));
    // The clock has not moved since the commit, so the endless hold must now end exactly 4 after
    // it.
    QCOMPARE(s.model->arc().arcHoldUntil.value(), s.time->now() + 4);
}

void SummonMapEnergyTest::aDragThatChangedNothingSendsNothing() {
    Summon s;
    threeSections(s);
    // No point was set before this commit, so there is no override to send.
    s.model->commitMapEnergy();
    QVERIFY(s.sent.isEmpty());
}

void SummonMapEnergyTest::tooOldEngineTakesTheCurveBack() {
    Summon s;
    threeSections(s);
    s.model->conversation().setSupported(false);
    s.model->setMapEnergyPoint(0, 0.8);
    // The edit itself is still accepted and shown; it is the commit that takes it back, without
    // sending a request.
    QVERIFY(s.client->map().energy != s.client->serverEnergy());
    s.model->commitMapEnergy();
    QVERIFY(s.sent.isEmpty());
    QVERIFY(!s.model->arc().arcOverride && !s.model->arc().arcHoldUntil);
    QCOMPARE(s.client->map().energy, s.client->serverEnergy());
    const QString title = QStringLiteral("Editing the curve needs a newer sound engine");
    QCOMPARE(s.toastTitles(), QStringList{title});
    QCOMPARE(s.toast(title)->detail,
             QStringLiteral("The curve went back. This needs a newer sound engine. Please "
                            "reinstall Velmorin."));
    // The notice is still there at 3.9 and gone at 4.1, which brackets its lifetime.
    s.time->advance(3.9);
    QVERIFY(s.toast(title));
    s.time->advance(0.2);
    QVERIFY(!s.toast(title));
}

void SummonMapEnergyTest::commitAnswers_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("detail"); // empty: no notice, the curve stays
    QTest::newRow("taken") << 200 << R"({"ok":true})"
                           << "";
    QTest::newRow("404") << 404 << ""
                         << "HTTP 404";
    // A text in the reply takes precedence over the bare status code, which is shown only when the
    // body has none.
    QTest::newRow("404 with a text") << 404 << R"({"ok":false,"error":"unknown action summon"})"
                                     << "unknown action summon";
    // Status 200 alone is not success: ok set to false in the body also sends the curve back.
    QTest::newRow("refused") << 200 << R"({"ok":false,"error":"not now"})"
                             << "not now";
    QTest::newRow("no answer") << 0 << ""
                               << "The sound engine did not answer. The curve went back.";
}

void SummonMapEnergyTest::commitAnswers() {
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(QString, detail);

    Summon s;
    threeSections(s);
    s.model->setMapEnergyPoint(0, 0.8);
    s.model->commitMapEnergy();
    // Taken after the commit and before the answer, so the comparison below shows that a good
    // answer leaves the map alone.
    const QList<double> edited = s.client->map().energy;
    QVERIFY(s.answer(QStringLiteral("summon"), status, body));
    if (detail.isEmpty()) {
        QVERIFY(s.toastTitles().isEmpty());
        QVERIFY(s.model->arc().arcOverride.has_value());
        QCOMPARE(s.client->map().energy, edited);
        return;
    }
    QCOMPARE(s.toastTitles(), QStringList{QStringLiteral("Energy arc")});
    QCOMPARE(s.toast(QStringLiteral("Energy arc"))->detail, detail);
    // Both the override and its hold must go, and the map returns to the engine's flat curve.
    QVERIFY(!s.model->arc().arcOverride && !s.model->arc().arcHoldUntil);
    QCOMPARE(s.client->map().energy, s.client->serverEnergy());
}

void SummonMapEnergyTest::mockKeepsTheCurve() {
    Summon s(true);
    threeSections(s);
    s.model->setMapEnergyPoint(2, 0.2);
    s.model->commitMapEnergy();
    QVERIFY(s.sent.isEmpty());
    // With no request to send, the commit writes the arc straight into the held engine intent and
    // into the mock's own.
    QCOMPARE(s.model->conversation().serverIntent()->energyArc, (QList<double>{0.3, 0.5, 0.2}));
    QCOMPARE(s.model->mockSummon()->intent->energyArc, (QList<double>{0.3, 0.5, 0.2}));
    // Unlike a commit to an engine, this one leaves the hold endless.
    QVERIFY(std::isinf(*s.model->arc().arcHoldUntil));
    const QString title = QStringLiteral("Energy arc set from the map");
    QCOMPARE(s.toast(title)->detail, QStringLiteral("mock: kept in the app (VelmorinMockSummon)"));
    s.time->advance(3.1);
    QVERIFY(!s.toast(title));
    // Long after, with the panel closed, the map still shows the edit.
    s.time->advance(60);
    s.model->energy().refreshMapEnergy();
    QCOMPARE(s.client->map().energy, s.model->energy().perBarEnergy({0.3, 0.5, 0.2}));
}

VELMORIN_TEST(tst_summon_mapenergy, SummonMapEnergyTest, Core)
#include "tst_summon_mapenergy.moc"
