# The installed tree in a temporary prefix, and the desktop metadata it carries.
add_test(NAME install_tree
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_install.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install_tree PROPERTIES LABELS install)

# The version and its date, the same in every file that names them.
add_test(NAME version_agrees COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                                     -P ${CMAKE_CURRENT_SOURCE_DIR}/release/version_agrees.cmake)
set_tests_properties(version_agrees PROPERTIES LABELS unit)
