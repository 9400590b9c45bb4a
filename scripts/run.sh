#!/usr/bin/env bash
# Builds both programs, starts the reference service on 127.0.0.1 with its data under the
# user's data directory, and opens the program pointed at it. The service stops with the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANA_BUILD_DIR:-$root/build}
data=${CORVANA_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/corvana-service}
listen=${CORVANA_LISTEN:-127.0.0.1:8080}

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --parallel "$(nproc)" --target corvana corvana-service

mkdir -p "$data"
"$build/service/corvana-service" --data "$data" --listen "$listen" --outbox &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true' EXIT
echo "service data: $data (messages such as SMS codes land in $data/outbox)"

"$build/src/corvana" --service-url "http://$listen" "$@"
