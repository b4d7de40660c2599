/*
 * Decides whether Qt Quick draws with OpenGL or its software renderer, and applies the decision.
 * chooseGraphics goes by precedence: one of Qt's own variables leaves the matter to Qt, then an
 * explicit request counts, then the GL renderer's name. Arguments, environment and probe are
 * passed in, so the decision can be made without a GL context. applyGraphicsChoice supplies the
 * real probe and has to run before the first QQuickWindow is constructed.
 */
#include "app/shell/GraphicsChoice.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <array>

namespace app {

namespace {

const QString rendererOption = QStringLiteral("--renderer");
const QString rendererVariable = QStringLiteral("VELMORIN_RENDERER");

QString requestName(RendererRequest request) {
    switch (request) {
    case RendererRequest::Gl:
        return QStringLiteral("gl");
    case RendererRequest::Software:
        return QStringLiteral("software");
    case RendererRequest::Auto:
        break;
    }
    return QStringLiteral("auto");
}

QString unknownValueNote(const QString& source, const QString& value) {
    return QStringLiteral("%1 \"%2\" is not gl, software or auto").arg(source, value);
}

// The value the command line gives the option, if it gives one: "--renderer X"
// or "--renderer=X"; the last one counts. "--renderer" with nothing after it
// gives an empty value.
std::optional<QString> optionValue(const QStringList& arguments) {
    std::optional<QString> value;
    // With the '=' included, a longer option that merely begins with "--renderer" does not match.
    const QString prefix = rendererOption + QLatin1Char('=');
    // The first argument is the program.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == rendererOption) {
            value = i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
            // Steps over the value so that it is not read as an option too: "--renderer
            // --renderer=gl" gives the value "--renderer=gl", which parseRendererRequest then
            // rejects.
            ++i;
        } else if (argument.startsWith(prefix)) {
            value = argument.mid(prefix.size());
        }
    }
    return value;
}

} // namespace

// Case and surrounding spaces do not matter, so " GL " is Gl. Empty text is nullopt, not Auto,
// which lets the caller tell a missing value from a request for auto.
std::optional<RendererRequest> parseRendererRequest(const QString& text) {
    const QString value = text.trimmed().toLower();
    if (value == QLatin1String("gl")) {
        return RendererRequest::Gl;
    }
    if (value == QLatin1String("software")) {
        return RendererRequest::Software;
    }
    if (value == QLatin1String("auto")) {
        return RendererRequest::Auto;
    }
    return std::nullopt;
}

RendererSwitch rendererSwitch(const QStringList& arguments,
                              const QProcessEnvironment& environment) {
    RendererSwitch result;
    QStringList notes;
    // The command line first: it is the more deliberate of the two.
    if (const std::optional<QString> option = optionValue(arguments)) {
        // A usable option ends the search, and that includes an explicit "auto", which thus
        // overrides the variable. An unusable one is noted and the variable gets its turn:
        // "--renderer=foo" with VELMORIN_RENDERER=gl gives Gl, with a note about "foo".
        if (const auto request = parseRendererRequest(*option)) {
            result.request = *request;
            result.source = rendererOption;
            return result;
        }
        notes.append(unknownValueNote(rendererOption, *option));
    }
    const QString variable = environment.value(rendererVariable);
    if (!variable.isEmpty()) {
        if (const auto request = parseRendererRequest(variable)) {
            result.request = *request;
            result.source = rendererVariable;
        } else {
            notes.append(unknownValueNote(rendererVariable, variable));
        }
    }
    // The note can accompany a valid request, when the option was unusable but the variable was
    // not.
    result.note = notes.join(QStringLiteral("; "));
    return result;
}

// The first non-empty variable in this order is reported, whatever its value. The "name=value"
// text doubles as the reason in the log line.
QString qtBackendSetting(const QProcessEnvironment& environment) {
    for (const char* name : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"}) {
        const QString key = QString::fromLatin1(name);
        const QString value = environment.value(key);
        if (!value.isEmpty()) {
            return key + QLatin1Char('=') + value;
        }
    }
    return {};
}

