# Recorded play-throughs: input scripts that tools/autopilot played, replayed
# through the headless runner and compared, frame by frame at the checked
# frames, with what they showed when they were recorded (replays/*.expect).
if(NOT TARGET torlune-replay)
  return()
endif()

set(playthrough_dir ${CMAKE_CURRENT_SOURCE_DIR}/replays)
# What a checked frame showed, made plain for hashing (check_playthrough.cmake).
add_executable(torlune-screen-pixels ${playthrough_dir}/screen_pixels.cpp)
target_link_libraries(torlune-screen-pixels PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)
set(rerecord_commands)
set(record_file_commands)
# The one list every other platform's test walks (tests/replays/compare_platform.sh,
# for Windows and the browser): one line per replay, tab-separated: name, input script, .expect
# file, and the runner's arguments as the .expect file records them.
set(TORLUNE_REPLAY_LIST ${CMAKE_CURRENT_BINARY_DIR}/replays.list)
set(replay_list_text "# name\tscript\texpect\trunner arguments\n")

# ARGN: how the autopilot plays it (also what re-recording runs).
function(add_playthrough name)
  set(check ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:torlune-replay> -DPIXELS=$<TARGET_FILE:torlune-screen-pixels>
      -DGAME_DIR=${TORLUNE_GAME_DIR}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/playthroughs/${name}
      -DSCRIPT=${playthrough_dir}/${name}.txt -DEXPECT=${playthrough_dir}/${name}.expect)
  add_test(NAME replay_${name} COMMAND ${check} -P ${playthrough_dir}/check_playthrough.cmake)
  set_tests_properties(replay_${name} PROPERTIES
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy" TIMEOUT 120
                       LABELS replay)
  # The same run as a replay file, checked digest by digest.
  add_test(NAME replay_${name}_verifies
           COMMAND $<TARGET_FILE:torlune-replay> --verify ${playthrough_dir}/${name}.torlune-replay
           WORKING_DIRECTORY ${TORLUNE_GAME_DIR})
  set_tests_properties(replay_${name}_verifies PROPERTIES
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy" TIMEOUT 120
                       LABELS replay PASS_REGULAR_EXPRESSION "all [0-9]+ digests match")
  set(playthrough_args_${name} ${ARGN} PARENT_SCOPE)
  set(expect ${playthrough_dir}/${name}.expect)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${expect})
  file(STRINGS ${expect} runner_args REGEX "^args ")
  string(REGEX REPLACE "^args " "" runner_args "${runner_args}")
  separate_arguments(runner_arg_list UNIX_COMMAND "${runner_args}")
  set(replay_list_text
      "${replay_list_text}${name}\t${playthrough_dir}/${name}.txt\t${expect}\t${runner_args}\n" PARENT_SCOPE)
  set(record_file_command COMMAND $<TARGET_FILE:torlune-replay> ${runner_arg_list}
      --input ${playthrough_dir}/${name}.txt --record ${playthrough_dir}/${name}.torlune-replay)
  set(record_file_commands ${record_file_commands} ${record_file_command} PARENT_SCOPE)
  if(TARGET torlune-autopilot)
    set(rerecord_commands ${rerecord_commands}
        COMMAND $<TARGET_FILE:torlune-autopilot> ${ARGN}
                --script ${playthrough_dir}/${name}.txt --expect ${playthrough_dir}/${name}.expect
        COMMAND ${check} -DRECORD=ON -P ${playthrough_dir}/check_playthrough.cmake
        ${record_file_command} PARENT_SCOPE)
  endif()
endfunction()

add_playthrough(opening --seed 1
                --about "From the title through the opening (presses ignored up to its frame 300), the prologue and the control pages to the stage select.")
add_playthrough(stage1_clear --seed 1 --stage 1 --plan 1
                --about "Stage 1 cleared without the unlimited-air switch, back to the stage select with progress 1.")
add_playthrough(stage2_clear --seed 1 --stage 2 --plan 2m
                --about "Stage 2 cleared with unlimited air (M), back to the stage select with progress 2.")
add_playthrough(spider --seed 1 --stage 3 --plan 3m
                --about "The spider beaten with unlimited air and its ten parts collected, then the epilogue, the ending and the title.")
add_playthrough(spider_without_unlimited_air --seed 1 --stage 3 --plan 3
                --about "The spider beaten from a full tank without the unlimited-air switch (M never pressed), its ten parts collected, then the epilogue, the ending and the title.")
add_playthrough(whole_game --seed 2 --plan 1m,2m,3m
                --about "The whole game in one run: title, opening, stages 1 and 2, the spider, epilogue, ending and back to the title.")

file(WRITE ${TORLUNE_REPLAY_LIST} "${replay_list_text}")

# Runs played in the page by keys, one from each engine (tests/web/replays.py takes them), verified here.
file(GLOB page_replays CONFIGURE_DEPENDS ${playthrough_dir}/page_*.torlune-replay)
foreach(page_replay ${page_replays})
  get_filename_component(page_name ${page_replay} NAME_WE)
  add_test(NAME replay_${page_name}_verifies COMMAND $<TARGET_FILE:torlune-replay> --verify ${page_replay}
           WORKING_DIRECTORY ${TORLUNE_GAME_DIR})
  set_tests_properties(replay_${page_name}_verifies PROPERTIES
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy" TIMEOUT 60
                       LABELS replay PASS_REGULAR_EXPRESSION "all [0-9]+ digests match")
endforeach()

# The autopilot itself keeps working: it plays the spider's replay (a stage,
# the fight, the epilogue and the ending) again exactly as it was recorded.
if(TARGET torlune-autopilot)
  list(JOIN playthrough_args_spider "|" spider_args)
  add_test(NAME replay_autopilot_plays_spider
           COMMAND ${CMAKE_COMMAND} -DAUTOPILOT=$<TARGET_FILE:torlune-autopilot>
                   -DGAME_DIR=${TORLUNE_GAME_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/playthroughs/autopilot
                   -DSCRIPT=${playthrough_dir}/spider.txt -DEXPECT=${playthrough_dir}/spider.expect
                   "-DARGS=${spider_args}" -P ${playthrough_dir}/check_autopilot.cmake)
  set_tests_properties(replay_autopilot_plays_spider PROPERTIES
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy" TIMEOUT 120
                       LABELS replay)
endif()

# The replay files again from the scripts as they stand: a new version (or
# new rules) makes every replay file from before refuse to play, by design.
# The runs recorded in the page (page_*.torlune-replay) are recorded again from their own input.
file(GLOB page_replays CONFIGURE_DEPENDS ${playthrough_dir}/page_*.torlune-replay)
foreach(page_replay ${page_replays})
  list(APPEND record_file_commands COMMAND $<TARGET_FILE:torlune-replay> --any-version --input ${page_replay}
       --record ${page_replay})
endforeach()
add_custom_target(rerecord_replay_files ${record_file_commands} WORKING_DIRECTORY ${TORLUNE_GAME_DIR} VERBATIM)
add_dependencies(rerecord_replay_files torlune-replay stage_maps)

# Plays every script again with the autopilot and records the new hashes; run
# it only for an intended change of behaviour, and commit the result with it.
if(TARGET torlune-autopilot)
  add_custom_target(rerecord_replays ${rerecord_commands}
                    WORKING_DIRECTORY ${TORLUNE_GAME_DIR} VERBATIM)
  add_dependencies(rerecord_replays torlune-autopilot torlune-replay torlune-screen-pixels stage_maps)
endif()
