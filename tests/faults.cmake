# Faults and bad input: broken media files, a machine without sound or pads,
# and the soak, a long seeded random run that must reach every scene with flat
# resident memory. The broken stage maps are tested in test_faults_stage_files.cpp.
if(NOT TARGET torlune-soak OR NOT TARGET torlune-replay)
  return()
endif()

set(faults_scripts ${CMAKE_CURRENT_SOURCE_DIR}/faults)
set(faults_work ${CMAKE_CURRENT_BINARY_DIR}/faults)
set(faults_env "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")

foreach(mode missing empty header half garbage)
  add_test(NAME faults_media_${mode}
           COMMAND bash ${faults_scripts}/media_faults.sh $<TARGET_FILE:torlune-soak> ${TORLUNE_GAME_DIR}
                   ${faults_work}/media_${mode} ${mode})
  set_tests_properties(faults_media_${mode} PROPERTIES ENVIRONMENT "${faults_env}" TIMEOUT 1200
                       LABELS faults)
endforeach()

add_test(NAME faults_no_sound_device_or_pad
         COMMAND bash ${faults_scripts}/no_devices.sh $<TARGET_FILE:torlune-replay> ${TORLUNE_GAME_DIR}
                 ${faults_work}/no_devices)
set_tests_properties(faults_no_sound_device_or_pad PROPERTIES TIMEOUT 300 LABELS faults)

# The full 200 000 frames in the sanitizer build; a quarter of that in every build.
if(TORLUNE_SANITIZE)
  set(soak_frames 200000)
else()
  set(soak_frames 50000)
endif()
add_test(NAME soak
         COMMAND $<TARGET_FILE:torlune-soak> --dir ${TORLUNE_GAME_DIR} --frames ${soak_frames} --seed 11)
set_tests_properties(soak PROPERTIES ENVIRONMENT "${faults_env}" TIMEOUT 1800 LABELS soak)
