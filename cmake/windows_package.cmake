# The zip a Windows player unpacks: both programs, the DLLs they load, the
# media, fonts.jpg and the shipped font (the part of IPAGothic the game draws)
# with its licence, all from a native build (TORLUNE_MEDIA_DIR: its game
# folder), the game's licence, the third-party notices (tools/release/components.py,
# which fails the build when a DLL has no row in packaging/third-party.txt) and a readme.
find_program(TORLUNE_PYTHON NAMES python3 REQUIRED)
set(TORLUNE_MEDIA_DIR "" CACHE PATH "A native build's game folder holding media/, fonts.jpg and torlune-text.ttf")

set(package_name torlune-${PROJECT_VERSION}-windows-x64)
set(package_dir ${CMAKE_BINARY_DIR}/${package_name})
set(package_zip ${CMAKE_BINARY_DIR}/${package_name}.zip)

add_custom_target(windows_package ALL
  COMMAND ${CMAKE_COMMAND}
          -DPACKAGE_DIR=${package_dir} -DPACKAGE_ZIP=${package_zip}
          -DMEDIA_DIR=${TORLUNE_MEDIA_DIR} -DPREFIX=${TORLUNE_WINDOWS_PREFIX}
          -DPROGRAMS=$<TARGET_FILE:torlune>|$<TARGET_FILE:torlune-replay>
          -DLICENCE=${CMAKE_SOURCE_DIR}/LICENSE
          -DREADME=${CMAKE_SOURCE_DIR}/packaging/README-windows.txt
          -DPYTHON=${TORLUNE_PYTHON} -DCOMPONENTS=${CMAKE_SOURCE_DIR}/tools/release/components.py
          -DVERSION=${PROJECT_VERSION} -DSOURCE_DATE=${TORLUNE_SOURCE_DATE}
          -P ${CMAKE_SOURCE_DIR}/cmake/make_windows_package.cmake
  DEPENDS torlune torlune-replay ${CMAKE_SOURCE_DIR}/packaging/third-party.txt ${CMAKE_SOURCE_DIR}/tools/release/components.py
  COMMENT "Packing ${package_name}.zip"
  VERBATIM)
