# The fuzz targets get a short run under clang's libFuzzer with the sanitizers
# (ctest -L fuzz), in the sanitizer build alone (make sanitize): the run builds
# the game again with clang, a second compiler the plain build does without.
find_program(TORLUNE_CLANGXX clang++)
if(TORLUNE_CLANGXX AND TORLUNE_SANITIZE)
  add_test(NAME fuzz_loaders_replays_and_media_files
           COMMAND bash ${CMAKE_SOURCE_DIR}/tools/fuzz/run.sh ${CMAKE_BINARY_DIR}/fuzz 30)
  set_tests_properties(fuzz_loaders_replays_and_media_files PROPERTIES
                       LABELS fuzz RUN_SERIAL TRUE TIMEOUT 2400 SKIP_RETURN_CODE 77)
endif()
