/*
 * Guesses a seed's tempo and key from its file name alone. The folder and extension are removed
 * first, then tempo and key are searched for independently, so either may be found without the
 * other.
 */
#include "summon/model/SeedFileName.h"

#include "engine/wire/BlockReading.h"
#include "engine/wire/EngineText.h"

#include <QLocale>
#include <QRegularExpression>

namespace summon {

namespace {

// The last path component without its extension (a leading dot is part of
// the name, not an extension).
QString bareName(const QString& path) {
    const QString name = engine::blocks::lastPathComponent(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at the very end is kept as well, since no extension follows it.
    return dot > 0 && dot < name.size() - 1 ? name.left(dot) : name;
}

std::optional<double> tempoIn(const QString& name) {
    static const QRegularExpression tempo(QStringLiteral("(\\d{2,3})\\s*-?\\s*bpm"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = tempo.match(name);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    QString digits;
    // The whole match is filtered, so "120 - BPM" leaves "120". Only the first match is tried: if
    // it is out of range, a later tempo in the name is not considered.
    for (const QChar c : match.capturedView()) {
        if (c.isDigit()) {
            digits.append(c);
        }
    }
    bool ok = false;
    const double x = QLocale::c().toDouble(digits, &ok);
    if (!ok || x < 50 || x > 200) {
        return std::nullopt;
    }
    return x;
}

} // namespace

engine::SeedDetected analyseFileName(const QString& path) {
    const QString name = bareName(path);
    engine::SeedDetected detected;
    detected.bpm = tempoIn(name);
    detected.confidence = detected.bpm ? 0.8 : 0.3;

    // The capital letter must follow a separator or the start, and the key must end at a
    // separator, dot or the end. "Loop_Am_120bpm" gives A and "m", while the B of "Bass" is passed
    // over.
    static const QRegularExpression key(
        QStringLiteral("(?:^|[\\s_\\-])([A-G])(#|b|\u266F|\u266D)?[\\s_]?"
                       "(Min|min|Minor|minor|m|Maj|maj|Major|major)?(?=[\\s_\\-.]|$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    QRegularExpressionMatch last;
    QRegularExpressionMatchIterator matches = key.globalMatch(name);
    while (matches.hasNext()) {
        // The last match wins: "A_Loop_Cm" is read as C minor, not A.
        last = matches.next();
    }
    if (last.hasMatch()) {
        qint64 tonic = engine::pitchClassFromName(last.captured(1)).value_or(0);
        if (last.hasCaptured(2)) {
            const QString accidental = last.captured(2);
            tonic +=
                accidental == QLatin1String("#") || accidental == QStringLiteral("\u266F") ? 1 : -1;
        }
        // An accidental can step outside the octave, as with C flat or B sharp, so the sum is
        // wrapped again.
        detected.tonic = engine::blocks::pitchClassOf(tonic);
        // A key without a mode word counts as major. Lowering the case lets one prefix cover
        // "Maj", "maj", "Major" and "major"; the other words the pattern allows all mean minor.
        detected.minor =
            last.hasCaptured(3) && !last.captured(3).toLower().startsWith(QLatin1String("maj"));
    }
    return detected;
}

} // namespace summon
