# A recording dropped on the window (as a file manager drops it, by XDND) ends the game there and
# is replayed, with its own seed, to the end its headless replay comes to; a file that is no
# recording is said in one line, and the game goes on.
source "$(dirname "$0")/xvfb_common.sh"
DROP=$2
SCALE=1

printf 'seed 5\nat 300\ntap 30 245\nat 2600\nkeydown RIGHT\nat 2900\nkeyup RIGHT\nat 4000\n' \
    >"$WORK/game.scn"
printf 'seed 5\nwait 10\nexpect onTitle 1\n' >"$WORK/checks.scn"
"$FUSELARK" --headless --script "$WORK/game.scn" --dump-state "$WORK/headless.json" ||
    fail "the headless replay failed"

FUSELARK_DUMP_AT_EXIT=$WORK/dropped.json start_game game --scale $SCALE --seed 11
WINDOW=$(wait_for_window)
"$DROP" "$WINDOW" "$WORK/checks.scn" || fail "the window did not take the first drop"
wait_for_text "$WORK/game.err" "checks.scn:3: only input can be replayed (the game goes on)" \
    "no line for the file that is no recording: $(cat "$WORK/game.err")"
kill -0 "$GAME_PID" || fail "the game ended at the drop of a file that is no recording"

"$DROP" "$WINDOW" "$WORK/game.scn" || fail "the window did not take the recording"
status=0
for _ in $(seq 100); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
done
wait "$GAME_PID" || status=$?
[ "$status" -eq 0 ] || fail "the replay ended with status $status: $(cat "$WORK/game.err")"
grep -q 'the replay is over' "$WORK/game.out" || fail "the dropped recording was not replayed"
cmp -s "$WORK/headless.json" "$WORK/dropped.json" ||
    fail "the dropped recording ends elsewhere: $(diff <(tr ',' '\n' <"$WORK/headless.json") <(tr ',' '\n' <"$WORK/dropped.json") | head -n 20)"
echo "PASS: a recording dropped on the window is replayed; a file that is none is refused"
