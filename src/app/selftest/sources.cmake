# The snapshot self-test's application side: the window it renders.
list(APPEND VELMORIN_APP_SOURCES
    selftest/SnapshotFuzzApp.cpp selftest/SnapshotFuzzApp.h
)
