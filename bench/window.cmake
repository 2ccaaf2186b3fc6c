# The window backend: its work per frame against the terminal backend's per update
# (window_bench), and txr314-window against txr314 end to end (compare_window_with_terminal,
# on a virtual X display of its own).
txr_benchmark(window_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/window_bench.cpp
  LIBRARIES txr_window txr_terminal)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
add_executable(compare_window_with_terminal ${CMAKE_CURRENT_LIST_DIR}/compare_window_with_terminal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pty_program.cpp
  ${PROJECT_SOURCE_DIR}/tests/programs/window/virtual_display.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/tmux_pane.cpp)
target_include_directories(compare_window_with_terminal PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(compare_window_with_terminal PRIVATE
  TXR_WINDOW_READER="$<TARGET_FILE:txr314-window>" TXR_TERMINAL_READER="$<TARGET_FILE:txr314>"
  TXR_SAMPLE_BOOK="${PROJECT_BINARY_DIR}/books/sample")
target_link_libraries(compare_window_with_terminal PRIVATE txr_window PkgConfig::X11 util)
add_dependencies(compare_window_with_terminal txr314-window txr314 sample_book)
