#!/usr/bin/env bash
# The real screen reader, Orca, reading the real program: on a private Xvfb
# display under openbox, with a private session bus and accessibility bus,
# and a speech server of its own whose only voice writes every utterance to a
# file. Driven from the keyboard with xdotool, as a user of Orca would: flat
# review of the main window, the information window and its text, the about
# box.
#
#   orca.sh BINARY
#
# Exits 0 when Orca says what it must, 1 when not, 77 (skipped) when a tool
# is missing (but 1 on CI, where CI=true), 2 on wrong usage.
set -euo pipefail

E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_SOURCE=$(cd "$E2E_HERE/../.." && pwd)
# shellcheck source=tests/e2e/lib.sh
source "$E2E_HERE/lib.sh"

(($# == 1)) || { e2e_say "usage: $0 BINARY" >&2; exit 2; }
e2e_take_binary orca "$1"

require_tools orca Xvfb xprop openbox xdotool wmctrl dbus-run-session timeout flock pgrep speech-dispatcher
[[ -x /usr/lib/speech-dispatcher-modules/sd_generic ]] ||
    require_tools orca speech-dispatcher-generic-module  # not a command: reports it missing

if [[ -z ${ZELLORY_ORCA_BUS:-} ]]; then
    ZELLORY_ORCA_BUS=1 exec timeout -k 10 200 dbus-run-session -- bash "$0" "$@"
fi

# Orca runs once for each user: started while another runs, it ends at once
# (and its --replace would kill the other). Runs of this test take turns, and
# a user's own Orca makes it a skip.
exec 9>"${TMPDIR:-/tmp}/zellory-orca-$(id -u).lock"
flock -w 120 9 || e2e_fail "another run of this test held the Orca lock for 120 s"
no_orca() { ! pgrep -u "$(id -u)" -x orca >/dev/null; }
# The last run's Orca may still be on its way out.
if ! e2e_wait_until 10 no_orca; then
    if [[ ${CI:-} == true ]]; then
        e2e_say "orca: FAILED: another Orca runs for this user" >&2
        exit 1
    fi
    e2e_say "orca: SKIPPED: another Orca runs for this user" >&2
    exit 77
fi

E2E_TMP=""
E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_PID=""
stop_orca() {
    if [[ -n $E2E_TMP && -s $E2E_TMP/orca.pid ]]; then
        e2e_end_pid "$(cat "$E2E_TMP/orca.pid")"
        rm -f "$E2E_TMP/orca.pid"
    fi
    # The speech server was started by Orca's connection to it, with this
    # run's configuration; it is the one whose pid file is in this run's
    # runtime folder.
    local pidfile=${E2E_TMP:+$E2E_TMP/runtime/speech-dispatcher/pid/speech-dispatcher.pid}
    if [[ -n $pidfile && -s $pidfile ]]; then
        e2e_end_pid "$(cat "$pidfile")"
    fi
}
trap 'stop_orca; e2e_stop_program; e2e_cleanup' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

bus=$DBUS_SESSION_BUS_ADDRESS
e2e_make_tmp
export DBUS_SESSION_BUS_ADDRESS=$bus
# Qt's bridge comes up as soon as the program starts, whether or not it has
# heard yet that a screen reader runs.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
SPEECH=$E2E_TMP/speech.log
: >"$SPEECH"

# The speech server: this run's configuration, in this run's folders, with
# one output module, the generic one, whose synthesis command appends the
# text to the speech log instead of speaking it.
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$E2E_TMP/speechd-log"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
LogLevel 3
LogDir "$E2E_TMP/speechd-log"
Timeout 60
DefaultLanguage "en"
# Nothing is played, but a module must open a sound device: ALSA's null one.
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule capture
EOF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/capture.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $SPEECH"
# Each utterance whole on its line: not cut at sentence ends, only at a
# character none of the program's texts has.
GenericDelimiters "~"
GenericMaxChunkLength 10000
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "capture"
EOF

# Orca's own settings, in a folder of this run: speech through the speech
# server, no braille, no sounds, and no first-run questions.
ORCA_PREFS=$E2E_TMP/orca
mkdir -p "$ORCA_PREFS"
cat >"$ORCA_PREFS/user-settings.conf" <<'EOF'
{
    "general": {
        "enableSpeech": true,
        "speechServerFactory": "orca.speechdispatcherfactory",
        "enableBraille": false,
        "enableSound": false,
        "enableTutorialMessages": false,
        "verbalizePunctuationStyle": 3,
        "firstStart": false
    },
    "keybindings": {},
    "profiles": {"default": {"profile": ["Default", "default"]}},
    "pronunciations": {}
}
EOF

e2e_start_x
e2e_start_wm
e2e_say "orca: $E2E_BINARY on display $DISPLAY, files in $E2E_TMP"

heard() { grep -qF -- "$1" "$SPEECH"; }
# Waits for Orca to say something with TEXT in it, since the mark.
said_since() { tail -n +"$((MARK + 1))" "$SPEECH" | grep -qF -- "$1"; }
mark() { MARK=$(wc -l <"$SPEECH"); }
hear() {
    local limit=$1 text=$2 what=$3
    e2e_wait_until "$limit" said_since "$text" || e2e_fail "Orca never said \"$text\" ($what)"
    e2e_note "heard \"$text\" ($what)"
}
orca_ready() { heard "Screen reader on"; }
# Orca announces a window when it is activated. Where the program's bridge to
# the accessibility bus came up after its window was activated (on a busy
# machine), Orca missed it: the window is then activated once more.
main_window_announced() {
    if e2e_wait_until 5 said_since "Zellory frame"; then
        return 0
    fi
    xdotool windowminimize --sync "$E2E_MAIN" 2>/dev/null || true
    xdotool windowactivate --sync "$E2E_MAIN" 2>/dev/null || true
    return 1
}
spoken_since_mark() { (($(wc -l <"$SPEECH") >= MARK + $1)); }

# The information text's lines after the first, as the source holds them (the
# lines with escapes left out), one a line.
LATER_LINES=$E2E_TMP/later-lines.txt
sed -n 's/^    "\([^"\\]*\)",$/\1/p' "$E2E_SOURCE/forms/HelpText.cpp" | tail -n +2 | grep -v '^$' >"$LATER_LINES"
(($(wc -l <"$LATER_LINES") > 40)) || e2e_fail "the information text's lines were not found in forms/HelpText.cpp"

# Flat review of the information window: its current line, then the next. The
# text enters from the bottom edge, so at first only its first line may be on
# the panel; until a line past the first is read, flat review is left (which
# drops what it saw) and begun again on what the panel shows by then.
review_a_later_line() {
    mark
    xdotool key --clearmodifiers KP_Up
    xdotool key --clearmodifiers KP_Page_Up
    e2e_wait_until 5 spoken_since_mark 2 || true
    if tail -n +"$((MARK + 1))" "$SPEECH" | grep -qxFf "$LATER_LINES"; then
        return 0
    fi
    xdotool key --clearmodifiers KP_Subtract
    e2e_wait_until 5 said_since "Leaving flat review" || true
    return 1
}

status=0
(
    set -e
    # ORCA_DEBUG=1 keeps Orca's own record of what it did (with E2E_KEEP_TMP=1
    # to look at it afterwards).
    orca -u "$ORCA_PREFS" ${ORCA_DEBUG:+--debug-file "$E2E_TMP/orca-debug.log"} </dev/null >"$E2E_TMP/orca.log" 2>&1 &
    printf '%s\n' "$!" >"$E2E_TMP/orca.pid"
    e2e_wait_until 30 orca_ready || e2e_fail "Orca did not start speaking within 30 s"
    e2e_note "Orca is speaking"

    mark
    e2e_start_program
    e2e_wait_until 40 main_window_announced || e2e_fail "Orca never announced the main window"
    e2e_note "heard the main window announced"

    # Flat review: the current line of the main window, its sponsor labels.
    mark
    xdotool key --clearmodifiers KP_Up
    hear 10 "EmailThatCounts" "flat review's current line in the main window"

    # The information window, F1 from the main window; then flat review's
    # lines of its text, down from the first one shown.
    mark
    xdotool key --clearmodifiers F1
    hear 10 "Information" "the information window on opening"
    e2e_wait_until 60 review_a_later_line ||
        e2e_fail "flat review never read a line of the information text past the first"
    e2e_note "flat review read: $(tail -n +"$((MARK + 1))" "$SPEECH" | tr '\n' '|')"

    # The about box, Ctrl+F1: its name and version with its focused button.
    mark
    xdotool key --clearmodifiers ctrl+F1
    hear 10 "Version 2.00" "the about box on opening"
    xdotool key --clearmodifiers Return
) || status=$?
e2e_say "    what Orca said:"
sed 's/^/      | /' "$SPEECH" | tail -n 60
if ((status != 0)); then
    e2e_say "    Orca's output:"
    sed 's/^/      /' "$E2E_TMP/orca.log" | tail -n 20
fi
if ((status == 0)); then
    e2e_say "orca: PASS"
else
    e2e_say "orca: FAIL"
fi
exit "$status"
