# --record-script writes what the game sampled as a script; replaying the recording
# gives the same states as the original script, read from standard input.
include(${CMAKE_CURRENT_LIST_DIR}/replay_check.cmake)
set(common --seed 3 --stage 1 --dump-every 5)
run_replay(${common} --input ${FIXTURES}/stage_walk.txt --record-script ${WORK}/recorded.txt)
expect_status(0)
set(original "${replay_out}")
execute_process(COMMAND ${RUNNER} ${common} --input - WORKING_DIRECTORY ${GAME_DIR}
                INPUT_FILE ${WORK}/recorded.txt
                OUTPUT_VARIABLE replay_out ERROR_VARIABLE replay_err RESULT_VARIABLE replay_status)
expect_status(0)
if(original STREQUAL "" OR NOT original STREQUAL replay_out)
  message(FATAL_ERROR "the recording replays differently:\n${original}\n---\n${replay_out}")
endif()
file(READ ${WORK}/recorded.txt recorded)
file(READ ${FIXTURES}/stage_walk.recorded.txt expected)
if(NOT recorded STREQUAL expected)
  message(FATAL_ERROR "recording:\n${recorded}\nexpected:\n${expected}")
endif()
