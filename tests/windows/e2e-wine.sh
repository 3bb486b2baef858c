#!/usr/bin/env bash
# End to end, once, for the Windows program: zellory.exe under Wine on a
# private Xvfb display with openbox, driven with real X input by xdotool as
# tests/e2e/run.sh drives the Linux program: the main window's hint, a
# sponsor's label, Return in its dialog, Alt+F4. The program's ShellExecuteA goes
# through Wine's browser bridge to xdg-open; the stand-in xdg-open first on
# PATH records what it was given. (Wine reports success from ShellExecuteA
# even with no browser at all, so only the record tells.)
#
#   e2e-wine.sh ZELLORY_EXE
#
# Screenshots of the main window and the dialog go to the run's temporary
# directory and, when E2E_ARTIFACTS names a directory, are copied there.
#
# Exits 0 when the run passes, 1 when it fails, 77 (skipped) when a tool is
# missing (1 on CI, where CI=true), 2 on wrong usage.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_SOURCE=$(cd "$here/../.." && pwd)
# shellcheck source=tests/e2e/lib.sh
source "$E2E_SOURCE/tests/e2e/lib.sh"
# shellcheck source=tests/windows/lib-wine.sh
source "$here/lib-wine.sh"

(($# == 1)) || {
    echo "usage: $0 ZELLORY_EXE" >&2
    exit 2
}
[[ -f $1 ]] || {
    echo "e2e-wine: $1 is not a file" >&2
    exit 2
}
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")

e2e_require_tools wine wineboot wineserver Xvfb openbox xdotool wmctrl xprop xwininfo /usr/bin/import od timeout comm
if [[ -n ${E2E_ARTIFACTS:-} ]]; then
    mkdir -p "$E2E_ARTIFACTS"
    E2E_ARTIFACTS=$(cd "$E2E_ARTIFACTS" && pwd)
fi

deployer_value() {
    sed -n "s/.*[^A-Za-z0-9_]$1 = \"\([^\"]*\)\";.*/\1/p" "$E2E_SOURCE/forms/DeployerValues.h" | head -n1
}
link="http://$(deployer_value kPlatinClicksHost)/cgi-bin/signup.cgi?r=$(deployer_value kPlatinClicksMember)"
# "PlatinClicks" lies at 328, 80 of the main window's client area.
platinclicks_at=(338 86)

E2E_TMP=""
E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_PID=""
finish() {
    local rc=$?
    if [[ -n $E2E_PID ]]; then
        e2e_end_pid "$E2E_PID"
    fi
    wine_cleanup
    e2e_cleanup
    exit "$rc"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

started=$(e2e_now_ms)
e2e_make_tmp
WINE_TMP=$E2E_TMP
cp "$E2E_SOURCE/tests/e2e/xdg-open" "$E2E_TMP/bin/xdg-open"
chmod 755 "$E2E_TMP/bin/xdg-open"
: >"$E2E_TMP/opener.log"
e2e_start_x
e2e_start_wm
# Under a window manager the prefix stays managed.
wine_make_prefix Y
e2e_say "e2e-wine: prefix ready after $((($(e2e_now_ms) - started) / 1000)) s on display $DISPLAY"

e2e_pointer_to 1023 767
PATH="$E2E_TMP/bin:$PATH" timeout 120 wine "$exe" </dev/null >"$E2E_TMP/program.log" 2>&1 &
E2E_PID=$!
ids=$(timeout 30 xdotool search --sync --onlyvisible --name '^Zellory$' 2>/dev/null) ||
    e2e_fail "no visible window titled \"Zellory\" within 30 s"
E2E_MAIN=$(head -n1 <<<"$ids")
e2e_wait_until 10 e2e_is_active "$E2E_MAIN" || e2e_fail "the main window never became the active window"
e2e_say "e2e-wine: the main window is up after $((($(e2e_now_ms) - started) / 1000)) s"
e2e_shot "$E2E_MAIN" wine-main >/dev/null

# A screen reader in a process of its own finds a sponsor label as a link,
# through the program's objects (built beside the tests, when they are).
client=$(dirname "$exe")/tests/windows/zellory_msaa_client.exe
if [[ -f $client ]]; then
    timeout 60 wine "$client" PlatinClicks </dev/null >"$E2E_TMP/msaa-client.log" 2>&1 ||
        e2e_fail "the MSAA client in another process did not find the link: $(tr -d '\r' <"$E2E_TMP/msaa-client.log")"
    e2e_say "e2e-wine: $(grep -a '^msaa-client:' "$E2E_TMP/msaa-client.log" | tr -d '\r')"
else
    e2e_say "e2e-wine: no MSAA client built beside the program; the reader from another process is not checked"
fi

# The window's hint comes up where the pointer rests on the bare client area:
# a window no window manager frames (override-redirect) that was not there
# before, beside the pointer. The tooltips' library is loaded for it, by the
# program's manifest, which only the real program shows.
shown_unframed() {
    local id
    for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
        echo "$id"
    done | sort
}
new_unframed() { comm -13 "$E2E_TMP/unframed-before" <(shown_unframed); }
hint_shown() { [[ -n $(new_unframed) ]]; }
shown_unframed >"$E2E_TMP/unframed-before"
e2e_main_layout
hint_x=$((GX + 6)) hint_y=$((GY + MENU_H + 6))
e2e_pointer_to $((hint_x - 2)) $((hint_y - 2))
e2e_pointer_to "$hint_x" "$hint_y"
e2e_wait_until 5 hint_shown || e2e_fail "no hint came up within 5 s of the pointer resting on the main window"
hint=$(new_unframed)
(($(wc -l <<<"$hint") == 1)) || e2e_fail "more than one new window came up under the pointer: $(tr '\n' ' ' <<<"$hint")"
e2e_geometry "$hint" || e2e_fail "cannot read the hint's geometry"
((GX >= hint_x - 20 && GX <= hint_x + 40 && GY >= hint_y && GY <= hint_y + 40 && GW >= 40 && GH >= 10)) ||
    e2e_fail "the hint is ${GW}x${GH} at $GX,$GY: not beside the pointer at $hint_x,$hint_y"
e2e_pointer_to 1023 767
e2e_say "e2e-wine: the window's hint came up beside the pointer (${GW}x${GH} at $GX,$GY)"

e2e_click_main "${platinclicks_at[@]}"
dialog=$(e2e_wait_window PlatinClicks 10) ||
    e2e_fail "no window titled \"PlatinClicks\" within 10 s of clicking the label"
e2e_records_exactly 0 || e2e_fail "a link was opened while the description was still showing"
e2e_shot "$dialog" wine-platinclicks >/dev/null
e2e_keys_to "$dialog" Return
e2e_wait_until 10 e2e_no_window_titled PlatinClicks ||
    e2e_fail "the \"PlatinClicks\" window is still showing 10 s after Return"
e2e_wait_until 20 e2e_records_at_least 1 ||
    e2e_fail "no link reached xdg-open within 20 s of closing the dialog"

e2e_keys_to "$E2E_MAIN" alt+F4
e2e_wait_exit 20 || e2e_fail "the program still runs 20 s after Alt+F4 on its main window"
E2E_PID=""
((E2E_EXIT == 0)) || e2e_fail "the program ended with status $E2E_EXIT"

# One call, with the link as its one argument, byte for byte.
e2e_records_exactly 1 || e2e_fail "expected one call of xdg-open, got $(e2e_record_count)"
record=$(e2e_record 1)
argc=$(awk '$1 == "argc" { print $2 }' <<<"$record")
[[ $argc == 1 ]] || e2e_fail "xdg-open had $argc arguments, not 1: $(grep '^arg ' <<<"$record" | tr '\n' ' ')"
hex=$(awk '$1 == "hex" && $2 == 1 { print $3 }' <<<"$record")
[[ $hex == "$(e2e_hex "$link")" ]] || e2e_fail "xdg-open was given \"$(e2e_unhex "$hex")\", not \"$link\""
e2e_say "e2e-wine: passed in $((($(e2e_now_ms) - started) / 1000)) s: the hint, the label, Return, the link \"$link\", Alt+F4, status 0"
