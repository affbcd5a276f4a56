# The practice tools in the Windows edition's window take the keys of the toolkit's one table:
# P pauses (the paused sign shows over the picture and the game's clock stands), P again goes
# on; Ctrl+P turns the tools off, and P is then the game's key again.
source "$(dirname "$0")/xvfb_wine_common.sh"
SCALE=1

start_game game --scale 1 --seed 11 --practice --record "$WORK/game.scn"
WINDOW=$(wait_for_window)
frame_of "$WINDOW" 240 294
click "$WINDOW" 30 245 # Start
sleep 2.7
# The sign's box (platform/toolkit/host_overlay.h: 222..236 x 3..18), as the window shows it.
sign() {
    capture_client "$WINDOW" 240 294 "$WORK/now.png"
    convert "$WORK/now.png" -crop 15x16+222+3 -depth 8 rgb:- | md5sum
}
before=$(sign)
press_keys "$WINDOW" p
paused=""
for _ in $(seq 50); do
    paused=$(sign)
    [ "$paused" != "$before" ] && break
    sleep 0.1
done
[ "$paused" != "$before" ] || fail "P showed no paused sign"
press_keys "$WINDOW" p
sleep 0.5
press_keys "$WINDOW" ctrl+p
sleep 0.3
press_keys "$WINDOW" p
sleep 0.3
press_keys "$WINDOW" ctrl+q
wait "$GAME_PID" || fail "the game ended with status $?"
# While the tools were on, P was theirs; off, it is the game's (virtual key 80).
[ "$(grep -c '^keydown 80' "$WORK/game.scn")" -eq 1 ] ||
    fail "P reached the game other than once, after Ctrl+P: $(cat "$WORK/game.scn")"
"$LINUX_FUSELARK" --headless --script "$WORK/game.scn" >/dev/null ||
    fail "the practised game did not replay headless"
echo "PASS: P paused and went on, Ctrl+P turned the tools off"
