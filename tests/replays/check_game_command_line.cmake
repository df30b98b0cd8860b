# The game's own command line: help and version print and end with 0; an
# unknown option prints the usage on stderr and ends with 2, and so does a
# replay to watch that cannot be read or played, in words, all without
# starting the game (a started game would run into the time limit).
# Each row: arguments ('|' between them), status, stdout pattern, stderr pattern, '~' between.
include(${CMAKE_CURRENT_LIST_DIR}/replay_check.cmake)
set(rows
    "--help~0~^usage: torlune .*--version +print the version and end\n.*--record FILE +record the run.*--watch FILE +watch a replay~^$"
    "-h~0~^usage: torlune ~^$"
    "--version~0~^TORLUNE ${VERSION}\n$~^$"
    "--speed|2~2~^$~^torlune: unknown option \"--speed\"\nusage: torlune "
    "stage1~2~^$~^torlune: .*stage1: cannot read the replay"
    "--watch|${FIXTURES}/other_version.torlune-replay~2~^$~recorded with TORLUNE 0.9.0.*this is TORLUNE ${VERSION}"
    "--watch|${FIXTURES}/opening.txt~2~^$~not a replay TORLUNE can play: byte 0: this is not a TORLUNE replay"
    "--record~2~^$~^torlune: option --record needs a value"
    "--record|a.torlune-replay|--watch|b.torlune-replay~2~^$~give --record or --watch, not both"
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
