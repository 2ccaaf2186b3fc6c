# The edition file's parser: arbitrary bytes as a folder's edition.txt.
txr_fuzzer(edition_file_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/edition_file_fuzz.cpp LIBRARIES txr_startup)
