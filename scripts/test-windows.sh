#!/usr/bin/env bash
# Builds the Windows program and its test program (cross, for 32-bit Windows,
# scripts/build-windows.sh) and checks them: the built zellory.exe read back
# (PE32 GUI, only system DLLs, version record, manifest, icon and pictures),
# the behaviour tables in-process under Wine, then the program end to end
# under Wine with openbox. Fails when a check fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build-windows.sh -DZELLORY_TESTS=ON >/dev/null

# The version the build took from the project's one definition.
version=$(sed -n 's/^#define ZELLORY_VERSION_STRING "\(.*\)"/\1/p' build-win/version.h)
/usr/bin/python3 tests/windows/check-exe.py build-win/zellory.exe "$version"

bash tests/windows/run-wine-tests.sh build-win/tests/windows/zellory_win_tests.exe
bash tests/windows/e2e-wine.sh build-win/zellory.exe
