# Zips a folder so that the same files give the same bytes: entries sorted by
# name, every file's time the given one (seconds since 1970; a zip keeps local
# times, so UTC's), and none of the extra fields that keep a file's owner or
# its access and change times (zip -X).
#   cmake -DFOLDER=dir -DZIP=out.zip -DSOURCE_DATE=seconds -P zip_folder.cmake
# or, included, zip_folder(FOLDER ZIP SOURCE_DATE).
find_program(TORLUNE_ZIP zip REQUIRED)
find_program(TORLUNE_TOUCH touch REQUIRED)
function(zip_folder folder zip source_date)
  get_filename_component(parent ${folder} DIRECTORY)
  file(GLOB_RECURSE files RELATIVE ${parent} ${folder}/*)
  list(SORT files)
  string(REPLACE ";" "\n" listed "${files}")
  file(WRITE ${zip}.files "${listed}\n")
  execute_process(COMMAND ${TORLUNE_TOUCH} -h -d @${source_date} ${files} WORKING_DIRECTORY ${parent}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not set the times of ${folder}'s files")
  endif()
  file(REMOVE ${zip})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${TORLUNE_ZIP} -X -D -q ${zip} -@
                  INPUT_FILE ${zip}.files WORKING_DIRECTORY ${parent} RESULT_VARIABLE status)
  file(REMOVE ${zip}.files)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not zip ${folder}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  zip_folder(${FOLDER} ${ZIP} ${SOURCE_DATE})
endif()
