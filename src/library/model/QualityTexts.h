#pragma once

// The loop-quality scorer's texts (status, set-up, job and outcome lines) and
// the app-side simulated statuses of its nine scenarios.

#include "engine/wire/LibraryWire.h"

#include <QJsonObject>
#include <QLocale>
#include <QString>
#include <optional>

namespace library {

// The base status that most scenarios start from, with `overrides` laid over
// it key by key.
QJsonObject baseQualityStatus(const QJsonObject& overrides = {});

// The simulated status of a scenario 1 to 9, in the engine's snake_case
// form; nothing for any other number. `nowUnix` dates the scenarios' jobs.
std::optional<QJsonObject> mockQualityStatus(int scenario, double nowUnix);

// A status dictionary read by the library decoding rules, through JSON.
std::optional<engine::LibQuality> qualityFromJson(const QJsonObject& status);

// The outcome of the last job, or the totals; nothing when nothing is scored.
std::optional<QString> qualityResultLine(const engine::LibQuality& q,
                                         const QLocale& locale = QLocale());
// The one-line status of the Library's scorer row.
QString qualityStatusLine(const engine::LibQuality& q, const QLocale& locale = QLocale());
// The head line of the preferences' scorer rows.
QString qualitySetupLine(const engine::LibQuality& q, const QLocale& locale = QLocale());
// The progress of a running scoring job.
QString qualityJobLine(const engine::LibQuality::Job& job, const QLocale& locale = QLocale());

} // namespace library
