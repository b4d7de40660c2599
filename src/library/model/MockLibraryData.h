#pragma once

// The made-up library behind the mock: its 48 files, a file as a browse row
// with the user's corrections, a browse page, and the health report of a
// scene. Loose dictionaries with the engine's snake_case keys, because they
// are read by the same decoders as the engine's answers. Numbers keep their
// kind: whole numbers are integers, tempos and confidences reals.

#include <QHash>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace library::mockdata {

// A JSON null value (an explicit null entry, not a missing key).
QVariant null();
bool isNull(const QVariant& value);
bool isInt(const QVariant& value);
bool isDouble(const QVariant& value);
bool isString(const QVariant& value);
bool isBool(const QVariant& value);

// The simulated file list, sorted by lower-cased name.
QVariantList mockFiles();

// One file with the user's corrections (by file id) applied.
QVariantMap fileRow(const QVariantMap& file, const QHash<qint64, QVariantMap>& overrides);

// The first page of the files that pass the request's filters.
QVariantMap browsePage(const QVariantMap& request, const QString& scene, bool hasFolders,
                       const QVariantList& files, const QHash<qint64, QVariantMap>& overrides);

// The health report of a scene; it depends on the scene alone.
QVariantMap scanSummary(const QString& scene, double nowUnix, const QLocale& locale = QLocale());

} // namespace library::mockdata
