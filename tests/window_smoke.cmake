# The real game in a real X server (Xvfb with openbox): title, story, frame
# rate, full screen, closing the window, and a run recorded and watched, checked by window_smoke.sh.
if(NOT TARGET torlune-replay)
  return()
endif()
add_test(NAME window_smoke
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window_smoke.sh ${TORLUNE_GAME_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/window-smoke)
# Alone on the machine, so that the frame rate is the game's and not the load's.
set_tests_properties(window_smoke PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 420 RUN_SERIAL TRUE
                      LABELS window)

# No display at all: a message and status 1 at once; a driver named by SDL_VIDEODRIVER is honoured.
add_test(NAME no_display COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/no_display.sh ${TORLUNE_GAME_DIR})
set_tests_properties(no_display PROPERTIES TIMEOUT 60 LABELS fault)
