# The end-to-end measure of automatic scrolling: build/bench/compare_scrolling runs txr314
# scrolling and less idle in pseudo-terminals and prints the CPU each used; the rows scrolled
# are read off the screen the reader drew, through libvterm.
pkg_check_modules(BENCH_VTERM REQUIRED IMPORTED_TARGET vterm)
add_executable(compare_scrolling ${CMAKE_CURRENT_LIST_DIR}/compare_scrolling.cpp ${CMAKE_CURRENT_LIST_DIR}/pty_program.cpp)
target_compile_definitions(compare_scrolling PRIVATE
  TXR_READER="$<TARGET_FILE:txr314>" TXR_PRESS="$<TARGET_FILE:txrpress>")
target_link_libraries(compare_scrolling PRIVATE PkgConfig::BENCH_VTERM util)
add_dependencies(compare_scrolling txr314 txrpress)
