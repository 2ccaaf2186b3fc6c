# Benchmarks of the book files: loading a book at every capacity, decoding the whole token
# stream against a plain pass over the same bytes, and the scan by class.
txr_benchmark(book_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/book_bench.cpp LIBRARIES txr_press txr_test_support)
