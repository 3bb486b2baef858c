#!/usr/bin/env bash
# The generated desktop entry passes desktop-file-validate without errors or
# warnings, and carries the values the desktop shows and matches on.
#
#   desktop_entry_test.sh DESKTOP_FILE
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/packaging/lib.sh
source "$here/lib.sh"

(($# == 1)) || { pkg_say "usage: $0 DESKTOP_FILE" >&2; exit 2; }
desktop=$1
pkg_require_tools desktop-file-validate
[[ -f $desktop ]] || pkg_fail "no desktop entry at $desktop"

# The validator exits 0 on warnings; a warning here is a mistake all the same.
report=$(desktop-file-validate "$desktop" 2>&1) || pkg_fail "desktop-file-validate rejects it: $report"
if grep -Eq '(error|warning):' <<<"$report"; then
    pkg_fail "desktop-file-validate complains: $report"
fi
[[ -z $report ]] || pkg_say "$report"

# The file name is the desktop id the AppStream data and the icons refer to.
[[ $(basename "$desktop") == net.zellory.Zellory.desktop ]] || pkg_fail "unexpected file name $(basename "$desktop")"

failures=0
expect() {
    local key=$1 want=$2 got
    got=$(pkg_desktop_value "$desktop" "$key")
    if [[ $got != "$want" ]]; then
        printf '%s: want "%s", got "%s"\n' "$key" "$want" "$got" >&2
        failures=$((failures + 1))
    fi
}
expect Type Application
expect Name Zellory
expect 'Comment[ru]' 'Программа для заработка'
expect Exec zellory
expect Icon net.zellory.Zellory
expect Terminal false
expect StartupWMClass Zellory
# The English comment is the program's one-line description from CMake.
[[ -n $(pkg_desktop_value "$desktop" Comment) ]] || { pkg_say "Comment is empty" >&2; failures=$((failures + 1)); }
if grep -q '@' "$desktop"; then
    pkg_say "an unsubstituted @VARIABLE@ is left: $(grep '@' "$desktop")" >&2
    failures=$((failures + 1))
fi
((failures == 0)) || pkg_fail "$failures value(s) wrong in $desktop"
pkg_say "desktop entry OK"
