# The Debian package (make deb): CPack's DEB generator over the install rules
# of the Debian layout (cpack -C Debian), with manual pages (installed in both
# layouts), the copyright file and a changelog. Dependencies come from
# dpkg-shlibdeps.
include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)
set(deb_files ${CMAKE_BINARY_DIR}/debian-files)
file(MAKE_DIRECTORY ${deb_files})
find_program(GZIP gzip REQUIRED)
set(TORLUNE_PACKAGE_MAINTAINER "The TORLUNE developers <maintainers@users.noreply.c-seed-d465170a.example>"
    CACHE STRING "The package's Maintainer field")
set(TORLUNE_FONT_COPYRIGHT /usr/share/doc/fonts-ipafont-gothic/copyright CACHE FILEPATH
    "The copyright file of fonts-ipafont-gothic, holding the IPA Font License")

# gzip -n: no name or time stamp inside, so the same input gives the same bytes.
function(install_gzipped source name destination)  # ARGN: install() options
  execute_process(COMMAND ${GZIP} -9n -c ${source} OUTPUT_FILE ${deb_files}/${name}.gz RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot compress ${source}")
  endif()
  install(FILES ${deb_files}/${name}.gz DESTINATION ${destination} ${ARGN})
endfunction()

set(TORLUNE_VERSION ${PROJECT_VERSION})
foreach(page torlune torlune-replay)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${page}.6 ${deb_files}/${page}.6 @ONLY)
  install_gzipped(${deb_files}/${page}.6 ${page}.6 ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()

# The copyright file: the game's MIT licence, and IPAGothic's for the glyph
# sheet and every picture the screen painter drew its glyphs into (the list it
# wrote beside the game folder), written once the screens are painted.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/torlune)
find_program(TORLUNE_PYTHON NAMES python3 REQUIRED)
set(screen_texts ${CMAKE_BINARY_DIR}/screen-texts.txt)
file(REMOVE ${deb_files}/copyright)  # as an earlier configure wrote it
add_custom_command(
  OUTPUT ${deb_files}/copyright
  COMMAND ${TORLUNE_PYTHON} ${CMAKE_SOURCE_DIR}/tools/release/components.py debian-copyright ${deb_files}/copyright
          --licence ${CMAKE_SOURCE_DIR}/LICENSE --font-copyright ${TORLUNE_FONT_COPYRIGHT} --texts ${screen_texts}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/release/components.py ${CMAKE_SOURCE_DIR}/LICENSE
          ${CMAKE_BINARY_DIR}/tools/screengen/screens.stamp
  COMMENT "Writing the package's copyright file"
  VERBATIM)
add_custom_target(debian_copyright ALL DEPENDS ${deb_files}/copyright)
add_dependencies(debian_copyright media_screens)
install(FILES ${deb_files}/copyright DESTINATION ${doc_dir} CONFIGURATIONS Debian)

# A Debian changelog for this version, its lines taken from CHANGELOG.md.
changelog_entry(${CMAKE_SOURCE_DIR}/CHANGELOG.md ${PROJECT_VERSION} entry entry_date)
if(entry STREQUAL "")
  message(WARNING "CHANGELOG.md has no entry for ${PROJECT_VERSION}; the package's changelog says so")
  set(entry "- No changelog entry for this version.")
  string(TIMESTAMP entry_date "%Y-%m-%d" UTC)
endif()
string(REGEX REPLACE "\n- " "\n  * " items "\n${entry}")
string(REGEX REPLACE "\n([^ \n*][^\n]*)" "\n  * \\1" items "${items}")  # paragraphs and headings
string(REGEX REPLACE "\n  \\* ###[^\n]*" "" items "${items}")  # "Added" and the like
string(REGEX REPLACE "\n  ([^ *\\[][^\n]*)" "\n    \\1" items "${items}")  # wrapped lines of an item
string(REGEX REPLACE "\n\n+" "\n" items "${items}")
string(REGEX REPLACE "`" "" items "${items}")
execute_process(COMMAND date -u -R -d "${entry_date} 12:00" OUTPUT_VARIABLE rfc_date OUTPUT_STRIP_TRAILING_WHITESPACE)
file(WRITE ${deb_files}/changelog
"torlune (${PROJECT_VERSION}) unstable; urgency=medium
${items}

 -- ${TORLUNE_PACKAGE_MAINTAINER}  ${rfc_date}
")
install_gzipped(${deb_files}/changelog changelog ${doc_dir} CONFIGURATIONS Debian)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torlune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "${TORLUNE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # torlune_<version>_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"side-scrolling action game in the caves of an alien planet
A small explorer's ship breaks apart over the cave planet Torlune and its
parts rain into the caves. Living on the air in the suit's tank, the explorer
rises, falls and shoots through three cave stages to find every part, and the
last ones are held by a giant spider.
.
Rising, shooting and every hit cost air; tanks in the caves give it back.
It plays with the keyboard or a game controller.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_THREADS 0)
include(CPack)
