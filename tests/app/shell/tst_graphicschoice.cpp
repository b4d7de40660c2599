#include "TestClass.h"
#include "app/shell/GraphicsChoice.h"

#include <QOpenGLContext>
#include <QQuickWindow>
#include <QtTest>

using app::GraphicsBackend;

// The choice between GL and Qt Quick's software renderer: which GL renderers
// count as software, who wins between the user's settings, when the GL is
// asked at all, and the probe and the setting on a virtual X server (whose
// GL is Mesa's software one).
class GraphicsChoiceTest : public QObject {
    Q_OBJECT

public:
    // As the web engine does in the application: a context every window's
    // context shares with, which the probe asks first.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private:
    // Turns "A=1 B=" into an environment that holds just those variables, so the test machine's
    // own Qt settings stay out of the cases. Spaces separate the assignments, so a value cannot
    // contain one, and each needs its equals sign.
    static QProcessEnvironment environmentOf(const QString& assignments) {
        QProcessEnvironment environment;
        for (const QString& assignment : assignments.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const qsizetype equals = assignment.indexOf(QLatin1Char('='));
            // Splitting after the first equals sign keeps a variable with nothing behind it as set
            // but empty, which the rows with empty settings depend on.
            environment.insert(assignment.left(equals), assignment.mid(equals + 1));
        }
        return environment;
    }

    // Folds the optional backend into one word for the table, so that "no backend, left to Qt" can
    // be compared like the other two outcomes.
    static QString backendName(const app::GraphicsChoice& choice) {
        if (!choice.backend.has_value()) {
            return QStringLiteral("qt");
        }
        return *choice.backend == GraphicsBackend::Gl ? QStringLiteral("gl")
                                                      : QStringLiteral("software");
    }

private slots:
    void softwareRasterisers_data() {
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("llvmpipe") << "llvmpipe (LLVM 15.0.6, 256 bits)" << true;
        QTest::newRow("llvmpipe, old style")
            << "Gallium 0.4 on llvmpipe (LLVM 3.4, 128 bits)" << true;
        // The software name sits inside another driver's parentheses, so it has to be found
        // anywhere in the string, not just at its start.
        QTest::newRow("zink over lavapipe's llvmpipe")
            << "zink (llvmpipe (LLVM 15.0.6, 256 bits))" << true;
        QTest::newRow("softpipe") << "softpipe" << true;
        QTest::newRow("classic swrast") << "Software Rasterizer" << true;
        QTest::newRow("swrast by driver name") << "Mesa DRI swrast" << true;
        QTest::newRow("intel") << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << false;
        // "LLVM 15.0.6" also appears in the llvmpipe names above, so LLVM by itself must not count
        // as a sign of software rendering.
        QTest::newRow("amd") << "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)"
                             << false;
        QTest::newRow("nvidia") << "NVIDIA GeForce RTX 3060/PCIe/SSE2" << false;
        QTest::newRow("virgl: the host's GPU") << "virgl (Mesa Intel(R) Xe Graphics)" << false;
        QTest::newRow("vmware: the host's GPU") << "SVGA3D; build: RELEASE;  LLVM;" << false;
        // An empty name is not taken for software; the case of no GL at all reaches the choice as
        // a missing value instead.
        QTest::newRow("empty") << "" << false;
    }

    void softwareRasterisers() {
        QFETCH(QString, renderer);
        QFETCH(bool, software);
        QCOMPARE(app::isSoftwareRasteriser(renderer), software);
    }

    // Who decides and what: the user's Qt setting, then the command line, then
    // our variable, then the GL itself. "-" as probe: no GL context.
    void choice_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("backend"); // gl, software, qt (left to Qt)
        // Whether GL had to be asked: true just where neither a Qt setting, nor the option, nor
        // the variable settled the matter.
        QTest::addColumn<bool>("probed");
        QTest::addColumn<QString>("reason");
        const QStringList none{"velmorin"};
        const QString llvmpipe = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
        const QString gpu = QStringLiteral("Mesa Intel(R) UHD Graphics 620");

