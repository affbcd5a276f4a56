#!/usr/bin/env bash
# The Windows edition's headless runner under Wine against the Linux edition's, in the same
# run: ten minutes of level 3 (level3_ten_minutes.scn) and a bare start (headless_start.scn),
# medians of RUNS runs each, the programs taking turns. The play's own time is the run's less
# the start's, so that Wine's start of a process (a loader, its DLLs, a word with the wine
# server) is told apart from the game's work.
#
#   bench/windows_headless_speed.sh WINDOWS_BUILD LINUX_BUILD [RUNS]
#
# WINDOWS_BUILD holds fuselark.exe (scripts/windows.sh), LINUX_BUILD the Linux fuselark.
# Target: ten minutes of level 3 under Wine within 1.5x the Linux edition's time.
set -euo pipefail
WINDOWS=$(cd "$1" && pwd)
LINUX=$(cd "$2" && pwd)
RUNS=${3:-11}
HERE=$(cd "$(dirname "$0")" && pwd)
WINE=${FUSELARK_WINE:-/usr/lib/wine/wine64}
export WINEPREFIX=${WINEPREFIX:-$WINDOWS/wineprefix} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
[ -f "$WINEPREFIX/system.reg" ] || "$WINE" wineboot --init
# The wine server stays up a few seconds after a program ends, so the runs after the first
# find it, as a user's programs do.

ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
run_times() {
    local script=$1
    : >"$WORK/linux" && : >"$WORK/wine"
    for _ in $(seq "$RUNS"); do
        local t=$(date +%s%N)
        "$LINUX/fuselark" --headless --quiet --script "$script"
        ms "$t" >>"$WORK/linux"
        t=$(date +%s%N)
        "$WINE" "$WINDOWS/fuselark.exe" --headless --quiet --script "$script"
        ms "$t" >>"$WORK/wine"
    done
    echo "$(median <"$WORK/linux") $(median <"$WORK/wine")"
}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
read -r startLinux startWine < <(run_times "$HERE/headless_start.scn")
read -r playLinux playWine < <(run_times "$HERE/level3_ten_minutes.scn")
awk -v sl="$startLinux" -v sw="$startWine" -v pl="$playLinux" -v pw="$playWine" 'BEGIN {
    printf "start            Linux %5d ms, Wine %5d ms\n", sl, sw
    printf "level 3, 603 s   Linux %5d ms, Wine %5d ms: %.2fx with the start\n", pl, pw, pw / pl
    ol = pl - sl; ow = pw - sw
    printf "the play itself  Linux %5d ms, Wine %5d ms: %.2fx\n", ol, ow, (ol > 0 ? ow / ol : 0) }'
