#!/usr/bin/env bash
# Builds the Debian package from the build tree into a temporary directory,
# unpacks it, and checks that it holds exactly the program, its desktop data,
# manual page, copyright and changelog under /usr, with control fields a
# Debian system can act on; that the program is built hardened; and that
# lintian, Debian's own package checker, finds no error and no warning in it,
# pedantic checks included. With FONT_PROBE (tests/font_probe.cpp), it also
# checks that a system with the package and its Depends alone (no Recommends)
# has every face the windows ask for, at a pixel ratio of 1 and of 2, and the
# opener the program starts.
#
#   package_test.sh BUILD_DIR VERSION [check-hardening|no-hardening] [FONT_PROBE]
#
# no-hardening leaves out the hardening check, for a build that cannot have
# it all (a sanitizer or an unoptimised build); the default is to check.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/packaging/lib.sh
source "$here/lib.sh"

usage="usage: $0 BUILD_DIR VERSION [check-hardening|no-hardening] [FONT_PROBE]"
(($# >= 2 && $# <= 4)) || { pkg_say "$usage" >&2; exit 2; }
build=$1
version=$2
hardening=${3:-check-hardening}
probe=${4:-}
[[ $hardening == check-hardening || $hardening == no-hardening ]] || { pkg_say "$usage" >&2; exit 2; }
[[ -z $probe || -x $probe ]] || { pkg_say "$usage: $probe is not a program" >&2; exit 2; }
pkg_require_tools cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian hardening-check strace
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
    usr/share/doc/zellory/changelog.gz
    usr/share/doc/zellory/copyright
    usr/share/icons/hicolor/128x128/apps/net.zellory.Zellory.png
    usr/share/icons/hicolor/16x16/apps/net.zellory.Zellory.png
    usr/share/icons/hicolor/32x32/apps/net.zellory.Zellory.png
    usr/share/icons/hicolor/48x48/apps/net.zellory.Zellory.png
    usr/share/icons/hicolor/64x64/apps/net.zellory.Zellory.png
    usr/share/man/man1/zellory.1.gz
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
# The package says what it is, not "a" or "the" something.
synopsis=$(field Description | head -n1)
if [[ $synopsis =~ ^([Aa]|[Aa]n|[Tt]he)\  ]]; then
    printf 'the synopsis starts with an article: "%s"\n' "$synopsis" >&2
    failures=$((failures + 1))
fi
expect_field Version "$version"
expect_field Architecture "$arch"
expect_relation Depends libqt6widgets6
expect_relation Depends libjpeg62-turbo
expect_relation Depends libc6
# Qt loads its Wayland plugin at run time, out of dpkg-shlibdeps' sight.
expect_relation Depends qt6-wayland
for f in Maintainer Description Section; do
    [[ -n $(field "$f") ]] || { pkg_say "$f is empty" >&2; failures=$((failures + 1)); }
done
# Debian policy: the maintainer is a name and an e-mail address.
[[ $(field Maintainer) =~ \<[^@\>]+@[^\>]+\>$ ]] || { pkg_say "Maintainer has no address: $(field Maintainer)" >&2; failures=$((failures + 1)); }
((failures == 0)) || pkg_fail "$failures control field(s) wrong"

# ------------------------------------------- faces and opener from Depends

# The packages Depends names, alternatives included.
depends=$(field Depends | tr ',|' '\n\n' | sed 's/^ *//; s/[ (:].*//' | sed '/^$/d' | LC_ALL=C sort -u)
in_depends() { grep -qxF "$1" <<<"$depends"; }
# The package that owns a file, as dpkg knows it (the file itself or, for a
# link, what it points to).
owner_of() {
    local owner
    owner=$(dpkg -S "$1" 2>/dev/null | sed -n '1s/: .*//p')
    [[ -n $owner ]] || owner=$(dpkg -S "$(readlink -f "$1")" 2>/dev/null | sed -n '1s/: .*//p')
    sed 's/:.*//' <<<"$owner"
}

# The opener the program starts for a link is in a package of Depends: with
# Recommends left out, links must still open.
opener=xdg-open
LC_ALL=C grep -aqxF -- "$opener" <(strings -n 4 "$root/usr/bin/zellory") ||
    pkg_fail "opener: the program does not name $opener among its texts; this check needs the opener it starts"
opener_path=$(command -v "$opener") || pkg_fail "opener: $opener is not installed on this system"
opener_package=$(owner_of "$opener_path")
[[ -n $opener_package ]] || pkg_fail "opener: no package owns $opener_path"
in_depends "$opener_package" ||
    pkg_fail "opener: $opener comes from $opener_package, which Depends does not name (Depends: $(field Depends))"
pkg_say "opener: $opener from $opener_package, in Depends"

# Generic names that fontconfig's configuration, not a face of that name,
# answers; Qt's default face is asked for by one of them.
generic_family() { [[ ${1,,} =~ ^(sans[-\ ]?serif|sans|serif|monospace|mono|system-ui)$ ]]; }

# Each face the windows ask for is the face they get, and every font file
# the program opens to draw them belongs to a package of Depends.
if [[ -n $probe ]]; then
    for ratio in 1 2; do
        trace=$PKG_TMP/probe-$ratio.trace
        # LeakSanitizer cannot stop a traced process to look for leaks.
        if ! ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" QT_QPA_PLATFORM=offscreen \
            QT_SCALE_FACTOR=$ratio strace -f -qq -e trace=open,openat -o "$trace" \
            "$probe" >"$PKG_TMP/probe-$ratio.out" 2>"$PKG_TMP/probe-$ratio.err"; then
            cat "$PKG_TMP/probe-$ratio.err" >&2
            pkg_fail "faces: the font probe failed at a pixel ratio of $ratio"
        fi
        grep -q '^face' "$PKG_TMP/probe-$ratio.out" || pkg_fail "faces: the font probe reported no face at a pixel ratio of $ratio"
        while IFS=$'\t' read -r _ asked pixels given; do
            if [[ $asked != "$given" ]] && ! generic_family "$asked"; then
                pkg_say "faces at a pixel ratio of $ratio: the windows ask for \"$asked\" ($pixels px) and get \"$given\"" >&2
                failures=$((failures + 1))
            fi
            pkg_say "face at ratio $ratio: \"$asked\" $pixels px -> \"$given\""
        done < <(grep '^face' "$PKG_TMP/probe-$ratio.out")
        files=$(grep -v ENOENT "$trace" | grep -oE '"[^"]+\.(ttf|otf|ttc|otc|pfa|pfb|pcf|pcf\.gz|fon)"' |
            tr -d '"' | LC_ALL=C sort -u)
        [[ -n $files ]] || pkg_fail "faces: the program opened no font file at a pixel ratio of $ratio"
        while read -r file; do
            package=$(owner_of "$file")
            if [[ -z $package ]]; then
                pkg_say "faces at a pixel ratio of $ratio: $file belongs to no package" >&2
                failures=$((failures + 1))
            elif ! in_depends "$package"; then
                pkg_say "faces at a pixel ratio of $ratio: $file is in $package, which Depends does not name" >&2
                failures=$((failures + 1))
            else
                pkg_say "font file at ratio $ratio: $file ($package)"
            fi
        done <<<"$files"
    done
    ((failures == 0)) || pkg_fail "faces: $failures face(s) or font file(s) not from Depends (Depends: $(field Depends))"
fi

# ------------------------------------------------- one home page everywhere

# The package's Homepage, the AppStream home page and the address the
# program itself shows and opens are one and the same.
homepage=$(field Homepage)
[[ -n $homepage ]] || pkg_fail "the package has no Homepage"
metainfo_home=$(sed -n 's:.*<url type="homepage">\(.*\)</url>.*:\1:p' "$root/usr/share/metainfo/net.zellory.Zellory.metainfo.xml")
[[ $metainfo_home == "$homepage" ]] || pkg_fail "the metainfo's home page \"$metainfo_home\" is not the package's \"$homepage\""
LC_ALL=C grep -aqF -- "$homepage" "$root/usr/bin/zellory" ||
    pkg_fail "the program does not hold the home page \"$homepage\" among its texts"
grep -q "^Source: $homepage\$" "$root/usr/share/doc/zellory/copyright" ||
    pkg_fail "the copyright file does not name $homepage as the source"

# ------------------------------------------------------ documents

[[ $(head -n1 "$root/usr/share/doc/zellory/copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
    pkg_fail "the copyright file is not in the machine-readable format"
first=$(gzip -dc "$root/usr/share/doc/zellory/changelog.gz" | head -n1)
[[ $first == "zellory ($version) "* ]] || pkg_fail "the changelog's newest entry is \"$first\", not version $version"
gzip -dc "$root/usr/share/man/man1/zellory.1.gz" | grep -q '^\.SH OPTIONS' || pkg_fail "the manual page has no OPTIONS section"

# ------------------------------------------------------ hardening

# Debian's hardening: PIE, stack protector, fortified calls, RELRO and
# immediate binding (control flow protection is not among the flags of this
# release).
if [[ $hardening == check-hardening ]]; then
    hardening-check --nocfprotection "$root/usr/bin/zellory" ||
        pkg_fail "the program is not built with Debian's hardening flags"
else
    pkg_say "hardening not checked: this build is not one that ships"
fi

# ------------------------------------------------------ lintian

# Errors and warnings fail; information and pedantic notes are listed. The
# package carries no overrides: lintian reports nothing for which it would
# need one.
if ! lintian --pedantic --display-info --fail-on error,warning "$deb" >"$PKG_TMP/lintian.log" 2>&1; then
    cat "$PKG_TMP/lintian.log" >&2
    pkg_fail "lintian finds errors or warnings in the package"
fi
grep -v 'running with root privileges' "$PKG_TMP/lintian.log" || true

pkg_say "package $(basename "$deb") OK"
dpkg-deb -f "$deb" Package Version Depends Recommends
