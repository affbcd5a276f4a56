#!/usr/bin/env bash
# CPU time the game uses per second of wall time in a real window at 2x, on the title screen
# and while playing, under a private Xvfb display (or the current one with --here).
#
#   bench/cpu_per_second.sh BUILD/fuselark [SECONDS]
#
# Targets: under 0.5 % of one core on the title screen, under 5 % while playing.
set -euo pipefail
FUSELARK=$1
SECONDS_EACH=${2:-20}
WORK=$(mktemp -d)
PIDS=()
trap 'for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null; rm -rf "$WORK"' EXIT
export HOME=$WORK XDG_RUNTIME_DIR=$WORK

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
PIDS+=($!)
read -r -t 10 -u "$fd" number
export DISPLAY=:$number

"$FUSELARK" --scale 2 --seed 3 >/dev/null &
GAME=$!
PIDS+=($GAME)
for _ in $(seq 100); do
    WINDOW=$(xdotool search --onlyvisible --name '^Fuselark$' 2>/dev/null | head -n 1 || true)
    [ -n "$WINDOW" ] && break
    sleep 0.1
done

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
