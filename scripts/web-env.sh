# shellcheck shell=bash
# Sourced by the web scripts: the environment Debian's emscripten needs here.
# use_emscripten_cache DIR: emscripten builds its system libraries on first use
# into its cache, and Debian's own cache is read-only and frozen.
use_emscripten_cache() {
    export EM_CACHE=$1 EM_FROZEN_CACHE=
}
# Emscripten's tools on the Python its package depends on, not on whatever
# python3 comes first on the PATH (a version manager's shims cost twice the
# start-up, paid by every compile).
if [[ -x /usr/bin/python3 ]]; then export EMSDK_PYTHON=/usr/bin/python3; fi
# When node is not Debian's own build, emscripten's tools find their modules
# (acorn...) in Debian's tree.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
