#!/usr/bin/env bash
# Soak run of the real program: on a private Xvfb display under openbox it
# shows the information window (F1), whose text keeps scrolling, and clicks
# the "Greenfield Online" label once a second, so a link is handed to the
# desktop every second. A stand-in xdg-open first on PATH counts the calls
# and exits at once. Every 10 s the program's resident memory, open
# descriptors and threads are sampled; at the end the growth of each is
# reported as a least-squares slope per hour, with the final counts.
#
#   bench/soak.sh [SECONDS]          (default 3600)
#
# ZELLORY_BINARY names the program (default build/zellory, then
# /tmp/rel-build/zellory). SOAK_OUT names a directory to keep the samples and
# logs in (default: a fresh temporary directory, kept and printed at the end).
# Exits 0 when the run completed with the program still alive and every click
# answered by a call of the opener, 1 otherwise, 2 on wrong usage.
set -euo pipefail

seconds=${1:-3600}
[[ $seconds =~ ^[0-9]+$ && $seconds -ge 20 ]] || {
    echo "usage: $0 [SECONDS >= 20]" >&2
    exit 2
}

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
binary=${ZELLORY_BINARY:-}
if [[ -z $binary ]]; then
    for candidate in "$root/build/zellory" /tmp/rel-build/zellory; do
        [[ -x $candidate ]] && binary=$candidate && break
    done
fi
[[ -n $binary && -x $binary ]] || {
    echo "soak: no program found; build it or set ZELLORY_BINARY" >&2
    exit 2
}
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")

for tool in Xvfb openbox xdotool wmctrl xwininfo; do
    command -v "$tool" >/dev/null || {
        echo "soak: $tool is missing (scripts/bootstrap.sh installs it)" >&2
        exit 2
    }
done

out=${SOAK_OUT:-$(mktemp -d "${TMPDIR:-/tmp}/zellory-soak.XXXXXX")}
mkdir -p "$out"/{bin,home,config,cache,runtime}
chmod 700 "$out/runtime"
export HOME=$out/home XDG_CONFIG_HOME=$out/config XDG_CACHE_HOME=$out/cache XDG_RUNTIME_DIR=$out/runtime
unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER XDG_CURRENT_DESKTOP WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=xcb

# The stand-in opener: one line per call, then it exits at once.
cat >"$out/bin/xdg-open" <<EOF
#!/bin/sh
echo "\$1" >>"$out/opener.log"
EOF
chmod 755 "$out/bin/xdg-open"
: >"$out/opener.log"

xvfb_pid='' wm_pid='' app_pid=''
stop() {
    local pid
    for pid in $app_pid $wm_pid $xvfb_pid; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in $app_pid $wm_pid $xvfb_pid; do
        wait "$pid" 2>/dev/null || true
    done
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
    local limit=$(($1 * 10))
    shift
    until "$@"; do
        ((--limit > 0)) || return 1
        sleep 0.1
    done
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$out/display" </dev/null >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 15 grep -q '^[0-9]' "$out/display" || { echo "soak: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$out/display")"
export DISPLAY
openbox --sm-disable </dev/null >"$out/openbox.log" 2>&1 &
wm_pid=$!
wait_for 15 wmctrl -m >/dev/null 2>&1 || { echo "soak: openbox did not start" >&2; exit 1; }

PATH="$out/bin:$PATH" "$binary" </dev/null >"$out/program.log" 2>&1 &
app_pid=$!
main=$(timeout 10 xdotool search --sync --onlyvisible --name '^Zellory$' | head -n1) ||
    { echo "soak: no main window" >&2; exit 1; }
wait_for 5 test "$(xdotool getactivewindow 2>/dev/null)" = "$main" ||
    { echo "soak: the main window never became active" >&2; exit 1; }

xdotool key F1
help=$(timeout 5 xdotool search --sync --onlyvisible --name '^Information$' | head -n1) ||
    { echo "soak: F1 showed no information window" >&2; exit 1; }
# The information window stays on top and opens over the label; it is moved
# aside so the clicks reach the main window while its text goes on scrolling.
xdotool windowmove --sync "$help" 700 400

# Where the label is: client position 232+10, 72+6 below the menu bar, whose
# height is what the window has above its 139-pixel client area.
geometry() { xwininfo -id "$main" | awk -F: -v k="$1" '$1 ~ k { gsub(/ /, "", $2); print $2 }'; }
gx=$(geometry 'Absolute upper-left X') gy=$(geometry 'Absolute upper-left Y') gh=$(geometry '^ *Height')
menu_h=$((gh - 139))
xdotool mousemove --sync $((gx + 232 + 10)) $((gy + menu_h + 72 + 6))

# Samples: seconds since start, VmRSS (kB), descriptors, threads.
sample() {
    local t=$1 rss threads fds
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status")
    threads=$(awk '/^Threads:/ { print $2 }' "/proc/$app_pid/status")
    fds=$(find "/proc/$app_pid/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)
    printf '%d %s %s %s\n' "$t" "$rss" "$fds" "$threads" >>"$out/samples.txt"
}

echo "soak: $binary for $seconds s on $DISPLAY, files in $out"
: >"$out/samples.txt"
clicks=0
start=$SECONDS
sample 0
next_sample=10
while ((SECONDS - start < seconds)); do
    kill -0 "$app_pid" 2>/dev/null || { echo "soak: the program ended after $((SECONDS - start)) s" >&2; exit 1; }
    xdotool click 1
    clicks=$((clicks + 1))
    if ((SECONDS - start >= next_sample)); then
        sample $((SECONDS - start))
        next_sample=$((next_sample + 10))
    fi
    sleep 1
done
sample $((SECONDS - start))
help_visible=$(xdotool search --onlyvisible --name '^Information$' 2>/dev/null | wc -l)
sleep 2  # the last openers finish writing
calls=$(wc -l <"$out/opener.log")

# Least-squares slope of column $1 against time, per hour.
slope() {
    awk -v c="$1" '{ n++; x = $1; y = $c; sx += x; sy += y; sxx += x * x; sxy += x * y }
        END { d = n * sxx - sx * sx; printf "%.1f", (d > 0 ? (n * sxy - sx * sy) / d * 3600 : 0) }' "$out/samples.txt"
}
read -r _ rss0 fds0 thr0 < <(head -n1 "$out/samples.txt")
read -r tN rssN fdsN thrN < <(tail -n1 "$out/samples.txt")
{
    echo "duration_s $tN"
    echo "samples $(wc -l <"$out/samples.txt")"
    echo "clicks $clicks"
    echo "opener_calls $calls"
    echo "information_window_visible $help_visible"
    echo "rss_kB first $rss0 last $rssN slope_kB_per_hour $(slope 2)"
    echo "fds first $fds0 last $fdsN slope_per_hour $(slope 3)"
    echo "threads first $thr0 last $thrN slope_per_hour $(slope 4)"
} | tee "$out/report.txt"

# Every click opens one link; a click the program missed, or an opener that
# was not started, shows as a shortfall.
((calls == clicks && help_visible >= 1)) || { echo "soak: FAILED (see $out)" >&2; exit 1; }
echo "soak: done"
