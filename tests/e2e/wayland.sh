#!/usr/bin/env bash
# Where the real program runs when the desktop is not a plain X session:
#
#  1. with no display at all, it says so in one line on standard error and
#     ends with a non-zero status, instead of aborting;
#  2. with an X display that cannot be reached, the same;
#  3. with only a Wayland display (weston's headless back end), it runs on
#     Wayland natively: its main window is a Wayland toplevel titled "Zellory";
#  4. the same with WAYLAND_DISPLAY unset but the compositor on its default
#     socket (wayland-0): it finds Wayland all the same;
#  5. with both, it takes the X display (as XWayland offers), where a window
#     can be kept on top, and leaves Wayland alone.
#
#   wayland.sh BINARY DESKTOP_FILE
#
# Exits 0 when every case passes, 1 when one fails, 77 (skipped) when a tool
# is missing (but 1 on CI, where CI=true), 2 on wrong usage.
set -euo pipefail

E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/lib.sh
source "$E2E_HERE/lib.sh"

(($# == 2)) || { e2e_say "usage: $0 BINARY DESKTOP_FILE" >&2; exit 2; }
e2e_take_binary wayland "$1"
DESKTOP_ID=$(basename "$2" .desktop)
require_tools wayland weston Xvfb xprop xdotool timeout

E2E_TMP=""
E2E_XVFB_PID=""
E2E_WM_PID=""
WESTON_PID=""
PROGRAM_PID=""
cleanup() {
    e2e_end_pid "$PROGRAM_PID"
    e2e_end_pid "$WESTON_PID"
    e2e_cleanup
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
e2e_make_tmp
# The program chooses its window system itself here.
unset DISPLAY QT_QPA_PLATFORM

failed=0
fail() {
    e2e_say "FAIL: $case_name: $*"
    failed=1
}
pass() { e2e_say "PASS: $case_name"; }

# Runs the program, which must end by itself within 20 s, with the
# environment changes given (NAME=VALUE, or -u NAME), and checks that it ends
# as a program that cannot start should: a status from 1 to 123 (not a
# signal, not the time limit), one line on standard error and nothing else.
expect_clean_refusal() {
    local status=0 lines
    env "$@" timeout -k 5 20 "$E2E_BINARY" </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
    lines=$(grep -c '' "$E2E_TMP/err" || true)
    e2e_note "status $status; standard error: $(cat "$E2E_TMP/err")"
    if ((status == 0)); then
        fail "it ended with status 0"
    elif ((status >= 124)); then
        fail "it ended with status $status (a signal or the time limit), not an error status"
    elif ((lines != 1)); then
        fail "it wrote $lines lines on standard error, not one"
    elif ! grep -qi 'display' "$E2E_TMP/err"; then
        fail "its message does not say that the display is what is missing"
    elif [[ -s $E2E_TMP/out ]]; then
        fail "it wrote on standard output: $(cat "$E2E_TMP/out")"
    else
        pass
    fi
}

# Starts weston's headless back end on the default socket name in the private
# runtime directory and waits for the socket. Sets WESTON_SOCKET.
start_weston() {
    # The default name: the runtime directory is the test's own.
    WESTON_SOCKET=wayland-0
    weston --backend=headless-backend.so --socket="$WESTON_SOCKET" --idle-time=0 \
        </dev/null >"$E2E_TMP/weston.log" 2>&1 &
    WESTON_PID=$!
    if ! e2e_wait_until 15 test -S "$XDG_RUNTIME_DIR/$WESTON_SOCKET"; then
        e2e_say "wayland: weston did not start:" >&2
        tail -n 20 "$E2E_TMP/weston.log" >&2
        exit 1
    fi
}

# The program's Wayland requests and events, which libwayland writes on
# standard error when WAYLAND_DEBUG is set.
wayland_log_has() { grep -Eq "$1" "$E2E_TMP/program.err"; }
program_running() { ! e2e_pid_gone "$PROGRAM_PID"; }

# ------------------------------------------------------------------ cases

case_name="1 no display at all: one line and an error status"
e2e_say "--- $case_name"
expect_clean_refusal -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM

case_name="2 an X display that cannot be reached: one line and an error status"
e2e_say "--- $case_name"
free=65000
while [[ -e /tmp/.X11-unix/X$free ]]; do free=$((free + 1)); done
expect_clean_refusal -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$free"

start_weston

# Runs the program with the environment changes given (as for env) and no X
# display, and checks that it runs on the Wayland display natively.
expect_runs_on_wayland() {
    env -u DISPLAY "$@" WAYLAND_DEBUG=client \
        "$E2E_BINARY" </dev/null >"$E2E_TMP/program.out" 2>"$E2E_TMP/program.err" &
    PROGRAM_PID=$!
    # The main window: a toplevel titled "Zellory" that the compositor
    # configures and the program then draws into.
    if ! e2e_wait_until 20 wayland_log_has 'xdg_toplevel@[0-9]+\.set_title\("Zellory"\)'; then
        fail "no Wayland toplevel titled \"Zellory\" within 20 s ($(program_running && echo running || echo ended): $(grep -v '^\[' "$E2E_TMP/program.err" | head -n 5))"
    elif ! wayland_log_has "xdg_toplevel@[0-9]+\.set_app_id\(\"${DESKTOP_ID//./\\.}\"\)"; then
        fail "the toplevel's app id is not the desktop entry's name $DESKTOP_ID: $(grep -Eo 'set_app_id\([^)]*\)' "$E2E_TMP/program.err")"
    elif ! e2e_wait_until 10 wayland_log_has '^\[[0-9. ]+\] +xdg_toplevel@[0-9]+\.configure\('; then
        fail "the compositor never configured the main window"
    elif ! e2e_wait_until 10 wayland_log_has 'wl_surface@[0-9]+\.attach\(wl_buffer@'; then
        fail "the program never drew into its window"
    elif ! e2e_holds 1 program_running; then
        fail "the program ended on Wayland: $(grep -v '^\[' "$E2E_TMP/program.err" | head -n 5)"
    else
        e2e_note "$(grep -Eo 'xdg_toplevel@[0-9]+\.set_(title|app_id)\([^)]*\)' "$E2E_TMP/program.err" | tr '\n' ' ')"
        pass
    fi
    e2e_end_pid "$PROGRAM_PID"
    PROGRAM_PID=""
}

case_name="3 only a Wayland display: the program runs on it natively"
e2e_say "--- $case_name"
expect_runs_on_wayland WAYLAND_DISPLAY="$WESTON_SOCKET"

# A session that starts programs without WAYLAND_DISPLAY still has the
# compositor listening on its default socket, where every Wayland client
# looks when the variable is not set.
case_name="4 no WAYLAND_DISPLAY, the compositor on its default socket: the program finds it"
e2e_say "--- $case_name"
expect_runs_on_wayland -u WAYLAND_DISPLAY

case_name="5 an X display and a Wayland display: the program takes X"
e2e_say "--- $case_name"
e2e_start_x
env WAYLAND_DISPLAY="$WESTON_SOCKET" WAYLAND_DEBUG=client \
    "$E2E_BINARY" </dev/null >"$E2E_TMP/program.out" 2>"$E2E_TMP/program.err" &
PROGRAM_PID=$!
if ! window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$PROGRAM_PID" --name '^Zellory$' 2>/dev/null | head -n1) ||
    [[ -z $window ]]; then
    fail "no X window titled \"Zellory\" within 20 s: $(grep -v '^\[' "$E2E_TMP/program.err" | head -n 5)"
elif wayland_log_has 'wl_display@1\.get_registry'; then
    fail "the program also connected to the Wayland display"
else
    e2e_note "X window $window on $DISPLAY"
    pass
fi
e2e_end_pid "$PROGRAM_PID"
PROGRAM_PID=""

((failed == 0)) && e2e_say "wayland: PASS" || e2e_say "wayland: FAIL"
exit "$failed"
