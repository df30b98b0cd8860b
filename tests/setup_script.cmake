# scripts/setup.sh installs only what it cannot find, and without apt names it
# and lets the build go on (tests/check_setup.sh, with stand-ins for apt-get).
add_test(NAME setup_installs_only_what_is_missing
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_setup.sh ${CMAKE_SOURCE_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/setup_script)
set_tests_properties(setup_installs_only_what_is_missing PROPERTIES LABELS unit TIMEOUT 120)
