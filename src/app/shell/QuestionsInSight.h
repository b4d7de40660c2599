#pragma once

class QWindow;

namespace songfiles {
class SongQuestions;
} // namespace songfiles

namespace app {

class QuitGuard;

// A question the window puts to the player is seen where it is asked: when
// the quit question or a song question (save the changes, replace, the open
// and save dialogs) opens while the window is minimised, hidden or behind
// others (a close sent from a taskbar, a request from another program), the
// window is brought forward with it. `questions` may be null.
void keepQuestionsInSight(QWindow& window, QuitGuard& quit, songfiles::SongQuestions* questions);

} // namespace app
