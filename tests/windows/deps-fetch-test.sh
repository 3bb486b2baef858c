#!/usr/bin/env bash
# Two Windows builds on one machine at once: the dependencies step of each,
# started at the same moment from two clones of the checkout, fetches
# libjpeg-turbo's source and both succeed, and the system's apt configuration
# is as it was.
#
#   deps-fetch-test.sh
#
# Exits 0 when both fetches succeed, 1 when one fails.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
checkout=$(cd "$here/../.." && pwd)

fail() {
    printf 'deps-fetch-test: FAILED: %s\n' "$*" >&2
    exit 1
}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zellory-deps-fetch.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
# The state of apt's own configuration and lists, to compare afterwards.
apt_state() { find /etc/apt /var/lib/apt/lists -maxdepth 2 -printf '%p %s %T@\n' 2>/dev/null | LC_ALL=C sort; }
before=$(apt_state)

# Each clone carries the scripts as this checkout has them now.
for clone in a b; do
    mkdir -p "$tmp/$clone/scripts"
    cp "$checkout/scripts/windows-deps.sh" "$tmp/$clone/scripts/"
done
# Both block on one pipe and start together when a line for each arrives.
# This shell holds the pipe open for reading and writing, so neither opening
# it blocks and no line is lost to a clone that has not opened it yet.
mkfifo "$tmp/go"
exec 4<>"$tmp/go"
pids=()
for clone in a b; do
    (
        read -r _ <"$tmp/go"
        bash "$tmp/$clone/scripts/windows-deps.sh" --fetch-only "$tmp/$clone/deps"
    ) >"$tmp/$clone.log" 2>&1 &
    pids+=($!)
done
printf 'go\ngo\n' >&4

failed=0
for i in 0 1; do
    clone=$([[ $i == 0 ]] && echo a || echo b)
    if wait "${pids[$i]}"; then
        src=$(find "$tmp/$clone/deps/src/libjpeg" -maxdepth 1 -mindepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)
        if [[ -z $src || ! -f $src/CMakeLists.txt ]]; then
            printf 'deps-fetch-test: clone %s reported success but unpacked no libjpeg-turbo source\n' "$clone" >&2
            failed=1
        else
            printf 'deps-fetch-test: clone %s fetched %s\n' "$clone" "$(basename "$src")"
        fi
    else
        printf 'deps-fetch-test: clone %s failed:\n' "$clone" >&2
        sed 's/^/    /' "$tmp/$clone.log" >&2
        failed=1
    fi
done
exec 4>&-
((failed == 0)) || fail "of two fetches started together, not both succeeded"
after=$(apt_state)
[[ $before == "$after" ]] || fail "the system's apt configuration or lists changed:
$(diff <(echo "$before") <(echo "$after") || true)"
echo "deps-fetch-test: both fetches succeeded, /etc/apt untouched"
