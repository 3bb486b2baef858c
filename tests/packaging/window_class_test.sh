#!/usr/bin/env bash
# The desktop entry's StartupWMClass is the class the running program gives
# its main window, so the desktop puts the window under the entry's icon and
# ends the launch feedback when it appears.
#
#   window_class_test.sh PROGRAM DESKTOP_FILE
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/packaging/lib.sh
source "$here/lib.sh"

(($# == 2)) || { pkg_say "usage: $0 PROGRAM DESKTOP_FILE" >&2; exit 2; }
program=$1
desktop=$2
pkg_require_tools Xvfb xdotool xprop timeout
pkg_make_tmp

want=$(pkg_desktop_value "$desktop" StartupWMClass)
[[ -n $want ]] || pkg_fail "$desktop has no StartupWMClass"

# A private display, its number chosen by the server.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$PKG_TMP/display" >"$PKG_TMP/xvfb.log" 2>&1 &
xvfb=$!
program_pid=""
cleanup() {
    if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$PKG_TMP"
}
trap cleanup EXIT
display=""
for _ in $(seq 200); do
    display=$(tr -dc 0-9 <"$PKG_TMP/display")
    [[ -n $display ]] && break
    kill -0 "$xvfb" 2>/dev/null || pkg_fail "Xvfb did not start: $(cat "$PKG_TMP/xvfb.log")"
    sleep 0.05
done
[[ -n $display ]] || pkg_fail "Xvfb gave no display number"
export DISPLAY=:$display
mkdir -m 700 "$PKG_TMP/runtime"
export XDG_RUNTIME_DIR=$PKG_TMP/runtime HOME=$PKG_TMP QT_QPA_PLATFORM=xcb

"$program" >"$PKG_TMP/program.log" 2>&1 &
program_pid=$!
window=""
for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n1) || true
    [[ -n $window ]] && break
    kill -0 "$program_pid" 2>/dev/null || pkg_fail "the program ended: $(cat "$PKG_TMP/program.log")"
    sleep 0.05
done
[[ -n $window ]] || pkg_fail "no window of the program appeared"

# WM_CLASS(STRING) = "instance", "class"
class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
[[ $class == "$want" ]] || pkg_fail "the window's class is \"$class\", the desktop entry says \"$want\""
pkg_say "window class $class OK"
