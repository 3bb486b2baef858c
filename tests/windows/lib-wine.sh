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

# A fresh prefix: no Mono or Gecko prompts, no debug chatter, the caption
# buttons' font in place. managed=N (no window manager to wait for) or Y.
wine_make_prefix() {
    local managed=$1
    export WINEPREFIX=$WINE_TMP/prefix
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    WINE_STARTED=1
    timeout 180 wineboot -i >"$WINE_TMP/wineboot.log" 2>&1 || {
        wine_say "wine: wineboot -i failed or timed out:" >&2
        tail -n 20 "$WINE_TMP/wineboot.log" >&2
        return 1
    }
    # Until the server has written the registry, a later reg call can lose it.
    timeout 60 wineserver -w || true
    if [[ $managed == N ]]; then
        timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
            >>"$WINE_TMP/wineboot.log" 2>&1 || {
            wine_say "wine: could not turn off window management in the prefix" >&2
            return 1
        }
    fi
    local fonts=$WINEPREFIX/drive_c/windows/Fonts marlett
    mkdir -p "$fonts"
    for marlett in /usr/share/wine/fonts/marlett.ttf /usr/share/fonts/truetype/wine/marlett.ttf; do
        if [[ -f $marlett ]]; then
            cp "$marlett" "$fonts/"
            break
        fi
    done
    [[ -f $fonts/marlett.ttf ]] || wine_say "wine: no marlett.ttf found (fonts-wine): caption buttons will not draw" >&2
    timeout 60 wineserver -w || true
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
