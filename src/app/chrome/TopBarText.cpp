/*
 * Formats the top bar's key, tempo and note texts and decides when the bar is compact.
 */
#include "app/chrome/TopBarText.h"

#include "engine/wire/DecimalText.h"

namespace app {

bool topBarCompact(double surfaceWidth) {
    // The comparison is strict: a width of exactly 1320 is not compact.
    return surfaceWidth < topBarCompactBelow;
}

QString topBarKeyText(const QString& key, bool minor) {
    return key + QLatin1Char(' ') + (minor ? QStringLiteral("minor") : QStringLiteral("major"));
}

QString topBarTempoText(double bpm) {
    return engine::wire::printfFixed(bpm, 0);
}

QString tempoNoteTooltip(const QVariant& tempoNote) {
    if (!tempoNoteDot(tempoNote)) {
        return {};
    }
    const QString note = tempoNote.toString();
    // A set but empty note shows the dot yet gets no tooltip.
    if (note.isEmpty()) {
        return {};
    }
    return note.left(1).toUpper() + note.mid(1);
}

bool tempoNoteDot(const QVariant& tempoNote) {
    return tempoNote.isValid() && !tempoNote.isNull() && tempoNote.canConvert<QString>();
}

} // namespace app
