// The library's display texts, the scorer's lines and what its two views show.

#include "OptionalMetaTypes.h"
#include "TestClass.h"
#include "engine/wire/LibraryWire.h"
#include "library/model/LibraryTexts.h"
#include "library/model/QualityTexts.h"
#include "library/model/QualityViews.h"

#include <QJsonDocument>
#include <QTest>
#include <cmath>
#include <limits>

using namespace library;
using engine::LibJob;
using engine::LibQuality;

namespace {

// A fixed "now" in seconds, handed to both the texts and the mock statuses, so ages come out the
// same on every run.
constexpr double clockNow = 2.0e9;

// Reads a status through the library's own decoder. Most fixtures name just the fields they need,
// and even "{}" decodes, so absent fields stay absent. A status the decoder refuses ends the
// program through qFatal.
LibQuality quality(const char* json) {
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json));
    const std::optional<LibQuality> q = qualityFromJson(document.object());
    if (!q) {
        qFatal("not a status: %s", json);
    }
    return *q;
}

// Builds mock status n at clockNow and passes it through the same decoder as real JSON, so each
// use also proves that the mock decodes. Numbers 1 to 9 exist; for others mockQualityStatus gives
// nothing and the program ends here.
LibQuality scenario(int n) {
    const std::optional<QJsonObject> status = mockQualityStatus(n, clockNow);
    const std::optional<LibQuality> q = status ? qualityFromJson(*status) : std::nullopt;
    if (!q) {
        qFatal("scenario %d does not decode", n);
    }
    return *q;
}

} // namespace

