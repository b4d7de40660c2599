/*
 * Turns lane, recording and export state into the texts the panel shows, plus a few numbers such
 * as the meter fraction and the dip strength. The functions keep no state between calls: each
 * result follows from the arguments and fixed tables. Missing values select a shorter or more
 * general wording instead of a made-up number.
 */
#include "lanes/model/LaneTexts.h"

#include "engine/model/LaneTables.h"
#include "engine/wire/DecimalText.h"
#include "engine/wire/EngineText.h"
#include "lanes/model/DbLabel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lanes {

double meterFraction(double level) {
    // Written as a negated comparison so that NaN also gives an empty meter. Above silence the
    // square root lifts quiet levels: 0.25 fills half the bar.
    if (!(level > 0)) {
        return 0;
    }
    return std::min(std::sqrt(level), 1.0);
}

QString noteName(int pitchClass) {
    static const std::array<const char16_t*, 12> names = {u"C",  u"C♯", u"D",  u"E♭", u"E",  u"F",
                                                          u"F♯", u"G",  u"A♭", u"A",  u"B♭", u"B"};
    // C++ keeps the sign of a remainder, so 12 is added and the remainder taken again: -1 becomes
    // 11, "B", and the index stays within the table.
    const int pc = ((pitchClass % 12) + 12) % 12;
    return QString::fromUtf16(names.at(static_cast<size_t>(pc)));
}

namespace {

QString wholePercent(double fraction) {
    // Rounds down, so a value just under a threshold is not shown as having reached it. The tiny
    // addition makes up for binary fractions: 0.29 * 100 comes out slightly below 29 and would
    // otherwise read 28.
    return QString::number(static_cast<qint64>(std::floor(fraction * 100 + 1e-9)));
}

} // namespace

KeyBadgeText keyBadgeText(const engine::DetectedKey& key, std::optional<double> inSongKey,
                          const QString& songKey, bool songMinor) {
    KeyBadgeText out;
    // The share of the take that sits in the song's key decides when it is known, with 0.6 itself
    // counting as a fit. Otherwise tonic and mode must both match, so an A minor take in a C major
    // song clashes by this fallback although the two keys share their notes. A song key that
    // yields no pitch class also clashes.
    if (inSongKey) {
        out.fits = *inSongKey >= 0.6;
    } else {
        const std::optional<int> pc = engine::pitchClassFromName(songKey);
        out.fits = pc && *pc == ((key.tonic % 12) + 12) % 12 && key.minor == songMinor;
    }
    out.unsure = key.confidence < 0.35;
    // The name without the question mark is kept apart because the help text gives the confidence
    // as a number instead. With tonic 3, minor, confidence 0.3 and a share of 0.7, the badge reads
    // "E♭ minor? · in key" and the help says 30% and 70%.
    const QString name = noteName(static_cast<int>(key.tonic % 12)) + u' ' +
                         (key.minor ? QStringLiteral("minor") : QStringLiteral("major"));
    out.name = name + (out.unsure ? QStringLiteral("?") : QString());
    out.text = out.name + QStringLiteral(" · ") +
               (out.fits ? QStringLiteral("in key") : QStringLiteral("clashes"));
    out.help = QStringLiteral("This take sounds like ") + name + QStringLiteral(" (confidence ") +
               wholePercent(key.confidence) + QStringLiteral("%). The song is ") + songKey + u' ' +
               (songMinor ? QStringLiteral("minor") : QStringLiteral("major"));
    if (inSongKey) {
        out.help += QStringLiteral(": ") + wholePercent(*inSongKey) +
                    QStringLiteral("% of the take sits in it.");
    } else {
        out.help += u'.';
    }
    return out;
}

QString stretchedHelp(std::optional<double> stretch) {
    // Starts with a space because it follows either "Played" or the percentage.
    const QString rest = QStringLiteral(
        " away from its own tempo: the song's tempo changed. Your audio is kept, only stretched.");
    if (!stretch) {
        return QStringLiteral("Played") + rest;
    }
    // The stretch is a signed fraction, not a ratio: 0.05 reads "+5.0%", and 0 means the take's
    // own tempo.
    const double pct = *stretch * 100;
    return QStringLiteral("Played ") + engine::wire::printfSigned(pct, 1) + u'%' + rest;
}

QString faderHelp(const QString& role, double gainDb, double defaultDb, bool enabled) {
    QString out = engine::laneLabel(role) + u' ' + dbLabel(gainDb) +
                  QStringLiteral(" dB · click or drag (Shift fine), ") +
                  QStringLiteral("Alt-click, Meta-click or double-click: ") + dbLabel(defaultDb) +
                  QStringLiteral(" dB (role default)");
    // The gain and the gestures are described even when the fader is disabled; the reason is added
    // at the end.
    if (!enabled) {
        out += QStringLiteral(". Faders need a newer sound engine.");
    }
    return out;
}