        QTest::newRow("auto on llvmpipe")
            << none << "" << llvmpipe << "software" << true
            << "GL is llvmpipe (LLVM 15.0.6, 256 bits), a software rasteriser";
        QTest::newRow("auto on a GPU") << none << "" << gpu << "gl" << true << "GL is " + gpu;
        // A missing context ends in the software renderer too, with a reason of its own.
        QTest::newRow("auto without GL") << none << ""
                                         << "-"
                                         << "software" << true << "no usable GL context";
        // An explicit auto on the command line is a decision in itself: it sends the question to
        // GL and passes over the variable, which would have said gl.
        QTest::newRow("auto asked by name")
            << QStringList{"velmorin", "--renderer", "auto"} << "VELMORIN_RENDERER=gl" << llvmpipe
            << "software" << true
            << "GL is llvmpipe (LLVM 15.0.6, 256 bits), a software rasteriser";

        QTest::newRow("option software on a GPU")
            << QStringList{"velmorin", "--renderer", "software"} << "" << gpu << "software" << false
            << "--renderer software";
        // The value may be attached with an equals sign or follow as the next argument, as in the
        // row above.
        QTest::newRow("option gl on llvmpipe") << QStringList{"velmorin", "--renderer=gl"} << ""
                                               << llvmpipe << "gl" << false << "--renderer gl";
        // The value is given as "GL" but reported as "gl": case does not matter and the reason
        // shows the lower-case form.
        QTest::newRow("option beats variable")
            << QStringList{"velmorin", "--renderer", "GL"} << "VELMORIN_RENDERER=software"
            << llvmpipe << "gl" << false << "--renderer gl";
        QTest::newRow("last option counts")
            << QStringList{"velmorin", "--renderer=software", "--renderer", "gl"} << "" << llvmpipe
            << "gl" << false << "--renderer gl";
        // A forced gl is taken at its word: the probe would have found no context, but it is not
        // called.
        QTest::newRow("variable gl") << none << "VELMORIN_RENDERER=gl"
                                     << "-"
                                     << "gl" << false << "VELMORIN_RENDERER gl";
        QTest::newRow("variable software") << none << "VELMORIN_RENDERER=Software" << gpu
                                           << "software" << false << "VELMORIN_RENDERER software";
        // A variable that is set but empty acts as if it were not there, and the reason carries no
        // complaint about it.
        QTest::newRow("variable empty is auto")
            << none << "VELMORIN_RENDERER=" << gpu << "gl" << true << "GL is " + gpu;
        // A value nobody understands is named in the log and the variable (or
        // the GL) decides.
        QTest::newRow("unknown option, variable decides")
            << QStringList{"velmorin", "--renderer", "vulkan"} << "VELMORIN_RENDERER=software"
            << gpu << "software" << false
            << "VELMORIN_RENDERER software; --renderer \"vulkan\" is not gl, software or auto";
        // The complaint is appended after the deciding reason, separated by a semicolon, and does
        // not change who decides.
        QTest::newRow("unknown variable, GL decides")
            << none << "VELMORIN_RENDERER=fast" << llvmpipe << "software" << true
            << "GL is llvmpipe (LLVM 15.0.6, 256 bits), a software rasteriser; "
               "VELMORIN_RENDERER \"fast\" is not gl, software or auto";
        // With nothing after it the option's value is read as empty. Unlike the empty variable
        // this is reported, and then GL decides.
        QTest::newRow("option without value")
            << QStringList{"velmorin", "--renderer"} << "" << gpu << "gl" << true
            << "GL is " + gpu + "; --renderer \"\" is not gl, software or auto";
        // The first argument is skipped as the program's name, even when it looks like an option.
        QTest::newRow("program name is not an option")
            << QStringList{"--renderer=software"} << "" << gpu << "gl" << true << "GL is " + gpu;

