# The autopilot still plays a committed replay exactly as recorded: run with
# AUTOPILOT, GAME_DIR, WORK, SCRIPT, EXPECT and ARGS (its arguments, separated
# by '|'); the script it writes must equal SCRIPT, and its checked frames and
# values those of EXPECT (whose hashes, of the state and the screen, come from the runner).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
string(REPLACE "|" ";" arguments "${ARGS}")
execute_process(COMMAND ${AUTOPILOT} ${arguments} --script ${WORK}/script.txt --expect ${WORK}/expect.txt
                WORKING_DIRECTORY ${GAME_DIR}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the autopilot failed (${status}):\n${out}${err}")
endif()
file(READ ${WORK}/script.txt played)
file(READ ${SCRIPT} recorded)
if(NOT played STREQUAL recorded)
  message(FATAL_ERROR "the autopilot now plays differently from ${SCRIPT}; see ${WORK}/script.txt")
endif()
file(READ ${WORK}/expect.txt written)
file(READ ${EXPECT} committed)
string(REGEX REPLACE "sha256=[0-9a-f]+" "sha256=-" committed "${committed}")
string(REGEX REPLACE " screen=[0-9a-f]+" "" committed "${committed}")
if(NOT written STREQUAL committed)
  message(FATAL_ERROR "the autopilot checks other frames or values than ${EXPECT}; see ${WORK}/expect.txt")
endif()
