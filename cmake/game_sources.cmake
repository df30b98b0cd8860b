# The game's sources and the system libraries they link, in one place for the
# game's own build and the fuzz targets' clang build (tools/fuzz).
#   TORLUNE_KIT_SOURCES   the platform kit, the only code that touches SDL
#   TORLUNE_KIT_LIBRARIES the kit's libraries, as imported targets
#   TORLUNE_GAME_SOURCES  the game logic without its main()
#   TORLUNE_MATHS_SOURCES the kit's maths alone (no SDL), for tests/maths_bits
get_filename_component(TORLUNE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

if(EMSCRIPTEN)
  # Built with emcmake against the libraries of scripts/web-deps.sh; the
  # media come from a native build (make web).
  include(${CMAKE_CURRENT_LIST_DIR}/web_libraries.cmake)
elseif(WIN32)
  # Cross-built with cmake/mingw-w64-x86_64.cmake against the libraries of
  # scripts/windows-deps.sh; the media come from a native build (make windows).
  include(${CMAKE_CURRENT_LIST_DIR}/windows_libraries.cmake)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
  pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
  pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
  pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng16)
  set(TORLUNE_KIT_LIBRARIES PkgConfig::SDL2 PkgConfig::SDL2_IMAGE PkgConfig::SDL2_TTF
      PkgConfig::MPG123 PkgConfig::FONTCONFIG PkgConfig::ZLIB PkgConfig::LIBPNG)
endif()
find_package(Threads REQUIRED)
list(APPEND TORLUNE_KIT_LIBRARIES Threads::Threads)

# The kit's files sit in folders by concern; its platform files end in
# _linux.cpp, _windows.cpp or _web.cpp, _desktop.cpp for what Linux and
# Windows share against the browser, and _posix.cpp for what Linux and the
# browser's file system share against Windows. Each build takes only its own.
if(EMSCRIPTEN)
  set(TORLUNE_KIT_PLATFORMS web posix)
elseif(WIN32)
  set(TORLUNE_KIT_PLATFORMS windows desktop)
else()
  set(TORLUNE_KIT_PLATFORMS linux desktop posix)
endif()
set(TORLUNE_MATHS_SOURCES ${TORLUNE_ROOT}/src/kit/maths.cpp)
file(GLOB_RECURSE TORLUNE_KIT_SOURCES CONFIGURE_DEPENDS ${TORLUNE_ROOT}/src/kit/*.cpp)
foreach(platform linux windows web desktop posix)
  if(NOT platform IN_LIST TORLUNE_KIT_PLATFORMS)
    list(FILTER TORLUNE_KIT_SOURCES EXCLUDE REGEX "_${platform}\\.cpp$")
  endif()
endforeach()
file(GLOB TORLUNE_GAME_SOURCES CONFIGURE_DEPENDS
     ${TORLUNE_ROOT}/src/services/*.cpp ${TORLUNE_ROOT}/src/world/*.cpp ${TORLUNE_ROOT}/src/player/*.cpp
     ${TORLUNE_ROOT}/src/enemy/*.cpp ${TORLUNE_ROOT}/src/item/*.cpp ${TORLUNE_ROOT}/src/program/*.cpp)
list(FILTER TORLUNE_GAME_SOURCES EXCLUDE REGEX ".*/src/program/main\\.cpp$")
