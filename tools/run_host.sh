#!/usr/bin/env bash
# Builds the library and runs it on the desktop host. Extra arguments go to the host.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build/host -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_BENCH=OFF >/dev/null
cmake --build build/host --target desktop_host
exec build/host/desktop_host "$@"
