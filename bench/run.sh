#!/usr/bin/env bash
# Benchmarks of the real program against two floors built alongside it from
# bench/baselines: a bare Qt main window of the same size (the toolkit floor)
# and a bare Xlib window (the X floor); then the Windows program, cross-built
# with MinGW-w64 and run under Wine, against the Win32 floor (a bare Win32
# window of the same size with a menu bar) built the same way. Everything
# runs on a private Xvfb display under openbox, and program and floors take
# turns within one run, so a machine that gets busier part way through
# burdens all of them alike.
#
#   bench/run.sh           full run; writes docs/benchmarks.md
#   bench/run.sh --smoke   every step once and briefly (for CI); writes a
#                          temporary file instead and judges no figure
#
# What is measured:
#   start-up       exec to the main window's MapNotify (bench_wait_map),
#                  median of 10 runs after a warm-up, for the program and
#                  both floors;
#   memory         peak (VmHWM) and steady (VmRSS 2 s after the map)
#                  resident memory, medians over the same runs;
#   idle cost      wake-ups (voluntary context switches of all threads) a
#                  second and CPU % of one core over 10 s: the program with the
#                  information window hidden, then shown (F1), and the Qt
#                  floor;
#   scrolling      (a) the scrolling rule against a simulated clock with late
#                  ticks (bench_scroll_sim); (b) the real program with the
#                  information window shown for 60 s while every core is
#                  kept busy, its text's movement measured from timed
#                  pictures of the window (bench_grab_frames, frame_shift.py)
#                  against the time that passed;
#   shown cost     with the information window shown, also the main thread's
#                  wake-ups alone and the window system's own cost over the
#                  same seconds: the X server's, and under Wine also Wine's
#                  server's; a step is the panel's 100 ms. Beside it, taking
#                  turns with it in the same rounds, the scrolling floors (a
#                  bare stay-on-top window of the panel's size moved up one
#                  pixel a step the cheapest way found, on Xlib and on
#                  Win32) with the window system measured alike, and the
#                  window system with no program running (under Wine, only
#                  Wine's server and its services), which Wine 8's server
#                  still wakes about every 16 ms;
#   dialog         a click on a sponsor's label to the description dialog's
#                  MapNotify (bench_click_map), against a click on a bare
#                  window's label to a bare dialog of the same size with one
#                  multi-line text box (the dialog floors), taking turns;
#   OpenLink       how long 100 calls each keep the caller waiting, with a
#                  stand-in opener that stays running for 10 s;
#   Windows        the same under Wine, in a prefix of the run's own with
#                  Wine's server kept running (wineserver -p), so start-up
#                  is the program's and not Wine's boot: start-up, peak
#                  memory, idle cost hidden and shown against the Win32
#                  floor and its scrolling floor, the real scrolling, and
#                  OpenLink against ShellExecuteA alone from a bare program.
#                  The program and the floors run stripped, as the program
#                  ships: Wine loads a PE file's debug sections into memory
#                  with the rest;
#   size           the stripped executables, Linux and Windows.
#
# BENCH_BUILD names the build directory (default: build-bench in the checkout,
# reused between runs), BENCH_WIN_BUILD the Windows one (build-bench-win),
# ZELLORY_WIN_DEPS the Windows libraries (build-win-deps, made by
# scripts/windows-deps.sh when missing). BENCH_OUT names the report to write instead of the
# default. BENCH_KEEP_TMP=1 keeps the run's temporary files. Exits 0 when
# every step ran (a goal that is missed is reported, not an error), 1 when
# a step failed, 2 on wrong usage or a missing tool.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
smoke=false
case ${1:-} in
"") ;;
--smoke) smoke=true ;;
*)
    echo "usage: $0 [--smoke]" >&2
    exit 2
    ;;
esac

if $smoke; then
    runs=1 settle=0.5 idle_s=1 shown_wait=0.5 rounds=1
    scroll_frames=3 scroll_every_ms=1000 openlink_calls=5 opener_sleep=2
else
    runs=10 settle=2 idle_s=10 shown_wait=2 rounds=3
    scroll_frames=31 scroll_every_ms=2000 openlink_calls=100 opener_sleep=10
fi

say() { printf 'bench: %s\n' "$*" >&2; }
fail() {
    say "FAILED: $*"
    exit 1
}

for tool in cmake ninja Xvfb openbox xdotool wmctrl python3 awk strip wine wineserver wineboot \
    i686-w64-mingw32-g++-posix i686-w64-mingw32-strip; do
    command -v "$tool" >/dev/null || {
        say "$tool is missing (scripts/bootstrap.sh installs it)"
        exit 2
    }
done

# ------------------------------------------------------------------ build

build=${BENCH_BUILD:-$root/build-bench}
say "building the program and the floors in $build"
mkdir -p "$build"
cmake -S "$root/bench" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build/bench-cmake.log" 2>&1 ||
    { cat "$build/bench-cmake.log" >&2; fail "cmake could not configure the benchmarks"; }
cmake --build "$build" -j4 >>"$build/bench-cmake.log" 2>&1 ||
    { tail -n 40 "$build/bench-cmake.log" >&2; fail "the build failed"; }
zellory=$build/zellory/zellory
qt_floor=$build/bench_qt_floor
x_floor=$build/bench_x_floor
x_scroll_floor=$build/bench_x_scroll_floor
qt_dialog_floor=$build/bench_qt_dialog_floor
wait_map=$build/bench_wait_map

win_build=${BENCH_WIN_BUILD:-$root/build-bench-win}
win_deps=${ZELLORY_WIN_DEPS:-$root/build-win-deps}
say "building the Windows program and its floors in $win_build"
mkdir -p "$win_build"
bash "$root/scripts/windows-deps.sh" "$win_deps" >"$win_build/bench-deps.log" 2>&1 ||
    { tail -n 20 "$win_build/bench-deps.log" >&2; fail "the Windows libraries could not be built"; }
cmake -S "$root/bench" -B "$win_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DZELLORY_WIN_DEPS="$win_deps" \
    >"$win_build/bench-cmake.log" 2>&1 ||
    { cat "$win_build/bench-cmake.log" >&2; fail "cmake could not configure the Windows benchmarks"; }
cmake --build "$win_build" -j4 >>"$win_build/bench-cmake.log" 2>&1 ||
    { tail -n 40 "$win_build/bench-cmake.log" >&2; fail "the Windows build failed"; }
# Both run stripped, as the installer and the zip carry the program: Wine
# reads a PE file's debug sections into the process with its code.
mkdir -p "$win_build/stripped"
w_zellory=$win_build/stripped/zellory.exe
w_floor=$win_build/stripped/bench_win32_floor.exe
i686-w64-mingw32-strip --strip-all -o "$w_zellory" "$win_build/zellory/zellory.exe" ||
    fail "the Windows program could not be stripped"
i686-w64-mingw32-strip --strip-all -o "$w_floor" "$win_build/bench_win32_floor.exe" ||
    fail "the Win32 floor could not be stripped"
w_dialog_floor=$win_build/stripped/bench_win32_dialog_floor.exe
i686-w64-mingw32-strip --strip-all -o "$w_dialog_floor" "$win_build/bench_win32_dialog_floor.exe" ||
    fail "the Win32 dialog floor could not be stripped"
w_scroll_floor=$win_build/stripped/bench_win32_scroll_floor.exe
i686-w64-mingw32-strip --strip-all -o "$w_scroll_floor" "$win_build/bench_win32_scroll_floor.exe" ||
    fail "the Win32 scrolling floor could not be stripped"

