# Zips a folder so that the same files give the same bytes: entries sorted by
# name, every time the given one (seconds since 1970, UTC).
#   cmake -DFOLDER=dir -DZIP=out.zip -DSOURCE_DATE=seconds -P zip_folder.cmake
# or, included, zip_folder(FOLDER ZIP SOURCE_DATE).
function(zip_folder folder zip source_date)
  get_filename_component(parent ${folder} DIRECTORY)
  get_filename_component(name ${folder} NAME)
  file(GLOB_RECURSE files RELATIVE ${parent} ${folder}/*)
  list(SORT files)
  string(REPLACE ";" "\n" listed "${files}")
  file(WRITE ${zip}.files "${listed}\n")
  set(ENV{SOURCE_DATE_EPOCH} ${source_date})
  string(TIMESTAMP mtime "%Y-%m-%d %H:%M:%S UTC" UTC)
  file(REMOVE ${zip})
  # A zip's times are local ones: UTC here, whatever the machine's zone.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                          ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip --mtime=${mtime} --files-from=${zip}.files
                  WORKING_DIRECTORY ${parent} RESULT_VARIABLE status)
  file(REMOVE ${zip}.files)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not zip ${folder}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  zip_folder(${FOLDER} ${ZIP} ${SOURCE_DATE})
endif()
