#!/usr/bin/env bash
# Runs one test inside a private D-Bus session with a fresh, unlocked gnome-keyring, so the
# user's own keyring is never touched.
set -euo pipefail
if [ -z "${CORVANA_IN_PRIVATE_BUS:-}" ]; then
  export CORVANA_IN_PRIVATE_BUS=1
  exec dbus-run-session -- "$0" "$@"
fi
home=$(mktemp -d)
trap 'kill "${keyring_pid:-0}" 2>/dev/null || true; rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
eval "$(printf '' | gnome-keyring-daemon --unlock --components=secrets)"
eval "$(gnome-keyring-daemon --start --components=secrets)"
keyring_pid=${GNOME_KEYRING_PID:-}
"$@"