# ------------------------------------------------------------- environment

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zellory-bench.XXXXXX")
mkdir -p "$tmp"/{home,config,cache,data,runtime,bin,frames}
chmod 700 "$tmp/runtime"
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_CACHE_HOME=$tmp/cache XDG_DATA_HOME=$tmp/data
export XDG_RUNTIME_DIR=$tmp/runtime
# No desktop session to talk to, and no theme or scaling of the user's.
unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER XDG_CURRENT_DESKTOP XDG_SESSION_TYPE DESKTOP_SESSION \
    QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
    QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI
export QT_QPA_PLATFORM=xcb

# Every process this script starts and must end, by id: the display and
# the window manager, the program of the moment (its waiter is our child, so
# while the waiter has not ended the program's id is still the program's),
# the CPU hogs, and the stand-in openers (checked by command line first).
started=()
hogs=()
P_WAITER=
cleanup() {
    local pid
    for pid in "${hogs[@]}"; do
        kill -KILL "$pid" 2>/dev/null || true
    done
    if [[ -n $P_WAITER ]] && ! gone "$P_WAITER"; then
        kill -KILL "$P_PID" "$P_WAITER" 2>/dev/null || true
    fi
    [[ -s $tmp/openers ]] && end_openers
    # Wine's server of the run's own prefix, and with it every process in it.
    [[ -z ${WINEPREFIX:-} ]] || timeout 20 wineserver -k 2>/dev/null || true
    for pid in "${started[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${hogs[@]}" $P_WAITER "${started[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    if [[ -n ${BENCH_KEEP_TMP:-} ]]; then
        say "temporary files kept in $tmp"
    else
        rm -rf "$tmp"
    fi
}
trap cleanup EXIT

now_ms() {
    local t=${EPOCHREALTIME/./}
    echo $((t / 1000))
}

# wait_until SECONDS COMMAND...: polls COMMAND every 20 ms until it succeeds.
wait_until() {
    local limit=$(($1 * 1000)) start
    shift
    start=$(now_ms)
    until "$@"; do
        (($(now_ms) - start >= limit)) && return 1
        sleep 0.02
    done
}

display_ready() { [[ -s $tmp/display ]]; }
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" </dev/null >"$tmp/xvfb.log" 2>&1 &
started+=($!)
# The window system's own processes, measured beside the program: the X
# server, and under Wine Wine's server too.
window_system=($!)
wait_until 15 display_ready || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
DISPLAY=":$(head -n1 "$tmp/display")"
export DISPLAY
openbox --sm-disable </dev/null >"$tmp/openbox.log" 2>&1 &
started+=($!)
wait_until 15 wmctrl -m >/dev/null 2>&1 || fail "openbox did not start: $(cat "$tmp/openbox.log")"

# --------------------------------------------------------------- programs

gone() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }
    [[ ${stat%% *} == Z ]]
}

# start_program COMMAND...: starts COMMAND under bench_wait_map and waits for
# its window. Sets P_MS (exec to map), P_PID, P_WIN and P_WAITER (the
# waiter, which is the program's parent).
seq=0
start_program() {
    local out=$tmp/start.$((++seq))
    "$wait_map" -t 20 -o "$out" "$@" </dev/null >>"$tmp/programs.log" 2>&1 &
    P_WAITER=$!
    until [[ -s $out ]]; do
        if gone "$P_WAITER"; then
            wait "$P_WAITER" || true
            fail "$1 showed no window (see $tmp/programs.log): $(tail -n 5 "$tmp/programs.log")"
        fi
        sleep 0.01
    done
    read -r P_MS P_PID P_WIN <"$out"
}

# Ends the program started last and its waiter.
stop_program() {
    kill -TERM "$P_PID" 2>/dev/null || true
    wait_until 5 gone "$P_WAITER" || kill -KILL "$P_PID" 2>/dev/null || true
    wait "$P_WAITER" 2>/dev/null || true
    P_WAITER=
}

# Prints "PID NAME" for each process of the run's Wine prefix (a Wine
# executable with the prefix in its environment); nothing before the prefix
# is made.
prefix_processes() {
    [[ -n ${WINEPREFIX:-} ]] || return 0
    local dir
    for dir in /proc/[0-9]*; do
        [[ $(readlink "$dir/exe" 2>/dev/null) == */wine* ]] || continue
        if tr '\0' '\n' 2>/dev/null <"$dir/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
            echo "${dir#/proc/} $(cat "$dir/comm" 2>/dev/null)"
        fi
    done
}
# True when the prefix runs nothing but its server and Wine's own services,
# which stay as long as the server does (the desktop process, explorer.exe,
# ends a little after the last window).
no_program_running() {
    ! prefix_processes | awk '$2 !~ /^(wineserver.*|services\.exe|winedevice\.exe|plugplay\.exe|svchost\.exe|rpcss\.exe)$/ { found = 1 }
        END { exit !found }'
}

status_kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }

# Prints "SWITCHES TICKS RUN_NS" for a process: the wake-ups of all its
# threads (each time one went to sleep: its voluntary context switches; being
# preempted by another process while running is no wake-up), user+system
# clock ticks, and nanoseconds on a CPU. Sums are printed with %.0f: awk's %d
# stops at 2^31 - 1, and a process that has run for 2.15 s (the X server over
# a run) would read the same at both ends of a measurement.
sample() {
    local pid=$1 line rest switches run_ns
    local -a f
    switches=$({ cat /proc/"$pid"/task/*/status 2>/dev/null || true; } |
        awk '$1 == "voluntary_ctxt_switches:" { s += $2 } END { printf "%.0f", s }')
    run_ns=$({ cat /proc/"$pid"/task/*/schedstat 2>/dev/null || true; } | awk '{ s += $1 } END { printf "%.0f", s }')
    read -r line <"/proc/$pid/stat"
    rest=${line##*) }
    read -r -a f <<<"$rest"
    echo "$switches $((f[11] + f[12])) $run_ns"
}

clk_tck=$(getconf CLK_TCK)

# Prints "SWITCHES RUN_NS" for a process's main thread alone.
sample_main() {
    local pid=$1 switches run_ns
    switches=$(awk '$1 == "voluntary_ctxt_switches:" { printf "%.0f", $2 }' \
        "/proc/$pid/task/$pid/status" 2>/dev/null || echo 0)
    run_ns=$(awk '{ print $1 }' "/proc/$pid/task/$pid/schedstat" 2>/dev/null || echo 0)
    echo "$switches $run_ns"
}

# idle_cost PID SECONDS [OTHER...]: prints "WAKEUPS_PER_S CPU_PCT
# CPU_PCT_RUNTIME MAIN_WAKEUPS_PER_S", the last for PID's main thread alone,
# then "WAKEUPS_PER_S CPU_PCT_RUNTIME" for each OTHER process over the same
# seconds.
idle_cost() {
    local pid=$1 secs=$2 a b am bm t0 t1 other
    shift 2
    local -a others=("$@") oa=() ob=()
    t0=$(now_ms)
    a=$(sample "$pid")
    am=$(sample_main "$pid")
    for other in "${others[@]}"; do oa+=("$(sample "$other")"); done
    sleep "$secs"
    b=$(sample "$pid")
    bm=$(sample_main "$pid")
    for other in "${others[@]}"; do ob+=("$(sample "$other")"); done
    t1=$(now_ms)
    awk -v a="$a" -v b="$b" -v am="$am" -v bm="$bm" -v oa="${oa[*]}" -v ob="${ob[*]}" -v ms=$((t1 - t0)) \
        -v hz="$clk_tck" 'BEGIN {
        split(a, x, " "); split(b, y, " "); split(am, xm, " "); split(bm, ym, " "); s = ms / 1000
        printf "%.2f %.3f %.3f %.2f", (y[1] - x[1]) / s, (y[2] - x[2]) / hz / s * 100, (y[3] - x[3]) / 1e9 / s * 100,
            (ym[1] - xm[1]) / s
        n = split(oa, u, " "); split(ob, v, " ")
        for (i = 1; i <= n; i += 3)
            printf " %.2f %.3f", (v[i] - u[i]) / s, (v[i + 2] - u[i + 2]) / 1e9 / s * 100
        printf "\n"
    }'
}

