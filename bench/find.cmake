# Benchmarks of find on a generated book that fills the stream: the search by one entry's
# class and by decoding against decoding the whole stream, and the F command in a session.
txr_benchmark(find_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/find_bench.cpp
          ${PROJECT_SOURCE_DIR}/tests/book/memory_file_system.cpp
          ${PROJECT_SOURCE_DIR}/tests/book/loader_machine.cpp
  LIBRARIES txr_press)
target_include_directories(find_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/book)
