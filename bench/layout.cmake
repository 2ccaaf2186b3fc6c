# Benchmarks of the layout's hot path on a capacity-sized generated book: the silent
# re-layouts behind PgUp and End, and silent composition against decoding alone.
txr_benchmark(layout_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/layout_bench.cpp
  LIBRARIES txr_press)
