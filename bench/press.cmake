# The press on a generated book near the format's capacity and on a plain etext novel.
txr_benchmark(press_benchmark SOURCES ${CMAKE_CURRENT_LIST_DIR}/press_benchmark.cpp LIBRARIES txr_press)
