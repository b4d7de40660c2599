#pragma once

#include "songfiles/model/SongQuestions.h"

#include <QString>
#include <optional>

// The decisions of quitting: what would be lost, what to ask, and what each
// answer leads to. Close and Quit take the same road; only a confirmed quit
// (or an end the system forces) skips the questions.
namespace songfiles {

// Why quitting now would lose something: a take being counted in, recorded or
// finished ("counting", "recording", "finishing"), else an export rendering.
// The take wins when both apply.
std::optional<QString> quitWarning(const QString& recState, bool exportRendering);

// The first answer to a request to quit.
enum class QuitStep {
    TerminateNow,   // confirmed before, no client, or nothing to lose
    AskWarning,     // "Quit Velmorin now?" with the warning
    AskSaveChanges, // the unsaved-changes question
};
QuitStep quitStep(bool quitConfirmed, bool clientPresent, bool hasWarning, bool unsavedChanges);

// After "Quit Velmorin now?" was answered.
enum class AfterWarning { Stay, AskSaveChanges, Terminate };
AfterWarning afterQuitWarning(bool quitAnyway, bool clientPresent, bool unsavedChanges);

// After the unsaved-changes question: Don’t Save quits, Cancel stays, Save
// saves first and quits only once the save succeeded (a failed or cancelled
// save keeps the song open).
enum class AfterSaveChoice { Terminate, Stay, SaveThenTerminate };
AfterSaveChoice afterSaveChoice(SongQuestions::SaveChoice choice);

} // namespace songfiles
