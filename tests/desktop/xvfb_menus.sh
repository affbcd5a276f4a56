# The menus by the keyboard alone in a real window: the focus mark is on the window and not in
# the screenshot, About, both help pages and Start answer the arrows and Enter, the recording
# holds the taps and replays headless to the same game; with menu-keys = no the keys are the
# game's, as on the handheld.
source "$(dirname "$0")/xvfb_common.sh"
SCALE=1
command -v import >/dev/null && command -v convert >/dev/null ||
    skip "imagemagick is not installed"

keys() {
    for key in "$@"; do
        xdotool key --window "$WINDOW" "$key"
        sleep 0.25
    done
}

FUSELARK_DUMP_AT_EXIT=$WORK/played.json start_game played --scale $SCALE --seed 3 \
    --record "$WORK/game.scn"
WINDOW=$(wait_for_window)
sleep 0.5
keys Down
timeout 20 import -window "$WINDOW" "$WORK/window.png" || fail "could not capture the window"
screenshot "$WINDOW" "$WORK/shot.png" played >/dev/null
# The ring stands 3 to 5 pixels outside Start (7..59 x 235..257).
[ "$(pixel "$WORK/window.png" 3 246)" = ffe040 ] || fail "no focus mark on the window"
[ "$(pixel "$WORK/shot.png" 3 246)" != ffe040 ] || fail "the focus mark is in the screenshot"

keys Down Return Return Right Return Return Right Return Left Up Return
sleep 3
keys Right
sleep 0.5
close_game "$GAME_PID"

[ "$(grep -c '^press' "$WORK/game.scn")" -eq 6 ] ||
    fail "the menus' taps are not in the recording: $(cat "$WORK/game.scn")"
grep -q '^keydown RIGHT' "$WORK/game.scn" || fail "in play the keys are not the game's"
"$FUSELARK" --headless --script "$WORK/game.scn" --dump-state "$WORK/headless.json" ||
    fail "headless replay failed"
cmp -s "$WORK/played.json" "$WORK/headless.json" ||
    fail "headless replay ends elsewhere: $(diff <(tr ',' '\n' <"$WORK/played.json") <(tr ',' '\n' <"$WORK/headless.json") | head -n 20)"
grep -q '"screenState": 0' "$WORK/played.json" || fail "the keys did not start a game"

# With the menus' keys off, Enter on the title is the game's key and starts nothing.
mkdir -p "$XDG_CONFIG_HOME/fuselark"
printf '[window]\nmenu-keys = no\n' >"$XDG_CONFIG_HOME/fuselark/settings.ini"
FUSELARK_DUMP_AT_EXIT=$WORK/plain.json start_game plain --scale $SCALE --seed 3 \
    --record "$WORK/plain.scn"
WINDOW=$(wait_for_window)
sleep 0.5
keys Return
sleep 2.5
close_game "$GAME_PID"
grep -q '^keydown RETURN' "$WORK/plain.scn" || fail "Enter was not the game's: $(cat "$WORK/plain.scn")"
grep -q '"screenState": 1' "$WORK/plain.json" || fail "Enter started a game with the menu keys off"
echo "PASS: the menus by the keyboard alone in the window"
