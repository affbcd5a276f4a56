# The About dialog works in the window: a click on About opens it over the title, a click on
# its OK button closes it, the title is painted again and the game goes on to Start.
source "$(dirname "$0")/xvfb_common.sh"
SCALE=2

start_game game --scale $SCALE --seed 5 --record "$WORK/game.scn"
WINDOW=$(wait_for_window)
sleep 0.3

click "$WINDOW" 30 270    # About
sleep 0.3
open_ms=$(screenshot "$WINDOW" "$WORK/open.png" game)
click "$WINDOW" 101 236   # the dialog's OK button
sleep 0.3
closed_ms=$(screenshot "$WINDOW" "$WORK/closed.png" game)
click "$WINDOW" 30 245    # Start: the game still takes taps
sleep 2.5
started_ms=$(screenshot "$WINDOW" "$WORK/started.png" game)
close_game "$GAME_PID"

# The same moments played headless must show the same pictures, and the dialog must really
# have been open (its face is white where the title is dark red) and really closed.
for moment in open:$open_ms closed:$closed_ms started:$started_ms; do
    name=${moment%%:*}
    ms=${moment#*:}
    { script_until "$WORK/game.scn" "$ms"; printf 'at %s\nscreenshot %s\n' "$ms" "$WORK/$name-h.png"; } \
        >"$WORK/$name.scn"
    "$FUSELARK" --headless --script "$WORK/$name.scn" || fail "headless run to $name failed"
    same_pixels "$WORK/$name.png" "$WORK/$name-h.png" ||
        fail "the window differs from the headless runner when the dialog is $name"
done
{
    script_until "$WORK/game.scn" "$open_ms"
    printf 'at %s\nexpect-pixel 150 100 FFFFFF\nexpect screenState 1\n' "$open_ms"
} >"$WORK/open-check.scn"
"$FUSELARK" --headless --script "$WORK/open-check.scn" || fail "the dialog was not open"
{
    script_until "$WORK/game.scn" "$started_ms"
    printf 'at %s\nexpect screenState 0\n' "$started_ms"
} >"$WORK/started-check.scn"
"$FUSELARK" --headless --script "$WORK/started-check.scn" || fail "Start did not act after OK"
same_pixels "$WORK/open.png" "$WORK/closed.png" && fail "OK did not close the dialog"
echo "PASS: About opens at $open_ms ms, closes at $closed_ms ms, Start acts at $started_ms ms"
