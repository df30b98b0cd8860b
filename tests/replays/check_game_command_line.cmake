# The game's own command line: help and version print and end with 0; an
# unknown option or a stray word prints the usage on stderr and ends with 2,
# without starting the game (a started game would run into the time limit).
# Each row: arguments ('|' between them), status, stdout pattern, stderr pattern, '~' between.
include(${CMAKE_CURRENT_LIST_DIR}/replay_check.cmake)
set(rows
    "--help~0~^usage: torlune .*--version +print the version and end\n$~^$"
    "-h~0~^usage: torlune ~^$"
    "--version~0~^TORLUNE ${VERSION}\n$~^$"
    "--speed|2~2~^$~^torlune: unknown option \"--speed\"\nusage: torlune "
    "stage1~2~^$~^torlune: unknown option \"stage1\"\nusage: torlune "
    "--help|--bogus~2~^$~unknown option \"--bogus\"")
foreach(row IN LISTS rows)
  string(REPLACE "~" ";" row "${row}")
  list(GET row 0 arguments)
  list(GET row 1 expected_status)
  list(GET row 2 out_pattern)
  list(GET row 3 err_pattern)
  string(REPLACE "|" ";" arguments "${arguments}")
  execute_process(COMMAND ${GAME} ${arguments} WORKING_DIRECTORY ${GAME_DIR} TIMEOUT 20
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status STREQUAL expected_status OR NOT out MATCHES "${out_pattern}" OR NOT err MATCHES "${err_pattern}")
    message(FATAL_ERROR "torlune ${arguments}: status ${status} (expected ${expected_status})\n"
                        "stdout:\n${out}\nstderr:\n${err}")
  endif()
endforeach()
