# Shell: entry, window, menus, quit guard, keyboard monitor, root view,
# surface, backdrop and warming view.
list(APPEND VELMORIN_APP_SOURCES
    shell/AppShell.cpp shell/AppShell.h
    shell/BackdropLayers.cpp shell/BackdropLayers.h
    shell/BackdropPicture.cpp shell/BackdropPicture.h
    shell/BringForward.cpp shell/BringForward.h
    shell/ClientKeyboardTarget.cpp shell/ClientKeyboardTarget.h
    shell/DesktopDialogs.cpp shell/DesktopDialogs.h
    shell/DesktopIdentity.cpp shell/DesktopIdentity.h
    shell/FramePacer.cpp shell/FramePacer.h
    shell/FrameStats.cpp shell/FrameStats.h
    shell/GraphicsChoice.cpp shell/GraphicsChoice.h
    shell/KeyRules.cpp shell/KeyRules.h
    shell/LaunchArguments.cpp shell/LaunchArguments.h
    shell/KeyboardMonitor.cpp shell/KeyboardMonitor.h
    shell/KeyboardTarget.h
    shell/QuestionsInSight.cpp shell/QuestionsInSight.h
    shell/QuitGuard.cpp shell/QuitGuard.h
    shell/RestingHoverRefresh.cpp shell/RestingHoverRefresh.h
    shell/RootViewRender.cpp shell/RootViewRender.h
    shell/SurfaceLayout.cpp shell/SurfaceLayout.h
    shell/WarmingModel.cpp shell/WarmingModel.h
    shell/WindowMotionWatcher.cpp shell/WindowMotionWatcher.h
    shell/WindowState.cpp shell/WindowState.h
)
list(APPEND VELMORIN_APP_QML
    shell/AboutDialog.qml
    shell/Backdrop.qml
    shell/NebulaLoop.qml
    shell/OffscreenPreferences.qml
    shell/OffscreenRootView.qml
    shell/QuitDialog.qml
    shell/RelaunchButton.qml
    shell/RootView.qml
    shell/ShellMenuBar.qml
    shell/Surface.qml
    shell/WarmingRing.qml
    shell/WarmingView.qml
)
# The QML type registration includes headers by their bare file names.
include_directories(${CMAKE_CURRENT_LIST_DIR})
