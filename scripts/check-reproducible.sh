#!/usr/bin/env bash
# Builds the checked-out commit twice, from two clones in different
# directories and some seconds apart, and compares what ships byte for byte:
# the Debian package, the Windows program (build-win/dist/zellory.exe), its
# installer and its zip. Prints each file's SHA-256 and fails when the two
# builds differ.
#
#   scripts/check-reproducible.sh [WINDOWS_DEPS]
#
# WINDOWS_DEPS is the libraries built for Windows by scripts/windows-deps.sh
# (default: build-win-deps in the checkout, built there when missing); both
# builds use the same. Run it after a commit: uncommitted changes are not in
# the clones. With ZELLORY_KEEP_REPRO set, the two builds are left in the
# temporary directory for a closer look.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps=${1:-$root/build-win-deps}
cores=$(nproc)
jobs=$((cores < 4 ? cores : 4))

fail() {
    printf 'check-reproducible: FAILED: %s\n' "$*" >&2
    exit 1
}

[[ -f $deps/lib/libjpeg.a ]] || bash "$root/scripts/windows-deps.sh" "$deps" >/dev/null
deps=$(cd "$deps" && pwd)
commit=$(git -C "$root" rev-parse HEAD)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zellory-repro.XXXXXX")
[[ -n ${ZELLORY_KEEP_REPRO:-} ]] || trap 'rm -rf "$tmp"' EXIT

# Builds the commit in a fresh clone at $1 and copies what ships to $2.
build_in() {
    local src=$1 out=$2 version
    mkdir -p "$(dirname "$src")" "$out"
    git clone -q --no-checkout "$root" "$src"
    git -C "$src" checkout -q "$commit"
    cmake -S "$src" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELLORY_TESTS=OFF >"$out/build.log"
    cmake --build "$src/build" -j"$jobs" >>"$out/build.log" 2>&1 || { tail -n 30 "$out/build.log" >&2; return 1; }
    (cd "$src/build" && cpack -G DEB >>"$out/build.log" 2>&1) || { tail -n 30 "$out/build.log" >&2; return 1; }
    cp "$src"/build/zellory_*.deb "$out/"
    cmake -S "$src" -B "$src/build-win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DZELLORY_WIN_DEPS="$deps" -DZELLORY_TESTS=OFF >>"$out/build.log"
    cmake --build "$src/build-win" -j"$jobs" >>"$out/build.log" 2>&1 || { tail -n 30 "$out/build.log" >&2; return 1; }
    version=$(sed -n 's/^#define ZELLORY_VERSION_STRING "\(.*\)"/\1/p' "$src/build-win/version.h")
    cp "$src/build-win/dist/zellory.exe" "$src/build-win/zellory-$version-setup.exe" \
        "$src/build-win/zellory-$version-win32.zip" "$out/"
}

echo "check-reproducible: building $commit twice"
build_in "$tmp/first/zellory" "$tmp/out1" || fail "the first build failed"
# The second build starts in a later second, so every time stamp taken from
# the clock would differ.
start=$(date +%s)
while (($(date +%s) == start)); do sleep 0.1; done
build_in "$tmp/second/checkout/of/zellory" "$tmp/out2" || fail "the second build failed"

differ=0
for file in "$tmp"/out1/*; do
    name=$(basename "$file")
    [[ $name == build.log ]] && continue
    [[ -f $tmp/out2/$name ]] || fail "the second build made no $name"
    one=$(sha256sum <"$file" | cut -d' ' -f1)
    two=$(sha256sum <"$tmp/out2/$name" | cut -d' ' -f1)
    if [[ $one == "$two" ]]; then
        echo "check-reproducible: $name $one (both builds)"
    else
        echo "check-reproducible: $name differs: $one, then $two; first differing bytes:" >&2
        cmp -l "$file" "$tmp/out2/$name" 2>/dev/null | head -n 5 >&2 || true
        differ=$((differ + 1))
    fi
done
((differ == 0)) || fail "$differ file(s) differ between two builds of one commit"
echo "check-reproducible: all identical"
