/*
 * Builds the words shown on and around a key from a nullable option, a key index and a few counts
 * and flags. The functions keep no state and don't call each other. Those that take an option test
 * it for null first, so a caller can pass an empty key straight through.
 */
#include "play/model/KeyTexts.h"

#include <QStringList>

namespace play {

QString keyCaption(const engine::KeyOption* option) {
    return option ? option->hue.toUpper() : QStringLiteral("\u00B7");
}

QString keyLabel(const engine::KeyOption* option) {
    return option ? option->label.toUpper() : QStringLiteral("\u2026");
}

QString keyReason(const engine::KeyOption* option) {
    return option ? option->why : QString();
}

QString keyTooltip(int index, const engine::KeyOption* option) {
    if (!option) {
        return {};
    }
    // Indexes count from 0 and the text from 1, so index 2 starts the tooltip with "3 · ".
    QStringList lines{QString::number(index + 1) + QStringLiteral(" · ") + option->label,
                      option->why};
    if (!option->newLanes.isEmpty()) {
        lines << QStringLiteral("+ ") + option->newLanes.join(QStringLiteral(", "));
    }
    if (!option->goneLanes.isEmpty()) {
        lines << QStringLiteral("\u2212 ") + option->goneLanes.join(QStringLiteral(", "));
    }
    return lines.join(u'\n');
}

QString discardsText(qint64 discards) {
    // Zero and negative counts both skip this branch. The second placeholder takes the plural
    // ending, which is empty for exactly 1.
    if (discards > 0) {
        return QStringLiteral("discards %1 step%2 after this")
            .arg(discards)
            .arg(discards == 1 ? QString() : QStringLiteral("s"));
    }
    return QStringLiteral("nothing after this is lost");
}

QString keyConfirmHint(int index) {
    return QStringLiteral("or %1 again · esc").arg(index + 1);
}

QString songCompleteMessage(bool listeningOffered) {
    return listeningOffered ? QStringLiteral("song complete · listen back, export or start again")
                            : QStringLiteral("song complete · export or start again");
}

QString exportButtonTitle(bool rendering) {
    return rendering ? QStringLiteral("RENDERING\u2026") : QStringLiteral("EXPORT");
}

} // namespace play
