# A subsystem folder src/<sub>/ holds a headless model library and a QML view
# module:
#
#   velmorin_subsystem_model(<sub> [SOURCES ...] [LIBS ...])
#       velmorin_<sub>_model: C++ only (QtCore and friends), links the engine.
#       Until it holds code it is an interface target, so dependents can link
#       it from the start.
#
#   velmorin_subsystem_view(<sub> URI <Velmorin.X> [SOURCES ...] [QML_FILES ...]
#                           [RESOURCES ...] [LIBS ...])
#       velmorin_<sub>: the QML module with its C++ view models beside their
#       views; links velmorin_<sub>_model and velmorin_ui (never the app).
#       Its plugin target is velmorin_<sub>plugin; the application imports it.
#
# What each may include is the `layering` block of docs/architecture.md.
#
#   velmorin_subsystem(<sub>)
#       Adds src/<sub>/model and, when Qt Quick is built, src/<sub>/view;
#       called for each entry of VELMORIN_SUBSYSTEMS (src/CMakeLists.txt).

function(velmorin_subsystem_model sub)
    cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
    set(target velmorin_${sub}_model)
    if(M_SOURCES)
        add_library(${target} STATIC ${M_SOURCES})
        target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${target} PUBLIC velmorin_engine Qt6::Core ${M_LIBS})
        velmorin_warnings(${target})
        # Its types' descriptions, for the view module that declares them to
        # QML (QML_FOREIGN).
        qt_extract_metatypes(${target})
    else()
        add_library(${target} INTERFACE)
        target_link_libraries(${target} INTERFACE velmorin_engine ${M_LIBS})
    endif()
endfunction()

function(velmorin_subsystem_view sub)
    cmake_parse_arguments(V "" "URI" "SOURCES;QML_FILES;RESOURCES;LIBS" ${ARGN})
    set(target velmorin_${sub})
    add_library(${target} STATIC ${V_SOURCES})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC velmorin_${sub}_model velmorin_ui ${V_LIBS})
    velmorin_warnings(${target})
    string(REPLACE "." "/" path ${V_URI})
    string(REPLACE "." "" plugin_class ${V_URI})
    qt_add_qml_module(${target}
        URI ${V_URI}
        VERSION 1.0
        RESOURCE_PREFIX /qt/qml
        OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${path}
        PLUGIN_TARGET ${target}plugin
        CLASS_NAME ${plugin_class}Plugin
        IMPORTS Velmorin.UI
        # qmllint and qmlcachegen resolve the types below through these.
        DEPENDENCIES QtQuick Velmorin.UI
        IMPORT_PATH ${CMAKE_BINARY_DIR}/qml
        QML_FILES ${V_QML_FILES}
        RESOURCES ${V_RESOURCES}
    )
    # Byte code only: the generated C++ for compiled bindings does not build
    # cleanly with our warnings on.
    set_target_properties(${target} PROPERTIES QT_QMLCACHEGEN_ARGUMENTS "--only-bytecode")
    # The application links every view module and imports its plugin.
    set_property(GLOBAL APPEND PROPERTY VELMORIN_VIEW_MODULES ${target})
    set_property(GLOBAL APPEND PROPERTY VELMORIN_VIEW_PLUGIN_CLASSES ${plugin_class}Plugin)
endfunction()

function(velmorin_subsystem sub)
    add_subdirectory(${sub}/model)
    if(NOT VELMORIN_ONLY_ENGINE_LINK)
        add_subdirectory(${sub}/view)
    endif()
endfunction()
