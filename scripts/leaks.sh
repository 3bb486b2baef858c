#!/usr/bin/env bash
# Looks for memory the program loses, two ways:
#
#  1. LeakSanitizer over the whole test suite, built with the sanitizers, under
#     a private session bus (dbus-run-session) so Qt meets the bus it would on
#     a desktop; then the sanitized program itself, started on a private X
#     display, its information window shown, and closed as a person would.
#     Reports that come from the platform's libraries, not from the program,
#     are suppressed in tests/lsan.supp, each with its reason.
#  2. valgrind memcheck of a start-to-quit run of the real (unsanitized)
#     program under Xvfb and openbox, closed through the window manager. Only
#     blocks "definitely lost" with one of the program's own source files on
#     their allocation stack count; the platform's are listed but pass.
#
#   scripts/leaks.sh [--no-suite] [--no-valgrind]
#
# Build directories: build-sanitize and build (as scripts/test.sh makes them),
# or $LEAKS_SANITIZE_DIR and $LEAKS_BUILD_DIR. Logs go to $LEAKS_OUT (default:
# a fresh temporary directory, printed). It takes about 45 s with four build
# jobs from clean build directories, about 35 s with the builds done; most of
# that is the test suite under the sanitizers.
# Exits 0 when neither finds a leak of the program's, 1 otherwise.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

run_suite=1 run_valgrind=1
for arg in "$@"; do
    case $arg in
    --no-suite) run_suite='' ;;
    --no-valgrind) run_valgrind='' ;;
    *)
        echo "usage: $0 [--no-suite] [--no-valgrind]" >&2
        exit 2
        ;;
    esac
done

bash scripts/bootstrap.sh
for tool in valgrind dbus-run-session Xvfb openbox xdotool wmctrl; do
    command -v "$tool" >/dev/null || { echo "leaks: $tool is missing" >&2; exit 2; }
done

# Everything below runs under a private session bus of its own, so Qt meets
# a bus as it would on a desktop, and nothing of the user's is touched.
if [[ -z ${ZELLORY_LEAKS_BUS:-} ]]; then
    ZELLORY_LEAKS_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

cores=$(nproc)
jobs=$((cores < 4 ? cores : 4))
san_dir=${LEAKS_SANITIZE_DIR:-$root/build-sanitize}
rel_dir=${LEAKS_BUILD_DIR:-$root/build}
out=${LEAKS_OUT:-$(mktemp -d "${TMPDIR:-/tmp}/zellory-leaks.XXXXXX")}
mkdir -p "$out"
echo "leaks: logs in $out"
failed=0
started=$SECONDS

export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=1:report_objects=0"
# strict_string_checks stays off, as in scripts/test.sh: libxkbcommon rightly
# hands strndup a buffer without a terminator, which that option reports.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# ------------------------------------------------ a private desktop to run on

xvfb_pid='' wm_pid=''
desktop_up() {
    mkdir -p "$out/home" "$out/runtime"
    chmod 700 "$out/runtime"
    export HOME=$out/home XDG_RUNTIME_DIR=$out/runtime XDG_CONFIG_HOME=$out/home/.config
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$out/display" </dev/null >"$out/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local i
    for ((i = 0; i < 150; i++)); do
        grep -q '^[0-9]' "$out/display" 2>/dev/null && break
        sleep 0.1
    done
    DISPLAY=":$(head -n1 "$out/display")"
    export DISPLAY
    openbox --sm-disable </dev/null >"$out/openbox.log" 2>&1 &
    wm_pid=$!
    for ((i = 0; i < 150; i++)); do
        wmctrl -m >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "leaks: no window manager came up" >&2
    return 1
}
desktop_down() {
    local pid
    for pid in $wm_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    wm_pid='' xvfb_pid=''
}
trap desktop_down EXIT

