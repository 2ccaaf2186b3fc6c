# The EPUB reader: its container, package, table of contents, CSS and markup, then the press.
# Its seeds in corpus/epub: content documents (read inside a small EPUB) and a whole EPUB.
txr_fuzzer(epub_fuzzer SOURCES ${CMAKE_CURRENT_LIST_DIR}/epub_fuzzer.cpp LIBRARIES txr_press)
