# The book loader's fuzz target and the program that writes its seed corpus.
set(TXR_BOOK_TEST_SUPPORT
    ${PROJECT_SOURCE_DIR}/tests/book/memory_file_system.cpp
    ${PROJECT_SOURCE_DIR}/tests/book/loader_machine.cpp
    ${PROJECT_SOURCE_DIR}/tests/book/book_content_generator.cpp)
txr_fuzzer(book_loader_fuzz
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/book_loader_fuzz.cpp ${TXR_BOOK_TEST_SUPPORT}
  LIBRARIES txr_press)
target_include_directories(book_loader_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests/book)
add_executable(book_loader_seeds ${CMAKE_CURRENT_SOURCE_DIR}/book_loader_seeds.cpp ${TXR_BOOK_TEST_SUPPORT})
target_include_directories(book_loader_seeds PRIVATE ${PROJECT_SOURCE_DIR}/tests/book)
target_link_libraries(book_loader_seeds PRIVATE txr_press)
