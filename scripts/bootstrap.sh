#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Zellory need.
# Idempotent: silent when everything is present; runs apt-get update once, and
# only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  libjpeg62-turbo-dev libjpeg-turbo-progs
  libgtest-dev googletest
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation
  xvfb xauth openbox icewm xdotool x11-utils wmctrl imagemagick libx11-dev libxcb1-dev stress-ng
  fonts-wine
  dbus dbus-x11 xdg-utils
  clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "bootstrap: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >&2
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
