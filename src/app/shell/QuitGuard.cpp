/*
 * Runs quitting as a chain: requestQuit asks about a take or an export, answer continues,
 * afterWarning runs the unsaved-changes step, and finish terminates. Two flags steer it:
 * questionOpen_ while an answer is awaited, and quitConfirmed_, which is never reset once set.
 */
#include "app/shell/QuitGuard.h"

#include "app/features/Features.h"

#include <QCoreApplication>

namespace app {

QuitGuard::QuitGuard(QObject* parent)
    : QObject(parent)
    , terminate_([] { QCoreApplication::quit(); }) {}

QuitInputs quitInputs(const Features& features) {
    QuitInputs inputs;
    // The closures may outlive the client and the recorder; a destroyed one reads as not rendering
    // or as an empty state.
    const QPointer<engine::EngineClient> client(features.client());
    inputs.exportRendering = [client] {
        return client != nullptr &&
               client->exportState().state == engine::ExportUI::State::Rendering;
    };
    const QPointer<lanes::Recorder> recorder(features.recorder());
    inputs.recState = [recorder] { return recorder != nullptr ? recorder->recState() : QString(); };
    return inputs;
}

QuitGuard::UnsavedChangesStep unsavedChangesStep(const Features& features) {
    const QPointer<songfiles::SongFiles> files(features.songFiles());
    return [files](std::function<void(bool)> proceed) {
        if (files != nullptr) {
            files->unsavedChangesStep(std::move(proceed));
        } else {
            // With no song files there is nothing to ask, but proceed must still be called or the
            // quit would stop here.
            proceed(true);
        }
    };
}

std::optional<QString> QuitGuard::currentWarning() const {
    // Calling an empty std::function throws, so inputs that were not set count as nothing to lose.
    const QString rec = inputs_.recState ? inputs_.recState() : QString();
    const bool rendering = inputs_.exportRendering && inputs_.exportRendering();
    return quitWarning(rec, rendering);
}

void QuitGuard::requestQuit() {
    if (quitConfirmed_) {
        finish();
        return;
    }
    if (questionOpen_) {
        return; // the question is already on screen
    }
    if (const auto warning = currentWarning()) {
        // Set before the signal, because a directly connected slot may call answer() at once, and
        // answer() ignores calls while no question is open.
        questionOpen_ = true;
        emit question(*warning);
        return;
    }
    afterWarning();
}

void QuitGuard::answer(bool quitAnyway) {
    if (!questionOpen_) {
        return;
    }
    questionOpen_ = false;
    if (quitAnyway) {
        afterWarning();
    }
}

void QuitGuard::quitWithoutQuestions() {
    questionOpen_ = false;
    finish();
}

void QuitGuard::afterWarning() {
    if (!unsavedChanges_) {
        finish();
        return;
    }
    // The step may call back later, after the guard is destroyed.
    QPointer<QuitGuard> self(this);
    unsavedChanges_([self](bool proceed) {
        if (self != nullptr && proceed) {
            self->finish();
        }
    });
}

void QuitGuard::finish() {
    if (!quitConfirmed_) {
        // Set before terminating, so code that reads quitConfirmed during shutdown already sees
        // true. A repeated finish terminates again without a second signal.
        quitConfirmed_ = true;
        emit quitConfirmedChanged();
    }
    if (terminate_) {
        terminate_();
    }
}

} // namespace app
