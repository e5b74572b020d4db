# The save codec's sources, listed once for the platform library and for the self-contained fuzz
# build (tests/serialization/fuzz), which compiles them with its own flags.
set(REWIND_SAVE_CODEC_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/nrbf_format.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nrbf_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nrbf_writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/record_schema.cpp
    ${CMAKE_CURRENT_LIST_DIR}/record_values.cpp
    ${CMAKE_CURRENT_LIST_DIR}/progress_record.cpp
    ${CMAKE_CURRENT_LIST_DIR}/comfort_record.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utf8.cpp)
set(REWIND_SAVE_FILE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/file_io.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_path.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_file.cpp)
