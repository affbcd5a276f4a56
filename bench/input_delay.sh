#!/usr/bin/env bash
# The delay from an input to the first pixels of the window that answer it, read from the X
# server by fuselark_input_delay (the input made as a user's, a patch of the window read again
# and again until it changes), in real windows at 2x under a private Xvfb display, each beside
# a bare SDL program measured the same way in the same run:
# - a tap that turns a help page, against fuselark_bare_sdl_window, which repaints on a click;
# - an arrow in play (Right, then Left, ...), against fuselark_bare_sdl_play, which wakes as
#   often as level 1 does, moves a square on an arrow at once and shows at most once a refresh.
#
#   bench/input_delay.sh BUILD [COUNT]
#
# BUILD is a build directory configured with -DFUSELARK_BENCH=ON. Targets, on medians of COUNT
# (default 30): a tap within 1 ms of the bare program's time; an arrow within the game's own
# two walk ticks (40 ms) and 2 ms of the bare program's.
BUILD=$1
COUNT=${2:-30}
source "$(dirname "$0")/private_display.sh"
DELAY=$BUILD/bench/fuselark_input_delay

# measure NAME COMMAND...: starts the program, then runs the prepared steps and the timing
# (PREPARE, TIMING) on its window; the delays in microseconds go to $WORK/NAME.
measure() {
    local name=$1
    shift
    "$@" >/dev/null 2>&1 &
    local pid=$!
    PIDS+=("$pid")
    local window
    window=$(wait_for_window "$pid")
    sleep 0.5
    eval "$PREPARE"
    "$DELAY" "$window" "$COUNT" "${TIMING[@]}" >"$WORK/$name"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    if grep -q none "$WORK/$name"; then
        echo "$name: $(grep -c none "$WORK/$name") of $COUNT inputs had no answer within a second" >&2
        exit 1
    fi
}

median_ms() {
    sort -n "$1" | awk '{ d[NR] = $1 } END { printf "%.2f", d[int((NR + 1) / 2)] / 1000 }'
}

summary() {
    sort -n "$1" | awk -v name="$2" '{ d[NR] = $1; s += $1 }
        END { printf "%-26s min %6.2f  median %6.2f  mean %6.2f  max %6.2f ms\n", name,
                     d[1] / 1000, d[int((NR + 1) / 2)] / 1000, s / NR / 1000, d[NR] / 1000 }'
}

# A tap on the help pages: forward on the first, back on the second; the patch at client
# (80, 20), which differs in every pixel between the two pages.
PREPARE='xdotool mousemove --window "$window" 398 540 click 1; sleep 0.5'  # Help
TIMING=(160 40 16 16 click:430,528 click:32,542)
measure tap "$BUILD/fuselark" --scale 2 --seed 3
PREPARE=''
TIMING=(100 100 16 16 click:100,100 click:300,300)
measure bare-tap "$BUILD/bench/fuselark_bare_sdl_window"

# An arrow in play, the player standing at the start: the patch of its 20 x 20 pixels.
PREPARE='xdotool mousemove --window "$window" 66 492 click 1; sleep 2.6'  # Start, its pause
TIMING=(0 0 40 40 key:Right key:Left)
measure arrow "$BUILD/fuselark" --scale 2 --seed 3
PREPARE=''
TIMING=(444 0 20 20 key:Right key:Left)
measure bare-arrow "$BUILD/bench/fuselark_bare_sdl_play"

# The player cannot answer before its first walk tick: an earlier change was an enemy passing.
early=$(awk '$1 < 15000' "$WORK/arrow" | wc -l)
[ "$early" -eq 0 ] || echo "note: $early arrows were answered before a walk tick could (an enemy came by)"

summary "$WORK/tap" "help-page tap"
summary "$WORK/bare-tap" "bare program's click"
summary "$WORK/arrow" "arrow in play"
summary "$WORK/bare-arrow" "bare program's arrow"
awk -v tap="$(median_ms "$WORK/tap")" -v bareTap="$(median_ms "$WORK/bare-tap")" \
    -v arrow="$(median_ms "$WORK/arrow")" -v bareArrow="$(median_ms "$WORK/bare-arrow")" 'BEGIN {
    printf "tap:   %.2f ms, the bare program %.2f ms: %+.2f ms (target +1 ms): %s\n", tap, bareTap,
           tap - bareTap, tap - bareTap <= 1 ? "met" : "missed"
    printf "arrow: %.2f ms, the bare program %.2f ms: %+.2f ms (target +42 ms): %s\n", arrow,
           bareArrow, arrow - bareArrow, arrow - bareArrow <= 42 ? "met" : "missed"
}'
