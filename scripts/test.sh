#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
#   scripts/test.sh [ctest arguments…]      e.g. scripts/test.sh -R service
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANA_BUILD_DIR:-$root/build}

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
# Three test programs per core: most of their time is spent waiting for replies and pushes (on two
# cores, twice as many left a quarter of the processor idle).
ctest --output-on-failure --parallel "$((3 * $(nproc)))" "$@"
