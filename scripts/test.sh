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
# Four test programs more than cores: most of their time is spent waiting for replies and pushes
# (on two cores, two programs per core left a quarter of the processor idle), but three per core
# overload a machine of eight: sign-ins there took seconds and tests timed out.
ctest --output-on-failure --parallel "$(($(nproc) + 4))" "$@"
