#!/usr/bin/env bash
# Builds the Windows program (cross, for 32-bit Windows, scripts/build-windows.sh)
# and checks it: the built zellory.exe read back (PE32 GUI, only system DLLs,
# version record, manifest, icon and pictures). Fails when a check fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build-windows.sh -DZELLORY_TESTS=ON >/dev/null

# The version the build took from the project's one definition.
version=$(sed -n 's/^#define ZELLORY_VERSION_STRING "\(.*\)"/\1/p' build-win/version.h)
/usr/bin/python3 tests/windows/check-exe.py build-win/zellory.exe "$version"
