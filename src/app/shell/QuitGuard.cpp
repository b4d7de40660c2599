#include "app/shell/QuitGuard.h"

#include "app/shell/ClientAccess.h"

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

std::optional<QString> QuitGuard::currentWarning() const {
    if (client_ == nullptr) {
        return std::nullopt;
    }
    const QString rec = readPath(client_, QStringLiteral("rec.state")).toString();
    // The export state is an enum; its key reads "Rendering".
    const QString exportState = readPath(client_, QStringLiteral("exportState.state")).toString();
    return quitWarning(rec,
                       exportState.compare(QLatin1String("rendering"), Qt::CaseInsensitive) == 0);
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
