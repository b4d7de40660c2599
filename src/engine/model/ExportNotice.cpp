/*
 * Turns an export state into a toast and the seconds it stays, or into nothing when there is no
 * result to announce here.
 */
#include "engine/model/ExportNotice.h"

#include "engine/model/TimeFormat.h"
#include "engine/wire/BlockReading.h"

namespace engine {

std::optional<ExportNotice> exportNotice(const ExportUI& exportState, bool stemsAsked) {
    // An empty stem list counts as no stems. A finished export without a path matches neither
    // branch and gives no notice.
    if (exportState.state == ExportUI::State::Done && exportState.path &&
        !(exportState.stems && !exportState.stems->isEmpty())) {
        Toast toast;
        toast.kind = Toast::Kind::Exported;
        toast.title = QStringLiteral("Exported ") + blocks::lastPathComponent(*exportState.path);
        if (exportState.seconds) {
            toast.title += QStringLiteral(" · ") + formatMinutesSeconds(*exportState.seconds);
        }
        // This branch is reached only when the result lists no stems, so having asked for them
        // means the request was not met.
        if (stemsAsked) {
            toast.detail =
                QStringLiteral("This export has the mix only: stems need a newer sound engine.");
        }
        toast.path = exportState.path;
        toast.folder = false;
        return ExportNotice{toast, 12.0};
    }
    if (exportState.state == ExportUI::State::Failed) {
        Toast toast;
        toast.kind = Toast::Kind::Failed;
        toast.title = QStringLiteral("Export failed");
        // Only a missing error gets the fallback text; an error that is present but empty leaves
        // the detail empty.
        toast.detail =
            exportState.error.value_or(QStringLiteral("the sound engine gave no reason"));
        return ExportNotice{toast, 20.0};
    }
    return std::nullopt;
}

} // namespace engine
