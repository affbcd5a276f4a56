# A second start of the Windows edition finds the first by its window's class, brings that
# window to the front, says so and ends with status 0; the first plays on.
source "$(dirname "$0")/xvfb_wine_common.sh"

start_game first --scale 1
FIRST=$(wait_for_window)
FIRST_PID=$GAME_PID

# Another window on top of the game (no window manager: the newest is on top).
window_in_front
for _ in $(seq 50); do
    [ "$(top_window)" != "$FIRST" ] && break
    sleep 0.1
done
[ "$(top_window)" != "$FIRST" ] || fail "the game is on top before the second start"

status=0
"${LAUNCH[@]}" "$FUSELARK" --scale 1 >"$WORK/second.out" 2>"$WORK/second.err" || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with status $status: $(cat "$WORK/second.err")"
grep -q 'already running; its window was raised' "$WORK/second.out" ||
    fail "the second start did not say so: $(cat "$WORK/second.out" "$WORK/second.err")"
for _ in $(seq 50); do
    [ "$(top_window)" = "$FIRST" ] && break
    sleep 0.1
done
[ "$(top_window)" = "$FIRST" ] || fail "the first copy's window was not brought to the front"
[ "$(xdotool search --onlyvisible --name '^Fuselark$' | wc -l)" -eq 1 ] ||
    fail "the second start opened a window of its own"
kill -0 "$FIRST_PID" || fail "the first copy did not play on"
echo "PASS: the second start raised the first and ended with status 0"
