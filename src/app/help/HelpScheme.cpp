#include "app/help/HelpScheme.h"

#include <QWebEngineUrlScheme>

namespace app {

void registerHelpScheme() {
    QWebEngineUrlScheme scheme(helpScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure so the pages count as a secure context; local so that no web
    // page can load or link to it.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

} // namespace app
