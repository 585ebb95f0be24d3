#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang (ASan + UBSan) and runs each one briefly, seeded
# from Resources/ and fuzz/seeds/ plus its regression inputs. Usage: tools/run_fuzz.sh [seconds per harness]
# A crash leaves its input in build/fuzz/artifacts/: add it to fuzz/regressions/<harness>/ once mended.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-6}
tools/setup.sh
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_FUZZ=ON \
  -DGAME_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc)"

seeds() {
  case $1 in
    tile_map) find Resources -name '*.tmx' ;;
    sheet_plist) grep -rl --include='*.plist' '<key>frames</key>' Resources ;;
    particle_plist) grep -rl --include='*.plist' 'maxParticles' Resources ;;
    translation_plist) echo Resources/MultiLanguage.plist ;;
    png) find Resources -name '*.png' -size -2k | sort | awk 'NR <= 200' ;;
    skeleton_json) find Resources -name '*.json' ;;
    atlas) find Resources -name '*.atlas' ;;
    sound_lengths) echo Resources/sounds/lengths.csv ;;
    promotion_text) printf '%s\n' Resources/LocalAds.json Resources/MoreApp.json ;;
    definitions_answer) ;;  # fuzz/seeds/ holds an answer of the dictionary's shape
    display_tables) printf '%s\n' Resources/levelvideodisplay.json Resources/leveldisplaysequece.json ;;
    word_files) ;;  # shipped_word_seeds below, and fuzz/seeds/
  esac
  [ -d "fuzz/seeds/$1" ] && find "fuzz/seeds/$1" -type f
  find "fuzz/regressions/$1" -type f -size +0 -size -64k  # the big ones slow mutation; the tests replay them
}

# The shipped word files behind a level byte; of the level file its first levels only (it is big).
shipped_word_seeds() {
  { printf '\001'; cat Resources/World_extrawords.json; } >"$1/shipped-bonus.json"
  python3 -c 'import json, sys
levels = json.load(open("Resources/Worldlevel_2.json"))
sys.stdout.write("\0" + json.dumps({name: levels[name] for name in list(levels)[:5]}))' >"$1/shipped-levels.json"
}

mkdir -p build/fuzz/artifacts
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for harness in tile_map tile_layer sheet_plist particle_plist translation_plist png skeleton_json atlas sound_lengths \
               host_script promotion_text definitions_answer display_tables word_files; do
  corpus=$(mktemp -d)
  seeds "$harness" | while read -r f; do cp "$f" "$corpus/"; done
  if [ "$harness" = word_files ]; then shipped_word_seeds "$corpus"; fi
  echo "fuzzing $harness for ${seconds}s ($(ls "$corpus" | wc -l) seeds)"
  build/fuzz/fuzz_$harness -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="build/fuzz/artifacts/$harness-" "$corpus" 2>build/fuzz/$harness.log ||
    { tail -60 "build/fuzz/$harness.log"; rm -rf "$corpus"; exit 1; }
  tail -1 "build/fuzz/$harness.log"
  rm -rf "$corpus"
done