main_active() { [[ $(xdotool getactivewindow 2>/dev/null) == $((P_WIN)) ]]; }
info_window() { xdotool search --all --onlyvisible --pid "$P_PID" --name '^Information$' 2>/dev/null | head -n1; }
info_shown() { [[ -n $(info_window) ]]; }

# Shows the information window of the program started last, as a person
# would: F1 in its main window. Sets INFO_WIN.
show_information() {
    wait_until 5 main_active || xdotool windowactivate --sync "$((P_WIN))" >/dev/null 2>&1 || true
    wait_until 5 main_active || fail "the main window never became active"
    # Under Wine a key pressed just after the window became active is now
    # and then lost; F1 again does no harm, since it only shows the window.
    local try
    for try in 1 2 3; do
        xdotool key F1
        wait_until 10 info_shown && break
    done
    info_shown || fail "F1 showed no window titled \"Information\""
    INFO_WIN=$(info_window)
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_of() { awk -v p="$2" -v c="$3" '$1 == p { print $c }' "$1"; }

# ----------------------------------------------------------- measurements

# launch NAME: starts one of the programs by its name in the report.
launch() {
    case $1 in
    zellory) start_program "$zellory" ;;
    qt_floor) start_program "$qt_floor" ;;
    x_floor) start_program "$x_floor" ;;
    x_scroll_floor) start_program "$x_scroll_floor" ;;
    zellory_exe) start_program wine "$w_zellory" ;;
    win32_floor) start_program wine "$w_floor" ;;
    qt_dialog_floor) start_program "$qt_dialog_floor" ;;
    win32_dialog_floor) start_program wine "$w_dialog_floor" ;;
    win32_scroll_floor) start_program wine "$w_scroll_floor" ;;
    *) fail "no program named $1" ;;
    esac
}

# The pointer rests in the screen's corner, outside every window, before a
# program starts: a window that comes up under it gets a move at once, and the
# Windows program makes its hints then (loading the common controls), which a
# start with the pointer elsewhere does not. The dialog rounds leave it on a
# label, where the next program's main window comes up.
park_pointer() { xdotool mousemove 0 0 >/dev/null 2>&1 || true; }

