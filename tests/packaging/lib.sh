# Helpers for the packaging tests. Sourced, not run; expects `set -euo pipefail`.

pkg_say() { printf '%s\n' "$*"; }

# Ends the test as failed, naming the test and why.
pkg_fail() {
    printf 'FAILED: %s: %s\n' "$(basename "$0" .sh)" "$*" >&2
    exit 1
}

# A command that fails where no check expected it ends the test too (set -e):
# then the command and its line are the reason given.
pkg_unexpected_failure() {
    local status=$1 line=$2 command=$3
    printf 'FAILED: %s: line %s: `%s` ended with status %s\n' "$(basename "$0" .sh)" "$line" "$command" "$status" >&2
}
set -E
trap 'pkg_unexpected_failure "$?" "$LINENO" "$BASH_COMMAND"' ERR

# shellcheck source=tests/require_tools.sh
source "$(dirname "${BASH_SOURCE[0]}")/../require_tools.sh"
pkg_require_tools() { require_tools packaging "$@"; }

# pkg_desktop_value FILE KEY: the value of KEY in the [Desktop Entry] group,
# empty when it is not there.
pkg_desktop_value() {
    awk -v key="$2" '
        /^\[/ { group = $0; next }
        group == "[Desktop Entry]" && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
    ' "$1"
}

# A private temporary directory, removed when the test ends.
pkg_make_tmp() {
    PKG_TMP=$(mktemp -d "${TMPDIR:-/tmp}/zellory-pkg.XXXXXX")
    trap 'rm -rf "$PKG_TMP"' EXIT
}
