#!/usr/bin/env bash
# Builds the Debian package from the build tree into a temporary directory,
# unpacks it, and checks that it holds exactly the program and its desktop
# data under /usr, with control fields a Debian system can act on.
#
#   package_test.sh BUILD_DIR VERSION
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/packaging/lib.sh
source "$here/lib.sh"

(($# == 2)) || { pkg_say "usage: $0 BUILD_DIR VERSION" >&2; exit 2; }
build=$1
version=$2
pkg_require_tools cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli
[[ -f $build/CPackConfig.cmake ]] || pkg_fail "no CPackConfig.cmake in $build"
pkg_make_tmp

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$PKG_TMP/out" >"$PKG_TMP/cpack.log" 2>&1 ||
    { cat "$PKG_TMP/cpack.log" >&2; pkg_fail "cpack failed"; }
shopt -s nullglob
debs=("$PKG_TMP"/out/*.deb)
((${#debs[@]} == 1)) || pkg_fail "cpack made ${#debs[@]} packages: ${debs[*]}"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[[ $(basename "$deb") == "zellory_${version}_${arch}.deb" ]] || pkg_fail "package file is $(basename "$deb")"

# ---------------------------------------------------------------- contents

root=$PKG_TMP/root
dpkg-deb -x "$deb" "$root"
expected=(
    usr/bin/zellory
    usr/share/applications/net.zellory.Zellory.desktop
    usr/share/icons/hicolor/128x128/apps/net.zellory.Zellory.png
    usr/share/icons/hicolor/16x16/apps/net.zellory.Zellory.png
    usr/share/icons/hicolor/32x32/apps/net.zellory.Zellory.png
    usr/share/icons/hicolor/48x48/apps/net.zellory.Zellory.png
    usr/share/icons/hicolor/64x64/apps/net.zellory.Zellory.png
    usr/share/metainfo/net.zellory.Zellory.metainfo.xml
)
# Every file, so that a test program or a library that gained an install
# rule shows up here instead of in users' systems.
actual=$(cd "$root" && find . -type f -o -type l | sed 's:^\./::' | LC_ALL=C sort)
want=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
[[ $actual == "$want" ]] || pkg_fail "package contents differ from the expected:
$(diff <(echo "$want") <(echo "$actual") || true)"

[[ -x $root/usr/bin/zellory ]] || pkg_fail "usr/bin/zellory is not executable"
[[ $(head -c4 "$root/usr/bin/zellory" | od -An -c | tr -d ' ') == '177ELF' ]] || pkg_fail "usr/bin/zellory is not an ELF file"

# Each icon is a PNG of the size its directory names.
for icon in "$root"/usr/share/icons/hicolor/*/apps/net.zellory.Zellory.png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ printf "%dx%d", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
    [[ $(head -c8 "$icon" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || pkg_fail "$size icon is not a PNG"
    [[ $dims == "$size" ]] || pkg_fail "the $size icon is $dims"
done

# The installed desktop data is valid as installed: the desktop entry alone,
# and the metainfo together with the desktop entry and icons it refers to.
desktop-file-validate "$root/usr/share/applications/net.zellory.Zellory.desktop" ||
    pkg_fail "the installed desktop entry is invalid"
appstreamcli validate-tree --no-net --no-color "$root" || pkg_fail "appstreamcli rejects the installed tree"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/net.zellory.Zellory.metainfo.xml" ||
    pkg_fail "the installed metainfo does not list release $version"

# ---------------------------------------------------------------- control

failures=0
field() { dpkg-deb -f "$deb" "$1"; }
expect_field() {
    local name=$1 want=$2 got
    got=$(field "$name")
    [[ $got == "$want" ]] && return 0
    printf '%s: want "%s", got "%s"\n' "$name" "$want" "$got" >&2
    failures=$((failures + 1))
}
# expect_relation FIELD PACKAGE: FIELD names PACKAGE as a whole package name,
# so libqt6widgets6 is not satisfied by, say, libqt6widgets6-dev.
expect_relation() {
    local name=$1 package=$2 got
    got=$(field "$name")
    if ! tr ',|' '\n\n' <<<"$got" | sed 's/^ *//; s/[ (:].*//' | grep -qxF "$package"; then
        printf '%s does not name %s: "%s"\n' "$name" "$package" "$got" >&2
        failures=$((failures + 1))
    fi
}
expect_field Package zellory
expect_field Version "$version"
expect_field Architecture "$arch"
expect_relation Depends libqt6widgets6
expect_relation Depends libjpeg62-turbo
expect_relation Depends libc6
expect_relation Depends fonts-wine
for r in xdg-utils fonts-dejavu-extra fonts-liberation; do
    expect_relation Recommends "$r"
done
for f in Maintainer Description Section; do
    [[ -n $(field "$f") ]] || { pkg_say "$f is empty" >&2; failures=$((failures + 1)); }
done
# Debian policy: the maintainer is a name and an e-mail address.
[[ $(field Maintainer) =~ \<[^@\>]+@[^\>]+\>$ ]] || { pkg_say "Maintainer has no address: $(field Maintainer)" >&2; failures=$((failures + 1)); }
((failures == 0)) || pkg_fail "$failures control field(s) wrong"
pkg_say "package $(basename "$deb") OK"
dpkg-deb -f "$deb" Package Version Depends Recommends
