#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace app {

// How Qt Quick draws the windows: through OpenGL, which redraws the whole
// window every frame, or with Qt Quick's software renderer, which repaints
// only what changed. On a GPU the first is cheaper; on a software GL (Mesa's
// llvmpipe and friends: virtual machines, remote desktops, CI machines) the
// software renderer costs a fraction of the CPU.
enum class GraphicsBackend { Gl, Software };

// What --renderer or VELMORIN_RENDERER asks for.
enum class RendererRequest { Auto, Gl, Software };

// "gl", "software" or "auto" (any case); none for anything else.
std::optional<RendererRequest> parseRendererRequest(const QString& text);

// The renderer switch: --renderer X or --renderer=X on the command line, else
// VELMORIN_RENDERER in the environment, else auto. A value that is none of
// gl, software and auto counts as auto and leaves a note saying so.
struct RendererSwitch {
    RendererRequest request = RendererRequest::Auto;
    QString source; // "--renderer", "VELMORIN_RENDERER" or empty (nothing asked)
    QString note;   // why a value given was not used, or empty
};
RendererSwitch rendererSwitch(const QStringList& arguments, const QProcessEnvironment& environment);

// "NAME=value" of the user's own Qt Quick backend setting (QT_QUICK_BACKEND,
// its older name QMLSCENE_DEVICE, or QSG_RHI_BACKEND), or empty when none is
// set. Such a setting wins over everything here.
QString qtBackendSetting(const QProcessEnvironment& environment);

// Whether a GL_RENDERER string names a software rasteriser: Mesa's llvmpipe
// ("llvmpipe (LLVM 15.0.6, 256 bits)", also under zink), softpipe, and the
// classic swrast ("Software Rasterizer"). Virtual GPUs that hand the work to
// the host's GPU (virgl, VMware's SVGA3D) are not in the list.
bool isSoftwareRasteriser(const QString& glRenderer);

// The decision and why, for the log.
struct GraphicsChoice {
    std::optional<GraphicsBackend> backend; // none: left to the user's Qt setting
    QString reason;
};

// Reads GL_RENDERER from a GL context; none when no context can be made.
using GlRendererProbe = std::function<std::optional<QString>()>;

// Decides the backend: the user's Qt setting is left alone; else gl or
// software as the switch asks; else (auto) software when the GL is a software
// rasteriser or no GL context can be made, gl otherwise. The probe runs only
// for auto, at most once.
GraphicsChoice chooseGraphics(const QStringList& arguments, const QProcessEnvironment& environment,
                              const GlRendererProbe& probe);

// The log line: "Velmorin: renderer software (GL is llvmpipe (LLVM 15.0.6, 256
// bits), a software rasteriser)".
QString graphicsChoiceLine(const GraphicsChoice& choice);

// GL_RENDERER of the global share context when there is one (the web engine
// asks for it), else of a short-lived context on an offscreen surface. Needs
// the QGuiApplication.
std::optional<QString> probeGlRenderer();

// Whether Qt Quick's software renderer is chosen: by the choice made here or
// by the user's QT_QUICK_BACKEND (or QMLSCENE_DEVICE). Qt's own
// QQuickWindow::graphicsApi() keeps its first answer, so it cannot tell.
bool softwareRendererChosen();

// Decides with the real probe, sets Qt Quick's graphics API, keeps the web
// engine's pages off the GPU when the choice is software, and logs the line
// once. Call right after the QGuiApplication is made, before any window.
GraphicsChoice applyGraphicsChoice(const QStringList& arguments,
                                   const QProcessEnvironment& environment);

} // namespace app
