/*
 * Gives QML views one place to ask for the texts, colours and layout rules of the footer, top bar
 * and toasts. It holds no state: the calls are static and pass their arguments to free functions,
 * and what QML cannot take directly is repacked, structs as maps and a scoped enum as a plain int.
 * Where a method shares its name with the free function behind it, the call needs the app::
 * prefix, or it would find the method itself.
 */
#include "app/chrome/Chrome.h"

#include "app/chrome/FooterText.h"
#include "app/chrome/ToastStyle.h"
#include "app/chrome/TopBarText.h"

#include <QKeySequence>
#include <QVariantMap>

namespace app {

Chrome::Chrome(QObject* parent)
    : QObject(parent) {}

QVariantMap Chrome::footerStatus(bool connected, bool stale, bool reviewActive, bool songComplete,
                                 const QString& transport, bool running) {
    // The values follow the field order of FooterStatusInput, where running comes before
    // transport, unlike in this method's parameters.
    const FooterStatus status =
        app::footerStatus({connected, stale, reviewActive, songComplete, running, transport});
    // Views read these keys by name, so renaming one breaks them without a compile error.
    return {{QStringLiteral("text"), status.text},
            {QStringLiteral("dot"), status.dot},
            {QStringLiteral("textColor"), status.textColor}};
}

QString Chrome::footerKey(const QString& key, bool minor) {
    return footerKeyText(key, minor);
}

QString Chrome::footerSection(const QString& section, qint64 start, qint64 bars) {
    return footerSectionText(section, start, bars);
}

QString Chrome::footerDropouts(qint64 underruns) {
    return footerDropoutsText(underruns);
}

QColor Chrome::footerDropoutsColor(qint64 underruns) {
    return app::footerDropoutsColor(underruns);
}

QString Chrome::footerLatency(double latencyMs) {
    return footerLatencyText(latencyMs);
}

QString Chrome::footerDriveTooltip(const QString& message) {
    return app::footerDriveTooltip(message);
}

int Chrome::footerEngineNote(bool mockRec, bool newFields, bool engineHasTransport,
                             bool engineHasRecording) {
    // Maps the scoped enum to the one registered with QML. NeedsNewer leaves the switch and shares
    // the final return, so every path gives a value.
    switch (app::footerEngineNote(mockRec, newFields, engineHasTransport, engineHasRecording)) {
    case FooterEngineNote::MockRec:
        return MockRecBadge;
    case FooterEngineNote::None:
        return NoNote;
    case FooterEngineNote::NeedsNewer:
        break;
    }
    return NeedsNewerEngine;
}

bool Chrome::meterLive(bool engineHasMixer, bool mockRec) {
    return masterMeterLive(engineHasMixer, mockRec);
}

QString Chrome::meterTooltip(bool live) {
    return masterMeterTooltip(live);
}

bool Chrome::topBarCompact(double surfaceWidth) {
    return app::topBarCompact(surfaceWidth);
}

QString Chrome::topBarKey(const QString& key, bool minor) {
    return topBarKeyText(key, minor);
}

QString Chrome::topBarTempo(double bpm) {
    return topBarTempoText(bpm);
}

QString Chrome::tempoNoteTooltip(const QVariant& tempoNote) {
    return app::tempoNoteTooltip(tempoNote);
}

bool Chrome::tempoNoteDot(const QVariant& tempoNote) {
    return app::tempoNoteDot(tempoNote);
}

QVariantMap Chrome::toastStyle(const QVariant& kind) {
    bool ok = false;
    const int value = kind.toInt(&ok);
    // Notice is the fallback: a kind that does not convert to an int, such as undefined from QML,
    // or a number matching neither other kind keeps it.
    auto parsed = engine::Toast::Kind::Notice;
    if (ok && value == int(engine::Toast::Kind::Exported)) {
        parsed = engine::Toast::Kind::Exported;
    } else if (ok && value == int(engine::Toast::Kind::Failed)) {
        parsed = engine::Toast::Kind::Failed;
    }
    const ToastStyle style = app::toastStyle(parsed);
    return {{QStringLiteral("icon"), style.icon},
            {QStringLiteral("color"), style.color},
            {QStringLiteral("reveal"), style.reveal}};
}

double Chrome::toastRowHeight(const QString& detail) {
    return app::toastRowHeight(detail);
}

QString Chrome::revealTooltip(bool folder) {
    return app::revealTooltip(folder);
}

QString Chrome::nativeShortcut(const QString& portable) {
    // Parsing as portable text keeps the input the same on every platform; only the output
    // differs, so "Ctrl+K" shows with the Command symbol on macOS.
    return QKeySequence(portable, QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

} // namespace app
