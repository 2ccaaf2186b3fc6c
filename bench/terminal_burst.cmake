# Keys in bursts: build/bench/terminal_burst sends txr314 500 page-downs at once and compares
# the time from the last key to the final screen with one page-down's time, in one run.
add_executable(terminal_burst ${CMAKE_CURRENT_LIST_DIR}/terminal_burst.cpp ${CMAKE_CURRENT_LIST_DIR}/pty_program.cpp)
target_compile_definitions(terminal_burst PRIVATE
  TXR_READER="$<TARGET_FILE:txr314>" TXR_PRESS="$<TARGET_FILE:txrpress>")
target_link_libraries(terminal_burst PRIVATE util)
add_dependencies(terminal_burst txr314 txrpress)
