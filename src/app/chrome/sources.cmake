# The surface chrome: toasts, top bar, footer status line and master meter.
list(APPEND VELMORIN_APP_SOURCES
    chrome/Chrome.cpp
    chrome/FooterText.cpp
    chrome/MasterBar.cpp
    chrome/MeterFrame.cpp
    chrome/ToastStyle.cpp
    chrome/TopBarText.cpp
)
list(APPEND VELMORIN_APP_QML
    chrome/CornerPlus.qml
    chrome/FooterDivider.qml
    chrome/FooterView.qml
    chrome/MasterMeter.qml
    chrome/MockBadge.qml
    chrome/ToastRow.qml
    chrome/ToastView.qml
    chrome/TopBar.qml
)
# The QML type registrations include the headers by their bare names.
include_directories(${CMAKE_CURRENT_LIST_DIR})
