#!/usr/bin/env bash
# Builds the fuzz targets with clang (a build of their own, beside the game's
# g++ build) and runs each for a short while, starting from the seed corpus in
# corpus/<target>/. New inputs go to the build folder, never into the
# repository; a crash leaves its input in BUILD/artifacts/ and fails the run.
#   usage: tools/fuzz/run.sh [BUILD_DIR] [SECONDS_PER_TARGET]
# Exits 77 (skipped) when clang is not installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-fuzz}
seconds=${2:-45}

if ! command -v clang++ >/dev/null || ! command -v clang >/dev/null; then
  echo "fuzz: clang is not installed; skipping"
  exit 77
fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
cmake --build "$build" -j "${FUZZ_JOBS:-2}"

# The kit runs headless in the fuzzers: no window, no sound device.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p "$build/artifacts"
status=0
# Each target with the longest input it is given: large enough for a stage
# past its bounds of rows and values, a script of half a million lines, a
# replay of as many runs, and media files with real image data (a header
# declares any size in a few bytes).
declare -A max_len=([stage_loader]=65536 [input_script]=1100000 [replay_file]=1100000 [media_file]=1100000)
for target in stage_loader input_script replay_file media_file; do
  work="$build/corpus/$target"
  mkdir -p "$work"
  echo "fuzz: $target for $seconds s"
  if ! "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len="${max_len[$target]}" -dict="$here/$target.dict" -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" "$work" "$here/corpus/$target" \
      >"$build/$target.log" 2>&1; then
    status=1
    echo "fuzz: $target FAILED; the end of its log:"
    tail -n 60 "$build/$target.log"
    ls -l "$build/artifacts/$target-"* 2> /dev/null || true
  else
    grep -E '^Done|stat::number_of_executed_units|stat::peak_rss_mb' "$build/$target.log" || true
  fi
done
exit $status
