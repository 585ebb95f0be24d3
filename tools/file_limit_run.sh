#!/usr/bin/env bash
# The host under a file-size limit of 200 KiB (below the store's flush file): it plays the hospital's
# level 1 from a fresh data folder past its pass, and at the next start, under the same limit, the
# pass is there. Without a mend the first write past the limit ends the run (SIGXFSZ, exit 153).
#   tools/file_limit_run.sh HOST_BINARY
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
host=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
cat >"$work/again.txt" <<'SCRIPT'
1 expect setting Phase1_CurrentLevel 2
1 expect setting TotalCoins 1029
1 expect setting TotalDiamond 801
1 expect setting Phase1_NoofHeart_Level_1 3
SCRIPT
# play SCRIPT LOG: one start under the limit. The log goes through a pipe, which the limit does not
# bound; the shots the script writes may fail, and say so.
play() {
    local status=0
    (cd "$work" && ulimit -f 200 && exec "$host" --seed 1 --data "$work/data" --script "$1") 2>&1 | cat >"$2" || status=$?
    return "$status"
}
for start in first second; do
    script="$root/tests/scripts/hospital.txt"
    [ "$start" = second ] && script="$work/again.txt"
    if ! play "$script" "$work/$start.txt"; then
        echo "file limit: the $start start failed; its last lines:"
        tail -n 20 "$work/$start.txt"
        exit 1
    fi
    limitLines=$(grep -c "file-size limit" "$work/$start.txt" || true)
    if [ "$limitLines" != 1 ]; then
        echo "file limit: the $start start logged the limit $limitLines times, not once"
        exit 1
    fi
    if grep -q "memory only\|flush failed" "$work/$start.txt"; then
        echo "file limit: the $start start lost its flushes:"
        grep "memory only\|flush failed" "$work/$start.txt" | head -n 5
        exit 1
    fi
    echo "file limit: the $start start played to its end"
done
