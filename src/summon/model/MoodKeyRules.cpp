/*
 * Turns pointer positions on the mood pad and key dial into mood values and keys, and turns those
 * back into dot positions and text. It keeps no state beyond constant tables built on first use. A
 * pad drag passes through share once per axis and is then rounded. A dial click goes through
 * dialPosition to tonicAtPosition, while dialRing tells which ring was hit. Tonics count semitones
 * up from C as 0, and the fifths tables share one index, the dial position, so their orders must
 * change together.
 */
#include "summon/model/MoodKeyRules.h"

#include "engine/wire/DecimalText.h"
#include "summon/model/CardHelpers.h"

#include <QList>
#include <algorithm>
#include <cmath>

namespace summon {

namespace {

// 0..1; a value that is not a number counts as 0.
double unit(double value) {
    // std::clamp would hand NaN straight back, because comparisons with it are false; infinities
    // need no test and clamp to an end.
    if (std::isnan(value)) {
        return 0;
    }
    return std::clamp(value, 0.0, 1.0);
}

// The pointer's share of the room between the insets.
double share(double along, double length) {
    // On a pad 224 wide the room is 200, so x = 62 gives 50 / 200 = 0.25. With less than 1 point
    // of room the bare offset is clamped instead, which avoids dividing by zero or a negative
    // number.
    double u = along - moodInset;
    const double room = length - 2 * moodInset;
    if (room >= 1) {
        u /= room;
    }
    return unit(u);
}

} // namespace

double roundHundredths(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    return std::round(value * 100.0) / 100.0; // halves away from zero
}

Mood moodFromDrag(QPointF point, QSizeF size) {
    const double intense = share(point.x(), size.width());
    const double v = share(point.y(), size.height());
    // y grows downwards, so the vertical share is flipped: a pointer at the top inset has v = 0
    // and brightness 1.
    return {roundHundredths(1.0 - v), roundHundredths(intense)};
}

QPointF moodDotCentre(double bright, double intense, QSizeF size) {
    return {moodInset + intense * (size.width() - 2 * moodInset),
            moodInset + (1.0 - bright) * (size.height() - 2 * moodInset)};
}

QString moodReadout(double bright, double intense) {
    return QStringLiteral("bright %1 \u00b7 intense %2")
        .arg(engine::wire::printfFixed(bright, 2))
        .arg(engine::wire::printfFixed(intense, 2));
}

QString moodWordsText(double bright, double intense) {
    const MoodWords words = moodLabels(bright, intense);
    return words.brightness + QStringLiteral(" \u00b7 ") + words.intensity;
}

const QList<int>& fifthsOrder() {
    // Each entry is the one before plus 7, modulo 12: 0, 7, then 14 which wraps to 2.
    static const QList<int> order{0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10, 5};
    return order;
}

const QStringList& fifthsMajorNames() {
    static const QStringList names{
        QStringLiteral("C"),       QStringLiteral("G"),       QStringLiteral("D"),
        QStringLiteral("A"),       QStringLiteral("E"),       QStringLiteral("B"),
        QStringLiteral("F\u266f"), QStringLiteral("D\u266d"), QStringLiteral("A\u266d"),
        QStringLiteral("E\u266d"), QStringLiteral("B\u266d"), QStringLiteral("F")};
    return names;
}

const QStringList& fifthsMinorNames() {
    static const QStringList names{
        QStringLiteral("Am"),       QStringLiteral("Em"),       QStringLiteral("Bm"),
        QStringLiteral("F\u266fm"), QStringLiteral("C\u266fm"), QStringLiteral("G\u266fm"),
        QStringLiteral("E\u266dm"), QStringLiteral("B\u266dm"), QStringLiteral("Fm"),
        QStringLiteral("Cm"),       QStringLiteral("Gm"),       QStringLiteral("Dm")};
    return names;
}

qint64 pitchClassOf(qint64 tonic) {
    // The % operator keeps the sign of its left side, so -1 % 12 is -1; adding 12 gives 11, and
    // the second % brings non-negative inputs back below 12.
    return ((tonic % 12) + 12) % 12;
}

QString noteName(qint64 tonic) {
    static const QStringList names{
        QStringLiteral("C"),       QStringLiteral("C\u266f"), QStringLiteral("D"),
        QStringLiteral("E\u266d"), QStringLiteral("E"),       QStringLiteral("F"),
        QStringLiteral("F\u266f"), QStringLiteral("G"),       QStringLiteral("A\u266d"),
        QStringLiteral("A"),       QStringLiteral("B\u266d"), QStringLiteral("B")};
    return names.at(pitchClassOf(tonic));
}

int dialPosition(QPointF point, QPointF centre) {
    const double degrees =
        std::atan2(point.y() - centre.y(), point.x() - centre.x()) * 180.0 / 3.14159265358979323846;
    if (!std::isfinite(degrees)) {
        return 0;
    }
    // atan2 gives 0 for straight right and, with y pointing down, grows clockwise. The quarter
    // turn moves zero to the top: straight up is -90 and becomes 0, straight left is 180 and
    // becomes 270.
    double a = degrees + 90.0;
    if (a < 0) {
        a += 360.0;
    }
    // Half a sector is added so that positions sit in the middle of their 30° range. At 350° the
    // sum is 365, which floors to 12, and the final % folds that back to position 0.
    return static_cast<int>(std::floor((a + 15.0) / 30.0)) % 12;
}

qint64 tonicAtPosition(int position, bool minor) {
    const int p = ((position % 12) + 12) % 12;
    const qint64 major = fifthsOrder().at(p);
    // Going up 9 semitones lands on the same pitch class as going down 3 but never goes negative:
    // position 0 is C, and its minor is 9, A.
    return minor ? (major + 9) % 12 : major;
}

qint64 tonicAfterFifths(qint64 tonic, int fifths) {
    // Both inputs are reduced before the multiplication, so large values cannot overflow. One
    // fifth down from C is 0 - 7 = -7, which wraps to 5, F.
    return pitchClassOf(pitchClassOf(tonic) + 7 * static_cast<qint64>(fifths % 12));
}

DialRing dialRing(double distance, double radius) {
    double d = distance;
    if (radius >= 1) {
        d /= radius;
    }
    if (std::isnan(d)) {
        return DialRing::outside;
    }
    // The limits are fractions of the radius. For a radius of 100, a distance of 49 is the middle,
    // 50 already the inner ring, 76 the outer ring, and 102 still counts as outer, slightly past
    // the rim.
    if (d < 0.5) {
        return DialRing::middle;
    }
    if (d < 0.76) {
        return DialRing::inner;
    }
    if (d <= 1.02) {
        return DialRing::outer;
    }
    return DialRing::outside;
}

bool dialTurns(QPointF translation) {
    return std::hypot(translation.x(), translation.y()) > dialTurnDistance;
}

QString relativeKeyText(qint64 tonic, bool minor) {
    if (minor) {
        // The sum may pass 11, and noteName wraps it: B minor is 11 + 3 = 14, which reads as D.
        return QStringLiteral("relative major: ") + noteName(pitchClassOf(tonic) + 3) +
               QStringLiteral(" MAJOR");
    }
    return QStringLiteral("relative minor: ") + noteName(pitchClassOf(tonic) + 9) +
           QStringLiteral(" MINOR");
}

} // namespace summon
