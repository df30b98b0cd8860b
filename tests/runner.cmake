# The headless runner, checked end to end by cmake -P scripts in replays/
# (its pieces are unit-tested in test_runner_*.cpp).
if(NOT TARGET torlune-replay)
  return()
endif()

set(replay_fixtures ${CMAKE_CURRENT_SOURCE_DIR}/replays)
set(replay_work ${CMAKE_CURRENT_BINARY_DIR}/replay-checks)

function(add_replay_check name script)
  add_test(NAME runner_${name}
           COMMAND ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:torlune-replay>
                   -DGAME_DIR=${TORLUNE_GAME_DIR} -DFIXTURES=${replay_fixtures}
                   -DWORK=${replay_work}/${name} ${ARGN}
                   -P ${replay_fixtures}/${script})
  set_tests_properties(runner_${name} PROPERTIES
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy" TIMEOUT 60
                       LABELS replay)
endfunction()

add_replay_check(refuses_unknown_option check_refusal.cmake
                 "-DARGS=--frames|5|--speed|2" "-DEXPECT=unknown option \"--speed\"")
add_replay_check(refuses_bad_number check_refusal.cmake
                 "-DARGS=--frames|five" "-DEXPECT=bad value \"five\" for --frames")
add_replay_check(refuses_missing_script check_refusal.cmake
                 "-DARGS=--input|${replay_fixtures}/no_such_script.txt"
                 "-DEXPECT=cannot read the input script .*no_such_script.txt")
add_replay_check(refuses_unknown_input check_refusal.cmake
                 "-DARGS=--input|${replay_fixtures}/bad_input_name.txt"
                 "-DEXPECT=bad_input_name.txt, line 3: unknown input \"RIGTH\"")
add_replay_check(refuses_bad_count_on_stdin check_refusal.cmake
                 "-DARGS=--input|-" "-DSTDIN=${replay_fixtures}/bad_count.txt"
                 "-DEXPECT=standard input, line 4: bad frame count \"-3\"")
add_replay_check(dumps_every_frame check_dump_lines.cmake)
add_replay_check(writes_shot check_shot.cmake)
add_replay_check(same_seed_same_run check_same_seed.cmake)
add_replay_check(clock_seed check_clock_seed.cmake)
add_replay_check(never_pauses check_no_pause.cmake)
add_replay_check(record_replays check_record.cmake)
add_replay_check(replay_files check_replay_files.cmake -DVERSION=${PROJECT_VERSION})
add_replay_check(game_dir check_game_dir.cmake)
add_replay_check(prints_version check_version.cmake
                 -DGAME=$<TARGET_FILE:torlune> -DVERSION=${PROJECT_VERSION})
add_replay_check(game_command_line check_game_command_line.cmake
                 -DGAME=$<TARGET_FILE:torlune> -DVERSION=${PROJECT_VERSION})
add_replay_check(output_and_folders check_output_and_folders.cmake)
