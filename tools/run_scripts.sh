#!/usr/bin/env bash
# Plays every host script of tests/scripts/ (or the ones named) from a fresh data folder with a fixed
# seed. Each runs in build/scripts/NAME/ (its log, data folder and screenshots stay there); the first
# script whose check fails stops the run with the line where it stopped. At the end, passed or not,
# build/scripts/index.html shows every shot of the runs there (tools/make_gallery.py).
#   tools/run_scripts.sh HOST_BINARY [SCRIPT...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
trap 'python3 "$root/tools/make_gallery.py" "$root/build/scripts" || true' EXIT
host=$(realpath "$1")
shift
scripts=("$@")
if [ ${#scripts[@]} -eq 0 ]; then scripts=(tests/scripts/*.txt); fi
for script in "${scripts[@]}"; do
    name=$(basename "$script" .txt)
    out="$root/build/scripts/$name"
    rm -rf "$out"
    mkdir -p "$out/data"
    if (cd "$out" && "$host" --seed 1 --data "$out/data" --script "$root/$script" >"$out/log.txt" 2>&1); then
        echo "script $name: played to its end"
    else
        echo "script $name: failed; the end of $out/log.txt:"
        grep -E "^$root/$script:[0-9]+:" "$out/log.txt" || tail -n 20 "$out/log.txt"
        exit 1
    fi
done
