# Benchmarks of find on a generated book that fills the stream: the search by one entry's
# class and by decoding against decoding the whole stream, and the F command in a session.
txr_benchmark(find_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/find_bench.cpp LIBRARIES txr_press txr_test_support)
