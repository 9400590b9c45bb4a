#!/usr/bin/env bash
# Runs one test inside a private D-Bus session with a fresh, unlocked gnome-keyring, so the
# user's own keyring is never touched. The keyring daemon is started here and ends with the test.
set -euo pipefail
if [ -z "${CORVANA_IN_PRIVATE_BUS:-}" ]; then
  export CORVANA_IN_PRIVATE_BUS=1
  exec dbus-run-session -- "$0" "$@"
fi
# The keyring library picks its back-end by desktop; without one it talks to the Secret Service.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_SESSION_VERSION KDE_FULL_SESSION
home=$(mktemp -d)
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
  XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# A throw-away password unlocks (and creates) the login keyring without any prompt.
head -c 18 /dev/urandom | base64 | tr -d '\n' >"$home/unlock"
gnome-keyring-daemon --foreground --unlock --components=secrets <"$home/unlock" >/dev/null 2>&1 &
keyring_pid=$!
trap 'kill "$keyring_pid" 2>/dev/null || true; wait "$keyring_pid" 2>/dev/null || true; rm -rf "$home"' EXIT
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetNameOwner \
    string:org.freedesktop.secrets >/dev/null 2>&1 && break
  sleep 0.05
done
"$@"
