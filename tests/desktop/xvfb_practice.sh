# The practice tools in a real window: P pauses (the game time stands, the window shows the
# paused sign and the readout, a screenshot shows the game without them), N and Shift+N step a
# paused game on, Backspace goes back 5 seconds and Shift+Backspace 1; without --practice those
# keys are the game's as ever, until Ctrl+P turns the tools on.
source "$(dirname "$0")/xvfb_common.sh"
SCALE=1
command -v import >/dev/null && command -v convert >/dev/null ||
    skip "imagemagick is not installed"

# The game time of a screenshot once it is no longer $1 (a key has acted), at most 10 s on.
time_after() {
    local t
    for _ in $(seq 50); do
        t=$(screenshot "$WINDOW" "$WORK/$2.png" "$3")
        [ "$t" != "$1" ] && break
        sleep 0.2
    done
    echo "$t"
}

start_game game --practice --scale $SCALE --seed 11
WINDOW=$(wait_for_window)
sleep 0.5
click "$WINDOW" 30 245   # Start
sleep 7

xdotool key --window "$WINDOW" p
sleep 0.5
first=$(screenshot "$WINDOW" "$WORK/paused1.png" game)
sleep 1
second=$(screenshot "$WINDOW" "$WORK/paused2.png" game)
[ "$first" = "$second" ] || fail "the game time ran on while paused: $first then $second ms"
same_pixels "$WORK/paused1.png" "$WORK/paused2.png" || fail "the picture changed while paused"

# The sign is on the window, not in the game's picture.
timeout 20 import -window "$WINDOW" "$WORK/window.png" || fail "could not capture the window"
[ "$(pixel "$WORK/window.png" 227 10)" = ffffff ] || fail "no paused sign on the window"
[ "$(pixel "$WORK/paused1.png" 227 10)" != ffffff ] || fail "the sign is in the screenshot"
[ "$(pixel "$WORK/paused1.png" 223 4)" = "$(pixel "$WORK/window.png" 223 4)" ] &&
    fail "the sign's box is in the screenshot"
# So is the readout: the timeline's mark of the present at its right end.
[ "$(pixel "$WORK/window.png" 214 9)" = ffffff ] || fail "no readout on the window"
[ "$(pixel "$WORK/paused1.png" 214 9)" != ffffff ] || fail "the readout is in the screenshot"

# Single steps move the game on by what falls due next: a few milliseconds each.
for _ in 1 2 3 4 5; do
    xdotool key --window "$WINDOW" n
    sleep 0.1
done
xdotool key --window "$WINDOW" shift+n
sleep 0.2
stepped=$(screenshot "$WINDOW" "$WORK/stepped.png" game)
[ "$stepped" -gt "$second" ] && [ "$stepped" -lt $((second + 300)) ] ||
    fail "six steps went from $second to $stepped ms"

# Back 1 second, then 5, still paused.
xdotool key --window "$WINDOW" shift+BackSpace
short=$(time_after "$stepped" short game)
[ "$short" -lt "$stepped" ] && [ "$short" -ge $((stepped - 1000)) ] ||
    fail "Shift+Backspace went from $stepped to $short ms"
stepped=$short

# Back 5 seconds, still paused.
xdotool key --window "$WINDOW" BackSpace
sleep 0.3
back=$(screenshot "$WINDOW" "$WORK/back.png" game)
[ "$back" -le $((stepped - 5000 + 1000)) ] && [ "$back" -ge $((stepped - 5000)) ] ||
    fail "the rewind went from $stepped to $back ms"
sleep 0.5
still=$(screenshot "$WINDOW" "$WORK/still.png" game)
[ "$still" = "$back" ] || fail "after a rewind of a paused game the clock ran: $back then $still"

xdotool key --window "$WINDOW" p
sleep 0.5
went=$(screenshot "$WINDOW" "$WORK/went.png" game)
[ "$went" -gt "$back" ] || fail "the game did not go on after the pause: $back then $went"
close_game "$GAME_PID"

# Without --practice the keys are the game's: P does not stop the clock.
start_game plain --scale $SCALE --seed 11
WINDOW=$(wait_for_window)
sleep 0.5
click "$WINDOW" 30 245   # Start: the game's timers run
sleep 2.5
xdotool key --window "$WINDOW" p
sleep 0.3
a=$(screenshot "$WINDOW" "$WORK/plain1.png" plain)
sleep 0.5
b=$(screenshot "$WINDOW" "$WORK/plain2.png" plain)
[ "$b" -gt "$a" ] || fail "without --practice, P stopped the clock"
# Ctrl+P turns the tools on, from this moment: P then pauses (the time stands, once it has).
xdotool key --window "$WINDOW" ctrl+p
xdotool key --window "$WINDOW" p
for _ in $(seq 20); do
    c=$(screenshot "$WINDOW" "$WORK/plain3.png" plain)
    sleep 0.5
    d=$(screenshot "$WINDOW" "$WORK/plain4.png" plain)
    [ "$c" = "$d" ] && break
done
[ "$c" = "$d" ] || fail "after Ctrl+P, P did not pause: $c then $d ms"
close_game "$GAME_PID"
echo "PASS: pause, steps and rewinds in the window, and Ctrl+P"
