# Helpers for the packaging tests. Sourced, not run; expects `set -euo pipefail`.

pkg_say() { printf '%s\n' "$*"; }

# Ends the test as failed.
pkg_fail() {
    printf 'FAILED: %s\n' "$*" >&2
    exit 1
}

# Exits 77 (skipped) when a tool is missing, or fails on CI, where a skip
# would hide that the test never ran.
pkg_require_tools() {
    local missing=() tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    ((${#missing[@]} == 0)) && return 0
    if [[ ${CI:-} == true ]]; then
        pkg_fail "missing ${missing[*]} (required on CI; install them, e.g. scripts/bootstrap.sh)"
    fi
    pkg_say "SKIPPED: missing ${missing[*]} (install them, e.g. scripts/bootstrap.sh)" >&2
    exit 77
}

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
