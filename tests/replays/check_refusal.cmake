# A bad command line or script: exit status 2 and a message matching EXPECT.
# ARGS separates the runner's arguments with '|'; STDIN names a file fed to it.
include(${CMAKE_CURRENT_LIST_DIR}/replay_check.cmake)
string(REPLACE "|" ";" arguments "${ARGS}")
if(STDIN)
  execute_process(COMMAND ${RUNNER} ${arguments} WORKING_DIRECTORY ${GAME_DIR}
                  INPUT_FILE ${STDIN}
                  OUTPUT_VARIABLE replay_out ERROR_VARIABLE replay_err RESULT_VARIABLE replay_status)
else()
  run_replay(${arguments})
endif()
expect_status(2)
if(NOT replay_err MATCHES "${EXPECT}")
  message(FATAL_ERROR "message does not match \"${EXPECT}\":\n${replay_err}")
endif()
if(NOT replay_out STREQUAL "")
  message(FATAL_ERROR "a refused run printed a state:\n${replay_out}")
endif()
