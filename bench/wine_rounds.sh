#!/usr/bin/env bash
# Start-up, peak memory and the description dialog of the Windows program
# against their floors under Wine, alone and many times, the programs taking
# turns, as bench/run.sh measures them (Wine's server kept running, a
# warm-up round, stripped programs), for trying a change quickly.
#
#   bench/wine_rounds.sh WIN_BUILD LINUX_BUILD [ROUNDS] [start|dialog|both]
#
# WIN_BUILD is a build of bench/ with the MinGW toolchain, LINUX_BUILD one
# for Linux that has bench_wait_map and bench_click_map. DISPLAY must name a
# display with a window manager, WINEPREFIX a prefix whose server is kept
# running (wineserver -p). Prints a line a run, "NAME MS VMHWM_KB", then the
# medians.
set -euo pipefail
win=$1 lin=$2 rounds=${3:-20} what=${4:-both}
: "${DISPLAY:?}" "${WINEPREFIX:?}"
export WINEDEBUG=${WINEDEBUG:--all}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/s"
for exe in zellory/zellory.exe bench_win32_floor.exe bench_win32_dialog_floor.exe; do
    i686-w64-mingw32-strip --strip-all -o "$tmp/s/$(basename "$exe")" "$win/$exe"
done

gone() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }
    [[ ${stat%% *} == Z ]]
}
# run NAME EXE MODE: one start, then (dialog) one click; prints the figures.
run() {
    local name=$1 exe=$2 mode=$3 out=$tmp/out ms pid win waiter x y i
    rm -f "$out"
    # A start with the pointer over where the window comes up makes the
    # hints (and loads the common controls) at once: it rests in a corner,
    # as in bench/run.sh, and a click takes it to the label.
    xdotool mousemove 0 0
    "$lin/bench_wait_map" -t 20 -o "$out" wine "$exe" </dev/null >/dev/null 2>&1 &
    waiter=$!
    until [[ -s $out ]]; do
        gone "$waiter" && { echo "$name: no window" >&2; return 1; }
        sleep 0.005
    done
    read -r ms pid win <"$out"
    if [[ $mode == start ]]; then
        sleep 0.3
        echo "$name $ms $(awk '$1 == "VmHWM:" { print $2 }' "/proc/$pid/status")"
    else
        sleep 0.5
        eval "$(xdotool getwindowgeometry --shell "$((win))" | grep -E '^(WIDTH|HEIGHT)=')"
        if [[ $name == zellory ]]; then x=105 y=$((HEIGHT - 139 + 55)); else x=$((WIDTH / 2)) y=$((HEIGHT / 2)); fi
        echo "$name-dialog $("$lin/bench_click_map" -t 20 "$win" "$x" "$y" | cut -d' ' -f1)"
    fi
    kill -TERM "$pid" 2>/dev/null || true
    for ((i = 0; i < 500; i++)); do gone "$waiter" && break; sleep 0.01; done
    gone "$waiter" || kill -KILL "$pid" 2>/dev/null || true
    wait "$waiter" 2>/dev/null || true
}

: >"$tmp/lines"
# turn ROUND MODE FLOOR: the program and the floor, each first every other
# round; the warm-up round (0) is left out of the figures.
turn() {
    local r=$1 mode=$2 floor=$3 order n exe line
    if (($1 % 2)); then order="floor zellory"; else order="zellory floor"; fi
    for n in $order; do
        [[ $n == floor ]] && exe=$tmp/s/$floor || exe=$tmp/s/zellory.exe
        line=$(run "$n" "$exe" "$mode")
        ((r == 0)) || { echo "$line"; echo "$line" >>"$tmp/lines"; }
    done
}
for ((r = 0; r <= rounds; r++)); do
    [[ $what == dialog ]] || turn "$r" start bench_win32_floor.exe
    [[ $what == start ]] || turn "$r" dialog bench_win32_dialog_floor.exe
done
echo "medians:"
for n in zellory floor zellory-dialog floor-dialog; do
    grep -q "^$n " "$tmp/lines" || continue
    ms=$(awk -v n="$n" '$1 == n { print $2 }' "$tmp/lines" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
    kb=$(awk -v n="$n" '$1 == n && NF > 2 { print $3 }' "$tmp/lines" | sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
    echo "$n ms=$ms${kb:+ hwm_kb=$kb}"
done
