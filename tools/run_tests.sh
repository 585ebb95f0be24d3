#!/usr/bin/env bash
# Builds everything and runs the whole test suite; with --sanitize, also under ASan + UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
# Placeholder assets are committed; CI only checks that they match their manifest.
if [ "${CI:-}" = "true" ]; then python3 tools/make_placeholders.py --check; else python3 tools/make_placeholders.py; fi
if [ "${CI:-}" = "true" ]; then python3 tools/make_word_levels.py --check; else python3 tools/make_word_levels.py; fi
if [ "${CI:-}" = "true" ]; then python3 tools/make_data_files.py --check; else python3 tools/make_data_files.py; fi
jobs=$(nproc)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DGAME_WERROR=$werror "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300)
}

run_suite build/tests -DCMAKE_BUILD_TYPE=Debug
if [ "${1:-}" = "--sanitize" ]; then
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_BENCH=OFF
fi
