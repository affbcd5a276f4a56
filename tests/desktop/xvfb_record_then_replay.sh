# A game recorded in the window, replayed headless and replayed in the window, ends in the
# same state all three times (the whole game record, dumped as JSON).
source "$(dirname "$0")/xvfb_common.sh"
SCALE=1

FUSELARK_DUMP_AT_EXIT=$WORK/played.json start_game played --scale $SCALE --record "$WORK/game.scn"
WINDOW=$(wait_for_window)
# Resized by hand: the picture goes to 2x, centred between bars, and clicks still find it.
xdotool windowsize "$WINDOW" 700 640
sleep 0.3
SCALE=2 OX=110 OY=26
click "$WINDOW" 30 245   # Start
sleep 2.4
xdotool key --window "$WINDOW" Right
sleep 0.3
xdotool keydown --window "$WINDOW" Down
sleep 0.4                # held: the system repeats the key
xdotool keyup --window "$WINDOW" Down
click "$WINDOW" 112 275  # bomb
sleep 0.2
click "$WINDOW" 12 275   # left
sleep 1.0
close_game "$GAME_PID"

grep -q '^seed ' "$WORK/game.scn" || fail "no seed recorded"
grep -qx 'press 30 245' "$WORK/game.scn" ||
    fail "the click on Start was not mapped to (30, 245): $(grep press "$WORK/game.scn" | head -n 3)"
[ "$(grep -c '^keydown' "$WORK/game.scn")" -ge 2 ] || fail "keys not recorded: $(cat "$WORK/game.scn")"
"$FUSELARK" --headless --script "$WORK/game.scn" --dump-state "$WORK/headless.json" ||
    fail "headless replay failed"
cmp -s "$WORK/played.json" "$WORK/headless.json" ||
    fail "headless replay ends elsewhere: $(diff <(tr ',' '\n' <"$WORK/played.json") <(tr ',' '\n' <"$WORK/headless.json") | head -n 20)"

FUSELARK_DUMP_AT_EXIT=$WORK/replayed.json start_game replayed --scale $SCALE --replay "$WORK/game.scn"
status=0
wait "$GAME_PID" || status=$?
[ "$status" -eq 0 ] || fail "the replay ended with status $status: $(cat "$WORK/replayed.err")"
grep -q 'the replay is over' "$WORK/replayed.out" || fail "the replay did not say it was over"
cmp -s "$WORK/played.json" "$WORK/replayed.json" ||
    fail "the window's replay ends elsewhere: $(diff <(tr ',' '\n' <"$WORK/played.json") <(tr ',' '\n' <"$WORK/replayed.json") | head -n 20)"

# A replay of something else than input is refused before a window opens.
printf 'wait 10\nexpect onTitle 1\n' >"$WORK/checks.scn"
status=0
"$FUSELARK" --replay "$WORK/checks.scn" 2>"$WORK/refused.err" || status=$?
[ "$status" -eq 2 ] || fail "a replay with checks ended with status $status"
grep -qx "fuselark: $WORK/checks.scn:2: only input can be replayed" "$WORK/refused.err" ||
    fail "unexpected message: $(cat "$WORK/refused.err")"
echo "PASS: played, headless and window replay end in the same state"
