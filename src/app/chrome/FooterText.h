#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

namespace app {

// What the footer's status dot and text read.
struct FooterStatusInput {
    bool connected = false;
    bool stale = false;
    bool reviewActive = false; // listening back
    bool songComplete = false;
    bool running = false;
    QString transport;
};

struct FooterStatus {
    QString text;
    QColor dot;
    QColor textColor;
    bool operator==(const FooterStatus&) const = default;
};

// The status ladder: the first condition that holds names the text and colours.
FooterStatus footerStatus(const FooterStatusInput& input);

// "A" in minor shows as "Am"; a major key as it is.
QString footerKeyText(const QString& key, bool minor);
// "verse · bars 17–24" for a section from bar index 16 over 8 bars.
QString footerSectionText(const QString& section, qint64 start, qint64 bars);
QString footerDropoutsText(qint64 underruns);
// Dropouts turn pink from the first one on.
QColor footerDropoutsColor(qint64 underruns);
// "latency 12.3 ms", a full stop as separator whatever the locale.
QString footerLatencyText(double latencyMs);
QString footerDriveTooltip(const QString& message);

// The last slot before the meter: the recording mock's badge, nothing, or the
// note that the engine is too old.
enum class FooterEngineNote { MockRec, None, NeedsNewer };
FooterEngineNote footerEngineNote(bool mockRec, bool newFields, bool engineHasTransport,
                                  bool engineHasRecording);

// The master meter is live with a meter-capable engine or the recording mock.
bool masterMeterLive(bool engineHasMixer, bool mockRec);
QString masterMeterTooltip(bool live);

} // namespace app
