# Sourced by the shell tests. require_tools NAME TOOL...: returns when every
# tool is on PATH; otherwise exits 77 (skipped), or 1 on CI, where a skip
# would hide that the test never ran.
require_tools() {
    local name=$1 missing=() tool
    shift
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    ((${#missing[@]} == 0)) && return 0
    if [[ ${CI:-} == true ]]; then
        printf '%s: FAILED: missing %s (required on CI; install them, e.g. scripts/bootstrap.sh)\n' \
            "$name" "${missing[*]}" >&2
        exit 1
    fi
    printf '%s: SKIPPED: missing %s (install them, e.g. scripts/bootstrap.sh)\n' "$name" "${missing[*]}" >&2
    exit 77
}