# Starts COMMAND... (the program, perhaps under a tool), waits up to LIMIT
# seconds for its main window, shows the information window with F1, then
# closes the main window through the window manager and waits for the end.
# The program's exit status is left in $status.
start_to_quit() {
    local limit=$1 log=$2
    shift 2
    # A stand-in opener, so nothing is opened should a click go astray.
    mkdir -p "$out/bin"
    printf '#!/bin/sh\nexit 0\n' >"$out/bin/xdg-open"
    chmod 755 "$out/bin/xdg-open"
    PATH="$out/bin:$PATH" QT_QPA_PLATFORM=xcb "$@" </dev/null >"$log" 2>&1 &
    local pid=$! main=''
    main=$(timeout "$limit" xdotool search --sync --onlyvisible --name '^Zellory$' 2>/dev/null | head -n1) || true
    if [[ -z $main ]]; then
        echo "leaks: no main window within $limit s" >&2
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        status=99
        return
    fi
    local i
    for ((i = 0; i < limit * 10; i++)); do
        [[ $(xdotool getactivewindow 2>/dev/null) == "$main" ]] && break
        sleep 0.1
    done
    xdotool key F1
    timeout "$limit" xdotool search --sync --onlyvisible --name '^Information$' >/dev/null 2>&1 ||
        echo "leaks: the information window did not appear" >&2
    wmctrl -i -c "$main"
    for ((i = 0; i < limit * 10; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "leaks: the program did not end within $limit s of closing its window" >&2
        kill -KILL "$pid" 2>/dev/null || true
    fi
    status=0
    wait "$pid" || status=$?
}

# ----------------------------------------------------------- LeakSanitizer

if [[ -n $run_suite ]]; then
    echo "leaks: building with the sanitizers in $san_dir"
    cmake -S . -B "$san_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELLORY_SANITIZE=ON -DZELLORY_TESTS=ON >/dev/null
    cmake --build "$san_dir" -j"$jobs" >"$out/build-sanitize.log"
    echo "leaks: the test suite under LeakSanitizer"
    if ctest --test-dir "$san_dir" --output-on-failure -j"$jobs" >"$out/suite.log" 2>&1; then
        echo "leaks: suite: no leak ($(grep -Eo '[0-9]+ tests passed|[0-9]+% tests passed.*' "$out/suite.log" | tail -n1))"
    else
        echo "leaks: suite: FAILED (a leak or a failing test; see $out/suite.log)"
        grep -A12 'ERROR: LeakSanitizer' "$out/suite.log" | head -n 60 || true
        failed=1
    fi

    echo "leaks: the sanitized program, start to quit"
    desktop_up
    start_to_quit 30 "$out/program-lsan.log" "$san_dir/zellory"
    desktop_down
    if ((status == 0)) && ! grep -q 'ERROR: LeakSanitizer' "$out/program-lsan.log"; then
        echo "leaks: program: no leak, ended with status 0"
    else
        echo "leaks: program: FAILED with status $status (see $out/program-lsan.log)"
        grep -A12 'ERROR: LeakSanitizer' "$out/program-lsan.log" | head -n 60 || true
        failed=1
    fi
    grep -A20 'Suppressions used' "$out/suite.log" "$out/program-lsan.log" >"$out/suppressions-used.txt" 2>/dev/null || true
fi

# ----------------------------------------------------------------- valgrind

if [[ -n $run_valgrind ]]; then
    echo "leaks: building the program in $rel_dir"
    cmake -S . -B "$rel_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$rel_dir" -j"$jobs" --target zellory >"$out/build.log"
    echo "leaks: valgrind memcheck, start to quit"
    desktop_up
    status=0
    start_to_quit 120 "$out/program-valgrind.out" \
        valgrind --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
        --num-callers=60 --fullpath-after= --log-file="$out/valgrind.log" "$rel_dir/zellory"
    desktop_down
    # Each loss record runs from its "definitely lost" line to the blank line
    # after its stack. It is the program's when the code that asked for the
    # memory is: the first frame past the allocator and past inlined library
    # headers (which are compiled into the program) lies in its sources.
    # Every stack passes through main(), so merely having a frame of ours on
    # it would make every library's leak look like the program's.
    ours=$(awk -v src="$root/" '
        { sub(/^==[0-9]+== ?/, "") }
        /definitely lost in loss record/ { inrec = 1; rec = $0 "\n"; decided = 0; mine = 0; next }
        inrec && /^$/ { if (mine) printf "%s\n", rec; inrec = 0; next }
        inrec {
            rec = rec $0 "\n"
            if (decided || $0 !~ /^ *(at|by) 0x/) next
            if ($0 ~ /vgpreload_memcheck|\(\/usr\/include\//) next
            decided = 1
            mine = index($0, src) > 0
        }
    ' "$out/valgrind.log")
    summary=$(sed -n 's/^==[0-9]*== *\(definitely lost:.*\)/\1/p' "$out/valgrind.log" | tail -n1)
    errors=$(sed -n 's/^==[0-9]*== *ERROR SUMMARY: \([0-9]*\).*/\1/p' "$out/valgrind.log" | tail -n1)
    echo "leaks: valgrind: ${summary:-no leak summary} (all libraries); errors: ${errors:-?}; program status $status"
    if ((status != 0)) || [[ -z $summary ]]; then
        echo "leaks: valgrind: FAILED: the run did not end normally (see $out/valgrind.log)"
        failed=1
    elif [[ -n $ours ]]; then
        echo "leaks: valgrind: FAILED: definitely lost in the program's own code:"
        printf '%s\n' "$ours"
        failed=1
    else
        echo "leaks: valgrind: nothing definitely lost in the program's own code"
    fi
fi

echo "leaks: took $((SECONDS - started)) s"
exit "$failed"
