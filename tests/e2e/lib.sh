# Helpers for run.sh: a private X display with a window manager, the program
# started and stopped under it, the stand-in opener's records, and the window
# facts the cases check. Sourced, not run; expects `set -euo pipefail`.
#
# Every wait is a polling loop with a limit, never a fixed sleep, so a slow
# machine only makes the run slower, and a broken program fails instead of
# hanging.

# ---------------------------------------------------------------- reporting

e2e_say() { printf '%s\n' "$*"; }
e2e_note() { printf '    %s\n' "$*"; }

# Ends the current case (a subshell, see run_case in run.sh) as failed.
e2e_fail() {
    printf '    reason: %s\n' "$*"
    exit 1
}

# ------------------------------------------------------------------ waiting

# Milliseconds since some fixed point, without starting a process.
e2e_now_ms() { local t=${EPOCHREALTIME/./}; echo $((t / 1000)); }

e2e_ms() { awk -v s="$1" 'BEGIN { printf "%d", s * 1000 }'; }

# e2e_wait_until SECONDS COMMAND...: runs COMMAND every 50 ms until it
# succeeds; fails once SECONDS have passed without success.
e2e_wait_until() {
    local limit start
    limit=$(e2e_ms "$1")
    shift
    start=$(e2e_now_ms)
    until "$@"; do
        (($(e2e_now_ms) - start >= limit)) && return 1
        sleep 0.05
    done
    return 0
}

# e2e_holds SECONDS COMMAND...: checks that COMMAND keeps succeeding for
# SECONDS (a fraction is fine). Used only to see that something does NOT
# happen, where no later event could tell us it has been ruled out.
e2e_holds() {
    local limit start
    limit=$(e2e_ms "$1")
    shift
    start=$(e2e_now_ms)
    while "$@"; do
        (($(e2e_now_ms) - start >= limit)) && return 0
        sleep 0.05
    done
    return 1
}

# ------------------------------------------------------------ environment

# e2e_deployer_value SOURCE_DIR NAME: the text of the constant NAME in the
# deployer's values of the source tree, from which the expected links are
# built; ends the run with status 2 when it is not there.
e2e_deployer_value() {
    local value
    value=$(sed -n "s/.*[^A-Za-z0-9_]$2 = \"\([^\"]*\)\";.*/\1/p" "$1/forms/DeployerValues.h" | head -n1)
    [[ -n $value ]] || {
        e2e_say "e2e: cannot read $2 from $1/forms/DeployerValues.h" >&2
        exit 2
    }
    printf '%s\n' "$value"
}

# shellcheck source=tests/require_tools.sh
source "$(dirname "${BASH_SOURCE[0]}")/../require_tools.sh"
e2e_require_tools() { require_tools e2e "$@"; }

# Takes the program under test from a script's argument, as an absolute
# path in E2E_BINARY; a path that is no executable file ends the script with
# status 2 (wrong usage), naming the script.
e2e_take_binary() {
    local script=$1 path=$2
    [[ -x $path && -f $path ]] || { e2e_say "$script: $path is not an executable file" >&2; exit 2; }
    E2E_BINARY=$(cd "$(dirname "$path")" && pwd)/$(basename "$path")
}

# Makes the private temporary directory and points the desktop's notion of
# home and configuration into it, so neither openbox nor Qt reads or writes
# anything of the user's, and two runs never share a file.
e2e_make_tmp() {
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/zellory-e2e.XXXXXX")
    mkdir -p "$E2E_TMP/home" "$E2E_TMP/config" "$E2E_TMP/cache" "$E2E_TMP/runtime" \
        "$E2E_TMP/data" "$E2E_TMP/bin" "$E2E_TMP/shots"
    chmod 700 "$E2E_TMP/runtime"
    export HOME="$E2E_TMP/home"
    export XDG_CONFIG_HOME="$E2E_TMP/config"
    export XDG_CACHE_HOME="$E2E_TMP/cache"
    export XDG_DATA_HOME="$E2E_TMP/data"
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    # No desktop session to talk to: no session bus, no desktop-specific Qt
    # theme, no session manager.
    unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER XDG_CURRENT_DESKTOP XDG_SESSION_TYPE \
        DESKTOP_SESSION QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE WAYLAND_DISPLAY \
        QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI
    export QT_QPA_PLATFORM=xcb
}

