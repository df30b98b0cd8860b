# The page a browser player opens, as any static host serves it: index.html
# with the page's script, style, sound worklet and web app manifest, the game (torlune.js, torlune.wasm), the
# media and icons of a native build (TORLUNE_MEDIA_DIR: its game folder) packed in two
# downloads by tools/web/pack_media.py (what the title needs, then the rest),
# the game's cut of IPAGothic (torlune-text.ttf), the licences, the third-party notices
# (tools/release/components.py, which fails the build when a library on the link line
# has no row in packaging/third-party.txt), and the service worker that keeps them for
# playing offline; sealed as one release by tools/web/seal_release.py (every file's
# SHA-256 in media.json and sw.js) and zipped as torlune-<version>-web.zip, the same
# bytes from the same files (cmake/zip_folder.cmake).
set(TORLUNE_MEDIA_DIR "" CACHE PATH
    "A native build's game folder holding media/, fonts.jpg, torlune-text.ttf and its licence")
find_program(TORLUNE_PYTHON NAMES python3 REQUIRED)

set(package_name torlune-${PROJECT_VERSION}-web)
set(package_dir ${CMAKE_BINARY_DIR}/${package_name})
set(page_dir ${CMAKE_SOURCE_DIR}/packaging/web)
# The page's script, a module for each of its jobs, loaded by the browser as they stand.
file(GLOB page_modules CONFIGURE_DEPENDS ${page_dir}/page/*.js)

# The static libraries on the game's link line, by name.
set(web_linked)
foreach(library IN LISTS TORLUNE_KIT_LIBRARIES)
  if(library MATCHES "\\.a$")
    get_filename_component(library ${library} NAME)
    list(APPEND web_linked ${library})
  endif()
endforeach()
set(components ${CMAKE_SOURCE_DIR}/tools/release/components.py)

add_custom_target(web_package ALL
  COMMAND ${TORLUNE_PYTHON} ${components} check web ${web_linked}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${package_dir} ${package_dir}.zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${page_dir}/index.html ${page_dir}/page.css ${page_dir}/manifest.webmanifest
          ${page_dir}/sw.js ${page_dir}/sound-worklet.js
          $<TARGET_FILE_DIR:torlune>/torlune.js $<TARGET_FILE_DIR:torlune>/torlune.wasm ${package_dir}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${page_dir}/page ${package_dir}/page
  COMMAND ${CMAKE_COMMAND} -E copy ${TORLUNE_MEDIA_DIR}/icons/hicolor/32x32/apps/torlune.png ${package_dir}/icon.png
  COMMAND ${CMAKE_COMMAND} -E copy ${TORLUNE_MEDIA_DIR}/icons/web/torlune-192.png ${package_dir}/icon-192.png
  COMMAND ${CMAKE_COMMAND} -E copy ${TORLUNE_MEDIA_DIR}/icons/web/torlune-512.png ${package_dir}/icon-512.png
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${package_dir}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${TORLUNE_MEDIA_DIR}/IPA_Font_License.txt ${package_dir}/
  COMMAND ${TORLUNE_PYTHON} ${components} notices web ${package_dir}/THIRD-PARTY-NOTICES.txt
          --version ${PROJECT_VERSION} --prefix ${TORLUNE_WEB_PREFIX}
  COMMAND ${TORLUNE_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/pack_media.py ${TORLUNE_MEDIA_DIR} ${package_dir}
          --add ${TORLUNE_MEDIA_DIR}/torlune-text.ttf=torlune-text.ttf
  COMMAND ${TORLUNE_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/seal_release.py ${package_dir} ${PROJECT_VERSION}
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${package_dir} -DZIP=${package_dir}.zip -DSOURCE_DATE=${TORLUNE_SOURCE_DATE}
          -P ${CMAKE_SOURCE_DIR}/cmake/zip_folder.cmake
  DEPENDS torlune ${page_dir}/index.html ${page_dir}/page.css ${page_dir}/manifest.webmanifest ${page_modules}
          ${page_dir}/sw.js ${page_dir}/sound-worklet.js ${CMAKE_SOURCE_DIR}/tools/web/pack_media.py ${CMAKE_SOURCE_DIR}/tools/web/seal_release.py
          ${components} ${CMAKE_SOURCE_DIR}/packaging/third-party.txt
  COMMENT "Packing ${package_name}.zip"
  VERBATIM)
