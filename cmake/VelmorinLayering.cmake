# The layering check: which src/ folders each folder's C++ may include.
#
# The allowed arrows are the `layering` block of docs/architecture.md, read
# on every configure and again by the test "layering" (so an include added
# without a fresh configure is caught by the suite). Every C++ and QML file
# under src/ must fall under a rule of that block. Each include of a C++ file
# that names a folder of src/ ("engine/model/EngineClient.h", in quotes or in
# angle brackets) must lie in the file's own rule folder or in one the rule
# allows; a bare name ("Foo.h") is the file's neighbour and always allowed.
# Each `import Velmorin...` of a QML file stands for the folder of that
# module (Velmorin: app, Velmorin.UI: ui, Velmorin.<Sub>: <sub>/view), and a
# directory import (`import "../../lanes/view"`) for the folder it names; both
# are held to the same rule, and a URL import is refused. Any other include or
# import stops the configure step with the file and line.
#
# The block, one rule a line (`#` starts a comment):
#
#   <folder> <allowed> ...
#
# <folder> is a folder under src/ ("engine/model"); <sub>/model and <sub>/view
# stand for that folder of every subsystem. An allowed entry is a folder
# ("engine", "songmap/model") or one header ("songmap/model/ListeningBack.h");
# in it <sub> is the rule's own subsystem and <any> every subsystem. Rules for
# the same folder add up; a file follows the rule of the deepest folder that
# holds it.
#
#   velmorin_layering(SUBSYSTEMS <sub>...)
#       Checks the tree now (a breach is a FATAL_ERROR) and registers the test.

set(VELMORIN_LAYERING_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
set(VELMORIN_LAYERING_RULES_FILE ${CMAKE_CURRENT_LIST_DIR}/../docs/architecture.md)

# The rule lines of the `layering` block of `doc`.
function(_velmorin_layering_lines doc out)
    file(READ ${doc} text)
    string(FIND "${text}" "```layering\n" start)
    if(start EQUAL -1)
        message(FATAL_ERROR "${doc} has no ```layering block of allowed includes")
    endif()
    math(EXPR start "${start} + 12")
    string(SUBSTRING "${text}" ${start} -1 text)
    string(FIND "${text}" "```" end)
    string(SUBSTRING "${text}" 0 ${end} text)
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Expands <sub> (to `sub`) and <any> (to every subsystem) in one entry.
function(_velmorin_layering_expand entry sub subsystems out)
    string(REPLACE "<sub>" "${sub}" entry "${entry}")
    set(result "")
    if(entry MATCHES "<any>")
        foreach(each IN LISTS subsystems)
            string(REPLACE "<any>" "${each}" one "${entry}")
            list(APPEND result "${one}")
        endforeach()
    else()
        list(APPEND result "${entry}")
    endif()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Reads the rules into the variables `<prefix>_FOLDERS` (every rule folder)
# and `<prefix>_ALLOW_<folder>` (its allowed entries, "/" spelt "__").
macro(_velmorin_layering_rules doc subsystems prefix)
    _velmorin_layering_lines(${doc} _lines)
    set(${prefix}_FOLDERS "")
    foreach(_line IN LISTS _lines)
        string(REGEX REPLACE "#.*$" "" _line "${_line}")
        string(STRIP "${_line}" _line)
        if(_line STREQUAL "")
            continue()
        endif()
        string(REGEX REPLACE "[ \t]+" ";" _tokens "${_line}")
        list(POP_FRONT _tokens _pattern)
        set(_subs "")
        if(_pattern MATCHES "<sub>")
            set(_subs ${subsystems})
        else()
            set(_subs "-")
        endif()
        foreach(_sub IN LISTS _subs)
            string(REPLACE "<sub>" "${_sub}" _folder "${_pattern}")
            string(REPLACE "/" "__" _key "${_folder}")
            list(APPEND ${prefix}_FOLDERS ${_folder})
            foreach(_token IN LISTS _tokens)
                _velmorin_layering_expand("${_token}" "${_sub}" "${subsystems}" _entries)
                list(APPEND ${prefix}_ALLOW_${_key} ${_entries})
            endforeach()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES ${prefix}_FOLDERS)
