#!/usr/bin/env bash
# Runs a command on a private X display of its own, with no window manager:
# Xvfb chooses the display itself (-displayfd), so two runs at once never
# take the same one. The command's environment is otherwise the caller's.
#
#   on-x.sh COMMAND [ARG...]
#
# Exits with the command's status, 1 when the display does not start, 77
# (skipped) when Xvfb is missing (but 1 on CI, where CI=true), 2 on wrong
# usage.
set -euo pipefail

E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/lib.sh
source "$E2E_HERE/lib.sh"

(($# >= 1)) || { e2e_say "usage: $0 COMMAND [ARG...]" >&2; exit 2; }
require_tools on-x Xvfb xprop

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/zellory-on-x.XXXXXX")
E2E_XVFB_PID=""
trap e2e_cleanup EXIT
trap 'exit 130' INT

E2E_SCREEN=1280x1024x24 e2e_start_x
status=0
"$@" || status=$?
exit "$status"
