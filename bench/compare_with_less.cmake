# The end-to-end comparison with less: build/bench/compare_with_less runs both programs in
# pseudo-terminals on a generated novel and prints the ratios and where the time goes.
add_executable(compare_with_less ${CMAKE_CURRENT_LIST_DIR}/compare_with_less.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pty_program.cpp ${CMAKE_CURRENT_LIST_DIR}/callgrind_profile.cpp)
target_compile_definitions(compare_with_less PRIVATE
  TXR_READER="$<TARGET_FILE:txr314>" TXR_PRESS="$<TARGET_FILE:txrpress>")
target_link_libraries(compare_with_less PRIVATE util)
add_dependencies(compare_with_less txr314 txrpress)
