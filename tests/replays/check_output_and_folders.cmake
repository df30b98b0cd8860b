# The runner's output that cannot be written fails the run, saying so; a game
# folder without its media says it once, naming the folder, beside the files'
# own lines; a missing script is a refusal, not a run.
include(${CMAKE_CURRENT_LIST_DIR}/replay_check.cmake)

execute_process(COMMAND ${RUNNER} --frames 3 --dump-every 1 --dir ${GAME_DIR}
                OUTPUT_FILE /dev/full ERROR_VARIABLE err RESULT_VARIABLE status)
if(status EQUAL 0 OR NOT err MATCHES "could not write to standard output")
  message(FATAL_ERROR "writing to /dev/full: status ${status}, stderr:\n${err}")
endif()

file(MAKE_DIRECTORY ${WORK}/no_media)
execute_process(COMMAND ${RUNNER} --frames 3 --dir ${WORK}/no_media
                OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE status)
string(REGEX MATCHALL "no media folder in [^\n]*no_media: " summaries "${err}")
list(LENGTH summaries count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1 OR NOT err MATCHES "cannot load picture media/back/title.png: ")
  message(FATAL_ERROR "a folder without media: status ${status}, ${count} summary lines, stderr:\n${err}")
endif()
