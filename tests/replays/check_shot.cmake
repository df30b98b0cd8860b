# --shot 3:FILE writes a 640 x 480 PNG.
include(${CMAKE_CURRENT_LIST_DIR}/replay_check.cmake)
run_replay(--frames 5 --shot 3:${WORK}/frame3.png)
expect_status(0)
if(NOT EXISTS ${WORK}/frame3.png)
  message(FATAL_ERROR "no picture written:\n${replay_err}")
endif()
file(READ ${WORK}/frame3.png header LIMIT 24 HEX)
# Signature, IHDR length and name, then width and height, big-endian.
set(expected "89504e470d0a1a0a0000000d49484452000002800000 01e0")
string(REPLACE " " "" expected "${expected}")
if(NOT header STREQUAL expected)
  message(FATAL_ERROR "not a 640 x 480 PNG: ${header}")
endif()
