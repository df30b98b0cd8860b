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
                       LABELS fault)
endforeach()

# Hostile files (folders, FIFOs, devices, bombs by size and by declared size,
# odd PNG and WAV headers, stages out of bounds, the runner's own script): a
# table of rows, each run on its own copy of the game folder. Peak memory is
# held far below a gigabyte in the plain build; AddressSanitizer's shadow and
# quarantine need more.
find_program(TORLUNE_PYTHON3 python3 REQUIRED)
if(TORLUNE_SANITIZE)
  set(hostile_most_mb 1024)
else()
  set(hostile_most_mb 320)
endif()
add_test(NAME faults_hostile_files
         COMMAND ${TORLUNE_PYTHON3} ${faults_scripts}/hostile_files.py $<TARGET_FILE:torlune-replay>
                 ${TORLUNE_GAME_DIR} ${faults_work}/hostile --most-mb ${hostile_most_mb})
set_tests_properties(faults_hostile_files PROPERTIES ENVIRONMENT "${faults_env}" TIMEOUT 900 LABELS fault)

add_test(NAME faults_no_sound_device_or_pad
         COMMAND bash ${faults_scripts}/no_devices.sh $<TARGET_FILE:torlune-replay> ${TORLUNE_GAME_DIR}
                 ${faults_work}/no_devices)
set_tests_properties(faults_no_sound_device_or_pad PROPERTIES TIMEOUT 300 LABELS fault)

# The full 200 000 frames in the sanitizer build, half that in every build.
# Resident memory is held to 8 MB of growth in the plain build; under
# AddressSanitizer its quarantine of freed blocks (256 MB) swings resident
# memory by tens of MB, so there only growth beyond the quarantine fails
# (LeakSanitizer catches what is lost at exit).
if(TORLUNE_SANITIZE)
  set(soak_args --frames 200000 --max-growth-kb 262144)
else()
  set(soak_args --frames 100000 --max-growth-kb 8192)
endif()
add_test(NAME soak
         COMMAND $<TARGET_FILE:torlune-soak> --dir ${TORLUNE_GAME_DIR} ${soak_args} --seed 11)
set_tests_properties(soak PROPERTIES ENVIRONMENT "${faults_env}" TIMEOUT 1800 LABELS soak)
