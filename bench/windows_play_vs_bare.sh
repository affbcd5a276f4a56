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

# Nanoseconds on a processor of every thread of a process so far.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%.0f", s }'; }

ratios=()
for run in $(seq "$RUNS"); do
    "$WINE" "$WINDOWS/fuselark.exe" --scale 2 --seed 3 >/dev/null &
    game=$!
    PIDS+=("$game")
    window=$(wait_for_window)
    sleep 1
    xdotool mousemove --window "$window" 61 491 click 1 # Start
    "$WINE" "$WINDOWS/fuselark_bare_win32_play.exe" &
    bare=$!
    PIDS+=("$bare")
    sleep 3 # past the game's start pause; the bare program's window up
    game0=$(cpu_ns "$game")
    bare0=$(cpu_ns "$bare")
    sleep "$SECONDS_EACH"
    game1=$(cpu_ns "$game")
    bare1=$(cpu_ns "$bare")
    kill "$game" "$bare"
    wait "$game" "$bare" 2>/dev/null || true
    read -r ratio line < <(awk -v g=$((game1 - game0)) -v b=$((bare1 - bare0)) \
        -v s="$SECONDS_EACH" -v run="$run" 'BEGIN {
            r = b > 0 ? g / b : 0
            printf "%.4f run %d: fuselark %5.2f %%, bare %5.2f %% of one core: %.2fx\n", r, run,
                100 * g / 1e9 / s, 100 * b / 1e9 / s, r }')
    echo "$line"
    ratios+=("$ratio")
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '
    { v[NR] = $1 }
    function q(p,   at, lo) { at = p * (NR - 1) + 1; lo = int(at); return v[lo] + (v[lo + (lo < NR)] - v[lo]) * (at - lo) }
    END {
        m = q(0.5)
        spread = m > 0 ? 100 * (q(0.75) - q(0.25)) / m : 0
        printf "fuselark playing under Wine used %.2fx the bare program'\''s CPU (median of %d runs, spread %.0f %%, %.2fx to %.2fx)\n", m, NR, spread, v[1], v[NR]
    }'
