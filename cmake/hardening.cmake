# Debian's hardening flags, as dpkg-buildflags gives them with every hardening
# feature on (fortified libc calls, stack protector, read-only relocations
# bound at load), so the tested build is the one the package ships. The -O and
# -g levels stay the build type's (the replays' arithmetic must not move), and
# the paths in the debugging data are mapped by cmake/reproducible.cmake
# (dpkg-buildflags' map names the folder make was started in).
# Left out where a sanitizer does the checking, and where dpkg-buildflags is missing.
option(TORLUNE_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT TORLUNE_HARDENING OR NOT DPKG_BUILDFLAGS OR TORLUNE_SANITIZE)
  return()
endif()

function(debian_build_flags kind out_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${DPKG_BUILDFLAGS} --get ${kind}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|ffile-prefix-map=.*)$")
  set(${out_var} ${flags} PARENT_SCOPE)
endfunction()

debian_build_flags(CPPFLAGS cpp_flags)
debian_build_flags(CFLAGS c_flags)
debian_build_flags(CXXFLAGS cxx_flags)
debian_build_flags(LDFLAGS link_flags)
add_compile_options(${cpp_flags} "$<$<COMPILE_LANGUAGE:C>:${c_flags}>" "$<$<COMPILE_LANGUAGE:CXX>:${cxx_flags}>")
add_link_options(${link_flags})
message(STATUS "Debian's hardening flags: ${cpp_flags} ${cxx_flags} ${link_flags}")
