# Records of the snapshot blocks beyond the song core: recording, audio,
# monitoring, export, listening back, mix, ATMOS, song file and engine
# process, intent and summon, and the sample library with its answers.
target_sources(velmorin_engine PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BlockReading.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordingWire.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MixWire.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExportWire.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReviewWire.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AtmosWire.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SongWire.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IntentWire.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SummonWire.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LibraryWire.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LibraryRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LibraryAnswers.cpp
)
