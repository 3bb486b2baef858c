#!/usr/bin/env bash
# End-to-end test of the real program: it runs on a private Xvfb display under
# openbox and is driven with real X input (xdotool moves the pointer, clicks
# and presses keys as a person would). A stand-in xdg-open first on PATH
# records every link the program hands to the desktop.
#
#   run.sh BINARY [--screenshot FILE]
#
# --screenshot FILE saves a PNG of the main window as it first appears.
# Screenshots of the dialogs go to the run's temporary directory and, when
# E2E_ARTIFACTS names a directory, are copied there. E2E_KEEP_TMP=1 keeps the
# temporary directory (logs, records, screenshots) for a look afterwards.
#
# Exits 0 when every case passes, 1 when one fails, 77 (skipped) when a tool
# is missing (but 1 on CI, where CI=true), 2 on wrong usage.
set -euo pipefail

E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_SOURCE=$(cd "$E2E_HERE/../.." && pwd)
# shellcheck source=tests/e2e/lib.sh
source "$E2E_HERE/lib.sh"

usage() {
    e2e_say "usage: $0 BINARY [--screenshot FILE]" >&2
    exit 2
}

E2E_BINARY=""
E2E_SCREENSHOT=""
while (($# > 0)); do
    case $1 in
    --screenshot)
        (($# >= 2)) || usage
        E2E_SCREENSHOT=$2
        shift 2
        ;;
    -*) usage ;;
    *)
        [[ -z $E2E_BINARY ]] || usage
        E2E_BINARY=$1
        shift
        ;;
    esac
done
[[ -n $E2E_BINARY ]] || usage
[[ -x $E2E_BINARY && -f $E2E_BINARY ]] || {
    e2e_say "e2e: $E2E_BINARY is not an executable file" >&2
    exit 2
}
E2E_BINARY=$(cd "$(dirname "$E2E_BINARY")" && pwd)/$(basename "$E2E_BINARY")
if [[ -n $E2E_SCREENSHOT ]]; then
    E2E_SCREENSHOT=$(cd "$(dirname "$E2E_SCREENSHOT")" && pwd)/$(basename "$E2E_SCREENSHOT")
fi
if [[ -n ${E2E_ARTIFACTS:-} ]]; then
    mkdir -p "$E2E_ARTIFACTS"
    E2E_ARTIFACTS=$(cd "$E2E_ARTIFACTS" && pwd)
fi

e2e_require_tools Xvfb openbox icewm xdotool wmctrl xprop xwininfo /usr/bin/import convert od timeout

# ------------------------------------------------------- expected links
# The links are built here from the deployer's values, the one place a
# deployer changes them, and the fixed parts of each sponsor's signup address.

deployer_value() { e2e_deployer_value "$E2E_SOURCE" "$1"; }

LINK_PLATINCLICKS="http://$(deployer_value kPlatinClicksHost)/cgi-bin/signup.cgi?r=$(deployer_value kPlatinClicksMember)"
LINK_INBOXDOLLARS="http://$(deployer_value kInboxDollarsHost)/signup.php?ref=$(deployer_value kInboxDollarsReferral)"
LINK_HOME="$(deployer_value kHomePage)"
LINK_SURVEYS="$LINK_HOME/survey.htm"

# Where the labels are, in the main window's client area (left, top of each
# label, plus a few pixels to land inside its text).
PLATINCLICKS_AT=(338 86)  # "PlatinClicks", at 328, 80
GREENFIELD_AT=(242 78)    # "Greenfield Online", at 232, 72
INBOXDOLLARS_AT=(26 86)   # "InboxDollars.com", at 16, 80
EMPTY_AT=(4 4)            # nothing there: a click only brings the window forward

# Each label's box in the main window's client area, as "name x y w h r g b"
# (its colour). The fixed captions take their designed boxes exactly; the
# deployer's captions take the boxes their text gives ("Spedia.com" is 56
# pixels wide in Liberation Serif, "InboxDollars.com" fits its 96); and
# Liberation Serif, the stand-in for Times New Roman, draws "PlatinClicks" in
# 64 pixels where the layout gives 62.
LABEL_BOXES=(
    "EmailThatCounts 80 16 120 13 0 128 128"
    "Spedia.com 80 48 56 15 0 0 255"
    "AllCommunity.com 216 48 85 13 128 0 0"
    "Greenfield_Online 232 72 81 13 0 0 255"
    "InboxDollars.com 16 80 96 15 255 0 0"
    "PlatinClicks 328 80 62 15 255 0 255"
    "AdReport.net 144 120 64 13 0 0 0"
)
# The coins' 33-pixel boxes, where the ring around a label is not looked at.
COIN_BOXES="32 8 33 33 248 8 33 33 144 32 33 33 336 32 33 33 168 80 33 33 40 96 33 33 264 96 33 33"

# The designed place of the main window's frame.
MAIN_LEFT=209
MAIN_TOP=151

# --------------------------------------------------------------- setup

E2E_TMP=""
E2E_XVFB_PID=""
E2E_WM_PID=""
trap e2e_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

e2e_make_tmp
cp "$E2E_HERE/xdg-open" "$E2E_TMP/bin/xdg-open"
chmod 755 "$E2E_TMP/bin/xdg-open"
e2e_start_x
e2e_start_wm
e2e_say "e2e: $E2E_BINARY on display $DISPLAY, files in $E2E_TMP"

# ---------------------------------------------------------------- cases

# Opens the PlatinClicks sponsor's dialog with a real click on its label and
# sets PLATIN_DLG to the dialog's id. Nothing may have been opened yet: the link is only
# opened once the description has been seen and the dialog closed.
open_platinclicks_dialog() {
    e2e_click_main "${PLATINCLICKS_AT[@]}"
    PLATIN_DLG=$(e2e_wait_window PlatinClicks 5) ||
        e2e_fail "no window titled \"PlatinClicks\" within 5 s of clicking the label"
    e2e_records_exactly 0 ||
        e2e_fail "a link was opened while the description was still showing: $(grep '^arg ' "$E2E_TMP/opener.log")"
}

# Waits for a dialog to go away after it was told to close, and for the link
# that closing it opens.
expect_closed_and_opened() {
    local title=$1 how=$2
    e2e_wait_until 5 e2e_no_window_titled "$title" ||
        e2e_fail "the \"$title\" window is still showing 5 s after $how"
    e2e_wait_until 5 e2e_records_at_least 1 ||
        e2e_fail "no link was opened within 5 s of closing \"$title\" with $how"
}

case_startup() {
    e2e_start_program
    ((E2E_MAIN_COUNT == 1)) || e2e_fail "$E2E_MAIN_COUNT visible windows are titled \"Zellory\", not 1"
    local windows
    windows=$(e2e_program_windows)
    e2e_note "the program's windows: $(tr '\n' ';' <<<"$windows")"
    (($(wc -l <<<"$windows") == 1)) || e2e_fail "the program shows $(wc -l <<<"$windows") windows, not 1"
    (($(awk '{ print $1 }' <<<"$windows") == E2E_MAIN)) || e2e_fail "the program's one window is not the one titled \"Zellory\""

    e2e_main_layout
    local frame_x=$((GX - FL)) frame_y=$((GY - FT))
    e2e_note "client area ${GW}x${GH} at $GX,$GY (menu bar $MENU_H high); frame extents l=$FL r=$FR t=$FT b=$FB; frame at $frame_x,$frame_y"
    ((GW == E2E_CLIENT_W)) || e2e_fail "the client area is $GW wide, not $E2E_CLIENT_W"
    if ! ((frame_x == MAIN_LEFT && frame_y == MAIN_TOP)) && ! ((GX == MAIN_LEFT && GY == MAIN_TOP)); then
        e2e_fail "neither the frame ($frame_x,$frame_y) nor the client area ($GX,$GY) is at $MAIN_LEFT,$MAIN_TOP"
    fi

    local hints min max
    hints=$(xprop -id "$E2E_MAIN" WM_NORMAL_HINTS)
    min=$(sed -n 's/.*minimum size: *\([0-9]*\) by \([0-9]*\).*/\1x\2/p' <<<"$hints")
    max=$(sed -n 's/.*maximum size: *\([0-9]*\) by \([0-9]*\).*/\1x\2/p' <<<"$hints")
    e2e_note "size hints: minimum ${min:-none}, maximum ${max:-none}"
    [[ -n $min && $min == "$max" ]] || e2e_fail "the window can be resized: minimum size ${min:-none}, maximum ${max:-none}"
    [[ $min == "${GW}x${GH}" ]] || e2e_fail "the fixed size $min is not the window's size ${GW}x${GH}"

    local actions
    actions=$(xprop -id "$E2E_MAIN" _NET_WM_ALLOWED_ACTIONS)
    e2e_note "$actions"
    if [[ $actions == *"= "* ]]; then
        [[ $actions != *_NET_WM_ACTION_MAXIMIZE* ]] || e2e_fail "the window manager allows maximizing it"
        [[ $actions != *_NET_WM_ACTION_RESIZE* ]] || e2e_fail "the window manager allows resizing it"
    fi

    local class
    class=$(xprop -id "$E2E_MAIN" WM_CLASS)
    e2e_note "$class"
    [[ $class == *'"Zellory"'* ]] || e2e_fail "WM_CLASS does not name Zellory: $class"

    if [[ -n $E2E_SCREENSHOT ]]; then
        local shot
        shot=$(e2e_shot "$E2E_MAIN" main)
        [[ -n $shot ]] || e2e_fail "could not take the screenshot for --screenshot"
        cp "$shot" "$E2E_SCREENSHOT"
        e2e_note "screenshot of the main window: $E2E_SCREENSHOT"
    else
        e2e_shot "$E2E_MAIN" main >/dev/null
    fi
    e2e_finish
}

case_sponsor_by_mouse() {
    e2e_start_program
    open_platinclicks_dialog
    e2e_shot "$PLATIN_DLG" platinclicks >/dev/null
    e2e_keys_to "$PLATIN_DLG" Return
    expect_closed_and_opened PlatinClicks Return
    e2e_finish "$LINK_PLATINCLICKS"
}

dialog_still_up_unopened() { [[ $(e2e_count_titled PlatinClicks) == 1 ]] && e2e_records_exactly 0; }

case_escape_then_alt_f4() {
    e2e_start_program
    open_platinclicks_dialog
    e2e_keys_to "$PLATIN_DLG" Escape
    # Esc must do nothing, so there is nothing to wait for: watch a while.
    e2e_holds 0.7 dialog_still_up_unopened ||
        e2e_fail "Esc closed the dialog or opened the link (windows: $(e2e_count_titled PlatinClicks), calls: $(e2e_record_count))"
    e2e_keys_to "$PLATIN_DLG" alt+F4
    expect_closed_and_opened PlatinClicks Alt+F4
    e2e_finish "$LINK_PLATINCLICKS"
}

# Whether the main window (its frame) is what lies under the pointer at a
# point of its client area, and not the dialog over it.
main_under_pointer_at() {
    e2e_main_layout
    e2e_pointer_to $((GX + $1)) $((GY + MENU_H + $2))
    [[ $(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p') == "$MAIN_FRAME" ]]
}

main_only_dialog_up() {
    [[ $(e2e_count_titled PlatinClicks) == 1 && $(e2e_count_titled InboxDollars) == 0 ]] && e2e_records_exactly 0
}

case_modal_dialog() {
    e2e_start_program
    open_platinclicks_dialog
    # The dialog covers the main window; move it below, so the labels can be
    # reached with the pointer.
    xdotool windowmove "$PLATIN_DLG" 0 340
    MAIN_FRAME=$(e2e_frame_of "$E2E_MAIN") || e2e_fail "cannot find the main window's frame"
    e2e_wait_until 5 main_under_pointer_at "${GREENFIELD_AT[@]}" ||
        e2e_fail "the dialog still covers \"Greenfield Online\" after moving it away"
    e2e_wait_until 5 main_under_pointer_at "${INBOXDOLLARS_AT[@]}" ||
        e2e_fail "the dialog still covers \"InboxDollars.com\" after moving it away"
    e2e_click_main "${GREENFIELD_AT[@]}"
    e2e_click_main "${INBOXDOLLARS_AT[@]}"
    e2e_holds 0.7 main_only_dialog_up ||
        e2e_fail "a click on the main window got through the dialog (PlatinClicks windows: $(e2e_count_titled PlatinClicks), InboxDollars windows: $(e2e_count_titled InboxDollars), calls: $(e2e_record_count))"
    (($(e2e_program_windows | wc -l) == 2)) ||
        e2e_fail "expected the main window and one dialog, the program shows: $(e2e_program_windows | tr '\n' ';')"
    e2e_keys_to "$PLATIN_DLG" Return
    expect_closed_and_opened PlatinClicks Return
    # The clicks came before Return; had either reached the main window, its
    # link would be here too.
    e2e_finish "$LINK_PLATINCLICKS"
}

case_menu_by_keyboard() {
    e2e_start_program
    e2e_keys_to "$E2E_MAIN" alt+m
    e2e_keys_to "$E2E_MAIN" i
    local dialog
    dialog=$(e2e_wait_window InboxDollars 5) ||
        e2e_fail "no window titled \"InboxDollars\" within 5 s of Alt+M, I"
    e2e_records_exactly 0 || e2e_fail "a link was opened while the description was still showing"
    e2e_shot "$dialog" inboxdollars >/dev/null
    e2e_keys_to "$dialog" space
    expect_closed_and_opened InboxDollars Space
    e2e_finish "$LINK_INBOXDOLLARS"
}

case_surveys_direct() {
    e2e_start_program
    e2e_click_main "${GREENFIELD_AT[@]}"
    e2e_wait_until 5 e2e_records_at_least 1 ||
        e2e_fail "no link was opened within 5 s of clicking \"Greenfield Online\" (windows: $(e2e_program_windows | tr '\n' ';'))"
    local windows
    windows=$(e2e_program_windows)
    (($(wc -l <<<"$windows") == 1)) || e2e_fail "a window came up besides the main window: $(tr '\n' ';' <<<"$windows")"
    e2e_finish "$LINK_SURVEYS"
}

one_information() { [[ $(e2e_count_titled Information) == 1 ]]; }

has_state_above() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE; }

case_information_once() {
    e2e_start_program
    e2e_keys_to "$E2E_MAIN" F1
    local info
    info=$(e2e_wait_window Information 5) || e2e_fail "no window titled \"Information\" within 5 s of F1"
    e2e_wait_until 3 has_state_above "$info" ||
        e2e_fail "the Information window does not stay on top: $(xprop -id "$info" _NET_WM_STATE)"
    e2e_note "$(xprop -id "$info" _NET_WM_STATE)"
    # Back to the main window, with the pointer, and F1 again there.
    e2e_click_main "${EMPTY_AT[@]}"
    e2e_keys_to "$E2E_MAIN" F1
    # Showing it again brings it forward: the sign F1 was handled. A second
    # window would take the focus instead, and be counted below.
    e2e_wait_until 5 e2e_is_active "$info" || e2e_note "(the Information window did not take the focus back)"
    e2e_holds 0.5 one_information ||
        e2e_fail "$(e2e_count_titled Information) windows titled \"Information\" after F1 twice, not 1"
    (($(e2e_program_windows | grep -c ' Information$') == 1)) ||
        e2e_fail "the program shows: $(e2e_program_windows | tr '\n' ';')"
    # Its text scrolls in from the bottom and moves up: the highest row with
    # ink rises between two screenshots taken a second and a half apart.
    local first second top1 top2
    first=$(e2e_shot "$info" information) || e2e_fail "no screenshot of the Information window"
    sleep 1.5
    second=$(e2e_shot "$info" information-later) || e2e_fail "no second screenshot of the Information window"
    top1=$(first_inked_row "$first")
    top2=$(first_inked_row "$second")
    e2e_note "the text's top row: $top1, then $top2 (of $(identify -format %h "$first"))"
    [[ -n $top1 && -n $top2 ]] || e2e_fail "the Information window shows no text"
    ((top2 < top1 - 5)) || e2e_fail "the text did not move up: its top row was $top1, then $top2"
    # The main window has the focus, and the Information window still lies
    # above it: where the two overlap, the screen shows the Information
    # window's own pixels.
    e2e_click_main "${EMPTY_AT[@]}"
    e2e_wait_until 5 e2e_is_active "$E2E_MAIN" || e2e_fail "the main window did not take the focus"
    local stacking
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    e2e_note "stacking, bottom to top: $stacking"
    local main_at info_at
    main_at=$(index_in "$(printf '0x%x' "$E2E_MAIN")" $stacking)
    info_at=$(index_in "$(printf '0x%x' "$info")" $stacking)
    ((info_at > main_at)) || e2e_fail "the Information window lies below the main window"
    e2e_geometry "$info" || e2e_fail "cannot read the Information window's geometry"
    local ix=$GX iy=$GY screen
    screen="$E2E_TMP/shots/screen.png"
    /usr/bin/import -window root "$screen" 2>>"$E2E_TMP/import.log" || e2e_fail "no screenshot of the screen"
    [[ $(e2e_pixel_at "$screen" $((ix + 2)) $((iy + 2))) == "$(e2e_pixel_at "$second" 2 2)" ]] ||
        e2e_fail "where it overlaps the main window, the screen does not show the Information window"
    e2e_finish
}

# The first row of a screenshot with a pixel unlike its top-left one.
first_inked_row() {
    local bg
    bg=$(e2e_pixel_at "$1" 0 0)
    e2e_pixels "$1" | awk -v bg="$bg" '{ if ($3 " " $4 " " $5 != bg && (top == "" || $2 < top)) top = $2 } END { print top }'
}

# The place (from 1) of WORD among the rest of the arguments, or 0.
index_in() {
    local word=$1 i=0 w
    shift
    for w in "$@"; do
        i=$((i + 1))
        [[ $((w)) == $((word)) ]] && { echo "$i"; return; }
    done
    echo 0
}

about_absent() { e2e_no_window_titled "About..."; }

case_home_and_about() {
    e2e_start_program
    e2e_keys_to "$E2E_MAIN" shift+F1
    e2e_wait_until 5 e2e_records_at_least 1 || e2e_fail "no link was opened within 5 s of Shift+F1"
    e2e_holds 0.5 about_absent || e2e_fail "Shift+F1 showed the \"About...\" window"
    e2e_keys_to "$E2E_MAIN" ctrl+F1
    local about
    about=$(e2e_wait_window "About..." 5) || e2e_fail "no window titled \"About...\" within 5 s of Ctrl+F1"
    e2e_shot "$about" about >/dev/null
    e2e_keys_to "$about" Return
    e2e_wait_until 5 about_absent || e2e_fail "the \"About...\" window is still showing 5 s after Return"
    # Only Shift+F1 opened anything; the about box opened nothing.
    e2e_finish "$LINK_HOME"
}

case_quit_with_information() {
    e2e_start_program
    e2e_keys_to "$E2E_MAIN" F1
    e2e_wait_window Information 5 >/dev/null || e2e_fail "no window titled \"Information\" within 5 s of F1"
    e2e_click_main "${EMPTY_AT[@]}"
    one_information || e2e_fail "the Information window went away when the main window was clicked"
    e2e_keys_to "$E2E_MAIN" alt+F4
    e2e_wait_exit 5 || e2e_fail "the program still runs 5 s after its main window was closed with Alt+F4"
    e2e_check_records
    e2e_check_clean_exit
}

# At a device pixel ratio of 1 every caption is drawn inside its box: in a
# ring of 3 pixels around the box nothing but the window's face shows, and
# inside it the caption's colour does.
case_label_ink() {
    e2e_start_program
    e2e_main_layout
    local shot face entry name x y w h r g b outside inside
    shot=$(e2e_shot "$E2E_MAIN" labels) || e2e_fail "no screenshot of the main window"
    local client="$E2E_TMP/shots/labels-client.png"
    convert "$shot" -crop "${E2E_CLIENT_W}x${E2E_CLIENT_H}+0+$MENU_H" +repage "$client"
    face=$(e2e_pixel_at "$client" "${EMPTY_AT[@]}")
    for entry in "${LABEL_BOXES[@]}"; do
        read -r name x y w h r g b <<<"$entry"
        outside=$(e2e_count_unlike "$client" "$((x - 3)) $((y - 3)) $((w + 6)) $((h + 6))" "$face" 0 "$COIN_BOXES" "$x $y $w $h")
        inside=$(e2e_count_unlike "$client" "$x $y $w $h" "$face" 0)
        local coloured
        coloured=$((w * h - $(e2e_count_unlike "$client" "$x $y $w $h" "$r $g $b" 60)))
        e2e_note "${name//_/ }: $inside pixels of ink inside its $w x $h box ($coloured in its colour), $outside around it"
        ((outside == 0)) || e2e_fail "${name//_/ } draws $outside pixels outside its $w x $h box at $x,$y"
        ((coloured > 12)) || e2e_fail "${name//_/ } shows only $coloured pixels of its colour inside its box"
    done
    e2e_finish
}

# Functions in the Motif hints' second field.
MWM_FUNC_RESIZE=2
MWM_FUNC_MOVE=4
MWM_FUNC_MINIMIZE=8
MWM_FUNC_MAXIMIZE=16
MWM_FUNC_CLOSE=32
motif_functions() { xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= *0x[0-9a-f]*, *\(0x[0-9a-f]*\),.*/\1/p'; }
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: *//p'; }
net_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }
size_of() { xwininfo -id "$1" | awk '/^ *Width/ { w = $2 } /^ *Height/ { h = $2 } END { print w "x" h }'; }
all_normal() { local w; for w in "$@"; do [[ $(wm_state "$w") == Normal ]] || return 1; done; }
all_iconic() { local w; for w in "$@"; do [[ $(wm_state "$w") == Iconic ]] || return 1; done; }

# Checks what a window asks of the window manager: the functions it offers
# (every window can be moved and closed; ALLOWED: the Motif function bits it
# may have among resize, minimise and maximise) and whether it takes a
# task-bar entry of its own. A window manager that honours the hints (icewm)
# offers no Close where they leave it out.
expect_frame() {
    local window=$1 what=$2 allowed=$3 own_entry=$4 functions
    functions=$(motif_functions "$window")
    e2e_note "$what: Motif functions ${functions:-none}; $(net_state "$window")"
    [[ -n $functions ]] || e2e_fail "$what sends no Motif hints"
    local bit
    for bit in $MWM_FUNC_MOVE $MWM_FUNC_CLOSE; do
        ((functions & bit)) || e2e_fail "$what does not offer the Motif function $bit (hints $functions)"
    done
    for bit in $MWM_FUNC_RESIZE $MWM_FUNC_MINIMIZE $MWM_FUNC_MAXIMIZE; do
        if ((functions & bit)) && ! ((allowed & bit)); then
            e2e_fail "$what offers the Motif function $bit (hints $functions)"
        fi
    done
    if [[ $own_entry == yes ]]; then
        [[ $(net_state "$window") != *_NET_WM_STATE_SKIP_TASKBAR* ]] || e2e_fail "$what skips the task bar"
    else
        [[ $(net_state "$window") == *_NET_WM_STATE_SKIP_TASKBAR* ]] || e2e_fail "$what takes a task-bar entry of its own"
    fi
}

# Asks for maximising, full screen and a new size; the window keeps its size.
expect_size_kept() {
    local window=$1 what=$2 before after
    before=$(size_of "$window")
    wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz 2>/dev/null || true
    wmctrl -i -r "$window" -b add,fullscreen 2>/dev/null || true
    xdotool windowsize "$window" 900 700 2>/dev/null || true
    sleep 0.7
    after=$(size_of "$window")
    e2e_note "$what: $before, after the requests to maximise, go full screen and resize $after"
    [[ $after == "$before" ]] || e2e_fail "$what changed from $before to $after"
}

# The frames under the running window manager: what each window asks for,
# and what minimising and maximising do.
case_frames() {
    e2e_start_program
    e2e_note "window manager: $(wmctrl -m | sed -n 's/^Name: //p')"
    expect_frame "$E2E_MAIN" "the main window" $MWM_FUNC_MINIMIZE yes
    e2e_keys_to "$E2E_MAIN" F1
    local info dialog
    info=$(e2e_wait_window Information 5) || e2e_fail "no window titled \"Information\" within 5 s of F1"
    expect_frame "$info" "the Information window" $MWM_FUNC_MINIMIZE no
    expect_size_kept "$info" "the Information window"
    expect_size_kept "$E2E_MAIN" "the main window"

    e2e_wmctrl_activate "$E2E_MAIN"
    e2e_keys_to "$E2E_MAIN" alt+c
    e2e_wait_until 5 e2e_menu_open || e2e_fail "Alt+C opened no menu within 5 s"
    xdotool key l
    dialog=$(e2e_wait_window PlatinClicks 5) || e2e_fail "no window titled \"PlatinClicks\" within 5 s of Alt+C, L"
    expect_frame "$dialog" "the description dialog" 0 no
    local transient type
    transient=$(xprop -id "$dialog" WM_TRANSIENT_FOR | sed -n 's/.*# *//p')
    type=$(xprop -id "$dialog" _NET_WM_WINDOW_TYPE)
    e2e_note "the dialog: transient for $transient (main window $(printf '0x%x' "$E2E_MAIN")); $type"
    ((transient == E2E_MAIN)) || e2e_fail "the dialog is transient for $transient, not for the main window"
    [[ $type == *_NET_WM_WINDOW_TYPE_DIALOG* ]] || e2e_fail "the dialog is not of the dialog type: $type"
    [[ $(net_state "$dialog") == *_NET_WM_STATE_MODAL* ]] || e2e_fail "the dialog is not in the modal state"
    expect_size_kept "$dialog" "the description dialog"

    # Minimising the dialog leaves no window on screen without it: either the
    # window manager refuses, or the main window and the Information window
    # go too. Restoring the main window brings all three back.
    xdotool windowminimize "$dialog" 2>/dev/null || true
    sleep 1
    e2e_note "after minimising the dialog: main $(wm_state "$E2E_MAIN"), dialog $(wm_state "$dialog"), information $(wm_state "$info")"
    all_normal "$E2E_MAIN" "$dialog" "$info" || all_iconic "$E2E_MAIN" "$dialog" "$info" ||
        e2e_fail "minimising the dialog left main $(wm_state "$E2E_MAIN"), dialog $(wm_state "$dialog"), information $(wm_state "$info")"
    xdotool windowminimize "$E2E_MAIN"
    e2e_wait_until 5 all_iconic "$E2E_MAIN" "$dialog" "$info" ||
        e2e_fail "minimising the main window left main $(wm_state "$E2E_MAIN"), dialog $(wm_state "$dialog"), information $(wm_state "$info")"
    wmctrl -i -a "$E2E_MAIN"
    e2e_wait_until 5 all_normal "$E2E_MAIN" "$dialog" "$info" ||
        e2e_fail "restoring the main window left main $(wm_state "$E2E_MAIN"), dialog $(wm_state "$dialog"), information $(wm_state "$info")"
    e2e_note "minimised together and restored together"
    e2e_wmctrl_activate "$dialog"
    e2e_keys_to "$dialog" Return
    expect_closed_and_opened PlatinClicks Return

    # The about box, the other dialog.
    e2e_wmctrl_activate "$E2E_MAIN"
    e2e_keys_to "$E2E_MAIN" ctrl+F1
    local about
    about=$(e2e_wait_window "About..." 5) || e2e_fail "no window titled \"About...\" within 5 s of Ctrl+F1"
    expect_frame "$about" "the about box" 0 no
    transient=$(xprop -id "$about" WM_TRANSIENT_FOR | sed -n 's/.*# *//p')
    ((transient == E2E_MAIN)) || e2e_fail "the about box is transient for $transient, not for the main window"
    e2e_keys_to "$about" Return
    e2e_wait_until 5 about_absent || e2e_fail "the \"About...\" window is still showing 5 s after Return"
    e2e_finish "$LINK_PLATINCLICKS"
}

# Brings a window to the front and gives it the focus, through the window
# manager.
e2e_wmctrl_activate() {
    wmctrl -i -a "$1" 2>/dev/null || true
    e2e_wait_until 5 e2e_is_active "$1" || true
}

case_frames_second_wm() {
    e2e_switch_wm icewm || e2e_fail "icewm did not start"
    case_frames
}

# --------------------------------------------------------------- runner

PASSED=0
FAILED=0

elapsed() { awk -v ms=$(($(e2e_now_ms) - $1)) 'BEGIN { printf "%.1f s", ms / 1000 }'; }

# Runs one case in a subshell with errexit on, so any unexpected failure ends
# that case (and only that case); the program is stopped whatever happens.
run_case() {
    local title=$1 fn=$2 rc=0 start
    e2e_say "--- $title"
    start=$(e2e_now_ms)
    : >"$E2E_TMP/program.log"
    set +e
    (
        set -e
        E2E_PID=""
        trap e2e_stop_program EXIT
        "$fn"
    ) 2>&1 | tee "$E2E_TMP/case.log"
    rc=${PIPESTATUS[0]}
    set -e
    if ((rc == 0)); then
        PASSED=$((PASSED + 1))
        e2e_say "PASS: $title ($(elapsed "$start"))"
    else
        FAILED=$((FAILED + 1))
        local reason
        reason=$(sed -n 's/^    reason: //p' "$E2E_TMP/case.log" | tail -n1)
        e2e_say "FAIL: $title: ${reason:-unexpected error (status $rc)} ($(elapsed "$start"))"
        if [[ -s $E2E_TMP/program.log ]]; then
            e2e_say "    the program's output:"
            sed 's/^/      /' "$E2E_TMP/program.log" | tail -n 20
        fi
    fi
}

run_case "1 start-up: one fixed-size window at its place" case_startup
run_case "2 sponsor visit by mouse, closed with Return" case_sponsor_by_mouse
run_case "3 Esc leaves the dialog open, Alt+F4 closes it" case_escape_then_alt_f4
run_case "4 the dialog is modal" case_modal_dialog
run_case "5 menu by keyboard: Alt+M, I, closed with Space" case_menu_by_keyboard
run_case "6 Greenfield Online opens the surveys page at once" case_surveys_direct
run_case "7 F1 shows one Information window, on top" case_information_once
run_case "8 Shift+F1 opens the home page, Ctrl+F1 the about box" case_home_and_about
run_case "9 closing the main window ends the program" case_quit_with_information
run_case "10 every caption inside its box" case_label_ink
run_case "11 frames under openbox: hints, dialogs of the main window, minimise and maximise" case_frames
run_case "12 frames under icewm" case_frames_second_wm

if [[ -n ${E2E_ARTIFACTS:-} ]]; then
    e2e_say "screenshots copied to $E2E_ARTIFACTS"
fi
e2e_say "$PASSED passed, $FAILED failed"
((FAILED == 0))
