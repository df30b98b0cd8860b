# --dir runs the game from its folder while output paths stay where the
# runner was started.
include(${CMAKE_CURRENT_LIST_DIR}/replay_check.cmake)
execute_process(COMMAND ${RUNNER} --dir ${GAME_DIR} --frames 3 --dump-at 2 --shot 1:here.png
                WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE replay_out ERROR_VARIABLE replay_err RESULT_VARIABLE replay_status)
expect_status(0)
string(STRIP "${replay_out}" replay_out)
check_json_line("${replay_out}")
if(NOT frame EQUAL 2 OR NOT EXISTS ${WORK}/here.png)
  message(FATAL_ERROR "expected frame 2 and here.png in the starting folder:\n${replay_out}")
endif()

# Without --dir, started elsewhere, it plays from the folder beside it, as the game does.
execute_process(COMMAND ${RUNNER} --frames 3 --dump-at 2 --shot 1:found.png
                WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE replay_out ERROR_VARIABLE replay_err RESULT_VARIABLE replay_status)
expect_status(0)
if(replay_err MATCHES "cannot" OR NOT EXISTS ${WORK}/found.png)
  message(FATAL_ERROR "without --dir the runner missed its media:\n${replay_err}")
endif()
