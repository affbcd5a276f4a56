#!/usr/bin/env bash
# CPU time the game uses per second of wall time in a real window at 2x, on the title screen
# and while playing, under a private Xvfb display.
#
#   bench/cpu_per_second.sh BUILD/fuselark [SECONDS]
#
# Targets: under 0.5 % of one core on the title screen, under 5 % while playing.
FUSELARK=$1
SECONDS_EACH=${2:-20}
source "$(dirname "$0")/private_display.sh"

"$FUSELARK" --scale 2 --seed 3 >/dev/null &
GAME=$!
PIDS+=($GAME)
WINDOW=$(wait_for_window)

# utime + stime of every thread of the game, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' /proc/"$GAME"/stat; }
hz=$(getconf CLK_TCK)
measure() {
    local before after
    before=$(cpu_ticks)
    sleep "$SECONDS_EACH"
    after=$(cpu_ticks)
    awk -v t=$((after - before)) -v hz="$hz" -v s="$SECONDS_EACH" -v what="$1" \
        'BEGIN { printf "%-14s %6.2f %% of one core (%d ticks of 1/%d s in %d s)\n", what, 100 * t / hz / s, t, hz, s }'
}

sleep 1
measure "title screen"
xdotool mousemove --window "$WINDOW" 61 491 click 1   # Start
sleep 3
measure "playing"
