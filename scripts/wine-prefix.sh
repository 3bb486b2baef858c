#!/usr/bin/env bash
# Prepares a Wine prefix for running the Windows program the way a Windows
# desktop would show it:
#   - a 32-bit prefix, booted once (wineboot), no Mono or Gecko prompts;
#   - Wine's own fonts from fonts-wine copied into the prefix's windows/Fonts
#     (Debian's Wine does not find them where the package puts them): among
#     them "MS Sans Serif", "Courier" and Marlett, which draws the caption
#     buttons; the Cyrillic sets of the two bitmap faces registered too, as on
#     a Russian Windows;
#   - "Arial", "Times New Roman" and "Courier New" replaced by the Liberation
#     faces with the same metrics, and "Microsoft Sans Serif" (the outline
#     twin of "MS Sans Serif", which scaled windows use) by Liberation Sans;
#   - with --unmanaged, windows not handed to a window manager (without one,
#     every hide would wait for it).
#
#   scripts/wine-prefix.sh PREFIX [--unmanaged]
#
# Needs DISPLAY (an X server such as Xvfb). Every Wine call is bounded by a
# timeout. Leaves the prefix's wineserver stopped.
set -euo pipefail
prefix=${1:?usage: wine-prefix.sh PREFIX [--unmanaged]}
unmanaged=${2:-}
mkdir -p "$prefix"
export WINEPREFIX
WINEPREFIX=$(cd "$prefix" && pwd)
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
limit=${WINE_TIMEOUT:-120}

timeout "$limit" wineboot -i >/dev/null 2>&1
timeout "$limit" wineserver -w || true

fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
cp -f /usr/share/wine/fonts/* "$fonts"/

reg() { timeout "$limit" wine reg add "$@" /f >/dev/null 2>&1; }
fontkey='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
reg "$fontkey" /v 'MS Sans Serif Cyrillic' /t REG_SZ /d sserifer.fon
reg "$fontkey" /v 'Courier Cyrillic' /t REG_SZ /d courer.fon
replacements='HKCU\Software\Wine\Fonts\Replacements'
reg "$replacements" /v 'Arial' /t REG_SZ /d 'Liberation Sans'
reg "$replacements" /v 'Times New Roman' /t REG_SZ /d 'Liberation Serif'
reg "$replacements" /v 'Courier New' /t REG_SZ /d 'Liberation Mono'
reg "$replacements" /v 'Microsoft Sans Serif' /t REG_SZ /d 'Liberation Sans'
if [ "$unmanaged" = --unmanaged ]; then
    reg 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
fi
timeout "$limit" wineserver -k 2>/dev/null || true
timeout "$limit" wineserver -w 2>/dev/null || true
