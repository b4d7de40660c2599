#pragma once

class QQuickWindow;

namespace app {

class AppShell;
class Features;

// The test hooks, when their switch is on: hands them the features, the main
// window and the application's own actions (help, About, menus, preferences,
// quitting). Does nothing while the switch is off. Called once, from the
// root view's first appearance, after the keyboard monitor is installed.
void installTestHooksFor(AppShell& shell, Features& features, QQuickWindow* window);

} // namespace app
