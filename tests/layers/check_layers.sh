#!/bin/bash
# Lists the include arrows between the folders of src/ and fails on any arrow
# that runs up: a folder may include only from its own layer or a lower one.
# The layers are the numbers of src/layers.txt ("LAYER FOLDER" lines, # comments).
# usage: check_layers.sh ROOT   (the folder holding src/ and src/layers.txt)
set -u
root=${1:?usage: check_layers.sh ROOT}

declare -A layer
# The backticks are the table's own, not a command.
# shellcheck disable=SC2016
while read -r number folder; do layer[$folder]=$number; done < <(
    sed -nE 's/^ *([0-9]+) +([a-z_]+) *$/\1 \2/p' "$root/src/layers.txt" 2> /dev/null)
if [ ${#layer[@]} -eq 0 ]; then
    echo "no layers found in $root/src/layers.txt"
    exit 1
fi

failed=0
for dir in "$root"/src/*/; do
    folder=$(basename "$dir")
    if [ -z "${layer[$folder]:-}" ]; then
        echo "src/$folder has no layer in src/layers.txt"
        failed=1
    fi
done
[ $failed -eq 0 ] || exit 1

# One line per include between two folders: FROM TO
arrows=$(find "$root/src" -name '*.h' -o -name '*.cpp' | while read -r file; do
    from=${file#"$root"/src/}
    from=${from%%/*}
    sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([a-z_]+)\/.*/\1/p' "$file" |
        while read -r to; do [ "$to" != "$from" ] && echo "$from $to"; done
done | sort | uniq -c)

while read -r count from to; do
    [ -n "${from:-}" ] || continue
    mark=""
    if [ -z "${layer[$to]:-}" ]; then
        mark="  <- not a folder of src/"
        failed=1
    elif [ "${layer[$to]}" -gt "${layer[$from]}" ]; then
        mark="  <- runs up (layer ${layer[$from]} includes layer ${layer[$to]})"
        failed=1
    fi
    printf '%-10s -> %-10s %3d includes%s\n' "$from" "$to" "$count" "$mark"
done <<< "$arrows"
exit $failed
