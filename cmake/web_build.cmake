# The browser build (emcmake, Debian's emscripten): the game for the page and
# its headless runner for Node, which plays the recorded replays. The media
# come from a native build; the page around the game is packed separately.
# Both keep the desktop's arithmetic: no fused multiply-adds, no fast-math
# (the top CMakeLists.txt), and wasm's own float rounding, which is IEEE's.

# Memory grows as pictures are decoded, but starts at 64 MB, above what the
# whole game grew it to (48 MB): growing it mid-game (a stage's 1280 x 960
# background decoded ahead) cost a frame 6-16 ms more in Chromium. SDL's audio
# needs these two helpers with this emscripten; the game's main loop is the
# page's (kit/core/frame_loop_web.cpp).
# (The helpers' names begin with $, which the build's shell would take for
# variables: they go to emcc in a file.)
set(web_library_functions ${CMAKE_BINARY_DIR}/library_functions.json)
file(WRITE ${web_library_functions} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
# The page's sound card (kit/sound/audio_device_web.cpp) has its JavaScript beside it.
set(web_sound_library ${CMAKE_SOURCE_DIR}/src/kit/sound/audio_device_web.js)
set(web_link_options -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_library_functions}
    --js-library ${web_sound_library})
# The page's own calls into the kit (its touch controls, the tests' input
# sample) live in files nothing in the game calls: the linker is told to keep them.
set(web_page_calls -Wl,--undefined=torlune_touch -Wl,--undefined=torlune_paused -Wl,--undefined=torlune_input_sample
    -Wl,--undefined=torlune_replay_prepare -Wl,--undefined=torlune_replay_data -Wl,--undefined=torlune_replay_whole
    -Wl,--undefined=torlune_watch -Wl,--undefined=torlune_watch_report)
target_link_options(torlune PRIVATE ${web_link_options} ${web_page_calls} -sENVIRONMENT=web -sFORCE_FILESYSTEM=1)
# torlune.js opens with what is linked into it and where their notices are.
find_program(TORLUNE_PYTHON NAMES python3 REQUIRED)
set(web_script_header ${CMAKE_BINARY_DIR}/torlune-header.js)
execute_process(COMMAND ${TORLUNE_PYTHON} ${CMAKE_SOURCE_DIR}/tools/release/components.py script-header
                        ${web_script_header} --version ${PROJECT_VERSION} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not write ${web_script_header}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/third-party.txt)
target_link_options(torlune PRIVATE --extern-pre-js=${web_script_header})
set_target_properties(torlune PROPERTIES LINK_DEPENDS ${web_script_header})
set_property(TARGET torlune APPEND PROPERTY LINK_DEPENDS ${web_sound_library})

# The page downloads the code small (-Os), but the kit's own loops (blending,
# decoding rows, filling the canvas) run over every pixel of every frame: at
# -O2 they take about half the time for a few kilobytes more. (emcc turns
# inlining off wherever -Os is given, even before -O2: it is turned back on.)
target_compile_options(torlune_kit PRIVATE -O2 -finline-functions)

# The runner reads the media, the scripts and writes its pictures straight in
# the machine's own folders (NODERAWFS), and exits with its status when done.
add_subdirectory(tools/replay)
target_link_options(torlune-replay PRIVATE ${web_link_options} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
set_property(TARGET torlune-replay APPEND PROPERTY LINK_DEPENDS ${web_sound_library})
include(${CMAKE_CURRENT_LIST_DIR}/web_package.cmake)

# The runner again, for the page: the browser test puts it in place of the game
# to play a recorded replay in a real page (--window), timed by the page itself.
add_executable(torlune-replay-page ${CMAKE_SOURCE_DIR}/tools/replay/main.cpp)
target_link_libraries(torlune-replay-page PRIVATE torlune_replay_core)
target_compile_definitions(torlune-replay-page PRIVATE TORLUNE_VERSION="${PROJECT_VERSION}")
set_target_properties(torlune-replay-page PROPERTIES OUTPUT_NAME torlune
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page-runner)
target_link_options(torlune-replay-page PRIVATE ${web_link_options} ${web_page_calls} -sENVIRONMENT=web -sFORCE_FILESYSTEM=1)
set_property(TARGET torlune-replay-page APPEND PROPERTY LINK_DEPENDS ${web_sound_library})