QString muteHelp(const QString& role, bool muted) {
    return muted ? QStringLiteral("Unmute ") + engine::laneLabel(role)
                 : QStringLiteral("Mute ") + engine::laneLabel(role) + QStringLiteral(" (instant)");
}

QString soloHelp(const QString& role, bool soloed) {
    return soloed ? QStringLiteral("Unsolo")
                  : QStringLiteral("Solo ") + engine::laneLabel(role) +
                        QStringLiteral(" (solo-in-place)");
}

QString toggleWord(bool active, std::optional<bool> pendingWant) {
    // A pending request outranks the lane's state, so the word names what was asked for until the
    // request is cleared. With nothing pending it names what a click would do.
    if (pendingWant) {
        return *pendingWant ? QStringLiteral("START") : QStringLiteral("STOP");
    }
    return active ? QStringLiteral("STOP") : QStringLiteral("START");
}

QString toggleHelp(const QString& role, bool active) {
    return active ? QStringLiteral("Stop ") + engine::laneLabel(role) +
                        QStringLiteral(" on the next bar (it keeps its place in the loop)")
                  : QStringLiteral("Start ") + engine::laneLabel(role) +
                        QStringLiteral(" on the next bar, in phase");
}

QString recHeaderHelp(const QString& title) {
    return QStringLiteral("The next take (") + title +
           QStringLiteral("): input, monitoring and latency");
}

QString stemsDetail(int laneCount) {
    // With no lanes to count, the text describes the export in general terms.
    if (laneCount <= 0) {
        return QStringLiteral("mix.wav + one WAV per lane");
    }
    return QStringLiteral("mix.wav + ") + QString::number(laneCount) +
           QStringLiteral(" lane WAVs, aligned");
}

QString monitorStatus(bool hasInput, bool monitorOn, std::optional<double> monitorLatencyMs) {
    // The order matters: a missing input hides the monitor switch's state, and a latency is shown
    // only when monitoring is on. A latency of 12.4 reads "monitoring · 12 ms".
    if (!hasInput) {
        return QStringLiteral("choose an input first");
    }
    if (!monitorOn) {
        return QStringLiteral("off · you hear only the song");
    }
    if (!monitorLatencyMs) {
        return QStringLiteral("monitoring");
    }
    return QStringLiteral("monitoring · ") + engine::wire::printfFixed(*monitorLatencyMs, 0) +
           QStringLiteral(" ms");
}

QString latencyLine(std::optional<double> compensationMs, bool hasInput,
                    std::optional<double> inputLatencyMs) {
    // Compensation takes precedence and is shown even without an input. The raw input latency
    // needs an input, and when neither applies the line is empty.
    if (compensationMs) {
        return QStringLiteral("takes shifted ") + engine::wire::printfFixed(*compensationMs, 1) +
               QStringLiteral(" ms earlier (latency compensation)");
    }
    if (hasInput && inputLatencyMs) {
        return QStringLiteral("input latency ") + engine::wire::printfFixed(*inputLatencyMs, 1) +
               QStringLiteral(" ms");
    }
    return {};
}

QString trimValueText(double ms) {
    // "%+.0f ms", a half to the even neighbour as printf rounds it; a small
    // negative trim that rounds to nothing shows "+0", not "-0".
    QString digits = engine::wire::printfSigned(ms, 0);
    if (digits == QLatin1String("-0")) {
        digits = QStringLiteral("+0");
    }
    return digits + QStringLiteral(" ms");
}

QString compensationLine(double compMs) {
    return QStringLiteral("compensation now ") + engine::wire::printfFixed(compMs, 1) +
           QStringLiteral(" ms (devices' reported latency + trim)");
}

QString vocalSpaceHelp(bool present, bool on, bool automatic) {
    if (!present) {
        return QStringLiteral("Vocal space needs a newer sound engine");
    }
    // The switch and the automatic mode are independent, which gives four openings; the
    // explanation after them is shared.
    const QString state = on ? (automatic ? QStringLiteral("On (automatic: a YOU lane is armed).")
                                          : QStringLiteral("On for this song."))
                             : (automatic ? QStringLiteral("Off (automatic: comes on when you "
                                                           "arm a YOU lane).")
                                          : QStringLiteral("Off for this song."));
    return state +
           QStringLiteral(
               " Leaves room for the voice: no new lead or vocal parts, darker pads and chords, "
               "one layer less in verses and choruses, and a gentle 2.5 kHz dip on the melodic "
               "lanes while you sing.") +
           QStringLiteral(" Click to switch; Alt-click, Meta-click or right-click for automatic.");
}

double vocalSpaceDip(bool dipActive, double dipDb) {
    // A dip of -4 dB or deeper gives full strength, -2 dB gives 0.5, and a positive value is held
    // at 0.
    return dipActive ? std::clamp(dipDb * -0.25, 0.0, 1.0) : 0.0;
}

} // namespace lanes
