#!/usr/bin/env bash
# Runs the Windows test program under Wine, in-process with the real windows,
# on a private Xvfb display without a window manager, in a Wine prefix made
# for this run alone.
#
#   run-wine-tests.sh [--dpi N,...] TEST_EXE [GTEST_ARGUMENTS...]
#
# With --dpi the test program runs once per screen density given (dots per
# inch), in the one prefix, with Wine's density changed between the runs;
# ZELLORY_TEST_SCREEN_SCALE tells the program which density it should find.
# With ZELLORY_WINE_DPI set (120), the prefix's screen has that many dots an
# inch instead of 96 for the one run.
#
# Exits with the test program's result: 0 when GoogleTest reports every test
# passed, 1 when any failed or the program did not finish, 77 (skipped) when a
# tool is missing (1 on CI, where CI=true), 2 on wrong usage.
# WINE_TESTS_TIMEOUT bounds the test program's run (seconds, default 600).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/require_tools.sh
source "$here/../require_tools.sh"
# shellcheck source=tests/windows/lib-wine.sh
source "$here/lib-wine.sh"

densities=""
if [[ ${1:-} == --dpi ]]; then
    densities=${2:-}
    [[ $densities =~ ^[0-9]+(,[0-9]+)*$ ]] || {
        echo "run-wine-tests: --dpi takes densities such as 120,144,192" >&2
        exit 2
    }
    shift 2
fi
(($# >= 1)) || {
    echo "usage: $0 [--dpi N,...] TEST_EXE [GTEST_ARGUMENTS...]" >&2
    exit 2
}
exe=$1
shift
[[ -f $exe ]] || {
    echo "run-wine-tests: $exe is not a file" >&2
    exit 2
}
exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")

require_tools run-wine-tests wine wineboot wineserver Xvfb timeout

WINE_TMP=$(mktemp -d "${TMPDIR:-/tmp}/zellory-wine-tests.XXXXXX")
finish() {
    [[ -f $WINE_TMP/opener/started ]] && end_hanging_openers
    wine_cleanup
    if [[ -n ${WINE_KEEP_TMP:-} ]]; then
        echo "run-wine-tests: files kept in $WINE_TMP" >&2
    else
        rm -rf "$WINE_TMP"
    fi
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The fault cases' stand-in for an opener that never ends: it notes each
# start and sleeps, away from the test program's output (which the report's
# pipe would otherwise wait on). Ended by the ids it noted, once the test
# program is done.
mkdir -p "$WINE_TMP/opener"
cat >"$WINE_TMP/opener/hanging-opener" <<EOF
#!/bin/sh
echo \$\$ >>"$WINE_TMP/opener/started"
exec sleep 300 </dev/null >/dev/null 2>&1
EOF
chmod +x "$WINE_TMP/opener/hanging-opener"
: >"$WINE_TMP/opener/started"
export ZELLORY_TEST_HANGING_OPENER=$WINE_TMP/opener/hanging-opener ZELLORY_TEST_OPENER_LOG=$WINE_TMP/opener/started
end_hanging_openers() {
    local pid
    while read -r pid; do
        if [[ $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null) == "sleep 300 " ]]; then
            kill -TERM "$pid" 2>/dev/null || true
        fi
    done <"$WINE_TMP/opener/started"
}

start=$(date +%s)
wine_start_x
wine_make_prefix N
# A screen of another dpi, where the windows must scale (ZELLORY_WINE_DPI=120).
if [[ -n ${ZELLORY_WINE_DPI:-} ]]; then
    for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
        timeout 60 wine reg add "$key" /v LogPixels /t REG_DWORD /d "$ZELLORY_WINE_DPI" /f >/dev/null 2>&1 ||
            { echo "run-wine-tests: FAILED: could not set the screen to $ZELLORY_WINE_DPI dpi" >&2; exit 1; }
    done
    timeout 60 wineserver -w || true
    echo "run-wine-tests: the screen at $ZELLORY_WINE_DPI dpi"
fi
ready=$(date +%s)
echo "run-wine-tests: prefix ready in $((ready - start)) s, display $DISPLAY"

# Sets the screen density the next start of the program finds. Wine reads it
# from the user's desktop settings when a process starts; the server is
# stopped so that no process of the previous run keeps the old value.
set_density() {
    timeout 30 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    timeout 30 wineserver -k >/dev/null 2>&1 || true
    timeout 30 wineserver -w >/dev/null 2>&1 || true
}

# One run of the test program, its verdict read from its own report, since
# Wine's exit status alone cannot tell a test failure from a crash or from a
# program that never ran its tests. Says why it failed on stderr.
run_once() {
    local label=$1 log=$WINE_TMP/tests.log rc began
    shift
    began=$(date +%s)
    set +e
    timeout "${WINE_TESTS_TIMEOUT:-600}" wine "$exe" --gtest_color=no "$@" 2>&1 | tee "$log"
    rc=${PIPESTATUS[0]}
    set -e
    echo "run-wine-tests: the test program${label} ran $(($(date +%s) - began)) s and ended with status $rc"
    if ((rc == 124)); then
        echo "run-wine-tests: FAILED${label}: the test program did not finish within ${WINE_TESTS_TIMEOUT:-600} s" >&2
        return 1
    fi
    if ((rc != 0)); then
        echo "run-wine-tests: FAILED${label} (status $rc)" >&2
        return 1
    fi
    # A list or help request passes without a verdict; a run must show one.
    if [[ " $* " != *" --gtest_list_tests "* ]] && ! grep -q '^\[  PASSED  \]' "$log"; then
        echo "run-wine-tests: FAILED${label}: the test program ended without GoogleTest's verdict" >&2
        return 1
    fi
    if grep -q '^\[  FAILED  \]' "$log"; then
        echo "run-wine-tests: FAILED${label}: GoogleTest reports failures" >&2
        return 1
    fi
}

if [[ -z $densities ]]; then
    run_once "" "$@" || exit 1
else
    failed=0
    for dpi in ${densities//,/ }; do
        set_density "$dpi"
        ZELLORY_TEST_SCREEN_SCALE=$(awk -v d="$dpi" 'BEGIN { print d / 96 }') run_once " at $dpi dpi" "$@" || failed=1
    done
    ((failed == 0)) || exit 1
fi
echo "run-wine-tests: passed"
