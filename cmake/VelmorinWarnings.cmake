# Warnings on for every target of ours; the build must stay free of them.
function(velmorin_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
        -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
    if(CI_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
