# Runs one golden screen: txrplay with the key script KEYS on a fresh copy of the book files
# FILES (names separated by commas, from BOOK), its output compared with SCREEN. With
# TXR_UPDATE_GOLDEN=1 in the environment the output is written to SCREEN instead, to be
# reviewed with git diff.
# READ_ONLY_CONFIG puts an empty configuration file that may not be written beside the book;
# TAIL is the command line handed to the reader. ENDS_IN_DIALOG: the script ends while a
# dialog waits, which txrplay says on standard error. EXIT_CODE is the code txrplay must end
# with (0 when not given). The copy is removed after a run that
# passes and kept beside the screen shown after one that fails.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/book)
string(REPLACE "," ";" FILES "${FILES}")
foreach(name IN LISTS FILES)
  file(COPY_FILE ${BOOK}/${name} ${WORK}/book/${name})
endforeach()
if(READ_ONLY_CONFIG)
  file(TOUCH ${WORK}/book/TXR314.CNF)
  file(CHMOD ${WORK}/book/TXR314.CNF PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
endif()

execute_process(COMMAND ${TXRPLAY} ${WORK}/book ${KEYS} --attributes --beeps --tail "${TAIL}"
                OUTPUT_VARIABLE shown ERROR_VARIABLE errors RESULT_VARIABLE result)
set(expected_errors "")
if(ENDS_IN_DIALOG)
  set(expected_errors "txrplay: the script ended while a dialog was waiting for a key\n")
endif()
if(NOT EXIT_CODE)
  set(EXIT_CODE 0)
endif()
if(NOT result EQUAL EXIT_CODE OR NOT errors STREQUAL expected_errors)
  message(FATAL_ERROR "txrplay ended with ${result}: ${errors}")
endif()

if("$ENV{TXR_UPDATE_GOLDEN}" STREQUAL "1")
  file(WRITE ${SCREEN} "${shown}")
  message(STATUS "wrote ${SCREEN}")
  file(REMOVE_RECURSE ${WORK})
  return()
endif()
if(NOT EXISTS ${SCREEN})
  message(FATAL_ERROR "${SCREEN} does not exist yet; TXR_UPDATE_GOLDEN=1 writes it")
endif()
file(READ ${SCREEN} expected)
if(NOT shown STREQUAL expected)
  file(WRITE ${WORK}/shown.screen "${shown}")
  execute_process(COMMAND diff -u ${SCREEN} ${WORK}/shown.screen OUTPUT_VARIABLE difference)
  message(FATAL_ERROR "the screen differs from ${SCREEN}:\n${difference}\n"
                      "If the change is intended: TXR_UPDATE_GOLDEN=1 ctest -L golden, then git diff tests/golden")
endif()
file(REMOVE_RECURSE ${WORK})
