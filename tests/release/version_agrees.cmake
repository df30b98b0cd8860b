# The version in project() is the one every file that names a version or its
# date speaks of: CHANGELOG.md has its entry (which the release notes are made
# from), the metainfo's newest release is it on the same day, the manual pages
# are dated that day, and the README's install line names its package.
#   cmake -DSOURCE_DIR=... -P version_agrees.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/changelog.cmake)
set(failures "")
macro(disagree what)
  string(APPEND failures "  ${what}\n")
endmacro()

file(STRINGS ${SOURCE_DIR}/CMakeLists.txt project_line REGEX "^project\\(torlune VERSION ")
string(REGEX MATCH "VERSION ([0-9]+\\.[0-9]+\\.[0-9]+)" found "${project_line}")
if(NOT found)
  message(FATAL_ERROR "CMakeLists.txt: no project(torlune VERSION x.y.z)")
endif()
set(version ${CMAKE_MATCH_1})

changelog_entry(${SOURCE_DIR}/CHANGELOG.md ${version} entry date)
if(entry STREQUAL "")
  message(FATAL_ERROR "CHANGELOG.md has no \"## [${version}] - YYYY-MM-DD\" entry with text for ${version}")
endif()

# The newest release comes first in the metainfo.
file(READ ${SOURCE_DIR}/packaging/net.torlune.Torlune.metainfo.xml metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\" date=\"([^\"]*)\"" newest "${metainfo}")
if(NOT newest)
  disagree("the metainfo lists no release")
elseif(NOT CMAKE_MATCH_1 STREQUAL version OR NOT CMAKE_MATCH_2 STREQUAL date)
  disagree("the metainfo's newest release is ${CMAKE_MATCH_1} of ${CMAKE_MATCH_2}, not ${version} of ${date}")
endif()

foreach(page torlune torlune-replay)
  file(STRINGS ${SOURCE_DIR}/packaging/${page}.6 heading REGEX "^\\.TH ")
  string(REGEX MATCH "^\\.TH [^ ]+ 6 \"([^\"]*)\"" dated "${heading}")
  if(NOT CMAKE_MATCH_1 STREQUAL date)
    disagree("packaging/${page}.6 is dated \"${CMAKE_MATCH_1}\", not ${date}")
  endif()
endforeach()

file(READ ${SOURCE_DIR}/README.md readme)
string(FIND "${readme}" "torlune_${version}_amd64.deb" at)
if(at EQUAL -1)
  disagree("README.md's install line does not name torlune_${version}_amd64.deb")
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "The files do not agree on ${version} of ${date} (CHANGELOG.md's entry):\n${failures}")
endif()
message(STATUS "CMakeLists.txt, CHANGELOG.md, the metainfo, both manual pages and the README agree: ${version} of ${date}")
