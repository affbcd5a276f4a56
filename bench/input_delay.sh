#!/usr/bin/env bash
# The delay from an input event to the first presented frame that shows its effect, in a
# real window at 2x under a private Xvfb display: clicks that turn the help pages, timed by
# the game's own trace (FUSELARK_TRACE: the event's time, its delivery, each present).
#
#   bench/input_delay.sh BUILD/fuselark [CLICKS]
#
# Target: under one display refresh (16.7 ms at 60 Hz) plus the handler's own time.
FUSELARK=$1
CLICKS=${2:-40}
source "$(dirname "$0")/private_display.sh"

FUSELARK_TRACE=$WORK/trace "$FUSELARK" --scale 2 >/dev/null &
PIDS+=($!)
WINDOW=$(wait_for_window)
sleep 0.5
xdotool mousemove --window "$WINDOW" 398 540 click 1   # Help
for i in $(seq "$CLICKS"); do
    sleep 0.13
    if [ $((i % 2)) -eq 1 ]; then
        xdotool mousemove --window "$WINDOW" 430 528 click 1   # forward arrow
    else
        xdotool mousemove --window "$WINDOW" 32 542 click 1    # back arrow
    fi
done
sleep 0.5

awk '
    $1 == "event" { event = $2; delivered = 0 }
    $1 == "deliver" && event != "" { delivered = 1 }
    $1 == "present" && delivered { print $2 - event; event = ""; delivered = 0 }
' "$WORK/trace" | sort -n >"$WORK/delays"
[ -s "$WORK/delays" ] || { echo "no input reached a frame"; exit 1; }
awk '{ d[NR] = $1; sum += $1 }
     END { printf "input to present: %d clicks, min %d ms, median %d ms, mean %.1f ms, max %d ms\n",
                  NR, d[1], d[int((NR + 1) / 2)], sum / NR, d[NR] }' "$WORK/delays"
