#include "app/help/HelpNavigation.h"

#include "app/help/HelpScheme.h"

namespace app {

HelpNavigationDecision decideHelpNavigation(const QUrl& url) {
    if (url.isEmpty()) {
        return HelpNavigationDecision::Allow;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String(helpScheme) || scheme == QLatin1String("about")) {
        return HelpNavigationDecision::Allow;
    }
    // Only addresses a browser or mail program is meant for leave the
    // window; a help page never starts a local program or opens a file.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto")) {
        return HelpNavigationDecision::OpenOutside;
    }
    return HelpNavigationDecision::Refuse;
}

} // namespace app
