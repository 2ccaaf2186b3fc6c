# The terminal's bytes are outside input: the key decoder must take anything.
txr_fuzzer(terminal_keys_fuzzer SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/terminal_keys_fuzzer.cpp LIBRARIES txr_terminal)
