# Helpers for the runner checks, which run as `cmake -P` scripts with
# RUNNER (the torlune-replay program), GAME_DIR, FIXTURES and WORK defined.

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Runs the runner in the game folder; sets replay_out, replay_err, replay_status.
function(run_replay)
  execute_process(COMMAND ${RUNNER} ${ARGN}
                  WORKING_DIRECTORY ${GAME_DIR}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  set(replay_out "${out}" PARENT_SCOPE)
  set(replay_err "${err}" PARENT_SCOPE)
  set(replay_status "${status}" PARENT_SCOPE)
endfunction()

function(expect_status expected)
  if(NOT replay_status STREQUAL "${expected}")
    message(FATAL_ERROR "exit status ${replay_status}, expected ${expected}\n"
                        "stdout:\n${replay_out}\nstderr:\n${replay_err}")
  endif()
endfunction()

# Moves the first line of the variable `text_var` into `line_var` (the line
# is empty and the text unchanged at its end). Lines are taken by hand, as
# JSON brackets confuse CMake's list splitting.
macro(take_line text_var line_var)
  string(FIND "${${text_var}}" "\n" _newline)
  if(_newline EQUAL -1)
    set(${line_var} "${${text_var}}")
    set(${text_var} "")
  else()
    string(SUBSTRING "${${text_var}}" 0 ${_newline} ${line_var})
    math(EXPR _rest "${_newline} + 1")
    string(SUBSTRING "${${text_var}}" ${_rest} -1 ${text_var})
  endif()
endmacro()

# Fails unless `line` is a JSON object; sets `frame` from it.
function(check_json_line line)
  string(JSON type ERROR_VARIABLE error TYPE "${line}")
  if(error OR NOT type STREQUAL "OBJECT")
    message(FATAL_ERROR "not a JSON object (${error}): ${line}")
  endif()
  string(JSON value GET "${line}" frame)
  set(frame ${value} PARENT_SCOPE)
endfunction()
