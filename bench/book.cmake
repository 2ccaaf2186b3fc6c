# Benchmarks of the book files: loading a book at every capacity, decoding the whole token
# stream against a plain pass over the same bytes, and the scan by class.
txr_benchmark(book_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/book_bench.cpp
          ${PROJECT_SOURCE_DIR}/tests/book/memory_file_system.cpp
          ${PROJECT_SOURCE_DIR}/tests/book/loader_machine.cpp
          ${PROJECT_SOURCE_DIR}/tests/book/book_content_generator.cpp
  LIBRARIES txr_press)
target_include_directories(book_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/book)
