#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace app {

// The texts, colours and layout rules of the toasts, the top bar and the
// footer, for their views. The views only place what this answers.
class Chrome : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum EngineNote { MockRecBadge, NoNote, NeedsNewerEngine };
    Q_ENUM(EngineNote)

    explicit Chrome(QObject* parent = nullptr);

    // Footer: {text, dot, textColor}.
    Q_INVOKABLE static QVariantMap footerStatus(bool connected, bool stale, bool reviewActive,
                                                bool songComplete, const QString& transport,
                                                bool running);
    Q_INVOKABLE static QString footerKey(const QString& key, bool minor);
    Q_INVOKABLE static QString footerSection(const QString& section, qint64 start, qint64 bars);
    Q_INVOKABLE static QString footerDropouts(qint64 underruns);
    Q_INVOKABLE static QColor footerDropoutsColor(qint64 underruns);
    Q_INVOKABLE static QString footerLatency(double latencyMs);
    Q_INVOKABLE static QString footerDriveTooltip(const QString& message);
    Q_INVOKABLE static int footerEngineNote(bool mockRec, bool newFields, bool engineHasTransport,
                                            bool engineHasRecording);
    Q_INVOKABLE static bool meterLive(bool engineHasMixer, bool mockRec);
    Q_INVOKABLE static QString meterTooltip(bool live);

    // Top bar.
    Q_INVOKABLE static bool topBarCompact(double surfaceWidth);
    Q_INVOKABLE static QString topBarKey(const QString& key, bool minor);
    Q_INVOKABLE static QString topBarTempo(double bpm);
    Q_INVOKABLE static QString tempoNoteTooltip(const QVariant& tempoNote);
    Q_INVOKABLE static bool tempoNoteDot(const QVariant& tempoNote);

    // Toasts: {icon, color, reveal} for a toast kind.
    Q_INVOKABLE static QVariantMap toastStyle(const QVariant& kind);
    Q_INVOKABLE static double toastRowHeight(const QString& detail);
    Q_INVOKABLE static QString revealTooltip(bool folder);

    // A shortcut written the way this platform shows it ("Ctrl+K" here).
    Q_INVOKABLE static QString nativeShortcut(const QString& portable);
};

} // namespace app
