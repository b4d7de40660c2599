/*
 * Reads the export state from its text form, and builds from a result the text key by which it can
 * be recognised again.
 */
#include "engine/model/ExportUI.h"

namespace engine {

std::optional<ExportUI::State> exportStateFromText(const QString& text) {
    // Matching is exact and case-sensitive, so "Done" gives no state.
    if (text == QLatin1String("idle")) {
        return ExportUI::State::Idle;
    }
    if (text == QLatin1String("rendering")) {
        return ExportUI::State::Rendering;
    }
    if (text == QLatin1String("done")) {
        return ExportUI::State::Done;
    }
    if (text == QLatin1String("failed")) {
        return ExportUI::State::Failed;
    }
    return std::nullopt;
}

std::optional<QString> exportToastKey(const ExportUI& exportState) {
    switch (exportState.state) {
    case ExportUI::State::Done:
        // A path of "/a/mix.wav" gives "done:/a/mix.wav"; a second export to the same path gives
        // the same key.
        return QStringLiteral("done:") + exportState.path.value_or(QString());
    case ExportUI::State::Failed:
        return QStringLiteral("failed:") + exportState.error.value_or(QString());
    case ExportUI::State::Idle:
    case ExportUI::State::Rendering:
        break;
    }
    return std::nullopt;
}

} // namespace engine
