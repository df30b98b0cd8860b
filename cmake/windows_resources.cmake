# The Windows programs' resources (packaging/windows): the icon made from the
# native build's generated icon art, the version, and the DPI-aware manifest.
enable_language(RC)
find_program(ICOTOOL icotool REQUIRED)  # Debian's icoutils
set(resource_dir ${CMAKE_BINARY_DIR}/resources)
file(MAKE_DIRECTORY ${resource_dir})

# 16 to 128 pixels as 32-bit bitmaps (with their alpha; icotool would pick
# 16 colours and a 1-bit mask for art this sparse), 256 as PNG inside the .ico.
set(TORLUNE_ICO ${resource_dir}/torlune.ico)
set(icon_art ${TORLUNE_MEDIA_DIR}/icons/hicolor)
set(icon_args)
set(icon_files)
foreach(size 16 32 48 64 128 256)
  set(png ${icon_art}/${size}x${size}/apps/torlune.png)
  list(APPEND icon_files ${png})
  if(size EQUAL 256)
    list(APPEND icon_args --raw=${png})
  else()
    list(APPEND icon_args ${png})
  endif()
endforeach()
add_custom_command(OUTPUT ${TORLUNE_ICO}
                   COMMAND ${ICOTOOL} -c -b 32 -o ${TORLUNE_ICO} ${icon_args}
                   DEPENDS ${icon_files} COMMENT "The exe's icon from the generated icon art" VERBATIM)
# Every program's resources wait for the icon, the runner's too, whose target
# lives in another folder (where this folder's source properties do not reach).
add_custom_target(torlune_exe_icon DEPENDS ${TORLUNE_ICO})

string(REPLACE "." "," TORLUNE_VERSION_COMMAS "${PROJECT_VERSION}.0")
set(TORLUNE_VERSION_QUAD ${PROJECT_VERSION}.0)
# torlune_resources(TARGET DESCRIPTION): the icon, version and manifest of one program.
function(torlune_resources target description)
  set(TORLUNE_EXE_NAME ${target})
  set(TORLUNE_EXE ${target}.exe)
  set(TORLUNE_DESCRIPTION "${description}")
  set(TORLUNE_MANIFEST ${resource_dir}/${target}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/torlune.manifest.in ${TORLUNE_MANIFEST} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/torlune.rc.in ${resource_dir}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${resource_dir}/${target}.rc)
  add_dependencies(${target} torlune_exe_icon)
  set_source_files_properties(${resource_dir}/${target}.rc TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS
                              "${TORLUNE_ICO};${TORLUNE_MANIFEST}")
endfunction()
torlune_resources(torlune "TORLUNE, a side-scrolling action game")
torlune_resources(torlune-replay "TORLUNE's headless runner")
