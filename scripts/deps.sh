#!/usr/bin/env bash
# The one list of Debian packages the project needs to build, run and test.
# Idempotent: installs only what is missing, refreshing the package lists first when it must.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config clang lld
  # scripts (the localisation key list and table checks)
  python3
  # Qt 6.4
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql qt6-websockets-dev qt6-httpserver-dev
  qt6-pdf-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev libgl-dev
  # WebP, TIFF and other picture formats for photos and logos
  qt6-image-formats-plugins
  # the toolkit's own texts (dialog buttons, context menus) in the chosen language
  qt6-translations-l10n
  # libraries (the keychain loads libsecret at run time to reach the Secret Service)
  qtkeychain-qt6-dev libsecret-1-0 libsodium-dev libphonenumber-dev libxlsxwriter-dev
  libicu-dev
  # the service's PostgreSQL store: its client library (large writes), and the server that tests
  # start a throw-away cluster of
  libpq-dev postgresql
  # fonts bundled into the program
  fonts-roboto fonts-dejavu-core fonts-material-design-icons-iconfont
  # tests: screens under Xvfb, a private keyring, a settable clock, PDF pages as PNG, test certificates,
  # workbooks read back
  xvfb xauth dbus dbus-x11 gnome-keyring libsecret-tools faketime poppler-utils openssl unzip
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
