# --seed clock seeds the game as it seeds itself at start-up: two launches a
# moment apart get different seeds, and the recording names its seed, which
# replays the same run.
include(${CMAKE_CURRENT_LIST_DIR}/replay_check.cmake)
set(common --stage 1 --dump-at 0,150)

run_replay(--seed clock ${common} --input ${FIXTURES}/stage_walk.txt --record-script ${WORK}/recorded.txt)
expect_status(0)
set(first "${replay_out}")
take_line(first first_line)
string(JSON first_seed GET "${first_line}" seed)

execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.05)
run_replay(--seed clock ${common} --input ${FIXTURES}/stage_walk.txt)
expect_status(0)
set(second "${replay_out}")
take_line(second second_line)
string(JSON second_seed GET "${second_line}" seed)
if(first_seed EQUAL second_seed)
  message(FATAL_ERROR "two launches 50 ms apart were both seeded with ${first_seed}")
endif()

file(STRINGS ${WORK}/recorded.txt header LIMIT_COUNT 1)
if(NOT header MATCHES "--seed ${first_seed} ")
  message(FATAL_ERROR "the recording does not name the seed ${first_seed}: ${header}")
endif()
run_replay(--seed ${first_seed} ${common} --input ${WORK}/recorded.txt)
expect_status(0)
if(NOT replay_out STREQUAL "${first_line}\n${first}")
  message(FATAL_ERROR "replaying with the named seed differs:\n${first_line}\n${first}\n---\n${replay_out}")
endif()
