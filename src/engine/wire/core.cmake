# The lenient reader layer, the snapshot with its own records, sanitising and
# engine text cleaning.
target_sources(velmorin_engine PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/EngineText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JsonDocument.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Lenient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SanitizeRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SnapshotDecode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SnapshotSanitize.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SongCoreRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextPool.cpp
)
