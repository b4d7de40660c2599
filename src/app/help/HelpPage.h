#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace app {

// The pages of the help window, each a file in the Help folder of the resources.
enum class HelpPage { Help, Licence, Privacy };

// The file base name: "index", "licence", "privacy".
QString helpPageFile(HelpPage page);

// The window title shown while the page loads: "Velmorin Help", "Licence", "Privacy".
QString helpPageTitle(HelpPage page);

// Accepts exactly "index", "licence" and "privacy".
std::optional<HelpPage> helpPageFromText(const QString& text);

// "velmorin-help://local/Help/<file>.html", with "#<anchor>" when an anchor is given.
QUrl helpPageUrl(HelpPage page, const QString& anchor = {});

// The page shown in the help window when a page cannot be loaded; message is
// shown literally.
QString helpFallbackPage(HelpPage page, const QString& message);

} // namespace app
