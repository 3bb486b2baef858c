#!/usr/bin/env bash
# The real program as a screen reader meets it: on a private Xvfb display
# under openbox, with a private session bus and the AT-SPI accessibility bus
# it starts (at-spi2-core), read and driven by a real AT-SPI client
# (atspi_test.py, on python3-pyatspi). A stand-in xdg-open first on PATH
# records the links that the presses open.
#
#   atspi.sh BINARY
#
# Exits 0 when every check passes, 1 when one fails, 77 (skipped) when a tool
# is missing (but 1 on CI, where CI=true), 2 on wrong usage.
set -euo pipefail

E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_SOURCE=$(cd "$E2E_HERE/../.." && pwd)
# shellcheck source=tests/e2e/lib.sh
source "$E2E_HERE/lib.sh"

(($# == 1)) || { e2e_say "usage: $0 BINARY" >&2; exit 2; }
e2e_take_binary atspi "$1"

# Debian's own Python, which has the AT-SPI bindings (another python3 first on
# PATH may not).
PYTHON=/usr/bin/python3
require_tools atspi Xvfb xprop openbox xdotool wmctrl dbus-run-session timeout "$PYTHON"
if ! "$PYTHON" -c 'import pyatspi' 2>/dev/null; then
    require_tools atspi python3-pyatspi  # not a command: reports it missing
fi

# Everything runs under a session bus of its own, on which the accessibility
# bus is started on demand, and all of it ends with this script.
if [[ -z ${ZELLORY_ATSPI_BUS:-} ]]; then
    ZELLORY_ATSPI_BUS=1 exec timeout -k 10 240 dbus-run-session -- bash "$0" "$@"
fi

LINK_HOME=$(e2e_deployer_value "$E2E_SOURCE" kHomePage)
LINK_SURVEYS="$LINK_HOME/survey.htm"
LINK_PLATINCLICKS="http://$(e2e_deployer_value "$E2E_SOURCE" kPlatinClicksHost)/cgi-bin/signup.cgi?r=$(e2e_deployer_value "$E2E_SOURCE" kPlatinClicksMember)"

E2E_TMP=""
E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_PID=""
trap 'e2e_stop_program; e2e_cleanup' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

bus=$DBUS_SESSION_BUS_ADDRESS
e2e_make_tmp
export DBUS_SESSION_BUS_ADDRESS=$bus
# Qt turns its AT-SPI bridge on when a screen reader says it runs; a client
# that only reads the tree says nothing, so the program is told directly.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
cp "$E2E_HERE/xdg-open" "$E2E_TMP/bin/xdg-open"
chmod 755 "$E2E_TMP/bin/xdg-open"
e2e_start_x
e2e_start_wm
e2e_say "atspi: $E2E_BINARY on display $DISPLAY, files in $E2E_TMP"

status=0
(
    set -e
    e2e_start_program
    timeout -k 5 150 "$PYTHON" "$E2E_HERE/atspi_test.py" "$E2E_TMP/opener.log" ||
        e2e_fail "the AT-SPI checks failed"
    e2e_finish "$LINK_SURVEYS" "$LINK_PLATINCLICKS"
) || status=$?
if ((status != 0)) && [[ -s $E2E_TMP/program.log ]]; then
    e2e_say "    the program's output:"
    sed 's/^/      /' "$E2E_TMP/program.log" | tail -n 20
fi
if ((status == 0)); then
    e2e_say "atspi: PASS"
else
    e2e_say "atspi: FAIL"
fi
exit "$status"
