#!/usr/bin/env bash
# Takes screenshots of the program's four windows, framed by openbox on a
# private Xvfb display, as a user would see them: the main window, the
# information window (F1), the about box (Ctrl+F1) and the description dialog
# (PlatinClicks from the menu).
#
#   scripts/screenshots.sh linux BINARY RATIO OUTDIR
#       the Linux program at Qt's device pixel ratio RATIO (1, 1.5, ...)
#   scripts/screenshots.sh windows EXE DPI OUTDIR
#       the Windows program under Wine at screen density DPI (96, 144, ...)
#
# Writes OUTDIR/PLATFORM-SCALE-{main,information,about,description}.png. The
# information window is shown SCREENSHOT_SCROLL_SECONDS (default 20) after
# start-up, when its text has scrolled well into it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"
# shellcheck source=tests/windows/lib-wine.sh
source "$root/tests/windows/lib-wine.sh"

(($# == 4)) || {
    echo "usage: $0 linux|windows PROGRAM SCALE OUTDIR" >&2
    exit 2
}
platform=$1 program=$(cd "$(dirname "$2")" && pwd)/$(basename "$2") scale=$3
mkdir -p "$4"
out=$(cd "$4" && pwd)

E2E_TMP="" E2E_XVFB_PID="" E2E_WM_PID="" WINE_TMP="" WINE_STARTED="" WINE_XVFB_PID="" pid=""
finish() {
    [[ -n $pid ]] && e2e_end_pid "$pid"
    [[ -n $WINE_TMP ]] && wine_cleanup
    e2e_cleanup
}
trap finish EXIT

e2e_make_tmp
# Room for the largest window at the highest density.
export E2E_SCREEN=${E2E_SCREEN:-1920x1200x24}
printf '#!/bin/sh\nexit 0\n' >"$E2E_TMP/bin/xdg-open"
chmod +x "$E2E_TMP/bin/xdg-open"
e2e_start_x
e2e_start_wm openbox

case $platform in
linux)
    QT_SCALE_FACTOR=$scale PATH="$E2E_TMP/bin:$PATH" "$program" </dev/null >"$E2E_TMP/program.log" 2>&1 &
    pid=$!
    ;;
windows)
    WINE_TMP=$E2E_TMP
    wine_make_prefix Y
    timeout 30 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$scale" /f >/dev/null 2>&1
    timeout 30 wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
        /v LogPixels /t REG_DWORD /d "$scale" /f >/dev/null 2>&1
    timeout 30 wineserver -w || true
    PATH="$E2E_TMP/bin:$PATH" wine "$program" </dev/null >"$E2E_TMP/program.log" 2>&1 &
    pid=$!
    ;;
*)
    echo "screenshots: no platform $platform" >&2
    exit 2
    ;;
esac

window() {
    timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n1
}
shot() {
    local id=$1 name=$2
    # The frame the window manager put around the window, with its title.
    local frame
    frame=$(e2e_frame_of "$id")
    /usr/bin/import -window "${frame:-$id}" "$out/$platform-$scale-$name.png"
    echo "screenshots: $out/$platform-$scale-$name.png"
}
keys() {
    local id=$1
    shift
    e2e_wait_until 5 e2e_is_active "$id" || xdotool windowactivate --sync "$id" 2>/dev/null || true
    xdotool key --clearmodifiers "$@"
}

main=$(window Zellory)
[[ -n $main ]] || {
    echo "screenshots: no main window" >&2
    cat "$E2E_TMP/program.log" >&2
    exit 1
}
e2e_wait_until 10 e2e_is_active "$main" || true
shot "$main" main

# The information text scrolls from start-up on: by the time it is shown
# it has come some way into the window.
sleep "${SCREENSHOT_SCROLL_SECONDS:-20}"
keys "$main" F1
info=$(window Information)
shot "$info" information
keys "$info" alt+F4
e2e_wait_until 5 e2e_no_window_titled Information

keys "$main" ctrl+F1
about=$(window 'About\.\.\.')
shot "$about" about
keys "$about" Return
e2e_wait_until 5 e2e_no_window_titled 'About\.\.\.'

keys "$main" alt+c
sleep 0.5
xdotool key l
dialog=$(window PlatinClicks)
shot "$dialog" description
keys "$dialog" Return
e2e_wait_until 5 e2e_no_window_titled PlatinClicks
