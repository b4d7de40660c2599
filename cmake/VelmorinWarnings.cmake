# Warnings on for every target of ours; the build must stay free of them.
function(_velmorin_warning_flags target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
        -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
    if(CI_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Every target of ours comes through here: its warnings, and its share of the
# precompiled Qt headers (VelmorinPrecompile.cmake).
function(velmorin_warnings target)
    _velmorin_warning_flags(${target})
    velmorin_precompile(${target})
endfunction()
