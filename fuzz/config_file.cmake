# The configuration file's fuzz target: arbitrary bytes as TXR314.CNF.
txr_fuzzer(config_file_fuzz
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/config_file_fuzz.cpp ${PROJECT_SOURCE_DIR}/tests/book/memory_file_system.cpp
  LIBRARIES txr_settings txr_headless)
target_include_directories(config_file_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests/book)
