#include "app/shell/QuitGuard.h"

#include "app/features/Features.h"

#include <QCoreApplication>

namespace app {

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

QuitGuard::QuitGuard(QObject* parent)
    : QObject(parent)
    , terminate_([] { QCoreApplication::quit(); }) {}

QuitInputs quitInputs(const Features& features) {
    QuitInputs inputs;
    const QPointer<engine::EngineClient> client(features.client());
    inputs.exportRendering = [client] {
        return client != nullptr &&
               client->exportState().state == engine::ExportUI::State::Rendering;
    };
    // The recorder, once installed: inputs.recState = [recorder] { return recorder->state(); };
    return inputs;
}

std::optional<QString> QuitGuard::currentWarning() const {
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
    QPointer<QuitGuard> self(this);
    unsavedChanges_([self](bool proceed) {
        if (self != nullptr && proceed) {
            self->finish();
        }
    });
}

void QuitGuard::finish() {
    if (!quitConfirmed_) {
        quitConfirmed_ = true;
        emit quitConfirmedChanged();
    }
    if (terminate_) {
        terminate_();
    }
}

} // namespace app
