/*
 * Does two jobs: it builds simulated scorer statuses as JSON, and it words a decoded status for
 * display. A scenario goes from mockQualityStatus through qualityFromJson into a LibQuality, so
 * the wording functions take simulated and engine statuses alike. Among those, qualityStatusLine
 * asks qualityResultLine first and words the pending count itself only when that has nothing to
 * tell. No state is carried between calls, and job times are offsets from the time the caller
 * passes in.
 */
#include "library/model/QualityTexts.h"

#include "engine/wire/JsonDocument.h"
#include "library/model/LibraryTexts.h"

#include <QJsonDocument>

namespace library {

namespace {

// Used for both the base pack and the incompatible one. Here it is only text inside a status;
// nothing opens it.
const QString& culvanePath() {
    static const QString path = QStringLiteral("/Applications/Velmorin Culvane.app");
    return path;
}

// Only exactly 1 is singular, so zero reads "0 loops".
QString loops(qint64 n, const QLocale& locale) {
    return formatCount(n, locale) + (n == 1 ? QStringLiteral(" loop") : QStringLiteral(" loops"));
}

// Takes the object by value, so the caller's copy stays as it was; a "job" already present is
// replaced.
QJsonObject withJob(QJsonObject overrides, const QJsonObject& job) {
    overrides.insert(QStringLiteral("job"), job);
    return overrides;
}

// Written out in full instead of starting from baseQualityStatus, so a key added there has to be
// added here, and in scenario 1, as well.
QJsonObject incompatibleStatus(int format) {
    return QJsonObject{
        {QStringLiteral("available"), false},
        {QStringLiteral("source"), QJsonValue::Null},
        {QStringLiteral("pack"), QJsonValue::Null},
        {QStringLiteral("scored"), 0},
        {QStringLiteral("pending"), 0},
        {QStringLiteral("weeded"), 0},
        {QStringLiteral("auto"), true},
        {QStringLiteral("job"), QJsonValue::Null},
        {QStringLiteral("incompatible"),
         QJsonObject{{QStringLiteral("path"), culvanePath()}, {QStringLiteral("format"), format}}}};
}

} // namespace

// Overrides replace whole top-level values and are not merged deeper: a new "pack" must bring all
// its own keys. Overriding just "scored" with 0 leaves "weeded" at 611.
QJsonObject baseQualityStatus(const QJsonObject& overrides) {
    QJsonObject base{
        {QStringLiteral("available"), true},
        {QStringLiteral("source"), QStringLiteral("pack")},
        {QStringLiteral("pack"), QJsonObject{{QStringLiteral("version"), QStringLiteral("1.0")},
                                             {QStringLiteral("path"), culvanePath()},
                                             {QStringLiteral("format"), 1}}},
        {QStringLiteral("incompatible"), QJsonValue::Null},
        {QStringLiteral("scored"), 12345},
        {QStringLiteral("pending"), 0},
        {QStringLiteral("weeded"), 611},
        {QStringLiteral("auto"), true},
        {QStringLiteral("job"), QJsonValue::Null}};
    for (auto it = overrides.constBegin(); it != overrides.constEnd(); ++it) {
        base.insert(it.key(), it.value());
    }
    return base;
}

std::optional<QJsonObject> mockQualityStatus(int scenario, double nowUnix) {
    // Inserts the pairs in order, so a repeated key keeps its last value.
    const auto o = [](std::initializer_list<std::pair<QString, QJsonValue>> pairs) {
        QJsonObject object;
        for (const auto& [key, value] : pairs) {
            object.insert(key, value);
        }
        return object;
    };
    switch (scenario) {
    // No scorer at all. Unlike scenarios 7 and 8, "incompatible" is null too.
    case 1:
        return o({{QStringLiteral("available"), false},
                  {QStringLiteral("source"), QJsonValue::Null},
                  {QStringLiteral("pack"), QJsonValue::Null},
                  {QStringLiteral("incompatible"), QJsonValue::Null},
                  {QStringLiteral("scored"), 0},
                  {QStringLiteral("pending"), 0},
                  {QStringLiteral("weeded"), 0},
                  {QStringLiteral("auto"), true},
                  {QStringLiteral("job"), QJsonValue::Null}});
    // Nothing scored and no job, so qualityResultLine returns none and the status line becomes
    // "1,560 loops not scored yet" in an English locale.
    case 2:
        return baseQualityStatus(o({{QStringLiteral("scored"), 0},
                                    {QStringLiteral("weeded"), 0},
                                    {QStringLiteral("pending"), 1560}}));
    // The numbers agree and should be changed together: 1234 scored plus 18766 pending is the
    // total of 20000, and 18766 at 12.5 a second takes about 1500 seconds.
    // QualityScorer::scoreQuality also uses this scenario to simulate a start.
    case 3:
        return baseQualityStatus(withJob(o({{QStringLiteral("scored"), 1234},
                                            {QStringLiteral("weeded"), 0},
                                            {QStringLiteral("pending"), 18766}}),
                                         o({{QStringLiteral("state"), QStringLiteral("running")},
                                            {QStringLiteral("done"), 1234},
                                            {QStringLiteral("total"), 20000},
                                            {QStringLiteral("rate"), 12.5},
                                            {QStringLiteral("eta_s"), 1500},
                                            {QStringLiteral("started_at"), nowUnix - 99}})));
    // Keeps the base counts. A "done" job has no wording of its own in qualityResultLine, so the
    // line shows the totals, 12345 scored and 611 retired.
    case 4:
        return baseQualityStatus(withJob({}, o({{QStringLiteral("state"), QStringLiteral("done")},
                                                {QStringLiteral("done"), 12345},
                                                {QStringLiteral("total"), 12345},
                                                {QStringLiteral("rate"), 13.1},
                                                {QStringLiteral("started_at"), nowUnix - 960},
                                                {QStringLiteral("finished_at"), nowUnix - 20}})));
    // 4321 scored and 8024 pending add up to the job's 12345. The result line is "scoring stopped
    // at 4,321 / 12,345" in an English locale.
    case 5:
        return baseQualityStatus(withJob(o({{QStringLiteral("scored"), 4321},
                                            {QStringLiteral("weeded"), 0},
                                            {QStringLiteral("pending"), 8024}}),
                                         o({{QStringLiteral("state"), QStringLiteral("stopped")},
                                            {QStringLiteral("done"), 4321},
                                            {QStringLiteral("total"), 12345},
                                            {QStringLiteral("started_at"), nowUnix - 400},
                                            {QStringLiteral("finished_at"), nowUnix - 60}})));
    // 800 and 11545 again make 12345, but the result line shows the error text in place of any
    // count.
    case 6:
        return baseQualityStatus(
            withJob(o({{QStringLiteral("scored"), 800},
                       {QStringLiteral("weeded"), 0},
                       {QStringLiteral("pending"), 11545}}),
                    o({{QStringLiteral("state"), QStringLiteral("error")},
                       {QStringLiteral("done"), 800},
                       {QStringLiteral("total"), 12345},
                       {QStringLiteral("error"), QStringLiteral("the scorer stopped unexpectedly")},
                       {QStringLiteral("started_at"), nowUnix - 400},
                       {QStringLiteral("finished_at"), nowUnix - 60}})));
    // Differs from scenario 8 only in the format number.
    case 7:
        return incompatibleStatus(2);
    case 8:
        return incompatibleStatus(0);
    // Without a pack and with a source other than "pack", qualitySetupLine falls through to its
    // last form, which names the computer.
    case 9:
        return baseQualityStatus(o({{QStringLiteral("source"), QStringLiteral("env")},
                                    {QStringLiteral("pack"), QJsonValue::Null},
                                    {QStringLiteral("scored"), 1560},
                                    {QStringLiteral("weeded"), 47}}));
    default:
        return std::nullopt;
    }
}

std::optional<engine::LibQuality> qualityFromJson(const QJsonObject& status) {
    // The status is written to text and read back, so a simulation has to satisfy the same decoder
    // function as any JSON handed to it. The view below does not own its bytes, so this array must
    // live until the call returns.
    const QByteArray bytes = QJsonDocument(status).toJson(QJsonDocument::Compact);
    return engine::wire::readJsonObject(QByteArrayView(bytes), engine::decodeLibQuality);
}

std::optional<QString> qualityResultLine(const engine::LibQuality& q, const QLocale& locale) {
    // A failed or stopped job is tested before the totals, so its outcome is shown even when many
    // loops are already scored.
    if (q.job && q.job->state == QLatin1String("error")) {
        QString line = QStringLiteral("scoring stopped with an error");
        if (q.job->error) {
            line += QStringLiteral(": ") + *q.job->error;
        }
        return line;
    }
    if (q.job && q.job->state == QLatin1String("stopped")) {
        QString line = QStringLiteral("scoring stopped at ") + formatCount(q.job->done, locale);
        // A missing or zero total drops the second half, leaving "scoring stopped at 4,321".
        if (q.job->total && *q.job->total > 0) {
            line += QStringLiteral(" / ") + formatCount(*q.job->total, locale);
        }
        return line;
    }
    // None means there is no result to report, and qualityStatusLine then chooses its own words.
    if (q.scored < 1) {
        return std::nullopt;
    }
    QString line = formatCount(q.scored, locale) + QStringLiteral(" scored \u00b7 ") +
                   formatCount(q.weeded, locale) + QStringLiteral(" retired as low quality");
    if (q.pending > 0) {
        line += QStringLiteral(" \u00b7 ") + formatCount(q.pending, locale) +
                QStringLiteral(" not scored yet");
    }
    return line;
}

QString qualityStatusLine(const engine::LibQuality& q, const QLocale& locale) {
    if (const std::optional<QString> result = qualityResultLine(q, locale)) {
        return *result;
    }
    // By now no job has failed or stopped and nothing is scored, so the pending count alone
    // decides between the two remaining lines.
    if (q.pending < 1) {
        return QStringLiteral("Culvane ready \u00b7 nothing to score yet");
    }
    return loops(q.pending, locale) + QStringLiteral(" not scored yet");
}

QString qualitySetupLine(const engine::LibQuality& q, const QLocale& locale) {
    QString head;
    // A known version wins whatever the source says; a pack without one gets the bare name.
    if (q.pack && q.pack->version) {
        head = QStringLiteral("Culvane ") + *q.pack->version;
    } else if (q.source == QLatin1String("pack")) {
        head = QStringLiteral("Culvane");
    } else {
        head = QStringLiteral("Quality scorer set up on ") + thisComputer();
    }
    // Zero counts are kept here, giving "0 loops scored" where qualityResultLine would return
    // none.
    return head + QStringLiteral(" \u00b7 ") + loops(q.scored, locale) +
           QStringLiteral(" scored \u00b7 ") + formatCount(q.weeded, locale) +
           QStringLiteral(" retired");
}

QString qualityJobLine(const engine::LibQuality::Job& job, const QLocale& locale) {
    // A starting job shows no progress figures. Its total is put in front when present, even if it
    // is 0, while the progress line below needs a total above 0.
    if (job.isStarting()) {
        const QString ready = QStringLiteral("getting ready to listen");
        return job.total ? loops(*job.total, locale) + QStringLiteral(" \u00b7 ") + ready : ready;
    }
    QString line = formatCount(job.done, locale);
    if (job.total && *job.total > 0) {
        line += QStringLiteral(" / ") + formatCount(*job.total, locale);
    }
    QString left;
    // The job's own estimate is preferred. Otherwise the loops left are divided by the rate: 20000
    // less 1234 at 12.5 a second is about 1501 seconds. The checks keep the divisor above zero and
    // the remainder positive.
    if (job.etaS) {
        left = etaText(job.etaS);
    } else if (job.total && job.rate && *job.rate > 0 && job.done < *job.total) {
        left = etaText(static_cast<double>(*job.total - job.done) / *job.rate);
    }
    // The separator is added together with the time, so a line without an estimate does not end in
    // a stray dot.
    if (!left.isEmpty()) {
        line += QStringLiteral(" \u00b7 ") + left;
    }
    return line;
}

} // namespace library