# Xvfb writes the display's number and a newline once it listens; a number
# without its newline may still be half written.
e2e_display_ready() {
    [[ -s $E2E_TMP/display ]] && (($(wc -l <"$E2E_TMP/display") >= 1)) &&
        grep -q '^[0-9][0-9]*$' "$E2E_TMP/display"
}
e2e_display_answers() { xprop -root -display "$DISPLAY" _NET_SUPPORTED >/dev/null 2>&1; }

# Starts Xvfb on a display it chooses itself (-displayfd), so parallel runs
# never collide.
e2e_start_x() {
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768x24}" -nolisten tcp 3>"$E2E_TMP/display" \
        </dev/null >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    if ! e2e_wait_until 15 e2e_display_ready; then
        e2e_say "e2e: Xvfb did not start:" >&2
        cat "$E2E_TMP/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$E2E_TMP/display")"
    # A client must get through before the window manager is started on it.
    if ! e2e_wait_until 15 e2e_display_answers; then
        e2e_say "e2e: Xvfb on $DISPLAY does not answer:" >&2
        cat "$E2E_TMP/xvfb.log" >&2
        return 1
    fi
}

# Starts openbox with the default configuration (XDG_CONFIG_HOME is empty)
# and waits until it announces itself as the window manager.
e2e_start_wm() {
    E2E_WM=${1:-openbox}
    case $E2E_WM in
    openbox) openbox --sm-disable </dev/null >"$E2E_TMP/wm.log" 2>&1 & ;;
    *) "$E2E_WM" </dev/null >"$E2E_TMP/wm.log" 2>&1 & ;;
    esac
    E2E_WM_PID=$!
    if ! e2e_wait_until 15 wmctrl -m >/dev/null 2>&1; then
        e2e_say "e2e: $E2E_WM did not start:" >&2
        cat "$E2E_TMP/wm.log" >&2
        return 1
    fi
}

# Ends the running window manager and starts WM in its place.
e2e_switch_wm() {
    e2e_end_pid "$E2E_WM_PID"
    E2E_WM_PID=""
    e2e_wait_until 5 e2e_no_wm || return 1
    e2e_start_wm "$1"
}
e2e_no_wm() { ! wmctrl -m >/dev/null 2>&1; }

# Processes running the stand-in opener of this run (its path is unique to
# the run's temporary directory). The opener is started detached from the
# program, so it is found by its command line.
e2e_opener_pids() {
    local d arg
    local -a args
    for d in /proc/[0-9]*; do
        # Read with builtins only: this runs for every process on the machine.
        args=()
        { mapfile -d '' -t args <"$d/cmdline"; } 2>/dev/null || continue
        for arg in "${args[@]:0:2}"; do
            if [[ $arg == "$E2E_TMP/bin/xdg-open" ]]; then
                printf '%s\n' "${d#/proc/}"
                break
            fi
        done
    done
    return 0
}

e2e_no_openers() { [[ -z $(e2e_opener_pids) ]]; }

# Ends a process we started and waits for it, first politely, then not.
e2e_end_pid() {
    local pid=$1
    [[ -n $pid ]] || return 0
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null || true
    if ! e2e_wait_until 3 e2e_pid_gone "$pid"; then
        kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
}

# Gone or a zombie waiting for us: either way it runs no more.
e2e_pid_gone() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }
    [[ ${stat%% *} == Z ]]
}

e2e_cleanup() {
    local pid
    # A program left by a case that was cut short (its pid file remains).
    if [[ -n ${E2E_TMP:-} && -f $E2E_TMP/program.pid ]]; then
        pid=$(cat "$E2E_TMP/program.pid")
        if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
    if [[ -n ${E2E_TMP:-} ]]; then
        for pid in $(e2e_opener_pids); do
            kill -KILL "$pid" 2>/dev/null || true
        done
    fi
    e2e_end_pid "${E2E_WM_PID:-}"
    e2e_end_pid "${E2E_XVFB_PID:-}"
    if [[ -n ${E2E_TMP:-} && -d $E2E_TMP ]]; then
        if [[ -n ${E2E_KEEP_TMP:-} ]]; then
            e2e_say "e2e: temporary files kept in $E2E_TMP" >&2
        else
            rm -rf "$E2E_TMP"
        fi
    fi
}

# ------------------------------------------------------------- the program

