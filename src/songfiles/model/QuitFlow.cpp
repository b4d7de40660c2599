/*
 * Decides, without side effects, where each stage of quitting leads; the caller does the asking
 * and the ending. quitStep puts the loss warning ahead of the unsaved-changes question, and
 * afterQuitWarning brings up that second question once the first is passed, so one quit can ask
 * both.
 */
#include "songfiles/model/QuitFlow.h"

namespace songfiles {

std::optional<QString> quitWarning(const QString& recState, bool exportRendering) {
    if (recState == QLatin1String("counting") || recState == QLatin1String("recording") ||
        recState == QLatin1String("finishing")) {
        return QStringLiteral(
            "A take is being recorded. Quitting now stops it and the take is lost.");
    }
    if (exportRendering) {
        return QStringLiteral(
            "An export is still rendering. Quitting now stops it and leaves no file.");
    }
    return std::nullopt;
}

QuitStep quitStep(bool quitConfirmed, bool clientPresent, bool hasWarning, bool unsavedChanges) {
    if (quitConfirmed || !clientPresent) {
        return QuitStep::TerminateNow;
    }
    if (hasWarning) {
        return QuitStep::AskWarning;
    }
    return unsavedChanges ? QuitStep::AskSaveChanges : QuitStep::TerminateNow;
}

AfterWarning afterQuitWarning(bool quitAnyway, bool clientPresent, bool unsavedChanges) {
    if (!quitAnyway) {
        return AfterWarning::Stay;
    }
    // Accepting the loss of a take or export does not accept the loss of the song, so its question
    // still follows.
    return clientPresent && unsavedChanges ? AfterWarning::AskSaveChanges : AfterWarning::Terminate;
}

AfterSaveChoice afterSaveChoice(SongQuestions::SaveChoice choice) {
    switch (choice) {
    case SongQuestions::DontSave:
        return AfterSaveChoice::Terminate;
    case SongQuestions::Save:
        return AfterSaveChoice::SaveThenTerminate;
    // Cancel shares the return below, so a value outside the listed ones also stays instead of
    // quitting.
    case SongQuestions::Cancel:
        break;
    }
    return AfterSaveChoice::Stay;
}

} // namespace songfiles
