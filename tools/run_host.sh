#!/usr/bin/env bash
# Builds the library and runs it on the desktop host. With no arguments the host plays the hospital's
# first level (tests/scripts/hospital.txt) from a fresh data folder; its log, data folder and
# screenshots stay in build/scripts/hospital/. Arguments, when given, go to the host instead.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BENCH=OFF >/dev/null
cmake --build build/release --target desktop_host
if [ $# -gt 0 ]; then exec build/release/desktop_host "$@"; fi
tools/run_scripts.sh build/release/desktop_host tests/scripts/hospital.txt
echo "log, data folder and screenshots: build/scripts/hospital/"