# Starts the program fresh, with the stand-in opener first on PATH, and waits
# for its main window. Sets E2E_PID and E2E_MAIN (the main window's id).
e2e_start_program() {
    : >"$E2E_TMP/opener.log"
    # The pointer is parked in a corner, away from every window, so no
    # tooltip or hover state carries over from the last case.
    e2e_pointer_to 1023 767
    PATH="$E2E_TMP/bin:$PATH" "$E2E_BINARY" </dev/null >>"$E2E_TMP/program.log" 2>&1 &
    E2E_PID=$!
    printf '%s\n' "$E2E_PID" >"$E2E_TMP/program.pid"
    local ids
    ids=$(timeout 10 xdotool search --sync --onlyvisible --name '^Zellory$' 2>/dev/null) ||
        e2e_fail "no visible window titled \"Zellory\" within 10 s"
    E2E_MAIN=$(head -n1 <<<"$ids")
    E2E_MAIN_COUNT=$(wc -l <<<"$ids")
    # Input goes where the window manager put the focus: wait until that is
    # the new window.
    e2e_wait_until 5 e2e_is_active "$E2E_MAIN" ||
        e2e_fail "the main window never became the active window"
}

# Waits (up to SECONDS, default 5) for the program to end; the exit status is
# left in E2E_EXIT. Fails when it keeps running.
e2e_wait_exit() {
    local limit=${1:-5}
    if ! e2e_wait_until "$limit" e2e_pid_gone "$E2E_PID"; then
        return 1
    fi
    E2E_EXIT=0
    wait "$E2E_PID" || E2E_EXIT=$?
    rm -f "$E2E_TMP/program.pid"
    # Whatever it asked to open has been started by now (the program reaps
    # the opener's launcher); let the openers finish writing their records.
    e2e_wait_until 5 e2e_no_openers || e2e_fail "a stand-in opener is still running"
}

# Ends a case: closes the main window as the window manager's close button
# would, expects the program to end, then checks that the opener was called
# once for each LINK given, in this order (none given: never), and last that
# the program ended cleanly.
e2e_finish() {
    wmctrl -i -c "$E2E_MAIN" 2>/dev/null || true
    e2e_wait_exit 5 || e2e_fail "the program did not end within 5 s of closing its main window"
    e2e_check_records "$@"
    e2e_check_clean_exit
}

e2e_check_clean_exit() {
    [[ $E2E_EXIT == 0 ]] || e2e_fail "the program ended with status $E2E_EXIT$( ((E2E_EXIT > 128)) && echo " (signal $((E2E_EXIT - 128)))")"
    e2e_note "the program ended with status 0"
}

# Stops whatever is left of the program after a case, passed or not.
e2e_stop_program() {
    if [[ -n ${E2E_PID:-} ]]; then
        e2e_end_pid "$E2E_PID"
        rm -f "$E2E_TMP/program.pid"
    fi
    local pid
    for pid in $(e2e_opener_pids); do
        kill -KILL "$pid" 2>/dev/null || true
    done
}

# ------------------------------------------------------------------ windows

e2e_is_active() { [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; }

# Visible windows with exactly this title, one id a line.
e2e_windows_titled() {
    local re
    re="^$(sed 's/[][\.*^$()+?{}|]/\\&/g' <<<"$1")\$"
    xdotool search --onlyvisible --name "$re" 2>/dev/null || true
}

e2e_count_titled() {
    local ids
    ids=$(e2e_windows_titled "$1")
    [[ -z $ids ]] && echo 0 || wc -l <<<"$ids"
}

e2e_has_window_titled() { [[ $(e2e_count_titled "$1") -ge 1 ]]; }
e2e_no_window_titled() { [[ $(e2e_count_titled "$1") -eq 0 ]]; }

# The program's windows the window manager manages (the ones a person sees
# in the task list; menus and tooltips are not among them), as "id title".
e2e_program_windows() {
    wmctrl -lp 2>/dev/null | awk -v pid="$E2E_PID" '$3 == pid { id = $1; $1 = $2 = $3 = $4 = ""; sub(/^ +/, ""); print id, $0 }'
}

# Whether one of the program's menus is open: a mapped window of its own of
# a menu's type.
e2e_menu_open() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null); do
        [[ $(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null) == *_MENU* ]] && return 0
    done
    return 1
}

