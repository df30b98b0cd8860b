#!/usr/bin/env bash
# Every recorded replay through another platform's runner (Windows under Wine,
# the browser's under Node, the next one), checked by the same scene-change
# SHA-256s as the Linux runner (check_playthrough.cmake), and every 30th
# frame's dump byte for byte the same as the Linux runner's. Its replay file,
# recorded on Linux, verifies digest by digest under the platform's runner,
# which records the run again as it verifies: that recording, every digest
# taken on the platform, is the Linux file byte for byte and verifies on Linux.
#
# Usage: compare_platform.sh GAME_DIR LINUX_GAME REPLAY_LIST WORK RUNNER...
#   GAME_DIR     the folder the platform's runner plays in (its media)
#   LINUX_GAME   the native build's game/, holding torlune-replay
#   REPLAY_LIST  the native build's tests/replays.list (tests/replays.cmake)
#   WORK         where the logs and dumps go
#   RUNNER...    the command that starts the platform's runner, such as
#                wine .../torlune-replay.exe or node .../torlune-replay.js
# Exits 1 when a replay fails or the list names none.
set -uo pipefail

if (($# < 5)); then
    sed -n '7,13s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
game=$(cd "$1" && pwd) || exit 1
linux_runner=$(cd "$2" && pwd)/torlune-replay || exit 1
replay_list=$3
work=$4
shift 4
runner=("$@")
here=$(cd "$(dirname "$0")" && pwd)

platform=$(basename "${runner[0]}")
say() { echo "replays under $platform: $*"; }
failures=0
fail() {
    say "FAILED: $*"
    failures=$((failures + 1))
}

[[ -x $linux_runner ]] || { fail "no Linux runner $linux_runner (make build)"; exit 1; }
[[ -f $replay_list ]] || { fail "no replay list $replay_list (make build writes it)"; exit 1; }
mkdir -p "$work"

# The Linux-recorded replay file verified by the platform's runner, which records
# it again: the same bytes, and they verify on Linux.
replay_files_agree() {
    local name=$1 recorded=$2 again="$work/$1.$platform.torlune-replay"
    [[ -f $recorded ]] || { fail "$name: no replay file $recorded"; return 1; }
    rm -f "$again"
    (cd "$game" && "${runner[@]}" --verify "$recorded" --record "$again") > "$work/$name.verify.$platform.log" 2>&1 ||
        { fail "$name: the replay recorded on Linux does not verify under $platform: $(head -c 1500 "$work/$name.verify.$platform.log")"; return 1; }
    cmp -s "$again" "$recorded" ||
        { fail "$name: the replay recorded under $platform is not the one recorded on Linux"; return 1; }
    (cd "$(dirname "$linux_runner")" && "$linux_runner" --verify "$again") > "$work/$name.verify.linux.log" 2>&1 ||
        { fail "$name: the replay recorded under $platform does not verify on Linux: $(head -c 1500 "$work/$name.verify.linux.log")"; return 1; }
}

started_all=$SECONDS
replays=0
# Read on descriptor 3: the runners must not eat the list from standard input.
while IFS=$'\t' read -r -u 3 name script expect args; do
    [[ -z $name || $name == \#* ]] && continue
    replays=$((replays + 1))
    started=$SECONDS
    cmake "-DRUNNER=$(IFS=';'; echo "${runner[*]}")" -DGAME_DIR="$game" -DWORK="$work/replays/$name" \
        -DSCRIPT="$script" -DEXPECT="$expect" -P "$here/check_playthrough.cmake" \
        > "$work/replay_$name.log" 2>&1 ||
        { fail "$name: $(head -c 2000 "$work/replay_$name.log")"; continue; }
    checked=$((SECONDS - started))
    # The arguments are the .expect file's, words apart.
    # shellcheck disable=SC2086
    (cd "$game" && "${runner[@]}" $args --input "$script" --dump-every 30) \
        > "$work/$name.$platform.jsonl" 2> "$work/$name.$platform.err"
    # shellcheck disable=SC2086
    (cd "$(dirname "$linux_runner")" && "$linux_runner" $args --input "$script" --dump-every 30) \
        > "$work/$name.linux.jsonl" 2> "$work/$name.linux.err"
    lines=$(wc -l < "$work/$name.linux.jsonl")
    if ((lines < 10)); then
        fail "$name: the Linux runner dumped only $lines lines"
    elif ! cmp -s "$work/$name.$platform.jsonl" "$work/$name.linux.jsonl"; then
        fail "$name: the dumps differ from the Linux runner's: $(diff "$work/$name.linux.jsonl" "$work/$name.$platform.jsonl" | head -c 1500)"
    elif ! replay_files_agree "$name" "${script%.txt}.torlune-replay"; then
        :
    else
        say "$name: scene checks pass (${checked} s), $lines dumps identical to Linux, its replay file verifies both ways ($((SECONDS - started)) s in all)"
    fi
done 3< "$replay_list"
((replays > 0)) || fail "$replay_list names no replay"
# The runs played in the page (tests/web/replays.py recorded them), one per browser engine.
for recorded in "$here"/page_*.torlune-replay; do
    [[ -f $recorded ]] || continue
    name=$(basename "$recorded" .torlune-replay)
    if (cd "$game" && "${runner[@]}" --verify "$recorded") > "$work/$name.verify.$platform.log" 2>&1; then
        say "$name (played in a page): verifies"
    else
        fail "$name, played in a page, does not verify under $platform: $(head -c 1500 "$work/$name.verify.$platform.log")"
    fi
done
say "$replays replays in $((SECONDS - started_all)) s, $failures failed"
((failures == 0))
