#pragma once

// Optional values as test-data columns, declared once for every test that
// takes them.

#include <QMetaType>
#include <QString>
#include <optional>

Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)
