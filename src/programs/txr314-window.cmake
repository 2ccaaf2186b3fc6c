# txr314-window: the reader in an SDL window, on the same core as txr314.
if(TARGET txr_window AND TARGET txr_compiled_edition)
  add_executable(txr314-window txr314-window.cpp reader_main.cpp)
  target_link_libraries(txr314-window PRIVATE txr_reader txr_window txr_compiled_edition)
endif()
