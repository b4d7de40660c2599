/*
 * Decides what the footer says and in which colour, from plain values and without state, so the
 * same input gives the same answer. The status is a ladder of early returns whose order is the
 * priority: connection trouble first, then listening back, then the song's own state. The other
 * functions format single footer slots or choose which note and meter text apply.
 */
#include "app/chrome/FooterText.h"

#include "engine/wire/DecimalText.h"
#include "ui/Colors.h"

namespace app {

FooterStatus footerStatus(const FooterStatusInput& input) {
    const QColor plain = ui::whiteOpacity(ui::whites::white60);
    // The dot keeps showing whether sound runs even where the text is about something else: aqua
    // while running, cyan otherwise.
    const QColor byRunning = ui::color24(input.running ? ui::rgb::aqua : ui::rgb::cyan);
    if (!input.connected) {
        return {QStringLiteral("reconnecting…"), ui::color24(ui::rgb::pink),
                ui::color24(ui::rgb::pink, 0.95)};
    }
    if (input.stale) {
        return {QStringLiteral("the sound engine is not responding"), ui::color24(ui::rgb::pink),
                ui::color24(ui::rgb::pink, 0.95)};
    }
    // Must come before the two single checks below, which would each hide this combined case.
    if (input.reviewActive && input.songComplete) {
        return {QStringLiteral("listening to the finished song"), byRunning, plain};
    }
    if (input.reviewActive) {
        return {QStringLiteral("listening · nothing is recorded"), byRunning, plain};
    }
    if (input.songComplete) {
        return {QStringLiteral("song complete"), byRunning, plain};
    }
    // Tested before running, so a paused transport reads "paused" even if running is still set;
    // the dot is then aqua.
    if (input.transport == QLatin1String("paused")) {
        return {QStringLiteral("paused"), byRunning, plain};
    }
    if (input.running) {
        return {QStringLiteral("playing"), ui::color24(ui::rgb::aqua), plain};
    }
    return {QStringLiteral("ready"), ui::color24(ui::rgb::cyan), plain};
}

QString footerKeyText(const QString& key, bool minor) {
    return minor ? key + QLatin1Char('m') : key;
}

QString footerSectionText(const QString& section, qint64 start, qint64 bars) {
    // start counts from 0 but bars are shown from 1, so the last bar is start + bars with no
    // further 1: start 0 over 4 bars reads 1–4.
    return section + QStringLiteral(" · bars ") + QString::number(start + 1) + QChar(0x2013) +
           QString::number(start + bars);
}

QString footerDropoutsText(qint64 underruns) {
    return QStringLiteral("dropouts ") + QString::number(underruns);
}

QColor footerDropoutsColor(qint64 underruns) {
    return underruns < 1 ? ui::whiteOpacity(ui::whites::white60) : ui::color24(ui::rgb::pink, 0.95);
}

QString footerLatencyText(double latencyMs) {
    return QStringLiteral("latency ") + engine::wire::printfFixed(latencyMs, 1) +
           QStringLiteral(" ms");
}

QString footerDriveTooltip(const QString& message) {
    return message +
           QStringLiteral(". The keys light by themselves when the drive is back (checked every "
                          "few seconds).");
}

FooterEngineNote footerEngineNote(bool mockRec, bool newFields, bool engineHasTransport,
                                  bool engineHasRecording) {
    // The mock's badge wins whatever the engine offers.
    if (mockRec) {
        return FooterEngineNote::MockRec;
    }
    // One missing capability is enough to fall through to the note about a newer engine.
    if (newFields && engineHasTransport && engineHasRecording) {
        return FooterEngineNote::None;
    }
    return FooterEngineNote::NeedsNewer;
}

bool masterMeterLive(bool engineHasMixer, bool mockRec) {
    return engineHasMixer || mockRec;
}

QString masterMeterTooltip(bool live) {
    return live ? QStringLiteral("Master output, post-fader peak")
                : QStringLiteral("Master meter: needs a newer sound engine");
}

} // namespace app