// Tables of input and expected text, each run by the slot of the same name without _data. Where a
// slot is named like the library function it checks, the call needs the library:: prefix, because
// the slot hides the function inside the class.
class LibraryTextsTest : public QObject {
    Q_OBJECT

private slots:
    // Functions that take no locale use the default one. Pinning it here keeps the comma grouping
    // in the expected texts independent of the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // A const char* streamed into a row is stored as a QString, so the text column can take plain
    // literals. The counts need qint64(...), since the stored type must match the column's type
    // exactly.
    void formatCount_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("zero") << qint64(0) << english << "0";
        QTest::newRow("three digits") << qint64(999) << english << "999";
        QTest::newRow("grouped") << qint64(12345) << english << "12,345";
        QTest::newRow("negative keeps its sign") << qint64(-1234567) << english << "-1,234,567";
        QTest::newRow("German grouping") << qint64(12345) << QLocale(QLocale::German) << "12.345";
        // Qt's C locale leaves out group separators, so the digits stay together.
        QTest::newRow("C locale: plain digits") << qint64(12345) << QLocale::c() << "12345";
    }
    void formatCount() {
        QFETCH(qint64, count);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(library::formatCount(count, locale), text);
    }

    void formatCountFollowsTheDefaultLocale() {
        // No locale is passed, so this grouping comes from the default set in initTestCase().
        QCOMPARE(library::formatCount(5462), QStringLiteral("5,462"));
    }

    // A drive name is the path component at a depth that depends on the mount root; a path that
    // ends before that depth, or starts elsewhere, has none.
    void volumeName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::newRow("folder on a drive")
            << "/Volumes/Samples/Loops" << std::optional<QString>(QStringLiteral("Samples"));
        QTest::newRow("the drive itself")
            << "/Volumes/Samples" << std::optional<QString>(QStringLiteral("Samples"));
        QTest::newRow("trailing slash")
            << "/Volumes/Samples/" << std::optional<QString>(QStringLiteral("Samples"));
        QTest::newRow("Volumes alone") << "/Volumes" << std::optional<QString>();
        QTest::newRow("home folder") << "/home/ann/Loops" << std::optional<QString>();
        // The leading slash matters: the same words as a relative path name no drive.
        QTest::newRow("relative") << "Volumes/Samples/Loops" << std::optional<QString>();
        QTest::newRow("empty") << "" << std::optional<QString>();
        // Under /media the first level is the user, so the drive is the component after it:
        // Samples, not ann.
        QTest::newRow("media") << "/media/ann/Samples/Loops"
                               << std::optional<QString>(QStringLiteral("Samples"));
        QTest::newRow("run media")
            << "/run/media/ann/Samples" << std::optional<QString>(QStringLiteral("Samples"));
        // /mnt has no user level, so the drive follows directly.
        QTest::newRow("mnt") << "/mnt/Samples/Loops"
                             << std::optional<QString>(QStringLiteral("Samples"));
        // With only the user level present there is no drive yet, and ann must not be taken for
        // one.
        QTest::newRow("media user alone") << "/media/ann" << std::optional<QString>();
        QTest::newRow("run media user alone") << "/run/media/ann/" << std::optional<QString>();
        QTest::newRow("mnt alone") << "/mnt" << std::optional<QString>();
        // /run counts only when media follows it; /run/user is no place for drives.
        QTest::newRow("run elsewhere") << "/run/user/1000/Samples" << std::optional<QString>();
    }
    void volumeName() {
        QFETCH(QString, path);
        QFETCH(std::optional<QString>, name);
        QCOMPARE(library::volumeName(path), name);
    }

    void etaText_data() {
        QTest::addColumn<std::optional<double>>("seconds");
        QTest::addColumn<QString>("text");
        // Wraps the number in the column's exact type; a bare double would not match
        // std::optional<double>.
        const auto s = [](double v) { return std::optional<double>(v); };
        QTest::newRow("absent") << std::optional<double>() << "";
        // Zero, negative, not finite, or as large as 1e9: none of these makes a useful estimate,
        // so the text is empty, the same as for an absent value.
        QTest::newRow("zero") << s(0) << "";
        QTest::newRow("negative") << s(-5) << "";
        QTest::newRow("1e9") << s(1e9) << "";
        QTest::newRow("infinite") << s(std::numeric_limits<double>::infinity()) << "";
        QTest::newRow("nan") << s(std::nan("")) << "";
        // Seconds are cut down to whole ones but never shown below 1: 0.4 gives 1, while 59.9
        // gives 59.
        QTest::newRow("0.4 s") << s(0.4) << "about 1 s left";
        QTest::newRow("59.9 s") << s(59.9) << "about 59 s left";
        QTest::newRow("60 s") << s(60) << "about 1 min left";
        QTest::newRow("89 s") << s(89) << "about 1 min left";
        // Minutes are rounded, not cut: 89 / 60 = 1.48 gives 1 and 90 / 60 = 1.5 gives 2.
        QTest::newRow("90 s rounds up") << s(90) << "about 2 min left";
        // 3599 / 60 = 59.98 rounds to 60, yet the text stays in minutes, because the hour form is
        // chosen by the seconds and starts at 3600.
        QTest::newRow("3599 s") << s(3599) << "about 60 min left";
        QTest::newRow("one hour") << s(3600) << "about 1 h 0 min left";
        // In the hour form the spare seconds are dropped: 5430 s is 1 h and 30.5 min, shown as 30.
        QTest::newRow("5430 s") << s(5430) << "about 1 h 30 min left";
        // 37526.3 s is 10 h with 1526.3 s left, which is 25.4 min and shown as 25.
        QTest::newRow("no grouping") << s(3752.63 * 10) << "about 10 h 25 min left";
    }
    void etaText() {
        QFETCH(std::optional<double>, seconds);
        QFETCH(QString, text);
        QCOMPARE(library::etaText(seconds), text);
    }

    // Several sources share one word: filename and name, analysis and model, rules and fallback. A
    // source outside the table is shown as it came.
    void labelSourceWord_data() {
        QTest::addColumn<std::optional<QString>>("source");
        QTest::addColumn<QString>("word");
        const auto t = [](const char* v) { return std::optional<QString>(QString::fromLatin1(v)); };
        QTest::newRow("filename") << t("filename") << "name";
        QTest::newRow("name") << t("name") << "name";
        QTest::newRow("manifest") << t("manifest") << "pack";
        QTest::newRow("folder") << t("folder") << "folder";
        QTest::newRow("mik") << t("mik") << "MIK";
        QTest::newRow("audio_db") << t("audio_db") << "old index";
        QTest::newRow("analysis") << t("analysis") << "heard";
        QTest::newRow("model") << t("model") << "heard";
        QTest::newRow("rules") << t("rules") << "guess";
        QTest::newRow("fallback") << t("fallback") << "guess";
        QTest::newRow("user") << t("user") << "you";
        // The match is exact, so User is not the known user and passes through unchanged.
        QTest::newRow("case matters") << t("User") << "User";
        QTest::newRow("unknown stays") << t("tagger") << "tagger";
        QTest::newRow("empty") << t("") << "";
        QTest::newRow("absent") << std::optional<QString>() << "";
    }
    void labelSourceWord() {
        QFETCH(std::optional<QString>, source);
        QFETCH(QString, word);
        QCOMPARE(library::labelSourceWord(source), word);
    }

    void scannedAgoText_data() {
        QTest::addColumn<std::optional<double>>("time");
        QTest::addColumn<QString>("text");
        // Turns an age into a moment before clockNow; a negative age gives a moment in the future.
        const auto ago = [](double s) { return std::optional<double>(clockNow - s); };
        QTest::newRow("never") << std::optional<double>() << "never scanned";
        QTest::newRow("89 s") << ago(89) << "scanned just now";
        // A scan time ahead of the clock counts as fresh instead of showing a negative age.
        QTest::newRow("in the future") << ago(-60) << "scanned just now";
        // "Just now" ends at 90 s. From there whole minutes are counted by cutting, so 1.5 min
        // reads as 1.
        QTest::newRow("90 s") << ago(90) << "scanned 1 min ago";
        // 59.98 min is cut to 59, whereas etaText() rounds the same 3599 s up to 60.
        QTest::newRow("3599 s") << ago(3599) << "scanned 59 min ago";
        QTest::newRow("3600 s") << ago(3600) << "scanned 1 h ago";
        // Hours run up to 48: 172799 s is cut to 47 h, and one second more switches to days.
        QTest::newRow("172799 s") << ago(172799) << "scanned 47 h ago";
        QTest::newRow("two days") << ago(172800) << "scanned 2 days ago";
        QTest::newRow("400 days, no grouping") << ago(400 * 86400.0 + 5) << "scanned 400 days ago";
        // A time of 0 would be about 23,148 days before clockNow; it gets words instead of that
        // number.
        QTest::newRow("1970") << std::optional<double>(0) << "scanned long ago";
    }
    void scannedAgoText() {
        QFETCH(std::optional<double>, time);
        QFETCH(QString, text);
        QCOMPARE(library::scannedAgoText(time, clockNow), text);
    }

    // LibJob has optional total and rate, but the columns are plain numbers, so -1 stands for
    // absent and jobProgressText() leaves such a field unset.
    void jobProgressText_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total"); // -1: absent
        QTest::addColumn<double>("rate");  // -1: absent
        QTest::addColumn<QString>("text");
        // While files are still being found, only the phase is named; the count of 0 adds nothing.
        QTest::newRow("finding files")
            << "running"
            << "walk" << qint64(0) << qint64(-1) << -1.0 << "finding files";
        QTest::newRow("listening with count and rate")
            << "running"
            << "analyse" << qint64(120) << qint64(400) << 13.4
            << "listening \u00b7 120 / 400 \u00b7 13/s";
        // The cancelling state decides the first word, although the phase is still analyse.
        QTest::newRow("stopping") << "cancelling"
                                  << "analyse" << qint64(5) << qint64(-1) << -1.0
                                  << "stopping \u00b7 5";
        // A count of 0 without a total is left out, but a rate above zero is kept even when it
        // rounds to 0/s.
        QTest::newRow("small rate")
            << "running"
            << "analyse" << qint64(0) << qint64(-1) << 0.4 << "listening \u00b7 0/s";
        // A total of 0 and a rate of 0 are treated as unknown, which leaves the bare count.
        QTest::newRow("zero rate")
            << "running"
            << "analyse" << qint64(3) << qint64(0) << 0.0 << "listening \u00b7 3";
        QTest::newRow("half rounds away")
            << "running"
            << "analyse" << qint64(0) << qint64(-1) << 13.5 << "listening \u00b7 14/s";
        QTest::newRow("grouped counts") << "running"
                                        << "analyse" << qint64(12400) << qint64(155000) << 38.0
                                        << "listening \u00b7 12,400 / 155,000 \u00b7 38/s";
        // The count is not capped at the total, so 500 / 400 is shown as reported.
        QTest::newRow("done beyond total")
            << "running"
            << "analyse" << qint64(500) << qint64(400) << -1.0 << "listening \u00b7 500 / 400";
        // A rate this large is dropped rather than printed, and with no count to show the phase
        // word stands alone.
        QTest::newRow("rate beyond 1e9")
            << "running"
            << "analyse" << qint64(0) << qint64(-1) << 2e9 << "listening";
    }
    void jobProgressText() {
        QFETCH(QString, state);
        QFETCH(QString, phase);
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(double, rate);
        QFETCH(QString, text);
        LibJob job;
        job.state = state;
        job.phase = phase;
        job.done = done;
        // Set only when the row gives a real value, so that absent and 0 stay two different cases.
        if (total >= 0) {
            job.total = total;
        }
        if (rate >= 0) {
            job.rate = rate;
        }
        QCOMPARE(library::jobProgressText(job), text);
    }

    // The job's state comes first: an error or a stop decides the line. Otherwise the totals are
    // used, then the pending count, and last the text for nothing to score.
    void statusLine_data() {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("error without text")
            << QByteArray(R"({"available":true,"job":{"state":"error"}})")
            << "scoring stopped with an error";
        QTest::newRow("error with text")
            << QByteArray(R"({"available":true,"job":{"state":"error","error":"disk full"}})")
            << "scoring stopped with an error: disk full";
        QTest::newRow("stopped with total")
            << QByteArray(R"({"job":{"state":"stopped","done":4321,"total":12345}})")
            << "scoring stopped at 4,321 / 12,345";
        // A total of 0 gives a plain 0: neither the 4,321 done nor a "/ 0" part appears.
        QTest::newRow("stopped with total 0")
            << QByteArray(R"({"job":{"state":"stopped","done":4321,"total":0}})")
            << "scoring stopped at 0";
        QTest::newRow("stopped without total")
            << QByteArray(R"({"job":{"state":"stopped","done":4321}})")
            << "scoring stopped at 4,321";
        QTest::newRow("totals") << QByteArray(R"({"scored":12345,"weeded":611})")
                                << "12,345 scored \u00b7 611 retired as low quality";
        // The pending part is added only when there is something pending; the row before has none
        // and ends after the retired count.
        QTest::newRow("totals with pending")
            << QByteArray(R"({"scored":12345,"weeded":611,"pending":20})")
            << "12,345 scored \u00b7 611 retired as low quality \u00b7 20 not scored yet";
        QTest::newRow("nothing at all")
            << QByteArray("{}") << "Culvane ready \u00b7 nothing to score yet";
        // One loop takes the singular; with nothing scored, the pending count makes up the whole
        // line.
        QTest::newRow("one pending") << QByteArray(R"({"pending":1})") << "1 loop not scored yet";
        QTest::newRow("many pending")
            << QByteArray(R"({"pending":1560})") << "1,560 loops not scored yet";
    }
    void statusLine() {
        QFETCH(QByteArray, status);
        QFETCH(QString, line);
        QCOMPARE(qualityStatusLine(quality(status.constData())), line);
    }

    void resultLineIsAbsentWithNothingScored() {
        // The result is an absent value, not an empty text, so a caller can tell that there is no
        // line to show.
        QCOMPARE(qualityResultLine(quality(R"({"pending":5})")), std::optional<QString>());
    }

    void setupLine_data() {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("pack with version")
            << QByteArray(
                   R"({"available":true,"source":"pack","pack":{"version":"1.0"},"scored":12345,"weeded":611})")
            << "Culvane 1.0 \u00b7 12,345 loops scored \u00b7 611 retired";
        // Without a pack record there is no version to print, so the name stands alone. The
        // retired count is shown even when it is 0.
        QTest::newRow("pack source, no record")
            << QByteArray(R"({"available":true,"source":"pack","scored":1,"weeded":0})")
            << "Culvane \u00b7 1 loop scored \u00b7 0 retired";
        // The expected text calls thisComputer() itself, so the row does not depend on what that
        // function returns on the machine running the test.
        QTest::newRow("set up from the environment")
            << QByteArray(R"({"available":true,"source":"env","scored":1560,"weeded":47})")
            << "Quality scorer set up on " + thisComputer() +
                   " \u00b7 1,560 loops scored \u00b7 47 retired";
    }
    void setupLine() {
        QFETCH(QByteArray, status);
        QFETCH(QString, line);
        QCOMPARE(qualitySetupLine(quality(status.constData())), line);
    }

    void jobLine_data() {
        QTest::addColumn<QByteArray>("job");
        QTest::addColumn<QString>("line");
        // Before anything is done the total is given as a number of loops, here in the singular,
        // in place of "0 / 1".
        QTest::newRow("starting, one loop")
            << QByteArray(R"({"state":"running","done":0,"total":1,"phase":"starting"})")
            << "1 loop \u00b7 getting ready to listen";
        QTest::newRow("loading, no total")
            << QByteArray(R"({"state":"running","done":0,"phase":"loading"})")
            << "getting ready to listen";
        QTest::newRow("with eta")
            << QByteArray(R"({"state":"running","done":1234,"total":20000,"eta_s":1500})")
            << "1,234 / 20,000 \u00b7 about 25 min left";
        // With no eta in the job it is worked out from the rest: (20000 - 1234) / 12.5 = 1501 s,
        // which rounds to the same 25 min as the row above.
        QTest::newRow("eta from the rate")
            << QByteArray(R"({"state":"running","done":1234,"total":20000,"rate":12.5})")
            << "1,234 / 20,000 \u00b7 about 25 min left";
        // Without a total the remaining work is unknown, so the rate gives no estimate.
        QTest::newRow("no total") << QByteArray(R"({"state":"running","done":1234,"rate":3})")
                                  << "1,234";
        // Nothing remains, so the estimate is 0 s, and that part of the line is dropped.
        QTest::newRow("all done") << QByteArray(
                                         R"({"state":"running","done":5,"total":5,"rate":3})")
                                  << "5 / 5";
    }
    void jobLine() {
        QFETCH(QByteArray, job);
        QFETCH(QString, line);
        // The row holds only the job; it is put inside a status so that it passes through the real
        // decoder. The check that follows guards the dereference.
        const LibQuality q = quality(("{\"job\":" + job + "}").constData());
        QVERIFY(q.job);
        QCOMPARE(qualityJobLine(*q.job), line);
    }

    // Scenarios 1, 7 and 8 are unavailable and still give the ready text: the status line does not
    // tell that the scorer is missing or does not fit, so availability has its own column.
    void mockScenarios_data() {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("jobState");
        QTest::addColumn<QString>("statusLine");
        QTest::newRow("1 no scorer") << 1 << false << ""
                                     << "Culvane ready \u00b7 nothing to score yet";
        QTest::newRow("2 nothing scored") << 2 << true << ""
                                          << "1,560 loops not scored yet";
        // The two counts add up to the job's total: 1,234 + 18,766 = 20,000.
        QTest::newRow("3 scoring")
            << 3 << true << "running"
            << "1,234 scored \u00b7 0 retired as low quality \u00b7 18,766 not scored yet";
        // A job that is done no longer shapes the line; the totals take over.
        QTest::newRow("4 finished") << 4 << true << "done"
                                    << "12,345 scored \u00b7 611 retired as low quality";
        QTest::newRow("5 stopped") << 5 << true << "stopped"
                                   << "scoring stopped at 4,321 / 12,345";
        QTest::newRow("6 failed") << 6 << true << "error"
                                  << "scoring stopped with an error: the scorer stopped "
                                     "unexpectedly";
        QTest::newRow("7 too new") << 7 << false << ""
                                   << "Culvane ready \u00b7 nothing to score yet";
        QTest::newRow("8 too old") << 8 << false << ""
                                   << "Culvane ready \u00b7 nothing to score yet";
        QTest::newRow("9 from the environment") << 9 << true << ""
                                                << "1,560 scored \u00b7 47 retired as low quality";
    }
    void mockScenarios() {
        QFETCH(int, scenario);
        QFETCH(bool, available);
        QFETCH(QString, jobState);
        QFETCH(QString, statusLine);
        // The fetched int is also called scenario and hides the helper, hence the leading colons.
        const LibQuality q = ::scenario(scenario);
        QCOMPARE(q.available, available);
        // A status without a job is compared as an empty string, which is what the table holds for
        // it.
        QCOMPARE(q.job ? q.job->state : QString(), jobState);
        QCOMPARE(qualityStatusLine(q), statusLine);
    }

    void mockScenarioDetails() {
        const LibQuality scoring = scenario(3);
        QCOMPARE(scoring.job->startedAt, std::optional<double>(clockNow - 99));
        QCOMPARE(qualityJobLine(*scoring.job),
                 QStringLiteral("1,234 / 20,000 \u00b7 about 25 min left"));
        // Format 2 is the scorer that is too new and format 0 the one that is too old; the
        // settings view picks its message from this.
        QCOMPARE(scenario(7).incompatible->format, std::optional<qint64>(2));
        QCOMPARE(scenario(8).incompatible->format, std::optional<qint64>(0));
        QCOMPARE(scenario(4).job->finishedAt, std::optional<double>(clockNow - 20));
        QCOMPARE(scenario(9).source, std::optional<QString>(QStringLiteral("env")));
        // A scorer set up from the environment has no pack record, unlike scenario 2, whose pack
        // carries a version.
        QVERIFY(!scenario(9).pack);
        QCOMPARE(scenario(2).pack->version, std::optional<QString>(QStringLiteral("1.0")));
        // The valid numbers are 1 to 9; the neighbours on both sides give no status.
        QVERIFY(!mockQualityStatus(0, clockNow));
        QVERIFY(!mockQualityStatus(10, clockNow));
    }

    void baseStatusTakesOverrides() {
        // An override replaces the value of its key and leaves the others: scored becomes 7 while
        // weeded keeps its 611.
        const QJsonObject base = baseQualityStatus({{QStringLiteral("scored"), 7}});
        QCOMPARE(base.value(QStringLiteral("scored")).toInt(), 7);
        QCOMPARE(base.value(QStringLiteral("weeded")).toInt(), 611);
        // For a missing key QJsonObject gives an undefined value, for which isNull() is false. So
        // this proves that the key is there with an explicit null.
        QVERIFY(base.value(QStringLiteral("incompatible")).isNull());
        // Replacing a key the base already has adds none, so there are still 9.
        QCOMPARE(base.size(), 9);
    }

    void qualityLineRunning() {
        // The second argument says that a stop was asked and the third that a folder scan is
        // running.
        QualityLineView view = qualityLineView(scenario(3), false, false);
        QVERIFY(view.running);
        QCOMPARE(view.label, QStringLiteral("SCORING QUALITY"));
        QCOMPARE(view.stopTitle, QStringLiteral("STOP"));
        QVERIFY(view.stopEnabled);
        QCOMPARE(view.progress, 1234.0 / 20000.0);
        QCOMPARE(view.jobText, QStringLiteral("1,234 / 20,000 \u00b7 about 25 min left"));

        // The job still reports running; the asked stop alone changes both labels and disables the
        // button, so it cannot be pressed twice.
        view = qualityLineView(scenario(3), true, false);
        QCOMPARE(view.label, QStringLiteral("STOPPING"));
        QCOMPARE(view.stopTitle, QStringLiteral("STOPPING"));
        QVERIFY(!view.stopEnabled);

        // With no total the bar stays at 0 and nothing is divided; the text shows the bare count.
        view = qualityLineView(quality(R"({"available":true,"job":{"state":"running","done":9}})"),
                               false, false);
        QCOMPARE(view.progress, 0.0);
        QCOMPARE(view.jobText, QStringLiteral("9"));
    }

    void qualityLineResting_data() {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<bool>("scanning");
        // The symbol travels as an int, so the enum need not be known to Qt's type system for the
        // table.
        QTest::addColumn<int>("symbol");
        QTest::addColumn<bool>("scoreEnabled");
        QTest::addColumn<QString>("help");
        using S = QualityLineView::Symbol;
        QTest::newRow("pending") << 2 << false << int(S::Sparkles) << true
                                 << QString::fromLatin1(qualitywords::scoreHelp);
        // A folder scan blocks scoring even with loops pending. The symbol stays the same; the
        // button and its help text change.
        QTest::newRow("pending while scanning") << 2 << true << int(S::Sparkles) << false
                                                << QString::fromLatin1(qualitywords::scanningHelp);
        // With nothing left to score the button is off, and the help text says why.
        QTest::newRow("all scored") << 4 << false << int(S::AllScored) << false
                                    << QString::fromLatin1(qualitywords::allScoredHelp);
        // After a failure scoring can be started again, so the button stays on beside the error
        // symbol.
        QTest::newRow("failed") << 6 << false << int(S::Error) << true
                                << QString::fromLatin1(qualitywords::scoreHelp);
    }
    void qualityLineResting() {
        QFETCH(int, scenario);
        QFETCH(bool, scanning);
        QFETCH(int, symbol);
        QFETCH(bool, scoreEnabled);
        QFETCH(QString, help);
        const QualityLineView view = qualityLineView(::scenario(scenario), false, scanning);
        QVERIFY(!view.running);
        QCOMPARE(int(view.symbol), symbol);
        QCOMPARE(view.scoreEnabled, scoreEnabled);
        QCOMPARE(view.scoreHelp, help);
        // The error flag and the error symbol must agree in every row.
        QCOMPARE(view.error, symbol == int(QualityLineView::Symbol::Error));
    }

    void qualityPrefs() {
        // The home folder is passed in, so the shortened paths do not depend on who runs the test.
        const QString home = QStringLiteral("/home/ann");
        // No status at all and a status without a scorer lead to the same form.
        QCOMPARE(qualityPrefsView(std::nullopt, std::nullopt, std::nullopt, home).form,
                 QualityPrefsView::Form::NotSetUp);
        QCOMPARE(qualityPrefsView(scenario(1), std::nullopt, std::nullopt, home).form,
                 QualityPrefsView::Form::NotSetUp);

        // This scorer is unavailable as well, but its incompatible record takes it to its own form
        // instead of NotSetUp.
        QualityPrefsView view = qualityPrefsView(scenario(7), std::nullopt, std::nullopt, home);
        QCOMPARE(view.form, QualityPrefsView::Form::Incompatible);
        QCOMPARE(view.incompatibleMessage, QStringLiteral("This Culvane needs a newer Velmorin."));
        QCOMPARE(view.incompatiblePath,
                 std::optional<QString>(QStringLiteral("/Applications/Velmorin Culvane.app")));
        view = qualityPrefsView(scenario(8), std::nullopt, std::nullopt, home);
        QCOMPARE(view.incompatibleMessage, QStringLiteral("Velmorin needs a newer Culvane."));
        // A record without a format gets the same message as one that is too old. Its path lies
        // under home, so that part is shortened to ~.
        view = qualityPrefsView(
            quality(R"({"available":false,"incompatible":{"path":"/home/ann/Culvane.app"}})"),
            std::nullopt, std::nullopt, home);
        QCOMPARE(view.incompatibleMessage, QStringLiteral("Velmorin needs a newer Culvane."));
        QCOMPARE(view.incompatiblePath, std::optional<QString>(QStringLiteral("~/Culvane.app")));

        // The second argument is the automatic scoring choice already sent and the third a note,
        // which is passed on unchanged.
        view = qualityPrefsView(scenario(3), false, QStringLiteral("note"), home);
        QCOMPARE(view.form, QualityPrefsView::Form::Ready);
        QCOMPARE(view.setupLine,
                 QStringLiteral("Culvane 1.0 \u00b7 1,234 loops scored \u00b7 0 retired"));
        // The text of qualityJobLine() for the same job, with "scoring now" put in front.
        QCOMPARE(view.scoringNow,
                 std::optional<QString>(
                     QStringLiteral("scoring now \u00b7 1,234 / 20,000 \u00b7 about 25 min left")));
        QVERIFY(!view.autoScore); // the value sent wins over the status's
        QCOMPARE(view.note, std::optional<QString>(QStringLiteral("note")));
        // With no value sent, the setting in the status itself counts, and it is on in this
        // scenario.
        QVERIFY(qualityPrefsView(scenario(4), std::nullopt, std::nullopt, home).autoScore);
        // Scenario 4 does have a job, but it is done; only a job still at work gives this line.
        QVERIFY(!qualityPrefsView(scenario(4), std::nullopt, std::nullopt, home).scoringNow);
    }
};

VELMORIN_TEST(tst_library_texts, LibraryTextsTest, Core)
#include "tst_library_texts.moc"
