# What a new player meets first: a --scale too large for the display comes down to the largest
# that fits, with one line saying so; Ctrl+Q closes the window as its close button does.
source "$(dirname "$0")/xvfb_common.sh"

start_game big --scale 8 --record "$WORK/big.scn"
WINDOW=$(wait_for_window)
size=$(xdotool getwindowgeometry "$WINDOW" | awk '/Geometry:/ {print $2}')
[ "$size" = "720x882" ] || fail "--scale 8 on a 1280 x 1024 display opened a window of $size"
[ "$(cat "$WORK/big.out")" = "fuselark: scale 8 does not fit the display (1280 x 1024); using 3" ] ||
    fail "the game said: $(cat "$WORK/big.out" "$WORK/big.err")"

# The window is gone before xdotool lets go of the keys, which it reports as an X error.
xdotool key --window "$WINDOW" ctrl+q 2>/dev/null || true
status=0
for _ in $(seq 100); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
done
wait "$GAME_PID" || status=$?
[ "$status" -eq 0 ] || fail "after Ctrl+Q the game ended with status $status: $(cat "$WORK/big.err")"
[ -z "$(xdotool search --name '^Fuselark$' 2>/dev/null || true)" ] || fail "the window is still there"
# The recording ends where the game was closed; the Q of Ctrl+Q (virtual key 81) is not in it.
tail -n 1 "$WORK/big.scn" | grep -qx 'at [0-9]*' || fail "the recording did not end with its time"
! grep -qx 'keydown 81' "$WORK/big.scn" || fail "the Q of Ctrl+Q reached the game"
echo "PASS: a too large scale comes down to the display; Ctrl+Q closes the window"
