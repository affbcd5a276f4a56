#!/usr/bin/env bash
# The Windows edition's CPU while playing level 1 at 2x under Wine against
# fuselark_bare_win32_play, a Win32 program that wakes at the game's periods and shows a 2x
# picture by StretchDIBits at most once a refresh, both in the same Wine prefix on one private
# Xvfb display and measured over the same seconds: the CPU of each program's own process (the
# wine server, which both share, is left out). Each run starts both afresh; the summary gives
# the median of the runs' ratios and their spread.
#
#   bench/windows_play_vs_bare.sh WINDOWS_BUILD [SECONDS] [RUNS]
#
# WINDOWS_BUILD is the cross build configured with -DFUSELARK_BENCH=ON (fuselark.exe and
# fuselark_bare_win32_play.exe). Target: the game's CPU at most 1.3x the bare program's.
WINDOWS=$(cd "$1" && pwd)
SECONDS_EACH=${2:-10}
RUNS=${3:-5}
source "$(dirname "$0")/private_display.sh"
WINE=${FUSELARK_WINE:-/usr/lib/wine/wine64}
export WINEPREFIX=$WORK/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
"$WINE" wineboot --init
"$(dirname "$WINE")/wineserver" --wait

source "$(dirname "$0")/play_vs_bare.sh"
launch_game() {
    "$WINE" "$WINDOWS/fuselark.exe" --scale 2 --seed 3 >/dev/null &
    game=$!
}
launch_bare() {
    "$WINE" "$WINDOWS/fuselark_bare_win32_play.exe" &
    bare=$!
}
play_vs_bare "$RUNS" "$SECONDS_EACH"
"$(dirname "$WINE")/wineserver" --wait