// Looks for a part of the text because drivers add details to the name: "llvmpipe (LLVM, 256
// bits)" matches "llvmpipe".
bool isSoftwareRasteriser(const QString& glRenderer) {
    static const std::array<QLatin1String, 4> names = {
        QLatin1String("llvmpipe"),            // Mesa's LLVM rasteriser
        QLatin1String("softpipe"),            // Mesa's reference rasteriser
        QLatin1String("software rasterizer"), // Mesa's classic swrast
        QLatin1String("swrast"),              // the same, by its driver's name
    };
    for (const QLatin1String& name : names) {
        if (glRenderer.contains(name, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

GraphicsChoice chooseGraphics(const QStringList& arguments, const QProcessEnvironment& environment,
                              const GlRendererProbe& probe) {
    // Comes before the program's own switch, so with a Qt variable set neither --renderer nor the
    // probe has an effect. The missing backend tells applyGraphicsChoice to set nothing.
    if (const QString setting = qtBackendSetting(environment); !setting.isEmpty()) {
        return {std::nullopt, setting};
    }
    const RendererSwitch asked = rendererSwitch(arguments, environment);
    // Carries a rejected value into whichever reason is chosen, so that a mistyped option shows in
    // the log.
    const auto withNote = [&asked](QString reason) {
        if (!asked.note.isEmpty()) {
            reason += QStringLiteral("; ") + asked.note;
        }
        return reason;
    };
    if (asked.request != RendererRequest::Auto) {
        const GraphicsBackend backend =
            asked.request == RendererRequest::Gl ? GraphicsBackend::Gl : GraphicsBackend::Software;
        return {backend,
                withNote(QStringLiteral("%1 %2").arg(asked.source, requestName(asked.request)))};
    }
    // Reached only for Auto, so an explicit request creates no context for probing. An empty probe
    // function counts as no usable GL and leads to software.
    const std::optional<QString> renderer = probe ? probe() : std::nullopt;
    if (!renderer.has_value()) {
        return {GraphicsBackend::Software, withNote(QStringLiteral("no usable GL context"))};
    }
    if (isSoftwareRasteriser(*renderer)) {
        return {GraphicsBackend::Software,
                withNote(QStringLiteral("GL is %1, a software rasteriser").arg(*renderer))};
    }
    return {GraphicsBackend::Gl, withNote(QStringLiteral("GL is %1").arg(*renderer))};
}

QString graphicsChoiceLine(const GraphicsChoice& choice) {
    // This name stands when the choice holds no backend, since an empty optional equals neither
    // enumerator.
    QString name = QStringLiteral("left to Qt");
    if (choice.backend == GraphicsBackend::Gl) {
        name = QStringLiteral("gl");
    } else if (choice.backend == GraphicsBackend::Software) {
        name = QStringLiteral("software");
    }
    return QStringLiteral("Velmorin: renderer %1 (%2)").arg(name, choice.reason);
}

// Needs the QGuiApplication to exist and has to run on the GUI thread, as an offscreen surface may
// be backed by a window.
std::optional<QString> probeGlRenderer() {
    const auto rendererOf = [](QOpenGLContext& context) -> std::optional<QString> {
        QOffscreenSurface surface;
        // The surface takes the context's format because makeCurrent needs the two to be
        // compatible.
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid() || !context.makeCurrent(&surface)) {
            return std::nullopt;
        }
        const auto* text =
            reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
        std::optional<QString> renderer;
        if (text != nullptr && *text != '\0') {
            // The text belongs to the GL implementation, so it is copied into a QString while the
            // context is still current. Null or empty text leaves the result unset, which reads as
            // no usable GL.
            renderer = QString::fromUtf8(text).trimmed();
        }
        context.doneCurrent();
        return renderer;
    };
    // The web engine has Qt make a context every window's context shares
    // with; asking it costs nothing more.
    if (QOpenGLContext* shared = QOpenGLContext::globalShareContext();
        shared != nullptr && shared->isValid()) {
        // A shared context that cannot be made current or names no renderer is not the final
        // answer: a context of our own is tried next.
        if (auto renderer = rendererOf(*shared)) {
            return renderer;
        }
    }
    QOpenGLContext context;
    if (!context.create()) {
        return std::nullopt;
    }
    return rendererOf(context);
}

bool softwareRendererChosen() {
    const QString software = QStringLiteral("software");
    // Choosing the software API through setGraphicsApi also sets this backend name, so a choice
    // made by applyGraphicsChoice is seen here. The variables below cover the case that was left
    // to Qt.
    if (QQuickWindow::sceneGraphBackend() == software) {
        return true;
    }
    // Qt reads QMLSCENE_DEVICE only when QT_QUICK_BACKEND is not set.
    const QString variable = qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")
                                 ? qEnvironmentVariable("QMLSCENE_DEVICE")
                                 : qEnvironmentVariable("QT_QUICK_BACKEND");
    return variable == software;
}

GraphicsChoice applyGraphicsChoice(const QStringList& arguments,
                                   const QProcessEnvironment& environment) {
    const GraphicsChoice choice = chooseGraphics(arguments, environment, probeGlRenderer);
    // With no backend in the choice neither branch runs, and Qt's own selection stands. The line
    // is logged in all three cases.
    if (choice.backend == GraphicsBackend::Software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    } else if (choice.backend == GraphicsBackend::Gl) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    }
    qInfo().noquote() << graphicsChoiceLine(choice);
    return choice;
}

} // namespace app
