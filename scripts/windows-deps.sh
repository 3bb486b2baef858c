#!/usr/bin/env bash
# Builds the libraries the Windows program and its tests need, for 32-bit
# Windows with MinGW-w64, from Debian's archive alone:
#   libjpeg-turbo  static, without TurboJPEG, with its SIMD code (nasm);
#                  from Debian's own source package, fetched through a source
#                  entry that exists only while this script runs;
#   GoogleTest     from Debian's googletest package, which installs its
#                  sources under /usr/src/googletest.
#
#   scripts/windows-deps.sh [PREFIX]
#
# Installs into PREFIX (default: build-win-deps in the checkout). Idempotent:
# what is already installed there is not built again.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix=${1:-$root/build-win-deps}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
work=$prefix/src
toolchain=$root/cmake/mingw-i686.cmake
cores=$(nproc)
jobs=$((cores < 4 ? cores : 4))

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

configure_and_install() {
    local src=$1 build=$2
    shift 2
    cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$build.log" 2>&1 ||
        { tail -n 30 "$build.log" >&2; return 1; }
    cmake --build "$build" -j"$jobs" >>"$build.log" 2>&1 || { tail -n 30 "$build.log" >&2; return 1; }
    cmake --install "$build" >>"$build.log" 2>&1 || { tail -n 30 "$build.log" >&2; return 1; }
}

# ------------------------------------------------------------ libjpeg-turbo

# A temporary deb-src entry with the host and suite of the system's own
# Debian entry, removed again (and the lists refreshed) however we leave.
source_entry=/etc/apt/sources.list.d/zellory-deb-src.sources
remove_source_entry() {
    if [ -e "$source_entry" ]; then
        $sudo rm -f "$source_entry"
        $sudo apt-get update -qq >&2 || true
    fi
}

fetch_libjpeg_source() {
    local uri suite
    uri=$(awk '/^URIs:/ && !found { for (i = 2; i <= NF; i++) if ($i !~ /security/) { print $i; found = 1; exit } }' \
        /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    suite=$(awk '/^Suites:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
        read -r uri suite < <(awk '$1 == "deb" && $0 !~ /security/ { print $2, $3; exit }' /etc/apt/sources.list)
    fi
    uri=${uri:-http://deb.debian.org/debian}
    suite=${suite:-bookworm}
    trap remove_source_entry EXIT
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
        "$uri" "$suite" /usr/share/keyrings/debian-archive-keyring.gpg | $sudo tee "$source_entry" >/dev/null
    $sudo apt-get update -qq >&2
    rm -rf "$work/libjpeg"
    mkdir -p "$work/libjpeg"
    (cd "$work/libjpeg" && apt-get source -qq --only-source libjpeg-turbo >"$work/libjpeg.fetch.log" 2>&1) ||
        { tail -n 20 "$work/libjpeg.fetch.log" >&2; return 1; }
    remove_source_entry
    trap - EXIT
}

if [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/include/jpeglib.h" ]; then
    echo "windows-deps: libjpeg-turbo already in $prefix"
else
    echo "windows-deps: libjpeg-turbo from Debian's source package"
    mkdir -p "$work"
    srcdir=$(find "$work/libjpeg" -maxdepth 1 -mindepth 1 -type d -name 'libjpeg-turbo-*' 2>/dev/null | head -n1 || true)
    if [ -z "$srcdir" ]; then
        fetch_libjpeg_source
        srcdir=$(find "$work/libjpeg" -maxdepth 1 -mindepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)
    fi
    [ -n "$srcdir" ] || { echo "windows-deps: no libjpeg-turbo source unpacked" >&2; exit 1; }
    rm -rf "$work/libjpeg-build"
    configure_and_install "$srcdir" "$work/libjpeg-build" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DWITH_JPEG8=OFF \
        -DCMAKE_ASM_NASM_COMPILER=nasm
    # The command-line tools built alongside are of no use here.
    rm -f "$prefix"/bin/*.exe
    echo "windows-deps: libjpeg-turbo installed in $prefix"
fi

# ---------------------------------------------------------------- GoogleTest

if [ -f "$prefix/lib/libgtest.a" ] && [ -f "$prefix/include/gtest/gtest.h" ]; then
    echo "windows-deps: GoogleTest already in $prefix"
else
    [ -f /usr/src/googletest/CMakeLists.txt ] ||
        { echo "windows-deps: /usr/src/googletest is missing (package googletest)" >&2; exit 1; }
    echo "windows-deps: GoogleTest from /usr/src/googletest"
    rm -rf "$work/gtest-build"
    mkdir -p "$work"
    configure_and_install /usr/src/googletest "$work/gtest-build" \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF -DCMAKE_INSTALL_LIBDIR=lib \
        -DCMAKE_INSTALL_INCLUDEDIR=include
    echo "windows-deps: GoogleTest installed in $prefix"
fi
