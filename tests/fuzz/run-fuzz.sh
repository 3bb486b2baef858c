#!/usr/bin/env bash
# Builds one fuzz target with clang++ and runs it for a bounded time.
#
#   tests/fuzz/run-fuzz.sh TARGET SECONDS [extra libFuzzer options...]
#
# TARGET names tests/fuzz/TARGET_fuzz.cpp. The binary, the growing corpus and
# any crash files go to $FUZZ_BUILD_DIR (default /tmp) as TARGET_fuzz,
# TARGET_corpus/ and TARGET_crash-*. The exit status is libFuzzer's: non-zero
# when it found a crash, a leak or undefined behaviour.
set -euo pipefail

# One row per target: name | sources besides the target itself (relative to
# the repository root) | libraries to link and other options for clang++.
# The link code reaches the window classes only through a pointer that stays
# null in its target, which links none of them; the vptr check would need
# their type information, so it is left out there.
TARGETS=(
    "jpeg | toolkit/JpegDecoder.cpp | -ljpeg"
    "openlink | app/OpenLink.cpp toolkit/Shell.cpp toolkit/posix/Shell.cpp | -fno-sanitize=vptr"
)

# Optional per target: seed_NAME DIR writes starting inputs into DIR, and
# dict_NAME prints a libFuzzer dictionary. Both only help the fuzzer get past
# the file's structure sooner; a target runs without them.
seed_jpeg() {
    local dir=$1 im=/usr/bin/convert
    [[ -x $im ]] || return 0
    "$im" -size 48x56 gradient:red-blue -quality 90 "$dir/seed-colour.jpg"
    "$im" -size 48x56 plasma:fractal -seed 1 -quality 75 -sampling-factor 1x1 "$dir/seed-colour-444.jpg"
    "$im" -size 33x17 gradient:white-black -colorspace Gray -quality 85 "$dir/seed-gray.jpg"
    "$im" -size 48x56 gradient:yellow-green -interlace JPEG "$dir/seed-progressive.jpg"
}
dict_jpeg() {
    local m
    for m in D8 C0 C1 C2 C4 C9 CC DA DB DD D0 D7 D9 E0 EE FE 00; do
        printf '"\\xFF\\x%s"\n' "$m"
    done
}

seed_openlink() {
    local dir=$1
    printf '%s' 'http://www.example.com/cgi-bin/x.cgi?a=1&b=2' >"$dir/seed-web"
    printf '%s' 'https://example.com/' >"$dir/seed-secure"
    printf '%s' 'mailto:someone@example.com' >"$dir/seed-mail"
    printf 'http://%0120d' 0 >"$dir/seed-127"
}
dict_openlink() {
    printf '"%s"\n' 'http://' 'https://' 'mailto:' '-' ' ' '~'
    printf '"\\x%s"\n' 00 1F 7F 80 FF
}

usage() {
    echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
    echo "targets:" >&2
    local row
    for row in "${TARGETS[@]}"; do echo "  ${row%%[[:space:]]|*}" >&2; done
    exit 2
}

[[ $# -ge 2 ]] || usage
target=$1 seconds=$2
shift 2
[[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]] || usage

sources='' libs='' found=''
for row in "${TARGETS[@]}"; do
    IFS='|' read -r name srcs lib <<<"$row"
    name=${name//[[:space:]]/}
    if [[ $name == "$target" ]]; then
        sources=$srcs libs=$lib found=1
        break
    fi
done
[[ -n $found ]] || { echo "unknown fuzz target: $target" >&2; usage; }

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
out=${FUZZ_BUILD_DIR:-/tmp}
mkdir -p "$out"
bin=$out/${target}_fuzz
corpus=$out/${target}_corpus
mkdir -p "$corpus"

source_paths=("$root/tests/fuzz/${target}_fuzz.cpp")
for s in $sources; do source_paths+=("$root/$s"); done

# Word splitting of $libs is intended: it may hold several options.
# shellcheck disable=SC2086
clang++ -std=c++20 -g -O1 -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" "${source_paths[@]}" $libs -o "$bin"

if declare -F "seed_$target" >/dev/null && [[ -z $(ls -A "$corpus") ]]; then
    "seed_$target" "$corpus"
fi
extra=()
if declare -F "dict_$target" >/dev/null; then
    "dict_$target" >"$out/${target}.dict"
    extra+=("-dict=$out/${target}.dict")
fi

exec "$bin" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$out/${target}_" "${extra[@]}" "$@" "$corpus"