endmacro()

# The src/ folder of a QML module: Velmorin is the composition root's,
# Velmorin.UI the shared look's, Velmorin.<Sub> the subsystem's view.
function(_velmorin_layering_module_folder uri out)
    if(uri STREQUAL "Velmorin")
        set(${out} app PARENT_SCOPE)
    elseif(uri STREQUAL "Velmorin.UI")
        set(${out} ui PARENT_SCOPE)
    else()
        string(REGEX REPLACE "^Velmorin\\." "" sub "${uri}")
        string(TOLOWER "${sub}" sub)
        set(${out} ${sub}/view PARENT_SCOPE)
    endif()
endfunction()

# Every breach under `source_dir` as "file:line: text (reason)" in `out`.
function(velmorin_layering_breaches doc source_dir subsystems out)
    _velmorin_layering_rules(${doc} "${subsystems}" R)
    # Deepest folders first, so a file takes the rule closest to it.
    set(ordered "")
    foreach(folder IN LISTS R_FOLDERS)
        string(REGEX MATCHALL "/" slashes "${folder}")
        list(LENGTH slashes depth)
        list(APPEND ordered "${depth}|${folder}")
    endforeach()
    list(SORT ordered ORDER DESCENDING)
    if(CMAKE_SCRIPT_MODE_FILE)
        file(GLOB_RECURSE files RELATIVE ${source_dir} ${source_dir}/*.h ${source_dir}/*.cpp
             ${source_dir}/*.qml)
    else()
        file(GLOB_RECURSE files RELATIVE ${source_dir} CONFIGURE_DEPENDS
             ${source_dir}/*.h ${source_dir}/*.cpp ${source_dir}/*.qml)
    endif()
    # The top folders of src/: an include naming one of them is the
    # project's own, whatever its quotes.
    file(GLOB tops RELATIVE ${source_dir} LIST_DIRECTORIES true ${source_dir}/*)
    set(top_folders "")
    foreach(top IN LISTS tops)
        if(IS_DIRECTORY ${source_dir}/${top})
            list(APPEND top_folders ${top})
        endif()
    endforeach()
    list(JOIN top_folders "|" top_pattern)
    set(found "")
    foreach(file IN LISTS files)
        set(rule "")
        foreach(entry IN LISTS ordered)
            string(REGEX REPLACE "^[0-9]+\\|" "" folder "${entry}")
            string(FIND "${file}" "${folder}/" at)
            if(at EQUAL 0)
                set(rule ${folder})
                break()
            endif()
        endforeach()
        if(rule STREQUAL "")
            list(APPEND found "src/${file}: no rule of allowed includes holds this folder")
            continue()
        endif()
        string(REPLACE "/" "__" key "${rule}")
        set(allowed ${rule} ${R_ALLOW_${key}})
        if(file MATCHES "\\.qml$")
            file(STRINGS ${source_dir}/${file} lines REGEX "^[ \t]*import[ \t]+(Velmorin|\")")
            get_filename_component(file_dir ${source_dir}/${file} DIRECTORY)
        else()
            file(STRINGS ${source_dir}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
        endif()
        foreach(line IN LISTS lines)
            if(line MATCHES "^[ \t]*import[ \t]+(Velmorin[A-Za-z.]*)")
                _velmorin_layering_module_folder(${CMAKE_MATCH_1} path)
            elseif(line MATCHES "^[ \t]*import[ \t]+\"([^\"]*)\"")
                # A directory import names a folder relative to the file; a
                # URL (qrc:, file:) cannot be held to a rule at all.
                set(target ${CMAKE_MATCH_1})
                if(target MATCHES "^[A-Za-z][A-Za-z0-9+.-]*:")
                    list(APPEND found "src/${file}: ${line} (a URL import: import the module instead)")
                    continue()
                endif()
                get_filename_component(target "${file_dir}/${target}" ABSOLUTE)
                file(RELATIVE_PATH path ${source_dir} ${target})
                if(path MATCHES "^\\.\\.(/|$)")
                    list(APPEND found "src/${file}: ${line} (a folder outside src/)")
                    continue()
                endif()
            elseif(line MATCHES "\"([^\"]+)\"")
                set(path ${CMAKE_MATCH_1})
            elseif(line MATCHES "<((${top_pattern})/[^>]+)>")
                set(path ${CMAKE_MATCH_1})
            else()
                continue()
            endif()
            if(NOT path MATCHES "/" AND NOT path MATCHES "^(${top_pattern})$")
                continue()
            endif()
            set(ok FALSE)
            foreach(entry IN LISTS allowed)
                if(path STREQUAL entry)
                    set(ok TRUE)
                    break()
                endif()
                string(FIND "${path}" "${entry}/" at)
                if(at EQUAL 0)
                    set(ok TRUE)
                    break()
                endif()
            endforeach()
            if(NOT ok)
                list(JOIN R_ALLOW_${key} " " others)
                list(APPEND found "src/${file}: ${line} (${rule} may include ${rule} ${others})")
            endif()
        endforeach()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Test folders share code through the kit, never by reaching into another
# folder: every `#include "../…"` under `tests_dir` is a breach.
function(velmorin_test_include_breaches tests_dir out)
    if(CMAKE_SCRIPT_MODE_FILE)
        file(GLOB_RECURSE files ${tests_dir}/*.h ${tests_dir}/*.cpp)
    else()
        file(GLOB_RECURSE files CONFIGURE_DEPENDS ${tests_dir}/*.h ${tests_dir}/*.cpp)
    endif()
    set(found "")
    foreach(file IN LISTS files)
        file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\./")
        foreach(line IN LISTS lines)
            list(APPEND found "${file}: ${line} (a test folder shares code through tests/kit)")
        endforeach()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(velmorin_layering)
    cmake_parse_arguments(L "" "" "SUBSYSTEMS" ${ARGN})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELMORIN_LAYERING_RULES_FILE})
    velmorin_layering_breaches(${VELMORIN_LAYERING_RULES_FILE} ${CMAKE_SOURCE_DIR}/src
                               "${L_SUBSYSTEMS}" found)
    velmorin_test_include_breaches(${CMAKE_SOURCE_DIR}/tests test_found)
    list(APPEND found ${test_found})
    if(found)
        list(JOIN found "\n  " text)
        message(FATAL_ERROR "Includes outside the allowed arrows (the `layering` block of "
                            "docs/architecture.md):\n  ${text}")
    endif()
    # Semicolons would split the argument: the list travels joined by commas.
    list(JOIN L_SUBSYSTEMS "," joined)
    add_test(NAME layering
        COMMAND ${CMAKE_COMMAND} "-DVELMORIN_LAYERING_SUBSYSTEMS=${joined}"
                -DVELMORIN_LAYERING_SOURCE=${CMAKE_SOURCE_DIR}/src
                -DVELMORIN_LAYERING_TESTS=${CMAKE_SOURCE_DIR}/tests -P ${VELMORIN_LAYERING_SCRIPT})
    set_tests_properties(layering PROPERTIES LABELS sanitize)
endfunction()

# Script mode (the test): the same check over the tree as it is now.
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED VELMORIN_LAYERING_SOURCE)
    string(REPLACE "," ";" subsystems "${VELMORIN_LAYERING_SUBSYSTEMS}")
    velmorin_layering_breaches(${VELMORIN_LAYERING_RULES_FILE} ${VELMORIN_LAYERING_SOURCE}
                               "${subsystems}" found)
    velmorin_test_include_breaches(${VELMORIN_LAYERING_TESTS} test_found)
    list(APPEND found ${test_found})
    foreach(hit IN LISTS found)
        message(SEND_ERROR "outside the allowed arrows: ${hit}")
    endforeach()
    if(found)
        message(FATAL_ERROR "layering check failed")
    endif()
    message(STATUS "layering: every include keeps to the allowed arrows")
endif()
