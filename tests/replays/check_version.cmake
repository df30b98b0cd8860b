# Both programs print the version the build was made as: the one in project().
include(${CMAKE_CURRENT_LIST_DIR}/replay_check.cmake)
foreach(program IN ITEMS ${RUNNER} ${GAME})
  execute_process(COMMAND ${program} --version OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^[^\n]* ${VERSION}\n$")
    message(FATAL_ERROR "${program} --version: status ${status}, printed \"${out}\" (${err}); expected ${VERSION}")
  endif()
endforeach()
