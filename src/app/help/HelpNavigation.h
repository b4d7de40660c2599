#pragma once

#include <QUrl>

namespace app {

// What the help window does with a navigation its page asks for.
enum class HelpNavigationDecision {
    Allow,       // stays in the help window: the help scheme, about: and no URL
    OpenOutside, // handed to the desktop: web and mail addresses
    Refuse,      // anything else goes nowhere
};

HelpNavigationDecision decideHelpNavigation(const QUrl& url);

} // namespace app
