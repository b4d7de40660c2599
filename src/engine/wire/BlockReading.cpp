/*
 * Reads single JSON elements as numbers, flags, lists, maps and short texts, and splits paths into
 * parent and last component. The element readers give an empty optional for a value they can't
 * take, so a caller can tell a bad field from an empty one: an empty array gives an empty list,
 * not nothing. The containers check each value with strictWholeNumber or readBoolean, and the grid
 * reads each row with readCountMap, while flagOrNumber and lenientText try one reading after
 * another. The path helpers work on the text alone and don't touch the disk.
 */
#include "engine/wire/BlockReading.h"

#include "engine/wire/EngineText.h"
#include "engine/wire/Lenient.h"
#include "engine/wire/TextPool.h"

#include <QLocale>
#include <cmath>

namespace engine::blocks {

namespace {

constexpr double wholeLimit = 1e9;

QString keyText(std::string_view key) {
    return wire::textFromUtf8(key);
}

} // namespace

std::optional<qint64> strictWholeNumber(simdjson::dom::element value) {
    if (!wire::isNumber(value)) {
        return std::nullopt;
    }
    const double x = wire::realValue(value);
    // These tests come before the cast because converting a double outside the range of qint64 is
    // undefined. The limit itself passes: 1e9 is taken, 1e9 + 1 isn't; 3.0 gives 3 and 2.5 gives
    // nothing.
    if (!std::isfinite(x) || std::fabs(x) > wholeLimit || std::floor(x) != x) {
        return std::nullopt;
    }
    return static_cast<qint64>(x);
}

std::optional<bool> flagOrNumber(simdjson::dom::element value) {
    if (const std::optional<bool> flag = wire::readBoolean(value)) {
        return flag;
    }
    if (const std::optional<qint64> number = wire::lenientInt(value)) {
        return *number != 0;
    }
    return std::nullopt;
}

std::optional<QList<qint64>> readWholeList(simdjson::dom::element value) {
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    QList<qint64> numbers;
    numbers.reserve(static_cast<qsizetype>(array.size()));
    for (const simdjson::dom::element element : array) {
        const std::optional<qint64> number = strictWholeNumber(element);
        if (!number) {
            return std::nullopt;
        }
        numbers.append(*number);
    }
    return numbers;
}

std::optional<QMap<QString, qint64>> readCountMap(simdjson::dom::element value) {
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    QMap<QString, qint64> counts;
    for (const simdjson::dom::key_value_pair entry : object) {
        const std::optional<qint64> number = strictWholeNumber(entry.value);
        if (!number) {
            return std::nullopt;
        }
        // insert replaces an earlier value, so the last of a repeated key stays: {"a":1,"a":2}
        // gives 2.
        counts.insert(keyText(entry.key), *number);
    }
    return counts;
}

std::optional<QMap<QString, QMap<QString, qint64>>> readCountGrid(simdjson::dom::element value) {
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    QMap<QString, QMap<QString, qint64>> grid;
    for (const simdjson::dom::key_value_pair entry : object) {
        std::optional<QMap<QString, qint64>> row = readCountMap(entry.value);
        if (!row) {
            return std::nullopt;
        }
        // A repeated row name replaces the whole earlier row; the two aren't merged.
        grid.insert(keyText(entry.key), std::move(*row));
    }
    return grid;
}

std::optional<QMap<QString, bool>> readBooleanMap(simdjson::dom::element value) {
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    QMap<QString, bool> flags;
    for (const simdjson::dom::key_value_pair entry : object) {
        const std::optional<bool> flag = wire::readBoolean(entry.value);
        if (!flag) {
            return std::nullopt;
        }
        flags.insert(keyText(entry.key), *flag);
    }
    return flags;
}

QString shortestRealText(double x) {
    if (!std::isfinite(x)) {
        return std::isnan(x) ? QStringLiteral("nan")
                             : (x > 0 ? QStringLiteral("inf") : QStringLiteral("-inf"));
    }
    const double magnitude = std::fabs(x);
    // Zero is tested apart because it lies below 1e-4 and would otherwise take the exponent form.
    // 9e15 gives "9000000000000000.0", 1e16 gives "1e+16".
    if (x == 0 || (magnitude >= 1e-4 && magnitude < 1e16)) {
        QString text = QString::number(x, 'f', QLocale::FloatingPointShortest);
        if (!text.contains(QLatin1Char('.'))) {
            text += QStringLiteral(".0");
        }
        return text;
    }
    return QString::number(x, 'e', QLocale::FloatingPointShortest);
}

std::optional<QString> lenientText(simdjson::dom::element value, qsizetype limit) {
    std::optional<QString> text = wire::readText(value);
    if (!text) {
        const std::optional<double> number = wire::lenientDouble(value);
        if (!number) {
            return std::nullopt;
        }
        // The magnitude test also keeps the cast in range. 3.0 gives "3", while 1e9 takes the
        // other branch and gives "1000000000.0".
        if (std::floor(*number) == *number && std::fabs(*number) < 1e9) {
            text = QString::number(static_cast<qint64>(*number));
        } else {
            text = shortestRealText(*number);
        }
    }
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    // Trimming comes before the cut, so leading spaces don't use up the limit.
    return firstCharacters(trimmed, limit);
}

QString lastPathComponent(const QString& path) {
    qsizetype end = path.size();
    // Stopping at one character keeps a path made only of separators from shrinking to nothing:
    // "//" ends as "/".
    while (end > 1 && path.at(end - 1) == QLatin1Char('/')) {
        --end;
    }
    if (end == 1 && path.at(0) == QLatin1Char('/')) {
        return QStringLiteral("/");
    }
    const QStringView trimmed = QStringView(path).left(end);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    // Without a separator lastIndexOf gives -1, so mid(0) takes the whole name. "/a/b/" is first
    // shortened to "/a/b" and then gives "b".
    return trimmed.mid(slash + 1).toString();
}

QString deletingLastPathComponent(const QString& path) {
    qsizetype end = path.size();
    while (end > 1 && path.at(end - 1) == QLatin1Char('/')) {
        --end;
    }
    const QStringView trimmed = QStringView(path).left(end);
    if (trimmed == QLatin1String("/")) {
        return QStringLiteral("/");
    }
    qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        return {};
    }
    // Steps back over doubled separators: in "/a//b.wav" slash goes from 3 to 2, and the result is
    // "/a" rather than "/a/".
    while (slash > 0 && trimmed.at(slash - 1) == QLatin1Char('/')) {
        --slash;
    }
    return slash == 0 ? QStringLiteral("/") : trimmed.left(slash).toString();
}

} // namespace engine::blocks
