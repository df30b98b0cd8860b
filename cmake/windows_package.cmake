# The zip a Windows player unpacks: both programs, the DLLs they load, the
# media and fonts.jpg of a native build (TORLUNE_MEDIA_DIR: its game folder),
# the shipped Japanese font with its licence, the game's licence and a readme.
set(TORLUNE_MEDIA_DIR "" CACHE PATH "A native build's game folder holding media/ and fonts.jpg")
set(TORLUNE_SHIPPED_FONT /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf CACHE FILEPATH
    "IPAGothic, the fallback Japanese face (Debian package fonts-ipafont-gothic)")
set(TORLUNE_SHIPPED_FONT_LICENCE /usr/share/doc/fonts-ipafont-gothic/copyright CACHE FILEPATH
    "The IPA Font License of the shipped font")

set(package_name torlune-${PROJECT_VERSION}-windows-x64)
set(package_dir ${CMAKE_BINARY_DIR}/${package_name})
set(package_zip ${CMAKE_BINARY_DIR}/${package_name}.zip)

add_custom_target(windows_package ALL
  COMMAND ${CMAKE_COMMAND}
          -DPACKAGE_DIR=${package_dir} -DPACKAGE_ZIP=${package_zip}
          -DMEDIA_DIR=${TORLUNE_MEDIA_DIR} -DPREFIX=${TORLUNE_WINDOWS_PREFIX}
          -DPROGRAMS=$<TARGET_FILE:torlune>|$<TARGET_FILE:torlune-replay>
          -DFONT=${TORLUNE_SHIPPED_FONT} -DFONT_LICENCE=${TORLUNE_SHIPPED_FONT_LICENCE}
          -DLICENCE=${CMAKE_SOURCE_DIR}/LICENSE
          -DREADME=${CMAKE_SOURCE_DIR}/packaging/README-windows.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/make_windows_package.cmake
  DEPENDS torlune torlune-replay
  COMMENT "Packing ${package_name}.zip"
  VERBATIM)
