#!/usr/bin/env bash
# Builds the libraries the Windows program and its tests need, for 32-bit
# Windows with MinGW-w64, from Debian's archive alone:
#   libjpeg-turbo  static, without TurboJPEG, with its SIMD code (nasm);
#                  from Debian's own source package, fetched with a private
#                  apt configuration (no change to the system's);
#   GoogleTest     from Debian's googletest package, which installs its
#                  sources under /usr/src/googletest.
#
#   scripts/windows-deps.sh [--fetch-only] [PREFIX]
#
# Installs into PREFIX (default: build-win-deps in the checkout). Idempotent:
# what is already installed there is not built again. --fetch-only fetches
# and unpacks libjpeg-turbo's source under PREFIX/src and builds nothing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fetch_only=no
if [ "${1:-}" = --fetch-only ]; then
    fetch_only=yes
    shift
fi
prefix=${1:-$root/build-win-deps}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
work=$prefix/src
toolchain=$root/cmake/mingw-i686.cmake
cores=$(nproc)
jobs=$((cores < 4 ? cores : 4))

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

# The source package is fetched through an apt configuration of this run's
# own: a deb-src entry with the host and suite of the system's own Debian
# entry, and package lists in a private directory. Nothing under /etc/apt or
# /var/lib/apt changes, so no root is needed and any number of builds may
# fetch at once.
fetch_libjpeg_source() {
    local uri suite apt_dir
    uri=$(awk '/^URIs:/ && !found { for (i = 2; i <= NF; i++) if ($i !~ /security/) { print $i; found = 1; exit } }' \
        /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    suite=$(awk '/^Suites:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
        read -r uri suite < <(awk '$1 == "deb" && $0 !~ /security/ { print $2, $3; exit }' /etc/apt/sources.list)
    fi
    uri=${uri:-http://deb.debian.org/debian}
    suite=${suite:-bookworm}
    apt_dir=$work/apt
    rm -rf "$apt_dir"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources.list.d" "$apt_dir/cache/archives/partial"
    # apt fetches as its own user (_apt) when run as root: it must reach the
    # lists directory.
    chmod -R a+rX "$apt_dir"
    printf 'deb-src [signed-by=%s] %s %s main\n' /usr/share/keyrings/debian-archive-keyring.gpg "$uri" "$suite" \
        >"$apt_dir/sources.list"
    local apt_options=(
        -o "Dir::Etc::sourcelist=$apt_dir/sources.list"
        -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
        -o "Dir::State::Lists=$apt_dir/lists"
        -o "Dir::Cache=$apt_dir/cache"
    )
    apt-get "${apt_options[@]}" update -qq >"$work/libjpeg.fetch.log" 2>&1 ||
        { tail -n 20 "$work/libjpeg.fetch.log" >&2; return 1; }
    rm -rf "$work/libjpeg"
    mkdir -p "$work/libjpeg"
    (cd "$work/libjpeg" && apt-get "${apt_options[@]}" source -qq --only-source libjpeg-turbo \
        >>"$work/libjpeg.fetch.log" 2>&1) ||
        { tail -n 20 "$work/libjpeg.fetch.log" >&2; return 1; }
    rm -rf "$apt_dir"
}

# Two runs into one prefix take turns; runs into different prefixes share
# nothing.
exec 9>"$prefix/.lock"
flock 9

if [ "$fetch_only" = yes ]; then
    mkdir -p "$work"
    fetch_libjpeg_source
    echo "windows-deps: libjpeg-turbo source in $work/libjpeg"
    exit 0
fi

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
