#!/usr/bin/env bash
# One host script as a test of the suite (ctest's Script/NAME entries): plays tests/scripts/NAME.txt
# from a fresh data folder with seed 1 in OUT_FOLDER (its log, data folder and shots stay there) and
# holds every shot against its reference in tests/scripts/shots/NAME/. Fails when a check of the
# script fails or a shot differs from its reference (or has none); a differing shot leaves
# SHOT.diff.png beside it, which tools/make_gallery.py OUT_FOLDER/.. shows by its reference.
# After a person has looked at the differences, tools/update_shot_references.sh takes the new shots.
#   tools/run_script_test.sh HOST_BINARY SCRIPT OUT_FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
host=$(realpath "$1")
script=$(realpath "$2")
out=$3
name=$(basename "$script" .txt)
rm -rf "$out"
mkdir -p "$out/data"
out=$(realpath "$out")
status=0
(cd "$out" && "$host" --seed 1 --data "$out/data" --script "$script" \
    --references "$root/tests/scripts/shots/$name" >"$out/log.txt" 2>&1) || status=$?
if [ "$status" = 0 ]; then
    grep -h "shots match their references" "$out/log.txt" || true
    exit 0
fi
echo "script $name failed; its log: $out/log.txt"
grep -E "^$script:[0-9]+:|desktop host: shot .* (differs|has no reference|cannot be read)|shots match their" \
    "$out/log.txt" || tail -n 20 "$out/log.txt"
exit 1
