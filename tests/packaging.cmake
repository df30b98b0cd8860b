# The installed tree in a temporary prefix, and the desktop metadata it carries.
add_test(NAME install_tree
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_install.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install_tree PROPERTIES LABELS install)
