# Theme: colours, type presets and fonts, the font builder, glass, word mark.
list(APPEND VELMORIN_APP_SOURCES
    theme/Colors.cpp theme/Colors.h
    theme/FontRegistry.cpp theme/FontRegistry.h
    theme/GlassShapeItem.cpp theme/GlassShapeItem.h
    theme/LaneColors.cpp theme/LaneColors.h
    theme/Theme.cpp theme/Theme.h
    theme/ThemeFont.cpp theme/ThemeFont.h
    theme/TypeSet.cpp theme/TypeSet.h
)
list(APPEND VELMORIN_APP_QML
    theme/GlassPanel.qml
    theme/GlassShape.qml
    theme/Lockup.qml
    theme/Wordmark.qml
)
list(APPEND VELMORIN_APP_RESOURCES
    theme/icons/arrow-clockwise.svg
)
# The QML type registration includes headers by their bare file names.
include_directories(${CMAKE_CURRENT_LIST_DIR})
