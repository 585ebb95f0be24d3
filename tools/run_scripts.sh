#!/usr/bin/env bash
# Plays every host script of tests/scripts/ (or the ones named) from a fresh data folder with a fixed
# seed. Each runs in build/scripts/NAME/ (its log, data folder and screenshots stay there); the first
# script whose check fails stops the run with the line where it stopped. With --twice each script is
# played a second time side by side with the first (in build/scripts/NAME.again/), and the run stops
# when the two logs differ in more than the folder's name. At the end, passed or not,
# build/scripts/index.html shows every shot of the runs there (tools/make_gallery.py).
#   tools/run_scripts.sh [--twice] HOST_BINARY [SCRIPT...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
trap 'python3 "$root/tools/make_gallery.py" "$root/build/scripts" || true' EXIT
twice=0
if [ "${1:-}" = "--twice" ]; then
    twice=1
    shift
fi
host=$(realpath "$1")
shift
scripts=("$@")
if [ ${#scripts[@]} -eq 0 ]; then scripts=(tests/scripts/*.txt); fi
# play NAME SCRIPT OUT: one run of a script in OUT.
play() {
    rm -rf "$3"
    mkdir -p "$3/data"
    (cd "$3" && "$host" --seed 1 --data "$3/data" --script "$root/$2" >"$3/log.txt" 2>&1)
}
for script in "${scripts[@]}"; do
    name=$(basename "$script" .txt)
    out="$root/build/scripts/$name"
    again_pid=
    if [ "$twice" = 1 ]; then
        play "$name" "$script" "$out.again" &
        again_pid=$!
    fi
    if play "$name" "$script" "$out"; then
        echo "script $name: played to its end"
    else
        echo "script $name: failed; the end of $out/log.txt:"
        grep -E "^$root/$script:[0-9]+:" "$out/log.txt" || tail -n 20 "$out/log.txt"
        [ -z "$again_pid" ] || wait "$again_pid" || true
        exit 1
    fi
    if [ -n "$again_pid" ]; then
        wait "$again_pid" || true
        if ! diff <(sed "s|$out.again|$out|g" "$out.again/log.txt") "$out/log.txt" >"$out/again.diff"; then
            echo "script $name: the second run's log differs; the first lines of $out/again.diff:"
            head -n 20 "$out/again.diff"
            exit 1
        fi
        echo "script $name: played the same twice"
    fi
done
