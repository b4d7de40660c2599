# velmorin_add_test(NAME name SOURCES ... LIBS ... [DISPLAY] [LABELS ...])
#
# One QtTest executable per area. Headless tests run on the offscreen platform;
# DISPLAY tests need a real X server and run under xvfb-run. Every test gets a
# fresh HOME and XDG folders so nothing touches the real user's files.
function(velmorin_add_test)
    cmake_parse_arguments(T "DISPLAY" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    target_compile_definitions(${T_NAME} PRIVATE
        VELMORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        VELMORIN_BINARY_DIR="${CMAKE_BINARY_DIR}"
        VELMORIN_SHARED_DATA_DIR="${CMAKE_SOURCE_DIR}/../shared/data")
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    velmorin_warnings(${T_NAME})
    set(home ${CMAKE_BINARY_DIR}/test-home/${T_NAME})
    if(T_DISPLAY)
        set(cmd xvfb-run -a -s "-screen 0 1920x1200x24" $<TARGET_FILE:${T_NAME}>)
        set(platform xcb)
    else()
        set(cmd $<TARGET_FILE:${T_NAME}>)
        set(platform offscreen)
    endif()
    add_test(NAME ${T_NAME} COMMAND ${cmd})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABELS}"
        ENVIRONMENT "QT_QPA_PLATFORM=${platform};HOME=${home};XDG_DATA_HOME=${home}/.local/share;XDG_STATE_HOME=${home}/.local/state;XDG_CONFIG_HOME=${home}/.config;XDG_CACHE_HOME=${home}/.cache;QTWEBENGINE_DISABLE_SANDBOX=1;VELMORIN_ENGINESIM_RUN_SH=${VELMORIN_SHARE_DIR}/engine/run.sh;QT_LOGGING_RULES=qt.qpa.*=false")
    file(MAKE_DIRECTORY ${home})
endfunction()
