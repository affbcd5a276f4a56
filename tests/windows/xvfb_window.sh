# The Windows edition's window under Wine: the title at the scale asked, drawn sharp; a click on
# Start and arrow keys play; the game recorded there replays headless on Linux, and in the
# window again from the file with CRLF line ends, to the same state; F12 writes into the
# Pictures folder a PNG equal to the headless one at its game time; the close button closes
# the window within half a second.
source "$(dirname "$0")/xvfb_wine_common.sh"
SCALE=2
WIDTH=240
HEIGHT=294

export FUSELARK_DUMP_AT_EXIT='Z:'${WORK//\//\\}'\window.json'
start_game game --scale $SCALE --seed 11 --record "$WORK/game.scn"
WINDOW=$(wait_for_window)
frame_of "$WINDOW" $((WIDTH * SCALE)) $((HEIGHT * SCALE))

# The title as the X server shows it, one pixel of each 2x2 block: the headless picture only
# if every block is one colour (nearest pixels, a whole scale).
printf 'wait 100\nscreenshot %s\n' "$WORK/title-h.png" >"$WORK/title.scn"
"$LINUX_FUSELARK" --headless --script "$WORK/title.scn" || fail "headless title run failed"
convert "$WORK/title-h.png" -depth 8 "$WORK/title-h.rgb"
for _ in $(seq 50); do
    capture_client "$WINDOW" $((WIDTH * SCALE)) $((HEIGHT * SCALE)) "$WORK/title-x.png"
    convert "$WORK/title-x.png" -sample 50% -depth 8 "$WORK/title-x1.rgb"
    cmp -s "$WORK/title-x1.rgb" "$WORK/title-h.rgb" && break
    sleep 0.1
done
cmp -s "$WORK/title-x1.rgb" "$WORK/title-h.rgb" ||
    fail "the window's title picture differs from the headless one"
convert "$WORK/title-x.png" -filter box -resize 50% -depth 8 "$WORK/title-xbox.rgb"
cmp -s "$WORK/title-xbox.rgb" "$WORK/title-h.rgb" ||
    fail "the window's 2x2 blocks are not one colour each (blurred scaling)"

click "$WINDOW" 30 245 # Start
sleep 2.7              # the 2 s pause of Start, and a little play
press_keys "$WINDOW" Right Right Down Left
sleep 0.3
ms=$(wine_screenshot "$WINDOW" "$WORK/window.png" game)
compgen -G "$WINE_USER_DIR/Pictures/fuselark-*.png" >/dev/null ||
    fail "the screenshot is not in the Pictures folder: $(ls -R "$WINE_USER_DIR")"

# The close button, as Wine draws it at the caption's right end: the window is gone from the
# screen within half a second (the process then ends, its recording whole, in its own time).
xdotool mousemove --window "$WINDOW" $((FRAME_WIDTH - OX - 9)) $((OY / 2 + 1))
started=$(date +%s%N)
xdotool click 1
while xwininfo -id "$WINDOW" 2>/dev/null | grep -q 'IsViewable'; do
    sleep 0.01
done
closed_ms=$((($(date +%s%N) - started) / 1000000))
status=0
wait "$GAME_PID" || status=$?
[ "$status" -eq 0 ] || fail "the game ended with status $status: $(cat "$WORK/game.err")"
[ "$closed_ms" -le 500 ] || fail "the close button took $closed_ms ms to close the window"

grep -q '^keydown RIGHT' "$WORK/game.scn" || fail "the arrow keys were not played: $(cat "$WORK/game.scn")"
grep -q '^press' "$WORK/game.scn" || fail "the click was not played: $(cat "$WORK/game.scn")"
"$LINUX_FUSELARK" --headless --script "$WORK/game.scn" --dump-state "$WORK/linux.json" ||
    fail "the recording did not replay headless"
cmp -s "$WORK/window.json" "$WORK/linux.json" ||
    fail "the game in the window and its headless replay end in different states"
# The recording, with Windows' line ends, replayed in the Windows window: the same end again.
sed 's/$/\r/' "$WORK/game.scn" >"$WORK/game-crlf.scn"
export FUSELARK_DUMP_AT_EXIT='Z:'${WORK//\//\\}'\replayed.json'
start_game replay --scale 1 --replay "$WORK/game-crlf.scn"
wait_for_window >/dev/null
wait "$GAME_PID" || fail "the replay in the window ended with status $?: $(cat "$WORK/replay.err")"
cmp -s "$WORK/replayed.json" "$WORK/linux.json" ||
    fail "the recording replayed in the window ends in another state than on Linux"

{ script_until "$WORK/game.scn" "$ms"; printf 'at %s\nscreenshot %s\n' "$ms" "$WORK/headless.png"; } \
    >"$WORK/check.scn"
"$LINUX_FUSELARK" --headless --script "$WORK/check.scn" || fail "headless run failed"
same_picture "$WORK/window.png" "$WORK/headless.png" ||
    fail "F12 at $ms ms differs from the headless runner; script: $(cat "$WORK/check.scn")"
echo "PASS: the window at scale $SCALE, played by XTEST, replays on Linux; closed in $closed_ms ms"
