# velmorin_forbid_includes(folder regex)
#
# Dependencies point one way; the libraries keep to it by not including what
# lies above them. Every C++ file under `folder` is read at configure time and
# an #include whose quoted path matches `regex` stops the configure step with
# the file and line. The same check runs as the test "layering", so an include
# added without a fresh configure is caught by the suite.
set(VELMORIN_LAYERING_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
set_property(GLOBAL PROPERTY VELMORIN_LAYERING_RULES "")

function(velmorin_check_includes folder regex out)
    if(CMAKE_SCRIPT_MODE_FILE)
        file(GLOB_RECURSE files ${folder}/*.h ${folder}/*.cpp)
    else()
        file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*.h ${folder}/*.cpp)
    endif()
    set(found "")
    foreach(file IN LISTS files)
        file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS lines)
            if(line MATCHES "\"([^\"]+)\"" AND CMAKE_MATCH_1 MATCHES "${regex}")
                list(APPEND found "${file}: ${line}")
            endif()
        endforeach()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(velmorin_forbid_includes folder regex)
    velmorin_check_includes(${folder} "${regex}" found)
    if(found)
        list(JOIN found "\n  " text)
        message(FATAL_ERROR "Includes against the dependency direction (${regex} is not allowed "
                            "under ${folder}):\n  ${text}")
    endif()
    set_property(GLOBAL APPEND PROPERTY VELMORIN_LAYERING_RULES "${folder}|${regex}")
endfunction()

# Registers the test that runs every rule again; call once, after all rules.
function(velmorin_add_layering_test)
    get_property(rules GLOBAL PROPERTY VELMORIN_LAYERING_RULES)
    # Semicolons would split the argument: the rules travel joined by commas.
    list(JOIN rules "," joined)
    add_test(NAME layering
        COMMAND ${CMAKE_COMMAND} "-DVELMORIN_LAYERING_RULES=${joined}" -P ${VELMORIN_LAYERING_SCRIPT})
    set_tests_properties(layering PROPERTIES LABELS sanitize)
endfunction()

# Script mode: check every rule handed over by the test.
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED VELMORIN_LAYERING_RULES)
    string(REPLACE "," ";" VELMORIN_LAYERING_RULES "${VELMORIN_LAYERING_RULES}")
    set(failed FALSE)
    foreach(rule IN LISTS VELMORIN_LAYERING_RULES)
        string(FIND "${rule}" "|" bar)
        string(SUBSTRING "${rule}" 0 ${bar} folder)
        math(EXPR from "${bar} + 1")
        string(SUBSTRING "${rule}" ${from} -1 regex)
        velmorin_check_includes(${folder} "${regex}" found)
        foreach(hit IN LISTS found)
            message(SEND_ERROR "against the dependency direction (${regex}): ${hit}")
            set(failed TRUE)
        endforeach()
    endforeach()
    if(failed)
        message(FATAL_ERROR "layering check failed")
    endif()
    message(STATUS "layering: every include keeps to the dependency direction")
endif()