# Waits for one visible window titled TITLE and prints its id.
e2e_wait_window() {
    local title=$1 limit=${2:-5}
    e2e_wait_until "$limit" e2e_has_window_titled "$title" || return 1
    e2e_windows_titled "$title" | head -n1
}

# The top-level window the window manager wrapped around a client window (its
# frame), as a decimal id: what X reports as lying under the pointer.
e2e_frame_of() {
    local w=$1 info root parent
    while true; do
        info=$(xwininfo -tree -id "$w") || return 1
        root=$(sed -n 's/^ *Root window id: \(0x[0-9a-fA-F]*\).*/\1/p' <<<"$info")
        parent=$(sed -n 's/^ *Parent window id: \(0x[0-9a-fA-F]*\).*/\1/p' <<<"$info")
        [[ -n $root && -n $parent ]] || return 1
        if ((parent == root)); then
            echo $((w))
            return 0
        fi
        w=$parent
    done
}

# Window geometry: sets GX GY (absolute position of the client area), GW GH
# (its size) and FL FR FT FB (the frame extents the window manager reports).
e2e_geometry() {
    local info
    info=$(xwininfo -id "$1") || return 1
    GX=$(awk -F: '/Absolute upper-left X/ { gsub(/ /, "", $2); print $2 }' <<<"$info")
    GY=$(awk -F: '/Absolute upper-left Y/ { gsub(/ /, "", $2); print $2 }' <<<"$info")
    GW=$(awk -F: '/^ *Width/ { gsub(/ /, "", $2); print $2 }' <<<"$info")
    GH=$(awk -F: '/^ *Height/ { gsub(/ /, "", $2); print $2 }' <<<"$info")
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r FL FR FT FB <<<"${extents:-0,0,0,0}"
    [[ -n $GX && -n $GY && -n $GW && -n $GH ]]
}

# The main window's layout, in the form's own (unscaled) units: the client
# area is 404 by 139 below the menu bar. Sets MENU_H, the menu bar's height.
E2E_CLIENT_W=404
E2E_CLIENT_H=139
e2e_main_layout() {
    e2e_geometry "$E2E_MAIN" || e2e_fail "cannot read the main window's geometry"
    MENU_H=$((GH - E2E_CLIENT_H))
    ((MENU_H > 0)) || e2e_fail "main window is $GW x $GH: no room for a menu bar above the ${E2E_CLIENT_H}-pixel client area"
}

# Moves the real pointer to a point of the screen and waits until it is
# there. (xdotool's --sync waits for the pointer to move, so it is not asked
# to move it to where it already is.)
e2e_pointer_to() {
    local here
    here=$(xdotool getmouselocation --shell | sed -n 's/^[XY]=//p' | tr '\n' ' ')
    [[ $here == "$1 $2 " ]] || xdotool mousemove --sync "$1" "$2"
}

# Clicks with the real pointer at a point of the main window's client area
# (the form's coordinates, below the menu bar).
e2e_click_main() {
    e2e_main_layout
    e2e_pointer_to $((GX + $1)) $((GY + MENU_H + $2))
    xdotool click 1
}

# Presses KEYS (xdotool key names) with real key events, once WINDOW is the
# active window, which is where the X server will deliver them.
e2e_keys_to() {
    local window=$1
    shift
    e2e_wait_until 5 e2e_is_active "$window" ||
        e2e_fail "window $window did not become active to receive the keys $*"
    xdotool key "$@"
}

# Saves a PNG of a window's client area into the run's directory and, when
# E2E_ARTIFACTS names a directory, copies it there too. Prints the path.
e2e_shot() {
    local window=$1 name=$2 file
    file="$E2E_TMP/shots/$name.png"
    if /usr/bin/import -window "$window" "$file" 2>>"$E2E_TMP/import.log"; then
        if [[ -n ${E2E_ARTIFACTS:-} ]]; then
            mkdir -p "$E2E_ARTIFACTS"
            cp "$file" "$E2E_ARTIFACTS/"
        fi
        printf '%s\n' "$file"
    else
        e2e_note "could not save a screenshot of $name (see $E2E_TMP/import.log)" >&2
    fi
}

# ----------------------------------------------------------------- pixels

# Prints "x y r g b" for every pixel of a PNG, one a line.
e2e_pixels() {
    convert "$1" -depth 8 txt:- | sed -n 's/^\([0-9]*\),\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4 \5/p'
}

