#!/usr/bin/env bash
# Builds the Windows program, build-win/zellory.exe: a 32-bit GUI executable
# cross-built with MinGW-w64, with libjpeg-turbo and the C and C++ runtimes
# linked in, so it needs no DLL beyond the system's.
#
#   scripts/build-windows.sh [cmake options...]
#
# Installs what is missing (scripts/bootstrap.sh), builds the libraries for
# the target once (scripts/windows-deps.sh, into build-win-deps), then
# configures and builds build-win. Extra options go to the configure step.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/bootstrap.sh
bash scripts/windows-deps.sh "$PWD/build-win-deps"

cores=$(nproc)
jobs=$((cores < 4 ? cores : 4))
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DZELLORY_WIN_DEPS="$PWD/build-win-deps" "$@" >/dev/null
cmake --build build-win -j"$jobs"
echo "build-windows: $PWD/build-win/zellory.exe"
