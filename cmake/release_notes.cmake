# Writes a version's release notes from CHANGELOG.md, or fails with a clear
# message when the changelog has no entry for it (cmake -P, for make release).
#   cmake -DCHANGELOG=CHANGELOG.md -DVERSION=1.0.0 -DOUTPUT=notes.md -P release_notes.cmake
include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)
changelog_entry(${CHANGELOG} ${VERSION} text date)
if(text STREQUAL "")
  message(FATAL_ERROR "${CHANGELOG} has no entry for version ${VERSION}: add a \"## [${VERSION}] - YYYY-MM-DD\" "
                      "section saying what this version holds before making the release")
endif()
if(OUTPUT)
  file(WRITE ${OUTPUT} "# TORLUNE ${VERSION} (${date})\n\n${text}\n")
endif()