# The colour of one pixel of a PNG, as "r g b".
e2e_pixel_at() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# Counts the pixels of a PNG (read once, then kept beside it) within a rectangle ("x y w h") that differ from
# the colour "r g b" by more than TOLERANCE in any channel, leaving out the
# pixels inside the rectangles of EXCLUDE (a string of "x y w h" groups), and,
# when INNER ("x y w h") is given, those inside it too.
e2e_count_unlike() {
    local png=$1 rect=$2 colour=$3 tolerance=$4 exclude=${5:-} inner=${6:-}
    [[ -s $png.pixels ]] || e2e_pixels "$png" >"$png.pixels"
    awk -v rect="$rect" -v colour="$colour" -v tol="$tolerance" -v excl="$exclude" -v inner="$inner" '
        function inside(x, y, a, i) { return x >= a[i] && x < a[i] + a[i + 2] && y >= a[i + 1] && y < a[i + 1] + a[i + 3] }
        function far(a, b) { return (a > b ? a - b : b - a) > tol }
        BEGIN { split(rect, r, " "); split(colour, c, " "); ne = split(excl, e, " "); ni = split(inner, n, " ") }
        {
            if (!inside($1, $2, r, 1)) next
            for (i = 1; i < ne; i += 4) if (inside($1, $2, e, i)) next
            if (ni == 4 && inside($1, $2, n, 1)) next
            if (far($3, c[1]) || far($4, c[2]) || far($5, c[3])) count++
        }
        END { print count + 0 }' "$png.pixels"
}

# ---------------------------------------------------------- opener records

# Complete records so far.
e2e_record_count() {
    local n
    n=$(grep -c '^END$' "$E2E_TMP/opener.log" 2>/dev/null) || true
    echo "${n:-0}"
}

e2e_records_at_least() { (($(e2e_record_count) >= $1)); }
e2e_records_exactly() { (($(e2e_record_count) == $1)); }

# The lines of record N (from 1), without BEGIN and END.
e2e_record() {
    awk -v want="$1" '/^BEGIN /{ n++; next } /^END$/{ next } n == want' "$E2E_TMP/opener.log"
}

e2e_hex() { printf '%s' "$1" | od -An -tx1 -v | tr -d ' \n'; }

# The bytes back from hex, for messages: printable ASCII as it is, anything
# else (and the backslash) as \xHH.
e2e_unhex() {
    local h=$1 out="" b
    while [[ -n $h ]]; do
        b=${h:0:2}
        h=${h:2}
        if ((16#$b >= 0x20 && 16#$b < 0x7f && 16#$b != 0x5c)); then
            out+=$(printf "\\x$b")
        else
            out+="\\x$b"
        fi
    done
    printf '%s' "$out"
}

# Checks record N: exactly one argument, byte for byte LINK, and only the
# descriptors 0, 1 and 2.
e2e_check_record() {
    local n=$1 link=$2 rec argc hex fds
    rec=$(e2e_record "$n")
    argc=$(awk '$1 == "argc" { print $2 }' <<<"$rec")
    [[ $argc == 1 ]] || e2e_fail "opener call $n had $argc arguments, not 1: $(grep '^arg ' <<<"$rec" | tr '\n' ' ')"
    hex=$(awk '$1 == "hex" && $2 == 1 { print $3 }' <<<"$rec")
    [[ $hex == "$(e2e_hex "$link")" ]] ||
        e2e_fail "opener call $n was given \"$(e2e_unhex "$hex")\", not \"$link\""
    fds=$(awk '$1 == "fds" { $1 = ""; sub(/^ +/, ""); print }' <<<"$rec")
    [[ $fds == "0 1 2" ]] ||
        e2e_fail "opener call $n had the descriptors [$fds] open, not just 0 1 2: $(grep '^fd ' <<<"$rec" | tr '\n' ';')"
    e2e_note "opener call $n: \"$link\", descriptors $fds"
}

# Checks that the opener was called exactly as often as there are LINKS, and
# each time as check_record expects, in this order.
e2e_check_records() {
    local count
    count=$(e2e_record_count)
    if ((count != $#)); then
        e2e_fail "expected $# opener call(s), got $count: $(grep '^arg ' "$E2E_TMP/opener.log" | tr '\n' ' ')"
    fi
    local i=0 link
    for link in "$@"; do
        i=$((i + 1))
        e2e_check_record "$i" "$link"
    done
}
