# The typed feature registry and installFeatures.
list(APPEND VELMORIN_APP_SOURCES
    features/Features.cpp features/Features.h
    features/TestHooksWiring.cpp features/TestHooksWiring.h
)
# The QML type registration includes the headers by their bare names.
include_directories(${CMAKE_CURRENT_LIST_DIR})
