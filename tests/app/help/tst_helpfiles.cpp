/*
 * Checks how help pages are named, found on disk, answered and navigated, without opening a
 * window. A temporary folder holds a resources root, a sibling folder outside it and symbolic
 * links between them, and the file tests put both URLs and raw paths to a HelpFiles built on that
 * root. The remaining tests call free functions for content types, page names and addresses, the
 * fallback page and link decisions. Most tests are data-driven: a slot ending in _data fills a
 * table, and its partner runs once for each row. The tree is built once, before the tests, so
 * later tests rely on its files staying in place.
 */
#include "TestClass.h"
#include "app/help/HelpFiles.h"
#include "app/help/HelpNavigation.h"
#include "app/help/HelpPage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using app::HelpFiles;
using app::HelpNavigationDecision;
using app::HelpPage;

// QTest can keep the enum in a data column and fetch it back only if it is a known metatype. The
// macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(HelpNavigationDecision)

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    // QFile::open does not create missing folders, so the parent path is made first.
    QDir().mkpath(QFileInfo(path).path());
    // WriteOnly truncates, so writing the same path again leaves the same content. The file is
    // flushed and closed when this object goes out of scope.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestHelpFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_root;    // the resources folder
    QString m_outside; // a sibling folder the handler must never serve

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_root = m_dir.filePath(QStringLiteral("share/velmorin"));
        // Lies beside "share", so from the Help folder it takes three steps up to reach: Help to
        // velmorin, to share, to the temporary folder.
        m_outside = m_dir.filePath(QStringLiteral("secret"));
        writeFile(m_root + "/Help/index.html", "<html><title>Help</title></html>");
        writeFile(m_root + "/Help/assets/deep/style.CSS", "body{}");
        // Seven plain letters, not a real image: the expected image/png can then come only from
        // the extension, whose capitals must not matter.
        writeFile(m_root + "/Help/logo.PNG", QByteArray(7, 'p'));
        writeFile(m_root + "/Help/font.woff2", "w2");
        writeFile(m_root + "/Help/data.bin", "bin");
        writeFile(m_root + "/Fonts/VMin-LICENCE.txt", "licence");
        writeFile(m_outside + "/passwd", "root:x:0:0");
        // Links inside the folder: one leads out, one stays in.
        QVERIFY(QFile::link(m_outside + "/passwd", m_root + "/Help/out.html"));
        // A link to a folder puts the outside step in the middle of a path, as in outdir/passwd,
        // while the link above is itself the last part.
        QVERIFY(QFile::link(m_outside, m_root + "/Help/outdir"));
        QVERIFY(QFile::link(m_root + "/Help/index.html", m_root + "/Help/alias.html"));
        // The root itself reached through a link is still the same root.
        QVERIFY(QFile::link(m_root, m_dir.filePath(QStringLiteral("linked-root"))));
    }

    void answers_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("body"); // empty: the request fails
        QTest::addColumn<QByteArray>("type");

        const QByteArray html = "text/html; charset=utf-8";
        const QByteArray index = "<html><title>Help</title></html>";
        QTest::newRow("index") << "velmorin-help://local/Help/index.html" << index << html;
        // The anchor is not part of the path, so the same file is answered.
        QTest::newRow("index with anchor")
            << "velmorin-help://local/Help/index.html#culvane" << index << html;
        QTest::newRow("nested asset, capital extension")
            << "velmorin-help://local/Help/assets/deep/style.CSS" << QByteArray("body{}")
            << QByteArray("text/css; charset=utf-8");
        QTest::newRow("capital image extension") << "velmorin-help://local/Help/logo.PNG"
                                                 << QByteArray(7, 'p') << QByteArray("image/png");
        QTest::newRow("woff2") << "velmorin-help://local/Help/font.woff2" << QByteArray("w2")
                               << QByteArray("font/woff2");
        QTest::newRow("unknown extension")
            << "velmorin-help://local/Help/data.bin" << QByteArray("bin")
            << QByteArray("application/octet-stream");
        QTest::newRow("another resources folder")
            << "velmorin-help://local/Fonts/VMin-LICENCE.txt" << QByteArray("licence")
            << QByteArray("text/plain; charset=utf-8");
        // Help/assets/../index.html comes down to Help/index.html, so dot segments alone are no
        // reason to refuse.
        QTest::newRow("dot segments that stay inside")
            << "velmorin-help://local/Help/assets/../index.html" << index << html;
        QTest::newRow("link that stays inside")
            << "velmorin-help://local/Help/alias.html" << index << html;
        // %69 is the letter i, so the path has to be decoded before the file is looked up.
        QTest::newRow("encoded name") << "velmorin-help://local/Help/%69ndex.html" << index << html;

        // An empty body marks a request that must fail, so this table cannot describe a file that
        // exists but is empty.
        const QByteArray none;
        QTest::newRow("missing file") << "velmorin-help://local/Help/missing.html" << none << none;
        // Only files are answered: a folder that exists, and the root in the next row, fail like a
        // missing file.
        QTest::newRow("folder") << "velmorin-help://local/Help/assets" << none << none;
        QTest::newRow("root") << "velmorin-help://local/" << none << none;
        QTest::newRow("dot dot") << "velmorin-help://local/Help/../../../secret/passwd" << none
                                 << none;
        // Decoded, this climbs three levels from Help and names secret/passwd, which does exist.
        // The failure therefore has to come from the boundary and not from a missing file.
        QTest::newRow("encoded dot dot")
            << "velmorin-help://local/Help/%2e%2e/%2E%2E/../secret/passwd" << none << none;
        // %2F becomes a slash only on decoding, so before that the whole path looks like one name
        // under the root.
        QTest::newRow("encoded slashes")
            << "velmorin-help://local/Help%2F..%2F..%2F..%2Fsecret%2Fpasswd" << none << none;
        QTest::newRow("absolute path stays below the root")
            << "velmorin-help://local//etc/passwd" << none << none;
        // By its text this path is inside the root; only following the link shows that the file is
        // not.
        QTest::newRow("link to a file outside")
            << "velmorin-help://local/Help/out.html" << none << none;
        QTest::newRow("link to a folder outside")
            << "velmorin-help://local/Help/outdir/passwd" << none << none;
        QTest::newRow("no url") << QString() << none << none;
    }

    void answers() {
        QFETCH(QString, url);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        // Each row runs against the real root and against a link to it. The links in the tree
        // point at real paths, so alias.html is found inside linked-root only if the root is
        // resolved as well.
        for (const QString& root : {m_root, m_dir.filePath(QStringLiteral("linked-root"))}) {
            const HelpFiles files(root);
            const auto answer = files.answer(QUrl(url));
            // Goes on to the second root instead of returning, so a refusal is checked for both.
            if (body.isEmpty()) {
                QVERIFY2(!answer, qPrintable(root));
                continue;
            }
            QVERIFY2(answer, qPrintable(root));
            QCOMPARE(answer->body, body);
            QCOMPARE(answer->contentType, type);
            // The whole list is compared, so order and number count too: an added or moved header
            // fails here. For index.html the length is 32, the bytes of the body.
            const QList<std::pair<QByteArray, QByteArray>> headers = {
                {"Content-Type", type},
                {"Content-Length", QByteArray::number(body.size())},
                {"Cache-Control", "no-store"},
            };
            QCOMPARE(answer->headers, headers);
        }
    }

    // The handler as a function over raw request paths: nothing outside the
    // root, whatever the path says.
    void resolvesOnlyInside_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("inside"); // relative to the root; empty: refused
        QTest::newRow("plain") << "/Help/index.html"
                               << "Help/index.html";
        QTest::newRow("no leading slash") << "Help/index.html"
                                          << "Help/index.html";
        QTest::newRow("doubled slashes") << "//Help///index.html"
                                         << "Help/index.html";
        QTest::newRow("dot dot out") << "/../secret/passwd"
                                     << "";
        QTest::newRow("bare dot dot") << ".."
                                      << "";
        QTest::newRow("the root itself") << "/"
                                         << "";
        QTest::newRow("absolute system path") << "/etc/passwd"
                                              << "";
        // The nul is added as a QChar because a C string literal would end there. Cut at the nul,
        // the path would name the existing index.html, so an empty result shows that the whole
        // path is judged.
        QTest::newRow("nul byte") << QStringLiteral("/Help/index.html") + QChar(0) + ".png"
                                  << "";
        // The path of velmorin-other begins with the text of the root's own path, so comparing
        // bare prefixes would accept it; the match has to end at a folder boundary.
        QTest::newRow("sibling with the root as prefix") << "/../velmorin-other/x"
                                                         << "";
    }

    void resolvesOnlyInside() {
        QFETCH(QString, path);
        QFETCH(QString, inside);
        // The sibling file must exist, or the last row would be refused merely because nothing is
        // there.
        writeFile(m_dir.filePath(QStringLiteral("share/velmorin-other/x")), "x");
        const HelpFiles files(m_root);
        // canonicalFilePath resolves links in the temporary folder's own path too. It gives an
        // empty string for a missing file, so a row that names an inside path needs that file in
        // the tree, or a refusal would pass.
        const QString expected =
            inside.isEmpty() ? QString() : QFileInfo(m_root + "/" + inside).canonicalFilePath();
        QCOMPARE(files.resolve(path), expected);
    }

    void missingRootServesNothing() {
        const HelpFiles files(m_dir.filePath(QStringLiteral("nowhere")));
        QVERIFY(files.root().isEmpty());
        QVERIFY(!files.answer(QUrl(QStringLiteral("velmorin-help://local/Help/index.html"))));
        // With an empty root, simply joining root and path would give the absolute /tmp, so a
        // missing root has to refuse before any joining.
        QVERIFY(files.resolve(QStringLiteral("/tmp")).isEmpty());
    }

    void mimeTypes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("html") << "a.html" << QByteArray("text/html; charset=utf-8");
        QTest::newRow("HTM") << "a.HTM" << QByteArray("text/html; charset=utf-8");
        QTest::newRow("txt") << "a.txt" << QByteArray("text/plain; charset=utf-8");
        QTest::newRow("ttf") << "a.ttf" << QByteArray("font/ttf");
        QTest::newRow("Otf") << "a.Otf" << QByteArray("font/otf");
        QTest::newRow("jpeg") << "a.jpeg" << QByteArray("image/jpeg");
        QTest::newRow("JPG") << "a.JPG" << QByteArray("image/jpeg");
        // The dot in the folder name must not be taken for the start of the extension.
        QTest::newRow("svg") << "dir.d/a.svg" << QByteArray("image/svg+xml");
        QTest::newRow("js") << "a.js" << QByteArray("application/octet-stream");
        QTest::newRow("no extension") << "README" << QByteArray("application/octet-stream");
        // Only what follows the last dot counts: gz is not a known type, and the css before it is
        // ignored.
        QTest::newRow("last extension counts")
            << "a.css.gz" << QByteArray("application/octet-stream");
    }

    void mimeTypes() {
        QFETCH(QString, name);
        QFETCH(QByteArray, type);
        QCOMPARE(app::helpMimeType(name), type);
    }

    void pages_data() {
        QTest::addColumn<QString>("text");
        // Held as int rather than HelpPage so that -1 can stand for a name that must not parse.
        QTest::addColumn<int>("page"); // -1: no page
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::newRow("help") << "index" << int(HelpPage::Help) << ""
                              << "velmorin-help://local/Help/index.html"
                              << "Velmorin Help";
        QTest::newRow("help at culvane") << "index" << int(HelpPage::Help) << "culvane"
                                         << "velmorin-help://local/Help/index.html#culvane"
                                         << "Velmorin Help";
        QTest::newRow("licence") << "licence" << int(HelpPage::Licence) << ""
                                 << "velmorin-help://local/Help/licence.html"
                                 << "Licence";
        QTest::newRow("privacy") << "privacy" << int(HelpPage::Privacy) << ""
                                 << "velmorin-help://local/Help/privacy.html"
                                 << "Privacy";
        QTest::newRow("capitalised name") << "Index" << -1 << ""
                                          << ""
                                          << "";
        QTest::newRow("file name") << "index.html" << -1 << ""
                                   << ""
                                   << "";
        // The Help page goes by the name "index"; "help" resembles its title and is not accepted.
        QTest::newRow("title") << "help" << -1 << ""
                               << ""
                               << "";
    }

    void pages() {
        QFETCH(QString, text);
        QFETCH(int, page);
        QFETCH(QString, anchor);
        QFETCH(QString, url);
        QFETCH(QString, title);
        const auto parsed = app::helpPageFromText(text);
        if (page < 0) {
            QVERIFY(!parsed);
            return;
        }
        QVERIFY(parsed);
        QCOMPARE(int(*parsed), page);
        // With an empty anchor the address must end without a "#", as the first row expects.
        QCOMPARE(app::helpPageUrl(*parsed, anchor).toString(), url);
        QCOMPARE(app::helpPageTitle(*parsed), title);
    }

    // The message must appear as typed: & becomes &amp; and < becomes &lt;, while > stays. Its own
    // "&amp;" thus turns into "&amp;amp;". If < were replaced before &, the new &lt; would be
    // escaped a second time.
    void fallbackPageShowsTheMessageLiterally() {
        const QString html =
            app::helpFallbackPage(HelpPage::Licence, QStringLiteral("a <b>&amp; c</b>"));
        QVERIFY(html.startsWith(QStringLiteral(
            "<!doctype html><html><head><meta charset=\"utf-8\"><title>Licence</title>\n")));
        QVERIFY(html.contains(
            QStringLiteral("<p>This page could not be opened (a &lt;b>&amp;amp; c&lt;/b>).</p>")));
        // The heading stays "Velmorin Help" although the title above follows the page asked for,
        // here Licence.
        QVERIFY(html.contains(QStringLiteral("<body><h1>Velmorin Help</h1>")));
        QVERIFY(html.endsWith(QStringLiteral(
            "reinstall Velmorin;\nthe help pages are part of the app.</p></body></html>")));
    }

    void navigation_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<HelpNavigationDecision>("decision");
        // An empty address is allowed, not refused as an unknown scheme.
        QTest::newRow("no url") << "" << HelpNavigationDecision::Allow;
        QTest::newRow("help page")
            << "velmorin-help://local/Help/licence.html#ofl" << HelpNavigationDecision::Allow;
        QTest::newRow("about") << "about:blank" << HelpNavigationDecision::Allow;
        QTest::newRow("web") << "https://www.apache.org/licenses/"
                             << HelpNavigationDecision::OpenOutside;
        QTest::newRow("plain web") << "http://example.org" << HelpNavigationDecision::OpenOutside;
        QTest::newRow("mail") << "mailto:someone@example.org"
                              << HelpNavigationDecision::OpenOutside;
        // QUrl lowercases the scheme when it parses, so HTTPS is decided like https.
        QTest::newRow("capital scheme")
            << "HTTPS://example.org" << HelpNavigationDecision::OpenOutside;
        // This and the rows below expect Refuse: such schemes are neither shown in the help nor
        // handed to another program.
        QTest::newRow("local file") << "file:///etc/passwd" << HelpNavigationDecision::Refuse;
        QTest::newRow("script") << "javascript:alert(1)" << HelpNavigationDecision::Refuse;
        QTest::newRow("other program") << "ssh://host" << HelpNavigationDecision::Refuse;
        QTest::newRow("data") << "data:text/html,x" << HelpNavigationDecision::Refuse;
    }

    void navigation() {
        QFETCH(QString, url);
        QFETCH(HelpNavigationDecision, decision);
        QCOMPARE(app::decideHelpNavigation(QUrl(url)), decision);
    }
};

VELMORIN_TEST(tst_helpfiles, TestHelpFiles, Core)
#include "tst_helpfiles.moc"
