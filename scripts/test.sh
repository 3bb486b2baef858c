#!/usr/bin/env bash
# Installs what is missing, builds Zellory and its tests, and runs the whole
# suite headless: once as built, once under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/bootstrap.sh

cores=$(nproc)
jobs=$(( cores < 4 ? cores : 4 ))

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELLORY_TESTS=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# The benchmark script in its short mode, so that it keeps working; it judges
# no figure.
bash bench/run.sh --smoke

# Any sanitizer report ends the process with an error, and so fails its test.
# (strict_string_checks stays off: libxkbcommon rightly hands strndup a buffer
# without a terminator, which that option reports.)
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELLORY_SANITIZE=ON -DZELLORY_TESTS=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS="abort_on_error=1:detect_leaks=0:detect_stack_use_after_return=1" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

# LeakSanitizer over the suite and valgrind over a start-to-quit run.
bash scripts/leaks.sh

# Each fuzz target for a short, bounded time.
export FUZZ_BUILD_DIR="$PWD/build-fuzz"
bash tests/fuzz/run-fuzz.sh jpeg 20
bash tests/fuzz/run-fuzz.sh openlink 20

# The Windows program: cross-built, its tests and one end-to-end run under
# Wine.
bash scripts/test-windows.sh

# Two builds of this commit, in other directories and a few seconds later,
# give the same package, program, installer and zip.
bash scripts/check-reproducible.sh build-win-deps

# Every step above stops the script on a failure, so reaching here means both
# passes of the suite passed whole.
total=$(ctest --test-dir build -N | awk '/Total Tests:/ {print $3}')
echo "tests: $(( total * 2 )) passed, 0 failed"