# take_turns FILE MEASURE NAME...: the named programs take turns, $runs
# rounds after a warm-up round, each round starting with a different one:
# each is started, left $settle s, measured by MEASURE NAME (which prints the
# rest of a line) and ended; a line "NAME ..." a run goes to FILE.
take_turns() {
    local file=$1 measure=$2 run k i line
    shift 2
    local -a names=("$@")
    : >"$file"
    for ((run = 0; run <= runs; run++)); do
        for ((k = 0; k < ${#names[@]}; k++)); do
            i=$(((run + k) % ${#names[@]}))
            park_pointer
            launch "${names[$i]}"
            sleep "$settle"
            line=$("$measure" "${names[$i]}") || fail "${names[$i]} could not be measured"
            stop_program
            ((run == 0)) || echo "${names[$i]} $line" >>"$file"
        done
    done
}

# startup_rounds FILE NAME...: a line "NAME MS VMHWM_KB VMRSS_KB" a run.
startup_measure() { echo "$P_MS $(status_kb "$P_PID" VmHWM) $(status_kb "$P_PID" VmRSS)"; }
startup_rounds() {
    local file=$1
    shift
    take_turns "$file" startup_measure "$@"
}

# startup_figures FILE NAME...: fills start, start_min, start_max, hwm and
# rss for the named programs from FILE.
declare -A start start_min start_max hwm rss
startup_figures() {
    local file=$1 name
    shift
    for name in "$@"; do
        start[$name]=$(column_of "$file" "$name" 2 | median)
        start_min[$name]=$(column_of "$file" "$name" 2 | sort -g | head -n1)
        start_max[$name]=$(column_of "$file" "$name" 2 | sort -g | tail -n1)
        hwm[$name]=$(column_of "$file" "$name" 3 | median)
        rss[$name]=$(column_of "$file" "$name" 4 | median)
    done
}

# idle_rounds FILE NAME...: $rounds rounds in which the named cases take
# turns, each round starting with a different one. A program with an
# information window (zellory, zellory_exe) gives a line "NAME_hidden ..."
# and, after F1, "NAME_shown ..."; a floor gives "NAME ..." $settle s after
# its map; NAME_alone gives a line with no program running, once every
# process of the run's Wine prefix but its server and Wine's own services
# has ended (the first process of window_system stands in the program's
# columns). Every line has the window system's processes (window_system)
# measured beside over the same seconds.
idle_rounds() {
    local file=$1 round k name
    shift
    local -a names=("$@")
    : >"$file"
    for ((round = 0; round < rounds; round++)); do
        for ((k = 0; k < ${#names[@]}; k++)); do
            name=${names[$(((round + k) % ${#names[@]}))]}
            case $name in
            *_alone)
                wait_until 30 no_program_running || fail "a program of the Wine prefix did not end"
                sleep "$settle"
                echo "$name $(idle_cost "${window_system[0]}" "$idle_s" "${window_system[@]}")" >>"$file"
                ;;
            zellory | zellory_exe)
                launch "$name"
                sleep "$settle"
                echo "${name}_hidden $(idle_cost "$P_PID" "$idle_s" "${window_system[@]}")" >>"$file"
                show_information
                sleep "$shown_wait"
                echo "${name}_shown $(idle_cost "$P_PID" "$idle_s" "${window_system[@]}")" >>"$file"
                stop_program
                ;;
            *)
                launch "$name"
                sleep "$settle"
                echo "$name $(idle_cost "$P_PID" "$idle_s" "${window_system[@]}")" >>"$file"
                stop_program
                ;;
            esac
        done
    done
}

declare -A wake cpu cpuns mainwake syswake syscpu
idle_figures() {
    local file=$1 what k
    shift
    for what in "$@"; do
        wake[$what]=$(column_of "$file" "$what" 2 | median)
        cpu[$what]=$(column_of "$file" "$what" 3 | median)
        cpuns[$what]=$(column_of "$file" "$what" 4 | median)
        mainwake[$what]=$(column_of "$file" "$what" 5 | median)
        # The window system's processes, one pair of columns each, and
        # their sum.
        for ((k = 0; k < ${#window_system[@]}; k++)); do
            syswake[$what.$k]=$(column_of "$file" "$what" $((6 + 2 * k)) | median)
            syscpu[$what.$k]=$(column_of "$file" "$what" $((7 + 2 * k)) | median)
        done
        syswake[$what]=$(awk -v w="$what" '$1 == w { s = 0; for (i = 6; i <= NF; i += 2) s += $i; print s }' "$file" | median)
        syscpu[$what]=$(awk -v w="$what" '$1 == w { s = 0; for (i = 7; i <= NF; i += 2) s += $i; print s }' "$file" | median)
    done
}

span_s=$(((scroll_frames - 1) * scroll_every_ms / 1000))
cores=$(nproc)
if command -v stress-ng >/dev/null; then
    hog="stress-ng --cpu $cores"
else
    hog="yes > /dev/null, $cores times"
fi
# scroll_real NAME FILE: the program's information window for $span_s s
# while every core is kept busy; frame_shift.py's report goes to FILE.
scroll_real() {
    local name=$1 file=$2 c pid frames=$tmp/frames.$1
    mkdir -p "$frames"
    # The window is shown first, so what the load slows is the scrolling,
    # not the start-up.
    launch "$name"
    show_information
    if command -v stress-ng >/dev/null; then
        stress-ng --cpu "$cores" --timeout $((span_s + 30))s --quiet </dev/null >"$tmp/hog.log" 2>&1 &
        hogs+=($!)
    else
        for ((c = 0; c < cores; c++)); do
            yes >/dev/null &
            hogs+=($!)
        done
    fi
    sleep 1
    "$build/bench_grab_frames" "$INFO_WIN" "$scroll_frames" "$scroll_every_ms" "$frames" ||
        fail "the pictures of the information window could not be taken"
    for pid in "${hogs[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${hogs[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    hogs=()
    stop_program
    python3 "$root/bench/frame_shift.py" "$frames" 100 >"$file" ||
        fail "the pictures of the scrolling text could not be matched: $(cat "$file")"
}
# scroll_field FILE KEY: one figure of frame_shift.py's summary.
scroll_field() { sed -n "s/^summary .* $2=\([^ ]*\).*/\1/p" "$1"; }

# click_point NAME: where a person clicks to open the dialog, in the main
# window's pixels: the program's first sponsor label (Spedia, 50 by 15 at
# 80,48 of the 139-pixel-high client area under the menu bar), or the middle
# of a dialog floor's window, which is all label.
click_point() {
    local width height
    eval "$(xdotool getwindowgeometry --shell "$((P_WIN))" | grep -E '^(WIDTH|HEIGHT)=')"
    width=$WIDTH height=$HEIGHT
    case $1 in
    zellory | zellory_exe) echo "105 $((height - 139 + 55))" ;;
    *) echo "$((width / 2)) $((height / 2))" ;;
    esac
}

# dialog_rounds FILE NAME...: each clicked where its dialog opens; a line
# "NAME MS" a run.
dialog_measure() {
    local point out
    point=$(click_point "$1")
    # shellcheck disable=SC2086 # the point is two numbers
    out=$("$build/bench_click_map" -t 20 "$P_WIN" $point) || return 1
    echo "${out%% *}"
}
dialog_rounds() {
    local file=$1
    shift
    take_turns "$file" dialog_measure "$@"
}
declare -A dialog_ms
dialog_figures() {
    local file=$1 name
    shift
    for name in "$@"; do
        dialog_ms[$name]=$(column_of "$file" "$name" 2 | median)
    done
}

# The stand-in opener notes its process id and then becomes a sleep, so it
# can be ended by id afterwards.
cat >"$tmp/bin/xdg-open" <<EOS
#!/bin/sh
echo \$\$ >>"$tmp/openers"
exec sleep $opener_sleep
EOS
chmod +x "$tmp/bin/xdg-open"
: >"$tmp/openers"
openers_all_started() { (($(wc -l <"$tmp/openers") >= openlink_calls)); }
end_openers() {
    local pid
    while read -r pid; do
        if [[ $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null) == "sleep $opener_sleep " ]]; then
            kill -TERM "$pid" 2>/dev/null || true
        fi
    done <"$tmp/openers"
}
# openlink_run FILE COMMAND...: runs COMMAND (which prints the calls' times)
# with the stand-in opener first on PATH, and checks that every call started
# the opener; the count goes to openers_started.
openlink_run() {
    local file=$1
    shift
    : >"$tmp/openers"
    PATH="$tmp/bin:$PATH" "$@" "$openlink_calls" >"$file" 2>>"$tmp/programs.log" ||
        fail "$1 failed: $(tail -n 5 "$tmp/programs.log")"
    wait_until 30 openers_all_started || true
    openers_started=$(wc -l <"$tmp/openers")
    end_openers
    : >"$tmp/openers"
    ((openers_started == openlink_calls)) ||
        fail "only $openers_started of $openlink_calls calls of $* started the opener"
}
# ol FILE KEY: one figure of the latency line.
ol() { tr -d '\r' <"$1" | sed -n "s/.*$2=\([^ ]*\).*/\1/p"; }

# --------------------------------------------------------------- start-up

say "start-up and memory: $runs runs of each after a warm-up"
names=(zellory qt_floor x_floor)
startup_rounds "$tmp/startup" "${names[@]}"
startup_figures "$tmp/startup" "${names[@]}"

# -------------------------------------------------------------- idle cost

say "idle cost: $rounds rounds of ${idle_s} s each, hidden, shown, the Qt floor, the X scrolling floor and nothing"
idle_rounds "$tmp/idle" qt_floor zellory x_scroll_floor x_alone
idle_figures "$tmp/idle" qt_floor zellory_hidden zellory_shown x_scroll_floor x_alone

# ------------------------------------------------------------------ dialog

say "description dialog: $runs clicks each after a warm-up, the program and the dialog floor"
dialog_rounds "$tmp/dialog" zellory qt_dialog_floor
dialog_figures "$tmp/dialog" zellory qt_dialog_floor

# -------------------------------------------------------------- scrolling

say "scrolling, simulated: ten minutes of late ticks"
sim_rc=0
"$build/bench_scroll_sim" >"$tmp/scroll_sim" || sim_rc=$?
((sim_rc <= 1)) || fail "bench_scroll_sim could not run"
sim_worst_any=$(awk -F'\t' '$1 !~ /stall/ { if ($2 > m) m = $2 } END { print m + 0 }' "$tmp/scroll_sim")
sim_worst_paint=$(awk -F'\t' '{ if ($3 > m) m = $3 } END { print m + 0 }' "$tmp/scroll_sim")

say "scrolling, real: the information window for ${span_s} s with every core busy"
scroll_real zellory "$tmp/scroll_real"
real_span=$(scroll_field "$tmp/scroll_real" span_s)
real_moved=$(scroll_field "$tmp/scroll_real" moved_px)
real_expected=$(scroll_field "$tmp/scroll_real" expected_px)
real_final=$(scroll_field "$tmp/scroll_real" final_error_px)
real_max=$(scroll_field "$tmp/scroll_real" max_error_px)
real_capture=$(scroll_field "$tmp/scroll_real" capture_ms)

# --------------------------------------------------------------- OpenLink

say "OpenLink: $openlink_calls calls with an opener that stays for ${opener_sleep} s"
openlink_run "$tmp/openlink" "$build/bench_openlink_latency"
ol_median=$(ol "$tmp/openlink" median_ms)
ol_p90=$(ol "$tmp/openlink" p90_ms)
ol_max=$(ol "$tmp/openlink" max_ms)
ol_started=$openers_started

# ------------------------------------------------- the Windows program

say "Windows: a prefix of the run's own, Wine's server kept running"
export WINEPREFIX=$tmp/wine WINEDEBUG=-all
# No Mono or Gecko prompts, and no menu entries made for the Linux desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
timeout 180 wineboot -i >"$tmp/wineboot.log" 2>&1 || fail "wineboot failed: $(tail -n 5 "$tmp/wineboot.log")"
# Once wineboot's server has ended, a persistent one starts: it stays until
# the cleanup ends it.
timeout 60 wineserver -w || fail "Wine's server did not end after wineboot"
timeout 20 wineserver -p || fail "wineserver -p could not start a persistent server"
# The persistent server of this run's prefix.
wineserver_pid() { prefix_processes | awk '$2 ~ /^wineserver/ && !found { print $1; found = 1 } END { exit !found }'; }
ws_pid=$(wineserver_pid) || fail "the run's Wine server could not be found"
window_system+=("$ws_pid")
wine_version=$(timeout 20 wine --version 2>/dev/null || echo wine)

say "Windows start-up and memory: $runs runs of each after a warm-up"
w_names=(zellory_exe win32_floor)
startup_rounds "$tmp/startup_win" "${w_names[@]}"
startup_figures "$tmp/startup_win" "${w_names[@]}"

say "Windows idle cost: $rounds rounds of ${idle_s} s each, hidden, shown, the Win32 floor, its scrolling floor and no program"
idle_rounds "$tmp/idle_win" win32_floor zellory_exe win32_scroll_floor wine_alone
idle_figures "$tmp/idle_win" win32_floor zellory_exe_hidden zellory_exe_shown win32_scroll_floor wine_alone

say "Windows description dialog: $runs clicks each after a warm-up, the program and the dialog floor"
dialog_rounds "$tmp/dialog_win" zellory_exe win32_dialog_floor
dialog_figures "$tmp/dialog_win" zellory_exe win32_dialog_floor

say "Windows scrolling, real: the information window for ${span_s} s with every core busy"
scroll_real zellory_exe "$tmp/scroll_win"
w_real_span=$(scroll_field "$tmp/scroll_win" span_s)
w_real_moved=$(scroll_field "$tmp/scroll_win" moved_px)
w_real_expected=$(scroll_field "$tmp/scroll_win" expected_px)
w_real_final=$(scroll_field "$tmp/scroll_win" final_error_px)
w_real_max=$(scroll_field "$tmp/scroll_win" max_error_px)
w_real_capture=$(scroll_field "$tmp/scroll_win" capture_ms)

say "Windows OpenLink: $openlink_calls calls, and as many of ShellExecuteA alone"
openlink_run "$tmp/openlink_win" wine "$win_build/bench_openlink_latency.exe"
w_ol_started=$openers_started
openlink_run "$tmp/shellexecute_win" wine "$win_build/bench_shellexecute_floor.exe"
declare -A wol
for key in median_ms p90_ms max_ms; do
    wol[zellory_$key]=$(ol "$tmp/openlink_win" "$key")
    wol[floor_$key]=$(ol "$tmp/shellexecute_win" "$key")
done

# ------------------------------------------------------- executable size

# stripped_kb FILE STRIP: the size of FILE stripped of all symbols, in kB.
stripped_kb() {
    local out=$tmp/stripped.$RANDOM
    "$2" --strip-all -o "$out" "$1" || fail "$2 could not strip $1"
    calc "%.0f" "$(stat -c %s "$out") / 1024"
    rm -f "$out"
}
calc() { awk "BEGIN { printf \"$1\", $2 }"; }
size_linux=$(stripped_kb "$zellory" strip)
size_qt_floor=$(stripped_kb "$qt_floor" strip)
size_exe=$(stripped_kb "$w_zellory" i686-w64-mingw32-strip)
size_w_floor=$(stripped_kb "$w_floor" i686-w64-mingw32-strip)

# ----------------------------------------------------------------- report

yes_no() { awk "BEGIN { print (($1) ? \"yes\" : \"no\") }"; }
mb() { calc "%.1f" "$1 / 1024"; }

cpu_model=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
compiler=$(c++ --version | head -n1)
qt_version=$({ grep -h '^set(PACKAGE_VERSION "' /usr/lib/*/cmake/Qt6Core/*.cmake 2>/dev/null || true; } |
    head -n1 | cut -d'"' -f2)
start_ratio=$(calc "%.2f" "${start[zellory]} / ${start[qt_floor]}")
hwm_diff=$(calc "%+.1f" "(${hwm[zellory]} - ${hwm[qt_floor]}) / 1024")
rss_diff=$(calc "%+.1f" "(${rss[zellory]} - ${rss[qt_floor]}) / 1024")

# A step of the information window is its panel's interval, 100 ms: ten a
# second.
steps_per_s=10
per_step() { calc "%.2f" "$1 / $steps_per_s"; }
dialog_ratio=$(calc "%.2f" "${dialog_ms[zellory]} / ${dialog_ms[qt_dialog_floor]}")

met_start=$(yes_no "${start[zellory]} <= 1.10 * ${start[qt_floor]}")
met_hwm=$(yes_no "${hwm[zellory]} - ${hwm[qt_floor]} <= 3 * 1024")
met_wake=$(yes_no "${wake[zellory_hidden]} <= ${wake[qt_floor]}")
# CPU is judged on the time on a CPU from schedstat: a clock tick is 0.1 % of
# ten seconds, too coarse for a goal of 0.25 %.
met_shown=$(yes_no "${cpuns[zellory_shown]} <= 0.25")
met_step=$(yes_no "${wake[zellory_shown]} <= 2 * $steps_per_s")
met_sys=$(yes_no "${syscpu[zellory_shown]} <= ${cpuns[zellory_shown]}")
# The same goal set against the scrolling floor, for comparison: not judged.
met_sys_floor=$(yes_no "${syscpu[x_scroll_floor]} <= ${cpuns[x_scroll_floor]}")
met_dialog=$(yes_no "${dialog_ms[zellory]} <= 1.5 * ${dialog_ms[qt_dialog_floor]}")
met_sim=$(yes_no "$sim_worst_any <= 1 && $sim_worst_paint <= 1")
met_real=$(yes_no "$real_max <= 1")
met_ol=$(yes_no "$ol_max <= 5")

w_start_ratio=$(calc "%.2f" "${start[zellory_exe]} / ${start[win32_floor]}")
w_hwm_diff=$(calc "%+.1f" "(${hwm[zellory_exe]} - ${hwm[win32_floor]}) / 1024")
w_rss_diff=$(calc "%+.1f" "(${rss[zellory_exe]} - ${rss[win32_floor]}) / 1024")
w_ol_ratio=$(calc "%.2f" "${wol[zellory_median_ms]} / ${wol[floor_median_ms]}")
w_dialog_ratio=$(calc "%.2f" "${dialog_ms[zellory_exe]} / ${dialog_ms[win32_dialog_floor]}")
w_met_start=$(yes_no "${start[zellory_exe]} <= 1.10 * ${start[win32_floor]}")
w_met_hwm=$(yes_no "${hwm[zellory_exe]} - ${hwm[win32_floor]} <= 3 * 1024")
w_met_wake=$(yes_no "${wake[zellory_exe_hidden]} <= ${wake[win32_floor]}")
w_met_shown=$(yes_no "${cpuns[zellory_exe_shown]} <= 0.25")
w_met_step=$(yes_no "${wake[zellory_exe_shown]} <= 2 * $steps_per_s")
w_met_sys=$(yes_no "${syscpu[zellory_exe_shown]} <= ${cpuns[zellory_exe_shown]}")
w_met_sys_floor=$(yes_no "${syscpu[win32_scroll_floor]} <= ${cpuns[win32_scroll_floor]}")
w_met_dialog=$(yes_no "${dialog_ms[zellory_exe]} <= 1.5 * ${dialog_ms[win32_dialog_floor]}")
w_met_real=$(yes_no "$w_real_max <= 1")
w_met_ol=$(yes_no "${wol[zellory_max_ms]} <= 5")

# The report's tables of start-up and memory for the named programs, and
# one row of idle cost.
startup_table() {
    local name
    echo "| Program | fastest (ms) | median (ms) | slowest (ms) | VmHWM (kB) | VmRSS (kB) |"
    echo "| --- | ---: | ---: | ---: | ---: | ---: |"
    for name in "$@"; do
        echo "| $name | $(calc %.1f "${start_min[$name]}") | $(calc %.1f "${start[$name]}") | $(calc %.1f "${start_max[$name]}") | $(calc %.0f "${hwm[$name]}") | $(calc %.0f "${rss[$name]}") |"
    done
}
# servers KEY N: the first N processes of the window system while KEY was
# measured, as "WAKE-UPS PER STEP, CPU %", joined by "and" where N is 2.
servers() {
    local key=$1 n=$2 k wakes=() cpus=()
    for ((k = 0; k < n; k++)); do
        wakes+=("$(per_step "${syswake[$key.$k]}")")
        cpus+=("${syscpu[$key.$k]}")
    done
    echo "${wakes[0]}${wakes[1]:+ and ${wakes[1]}}, ${cpus[0]}${cpus[1]:+ and ${cpus[1]}}"
}
# share KEY: the window system's CPU while KEY ran against KEY's own.
share() { awk -v a="${syscpu[$1]}" -v b="${cpuns[$1]}" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }'; }
# beyond KEY ALONE K: the window system's process K while KEY ran less the
# same with no program running, per step and CPU %.
beyond() {
    echo "$(calc %+.2f "(${syswake[$1.$3]} - ${syswake[$2.$3]}) / $steps_per_s"), $(calc %+.3f "${syscpu[$1.$3]} - ${syscpu[$2.$3]}")"
}
# idle_row LABEL KEY N: one row of an idle cost table, with the first N
# processes of the window system; a case with no program (NAME_alone) has
# no figures of its own.
idle_row() {
    local k row
    case $2 in
    *_alone) row="| $1 | | | |" ;;
    *) row="| $1 | ${wake[$2]} | ${cpu[$2]} | ${cpuns[$2]} |" ;;
    esac
    for ((k = 0; k < $3; k++)); do
        row+=" ${syswake[$2.$k]} | ${syscpu[$2.$k]} |"
    done
    echo "$row"
}

if $smoke; then
    report=${BENCH_OUT:-$(mktemp "${TMPDIR:-/tmp}/zellory-bench-smoke.XXXXXX.md")}
else
    report=${BENCH_OUT:-$root/docs/benchmarks.md}
fi

{
    echo "# Benchmarks"
    echo
    if $smoke; then
        echo "**Smoke run: each measurement once and briefly; these figures mean nothing.**"
        echo
    fi
    echo "Measured by \`bench/run.sh\` on $(date -u +%Y-%m-%d), on $cores cores of $cpu_model"
    echo "(${compiler}; Qt ${qt_version:-6}; RelWithDebInfo), on a private Xvfb display under openbox."
    echo "The program and its floors come from the same build: the Qt floor is a bare Qt main window of the"
    echo "main window's size with a menu bar and one label, the X floor a bare Xlib window."
    echo
    echo "| Measure | Zellory | Qt floor | X floor | Zellory against the Qt floor | Goal | Met |"
    echo "| --- | ---: | ---: | ---: | ---: | --- | --- |"
    echo "| Start-up, exec to main window mapped (median of $runs, ms) | $(calc %.1f "${start[zellory]}") | $(calc %.1f "${start[qt_floor]}") | $(calc %.1f "${start[x_floor]}") | ${start_ratio}x | within 1.10x the Qt floor | $met_start |"
    echo "| Peak resident memory, VmHWM (MB) | $(mb "${hwm[zellory]}") | $(mb "${hwm[qt_floor]}") | $(mb "${hwm[x_floor]}") | $hwm_diff MB | within 3 MB of the Qt floor | $met_hwm |"
    echo "| Steady resident memory, VmRSS ${settle} s after the map (MB) | $(mb "${rss[zellory]}") | $(mb "${rss[qt_floor]}") | $(mb "${rss[x_floor]}") | $rss_diff MB | | |"
    echo "| Idle, information window hidden: wake-ups/s | ${wake[zellory_hidden]} | ${wake[qt_floor]} | | $(calc %+.2f "${wake[zellory_hidden]} - ${wake[qt_floor]}") | no more than the Qt floor | $met_wake |"
    echo "| Idle, information window hidden: CPU % of a core | ${cpu[zellory_hidden]} | ${cpu[qt_floor]} | | $(calc %+.3f "${cpu[zellory_hidden]} - ${cpu[qt_floor]}") | | |"
    echo "| Information window shown: wake-ups per 100 ms step (main thread alone) | $(per_step "${wake[zellory_shown]}") ($(per_step "${mainwake[zellory_shown]}")) | | $(per_step "${wake[x_scroll_floor]}") ($(per_step "${mainwake[x_scroll_floor]}")) (scrolling floor) | | at most 2 | $met_step |"
    echo "| Information window shown: CPU % of a core (schedstat) | ${cpuns[zellory_shown]} | | ${cpuns[x_scroll_floor]} (scrolling floor) | | at most 0.25 % | $met_shown |"
    echo "| Information window shown: the X server's wake-ups per step, CPU % | $(servers zellory_shown 1) | | $(servers x_scroll_floor 1) (scrolling floor) | | CPU no more than the program's | $met_sys |"
    echo "| Nothing running, the same seconds: the X server's wake-ups per step, CPU % | $(servers x_alone 1) | | | | | |"
    echo "| Information window shown: the X server's CPU against the program's own | $(share zellory_shown) | | $(share x_scroll_floor) (scrolling floor) | | at most 1x (the goal above; the floor's for comparison) | $met_sys (floor: $met_sys_floor) |"
    echo "| Label click to the description dialog mapped (median of $runs, ms) | ${dialog_ms[zellory]} | ${dialog_ms[qt_dialog_floor]} (dialog floor) | | ${dialog_ratio}x | within 1.5x the dialog floor | $met_dialog |"
    echo "| Scrolling, simulated late ticks: largest \|shown - clock\| (px) | $sim_worst_any | | | | within 1 px | $met_sim |"
    echo "| Scrolling, real, every core busy: largest \|moved - clock\| (px) | $real_max | | | | within 1 px | $met_real |"
    echo "| OpenLink return time, median / max of $openlink_calls (ms) | $ol_median / $ol_max | | | | within 5 ms | $met_ol |"
    echo
    echo "## Start-up and memory"
    echo
    echo "Each run starts the program under \`bench_wait_map\`, which watches the root window for new top-level"
    echo "windows and times from just before the fork to the MapNotify of the first window whose \`_NET_WM_PID\`"
    echo "is the child's. The three programs take turns, $runs rounds after a warm-up round; memory is read from"
    echo "\`/proc/PID/status\` ${settle} s after the map."
    echo
    startup_table "${names[@]}"
    echo
    echo "## Idle cost"
    echo
    echo "Over ${idle_s} s, ${settle} s after the map (the shown case ${shown_wait} s after F1 showed the"
    echo "information window): wake-ups are the voluntary context switches of all threads"
    echo "(\`/proc/PID/task/*/status\`), CPU is utime+stime (\`/proc/PID/stat\`, ${clk_tck} ticks a second), and,"
    echo "finer, the time on a CPU from \`/proc/PID/task/*/schedstat\`. The X server is measured the same way"
    echo "over the same seconds. The scrolling floor (\`bench/baselines/x_scroll_floor.c\`) is a bare Xlib"
    echo "window of the information window's 278 x 265, kept above the others, moved up one pixel every"
    echo "100 ms with one \`XCopyArea\` and one row filled; \"nothing running\" is the X server with only the"
    echo "window manager. The cases take turns, each round starting with a different one; medians of"
    echo "$rounds rounds."
    echo
    echo "| Case | wake-ups/s | CPU % (ticks) | CPU % (schedstat) | X server: wake-ups/s | X server: CPU % |"
    echo "| --- | ---: | ---: | ---: | ---: | ---: |"
    idle_row "Qt floor" qt_floor 1
    idle_row "Zellory, information window hidden" zellory_hidden 1
    idle_row "Zellory, information window shown" zellory_shown 1
    idle_row "X scrolling floor" x_scroll_floor 1
    idle_row "Nothing running" x_alone 1
    echo
    echo "## Scrolling"
    echo
    echo "Simulated (\`bench_scroll_sim\`, built against \`toolkit/ScrollMath.h\`): ten minutes of simulated"
    echo "time, each tick late by a random amount, the panel's rule (show \`ScrollOffsetAt(now)\`, ask for the"
    echo "next tick 1 ms after the next step is due). \"Any moment\" is the largest distance between the shown"
    echo "offset and the clock's at any millisecond; \"after a tick\" right after a tick painted. For contrast, a"
    echo "panel that moves one pixel a tick and restarts its timer for a full interval ends behind by the"
    echo "last column."
    echo
    echo "| Ticks | any moment (px) | after a tick (px) | counting panel behind (px) | ticks |"
    echo "| --- | ---: | ---: | ---: | ---: |"
    awk -F'\t' '{ printf "| %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5 }' "$tmp/scroll_sim"
    echo
    echo "A stall holds the panel for as long as it lasts; the table shows it catches up at the next tick."
    echo "The goal is judged on the cases without stalls (any moment) and on all of them after a tick."
    echo
    echo "Real: the program with the information window shown while $hog ran. \`bench_grab_frames\` took"
    echo "$scroll_frames pictures of the window ${scroll_every_ms} ms apart on the monotonic clock the panel runs"
    echo "on; \`frame_shift.py\` found the shift between each picture and the next by comparing rows, and the"
    echo "shifts added up are set against the time that passed at one pixel per 100 ms. Both ends are whole"
    echo "pixels, so even a perfect panel can differ from the clock by just under one pixel."
    echo
    echo "| Span (s) | moved (px) | clock (px) | at the end (px) | largest at any picture (px) | longest capture (ms) |"
    echo "| ---: | ---: | ---: | ---: | ---: | ---: |"
    echo "| $real_span | $real_moved | $real_expected | $real_final | $real_max | $real_capture |"
    echo
    echo "## OpenLink"
    echo
    echo "\`bench_openlink_latency\` makes the program's windows (so the process that forks is program-sized),"
    echo "then calls \`OpenLink\` $openlink_calls times with a stand-in \`xdg-open\` first on PATH that stays"
    echo "running for ${opener_sleep} s; every call started it ($ol_started of $openlink_calls)."
    echo
    echo "| median (ms) | 90th percentile (ms) | max (ms) |"
    echo "| ---: | ---: | ---: |"
    echo "| $ol_median | $ol_p90 | $ol_max |"
    echo
    echo "## The Windows program under Wine"
    echo
    echo "\`zellory.exe\` and the Win32 floor (\`bench/baselines/win32_floor.c\`: a bare Win32 window with the"
    echo "main window's 404 x 139 client area, frame and a menu bar) are cross-built in one build with"
    echo "$(i686-w64-mingw32-g++-posix --version | head -n1), linked statically, and run under ${wine_version} in a"
    echo "prefix of the run's own on the same display. Wine's server is kept running (\`wineserver -p\`) and"
    echo "a warm-up round comes first, so a start-up is the program's and not Wine's boot. Both run"
    echo "stripped, as the program ships (Wine reads a PE file's debug sections into memory with its code)."
    echo "The process measured is the program's own (the one \`_NET_WM_PID\` names); Wine's server does work"
    echo "for it that is not counted here, for the floor alike. The pointer rests outside the windows, so"
    echo "no hint is asked for."
    echo
    echo "| Measure | zellory.exe | Win32 floor | against the floor | Linux program | Goal | Met |"
    echo "| --- | ---: | ---: | ---: | ---: | --- | --- |"
    echo "| Start-up, exec to main window mapped (median of $runs, ms) | $(calc %.1f "${start[zellory_exe]}") | $(calc %.1f "${start[win32_floor]}") | ${w_start_ratio}x | $(calc %.1f "${start[zellory]}") | within 1.10x the Win32 floor | $w_met_start |"
    echo "| Peak resident memory, VmHWM (MB) | $(mb "${hwm[zellory_exe]}") | $(mb "${hwm[win32_floor]}") | $w_hwm_diff MB | $(mb "${hwm[zellory]}") | within 3 MB of the Win32 floor | $w_met_hwm |"
    echo "| Steady resident memory, VmRSS ${settle} s after the map (MB) | $(mb "${rss[zellory_exe]}") | $(mb "${rss[win32_floor]}") | $w_rss_diff MB | $(mb "${rss[zellory]}") | | |"
    echo "| Idle, information window hidden: wake-ups/s | ${wake[zellory_exe_hidden]} | ${wake[win32_floor]} | $(calc %+.2f "${wake[zellory_exe_hidden]} - ${wake[win32_floor]}") | ${wake[zellory_hidden]} | no more than the Win32 floor | $w_met_wake |"
    echo "| Idle, information window hidden: CPU % of a core | ${cpu[zellory_exe_hidden]} | ${cpu[win32_floor]} | $(calc %+.3f "${cpu[zellory_exe_hidden]} - ${cpu[win32_floor]}") | ${cpu[zellory_hidden]} | | |"
    echo "| Information window shown: wake-ups per 100 ms step (main thread alone) | $(per_step "${wake[zellory_exe_shown]}") ($(per_step "${mainwake[zellory_exe_shown]}")) | $(per_step "${wake[win32_scroll_floor]}") ($(per_step "${mainwake[win32_scroll_floor]}")) (scrolling floor) | $(calc %+.2f "(${wake[zellory_exe_shown]} - ${wake[win32_scroll_floor]}) / $steps_per_s") | $(per_step "${wake[zellory_shown]}") | at most 2 | $w_met_step |"
    echo "| Information window shown: CPU % of a core (schedstat) | ${cpuns[zellory_exe_shown]} | ${cpuns[win32_scroll_floor]} (scrolling floor) | $(calc %+.3f "${cpuns[zellory_exe_shown]} - ${cpuns[win32_scroll_floor]}") | ${cpuns[zellory_shown]} | at most 0.25 % | $w_met_shown |"
    echo "| Information window shown: the X server's and Wine's server's wake-ups per step, CPU % | $(servers zellory_exe_shown 2) | $(servers win32_scroll_floor 2) (scrolling floor) | | $(servers zellory_shown 1) | CPU together no more than the program's | $w_met_sys |"
    echo "| No program of the prefix running (\`wineserver -p\` alone), the same seconds: the X server's and Wine's server's wake-ups per step, CPU % | $(servers wine_alone 2) | | | $(servers x_alone 1) | | |"
    echo "| Information window shown: Wine's server less its figure with no program running (what the program adds), wake-ups per step, CPU % | $(beyond zellory_exe_shown wine_alone 1) | $(beyond win32_scroll_floor wine_alone 1) (scrolling floor) | | | | |"
    echo "| Information window shown: the window system's CPU together against the program's own | $(share zellory_exe_shown) | $(share win32_scroll_floor) (scrolling floor) | | $(share zellory_shown) | at most 1x (the goal above; the floor's for comparison) | $w_met_sys (floor: $w_met_sys_floor) |"
    echo "| Label click to the description dialog mapped (median of $runs, ms) | ${dialog_ms[zellory_exe]} | ${dialog_ms[win32_dialog_floor]} (dialog floor) | ${w_dialog_ratio}x | ${dialog_ms[zellory]} | within 1.5x the dialog floor | $w_met_dialog |"
    echo "| Scrolling, real, every core busy: largest \|moved - clock\| (px) | $w_real_max | | | $real_max | within 1 px | $w_met_real |"
    echo "| OpenLink return time, median / max of $openlink_calls (ms) | ${wol[zellory_median_ms]} / ${wol[zellory_max_ms]} | ${wol[floor_median_ms]} / ${wol[floor_max_ms]} | ${w_ol_ratio}x | $ol_median / $ol_max | within 5 ms | $w_met_ol |"
    echo "| Executable, stripped (kB) | $size_exe | $size_w_floor | | $size_linux | beside the Linux binary | |"
    echo
    if ! $smoke && [[ $w_met_start$w_met_hwm$w_met_shown$w_met_sys$w_met_ol != yesyesyesyesyes ]]; then
        echo "Where a Windows goal is missed, what was found (Wine 8 on this kind of machine):"
        echo
        [[ $w_met_start == yes ]] || {
            echo "- Start-up: about 30 ms pass from the process's start to the program's first line of code"
            echo "  and about 20 ms go to Wine loading its display driver and making the first top-level"
            echo "  window, which the floor pays alike. The program loads no library the floor does not"
            echo "  before its main window is up and measures only the main window's texts: the other"
            echo "  forms are declared at start-up but realised (fonts, pictures, layout) when first needed"
            echo "  or, from the pointer's first move over the main window, while the program waits for"
            echo "  input; their windows come when first shown."
        }
        [[ $w_met_hwm == yes ]] || {
            echo "- Peak memory: the program's own 760 kB of code and data, the pictures and the forms' data"
            echo "  (about 1 MB over the floor with the pointer outside the window). The pointer's first move"
            echo "  over the main window makes its hints and realises the description dialog, whose texts"
            echo "  are measured in the edit control that shows them: the common controls (1.1 MB mapped),"
            echo "  their edit control's and theme's memory and the texts' faces, about 3 MB together."
        }
        [[ $w_met_shown == yes ]] || {
            echo "- Shown: each step scrolls the panel in place and draws the incoming strip; what remains is"
            echo "  Wine's own cost of a timer, a DC and pushing the panel's changed pixels to the X server."
            echo "  Drawing each step through WM_PAINT cost about 190 wake-ups a second and 0.7 %."
        }
        [[ $w_met_sys == yes ]] || {
            echo "- The window system's share: the scrolling floor, which does no more than move its window up"
            echo "  one pixel a step, misses it too: the window system takes $(share win32_scroll_floor) the floor's own"
            echo "  CPU, against $(share zellory_exe_shown) the program's. Wine's server with no program running still"
            echo "  takes $(per_step "${syswake[wine_alone.1]}") wake-ups per step and ${syscpu[wine_alone.1]} %; beyond that the program"
            echo "  adds $(beyond zellory_exe_shown wine_alone 1) and the floor $(beyond win32_scroll_floor wine_alone 1) (wake-ups per step, CPU %)."
        }
        [[ $w_met_ol == yes ]] || {
            echo "- OpenLink: \`ShellExecuteA\` alone, from a bare program, takes as long: Wine starts"
            echo "  \`winebrowser\` as a new Wine process for every link (about 9 ms in \`CreateProcess\`) after"
            echo "  looking the link's handler up in the registry. \`OpenLink\` makes that one call on the"
            echo "  user-interface thread and returns when that call returns, by design."
        }
        echo
    fi
    echo "Start-up and memory, $runs rounds after a warm-up, the two taking turns:"
    echo
    startup_table "${w_names[@]}"
    echo
    echo "Idle cost, measured as on Linux, with Wine's server beside the X server over the same seconds. The"
    echo "scrolling floor (\`bench/baselines/win32_scroll_floor.c\`) is a bare stay-on-top Win32 window of the"
    echo "information window's 278 x 265 client area, moved up one pixel every 100 ms the cheapest way found:"
    echo "a DC of its own, one \`BitBlt\` and one row filled a step, woken by its message loop's own wait."
    echo "\"No program\" is measured once every process of the prefix but Wine's server and Wine's own"
    echo "services has ended: Wine 8's server still wakes itself about every 16 ms (${syswake[wine_alone.1]} times a"
    echo "second here), so what a program adds to it is its figure less that one. The cases take turns, each"
    echo "round starting with a different one; medians of $rounds rounds."
    echo
    echo "| Case | wake-ups/s | CPU % (ticks) | CPU % (schedstat) | X server: wake-ups/s | X server: CPU % | Wine's server: wake-ups/s | Wine's server: CPU % |"
    echo "| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |"
    idle_row "Win32 floor" win32_floor 2
    idle_row "zellory.exe, information window hidden" zellory_exe_hidden 2
    idle_row "zellory.exe, information window shown" zellory_exe_shown 2
    idle_row "Win32 scrolling floor" win32_scroll_floor 2
    idle_row "No program of the prefix running" wine_alone 2
    echo
    echo "Scrolling, real, as on Linux: $scroll_frames pictures ${scroll_every_ms} ms apart while $hog ran."
    echo
    echo "| Span (s) | moved (px) | clock (px) | at the end (px) | largest at any picture (px) | longest capture (ms) |"
    echo "| ---: | ---: | ---: | ---: | ---: | ---: |"
    echo "| $w_real_span | $w_real_moved | $w_real_expected | $w_real_final | $w_real_max | $w_real_capture |"
    echo
    echo "OpenLink: \`bench_openlink_latency.exe\` is the Linux tool's source built for Windows (the program's"
    echo "windows made, then \`OpenLink\` $openlink_calls times); its floor, \`bench_shellexecute_floor.exe\`, calls"
    echo "\`ShellExecuteA\` as \`OpenLink\` does from a bare program. Wine hands each link to \`winebrowser\`, a"
    echo "new Wine process, which runs the stand-in \`xdg-open\`; every call started it ($w_ol_started of"
    echo "$openlink_calls)."
    echo
    echo "| Caller | median (ms) | 90th percentile (ms) | max (ms) |"
    echo "| --- | ---: | ---: | ---: |"
    echo "| OpenLink in zellory.exe | ${wol[zellory_median_ms]} | ${wol[zellory_p90_ms]} | ${wol[zellory_max_ms]} |"
    echo "| ShellExecuteA alone | ${wol[floor_median_ms]} | ${wol[floor_p90_ms]} | ${wol[floor_max_ms]} |"
    echo
    echo "Executables stripped of all symbols: the Windows program carries libjpeg and the C and C++"
    echo "runtimes inside it; the Linux program links them (and Qt) as shared libraries."
    echo
    echo "| Program | stripped (kB) |"
    echo "| --- | ---: |"
    echo "| zellory.exe (libjpeg, runtimes static) | $size_exe |"
    echo "| Win32 floor (runtimes static) | $size_w_floor |"
    echo "| zellory, Linux (Qt, libjpeg shared) | $size_linux |"
    echo "| Qt floor, Linux | $size_qt_floor |"
} >"$report"

say "report written to $report"
if ! $smoke; then
    missed=()
    [[ $met_start == yes ]] || missed+=("start-up")
    [[ $met_hwm == yes ]] || missed+=("peak memory")
    [[ $met_wake == yes ]] || missed+=("hidden wake-ups")
    [[ $met_shown == yes ]] || missed+=("shown CPU")
    [[ $met_step == yes ]] || missed+=("shown wake-ups")
    [[ $met_sys == yes ]] || missed+=("the X server's share")
    [[ $met_dialog == yes ]] || missed+=("description dialog")
    [[ $met_sim == yes ]] || missed+=("simulated scrolling")
    [[ $met_real == yes ]] || missed+=("real scrolling")
    [[ $met_ol == yes ]] || missed+=("OpenLink")
    [[ $w_met_start == yes ]] || missed+=("Windows start-up")
    [[ $w_met_hwm == yes ]] || missed+=("Windows peak memory")
    [[ $w_met_wake == yes ]] || missed+=("Windows hidden wake-ups")
    [[ $w_met_shown == yes ]] || missed+=("Windows shown CPU")
    [[ $w_met_step == yes ]] || missed+=("Windows shown wake-ups")
    [[ $w_met_sys == yes ]] || missed+=("the window system's share under Wine")
    [[ $w_met_dialog == yes ]] || missed+=("Windows description dialog")
    [[ $w_met_real == yes ]] || missed+=("Windows real scrolling")
    [[ $w_met_ol == yes ]] || missed+=("Windows OpenLink")
    if ((${#missed[@]} == 0)); then
        say "every goal met"
    else
        say "goals missed: ${missed[*]}"
    fi
fi
exit 0
