#!/usr/bin/env bash
# Takes the shots of the host scripts as their new references, once a person has looked at the
# differences (tools/make_gallery.py shows each differing shot by its reference and its difference
# picture). Plays the scripts named (default: all of tests/scripts/) with tools/run_scripts.sh and
# the host given (default build/bench/desktop_host), then makes tests/scripts/shots/NAME/ hold
# exactly the shots of NAME's run: new and changed ones copied in, ones no longer shot removed.
# Ends with the list of references that changed, for the commit that moves them to name and explain.
#   tools/update_shot_references.sh [HOST_BINARY [SCRIPT...]]
set -euo pipefail
cd "$(dirname "$0")/.."
host=${1:-build/bench/desktop_host}
[ $# -gt 0 ] && shift
scripts=("$@")
if [ ${#scripts[@]} -eq 0 ]; then scripts=(tests/scripts/*.txt); fi
tools/run_scripts.sh "$host" "${scripts[@]}"
for script in "${scripts[@]}"; do
    name=$(basename "$script" .txt)
    run=build/scripts/$name
    refs=tests/scripts/shots/$name
    mkdir -p "$refs"
    # The shots the run's log names (a shot file may be overwritten by a later line of the same name).
    shots=$(sed -n 's/^desktop host: shot written to \(.*\) at [0-9.]* s of .*$/\1/p' "$run/log.txt" | sort -u)
    for ref in "$refs"/*.png; do
        [ -e "$ref" ] || continue
        grep -qxF "$(basename "$ref")" <<<"$shots" || rm "$ref"
    done
    while IFS= read -r shot; do
        [ -n "$shot" ] || continue
        cmp -s "$run/$shot" "$refs/$shot" || cp "$run/$shot" "$refs/$shot"
    done <<<"$shots"
    rmdir --ignore-fail-on-non-empty "$refs"
done
echo "references changed:"
git status --short -- tests/scripts/shots
du -sh tests/scripts/shots | sed 's/^/references in all: /'
