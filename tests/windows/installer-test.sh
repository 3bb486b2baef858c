#!/usr/bin/env bash
# The Windows installer and the portable zip, under Wine in a fresh prefix of
# their own on a private Xvfb display:
#   - the installer carries the program's version and its icon;
#   - the zip holds the program alone;
#   - a silent install (/S) puts the program under Program Files, a shortcut
#     with the program's icon in the Start menu and the entry in the list of
#     installed programs;
#   - the Start-menu shortcut starts the installed program, which shows its
#     main window;
#   - the silent uninstall, after the restart that finishes Windows'
#     scheduled deletes, leaves no file, no shortcut and no registry key
#     behind: the prefix holds exactly the files and keys it held before.
#
#   installer-test.sh INSTALLER ZIP EXE
#
# EXE is the program as the installer and the zip must carry it. Every wine
# call is bounded by a timeout. Exits 77 (skipped) when a tool is missing,
# except on CI.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/require_tools.sh
source "$here/../require_tools.sh"

(($# == 3)) || { echo "usage: $0 INSTALLER ZIP EXE" >&2; exit 2; }
installer=$(realpath "$1")
zip=$(realpath "$2")
exe=$(realpath "$3")
version=${ZELLORY_VERSION:-2.2.0.0}
title=Zellory
python=/usr/bin/python3
require_tools installer wine wineserver wineboot Xvfb xdotool xwininfo "$python"
"$python" -c 'import pefile' 2>/dev/null || require_tools installer python3-pefile

say() { printf 'installer: %s\n' "$*"; }
fail() {
    printf 'installer: FAILED: %s\n' "$*" >&2
    exit 1
}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zellory-installer.XXXXXX")
mkdir -p "$tmp/home"
export HOME=$tmp/home
# shellcheck source=tests/e2e/lib.sh
source "$here/../e2e/lib.sh"
# shellcheck source=tests/windows/lib-wine.sh
source "$here/lib-wine.sh"
WINE_TMP=$tmp
cleanup() {
    wine_cleanup
    rm -rf "$tmp"
}
trap cleanup EXIT

w() { timeout "${WINE_TIMEOUT:-120}" wine "$@" </dev/null; }
server_done() { timeout 60 wineserver -w; }

# ------------------------------------------------ the files as built

failures=0
check() {
    local what=$1
    shift
    if "$@"; then
        say "ok: $what"
    else
        printf 'installer: FAILED: %s\n' "$what" >&2
        failures=$((failures + 1))
    fi
}

# VERSION FILE: the fixed version record's file and product versions.
pe_versions() {
    "$python" - "$1" <<'EOF'
import sys, pefile
pe = pefile.PE(sys.argv[1])
f = pe.VS_FIXEDFILEINFO[0]
def v(ms, ls): return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
print(v(f.FileVersionMS, f.FileVersionLS), v(f.ProductVersionMS, f.ProductVersionLS))
EOF
}
# The CompanyName of a file's version record.
pe_company() {
    "$python" - "$1" <<'EOF'
import sys, pefile
pe = pefile.PE(sys.argv[1])
for info in getattr(pe, "FileInfo", []):
    for entry in info:
        for table in getattr(entry, "StringTable", []):
            if b"CompanyName" in table.entries:
                print(table.entries[b"CompanyName"].decode("utf-8"))
                sys.exit(0)
EOF
}
# The pictures of a file's icons (RT_ICON), sorted, as one digest.
pe_icons() {
    "$python" - "$1" <<'EOF'
import hashlib, sys, pefile
pe = pefile.PE(sys.argv[1])
images = []
for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
    if kind.id == pefile.RESOURCE_TYPE["RT_ICON"]:
        for name in kind.directory.entries:
            for lang in name.directory.entries:
                images.append(pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size))
print(len(images), hashlib.sha256(b"".join(sorted(images))).hexdigest())
EOF
}
zip_listing() {
    "$python" - "$1" "$2" <<'EOF'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    names = z.namelist()
    print(" ".join(names))
    if names == ["zellory.exe"]:
        open(sys.argv[2], "wb").write(z.read("zellory.exe"))
EOF
}

installer_versions=$(pe_versions "$installer")
check "the installer's version record says $version" [ "$installer_versions" == "$version $version" ]
program_icons=$(pe_icons "$exe")
installer_icons=$(pe_icons "$installer")
check "the program has an icon" [ "${program_icons%% *}" -gt 0 ]
check "the installer's icon is the program's ($installer_icons)" [ "$installer_icons" == "$program_icons" ]
check "the zip holds zellory.exe alone" [ "$(zip_listing "$zip" "$tmp/unzipped.exe")" == zellory.exe ]
check "the zipped program is the program" cmp -s "$tmp/unzipped.exe" "$exe"

# --------------------------------------------------- a fresh prefix

wine_start_x
say "making a fresh prefix"
wine_make_prefix N
# No menu entries made for the Linux desktop from the Start-menu shortcut.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
# One restart first, so the prefix settles what Wine itself changes on its
# first boots, and the picture taken now is the one to come back to.
timeout 120 wineboot -r >/dev/null 2>&1 || true
server_done

c=$WINEPREFIX/drive_c
# Every file and folder in the prefix, and every registry key, one a line;
# but for the keys that Wine itself makes again on every start (the host's
# network cards).
wine_own_keys='^\[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\NetworkCards'
snapshot() {
    (cd "$WINEPREFIX" && find drive_c | LC_ALL=C sort) >"$tmp/files.$1"
    (cd "$WINEPREFIX" && grep -h '^\[' system.reg user.reg userdef.reg | sed 's/\] [0-9]*$/]/' |
        { grep -v "$wine_own_keys" || true; } | LC_ALL=C sort) >"$tmp/keys.$1"
}
snapshot before

# ------------------------------------------------------------ install

say "silent install"
cp "$installer" "$tmp/setup-under-test.exe"
w "$tmp/setup-under-test.exe" /S >"$tmp/install.log" 2>&1 || fail "the silent install failed: $(tail -n 5 "$tmp/install.log")"

dir="$c/Program Files/Zellory"
check "zellory.exe is installed under Program Files, as built" cmp -s "$dir/zellory.exe" "$exe"
check "the uninstaller is installed beside it" test -f "$dir/uninstall.exe"
installed=$(cd "$dir" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
check "the folder holds the program and the uninstaller only ($installed)" \
    [ "$installed" == "./uninstall.exe ./zellory.exe " ]

link="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Zellory.lnk"
check "the Start menu has the shortcut" test -f "$link"
if [[ -f $link ]]; then
    "$python" "$here/shortcut_info.py" "$link" >"$tmp/link" || true
    link_value() { sed -n "s/^$1=//p" "$tmp/link"; }
    check "the shortcut points at the installed program" \
        [ "$(link_value target)" == 'C:\Program Files\Zellory\zellory.exe' ]
    check "the shortcut's icon is the program's first, the coins" \
        [ "$(link_value icon)|$(link_value icon_index)" == 'C:\Program Files\Zellory\zellory.exe|0' ]
fi

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zellory'
w reg query "$key" >"$tmp/entry" 2>&1 || fail "no entry in the list of installed programs: $(cat "$tmp/entry")"
tr -d '\r' <"$tmp/entry" >"$tmp/entry.txt"
# reg_value NAME: "TYPE VALUE" of a value under the entry.
reg_value() { awk -v n="$1" '$1 == n { t = $2; $1 = ""; $2 = ""; sub(/^ +/, ""); print t " " $0 }' "$tmp/entry.txt"; }
expect_value() {
    local got
    got=$(reg_value "$1")
    check "entry $1 is $2" [ "$got" == "$2" ]
}
expect_value DisplayName "REG_SZ $title"
expect_value DisplayVersion "REG_SZ $version"
expect_value DisplayIcon 'REG_SZ C:\Program Files\Zellory\zellory.exe,0'
expect_value UninstallString 'REG_SZ "C:\Program Files\Zellory\uninstall.exe"'
expect_value QuietUninstallString 'REG_SZ "C:\Program Files\Zellory\uninstall.exe" /S'
company=$(pe_company "$exe")
expect_value Publisher "REG_SZ ${company:-(the program has no CompanyName)}"
size=$(reg_value EstimatedSize)
files_kb=$(du -k --apparent-size -c "$dir"/* | awk 'END { print $1 }')
size_kb=$((${size#REG_DWORD }))
check "entry EstimatedSize ($size_kb kB) is the folder's size, $files_kb kB" \
    [ "${size%% *}" == REG_DWORD -a "$size_kb" -ge $((files_kb - 2)) -a "$size_kb" -le $((files_kb + 2)) ]

# ------------------------------------------------------------ the program

say "starting the program from its Start-menu shortcut"
main_window() { xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1; }
main_shown() { [[ -n $(main_window) ]]; }
WINE_TIMEOUT=60 w start /unix "$link" >"$tmp/program.log" 2>&1 &
starter=$!
if e2e_wait_until 60 main_shown; then
    win=$(main_window)
    xwininfo -id "$win" >"$tmp/main-window"
    size=$(awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }' "$tmp/main-window")
    viewable() { grep -q 'Map State: IsViewable' "$tmp/main-window"; }
    check "the main window \"$title\" is shown ($size with its frame)" viewable
else
    printf 'installer: FAILED: the installed program showed no window titled "%s"\n' "$title" >&2
    failures=$((failures + 1))
fi
timeout 20 wineserver -k >/dev/null 2>&1 || true
wait "$starter" 2>/dev/null || true
server_done || true

# ---------------------------------------------------------- uninstall

say "silent uninstall"
w "C:\\Program Files\\Zellory\\uninstall.exe" /S >"$tmp/uninstall.log" 2>&1 ||
    fail "the silent uninstall failed: $(tail -n 5 "$tmp/uninstall.log")"
# The uninstaller hands over to a copy of itself among the temporary files
# and returns at once; the copy does the work.
folder_gone() { [[ ! -e $dir ]]; }
e2e_wait_until 60 folder_gone || fail "the program's folder is still there a minute after the uninstall"
server_done
w reg query "$key" >/dev/null 2>&1 && fail "the entry is still in the list of installed programs"
check "the shortcut is gone" test ! -e "$link"
# What Windows was asked to delete at the next restart goes now.
timeout 120 wineboot -r >/dev/null 2>&1 || true
server_done
snapshot after
check "every file and folder in the prefix is as it was before the install" \
    diff "$tmp/files.before" "$tmp/files.after"
check "every registry key is as it was before the install" diff "$tmp/keys.before" "$tmp/keys.after"
unnamed() { ! grep -i zellory "$WINEPREFIX"/system.reg "$WINEPREFIX"/user.reg "$WINEPREFIX"/userdef.reg; }
check "no registry key or value names the program" unnamed

((failures == 0)) || fail "$failures check(s) failed"
say "passed"
