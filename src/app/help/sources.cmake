# The help window and its URL scheme.
list(APPEND VELMORIN_APP_SOURCES
    help/HelpFiles.cpp
    help/HelpNavigation.cpp
    help/HelpPage.cpp
    help/HelpScheme.cpp
    help/HelpWindow.cpp
)
list(APPEND VELMORIN_APP_QML
    help/HelpWindow.qml
)
# The QML type registrations include the headers by their bare names.
include_directories(${CMAKE_CURRENT_LIST_DIR})
