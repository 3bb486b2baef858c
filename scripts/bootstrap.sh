#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Zellory need.
# Idempotent: silent when everything is present; runs apt-get update once, and
# only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  libjpeg62-turbo-dev libjpeg-turbo-progs libfontconfig-dev
  libgtest-dev googletest
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation
  xvfb xauth openbox icewm xdotool x11-utils wmctrl imagemagick libx11-dev libxcb1-dev stress-ng
  fonts-wine
  dbus dbus-x11 xdg-utils
  clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev
  qt6-wayland weston
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi
  # The real screen reader, Orca, for its end-to-end test, and the speech
  # server it speaks through; the test captures the speech with a module of
  # its own, so no synthesizer is needed.
  orca speech-dispatcher
  lintian devscripts appstream-util strace
)

# The Windows program: the MinGW-w64 cross compilers (the -posix g++ has
# std::thread), nasm for libjpeg-turbo's SIMD code, Wine with its 32-bit half
# to run the program and its tests, Wine's fonts (MS Sans Serif, Marlett for
# the caption buttons), and the tools that read the built .exe back.
windows_packages=(
  mingw-w64 g++-mingw-w64-i686-posix nasm
  wine wine32:i386 fonts-wine
  python3-pefile icoutils
)
packages+=("${windows_packages[@]}")
# The Windows installer (makensis) and the portable zip.
packages+=(nsis zip)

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
# wine32 is an i386 package: that architecture must be known to dpkg first.
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq >&2
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
