# The book source parser and the plain-text import, each followed by the whole press.
txr_fuzzer(book_source_fuzzer SOURCES ${CMAKE_CURRENT_LIST_DIR}/book_source_fuzzer.cpp LIBRARIES txr_press)
