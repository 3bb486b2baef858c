#!/usr/bin/env bash
# Checks that two dependency steps can fetch at once, builds the Windows
# program and its test program (cross, for 32-bit Windows,
# scripts/build-windows.sh) and checks them: the built zellory.exe read back
# (PE32 GUI, only system DLLs, version record, manifest, icon and pictures),
# the behaviour tables in-process under Wine, then the program end to end
# under Wine with openbox, the installer and the portable zip, and last the
# scaled layouts' table again at 120, 144 and 192 dpi. Fails when a check
# fails.
set -euo pipefail
cd "$(dirname "$0")/.."

# Two builds at once on one machine: their dependency steps fetch together.
bash tests/windows/deps-fetch-test.sh

bash scripts/build-windows.sh -DZELLORY_TESTS=ON >/dev/null

# The version the build took from the project's one definition.
version=$(sed -n 's/^#define ZELLORY_VERSION_STRING "\(.*\)"/\1/p' build-win/version.h)
/usr/bin/python3 tests/windows/check-exe.py build-win/zellory.exe "$version"

# The icon once more, through icoutils' own reader: what the desktop would
# extract from the file.
icons=$(mktemp -d "${TMPDIR:-/tmp}/zellory-icon.XXXXXX")
trap 'rm -rf "$icons"' EXIT
wrestool -x --type=group_icon -o "$icons" build-win/zellory.exe
listing=$(icotool -l "$icons"/*.ico 2>/dev/null)
for size in 32 16; do
    if ! grep -q -- "--width=$size --height=$size --bit-depth=4 --palette-size=16" <<<"$listing"; then
        echo "test-windows: the extracted icon has no ${size}x${size} 16-colour image:" >&2
        echo "$listing" >&2
        exit 1
    fi
done
echo "test-windows: the icon reads back through icoutils: 32x32 and 16x16, 16 colours"

bash tests/windows/run-wine-tests.sh build-win/tests/windows/zellory_win_tests.exe
ZELLORY_WINE_DPI=120 bash tests/windows/run-wine-tests.sh build-win/tests/windows/zellory_win_tests.exe \
    --gtest_filter='Win32Scaling.*'
bash tests/windows/e2e-wine.sh build-win/zellory.exe

# The installer and the portable zip: a silent install and uninstall in a
# fresh prefix.
bash tests/windows/installer-test.sh "build-win/zellory-$version-setup.exe" "build-win/zellory-$version-win32.zip" \
    build-win/dist/zellory.exe

# The scaled layouts' table again at the densities a desktop commonly sets,
# one prefix for the three runs, each bounded in time.
WINE_TESTS_TIMEOUT=${WINE_TESTS_TIMEOUT:-120} bash tests/windows/run-wine-tests.sh --dpi 120,144,192 \
    build-win/tests/windows/zellory_win_tests.exe --gtest_filter='ScaledLayout*:DescriptionBoxes.*'
