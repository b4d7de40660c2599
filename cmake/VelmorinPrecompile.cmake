# Precompiled Qt headers for every target of ours.
#
# Most of a translation unit's compile time here is spent reading Qt's headers.
# They are precompiled once per configuration into a few small "donor"
# targets, one per kind of target, and every target of that kind reuses the
# donor's header (REUSE_FROM), so the headers are not compiled once per target.
#
# A precompiled header is only used when the macros it looked at are defined
# the same way as when it was built (otherwise the compiler quietly reads the
# headers again). What tells the kinds apart is therefore what the headers
# test: QtTest looks at QT_GUI_LIB, QT_NETWORK_LIB and the QT_TESTCASE_ folders;
# QtCore, QtGui, QtQml and QtQuick test none of the per-target macros. So:
#
#   libraries and programs   core | gui | quick   (which Qt headers they reach)
#   tests                    the same, plus QtTest, split by Gui and Network
#
# Targets register through velmorin_warnings(); the donors are made and
# assigned once every folder has been read (a deferred call), when the whole
# link graph is known. VELMORIN_PCH=OFF builds without them.
option(VELMORIN_PCH "Precompile the Qt headers" ON)

set(VELMORIN_PCH_CORE
    <functional> <memory> <optional> <vector> <algorithm>
    <QtCore/QByteArray> <QtCore/QCoreApplication> <QtCore/QDateTime> <QtCore/QDir>
    <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QHash> <QtCore/QJsonArray>
    <QtCore/QJsonDocument> <QtCore/QJsonObject> <QtCore/QJsonValue> <QtCore/QList>
    <QtCore/QMap> <QtCore/QMetaType> <QtCore/QObject> <QtCore/QPointF> <QtCore/QPointer>
    <QtCore/QRectF> <QtCore/QRegularExpression> <QtCore/QSet> <QtCore/QString>
    <QtCore/QStringList> <QtCore/QTimer> <QtCore/QUrl> <QtCore/QVariant>)
set(VELMORIN_PCH_GUI
    <QtGui/QColor> <QtGui/QFont> <QtGui/QGuiApplication> <QtGui/QImage> <QtGui/QPainter>
    <QtGui/QPainterPath>)
set(VELMORIN_PCH_QUICK
    <QtQml/QQmlEngine> <QtQml/qqmlregistration.h> <QtQuick/QQuickItem>
    <QtQuick/QQuickPaintedItem> <QtQuick/QQuickWindow>)
set(VELMORIN_PCH_TEST <QtTest/QSignalSpy> <QtTest/QTest>)

# Every target of ours (registered by velmorin_warnings).
function(velmorin_precompile target)
    set_property(GLOBAL APPEND PROPERTY VELMORIN_PCH_TARGETS ${target})
endfunction()

# The Qt modules a target reaches through its whole link graph: "Gui;Network;…".
function(_velmorin_qt_modules target out)
    set(seen "")
    set(modules "")
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue item)
        if(item IN_LIST seen OR NOT TARGET ${item})
            continue()
        endif()
        list(APPEND seen ${item})
        if(item MATCHES "^Qt6?::([A-Za-z]+)$")
            list(APPEND modules ${CMAKE_MATCH_1})
        endif()
        get_target_property(type ${item} TYPE)
        get_target_property(imported ${item} IMPORTED)
        set(links "")
        if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${item} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()
        foreach(link IN LISTS links)
            # $<LINK_ONLY:X> still links X; other expressions are left alone.
            if(link MATCHES "^\\$<LINK_ONLY:([^>]+)>$")
                set(link ${CMAKE_MATCH_1})
            endif()
            if(NOT link MATCHES "[$<>]")
                list(APPEND queue ${link})
            endif()
        endforeach()
    endwhile()
    list(REMOVE_DUPLICATES modules)
    set(${out} "${modules}" PARENT_SCOPE)
endfunction()

# The donor for one kind ("core", "gui-test-network", …), made on first use.
function(_velmorin_pch_donor kind out)
    set(donor velmorin_pch_${kind})
    string(REPLACE "-" "_" donor ${donor})
    if(NOT TARGET ${donor})
        set(headers ${VELMORIN_PCH_CORE})
        set(libs Qt6::Core)
        if(kind MATCHES "gui|quick")
            list(APPEND headers ${VELMORIN_PCH_GUI})
            list(APPEND libs Qt6::Gui)
        endif()
        if(kind MATCHES "quick")
            list(APPEND headers ${VELMORIN_PCH_QUICK})
            list(APPEND libs Qt6::Qml Qt6::Quick)
        endif()
        if(kind MATCHES "network")
            list(APPEND libs Qt6::Network)
        endif()
        if(kind MATCHES "test")
            list(APPEND headers ${VELMORIN_PCH_TEST})
            list(APPEND libs Qt6::Test)
        endif()
        add_library(${donor} STATIC ${VELMORIN_PCH_SOURCE})
        target_link_libraries(${donor} PRIVATE ${libs})
        target_precompile_headers(${donor} PRIVATE ${headers})
        set_target_properties(${donor} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
        _velmorin_warning_flags(${donor})
    endif()
    set(${out} ${donor} PARENT_SCOPE)
endfunction()

function(velmorin_precompile_all)
    if(NOT VELMORIN_PCH)
        return()
    endif()
    # QtTest names each test's own folders in two macros its header tests; one
    # value for every test lets them all share the header. QFINDTESTDATA,
    # which reads them, is not used here.
    if(TARGET Qt6::Test)
        set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB
            "QT_TESTCASE_BUILDDIR=\"${CMAKE_BINARY_DIR}/tests\""
            "QT_TESTCASE_SOURCEDIR=\"${CMAKE_SOURCE_DIR}/tests\"")
    endif()
    get_property(targets GLOBAL PROPERTY VELMORIN_PCH_TARGETS)
    foreach(target IN LISTS targets)
        _velmorin_qt_modules(${target} modules)
        if("Quick" IN_LIST modules)
            set(kind quick)
        elseif("Gui" IN_LIST modules)
            set(kind gui)
        else()
            set(kind core)
        endif()
        if("Test" IN_LIST modules)
            # QtTest's own headers test these; each test reuses a header built
            # the same way.
            string(APPEND kind -test)
            if("Network" IN_LIST modules)
                string(APPEND kind -network)
            endif()
        endif()
        _velmorin_pch_donor(${kind} donor)
        target_precompile_headers(${target} REUSE_FROM ${donor})
    endforeach()
endfunction()

if(VELMORIN_PCH)
    set(VELMORIN_PCH_SOURCE ${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeader.cpp)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # ccache sees the precompiled header in the preprocessed text.
        add_compile_options(-fpch-preprocess)
    endif()
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL velmorin_precompile_all)
endif()
