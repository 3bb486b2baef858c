#!/usr/bin/env bash
# Builds the Windows program and its test program (cross, for 32-bit Windows)
# and runs both under Wine: the behaviour tables in-process, then the program
# end to end under openbox. Fails when either fails.
set -euo pipefail
cd "$(dirname "$0")/.."

cores=$(nproc)
jobs=$(( cores < 4 ? cores : 4 ))

bash scripts/windows-deps.sh build-win-deps
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release \
  -DZELLORY_WIN_DEPS="$PWD/build-win-deps" -DZELLORY_TESTS=ON >/dev/null
cmake --build build-win -j"$jobs"

bash tests/windows/run-wine-tests.sh build-win/tests/windows/zellory_win_tests.exe
bash tests/windows/e2e-wine.sh build-win/zellory.exe

# The installer and the portable zip: a silent install and uninstall in a
# fresh prefix.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-win/CMakeCache.txt)
bash tests/windows/installer-test.sh "build-win/zellory-$version-setup.exe" "build-win/zellory-$version-win32.zip" \
  build-win/dist/zellory.exe
