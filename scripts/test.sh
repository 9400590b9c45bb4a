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
# Twice as many test programs as cores: most of their time is spent waiting for replies and pushes.
ctest --output-on-failure --parallel "$((2 * $(nproc)))" "$@"
