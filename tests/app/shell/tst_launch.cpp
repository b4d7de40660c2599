// How a start reads its surroundings: the songs named on the command line,
// and whether the desktop's own file dialogs are asked for.
#include "TestClass.h"
#include "app/shell/DesktopDialogs.h"
#include "app/shell/LaunchArguments.h"

#include <QTest>

// Two table-driven tests check how launch inputs are turned into song paths and a dialog theme
// name. Qt Test runs the slot ending in _data first, then calls the slot of the same name once for
// each row, which fetches its columns by name and type. The working folder, the environment and
// the installed flag are passed in as arguments, so the expected results don't depend on the
// machine running the tests.
class LaunchTest : public QObject {
    Q_OBJECT
private slots:
    // Each row's arguments begin with the program name, as a real command line does, and the
    // expected songs never include it.
    void songArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("songs");
        const QString program = QStringLiteral("velmorin");
        QTest::newRow("none") << QStringList{program} << QStringList{};
        QTest::newRow("relative, from the working folder")
            << QStringList{program, QStringLiteral("Night Drive/song.velmorin")}
            << QStringList{QStringLiteral("/work/here/Night Drive/song.velmorin")};
        // The "." is dropped and "a/.." cancels out, leaving /songs/Dawn.velmorin; the working
        // folder isn't put in front of an absolute path.
        QTest::newRow("absolute, cleaned")
            << QStringList{program, QStringLiteral("/songs/./a/../Dawn.velmorin")}
            << QStringList{QStringLiteral("/songs/Dawn.velmorin")};
        // Percent escapes are decoded: %20 becomes a space and %23 becomes "#", which unescaped
        // would begin the URL's fragment.
        QTest::newRow("file URL from a launcher")
            << QStringList{program, QStringLiteral("file:///songs/Night%20Drive%20%232.velmorin")}
            << QStringList{QStringLiteral("/songs/Night Drive #2.velmorin")};
        // "software" belongs to the --renderer before it, while --renderer=gl carries its own
        // value, so the a.velmorin that follows must still count as a song.
        QTest::newRow("options and an option's value left out")
            << QStringList{program,
                           QStringLiteral("--renderer"),
                           QStringLiteral("software"),
                           QStringLiteral("--frame-stats"),
                           QStringLiteral("--renderer=gl"),
                           QStringLiteral("a.velmorin")}
            << QStringList{QStringLiteral("/work/here/a.velmorin")};
        // Taken as plain names, these values would come out as paths such as /work/here/500.
        QTest::newRow("the self-test's numbers are not songs")
            << QStringList{program,
                           QStringLiteral("--fuzz-snapshots"),
                           QStringLiteral("500"),
                           QStringLiteral("--seed"),
                           QStringLiteral("3"),
                           QStringLiteral("--render-every"),
                           QStringLiteral("10")}
            << QStringList{};
        QTest::newRow("after --, a name that looks like an option")
            << QStringList{program, QStringLiteral("--"), QStringLiteral("-x.velmorin")}
            << QStringList{QStringLiteral("/work/here/-x.velmorin")};
        // A file URL that names a host is left out too, and b.velmorin shows that reading goes on
        // after a rejected argument.
        QTest::newRow("URLs of other kinds left out")
            << QStringList{program, QStringLiteral("https://example.org/a.velmorin"),
                           QStringLiteral("file://host/a.velmorin"), QStringLiteral("b.velmorin")}
            << QStringList{QStringLiteral("/work/here/b.velmorin")};
    }
    void songArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, songs);
        QCOMPARE(app::songArguments(arguments, QStringLiteral("/work/here")), songs);
    }

    // The portal theme only on a desktop session, never over the user's own
    // choice, and only when it is installed.
    void desktopDialogs_data() {
        // An empty desktop or userTheme stands for an unset variable, and an empty theme means the
        // portal isn't asked for.
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("userTheme");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("theme");
        QTest::newRow("desktop session") << "GNOME"
                                         << "" << true << "xdgdesktopportal";
        QTest::newRow("user's own theme") << "KDE"
                                          << "kde" << true << "";
        QTest::newRow("no desktop session") << ""
                                            << "" << true << "";
        QTest::newRow("not installed") << "GNOME"
                                       << "" << false << "";
    }
    void desktopDialogs() {
        QFETCH(QString, desktop);
        QFETCH(QString, userTheme);
        QFETCH(bool, installed);
        QFETCH(QString, theme);
        // Starts empty rather than as a copy of the process environment, so only the row's
        // variables are seen.
        QProcessEnvironment environment;
        if (!desktop.isEmpty()) {
            environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
        }
        if (!userTheme.isEmpty()) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), userTheme);
        }
        QCOMPARE(app::desktopDialogsTheme(environment, installed), theme);
    }
};

VELMORIN_TEST(tst_launch, LaunchTest, Core)
#include "tst_launch.moc"
