# Cross-compiling for 64-bit Windows with Debian's mingw-w64. The -posix
# compilers, because the mixer and the picture decoding run on std::thread.
# scripts/windows-deps.sh builds the libraries with it too: a change here that
# alters them raises that script's recipe number.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TORLUNE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TORLUNE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TORLUNE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TORLUNE_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${TORLUNE_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TORLUNE_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Headers and libraries come from the compiler's own tree and from the prefix
# the Windows libraries were built into (CMAKE_PREFIX_PATH); programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TORLUNE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(TORLUNE_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${TORLUNE_WINDOWS_PREFIX})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TORLUNE_WINDOWS_PREFIX)
