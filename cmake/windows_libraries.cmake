# The Windows libraries from scripts/windows-deps.sh, found in its prefix
# (TORLUNE_WINDOWS_PREFIX), as one list for the kit to link.
if(NOT TORLUNE_WINDOWS_PREFIX)
  message(FATAL_ERROR "Set TORLUNE_WINDOWS_PREFIX to the prefix scripts/windows-deps.sh prints")
endif()

find_path(TORLUNE_SDL2_INCLUDE_DIR SDL.h PATH_SUFFIXES SDL2 REQUIRED)
find_path(TORLUNE_MPG123_INCLUDE_DIR mpg123.h REQUIRED)
find_path(TORLUNE_ZLIB_INCLUDE_DIR zlib.h REQUIRED)
set(TORLUNE_KIT_LIBRARIES)
foreach(library SDL2_ttf SDL2_image SDL2 mpg123 png16 zlib)
  find_library(TORLUNE_${library}_LIBRARY ${library} REQUIRED)
  list(APPEND TORLUNE_KIT_LIBRARIES ${TORLUNE_${library}_LIBRARY})
endforeach()
add_library(torlune_windows_libraries INTERFACE)
target_include_directories(torlune_windows_libraries INTERFACE
                           ${TORLUNE_SDL2_INCLUDE_DIR} ${TORLUNE_MPG123_INCLUDE_DIR} ${TORLUNE_ZLIB_INCLUDE_DIR})
# The game has its own main (SDL's is not needed); windows.h keeps its macros
# for min and max to itself; mpg123's file calls come in their 64-bit forms,
# which are the ones its DLL exports.
target_compile_definitions(torlune_windows_libraries INTERFACE
                           SDL_MAIN_HANDLED NOMINMAX WIN32_LEAN_AND_MEAN _FILE_OFFSET_BITS=64)
list(APPEND TORLUNE_KIT_LIBRARIES torlune_windows_libraries shell32 ole32 uuid)

# The C and C++ runtimes linked in, so only the system's DLLs and ours are needed.
add_link_options(-static-libgcc -static-libstdc++ -static)
# Stripped: the zip carries no debug information (about 20 MB less).
add_link_options(-s)
