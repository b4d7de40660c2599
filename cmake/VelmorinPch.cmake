# Precompiled headers: parsing QtCore alone costs a few seconds per file, and
# the tree has hundreds of files, most of them in one- or two-file test
# executables. Instead of one precompiled header per target, one small host
# target, velmorin_pch_core, builds it (QtCore and the standard library) and
# every other target reuses it.
#
# The set stays small on purpose: loading a precompiled header costs time in
# proportion to its size, and adding QtGui/QtQuick made the files that do not
# use them slower than the ones that do got faster.
#
# GCC takes a precompiled header only when the compile flags agree and every
# macro defined while building it is defined the same way when using it. So
# the host defines nothing beyond what all our targets share (QT_CORE_LIB and
# the build type's own), and the set leaves out headers that test module
# macros (QtTest reads QT_GUI_LIB and the per-folder QT_TESTCASE_BUILDDIR). A
# rejected header is a -Winvalid-pch warning, which -Werror turns into a
# failed build.
#
#   velmorin_precompile_headers()
#       Call once at the end of the top-level CMakeLists: walks every target
#       of the project and hands the header to each one that links QtCore.
#
# VELMORIN_PCH=OFF builds without them (e.g. to check that every file includes
# what it uses).

option(VELMORIN_PCH "Precompile the Qt headers shared by all targets" ON)

set(VELMORIN_PCH_CORE_HEADERS
    <algorithm> <array> <cmath> <functional> <limits> <memory> <optional> <utility> <vector>
    <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QJsonArray> <QJsonDocument>
    <QJsonObject> <QJsonValue> <QList> <QObject> <QPointer> <QString> <QStringList> <QTimer>
    <QUrl> <QVariant>)

# out = TRUE when `target` links `wanted`, directly or through our own targets.
function(_velmorin_pch_links target wanted out)
    get_property(seen GLOBAL PROPERTY _VELMORIN_PCH_SEEN)
    set(found FALSE)
    if(NOT target IN_LIST seen)
        set_property(GLOBAL APPEND PROPERTY _VELMORIN_PCH_SEEN ${target})
        get_target_property(type ${target} TYPE)
        set(libs "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${target} LINK_LIBRARIES)
            if(direct)
                list(APPEND libs ${direct})
            endif()
        endif()
        get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
        if(iface)
            list(APPEND libs ${iface})
        endif()
        foreach(lib IN LISTS libs)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
            if(lib STREQUAL wanted)
                set(found TRUE)
                break()
            endif()
            if(TARGET ${lib})
                get_target_property(imported ${lib} IMPORTED)
                if(NOT imported)
                    _velmorin_pch_links(${lib} ${wanted} sub)
                    if(sub)
                        set(found TRUE)
                        break()
                    endif()
                endif()
            endif()
        endforeach()
    endif()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_velmorin_pch_targets dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        _velmorin_pch_targets(${sub} more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(_velmorin_pch_host name)
    set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Host of the shared precompiled header.\n")
    add_library(${name} OBJECT ${source})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    # QT_CORE_LIB and -fPIC come from QtCore as for every other target.
    target_link_libraries(${name} PRIVATE Qt6::Core)
    velmorin_warnings(${name})
endfunction()

function(velmorin_precompile_headers)
    if(NOT VELMORIN_PCH)
        return()
    endif()
    _velmorin_pch_targets(${CMAKE_SOURCE_DIR} targets)

    _velmorin_pch_host(velmorin_pch_core)
    target_precompile_headers(velmorin_pch_core PRIVATE ${VELMORIN_PCH_CORE_HEADERS})

    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        # Qt's plugin targets define QT_PLUGIN/QT_STATICPLUGIN, which QtCore's
        # headers read; they hold generated code only.
        if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR target MATCHES "plugin$")
            continue()
        endif()
        set_property(GLOBAL PROPERTY _VELMORIN_PCH_SEEN "")
        _velmorin_pch_links(${target} Qt6::Core core)
        if(NOT core)
            continue()
        endif()
        target_precompile_headers(${target} REUSE_FROM velmorin_pch_core)
    endforeach()
endfunction()
