# txr_library(NAME [INCLUDE_BASE DIR] HEADERS ... [SOURCES ...] [USES ...] [PRIVATE_USES ...])
#
# One library per folder, with an include root of its own: the build tree gets a folder for
# the library in which its headers appear (as links) under the paths they are included by,
# so that "layout/line_composer.h" is found only by the libraries that use the layout, and an
# include that runs against the layers fails to compile. HEADERS and SOURCES are relative to
# the current folder; the include path of a header is its path from INCLUDE_BASE (by default
# src/). A library without sources is headers only. USES are the libraries below it whose
# headers its own headers include, PRIVATE_USES those only its sources need. Each header is
# also compiled on its own with the library's view (NAME_headers), so a header that needs
# more than it includes, or includes against the layers, fails even when nothing of its
# library is compiled.
function(txr_library name)
  cmake_parse_arguments(LIBRARY "" "INCLUDE_BASE" "HEADERS;SOURCES;USES;PRIVATE_USES" ${ARGN})
  if(NOT LIBRARY_INCLUDE_BASE)
    set(LIBRARY_INCLUDE_BASE ${PROJECT_SOURCE_DIR}/src)
  endif()
  if(LIBRARY_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "txr_library(${name}): unknown arguments ${LIBRARY_UNPARSED_ARGUMENTS}")
  endif()
  file(RELATIVE_PATH prefix ${LIBRARY_INCLUDE_BASE} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  set(checks ${CMAKE_CURRENT_BINARY_DIR}/header_checks/${name})
  file(REMOVE_RECURSE ${root})
  set(check_sources)
  foreach(header IN LISTS LIBRARY_HEADERS)
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${header})
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "txr_library(${name}): no header ${header} in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    get_filename_component(folder ${root}/${prefix}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${source} ${root}/${prefix}/${header} SYMBOLIC)
    file(CONFIGURE OUTPUT ${checks}/${header}.cpp CONTENT "#include \"${prefix}/${header}\"\n")
    list(APPEND check_sources ${checks}/${header}.cpp)
  endforeach()
  if(LIBRARY_SOURCES)
    add_library(${name} STATIC ${LIBRARY_SOURCES} ${LIBRARY_HEADERS})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE ${LIBRARY_HEADERS})
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${root})
  target_link_libraries(${name} ${scope} ${LIBRARY_USES})
  if(LIBRARY_PRIVATE_USES)
    target_link_libraries(${name} PRIVATE ${LIBRARY_PRIVATE_USES})
  endif()
  add_library(${name}_headers OBJECT ${check_sources})
  target_link_libraries(${name}_headers PRIVATE ${name})
endfunction()
