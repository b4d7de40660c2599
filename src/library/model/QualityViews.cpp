/*
 * Turns a scorer status into plain values for two views, without keeping state between calls. A
 * builder function takes the status and a few flags, picks a form by testing the job state or
 * availability, and returns a fresh struct whose defaults stand for whatever was not filled. The
 * wording of status, set-up and job lines is delegated to the text functions, while fixed phrases
 * come from the word constants. The toVariantMap methods then flatten a struct into string-keyed
 * values, with enums written as names.
 */
#include "library/model/QualityViews.h"

#include "library/model/QualityTexts.h"

#include <algorithm>

namespace library {

namespace {

// False when there is no job at all, so a true result also lets the caller dereference q.job.
bool jobIn(const engine::LibQuality& q, const char* state) {
    return q.job && q.job->state == QLatin1String(state);
}

QString tildeHome(const QString& path, const QString& home) {
    // The slash keeps a sibling folder from matching: with home /home/al, /home/al/pack becomes
    // ~/pack, while /home/alan/pack stays whole. An empty home or a bare root is not abbreviated.
    if (!home.isEmpty() && home != QLatin1String("/") &&
        (path == home || path.startsWith(home + u'/'))) {
        return u'~' + path.mid(home.size());
    }
    return path;
}

// The default symbol leaves the switch by break, so the function still returns a name after it.
// With no default label, a compiler can warn about an unhandled enumerator.
QString symbolName(QualityLineView::Symbol symbol) {
    switch (symbol) {
    case QualityLineView::Symbol::Error:
        return QStringLiteral("error");
    case QualityLineView::Symbol::AllScored:
        return QStringLiteral("allScored");
    case QualityLineView::Symbol::Sparkles:
        break;
    }
    return QStringLiteral("sparkles");
}

QString formName(QualityPrefsView::Form form) {
    switch (form) {
    case QualityPrefsView::Form::Ready:
        return QStringLiteral("ready");
    case QualityPrefsView::Form::Incompatible:
        return QStringLiteral("incompatible");
    case QualityPrefsView::Form::NotSetUp:
        break;
    }
    return QStringLiteral("notSetUp");
}

// An absent text becomes an invalid QVariant, which stays distinct from a text that is present but
// empty.
QVariant optionalText(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant();
}

} // namespace

QualityLineView qualityLineView(const engine::LibQuality& q, bool stopAsked, bool scanning,
                                const QLocale& locale) {
    QualityLineView view;
    view.running = jobIn(q, "running");
    if (view.running) {
        const engine::LibQuality::Job& job = *q.job;
        view.label = stopAsked ? QStringLiteral("STOPPING") : QStringLiteral("SCORING QUALITY");
        view.jobText = qualityJobLine(job, locale);
        view.stopTitle = stopAsked ? QStringLiteral("STOPPING") : QStringLiteral("STOP");
        view.stopEnabled = !stopAsked;
        // Without a total of at least 1 the progress stays 0, which also avoids dividing by zero.
        // Done 3 of 4 gives 0.75; done 5 of 4 is capped at 1.
        if (job.total && *job.total >= 1) {
            view.progress =
                std::min(static_cast<double>(job.done) / static_cast<double>(*job.total), 1.0);
        }
    }
    view.error = jobIn(q, "error");
    // Nothing pending is not enough: with 0 scored and 0 pending the symbol stays Sparkles and
    // scoring stays enabled unless a scan runs.
    const bool allScored = q.scored > 0 && q.pending == 0;
    view.symbol = view.error  ? QualityLineView::Symbol::Error
                  : allScored ? QualityLineView::Symbol::AllScored
                              : QualityLineView::Symbol::Sparkles;
    // The resting fields are filled while a job runs too, so scoreEnabled does not tell whether
    // one is running.
    view.statusText = qualityStatusLine(q, locale);
    view.scoreEnabled = !allScored && !scanning;
    view.scoreHelp = QLatin1String(allScored  ? qualitywords::allScoredHelp
                                   : scanning ? qualitywords::scanningHelp
                                              : qualitywords::scoreHelp);
    return view;
}

QVariantMap QualityLineView::toVariantMap() const {
    return {{QStringLiteral("running"), running},
            {QStringLiteral("label"), label},
            {QStringLiteral("jobText"), jobText},
            {QStringLiteral("stopTitle"), stopTitle},
            {QStringLiteral("stopEnabled"), stopEnabled},
            {QStringLiteral("progress"), progress},
            {QStringLiteral("symbol"), symbolName(symbol)},
            {QStringLiteral("error"), error},
            {QStringLiteral("statusText"), statusText},
            {QStringLiteral("scoreEnabled"), scoreEnabled},
            {QStringLiteral("scoreHelp"), scoreHelp}};
}

QualityPrefsView qualityPrefsView(const std::optional<engine::LibQuality>& q,
                                  std::optional<bool> autoScoreSent,
                                  const std::optional<QString>& qualityNote, const QString& home,
                                  const QLocale& locale) {
    QualityPrefsView view;
    // Availability wins over an incompatible entry. No status, or one with neither, leaves the
    // NotSetUp default.
    if (q && q->available) {
        view.form = QualityPrefsView::Form::Ready;
        view.setupLine = qualitySetupLine(*q, locale);
        if (jobIn(*q, "running")) {
            view.scoringNow =
                QStringLiteral("scoring now \u00b7 ") + qualityJobLine(*q->job, locale);
        }
        // A choice already sent overrides the status, so the switch shows it even while the status
        // still reports the old value.
        view.autoScore = autoScoreSent.value_or(q->autoScore);
        view.note = qualityNote;
    } else if (q && q->incompatible) {
        view.form = QualityPrefsView::Form::Incompatible;
        const std::optional<qint64> format = q->incompatible->format;
        // Format 2 or higher picks newerVelmorin; format 1, lower or absent picks newerCulvane.
        view.incompatibleMessage = QLatin1String(
            format && *format > 1 ? qualitywords::newerVelmorin : qualitywords::newerCulvane);
        if (q->incompatible->path) {
            view.incompatiblePath = tildeHome(*q->incompatible->path, home);
        }
    }
    return view;
}

QVariantMap QualityPrefsView::toVariantMap() const {
    return {{QStringLiteral("form"), formName(form)},
            {QStringLiteral("setupLine"), setupLine},
            {QStringLiteral("scoringNow"), optionalText(scoringNow)},
            {QStringLiteral("autoScore"), autoScore},
            {QStringLiteral("note"), optionalText(note)},
            {QStringLiteral("incompatibleMessage"), incompatibleMessage},
            {QStringLiteral("incompatiblePath"), optionalText(incompatiblePath)}};
}

} // namespace library
