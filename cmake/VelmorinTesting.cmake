# velmorin_add_test(NAME name SOURCES ... [LIBS ...] [DISPLAY] [LABELS ...] [TIMEOUT s]
#                   [DEPENDS target ...] [DEFINES name=value ...]
#                   [CLASS class ARGS ... ENV name=value ...])
#
# One test program per test folder: tests/lanes/view builds tests_lanes_view,
# which compiles every test class of the folder and runs on the shared kit's
# main (tests/kit). Each call adds one class's sources (and libraries) to its
# folder's program and registers one CTest entry, NAME, which runs the
# program with the class's name: `tests_lanes_view tst_lanesviews`. The source
# registers the class under the same name (VELMORIN_TEST(name, Class, App)).
#
# Headless tests run on the offscreen platform; DISPLAY tests need a real X
# server and run under xvfb-run. Every test gets a fresh HOME and XDG folders
# so nothing touches the real user's files. DEPENDS names programs the test
# starts (the application, the simulated engine); DEFINES are compile
# definitions of the class's own sources. CLASS runs a class registered under
# another entry again, with ARGS (test functions, QtTest options) and ENV
# (more environment, such as another type preset).

# The program of the folder this is called from, made on first use.
function(_velmorin_test_program out)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" program ${folder})
    if(NOT TARGET ${program})
        add_executable(${program})
        target_link_libraries(${program} PRIVATE velmorin_testkit Qt6::Test)
        target_compile_definitions(${program} PRIVATE
            VELMORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
            VELMORIN_BINARY_DIR="${CMAKE_BINARY_DIR}")
        set_target_properties(${program} PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        velmorin_warnings(${program})
        # In a unity build (CI's) a folder's test files share a batch: their
        # file-local helpers need distinct names, and a test class may hold
        # a file-local type without the batch counting it as a header's.
        if(CMAKE_UNITY_BUILD)
            target_compile_options(${program} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
    set(${out} ${program} PARENT_SCOPE)
endfunction()

function(velmorin_add_test)
    cmake_parse_arguments(T "DISPLAY" "NAME;TIMEOUT;CLASS"
        "SOURCES;LIBS;LABELS;DEPENDS;DEFINES;ARGS;ENV" ${ARGN})
    if(NOT T_CLASS)
        set(T_CLASS ${T_NAME})
    endif()
    _velmorin_test_program(program)
    target_sources(${program} PRIVATE ${T_SOURCES})
    if(T_LIBS)
        target_link_libraries(${program} PRIVATE ${T_LIBS})
    endif()
    if(T_DEFINES)
        set_property(SOURCE ${T_SOURCES} APPEND PROPERTY COMPILE_DEFINITIONS ${T_DEFINES})
    endif()
    foreach(dependency IN LISTS T_DEPENDS)
        if(TARGET ${dependency})
            add_dependencies(${program} ${dependency})
        endif()
    endforeach()
    set(home ${CMAKE_BINARY_DIR}/test-home/${T_NAME})
    if(T_DISPLAY)
        set(cmd xvfb-run -a -s "-screen 0 1920x1200x24" $<TARGET_FILE:${program}> ${T_CLASS}
            ${T_ARGS})
        set(platform xcb)
    else()
        set(cmd $<TARGET_FILE:${program}> ${T_CLASS} ${T_ARGS})
        set(platform offscreen)
    endif()
    add_test(NAME ${T_NAME} COMMAND ${cmd})
    set(T_ENV_EXTRA "")
    foreach(entry IN LISTS T_ENV)
        string(APPEND T_ENV_EXTRA ";${entry}")
    endforeach()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABELS}"
        ENVIRONMENT "QT_QPA_PLATFORM=${platform};HOME=${home};XDG_DATA_HOME=${home}/.local/share;XDG_STATE_HOME=${home}/.local/state;XDG_CONFIG_HOME=${home}/.config;XDG_CACHE_HOME=${home}/.cache;QTWEBENGINE_DISABLE_SANDBOX=1;VELMORIN_ENGINESIM_RUN_SH=${VELMORIN_SHARE_DIR}/engine/run.sh;QT_LOGGING_RULES=qt.qpa.*=false${T_ENV_EXTRA}")
    file(MAKE_DIRECTORY ${home})
endfunction()
