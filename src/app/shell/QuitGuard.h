#pragma once

#include "songfiles/model/QuitFlow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace app {

class Features;

// Why quitting now would lose something: a take being counted in, recorded or
// finished ("counting", "recording", "finishing"), else an export rendering.
using songfiles::quitWarning;

// What the quit guard reads: the take's recording state ("idle" or empty when
// there is no recorder) and whether an export is rendering.
struct QuitInputs {
    std::function<QString()> recState;
    std::function<bool()> exportRendering;
};

// The inputs read from the installed features: the export from the client,
// the take's state from the recorder.
QuitInputs quitInputs(const Features& features);

// Close and Quit go through here: when a take or an export would be lost,
// the question "Quit Velmorin now?" is asked first (the view shows it and
// answers); then the unsaved-changes step, when one is installed; then the
// application quits without asking again.
class QuitGuard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell")
    Q_PROPERTY(bool quitConfirmed READ quitConfirmed NOTIFY quitConfirmedChanged)

public:
    // The unsaved-changes step of the song files: it asks what it must and
    // calls `proceed` with true to go on quitting or false to stay.
    using UnsavedChangesStep = std::function<void(std::function<void(bool proceed)>)>;

    explicit QuitGuard(QObject* parent = nullptr);

    // Where the warning's facts come from.
    void setInputs(QuitInputs inputs) { inputs_ = std::move(inputs); }
    void setUnsavedChangesStep(UnsavedChangesStep step) { unsavedChanges_ = std::move(step); }
    // What quitting does once confirmed (the application's quit by default).
    void setTerminate(std::function<void()> terminate) { terminate_ = std::move(terminate); }

    bool quitConfirmed() const { return quitConfirmed_; }
    bool questionOpen() const { return questionOpen_; }

    // The warning for the client's state now.
    std::optional<QString> currentWarning() const;

    // The close button, Close and Quit.
    Q_INVOKABLE void requestQuit();
    // The answer to the question: "Quit Anyway" (true) or "Keep Going".
    Q_INVOKABLE void answer(bool quitAnyway);
    // Quits at once, asking nothing (the system ends the session, or a
    // terminal's Ctrl+C): the same end as a confirmed Quit.
    void quitWithoutQuestions();

signals:
    // Ask "Quit Velmorin now?" with this warning; answer() with the choice.
    void question(const QString& warning);
    void quitConfirmedChanged();

private:
    void afterWarning();
    void finish();

    QuitInputs inputs_;
    UnsavedChangesStep unsavedChanges_;
    std::function<void()> terminate_;
    bool quitConfirmed_ = false;
    bool questionOpen_ = false;
};

// The song files' unsaved-changes question as the guard's step.
QuitGuard::UnsavedChangesStep unsavedChangesStep(const Features& features);

} // namespace app
