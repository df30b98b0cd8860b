# The same bytes from every build of one commit, in any folder: the build's
# own paths mapped away in the debugging data and in __FILE__ (the source
# folder becomes "."), no time stamp in the Windows programs, and the packages'
# file times the last commit's (TORLUNE_SOURCE_DATE, from SOURCE_DATE_EPOCH
# when it is set, as make release sets it).
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
string(FIND "${CMAKE_BINARY_DIR}/" "${CMAKE_SOURCE_DIR}/" inside)
if(NOT inside EQUAL 0)
  get_filename_component(binary_name ${CMAKE_BINARY_DIR} NAME)
  add_compile_options(-ffile-prefix-map=${CMAKE_BINARY_DIR}=${binary_name})
endif()
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(TORLUNE_SOURCE_DATE $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct OUTPUT_VARIABLE TORLUNE_SOURCE_DATE
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR TORLUNE_SOURCE_DATE STREQUAL "")
    set(TORLUNE_SOURCE_DATE 0)  # not a clone: the packages' times say nothing then
  endif()
endif()
