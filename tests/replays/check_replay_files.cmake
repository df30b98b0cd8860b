# The replay files: recording a script gives the committed file byte for byte,
# the whole game fits in 16 KB, --verify passes a good one (a run that parts
# is test_replay_watching.cpp's), --info tells the run, and a file from
# another version or no replay at all is refused in words before it plays.
include(${CMAKE_CURRENT_LIST_DIR}/replay_check.cmake)

run_replay(--seed 1 --input ${FIXTURES}/opening.txt --record ${WORK}/opening.torlune-replay)
expect_status(0)
file(SHA256 ${WORK}/opening.torlune-replay recorded)
file(SHA256 ${FIXTURES}/opening.torlune-replay committed)
if(NOT recorded STREQUAL committed)
  message(FATAL_ERROR "recording opening.txt gives another file than tests/replays/opening.torlune-replay")
endif()

file(SIZE ${FIXTURES}/whole_game.torlune-replay whole_game_bytes)
if(whole_game_bytes GREATER 16384)
  message(FATAL_ERROR "the whole game's replay takes ${whole_game_bytes} bytes, more than 16 KB")
endif()

run_replay(--verify ${WORK}/opening.torlune-replay)
expect_status(0)
if(NOT replay_out MATCHES "verified: 468 frames \\(0:07.80\\), all 8 digests match")
  message(FATAL_ERROR "--verify says: ${replay_out}")
endif()

run_replay(--info ${FIXTURES}/whole_game.torlune-replay)
expect_status(0)
foreach(line "game version: TORLUNE ${VERSION}" "seed: 2" "frames: 12926" "time: 3:35.43"
             "stages played: 1, 2, 3" "parts collected: 45" "ended: in title, after the ending: the whole game")
  string(FIND "${replay_out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "--info does not say \"${line}\":\n${replay_out}")
  endif()
endforeach()

foreach(refused "other_version|recorded with TORLUNE 0.9.0; this is TORLUNE ${VERSION}"
                "opening.txt|not a replay this game can play: byte 0: this is not a TORLUNE replay")
  string(REPLACE "|" ";" refused "${refused}")
  list(GET refused 0 file)
  list(GET refused 1 words)
  if(NOT file MATCHES "\\.")
    set(file ${file}.torlune-replay)
  endif()
  run_replay(--verify ${FIXTURES}/${file} --dump-every 1)
  expect_status(2)
  if(NOT replay_err MATCHES "${words}" OR NOT replay_out STREQUAL "")
    message(FATAL_ERROR "${file} is not refused before playing:\nstdout:\n${replay_out}\nstderr:\n${replay_err}")
  endif()
endforeach()
