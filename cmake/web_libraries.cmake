# The browser's libraries from scripts/web-deps.sh, found in its prefix
# (TORLUNE_WEB_PREFIX), as one list for the kit to link.
if(NOT TORLUNE_WEB_PREFIX)
  message(FATAL_ERROR "Set TORLUNE_WEB_PREFIX to the prefix scripts/web-deps.sh prints")
endif()

set(TORLUNE_KIT_LIBRARIES)
# Static libraries, each after the ones that need it.
foreach(library SDL2_ttf harfbuzz SDL2_image SDL2 freetype png16 jpeg z mpg123)
  set(file ${TORLUNE_WEB_PREFIX}/lib/lib${library}.a)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: run scripts/web-deps.sh")
  endif()
  list(APPEND TORLUNE_KIT_LIBRARIES ${file})
endforeach()
add_library(torlune_web_libraries INTERFACE)
target_include_directories(torlune_web_libraries INTERFACE
                           ${TORLUNE_WEB_PREFIX}/include ${TORLUNE_WEB_PREFIX}/include/SDL2)
list(APPEND TORLUNE_KIT_LIBRARIES torlune_web_libraries)
