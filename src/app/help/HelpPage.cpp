/*
 * Gives each help page its file name, title and address, and builds the page shown when one cannot
 * be opened. helpPageFile is the shared source of the names: helpPageFromText compares text with
 * them and helpPageUrl puts them into the address, so changing one there changes both.
 */
#include "app/help/HelpPage.h"

#include "app/help/HelpScheme.h"

namespace app {

QString helpPageFile(HelpPage page) {
    switch (page) {
    case HelpPage::Help:
        return QStringLiteral("index");
    case HelpPage::Licence:
        return QStringLiteral("licence");
    case HelpPage::Privacy:
        return QStringLiteral("privacy");
    }
    // Reached only by a value outside the enumerators, which is treated as the Help page.
    return QStringLiteral("index");
}

QString helpPageTitle(HelpPage page) {
    switch (page) {
    case HelpPage::Help:
        return QStringLiteral("Velmorin Help");
    case HelpPage::Licence:
        return QStringLiteral("Licence");
    case HelpPage::Privacy:
        return QStringLiteral("Privacy");
    }
    return QStringLiteral("Velmorin Help");
}

std::optional<HelpPage> helpPageFromText(const QString& text) {
    for (const HelpPage page : {HelpPage::Help, HelpPage::Licence, HelpPage::Privacy}) {
        // The match is exact, case included: "index" gives Help, while "help" gives no value.
        if (text == helpPageFile(page)) {
            return page;
        }
    }
    return std::nullopt;
}

QUrl helpPageUrl(HelpPage page, const QString& anchor) {
    QString text = QLatin1String(helpScheme) + QStringLiteral("://") + QLatin1String(helpHost) +
                   QStringLiteral("/Help/") + helpPageFile(page) + QStringLiteral(".html");
    if (!anchor.isEmpty()) {
        text += QLatin1Char('#') + anchor;
    }
    // Strict parsing rejects a malformed address instead of correcting it, so the anchor must
    // arrive already encoded. An invalid result is replaced by the file URL of the root folder.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        return QUrl::fromLocalFile(QStringLiteral("/"));
    }
    return url;
}

QString helpFallbackPage(HelpPage page, const QString& message) {
    QString escaped = message;
    // The ampersand goes first: replaced second, it would escape again the one that the "<"
    // replacement inserts, and the reader would see the entity's text instead of the sign.
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));

    QString html;
    html += QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>");
    html += helpPageTitle(page);
    html += QStringLiteral("</title>\n<style>body{background:#07081a;color:#d8dcf0;font:15px/1.6 "
                           "-apple-system,sans-serif;margin:56px 64px}\n");
    html += QStringLiteral("h1{font-weight:300;font-size:30px;margin:0 0 18px}p{max-width:620px;"
                           "color:#aab0cc}</style></head>\n<body><h1>");
    html += QStringLiteral("Velmorin");
    html += QStringLiteral(" Help</h1>\n<p>This page could not be opened (");
    html += escaped;
    html += QStringLiteral(").</p>\n<p>Close this window and choose it again from the Help menu. "
                           "If it stays empty, reinstall ");
    html += QStringLiteral("Velmorin");
    html += QStringLiteral(";\nthe help pages are part of the app.</p></body></html>");
    return html;
}

} // namespace app
