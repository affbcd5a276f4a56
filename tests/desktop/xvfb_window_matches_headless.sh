# The window shows what the headless runner shows for the same input: the title picture,
# scaled 2x without a blurred pixel, and the board after clicks on Start and the pad.
source "$(dirname "$0")/xvfb_common.sh"
SCALE=2

start_game game --scale $SCALE --seed 11 --record "$WORK/game.scn"
WINDOW=$(wait_for_window)
geometry=$(xwininfo -id "$WINDOW")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
[ "$width" = 480 ] && [ "$height" = 588 ] || fail "window is ${width}x$height, not 480x588"

# The title, as the X server shows it, reduced by taking one pixel of each 2x2 block: it
# matches the headless picture only if every block is one colour (nearest, whole scale).
sleep 0.5
if command -v import >/dev/null && command -v convert >/dev/null; then
    # A first capture on a machine just set up has been seen to hang: give it a second go.
    timeout 20 import -window "$WINDOW" "$WORK/title-x.png" ||
        timeout 20 import -window "$WINDOW" "$WORK/title-x.png" ||
        fail "could not capture the window with import"
    convert "$WORK/title-x.png" -sample 50% -depth 8 "$WORK/title-x1.rgb"
    convert "$WORK/title-x.png" -filter box -resize 50% -depth 8 "$WORK/title-xbox.rgb"
    printf 'wait 100\nscreenshot %s\n' "$WORK/title-h.png" >"$WORK/title.scn"
    "$FUSELARK" --headless --script "$WORK/title.scn" || fail "headless title run failed"
    convert "$WORK/title-h.png" -depth 8 "$WORK/title-h.rgb"
    cmp -s "$WORK/title-x1.rgb" "$WORK/title-h.rgb" ||
        fail "the window's title picture differs from the headless one"
    cmp -s "$WORK/title-xbox.rgb" "$WORK/title-h.rgb" ||
        fail "the window's 2x2 blocks are not one colour each (blurred scaling)"
else
    echo "note: imagemagick missing, the window capture is not compared"
fi

click "$WINDOW" 30 245   # Start
sleep 2.7                # the 2 s pause of Start, and a little play
click "$WINDOW" 88 275   # right
sleep 0.4
click "$WINDOW" 63 275   # down
sleep 0.3
xdotool key --window "$WINDOW" Right
sleep 0.3
ms=$(screenshot "$WINDOW" "$WORK/window.png" game)
close_game "$GAME_PID"

{ script_until "$WORK/game.scn" "$ms"; printf 'at %s\nscreenshot %s\n' "$ms" "$WORK/headless.png"; } \
    >"$WORK/check.scn"
grep -q '^press' "$WORK/check.scn" || fail "the clicks were not recorded: $(cat "$WORK/game.scn")"
"$FUSELARK" --headless --script "$WORK/check.scn" || fail "headless run failed"
same_pixels "$WORK/window.png" "$WORK/headless.png" ||
    fail "the window at $ms ms differs from the headless runner; script: $(cat "$WORK/check.scn")"
echo "PASS: window and headless runner agree at $ms ms"
