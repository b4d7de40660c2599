/*
 * Connects the quit question and the four song questions to one action that raises the window. The
 * window is the context of each connection, so they end when it is destroyed.
 */
#include "app/shell/QuestionsInSight.h"

#include "app/shell/BringForward.h"
#include "app/shell/QuitGuard.h"
#include "songfiles/model/SongQuestions.h"

#include <QPointer>
#include <QWindow>

namespace app {

namespace {

// An active, visible window that is not minimised is left as it is.
void showAsked(QWindow* window) {
    if (window != nullptr && (!window->isActive() || !window->isVisible() ||
                              window->windowStates().testFlag(Qt::WindowMinimized))) {
        bringForward(*window);
    }
}

} // namespace

void keepQuestionsInSight(QWindow& window, QuitGuard& quit, songfiles::SongQuestions* questions) {
    const QPointer<QWindow> shown(&window);
    QObject::connect(&quit, &QuitGuard::question, &window, [shown] { showAsked(shown); });
    if (questions == nullptr) {
        return;
    }
    using Q = songfiles::SongQuestions;
    const QPointer<Q> asked(questions);
    // The change signals do not say whether a question opened or closed, so its getter is asked
    // when the signal arrives, and closing one does not raise the window. The guarded pointers
    // turn a late call into nothing.
    const auto whenOpen = [shown, asked](bool (Q::*open)() const) {
        return [shown, asked, open] {
            if (asked != nullptr && (asked->*open)()) {
                showAsked(shown);
            }
        };
    };
    QObject::connect(questions, &Q::saveChangesChanged, &window, whenOpen(&Q::saveChangesOpen));
    QObject::connect(questions, &Q::replaceChanged, &window, whenOpen(&Q::replaceOpen));
    QObject::connect(questions, &Q::openPanelChanged, &window, whenOpen(&Q::openPanelOpen));
    QObject::connect(questions, &Q::savePanelChanged, &window, whenOpen(&Q::savePanelOpen));
}

} // namespace app
