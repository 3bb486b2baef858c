# Sourced by the scripts that run the Windows program under Wine: a private
# X display and a Wine prefix of the run's own, every Wine call bounded by a
# timeout. The caller sets WINE_TMP (an empty directory it owns) and calls
# wine_cleanup on exit.

WINE_XVFB_PID=""
WINE_STARTED=""

wine_say() { printf '%s\n' "$*"; }

# Starts Xvfb on a display number it picks itself and exports DISPLAY.
wine_start_x() {
    local fifo=$WINE_TMP/displayfd
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >"$WINE_TMP/xvfb.log" 2>&1 &
    WINE_XVFB_PID=$!
    local display=""
    read -r -t 15 display <"$fifo" || true
    rm -f "$fifo"
    if [[ -z $display ]]; then
        wine_say "wine: Xvfb did not start:" >&2
        cat "$WINE_TMP/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=:$display
}

# A fresh prefix set up as a Windows desktop would show the program (see
# scripts/wine-prefix.sh). managed=N (no window manager to wait for) or Y.
wine_make_prefix() {
    local managed=$1 source
    source=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    export WINEPREFIX=$WINE_TMP/prefix
    export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    WINE_STARTED=1
    local flags=()
    [[ $managed == N ]] && flags+=(--unmanaged)
    bash "$source/scripts/wine-prefix.sh" "$WINEPREFIX" "${flags[@]}" >"$WINE_TMP/wineboot.log" 2>&1 || {
        wine_say "wine: the prefix could not be set up:" >&2
        tail -n 20 "$WINE_TMP/wineboot.log" >&2
        return 1
    }
}

wine_cleanup() {
    if [[ -n $WINE_STARTED && -n ${WINEPREFIX:-} ]]; then
        timeout 30 wineserver -k >/dev/null 2>&1 || true
    fi
    if [[ -n $WINE_XVFB_PID ]] && kill -0 "$WINE_XVFB_PID" 2>/dev/null; then
        kill -TERM "$WINE_XVFB_PID" 2>/dev/null || true
        wait "$WINE_XVFB_PID" 2>/dev/null || true
    fi
}