        // The user's own Qt setting wins over everything, and nothing is probed.
        QTest::newRow("QT_QUICK_BACKEND") << QStringList{"velmorin", "--renderer", "gl"}
                                          << "QT_QUICK_BACKEND=software VELMORIN_RENDERER=gl" << gpu
                                          << "qt" << false << "QT_QUICK_BACKEND=software";
        QTest::newRow("QMLSCENE_DEVICE") << none << "QMLSCENE_DEVICE=software" << llvmpipe << "qt"
                                         << false << "QMLSCENE_DEVICE=software";
        // The llvmpipe answer would have led to software, but with a Qt setting present no backend
        // is chosen and the probe is not called.
        QTest::newRow("QSG_RHI_BACKEND on llvmpipe") << none << "QSG_RHI_BACKEND=opengl" << llvmpipe
                                                     << "qt" << false << "QSG_RHI_BACKEND=opengl";
        QTest::newRow("empty Qt setting is no setting")
            << none << "QT_QUICK_BACKEND= QSG_RHI_BACKEND=" << llvmpipe << "software" << true
            << "GL is llvmpipe (LLVM 15.0.6, 256 bits), a software rasteriser";
    }

    void choice() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, probe);
        QFETCH(QString, backend);
        QFETCH(bool, probed);
        QFETCH(QString, reason);
        int probes = 0;
        const app::GraphicsChoice choice = app::chooseGraphics(
            arguments, environmentOf(environment), [&]() -> std::optional<QString> {
                // Counts calls through the captured reference, so the test can tell a probe that
                // was skipped from one whose answer was not used.
                ++probes;
                if (probe == QLatin1String("-")) {
                    return std::nullopt;
                }
                return probe;
            });
        QCOMPARE(backendName(choice), backend);
        // Exactly one call where GL decides and none elsewhere; asking twice fails as well.
        QCOMPARE(probes, probed ? 1 : 0);
        QCOMPARE(choice.reason, reason);
    }

    // The probe names the X server's GL and leaves no context current.
    void probeReadsTheRenderer() {
        // Guards the set-up: initMain's attribute has to be in place before the application object
        // is created, or there is no shared context for the probe to use.
        QVERIFY(QOpenGLContext::globalShareContext() != nullptr);
        const std::optional<QString> renderer = app::probeGlRenderer();
        QVERIFY(renderer.has_value());
        // Holds on an X server with software GL; on a real GPU it fails and prints the name that
        // was found.
        QVERIFY2(app::isSoftwareRasteriser(*renderer), qPrintable(*renderer));
        QCOMPARE(QOpenGLContext::currentContext(), nullptr);
    }

    // The choice reaches Qt Quick, and the rest of the application can tell.
    void applyingSetsTheBackend() {
        // Only true while nothing in this process has applied a software choice, so this check has
        // to come before the calls below.
        QVERIFY(!app::softwareRendererChosen());
        const app::GraphicsChoice gl =
            app::applyGraphicsChoice({"velmorin", "--renderer", "gl"}, QProcessEnvironment());
        QCOMPARE(gl.backend, GraphicsBackend::Gl);
        QVERIFY(!app::softwareRendererChosen());
        // With no option and an empty environment the real probe decides, and the software GL of
        // the test's X server leads to the software backend.
        const app::GraphicsChoice software =
            app::applyGraphicsChoice({"velmorin"}, QProcessEnvironment());
        QCOMPARE(software.backend, GraphicsBackend::Software);
        QVERIFY(app::softwareRendererChosen());
        QCOMPARE(QQuickWindow::sceneGraphBackend(), QStringLiteral("software"));
        // The backend name belongs to the whole process, so "software" is not left set for windows
        // made later.
        QQuickWindow::setSceneGraphBackend(QString());
    }

    void logLine() {
        QCOMPARE(app::graphicsChoiceLine({GraphicsBackend::Software, QStringLiteral("no GL")}),
                 QStringLiteral("Velmorin: renderer software (no GL)"));
        QCOMPARE(app::graphicsChoiceLine({GraphicsBackend::Gl, QStringLiteral("GL is X")}),
                 QStringLiteral("Velmorin: renderer gl (GL is X)"));
        // Without a backend the line says that Qt decides, and the reason names the setting
        // responsible.
        QCOMPARE(app::graphicsChoiceLine({std::nullopt, QStringLiteral("QT_QUICK_BACKEND=x")}),
                 QStringLiteral("Velmorin: renderer left to Qt (QT_QUICK_BACKEND=x)"));
    }
};

VELMORIN_TEST(tst_graphicschoice, GraphicsChoiceTest, Gui)
#include "tst_graphicschoice.moc"
